// A turn ended while the player's folder is full, through the game's own hand-over, the product's
// per-game files and the test game server: nothing leaves and nothing is counted while the disk
// refuses the turn, the commands stay with the game, and once there is room the same turn is
// stored, sent and counted once.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "core/tests/support/log_capture.h"
#include "model/game_data.h"
#include "model/game_phases.h"
#include "model/tests/history/handover_test_support.h"
#include "net/files/file_io.h"
#include "net/files/game_files.h"
#include "net/files/net_folders.h"
#include "net/links/net_game_link_impl.h"
#include "net/protocol/server_protocol.h"
#include "net/tests/actions/online_session_fixture.h"

namespace {

// The player's folder has no room left: every file the game would write is refused as a full
// file system refuses it.
int FolderWithoutRoom(const std::string&) {
    return ENOSPC;
}

class FullDiskTurnTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetNetGameLink(&link);
        gametest::InstallUnitTypes();
        id = session.fixture.server.World().AddGame("Anna", "Bert", "ridavezu", 0);
        ASSERT_EQ(session.Exchange([&] { GetGameServer()->onUpdateTurns(false, 0, nullptr); }), 1);
        game.SetModeFlags(kModeNetwork);
        game.SetGameId(id);
        game.GetLocalPlayer().SetName(L"Anna");
        ASSERT_EQ(game.GetLocalSide(), 1) << "Anna is the game's first side";
        handovertest::PlaySimpleTurn(game, false);
        turn = handovertest::FramesOf(game.GetMainHistory());
    }
    void TearDown() override {
        SetFileWriteFault(nullptr);
        SetNetGameLink(nullptr);
    }
    int32_t SendTurnRequests() {
        int32_t sent = 0;
        for (const XServerLogEntry& e : session.fixture.server.Log()) sent += e.requestId == kRequestSendTurn;
        return sent;
    }
    XGameWorld::Game ServerGame() {
        XGameWorld::Game g;
        EXPECT_TRUE(session.fixture.server.World().GetGame(id, &g));
        return g;
    }
    bool Refresh() {
        return session.Exchange([&] { GetGameServer()->onUpdateTurns(false, id, nullptr); }) == 1;
    }

    nettest::OnlineSession session;
    qrvtest::LogCapture log{session.scratch.dir.str()};
    XStoreNetGameLink link;
    XGameData game;
    int32_t id = 0;
    std::vector<uint8_t> turn;
};

TEST_F(FullDiskTurnTest, TheTurnIsKeptAndSentOnceThereIsRoom) {
    const int32_t commands = game.GetMainHistory().Count();
    ASSERT_GT(commands, 0);

    // Ending the turn twice on the full disk, with a lobby refresh after each: refused with the
    // reason every time, the commands still the game's, nothing on the server.
    SetFileWriteFault(&FolderWithoutRoom);
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        std::string failure;
        EXPECT_EQ(SendTurn(game, &failure), 0);
        EXPECT_EQ(failure, "No space left on device");
        EXPECT_EQ(log.Count("could not be stored as packet.out: No space left on device"), attempt);
        EXPECT_EQ(game.GetMainHistory().Count(), commands) << "the turn stays open";
        EXPECT_EQ(game.GetPreviousHistory().Count(), 0);
        EXPECT_FALSE(HasGamePacketOutFile(id));
        EXPECT_FALSE(GetNetDataStore()->HasPendingTurn(id));
        for (const auto& entry : std::filesystem::directory_iterator(NetGameFolder(id)))
            EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
        ASSERT_TRUE(Refresh());
        EXPECT_EQ(SendTurnRequests(), 0);
        EXPECT_EQ(ServerGame().record.ended1, 0);
    }

    // Room again: the same end of turn stores the same commands, the next refresh sends them,
    // and the server counts them once; a further refresh sends nothing more.
    SetFileWriteFault(nullptr);
    std::string failure;
    ASSERT_EQ(SendTurn(game, &failure), 1) << failure;
    EXPECT_TRUE(failure.empty());
    EXPECT_EQ(game.GetPreviousHistory().Count(), commands);
    EXPECT_TRUE(HasGamePacketOutFile(id));
    ASSERT_TRUE(Refresh());
    ASSERT_TRUE(Refresh());
    EXPECT_EQ(SendTurnRequests(), 1);
    EXPECT_FALSE(HasGamePacketOutFile(id));
    EXPECT_EQ(nettest::FileBytes(session.scratch.GameFile(id, "history.bin")), turn);
    const XGameWorld::Game served = ServerGame();
    EXPECT_EQ(served.record.ended1, 1);
    EXPECT_EQ(served.history, turn);
}

}  // namespace
