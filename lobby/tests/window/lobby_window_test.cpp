// The lobby window against the test game server over real loopback sockets: a new account's first
// refresh, the tab counters of what the server holds, the pages made on demand and refreshed when
// shown again, a second refresh, and leaving with its questions.
#include "lobby/window/internet_game_win.h"

#include <gtest/gtest.h>

#include "core/base/texts/text_table.h"
#include "core/base/user_data/settings.h"
#include "frontend/profiles/profiles.h"
#include "lobby/tests/lobby_test_support.h"
#include "lobby/window/base_menu_info.h"
#include "lobby/window/conn_info.h"
#include "lobby/window/conn_log.h"
#include "lobby/window/lobby_links.h"
#include "lobby/window/lobby_request_queues.h"
#include "net/actions/action_queue.h"
#include "net/connection/game_server.h"
#include "net/connection/transparent_connection.h"
#include "net/protocol/login_message.h"
#include "net/tests/protocol/server_fixture.h"
#include "platform/sys/clock.h"
#include "ui/controls/buttons/local_button.h"
#include "ui/controls/menus/tab_ctrl.h"
#include "ui/tests/ui_test_support.h"

namespace {

// A table page without a table that counts its refreshes.
class CountingPage : public XBaseMenuInfo {
public:
    CountingPage(int32_t w, int32_t h, int* refreshes) : XBaseMenuInfo(w, h, "", nullptr), refreshes_(refreshes) {}
    bool Refresh() override {
        ++*refreshes_;
        return XBaseMenuInfo::Refresh();
    }

private:
    // Points into the fixture's refreshes array and isn't owned here, so the count can still be
    // read after the page is gone.
    int* refreshes_;
};

// Runs the real lobby window against a test server made anew for each test, with a clock that
// moves only when a test advances it. Three tabs get counting pages, so a test can tell when a
// page was made and how often it was refreshed. A test sets the account record and settings first,
// calls OpenLobby, then RunQueue to let the network work finish, and Tick where the window has to
// take up the new state.
class LobbyWindowTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        scratch = std::make_unique<nettest::NetScratch>("Anna");
        plat::SetClock(&clock);
        fixture = std::make_unique<nettest::ServerFixture>();
        // A failed assertion ends SetUp here, yet gtest still calls TearDown, so the pointers used
        // there are checked first.
        ASSERT_TRUE(fixture->started);
        fixture->server.World().AddAccount("Anna", "secret");
        fixture->server.World().AddAccount("Bert", "pw");
        // Has to match the password given to Anna's account above, or her log-in would not fit
        // what the server holds.
        gOwnPassword = "secret";
        ResetPreviousLoginAlias();
        InstallLobby();
        for (const auto& [key, text] : kTexts) gTextTable[key] = text;
        GetConnInfo();
        // The makers are called later, when the window needs a page, so each captures its tab by
        // value. The fixture itself is captured by pointer, which is why TearDown takes the makers
        // out again.
        for (int32_t tab : {kTabPlay, kTabGames, kTabSendChallenge})
            SetLobbyPageMaker(tab, [this, tab](int32_t w, int32_t h) {
                ++made[tab];
                return new CountingPage(w, h, &refreshes[tab]);
            });
    }
    void TearDown() override {
        // The makers hold a pointer to this fixture and go first, so no page can be made through
        // them while the rest is taken down.
        for (int32_t tab = 0; tab < kLobbyTabCount; ++tab) SetLobbyPageMaker(tab, nullptr);
        if (gLobbyWin) CloseLobbyWindow(XInternetGameWin::kWindowName, false);
        if (gConnInfo) {
            gConnInfo->RemoveFromParent();
            gConnInfo->Destroy();
        }
        // The client side is released while the test server still exists; the server is reset
        // further down.
        ReleaseGameServer();
        ReleaseActionQueue();
        for (const auto& [key, text] : kTexts) gTextTable.erase(key);
        UninstallLobby();
        gOwnPassword.clear();
        ResetPreviousLoginAlias();
        fixture.reset();
        // The clock is a member of this fixture, so the global pointer to it must be cleared
        // before the fixture is destroyed.
        plat::SetClock(nullptr);
        scratch.reset();
        UiFixture::TearDown();
    }
    XInternetGameWin* OpenLobby() {
        auto* lobby = new XInternetGameWin(false);
        root->AddChild(lobby, true);
        return lobby;
    }
    // Pumps the background connection as the root window's tick does until the queue ran out.
    bool RunQueue() {
        // Done means that no connection is left and the queue is either missing or idle. The
        // connection pointer is read again after the pump, so a connection that ends during it
        // counts in the same pass.
        return nettest::WaitFor([] {
            if (gTransparentConnection) gTransparentConnection->Pump();
            return !gTransparentConnection && (!PeekActionQueue() || !PeekActionQueue()->Running());
        });
    }
    std::wstring Caption(int32_t tab) {
        std::wstring text;
        gLobbyWin->Tabs()->Button(tab)->GetText(text);
        return text;
    }
    size_t Logins() {
        size_t count = 0;
        // A log-in is recognised by the request id -1 in the server's log. The log starts empty
        // with each test's server, so the count covers the current test only.
        for (const XServerLogEntry& e : fixture->server.Log()) count += e.requestId == -1 ? 1 : 0;
        return count;
    }

    // One list serves both SetUp, which enters the texts, and TearDown, which erases the same
    // keys, so nothing is left in the global table.
    const std::vector<std::pair<std::string, std::wstring>> kTexts = {
        {"multi_games", L"Games"}, {"net_play", L"Play"}, {"warning_075", L"Leave with the session on?"},
        {"exit_main_menu_warning", L"Leave the lobby?"}, {"net_session_finished", L"Session finished"}};
    plat::ManualClock clock{500000};
    std::unique_ptr<nettest::NetScratch> scratch;
    std::unique_ptr<nettest::ServerFixture> fixture;
    int made[kLobbyTabCount] = {};
    int refreshes[kLobbyTabCount] = {};
};

