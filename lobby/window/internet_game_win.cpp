/*
 * Runs the full-screen online lobby, six tabs whose pages come from registered makers or, for the
 * chat, from the shared chat object. The constructor routes the action queue's completion to the
 * window, picks the first tab and may start a refresh; when the queue is done, OnQueueDone stops
 * the connection, updates the counters and tells the pages. Tick keeps the refresh button, the
 * timed refresh and the enabled tabs in step with the data store. gLobbyWin is how the free
 * functions and the queue's handler find the open lobby. Leave is the orderly way out and ends in
 * Destroy.
 */
#include "lobby/window/internet_game_win.h"

#include <string>

#include "core/base/elapsed_ticks.h"
#include "core/base/user_data/log.h"
#include "core/render/complex_sprite.h"
#include "core/base/user_data/settings.h"
#include "core/base/texts/text_table.h"
#include "frontend/root/front_screens.h"
#include "frontend/root/game_screen_link.h"
#include "frontend/root/instant_menu.h"
#include "frontend/root/instant_menu_host.h"
#include "frontend/root/online_links.h"
#include "frontend/root/root_window.h"
#include "lobby/window/conn_info.h"
#include "lobby/window/lobby_chat.h"
#include "lobby/window/lobby_message_box.h"
#include "lobby/window/lobby_request_queues.h"
#include "lobby/window/multiplayer_bg_win.h"
#include "net/actions/action_queue.h"
#include "net/actions/lobby_actions.h"
#include "net/connection/game_server.h"
#include "net/connection/server_probe.h"
#include "net/connection/transparent_connection.h"
#include "net/files/profile_files.h"
#include "net/store/net_data_store.h"
#include "platform/sys/clock.h"
#include "ui/controls/buttons/local_button.h"
#include "ui/controls/menus/tab_ctrl.h"
#include "ui/draw_target.h"
#include "ui/drop_child.h"
#include "ui/looks/load_sprite.h"
#include "ui/modal_stack.h"
#include "ui/window_tree.h"

XInternetGameWin* gLobbyWin = nullptr;

namespace {

struct XTabEntry {
    const char* caption;
    const char* tooltip;
    int32_t percent;
};

// Indexed by tab number, so the order must follow the kTab constants. The widths are shares of the
// tab bar and add up to 100.
constexpr XTabEntry kTabs[kLobbyTabCount] = {
    {"net_play", "tab_play_tooltip", 19},
    {"multi_games", "tooltip_games", 17},
    {"tab_send_challenge", "tooltip_send_challenge", 18},
    {"multi_chat", "tooltip_chat", 10},
    {"multi_myprof", "tooltip_profile", 16},
    {"tab_sent_and_finished", "tooltip_sent_and_finished", 20},
};

std::array<XLobbyPageMaker, kLobbyTabCount> gPageMakers;
XOpenChallengesSink gOpenChallengesSink;

bool ValidTab(int32_t tab) {
    return tab >= 0 && tab < kLobbyTabCount;
}

bool LoadMode() {
    return GetLoadMode() != 0;
}

// A Yes/No question; false when the user chose to stay.
bool Confirm(const char* key, const char* loadModeKey) {
    // Any answer other than kLobbyAnswerNo counts as consent. The key is chosen by load mode
    // because leaving then leads somewhere other than the main menu.
    return RunLobbyMessageBox(GetText(LoadMode() ? loadModeKey : key), kLobbyBoxYesNo) != kLobbyAnswerNo;
}

}  // namespace

void SetLobbyPageMaker(int32_t tab, XLobbyPageMaker maker) {
    // A new maker affects only pages not built yet, since MakePage prefers the page already
    // stored. An invalid tab number is ignored.
    if (ValidTab(tab)) gPageMakers[static_cast<size_t>(tab)] = std::move(maker);
}

void SetOpenChallengesSink(XOpenChallengesSink sink) {
    gOpenChallengesSink = std::move(sink);
}

