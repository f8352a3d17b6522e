// The chat's challenge button reaches the lobby's send-challenge page: the page opens on its
// personal tab with the user chosen, the side and the scenario; and a user's challenge is shown on
// the play-now page's list that holds it.
#include "chat/window/chat_lobby_link.h"

#include <gtest/gtest.h>

#include "core/base/user_data/settings.h"
#include "frontend/profiles/profiles.h"
#include "lobby/challenges/play_now/play_now_menu.h"
#include "lobby/challenges/send/challenge_dialog.h"
#include "lobby/challenges/send/send_challenge_page.h"
#include "lobby/window/conn_info.h"
#include "lobby/window/internet_game_win.h"
#include "lobby/window/lobby_links.h"
#include "net/actions/action_queue.h"
#include "net/connection/game_server.h"
#include "net/protocol/login_message.h"
#include "net/store/net_data_store.h"
#include "net/tests/net_test_support.h"
#include "net/tests/store/store_test_support.h"
#include "ui/controls/menus/tab_ctrl.h"
#include "ui/tests/ui_test_support.h"

namespace {

// Builds a lobby window with two known players, Anna as the account and Bert as the other, so that
// the chat's actions can be run against the real pages.
class ChatLobbyLinkTest : public uitest::UiFixture {
protected:
    // The base comes first because it provides the root that the window is added to. Settings,
    // store and lobby are put in place before the window is created, so that it finds them ready.
    void SetUp() override {
        UiFixture::SetUp();
        scratch = std::make_unique<nettest::NetScratch>("Anna");
        SetSettingInt("network", "ConnectToServer", 0);
        SetSettingInt("network", "GetPlayersList", 0);
        XNetDataStore* store = GetNetDataStore();
        store->SetAccountRecord(nettest::Account("Anna", 3));
        store->SetPlayers({nettest::Player("Anna"), nettest::Player("Bert")});
        InstallLobby();
        GetConnInfo();
        root->AddChild(new XInternetGameWin(false), true);
    }
    // Takes things down from the outside in: the window, the connection info, then the server and
    // queue, and the lobby last. The two checks allow for a test or setup that stopped before
    // these existed.
    void TearDown() override {
        if (gLobbyWin) CloseLobbyWindow(XInternetGameWin::kWindowName, false);
        if (gConnInfo) {
            gConnInfo->RemoveFromParent();
            gConnInfo->Destroy();
        }
        ReleaseGameServer();
        ReleaseActionQueue();
        UninstallLobby();
        // Released by hand because the member's own destructor would run only after the base has
        // been torn down.
        scratch.reset();
        UiFixture::TearDown();
    }
    std::unique_ptr<nettest::NetScratch> scratch;
};

TEST_F(ChatLobbyLinkTest, TheChallengeButtonOpensThePersonalChallengeForTheUser) {
    ASSERT_NE(gLobbyWin, nullptr);
    // The page is opened in the ordinary way first, so that the call below has to switch it to the
    // personal tab and fill in the opponent and side.
    SelectLobbyPage(kTabSendChallenge);
    GetChatLobbyActions().OpenChallengeDialog("Bert", 1, "ridavezu.scl");
    auto* page = dynamic_cast<XSendChallenge*>(gLobbyWin->Page(kTabSendChallenge));
    // A null result means the tab holds another type of page; stopping here avoids using it below.
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->IsPersonalMode());
    EXPECT_EQ(page->Tabs()->GetSelected(), kChallengeModePersonal);
    EXPECT_EQ(page->Dialog()->SelectedOpponent(), "Bert") << "shown even when the filters would hide him";
    EXPECT_EQ(page->Dialog()->GetSide(), 1);
}

TEST_F(ChatLobbyLinkTest, AUsersChallengeIsShownOnTheListThatHoldsIt) {
    SelectLobbyPage(kTabPlay);
    auto* page = dynamic_cast<XPlayNowMenu*>(gLobbyWin->Page(kTabPlay));
    ASSERT_NE(page, nullptr);
    // Only the id is set, and with no open seat the challenge belongs to the personal list.
    XChallengeRecord personal;
    personal.id = 5;
    GetChatLobbyActions().SelectPlayChallenge(personal);
    EXPECT_EQ(page->Tabs()->GetSelected(), kPlayNowPersonal);
    XChallengeRecord open;
    open.id = 6;
    // One open seat is what moves the challenge to the public online list. The personal tab is
    // still selected from the step before, so the call has to change it.
    open.openSeat2 = 1;
    GetChatLobbyActions().SelectPlayChallenge(open);
    EXPECT_EQ(page->Tabs()->GetSelected(), kPlayNowPublicOnline);
}

}  // namespace