TEST_F(LobbyWindowTest, ANewAccountIsRefreshedAtOnceAndShowsWhatTheServerHolds) {
    fixture->server.World().AddGame("Anna", "Bert", "ridavezu", 0);
    // No account record is stored in this test, which is what makes Anna's account a new one; the
    // setting is off to show that it isn't what starts the connection.
    SetSettingInt("network", "ConnectToServer", 0);
    XInternetGameWin* lobby = OpenLobby();
    EXPECT_EQ(gLobbyWin, lobby);
    EXPECT_EQ(made[kTabPlay], 1);
    EXPECT_EQ(made[kTabGames], 1);
    EXPECT_EQ(made[kTabSendChallenge], 0) << "made on first selection";
    ASSERT_TRUE(gTransparentConnection) << "a new account connects even without ConnectToServer";
    EXPECT_FALSE(RequestLobbyRefresh()) << "a second refresh while the first runs is refused";
    // The tick brings the running refresh to the tabs: the games tab is locked and the chat is the
    // page selected until the queue has run out.
    lobby->Tick();
    EXPECT_FALSE(lobby->Tabs()->IsTabEnabled(kTabGames));
    EXPECT_EQ(lobby->GetSelectedTab(), kTabChat);

    ASSERT_TRUE(RunQueue());
    EXPECT_TRUE(GetNetDataStore()->HasAccountDate());
    lobby->Tick();
    for (int32_t tab : {kTabPlay, kTabGames, kTabSendChallenge, kTabProfile, kTabSentFinished})
        EXPECT_TRUE(lobby->Tabs()->IsTabEnabled(tab)) << tab;
    EXPECT_EQ(lobby->GetSelectedTab(), kTabGames) << "the own turn's game is shown";
    EXPECT_EQ(Caption(kTabGames), L"Games (1)");
    EXPECT_EQ(lobby->SeenGames(), 1);
    EXPECT_EQ(Caption(kTabPlay), L"Play");

    // The log got the session's lines, shown once the panel ticks.
    EXPECT_GT(ConnLog().Size(), 0u);
    // The session's lines wait in the log until the panel's tick takes them, which leaves the log
    // empty.
    gConnInfo->Tick();
    EXPECT_FALSE(gConnInfo->firstLine);
    EXPECT_EQ(ConnLog().Size(), 0u);
}

TEST_F(LobbyWindowTest, TheGamesCounterMarksOnlyMoreGamesThanItSawLast) {
    // A stored account record makes the account a known one, so here the connection at opening
    // comes from ConnectToServer being 1.
    GetNetDataStore()->SetAccountRecord(nettest::Account("Anna", 3));
    SetSettingInt("network", "ConnectToServer", 1);
    SetSettingInt("network", "GetPlayersList", 0);
    GetNetDataStore()->SetPlayers({nettest::Player("Anna"), nettest::Player("Bert")});
    std::vector<int32_t> ids;
    for (int i = 0; i < 3; ++i) ids.push_back(fixture->server.World().AddGame("Anna", "Bert", "ridavezu", 0));
    XInternetGameWin* lobby = OpenLobby();
    ASSERT_TRUE(RunQueue());
    EXPECT_EQ(Caption(kTabGames), L"Games (3)");
    EXPECT_TRUE(lobby->Tabs()->Button(kTabGames)->IsChecked());

    // Acknowledging all three games leaves 3 - 3 = 0 to count, so the caption loses its number and
    // the button its mark.
    for (int32_t id : ids) EXPECT_TRUE(GetNetDataStore()->AcknowledgeGame(id));
    lobby->UpdateTabCounters();
    EXPECT_EQ(Caption(kTabGames), L"Games");
    EXPECT_FALSE(lobby->Tabs()->Button(kTabGames)->IsChecked());
    EXPECT_EQ(lobby->SeenGames(), 3) << "the count seen last stays";

    // The caption counts the two new games only, without the three acknowledged ones. The mark
    // compares that 2 with the 3 seen last, so it stays off.
    for (int i = 0; i < 2; ++i) fixture->server.World().AddGame("Anna", "Bert", "ridavezu", 0);
    ASSERT_TRUE(RequestLobbyRefresh());
    ASSERT_TRUE(RunQueue());
    EXPECT_EQ(Caption(kTabGames), L"Games (2)");
    EXPECT_FALSE(lobby->Tabs()->Button(kTabGames)->IsChecked()) << "2 is not more than the 3 seen";
}