XInternetGameWin::XInternetGameWin(bool withMentoring) {
    // The earlier lobby has to go while gLobbyWin still points to it; after the assignment below,
    // this call would find the new window instead.
    CloseLobbyWindow(kWindowName, false);
    GetGameScreenLink()->CloseCurrentGame();
    SetName(kWindowName);
    gLobbyWin = this;
    XNetDataStore* store = GetNetDataStore();
    // Starting from the present counts keeps the first UpdateTabCounters from marking tabs for
    // items that were there already: with 3 games at opening, the tab is marked when a fourth
    // arrives.
    seenGames_ = static_cast<int32_t>(store->NewTurnGames().size());
    seenChallenges_ = static_cast<int32_t>(store->NewPersonalChallenges().size() + store->NewPublicChallenges().size());

    tabs_ = new XTabCtrl(kTabsWidth, kTabsHeight, 0, false);
    tabs_->SetChangeHandler(XCallback<int32_t>(&XInternetGameWin::SetPage, this));
    AddChild(tabs_, false);
    refreshButton_ = new XLocalAnimatedButton(XCallback<>(&XInternetGameWin::OnRefreshClick, this), "refresh_button",
                                              "Refresh_button_anim%d.dds", 16);
    refreshButton_->SetHelpText(GetText("tt_refresh_button").c_str());
    AddChild(refreshButton_, false);
    const XScreenSize screen = GetScreenSize();
    // The tabs and the button must exist by now, because SetSize is what lays them out.
    SetSize(screen.width, screen.height);
    background_ = LoadSprite("BgTiled.dds");
    logo_ = LoadSprite("qrv2_logo.dds");

    GetGameServer();
    // The handler looks up gLobbyWin at the time of the call instead of capturing this, so a
    // result that comes after the window has gone still stops the connection.
    GetActionQueue()->SetDoneHandler([](int32_t result, XPacket* reply) {
        if (gLobbyWin) gLobbyWin->OnQueueDone(result, reply);
        else GetGameServer()->StopConnection(result);
    });

    // Read after SetSize, so the pages are built for the final size of the tab area.
    const XRect page = tabs_->GetPageRect();
    const int32_t pageWidth = page.right - page.left;
    const int32_t pageHeight = page.bottom - page.top;
    XLobbyChat* chat = GetLobbyChat();
    if (chat) chat->MakeFull(pageWidth, pageHeight);
    SetChatOnline(store->IsChatEnabled());

    for (int32_t tab = 0; tab < kLobbyTabCount; ++tab) {
        XMultiplayerBgWin* made = nullptr;
        // Only the play, games and chat pages are made up front. The other tabs start with a null
        // page, which SetPage or SelectPage fills in on first use.
        if (tab == kTabPlay || tab == kTabGames) made = MakePage(tab);
        else if (tab == kTabChat && chat) made = chat->Window();
        pages_[static_cast<size_t>(tab)] = made;
        const XTabEntry& entry = kTabs[tab];
        tabs_->AddTab(made, GetText(entry.caption), entry.percent, GetText(entry.tooltip).c_str(), kTabStyle);
    }
    // Where the tabs are, for whoever drives the window from outside (the walks through it).
    for (int32_t tab = 0; tab < kLobbyTabCount; ++tab) {
        const XTabBtn* button = tabs_->Button(tab);
        LogDebug("lobby tab %d at %d %d %d %d", tab, button->rect.left, button->rect.top, button->rect.right,
                 button->rect.bottom);
        if (button->GetShownText() != GetText(kTabs[tab].caption)) LogDebug("lobby tab %d caption cut", tab);
    }

    if (store->HasAccountDate()) {
        // Games waiting for the player's move, or acknowledged ones, open the games tab; otherwise
        // the lobby starts on the play tab.
        const bool ownTurnGames = !store->NewTurnGames().empty() || !store->AcknowledgedGames().empty();
        SelectPage(ownTurnGames ? kTabGames : kTabPlay);
        // A missing ConnectToServer setting counts as 1, so the lobby refreshes at opening by
        // default; a recorded error forces a refresh even when the setting is 0.
        if (GetSettingInt("network", "ConnectToServer", 1) != 0 || GetSettingInt("network", "was_error", 0) != 0) {
            RequestLobbyRefresh();
        } else if (gConnInfo) {
            // No refresh now: the idle time is counted from this moment, so CheckAutoRefresh waits
            // a full interval first.
            gConnectionStopTime = plat::TickCountMs();
        }
    } else {
        // Without an account date, Tick leaves just the chat tab usable, so the chat is switched
        // on and the refresh queue is started at once, unless a connection is already running.
        if (!store->IsChatEnabled()) store->SetChatEnabled(true);
        if (!gTransparentConnection) {
            XActionQueue* queue = GetActionQueue();
            MakeLobbyRefreshQueue(queue);
            if (withMentoring) store->AddMentoringChallenge(false);
            queue->Start(true);
            if (gConnInfo && !gConnInfo->parent) gConnInfo->PushShown();
        }
    }
    if (GetSettingInt("network", "GetPlayersList", 1) != 0 || IsPlayerListStampOld(1)) QueuePlayerListRefresh();
    UpdateTabCounters();
}

