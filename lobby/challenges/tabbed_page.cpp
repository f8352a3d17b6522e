/*
 * Holds sub-pages behind one tab control and passes resizing, presence and data events on to them.
 * AddTabs must run before a page is stored, since it sizes pages_, the table ValidTab checks
 * against; StorePage then fills the slots one by one. A null slot is a tab without a page yet,
 * which the event loops skip.
 */
#include "lobby/challenges/tabbed_page.h"

#include "core/base/texts/text_table.h"
#include "lobby/challenges/position_log.h"
#include "ui/controls/menus/tab_ctrl.h"
#include "ui/drop_child.h"

XTabbedLobbyPage::XTabbedLobbyPage(int32_t pageWidth, int32_t pageHeight, int32_t width, int32_t height,
                                   const char* name)
    : XMultiplayerBgWin(0, pageWidth, pageHeight, nullptr), name_(name) {
    tabs_ = new XTabCtrl(width, height, 0, false);
    AddChild(tabs_, false);
}

XTabbedLobbyPage::~XTabbedLobbyPage() = default;

void XTabbedLobbyPage::Destroy() {
    // pages_ holds the stored pages whichever tab is in front, so they are all dropped here before
    // the base goes.
    for (XMultiplayerBgWin*& page : pages_) DropChild(page);
    XMultiplayerBgWin::Destroy();
}

void XTabbedLobbyPage::AddTabs(const XLobbyTabEntry* entries, int32_t count, int32_t percent) {
    // The tab buttons' style of the lobby's sub-pages.
    constexpr int32_t kSubTabStyle = 9;
    for (int32_t i = 0; i < count; ++i)
        tabs_->AddTab(nullptr, GetText(entries[i].caption), percent, GetText(entries[i].tooltip).c_str(), kSubTabStyle);
    // Slots start null; with a count of 4, ValidTab now accepts 0 to 3.
    pages_.assign(static_cast<size_t>(count), nullptr);
}

bool XTabbedLobbyPage::ValidTab(int32_t index) const {
    return index >= 0 && index < static_cast<int32_t>(pages_.size());
}

XMultiplayerBgWin* XTabbedLobbyPage::Page(int32_t index) const {
    return ValidTab(index) ? pages_[static_cast<size_t>(index)] : nullptr;
}

void XTabbedLobbyPage::StorePage(int32_t index, XMultiplayerBgWin* page) {
    if (!ValidTab(index)) return;
    pages_[static_cast<size_t>(index)] = page;
    tabs_->SetPage(index, page);
}

void XTabbedLobbyPage::OnPlayerPresence(const std::string& alias, int32_t state) {
    for (XMultiplayerBgWin* page : pages_)
        if (page) page->OnPlayerPresence(alias, state);
}

void XTabbedLobbyPage::OnDataChanged(int32_t kind) {
    for (XMultiplayerBgWin* page : pages_)
        if (page) page->OnDataChanged(kind);
}

void XTabbedLobbyPage::SetSize(int32_t width, int32_t height) {
    // Compared before the edges move, or the new size would be measured against itself.
    const bool changed = width != GetWidth() || height != GetHeight();
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
    if (changed && tabs_) {
        tabs_->SetSize(width, height);
        OnScreenResize();
    }
}

int XTabbedLobbyPage::OnScreenResize() {
    if (tabs_) tabs_->MoveTo(rect.left, rect.top);
    return 0;
}

void XTabbedLobbyPage::Tick() {
    LogPositionsWhenChanged(name_.c_str(), TabPositions(tabs_), loggedTabs_);
    XMultiplayerBgWin::Tick();
}
