#include "lobby/challenges/tabbed_page.h"

#include "lobby/challenges/position_log.h"
#include "ui/controls/menus/tab_ctrl.h"

XTabbedLobbyPage::XTabbedLobbyPage(int32_t pageWidth, int32_t pageHeight, int32_t width, int32_t height,
                                   const char* name)
    : XMultiplayerBgWin(0, pageWidth, pageHeight, nullptr), name_(name) {
    tabs_ = new XTabCtrl(width, height, 0, false);
    AddChild(tabs_, false);
}

XTabbedLobbyPage::~XTabbedLobbyPage() = default;

void XTabbedLobbyPage::SetSize(int32_t width, int32_t height) {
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