XInternetGameWin::~XInternetGameWin() {
    // Cleared only if it still names this window, so a newer lobby keeps its pointer. Destroy does
    // the same earlier, which hides the window from the free functions during the teardown.
    if (gLobbyWin == this) gLobbyWin = nullptr;
    if (background_) background_->Release();
    if (logo_) logo_->Release();
}

void XInternetGameWin::Destroy() {
    if (gLobbyWin == this) gLobbyWin = nullptr;
    // The pages are kept alive by their makers' references: the tab bar only shows them.
    for (size_t tab = 0; tab < pages_.size(); ++tab) {
        XMultiplayerBgWin* page = pages_[tab];
        // The slot is emptied before the page is destroyed, so a notification sent meanwhile
        // cannot reach a page that is going away.
        pages_[tab] = nullptr;
        if (!page) continue;
        if (tab == kTabChat) {
            // The chat window belongs to the chat object, which has to take it down itself.
            if (XLobbyChat* chat = GetLobbyChat()) chat->DestroyWindow();
            continue;
        }
        RemoveAndDestroy(page);
    }
    if (XActionQueue* queue = PeekActionQueue()) {
        // The queue can outlive the window, so its results are handed back to the queue's own
        // method from here on.
        queue->SetDoneHandler([queue](int32_t result, XPacket* reply) { queue->OnQueueDone(result, reply); });
    }
    ReleaseGameServer();
    ReleaseNetDataStore();
    XWin::Destroy();
}

XMultiplayerBgWin* XInternetGameWin::Page(int32_t tab) const {
    return ValidTab(tab) ? pages_[static_cast<size_t>(tab)] : nullptr;
}

// Gives the stored page if there is one, else asks the chat object or the registered maker. It
// does not store the result: the callers put it into pages_. Null means an invalid tab, no chat
// object or no maker.
XMultiplayerBgWin* XInternetGameWin::MakePage(int32_t tab) {
    if (!ValidTab(tab)) return nullptr;
    if (XMultiplayerBgWin* page = pages_[static_cast<size_t>(tab)]) return page;
    const XRect rect = tabs_->GetPageRect();
    if (tab == kTabChat) {
        XLobbyChat* chat = GetLobbyChat();
        if (!chat) return nullptr;
        chat->MakeFull(rect.right - rect.left, rect.bottom - rect.top);
        return chat->Window();
    }
    const XLobbyPageMaker& maker = gPageMakers[static_cast<size_t>(tab)];
    return maker ? maker(rect.right - rect.left, rect.bottom - rect.top) : nullptr;
}

// Handles a click on a tab. It returns 0 if the page cannot be had or the profile page refuses to
// be left, and then neither pages_ nor the tab bar is changed; otherwise it returns 1, also for an
// invalid number.
int XInternetGameWin::SetPage(int32_t tab) {
    if (!ValidTab(tab)) return 1;
    LogDebug("lobby tab %d chosen", tab);
    XMultiplayerBgWin* page = MakePage(tab);
    if (!page) return 0;
    XMultiplayerBgWin* profile = pages_[kTabProfile];
    // The profile page is asked only when another tab is chosen while it is the selected one;
    // choosing the profile tab again asks nothing.
    if (tabs_->GetSelected() == kTabProfile && tab != kTabProfile && profile && !profile->MayLeave()) return 0;
    pages_[static_cast<size_t>(tab)] = page;
    tabs_->SetPage(tab, page);
    return 1;
}

