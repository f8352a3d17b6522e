/*
 * Keeps one tab control whose sub-pages are made on demand. A tab change reaches OnTabSelected,
 * which gets the page from CreatePage and passes it to the base's StorePage; that records the
 * pointer in pages_ and gives it to the control. A page fresh from CreatePage is kept by nothing
 * until StorePage records it.
 */
#include "lobby/challenges/sent_finished/sent_finished_menu.h"

#include "core/base/texts/text_table.h"
#include "lobby/challenges/sent_finished/sent_challenge_lists.h"
#include "lobby/games/game_list_pages.h"
#include "ui/controls/menus/tab_ctrl.h"

namespace {

constexpr int32_t kSentTabPercent = 25;

// Entry order must match the kSent index constants, because CreatePage picks the page class by tab
// index.
constexpr XLobbyTabEntry kSentTabs[kSentFinishedTabCount] = {
    {"tab_waiting_games", "tt_tab_waiting_games"},
    {"tab_finished_games", "tt_tab_finished_games"},
    {"tab_sent_personal", "tt_tab_sent_personal"},
    {"tab_sent_public", "tt_tab_sent_public"},
};

}  // namespace

XSentFinishedMenu::XSentFinishedMenu(int32_t width, int32_t height)
    : XTabbedLobbyPage(1024, 768, width, height, "sent finished") {
    tabs_->SetChangeHandler(XCallback<int32_t>(&XSentFinishedMenu::OnTabSelected, this));
    // Sizes pages_ as well, so it must come before OnTabSelected: until then ValidTab refuses even
    // index 0.
    AddTabs(kSentTabs, kSentFinishedTabCount, kSentTabPercent);
    OnTabSelected(kSentWaitingGames);
    tabs_->SelectTab(kSentWaitingGames);
    SetSize(width, height);
}

XSentFinishedMenu::~XSentFinishedMenu() = default;

XMultiplayerBgWin* XSentFinishedMenu::CreatePage(int32_t index) {
    if (!ValidTab(index)) return nullptr;
    if (XMultiplayerBgWin* page = pages_[static_cast<size_t>(index)]) return page;
    const XRect area = tabs_ ? tabs_->GetPageRect() : rect;
    const int32_t w = area.right - area.left;
    const int32_t h = area.bottom - area.top;
    switch (index) {
        case kSentWaitingGames: return new XWaitingGames(w, h);
        case kSentFinishedGames: return new XFinishedGames(w, h);
        case kSentPersonal: return new XSentPersonalChallenges(w, h);
        // ValidTab has let through only 0 to 3, so this is kSentPublic.
        default: return new XSentPublicChallenges(w, h);
    }
}

int XSentFinishedMenu::OnTabSelected(int32_t index) {
    XMultiplayerBgWin* page = CreatePage(index);
    if (!page) return 0;
    StorePage(index, page);
    return 1;
}

void XSentFinishedMenu::ShowWaitingGame(int32_t gameId) {
    OnTabSelected(kSentWaitingGames);
    tabs_->SelectTab(kSentWaitingGames);
    if (auto* waiting = dynamic_cast<XWaitingGames*>(pages_[kSentWaitingGames])) waiting->FillTable(gameId);
}

XMultiplayerBgWin* XSentFinishedMenu::GetPage(int32_t index) const {
    return Page(index);
}
