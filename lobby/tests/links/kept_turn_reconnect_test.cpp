// A finished turn while the game server is gone, through the product's own links: the lobby's
// session hooks ask the reconnect question, the online network play says where the turn stands
// (kept, being sent, sent) for the game screen, and the front end's per-frame pump starts the
// reconnection the player asked for, which sends the kept turn once the server is back.
#include <gtest/gtest.h>

#include <memory>

#include "core/base/texts/text_table.h"
#include "core/base/user_data/settings.h"
#include "frontend/root/online_links.h"
#include "lobby/links/online_net_play.h"
#include "lobby/tests/lobby_test_support.h"
#include "lobby/window/lobby_links.h"
#include "net/files/game_files.h"
#include "net/protocol/server_protocol.h"
#include "net/tests/actions/online_session_fixture.h"
#include "ui/modal_stack.h"
#include "ui/tests/ui_test_support.h"

namespace kept_turn_reconnect_test {

class KeptTurnReconnectTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        session = std::make_unique<nettest::OnlineSession>();
        // The lobby's answers in place of the recording ones.
        InstallLobby();
        for (const auto& [key, text] : kTexts) gTextTable[key] = text;
        SetSettingInt("network", "ReconnectTimeLimit", 0);
    }
    void TearDown() override {
        CloseAllModals();
        for (const auto& [key, text] : kTexts) gTextTable.erase(key);
        session.reset();
        ReleaseGameServer();
        UninstallLobby();
        UiFixture::TearDown();
    }

    // Anna's game with Bert, fetched, with her finished turn kept in packet.out.
    int32_t KeptTurn() {
        const int32_t id = session->fixture.server.World().AddGame("Anna", "Bert", "ridavezu", 0);
        EXPECT_EQ(session->Exchange([&] { GetGameServer()->onUpdateTurns(false, 0, nullptr); }), 1);
        session->WritePacketOut(id, turn);
        return id;
    }
    int32_t TurnRequests() {
        int32_t n = 0;
        for (const XServerLogEntry& e : session->fixture.server.Log()) n += e.requestId == kRequestSendTurn;
        return n;
    }
    // Pumps as the root window's tick does until the turn no longer is being sent.
    XTurnSendState PumpWhileSending(int32_t id) {
        XTurnSendState state = XTurnSendState::kSending;
        nettest::WaitFor([&] {
            GetOnlineLinks()->PumpConnection();
            state = OnlineNetPlay().TurnSendState(id);
            return state != XTurnSendState::kSending;
        });
        return state;
    }

    const std::vector<std::pair<std::string, std::wstring>> kTexts = {
        {"server_reconnect_warning", L"Lost. Reconnect?"},
        {"reconnect_btn", L"Reconnect"},
        {"offline_btn", L"Off line"},
    };
    std::unique_ptr<nettest::OnlineSession> session;
    lobbytest::BoxAnswers boxes;
    const std::vector<uint8_t> turn = {'t', 'u', 'r', 'n', 4, 5};
};

TEST_F(KeptTurnReconnectTest, TheTurnIsSentOnceWhenThePlayerReconnectsToTheServerThatCameBack) {
    const int32_t id = KeptTurn();
    EXPECT_EQ(OnlineNetPlay().TurnSendState(id), XTurnSendState::kKept) << "no session sends it";
    const uint16_t port = session->fixture.server.Port();
    session->fixture.server.Stop();

    boxes.answer = 0;
    GetGameServer()->onUpdateTurns(true, id, nullptr);
    EXPECT_EQ(OnlineNetPlay().TurnSendState(id), XTurnSendState::kSending);
    // The server cannot be reached: the queue stops, the player is asked, and answers Reconnect.
    ASSERT_TRUE(nettest::WaitFor([&] {
        GetOnlineLinks()->PumpConnection();
        return !boxes.texts.empty();
    }));
    EXPECT_EQ(boxes.texts, (std::vector<std::wstring>{L"Lost. Reconnect?"}));
    EXPECT_EQ(session->done.back(), kActionExchangeFailed);
    EXPECT_TRUE(HasGamePacketOutFile(id)) << "the turn is kept";
    EXPECT_EQ(OnlineNetPlay().TurnSendState(id), XTurnSendState::kSending) << "the reconnection waits for the next frame";

    ASSERT_TRUE(session->fixture.server.Start(port));
    EXPECT_EQ(PumpWhileSending(id), XTurnSendState::kSent);
    EXPECT_FALSE(HasGamePacketOutFile(id));
    EXPECT_EQ(TurnRequests(), 1) << "the kept turn reaches the server once";
    XGameWorld::Game game;
    ASSERT_TRUE(session->fixture.server.World().GetGame(id, &game));
    EXPECT_EQ(game.record.ended1, 1);
    EXPECT_EQ(game.history, turn);
    // Bert has the new game and the turn to fetch.
    EXPECT_EQ(session->fixture.server.World().PendingDeliveries("Bert"), 2u);
    EXPECT_EQ(boxes.texts.size(), 1u) << "nothing more asked";
}

TEST_F(KeptTurnReconnectTest, OffLineKeepsTheTurnAndStopsAsking) {
    const int32_t id = KeptTurn();
    session->fixture.server.Stop();
    boxes.answer = 1;
    GetGameServer()->onUpdateTurns(true, id, nullptr);
    EXPECT_EQ(PumpWhileSending(id), XTurnSendState::kKept);
    EXPECT_EQ(boxes.texts.size(), 1u);
    EXPECT_TRUE(HasGamePacketOutFile(id));
    EXPECT_FALSE(GetNetDataStore()->IsChatEnabled()) << "off line";
    EXPECT_FALSE(GetGameServer()->ReconnectPending());
}

// A server that answers and refuses the session (a wrong password) is no lost connection: the
// player is not asked to reconnect to it.
TEST_F(KeptTurnReconnectTest, ARefusedLoginIsNoLostConnection) {
    const int32_t id = KeptTurn();
    session->context.password = "wrong";
    GetGameServer()->onUpdateTurns(true, id, nullptr);
    EXPECT_EQ(PumpWhileSending(id), XTurnSendState::kKept);
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_FALSE(GetGameServer()->ReconnectPending());
    EXPECT_EQ(session->done.back(), kActionExchangeFailed);
}

}  // namespace kept_turn_reconnect_test