void XInternetGameWin::SelectPage(int32_t tab) {
    if (!ValidTab(tab)) return;
    XMultiplayerBgWin* page = MakePage(tab);
    if (page) {
        // The page is handed to the tab bar before the tab is selected, so the switch finds it in
        // place.
        pages_[static_cast<size_t>(tab)] = page;
        tabs_->SetPage(tab, page);
    }
    if (tabs_->GetSelected() != tab) {
        tabs_->SelectTab(tab);
        return;
    }
    // The tab was selected while it had no page yet.
    if (page && !page->parent) {
        tabs_->AddChild(page, true);
        page->MoveTo(tabs_->rect.left + tabs_->GetPageLeft(), tabs_->rect.top + tabs_->GetPageTop());
    }
}

void SelectLobbyPage(int32_t tab) {
    if (gLobbyWin) gLobbyWin->SelectPage(tab);
}

XMultiplayerBgWin* XInternetGameWin::GetCurrentPage() {
    if (!gLobbyWin) return nullptr;
    // Null both without a lobby and when the selected tab has no page yet.
    return gLobbyWin->Page(gLobbyWin->tabs_->GetSelected());
}

int32_t XInternetGameWin::GetLobbyTab() {
    return gLobbyWin ? gLobbyWin->tabs_->GetSelected() : -1;
}

int32_t XInternetGameWin::GetSelectedTab() const {
    return tabs_->GetSelected();
}

XRect XInternetGameWin::GetPageRect() const {
    return tabs_ ? tabs_->GetPageRect() : rect;
}

void XInternetGameWin::CheckTab(int32_t tab) {
    tabs_->CheckTab(tab);
}

void XInternetGameWin::EnableTab(int32_t tab) {
    tabs_->EnableTab(tab);
}

void XInternetGameWin::NotifyDataChanged(int32_t kind) {
    for (XMultiplayerBgWin* page : pages_)
        if (page) page->OnDataChanged(kind);
}

void XInternetGameWin::NotifyPlayerPresence(const std::string& alias, int32_t state) {
    // Rebuilt before the pages are told, so a page that reads the challenge lists in its handler
    // gets the new ones.
    GetNetDataStore()->RebuildChallengeLists();
    for (XMultiplayerBgWin* page : pages_)
        if (page) page->OnPlayerPresence(alias, state);
}

void XInternetGameWin::UpdateCounter(int32_t tab, int32_t count, int32_t& seen, const char* captionKey,
                                     const char* tooltipKey, const char* emptyTooltipKey) {
    if (count > 0) {
        tabs_->SetTabText(tab, GetText(captionKey) + L" (" + std::to_wstring(count) + L")", GetText(tooltipKey).c_str());
        // A tab is marked only when its number rises. With seen at 2, a count of 3 marks it; a
        // fall from 3 to 1 marks nothing but lowers seen, so a later 2 marks it again.
        if (count > seen) tabs_->CheckTab(tab);
        seen = count;
        return;
    }
    tabs_->SetTabText(tab, GetText(captionKey), GetText(emptyTooltipKey).c_str());
    tabs_->UncheckTab(tab);
}

bool XInternetGameWin::UpdateTabCounters() {
    XNetDataStore* store = GetNetDataStore();
    const int32_t games = static_cast<int32_t>(store->NewTurnGames().size());
    const int32_t challenges =
        static_cast<int32_t>(store->NewPersonalChallenges().size() + store->NewPublicChallenges().size());
    UpdateCounter(kTabGames, games, seenGames_, "multi_games", "tooltip_games", "challenges_tooltip");
    UpdateCounter(kTabPlay, challenges, seenChallenges_, "net_play", "play_btn_tooltip", "play_btn_tooltip");
    // The sink gets the page and the number, personal and public challenges together, and is
    // called only once the play page exists.
    if (pages_[kTabPlay] && gOpenChallengesSink) gOpenChallengesSink(pages_[kTabPlay], challenges);
    return true;
}

