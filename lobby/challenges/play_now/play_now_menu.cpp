/*
 * Builds the play-now pages on demand and keeps the challenge counts in the tab captions.
 * Selecting a tab runs InstallPage, which gets the page from CreatePage and stores it; a stored
 * page is reused. The counts come from the net data store through UpdateTabCounts, or singly
 * through the Set...Count methods, and all go through SetCount, which compares them with the
 * number remembered for that tab.
 */
#include "lobby/challenges/play_now/play_now_menu.h"

#include "core/base/texts/text_table.h"
#include "lobby/challenges/play_now/challenge_lists.h"
#include "net/store/net_data_store.h"
#include "ui/controls/menus/tab_ctrl.h"

namespace {

constexpr int32_t kPlayNowTabPercent = 25;

constexpr XLobbyTabEntry kPlayNowTabs[kPlayNowTabCount] = {
    {"tab_ai_players", "tt_tab_ai_players"},
    {"tab_public_online", "tt_tab_public_online"},
    {"tab_personal_challenges", "tt_tab_personal_challenges"},
    {"tab_public_offline", "tt_tab_public_offline"},
};

// Empty until SetAIGamesPageMaker runs. That has to happen before an XPlayNowMenu is constructed,
// or its first page cannot be installed; ShowTab tries again while the page is missing.
XAIGamesPageMaker gAIGamesPageMaker;

}  // namespace

void SetAIGamesPageMaker(XAIGamesPageMaker maker) {
    gAIGamesPageMaker = std::move(maker);
}

XPlayNowMenu::XPlayNowMenu(int32_t width, int32_t height) : XTabbedLobbyPage(1024, 768, width, height, "play now") {
    tabs_->SetChangeHandler(XCallback<int32_t>(&XPlayNowMenu::InstallPage, this));
    AddTabs(kPlayNowTabs, kPlayNowTabCount, kPlayNowTabPercent);
    InstallPage(kPlayNowAIGames);
    tabs_->SelectTab(kPlayNowAIGames);
    SetSize(width, height);
    XNetDataStore* store = GetNetDataStore();
    // The remembered numbers are filled before the captions are set, so with the flag true,
    // challenges already open are counted without marking their tab: 3 against a remembered 3 is
    // no increase.
    personal_ = static_cast<int32_t>(store->NewPersonalChallenges().size());
    publicOnline_ = static_cast<int32_t>(store->OnlinePublicChallenges().size());
    publicOffline_ = static_cast<int32_t>(store->OfflinePublicChallenges().size());
    UpdateTabCounts(store->NewPersonalChallenges().size() + store->NewPublicChallenges().size() != 0);
}

XPlayNowMenu::~XPlayNowMenu() = default;

// Returns the stored page or a new one sized to the tab control's page area. A new page is not
// stored here; InstallPage does that, so a direct caller has to keep track of the result.
XMultiplayerBgWin* XPlayNowMenu::CreatePage(int32_t index) {
    if (!ValidTab(index)) return nullptr;
    if (XMultiplayerBgWin* page = pages_[static_cast<size_t>(index)]) return page;
    XRect area = rect;
    if (tabs_) area = tabs_->GetPageRect();
    const int32_t w = area.right - area.left;
    const int32_t h = area.bottom - area.top;
    switch (index) {
        case kPlayNowAIGames: return gAIGamesPageMaker ? gAIGamesPageMaker(w, h) : nullptr;
        case kPlayNowPublicOnline: return new XPublicOnlineChallenge(w, h);
        case kPlayNowPersonal: return new XPersonalChallenge(w, h);
        default: return new XPublicOfflineChallenges(w, h);
    }
}

int XPlayNowMenu::InstallPage(int32_t index) {
    if (!ValidTab(index)) return 0;
    XMultiplayerBgWin* page = CreatePage(index);
    if (!page) return 0;
    StorePage(index, page);
    return 1;
}

XMultiplayerBgWin* XPlayNowMenu::ShowTab(int32_t selectId, int32_t index) {
    if (!ValidTab(index)) return nullptr;
    if (!pages_[static_cast<size_t>(index)]) InstallPage(index);
    tabs_->SelectTab(index);
    XMultiplayerBgWin* page = pages_[static_cast<size_t>(index)];
    // The cast holds because CreatePage makes both of these pages from classes derived from
    // XBaseChallengeInfo.
    if (page && (index == kPlayNowPublicOnline || index == kPlayNowPersonal))
        static_cast<XBaseChallengeInfo*>(page)->RefreshList(selectId);
    return page;
}

void XPlayNowMenu::SetCount(int32_t tab, int32_t n, int32_t& remembered, bool flag) {
    const std::wstring& text = GetText(kPlayNowTabs[tab].caption);
    const std::wstring& tooltip = GetText(kPlayNowTabs[tab].tooltip);
    // Forgetting the number means that the next count above 0 marks the tab again.
    if (!flag) {
        tabs_->SetTabText(tab, text, tooltip.c_str());
        tabs_->UncheckTab(tab);
        remembered = 0;
        return;
    }
    // Only a rise marks the tab. From a remembered 2, a count of 3 marks it and shows (3); a
    // following 1 changes the caption to (1) and leaves the mark, while 0 removes both.
    if (n > remembered) tabs_->CheckTab(tab);
    if (n != 0) {
        tabs_->SetTabText(tab, text + L" (" + std::to_wstring(n) + L")", tooltip.c_str());
    } else {
        tabs_->SetTabText(tab, text, tooltip.c_str());
        tabs_->UncheckTab(tab);
    }
    remembered = n;
}

void XPlayNowMenu::UpdateTabCounts(bool flag) {
    XNetDataStore* store = PeekNetDataStore();
    if (!store || !tabs_) return;
    SetCount(kPlayNowPersonal, static_cast<int32_t>(store->NewPersonalChallenges().size()), personal_, flag);
    SetCount(kPlayNowPublicOnline, static_cast<int32_t>(store->OnlinePublicChallenges().size()), publicOnline_, flag);
    SetCount(kPlayNowPublicOffline, static_cast<int32_t>(store->OfflinePublicChallenges().size()), publicOffline_,
             flag);
}

void XPlayNowMenu::SetPersonalCount(int32_t n) {
    SetCount(kPlayNowPersonal, n, personal_, true);
}

void XPlayNowMenu::SetPublicOnlineCount(int32_t n) {
    SetCount(kPlayNowPublicOnline, n, publicOnline_, true);
}

void XPlayNowMenu::SetPublicOfflineCount(int32_t n) {
    SetCount(kPlayNowPublicOffline, n, publicOffline_, true);
}