TEST_F(LobbyWindowTest, ANewScreenSizeLaysTheWindowOut) {
    GetNetDataStore()->SetAccountRecord(nettest::Account("Anna", 3));
    SetSettingInt("network", "ConnectToServer", 0);
    SetSettingInt("network", "GetPlayersList", 0);
    XInternetGameWin* lobby = OpenLobby();
    EXPECT_EQ(lobby->GetWidth(), 800);
    SetScreenSize(1280, 1024);
    // The new size is taken up through this call. The tabs then fill the height below kTabsTop,
    // and the refresh button keeps 2 pixels from the top and right edges, so its right side is at
    // 1278.
    lobby->OnScreenResize();
    EXPECT_EQ(lobby->GetWidth(), 1280);
    EXPECT_EQ(lobby->GetHeight(), 1024);
    EXPECT_EQ(lobby->Tabs()->rect.top, XInternetGameWin::kTabsTop);
    EXPECT_EQ(lobby->Tabs()->GetHeight(), 1024 - XInternetGameWin::kTabsTop);
    EXPECT_EQ(lobby->RefreshButton()->rect.right, 1280 - 2);
    EXPECT_EQ(lobby->RefreshButton()->rect.top, 2);
    const XRect page = lobby->GetPageRect();
    EXPECT_GT(page.right - page.left, 1200);
}

TEST_F(LobbyWindowTest, RefreshButtonAutoRefreshAndPagesRefreshedWhenShownAgain) {
    GetNetDataStore()->SetAccountRecord(nettest::Account("Anna", 3));
    SetSettingInt("network", "ConnectToServer", 0);
    SetSettingInt("network", "GetPlayersList", 0);
    GetNetDataStore()->SetPlayers({nettest::Player("Anna"), nettest::Player("Bert")});
    XInternetGameWin* lobby = OpenLobby();
    EXPECT_FALSE(gTransparentConnection) << "a known account waits for the countdown";
    EXPECT_EQ(lobby->GetSelectedTab(), kTabPlay);

    lobby->SelectPage(kTabSendChallenge);
    EXPECT_EQ(made[kTabSendChallenge], 1);
    // Pages may have been refreshed already while being made and shown, so the checks below
    // compare with these counts and not with zero.
    const int playBefore = refreshes[kTabPlay];
    const int sendBefore = refreshes[kTabSendChallenge];
    // A change refreshes the page on screen at once and only marks the hidden one as pending;
    // showing that one again makes up for it with a single refresh.
    lobby->NotifyDataChanged(1);
    EXPECT_EQ(refreshes[kTabSendChallenge], sendBefore + 1) << "the page on screen refreshes at once";
    EXPECT_EQ(refreshes[kTabPlay], playBefore) << "a hidden page waits";
    EXPECT_TRUE(static_cast<XBaseMenuInfo*>(lobby->Page(kTabPlay))->IsRefreshPending());
    ASSERT_TRUE(lobby->SetPage(kTabPlay));
    lobby->Tabs()->SelectTab(kTabPlay);
    lobby->Page(kTabPlay)->OnShow();
    EXPECT_EQ(refreshes[kTabPlay], playBefore + 1);
    lobby->SelectPage(kTabSendChallenge);
    EXPECT_EQ(made[kTabSendChallenge], 1) << "the page is made once";

    // The countdown: nothing before the interval, a refresh when it is reached.
    SetSettingInt("network", "autorefresh", 60);
    GetOnlineLinks()->SetAutoRefreshMs(GetAutoRefreshSeconds() * 1000);
    // The countdown runs from the time the last connection stopped. With 60 seconds set, the limit
    // is 60000 ms: 59999 does nothing, and one more millisecond starts the refresh.
    gConnectionStopTime = clock.NowMs();
    clock.Advance(59999);
    lobby->Tick();
    EXPECT_FALSE(gTransparentConnection);
    clock.Advance(1);
    lobby->Tick();
    ASSERT_TRUE(gTransparentConnection) << "the interval was reached";
    // The tick before started the connection; this one lets the button show it. The button
    // likewise needs a tick after the queue has run out to return to normal.
    lobby->Tick();
    EXPECT_EQ(lobby->RefreshButton()->state, XLocalButton::kAnimating);
    ASSERT_TRUE(RunQueue());
    lobby->Tick();
    EXPECT_EQ(lobby->RefreshButton()->state, XLocalButton::kNormal);
    EXPECT_EQ(Logins(), 1u);

    // The button itself.
    ASSERT_TRUE(RequestLobbyRefresh());
    ASSERT_TRUE(RunQueue());
    EXPECT_EQ(Logins(), 2u);
    // With the chat switched off, the button is disabled on the next tick and a direct request is
    // refused as well.
    GetNetDataStore()->SetChatEnabled(false);
    lobby->Tick();
    EXPECT_EQ(lobby->RefreshButton()->state, XLocalButton::kDisabled);
    EXPECT_FALSE(RequestLobbyRefresh());
}