void XInternetGameWin::OnQueueDone(int32_t result, XPacket*) {
    // Holds a reference to the window, as the pages and the chat called below run code that could
    // close it.
    XWinRef self(this);
    LogDebug("lobby requests done (%d)", result);
    GetGameServer()->StopConnection(result);
    // Leave asks its second question only while this flag is set, so it must not outlast the
    // requests.
    openingGame_ = false;
    UpdateTabCounters();
    NotifyDataChanged(result);
    if (XLobbyChat* chat = GetLobbyChat()) chat->RereadPresence();
}

int XInternetGameWin::OnRefreshClick() {
    RequestLobbyRefresh();
    return 0;
}

void XInternetGameWin::UpdateRefreshButton() {
    // Online takes both a game server object, which is looked up here without creating one, and an
    // enabled chat.
    const bool online = PeekGameServer() && GetNetDataStore()->IsChatEnabled();
    const char* tooltip = "tt_refresh_button_offline";
    if (online) {
        refreshButton_->SetAnimating(gTransparentConnection != nullptr);
        tooltip = gTransparentConnection ? "tt_refresh_button_connect" : "tt_refresh_button";
    } else {
        refreshButton_->state = XLocalButton::kDisabled;
    }
    const std::wstring& text = GetText(tooltip);
    const wchar_t* now = refreshButton_->GetHelpText();
    // This runs on each tick, so the help text is set only when it differs from the one shown.
    if (!now || text != now) refreshButton_->SetHelpText(text.c_str());
}

void XInternetGameWin::CheckAutoRefresh() {
    // A running connection blocks the timed refresh, so one refresh cannot start on top of
    // another.
    if (!PeekGameServer() || gTransparentConnection || !GetNetDataStore()->IsChatEnabled() || !gConnInfo) return;
    const int32_t interval = GetOnlineLinks()->autoRefreshMs;
    if (interval == 0) return;
    // The time counts from the stop of the last connection: an interval of 60000 gives a refresh
    // after one idle minute. An interval of 0 turns the timed refresh off.
    if (ElapsedTicks(gConnectionStopTime, plat::TickCountMs()) >= static_cast<uint32_t>(interval))
        RequestLobbyRefresh();
}

void XInternetGameWin::Tick() {
    // The refresh, the tab change and the children's ticks may end in closing the lobby; the
    // reference keeps the window valid until this method returns.
    XWinRef self(this);
    UpdateRefreshButton();
    CheckAutoRefresh();
    if (GetNetDataStore()->HasAccountDate()) {
        for (int32_t tab : {kTabPlay, kTabGames, kTabSendChallenge, kTabProfile, kTabSentFinished}) tabs_->EnableTab(tab);
    } else {
        for (int32_t tab : {kTabPlay, kTabGames, kTabSendChallenge, kTabProfile, kTabSentFinished})
            tabs_->DisableTab(tab);
        // All tabs but the chat have just been disabled, so a selection on one of them is moved
        // there.
        if (tabs_->GetSelected() != kTabChat) SelectPage(kTabChat);
    }
    XWin::Tick();
}

void XInternetGameWin::SetSize(int32_t width, int32_t height) {
    if (tabs_) tabs_->SetSize(width, height - kTabsTop);
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
    if (tabs_) tabs_->MoveTo(rect.left, rect.top + kTabsTop);
    // Placed from the new right edge, so rect must be updated first: in a window 1024 wide at 0, a
    // button 32 wide goes to 1024 - 32 - 2 = 990.
    if (refreshButton_) refreshButton_->MoveTo(rect.right - refreshButton_->GetWidth() - 2, rect.top + 2);
}

int XInternetGameWin::OnScreenResize() {
    const XScreenSize screen = GetScreenSize();
    SetSize(screen.width, screen.height);
    return XWin::OnScreenResize();
}

void XInternetGameWin::Draw() {
    const XRect back = tabs_ ? tabs_->GetPageRect() : rect;
    if (background_) StretchSprite(background_, back.left, back.top, back.right, back.bottom);
    if (logo_) {
        const XSpriteSize size = SpriteTextureSize(logo_);
        // Centred by halving the space left over: a logo 256 wide in a window of 1024 starts at
        // 384. The children are drawn afterwards and so lie on top.
        DrawSpriteAt((GetWidth() - size.width) / 2, (GetHeight() - size.height) / 2, logo_);
    }
    XWin::Draw();
}

