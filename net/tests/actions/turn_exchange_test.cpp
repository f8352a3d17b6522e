#include <gtest/gtest.h>

#include <fstream>

#include "core/base/crc32.h"
#include "core/base/user_data/settings.h"
#include "core/tests/support/log_capture.h"
#include "net/actions/turn_actions.h"
#include "net/files/game_files.h"
#include "net/files/profile_files.h"
#include "net/protocol/server_protocol.h"
#include "net/tests/actions/online_session_fixture.h"
#include "net/tests/protocol/wire_golden.h"

namespace {

using nettest::FileBytes;

class TurnExchangeTest : public ::testing::Test {
protected:
    // The game the server made between Anna and Bert, fetched by Anna.
    int32_t FetchNewGame() {
        const int32_t id = session.fixture.server.World().AddGame("Anna", "Bert", "ridavezu", 0);
        EXPECT_EQ(session.Exchange([&] { GetGameServer()->onUpdateTurns(false, 0, nullptr); }), 1);
        EXPECT_TRUE(IsGameKnown(id));
        return id;
    }
    std::vector<int32_t> RequestIds() {
        std::vector<int32_t> ids;
        for (const XServerLogEntry& e : session.fixture.server.Log()) ids.push_back(e.requestId);
        return ids;
    }
    nettest::OnlineSession session;
    // One command frame: type 1, version 0, a body of four bytes.
    const std::vector<uint8_t> turn = {1, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 't', 'u', 'r', 'n'};
};

TEST_F(TurnExchangeTest, ANewGameIsFetchedAndAcknowledged) {
    const int32_t id = FetchNewGame();
    // Login, 92, the follow-up [1] taking the game, then 1 again answered with nothing new.
    EXPECT_EQ(RequestIds(), (std::vector<int32_t>{-1, kRequestGetGames, kRequestFollowUp}));
    EXPECT_EQ(session.fixture.server.World().PendingDeliveries("Anna"), 0u);
    XNetGameRecord record;
    ASSERT_TRUE(GetNetDataStore()->GetGameRecord(id, &record));
    EXPECT_EQ(record.Alias2(), "Bert");
}

TEST_F(TurnExchangeTest, ATurnMakesTheRoundTrip) {
    const int32_t id = FetchNewGame();
    session.WritePacketOut(id, turn);
    ASSERT_EQ(session.Exchange([&] { GetGameServer()->onUpdateTurns(false, id, nullptr); }), 1);
    // history.bin gains the turn without its CRC; packet.out is gone; the server counted the turn.
    EXPECT_EQ(FileBytes(session.scratch.GameFile(id, "history.bin")), turn);
    EXPECT_FALSE(HasGamePacketOutFile(id));
    XGameWorld::Game game;
    ASSERT_TRUE(session.fixture.server.World().GetGame(id, &game));
    EXPECT_EQ(game.record.ended1, 1);
    XNetGameRecord stored;
    ASSERT_TRUE(GetNetDataStore()->GetGameRecord(id, &stored));
    EXPECT_EQ(stored.ended1, 1);

    // Bert fetches the game after Anna's turn: the turn comes once, as his packet.in to be shown,
    // not in the history as well (it would be played twice); the game's delivery took the place
    // of the turn's own.
    session.SwitchTo("Bert", "pw");
    ASSERT_EQ(session.Exchange([&] { GetGameServer()->onUpdateTurns(false, 0, nullptr); }), 1);
    XPacket in;
    ASSERT_TRUE(ReadGamePacketIn(id, &in));
    std::vector<uint8_t> block;
    ASSERT_TRUE(in.PopBuffer(&block));
    EXPECT_EQ(block, turn);
    EXPECT_TRUE(FileBytes(session.scratch.GameFile(id, "history.bin")).empty());
    EXPECT_EQ(session.fixture.server.World().PendingDeliveries("Bert"), 0u);
}

TEST_F(TurnExchangeTest, OnlyAStoredTurnIsAcknowledged) {
    const int32_t id = FetchNewGame();
    session.WritePacketOut(id, turn);
    ASSERT_EQ(session.Exchange([&] { GetGameServer()->onUpdateTurns(false, id, nullptr); }), 1);
    // Bert fetches the game and answers with a turn of his own.
    session.SwitchTo("Bert", "pw");
    ASSERT_EQ(session.Exchange([&] { GetGameServer()->onUpdateTurns(false, 0, nullptr); }), 1);
    ASSERT_TRUE(DeleteGamePacketIn(id));
    session.WritePacketOut(id, turn);
    ASSERT_EQ(session.Exchange([&] { GetGameServer()->onUpdateTurns(false, id, nullptr); }), 1);
    ASSERT_EQ(session.fixture.server.World().PendingDeliveries("Anna"), 1u);
    // Anna still has an unplayed packet.in: Bert's turn cannot be stored beside it, so it is not
    // acknowledged and stays on the server for a later session.
    session.SwitchTo("Anna", "secret");
    ASSERT_TRUE(
        nettest::WriteRaw(session.scratch.GameFile(id, "packet.in"), nettest::Wire(1).Raw({7}).End()));
    ASSERT_EQ(session.Exchange([&] { GetGameServer()->onUpdateTurns(false, 0, nullptr); }), 1);
    EXPECT_EQ(session.fixture.server.World().PendingDeliveries("Anna"), 1u);
    EXPECT_EQ(session.fixture.server.Log().back().itemCount, 0);
}

TEST_F(TurnExchangeTest, ARefusedTurnIsDropped) {
    const int32_t id = FetchNewGame();
    // A packet.out whose checksum does not match its data.
    ASSERT_TRUE(nettest::WriteRaw(session.scratch.GameFile(id, "packet.out"), {1, 2, 3, 4, 'x'}));
    GetNetDataStore()->Reload();
    ASSERT_EQ(session.Exchange([&] { GetGameServer()->onUpdateTurns(false, id, nullptr); }), 1);
    EXPECT_FALSE(HasGamePacketOutFile(id));
    EXPECT_TRUE(FileBytes(session.scratch.GameFile(id, "history.bin")).empty());
    const auto errors = session.hooks.ErrorLines();
    EXPECT_NE(std::find(errors.begin(), errors.end(), L"The turn is damaged."), errors.end());
}

TEST_F(TurnExchangeTest, ADisconnectInAReplyStopsTheQueueAndKeepsTheTurn) {
    const int32_t id = FetchNewGame();
    session.WritePacketOut(id, turn);
    session.fixture.server.AddFault({kRequestSendTurn, XFaultKind::CloseAfterBytes, 20});
    EXPECT_EQ(session.Exchange([&] { GetGameServer()->onUpdateTurns(false, id, nullptr); }),
              kActionExchangeFailed);
    EXPECT_TRUE(HasGamePacketOutFile(id));
    // The server took the turn before its reply broke; the client did not learn it. The next
    // session sends packet.out again; the server knows it as the turn it has and takes it once:
    // the turn reaches the history, and the server counts it a single time.
    EXPECT_EQ(session.Exchange([&] { GetGameServer()->onUpdateTurns(false, id, nullptr); }), 1);
    const auto log = session.fixture.server.Log();
    EXPECT_EQ(log.back().requestId, kRequestSendTurn);
    EXPECT_FALSE(HasGamePacketOutFile(id));
    EXPECT_EQ(FileBytes(session.scratch.GameFile(id, "history.bin")), turn);
    XGameWorld::Game game;
    ASSERT_TRUE(session.fixture.server.World().GetGame(id, &game));
    EXPECT_EQ(game.record.ended1, 1);
    EXPECT_EQ(game.history, turn);
    EXPECT_EQ(session.fixture.server.World().PendingDeliveries("Bert"), 2u);  // the game and one turn
}

TEST_F(TurnExchangeTest, AnotherTurnAtAnOldCountIsRefused) {
    const int32_t id = FetchNewGame();
    session.WritePacketOut(id, turn);
    ASSERT_EQ(session.Exchange([&] { GetGameServer()->onUpdateTurns(false, id, nullptr); }), 1);
    // Only the very turn the server has passes again; other data at that count is out of order.
    const std::vector<uint8_t> other = {'o', 't', 'h', 'e', 'r'};
    session.WritePacketOut(id, other);
    ASSERT_EQ(session.Exchange([&] { GetGameServer()->onUpdateTurns(false, id, nullptr); }), 1);
    const auto errors = session.hooks.ErrorLines();
    EXPECT_NE(std::find(errors.begin(), errors.end(), L"The turn is out of order."), errors.end());
    // The server's count was asked before anything went: it has another turn at that count.
    EXPECT_EQ(session.fixture.server.Log().back().requestId, kRequestSyncGames);
    EXPECT_FALSE(HasGamePacketOutFile(id));
    EXPECT_EQ(FileBytes(session.scratch.GameFile(id, "history.bin")), turn);
    XGameWorld::Game game;
    ASSERT_TRUE(session.fixture.server.World().GetGame(id, &game));
    EXPECT_EQ(game.record.ended1, 1);
    EXPECT_EQ(game.history, turn);
}

// The program killed after the server took the turn, at each step of settling it: after the
// restart the same turn is sent again, and whatever the server answers, the turn is in the
// history once, counted once, and packet.out is gone.
TEST_F(TurnExchangeTest, AKillAfterTheServerTookTheTurnLosesNothing) {
    const char* const steps[] = {"before the history", "after the history", "after the record"};
    for (int32_t done = 0; done < 3; ++done) {
        SCOPED_TRACE(steps[done]);
        const int32_t id = FetchNewGame();
        session.WritePacketOut(id, turn);
        SetAcceptedTurnKillPoint(done);
        ASSERT_EQ(session.Exchange([&] { GetGameServer()->onUpdateTurns(false, id, nullptr); }), 1);
        SetAcceptedTurnKillPoint(-1);
        EXPECT_TRUE(HasGamePacketOutFile(id));
        ReleaseNetDataStore();  // the restart: the store is read again from the files

        ASSERT_EQ(session.Exchange([&] { GetGameServer()->onUpdateTurns(false, id, nullptr); }), 1);
        EXPECT_FALSE(HasGamePacketOutFile(id));
        EXPECT_EQ(FileBytes(session.scratch.GameFile(id, "history.bin")), turn);
        XNetGameRecord stored;
        ASSERT_TRUE(GetNetDataStore()->GetGameRecord(id, &stored));
        EXPECT_EQ(stored.ended1, 1);
        XGameWorld::Game game;
        ASSERT_TRUE(session.fixture.server.World().GetGame(id, &game));
        EXPECT_EQ(game.record.ended1, 1);
        EXPECT_EQ(game.history, turn);
    }
}

TEST_F(TurnExchangeTest, AFailedLoginStopsBeforeTheTurnLeaves) {
    const int32_t id = FetchNewGame();
    session.WritePacketOut(id, turn);
    struct Case {
        const char* what;
        std::string password;
        size_t requestsAfter;  // requests the server saw for this attempt
    };
    const Case cases[] = {
        {"wrong password", "wrong", 1},
        {"password of 15 characters", "123456789012345", 0},
    };
    for (const Case& c : cases) {
        session.context.password = c.password;
        const size_t before = session.fixture.server.LogSize();
        EXPECT_EQ(session.Exchange([&] { GetGameServer()->onUpdateTurns(false, id, nullptr); }),
                  kActionExchangeFailed)
            << c.what;
        EXPECT_EQ(session.fixture.server.LogSize() - before, c.requestsAfter) << c.what;
        EXPECT_TRUE(HasGamePacketOutFile(id)) << c.what;
    }
}

TEST_F(TurnExchangeTest, ARefusedComputerTurnRemovesTheGame) {
    // The client thinks the computer opponent (side 2) is to move; the server has no such turn.
    SetSettingString("network", "ai_account_password", "12345");
    session.fixture.server.World().AddAccount("Oren_AI", "12345");
    const int32_t id = session.fixture.server.World().AddGame("Anna", "Oren_AI", "ridavezu", 0);
    ASSERT_EQ(session.Exchange([&] { GetGameServer()->onUpdateTurns(false, 0, nullptr); }), 1);
    XNetGameRecord record;
    ASSERT_TRUE(GetNetDataStore()->GetGameRecord(id, &record));
    record.ended1 = 1;
    GetNetDataStore()->UpdateGameRecord(id, record);
    XMemoryStream aiTurn;
    aiTurn.Write("ai", 2);
    aiTurn.Seek(0, 0);
    ASSERT_TRUE(GetNetDataStore()->WritePendingAITurn(id, aiTurn));
    EXPECT_EQ(session.Exchange([&] { GetGameServer()->onUpdateTurns(false, id, "Oren_AI"); }),
              kActionAITurnRefused);
    EXPECT_EQ(session.hooks.messages.size(), 1u) << "the player is told";
    std::vector<int32_t> broken;
    ASSERT_TRUE(ReadBrokenList(broken));
    EXPECT_EQ(broken, std::vector<int32_t>{id});
    EXPECT_TRUE(FileBytes(session.scratch.GameFile(id, "info.bin")).empty());
}

// The computer opponent's turn logs in with the opponents' password. Without it nothing is sent,
// the turn stays to be sent and the player is told; the password written as a second "[network]"
// section at the end of the settings (as a player adds it) is read, and the turn goes.
TEST_F(TurnExchangeTest, AComputerTurnNeedsTheOpponentsPassword) {
    session.fixture.server.World().AddAccount("Oren_AI", "12345");
    const int32_t id = session.fixture.server.World().AddGame("Anna", "Oren_AI", "ridavezu", 0);
    ASSERT_EQ(session.Exchange([&] { GetGameServer()->onUpdateTurns(false, 0, nullptr); }), 1);
    session.WritePacketOut(id, turn);
    ASSERT_EQ(session.Exchange([&] { GetGameServer()->onUpdateTurns(false, id, nullptr); }), 1);
    XMemoryStream aiTurn;
    aiTurn.Write("ai", 2);
    aiTurn.Seek(0, 0);
    ASSERT_TRUE(GetNetDataStore()->WritePendingAITurn(id, aiTurn));

    const size_t before = session.fixture.server.LogSize();
    EXPECT_EQ(session.Exchange([&] { GetGameServer()->onUpdateTurns(false, id, "Oren_AI"); }),
              kActionExchangeFailed);
    EXPECT_EQ(session.fixture.server.LogSize(), before) << "nothing reached the server";
    ASSERT_EQ(session.hooks.messages.size(), 1u);
    EXPECT_NE(session.hooks.messages[0].find(L"ai_account_password"), std::wstring::npos);
    EXPECT_TRUE(GetNetDataStore()->HasPendingAITurn(id)) << "the turn waits to be sent";

    {
        std::ofstream settings(GetSettingsPath(), std::ios::app);
        settings << "\n[network]\nai_account_password=12345\n";
    }
    ClearSettingsCache();
    EXPECT_EQ(session.Exchange([&] { GetGameServer()->onUpdateTurns(false, id, "Oren_AI"); }), 1);
    EXPECT_FALSE(GetNetDataStore()->HasPendingAITurn(id));
    XGameWorld::Game game;
    ASSERT_TRUE(session.fixture.server.World().GetGame(id, &game));
    EXPECT_EQ(game.record.ended2, 1) << "the server took the opponent's turn";
    EXPECT_EQ(session.hooks.messages.size(), 1u);
}

TEST_F(TurnExchangeTest, AFaultForALaterRequestLetsTheEarlierOnesThrough) {
    FetchNewGame();
    // The second games request from now on loses its reply; the first and the third are answered.
    session.fixture.server.AddFault({kRequestGetGames, XFaultKind::CloseAfterBytes, 20, 1});
    const auto update = [&] { GetGameServer()->onUpdateTurns(false, 0, nullptr); };
    EXPECT_EQ(session.Exchange(update), 1);
    EXPECT_EQ(session.Exchange(update), kActionExchangeFailed);
    EXPECT_EQ(session.Exchange(update), 1);
}

// The sync a lobby runs after logging in carries no check of a refused turn: it finds the stored
// game as the server has it, and the log has no warning of a packet read while empty.
TEST_F(TurnExchangeTest, APlainSyncFindsTheStoredGamesQuietly) {
    const int32_t id = FetchNewGame();
    qrvtest::LogCapture log{session.scratch.dir.str()};
    const int32_t result = session.Exchange([] {
        XActionQueue* queue = GetActionQueue();
        queue->Clear(true);
        std::unique_ptr<XAction> open =
            CreateOpenSessionAction(GetActionHandler(1), GetActionHandler(2), nullptr, true);
        std::unique_ptr<XAction> sync = CreateSyncGamesAction();
        queue->AddAction(open, kActionNoAnchor, true);
        queue->AddAction(sync, kActionNoAnchor, true);
        queue->Start(true);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(RequestIds().back(), kRequestSyncGames);
    EXPECT_EQ(log.Count("packet is empty"), 0);
    EXPECT_EQ(log.Count("discrepancy"), 0) << "game " << id;
    EXPECT_TRUE(IsGameKnown(id));
}

// The get-games finish handler on replies written by hand: an unknown kind changes nothing and
// lets the queue go on; a reply it cannot read stops the queue with -3 and the log says why, in
// the words the log readers look for.
TEST_F(TurnExchangeTest, GamesRepliesTheHandlerCannotUse) {
    using nettest::Wire;
    qrvtest::LogCapture log{session.scratch.dir.str()};
    const struct {
        const char* what;
        std::vector<uint8_t> reply;
        std::vector<int32_t> done;
        const char* line;
    } cases[] = {
        {"unknown kind", Wire(1).Raw(Wire(1).Int(7).End()).End(), {}, "reply of unknown kind 7 ignored"},
        {"unknown kind with items", Wire(1).Raw(Wire(3).Int(3).Int(5).Text("x").End()).End(), {},
         "reply of unknown kind 3 ignored"},
        {"not unpacked", Wire(1).Raw({1, 2, 3}).End(), {-3},
         "ERROR: onGetGameActionFinish - failed to unpack compressed stream"},
        {"no kind", Wire(1).Raw(Wire(0).End()).End(), {-3}, "ERROR: onGetGameActionFinish - failed to pop data"},
    };
    for (const auto& c : cases) {
        session.done.clear();
        XPacket request;
        request.PushInt(kRequestGetGames);
        XAction action(kActionGetGames, &request, L"");
        ASSERT_TRUE(nettest::PacketOf(c.reply, action.reply)) << c.what;
        const int before = log.Count(c.line);
        GetGameServer()->onGetGameActionFinish(&action, kActionGood);
        EXPECT_EQ(session.done, c.done) << c.what;
        EXPECT_EQ(log.Count(c.line), before + 1) << c.what;
        EXPECT_EQ(GetActionQueue()->Count(), 0u) << c.what << ": no follow-up";
        EXPECT_TRUE(GetNetDataStore()->Games().empty()) << c.what;
    }
}

}  // namespace