TEST_F(LobbyWindowTest, LeavingAsksAndTakesTheNetworkSideDown) {
    GetNetDataStore()->SetAccountRecord(nettest::Account("Anna", 3));
    SetSettingInt("network", "ConnectToServer", 0);
    SetSettingInt("network", "GetPlayersList", 0);
    // Answers the question boxes in place of a player and records their texts, so the test can
    // check which question was asked.
    lobbytest::BoxAnswers boxes;
    XInternetGameWin* lobby = OpenLobby();
    boxes.answer = kLobbyAnswerNo;
    EXPECT_FALSE(lobby->Leave(true, false));
    EXPECT_EQ(boxes.texts, (std::vector<std::wstring>{L"Leave the lobby?"}));
    EXPECT_EQ(gLobbyWin, lobby);

    // With the session on, staying at the first question keeps everything.
    SetServerOnline(true);
    EXPECT_FALSE(lobby->Leave(false, false));
    EXPECT_EQ(boxes.texts.back(), L"Leave with the session on?");

    boxes.answer = 0;
    SetServerOnline(false);
    EXPECT_TRUE(lobby->Leave(true, false));
    EXPECT_EQ(gLobbyWin, nullptr);
    EXPECT_EQ(PeekGameServer(), nullptr);
    EXPECT_EQ(PeekActionQueue(), nullptr);
    // The window may already be destroyed, so its pointer is only compared with the root's
    // children and never followed.
    EXPECT_TRUE(root->children.empty() || std::find(root->children.begin(), root->children.end(), lobby) ==
                                              root->children.end());
}

// Each bad value falls back by itself: column 6 with direction 1 gives column 0 but stays
// ascending. The count passed in is still a valid column, so 5 is kept and 6 is not.
TEST(LobbySortSettingTest, StoredColumnAndDirectionFallBack) {
    nettest::NetScratch scratch;
    const struct {
        std::optional<int32_t> column, direction;
        int32_t wantColumn, wantDirection;
    } cases[] = {
        {std::nullopt, std::nullopt, 0, kSortDescending}, {3, 1, 3, kSortAscending}, {5, 2, 5, kSortDescending},
        {6, 1, 0, kSortAscending},  // above the count of 5
        {-1, 0, 0, kSortDescending},  {0, 3, 0, kSortDescending},
    };
    int n = 0;
    for (const auto& tc : cases) {
        // Each case has its own id, so a setting written by one case can't be read by the next,
        // and an empty optional really means that nothing is stored.
        const std::string id = "Table" + std::to_string(n++);
        if (tc.column) SetSettingInt("network", (id + "_ListSortColumnNo").c_str(), *tc.column);
        if (tc.direction) SetSettingInt("network", (id + "_ListSortColumnDirection").c_str(), *tc.direction);
        const XSortSetting sort = ReadSortSetting(id, 5);
        EXPECT_EQ(sort.column, tc.wantColumn) << id;
        EXPECT_EQ(sort.direction, tc.wantDirection) << id;
    }
    WriteSortSetting("PublOnline", 2, kSortAscending);
    // The default of -9 differs from both written values, so a setting that was not stored under
    // this name would show up.
    EXPECT_EQ(GetSettingInt("network", "PublOnline_ListSortColumnNo", -9), 2);
    EXPECT_EQ(GetSettingInt("network", "PublOnline_ListSortColumnDirection", -9), kSortAscending);
}

}  // namespace