int XInternetGameWin::OnShow() {
    XLobbyChat* chat = GetLobbyChat();
    if (chat && tabs_->GetSelected() == kTabChat) {
        XWin* window = chat->Window();
        // The chat window can have lost its parent while the lobby was hidden, so it is attached
        // again before it is placed, and gets the full layout back if it had another.
        if (window && !window->parent) tabs_->AddChild(window, true);
        if (window && window->parent) window->MoveToInParent(tabs_->GetPageLeft(), tabs_->GetPageTop());
        const XRect page = tabs_->GetPageRect();
        if (!chat->IsFullLayout()) chat->MakeFull(page.right - page.left, page.bottom - page.top);
    }
    if (XInstantMenu* strip = GetInstantMenu()) strip->SetLayout(XInstantMenu::kShortButton);
    LogDebug("lobby shown (%d x %d)", GetWidth(), GetHeight());
    return XWin::OnShow();
}

// Returns false, with the lobby still open, if the user declines or the window has no parent. The
// order matters: questions first, then the queue, the modals and the chat are shut down, the next
// screen is opened, and the window and the shared objects go last.
bool XInternetGameWin::Leave(bool askConfirmation, bool toMainMenu) {
    // The window goes in step 8 while this call (a button's or a key's handler) still runs on it.
    XWinRef self(this);
    XLobbyChat* chat = GetLobbyChat();
    const bool sessionOn = GetGameServer()->IsServerSessionOn();
    if (sessionOn) {
        // With a server session on, this question is put even if askConfirmation is false.
        if (!Confirm("warning_075", "warning_075c")) return false;
        if (openingGame_) {
            if (!Confirm("warning_075b", "warning_075d")) return false;
        } else if (chat) {
            // An instant challenge is withdrawn only when no game is being opened; a game being
            // opened gets a second question instead.
            chat->CancelInstantChallenge();
            chat->PollOnce();
        }
    } else if (askConfirmation) {
        if (!Confirm("exit_main_menu_warning", "exit_warning_04")) return false;
    }
    if (!parent) return false;
    // The queue is stopped while the window still exists, so its completion handler can still run
    // on it.
    if (XActionQueue* queue = PeekActionQueue(); queue && queue->Running()) queue->StopExecute(0, nullptr);
    CloseAllModals();
    // Fetched again, since stopping the queue and closing the modals can run code that changes the
    // chat.
    chat = GetLobbyChat();
    if (chat) {
        // The session is checked anew because stopping the queue may have ended it. The
        // announcement has to come before the disconnect, with a poll in between.
        if (GetGameServer()->IsServerSessionOn()) chat->AnnounceLeaveWaitingGame();
        chat->PollOnce();
        LogNotice("Disconnect OnTabBack()");
        chat->Disconnect(true);
    }
    XWin* home = parent;
    if (LoadMode()) GetInstantMenuHost()->CloseMainWindow();
    else if (toMainMenu) OpenMainMenu(home);
    CloseLobbyWindow(kWindowName, false);
    ReleaseGameServer();
    // Destroy only changes the queue's handler and needs the queue for that, so the queue is
    // released after the window has been closed.
    ReleaseActionQueue();
    return true;
}

void CloseLobbyWindow(const char* name, bool keep) {
    // Does nothing if the open lobby has another name or keep is set. Otherwise Destroy clears
    // gLobbyWin, so a second call finds nothing to close.
    if (keep || !gLobbyWin || gLobbyWin->GetName() != name) return;
    RemoveAndDestroy(gLobbyWin);
}

void OpenLobbyWindow(XWin* caller) {
    // The caller is taken off the tree even if there is no root window to put the lobby into.
    if (caller) caller->RemoveFromParent();
    if (!gGame) return;
    auto* lobby = new XInternetGameWin(true);
    // Kept alive: the window is its own until CloseLobbyWindow destroys it.
    gGame->AddChild(lobby, true);
}
