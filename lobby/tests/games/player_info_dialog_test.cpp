// The player information dialog against the test game server: the rows of a player's account,
// the e-mail button only for a player with an address, and a dialog whose request failed never
// shown but destroyed at once (an unreadable reply takes the same way: net.PlayerInfoReplyTest).
#include "lobby/games/player_info_dialog.h"

#include <gtest/gtest.h>

#include <cstring>

#include "frontend/profiles/profiles.h"
#include "lobby/tests/lobby_test_support.h"
#include "lobby/window/connection_dialog.h"
#include "net/protocol/server_protocol.h"
#include "net/tests/net_test_support.h"
#include "net/tests/protocol/server_fixture.h"
#include "ui/controls/buttons/buttons_block.h"
#include "ui/tests/controls/controls_test_support.h"
#include "ui/tests/controls/list_controls_support.h"

namespace {

class PlayerInfoDialogTest : public uitest::ControlsFixture {
protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        scratch = std::make_unique<nettest::NetScratch>("Anna");
        fixture = std::make_unique<nettest::ServerFixture>();
        ASSERT_TRUE(fixture->started);
        fixture->server.World().AddAccount("Anna", "secret");
        fixture->server.World().AddAccount("Bert", "pw");
        gOwnPassword = "secret";
        XConnectionDialog::SetModalRunner(lobbytest::PumpConnectionDialog);
    }
    void TearDown() override {
        XConnectionDialog::SetModalRunner(nullptr);
        gOwnPassword.clear();
        fixture.reset();
        scratch.reset();
        ControlsFixture::TearDown();
    }
    static XNetPlayerRecord Player(const char* alias) {
        XNetPlayerRecord player;
        std::strcpy(player.alias, alias);
        return player;
    }
    listtest::ListButtonRecords records;
    std::unique_ptr<nettest::NetScratch> scratch;
    std::unique_ptr<nettest::ServerFixture> fixture;
};

TEST_F(PlayerInfoDialogTest, TheRowsOfAnAccountWithoutAddress) {
    auto* dialog = new XPlayerInfoDialog(Player("Bert"));
    ASSERT_TRUE(dialog->IsLoaded());
    EXPECT_EQ(dialog->Value(0), L"Bert");
    EXPECT_EQ(dialog->Value(2), L"");
    EXPECT_EQ(dialog->Value(6), L"0");
    EXPECT_FALSE(dialog->HasPicture());
    EXPECT_EQ(dialog->GetHeight(), 350);
    EXPECT_EQ(dialog->Buttons()->GetButtonCount(), 1) << "only OK without an e-mail address";
    EXPECT_EQ(fixture->server.Log().back().requestId, kRequestPlayerInfo);
    dialog->Destroy();
}

TEST_F(PlayerInfoDialogTest, AFailedRequestIsNeverShown) {
    // A player the server does not know: the request is refused.
    auto* dialog = new XPlayerInfoDialog(Player("Nobody"));
    EXPECT_FALSE(dialog->IsLoaded());
    EXPECT_EQ(dialog->DoModal(true), 1) << "destroyed at once, never left open without a way out";
}

}  // namespace
