// A program killed while it settles a turn the server has just accepted, for real: a child process
// of this test runs the turn exchange against the test game server of this process and is killed
// (SIGKILL, nothing flushed or cleaned up) by the file layer's fault point when it is about to
// write a chosen file of the game's folder. This process then plays the restart: the data store is
// read again from the files the child left, and the lobby's next exchange sends the turn again.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "net/files/file_io.h"
#include "net/files/game_files.h"
#include "net/protocol/server_protocol.h"
#include "net/tests/actions/online_session_fixture.h"
#include "platform/sys/files.h"

extern char** environ;

namespace {

using nettest::FileBytes;

// What the parent tells its child: Anna's data folder, the game, the file whose write kills it.
constexpr const char* kChildHome = "QRV_KILL_TEST_DATA_HOME";
constexpr const char* kChildGame = "QRV_KILL_TEST_GAME";
constexpr const char* kChildKillAt = "QRV_KILL_TEST_FILE";

std::string gKillAtFile;

// The file layer asks this before each file it writes: the chosen file's write is where the
// program dies, as a power cut or kill -9 would stop it.
int KillAtTheChosenFile(const std::string& path) {
    const std::string tail = "/" + gKillAtFile;
    if (path.size() >= tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0) {
        ::kill(::getpid(), SIGKILL);
    }
    return 0;
}

const std::vector<uint8_t> kKilledTurn = {'t', 'u', 'r', 'n', 1, 2, 3};

// Run only as the child of the test below: Anna's program ends her turn's exchange and is killed
// when it writes the chosen file. Ending normally means the kill point was never reached.
TEST(AcceptedTurnKillTest, ChildRunUntilKilled) {
    const char* home = std::getenv(kChildHome);
    const char* game = std::getenv(kChildGame);
    const char* killAt = std::getenv(kChildKillAt);
    if (!home || !game || !killAt) GTEST_SKIP() << "run by AKilledProgramLosesNoAcceptedTurn";
    nettest::NetScratch scratch{"Anna", home};
    nettest::FakeSessionContext context;
    context.password = "secret";
    nettest::RecordingSessionHooks hooks;
    ResetPreviousLoginAlias();
    SetNetSessionHooks(&hooks);
    bool done = false;
    GetActionQueue()->SetDoneHandler([&](int32_t result, XPacket*) {
        done = true;
        GetGameServer()->StopConnection(result);
    });
    gKillAtFile = killAt;
    SetFileWriteFault(&KillAtTheChosenFile);
    GetGameServer()->onUpdateTurns(false, std::atoi(game), nullptr);
    nettest::WaitFor([&] {
        if (gTransparentConnection) gTransparentConnection->Pump();
        return done;
    });
    SetFileWriteFault(nullptr);
    ADD_FAILURE() << "the exchange ended without writing " << killAt;
    GetGameServer()->Shutdown();
    ReleaseActionQueue();
    SetNetSessionHooks(nullptr);
}

// Anna's side of the test: her scratch folder and the test game server in this process.
class KilledTurnSession {
public:
    int32_t FetchNewGame() {
        const int32_t id = session.fixture.server.World().AddGame("Anna", "Bert", "ridavezu", 0);
        EXPECT_EQ(session.Exchange([&] { GetGameServer()->onUpdateTurns(false, 0, nullptr); }), 1);
        return id;
    }

    // Starts this test program again as Anna's program for the game, killed at the write of the
    // file; the signal that ended it (0 when it exited), -1 when it could not be started or did
    // not end in time (then it is killed here, so that no process is left behind).
    int RunChildUntilKilled(int32_t gameId, const char* killAt) {
        const std::string self = plat::ExecutablePath();
        const std::string tmp = session.scratch.dir / "child_tmp";
        const std::string output = session.scratch.dir / "child_output.txt";
        std::filesystem::create_directories(tmp);
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            // The child's own report must not replace the parent's.
            if (std::strncmp(*e, "GTEST_OUTPUT=", 13) != 0 && std::strncmp(*e, "TMPDIR=", 7) != 0) env.push_back(*e);
        }
        env.push_back(std::string(kChildHome) + "=" + session.scratch.DataHome());
        env.push_back(std::string(kChildGame) + "=" + std::to_string(gameId));
        env.push_back(std::string(kChildKillAt) + "=" + killAt);
        env.push_back("TMPDIR=" + tmp);  // the child's own scratch folder goes with this test's
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string filter = "--gtest_filter=AcceptedTurnKillTest.ChildRunUntilKilled";
        char* argv[] = {const_cast<char*>(self.c_str()), filter.data(), nullptr};

        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
        pid_t pid = 0;
        const int spawned = ::posix_spawn(&pid, self.c_str(), &files, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&files);
        if (spawned != 0) return -1;
        int status = 0;
        const bool ended = nettest::WaitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, 120000);
        if (!ended) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            ADD_FAILURE() << "the child did not end in time";
            return -1;
        }
        if (!WIFSIGNALED(status)) {
            const std::vector<uint8_t> text = FileBytes(output);
            ADD_FAILURE() << "the child was not killed; it said:\n" << std::string(text.begin(), text.end());
            return 0;
        }
        return WTERMSIG(status);
    }

    nettest::OnlineSession session;
};

// The kill comes at each write that settles the accepted turn: at the history's append, right
// after "Turn accepted.", and after it at the record's. Whatever the kill left, the restarted
// program sends the turn again and ends with it in its history once, counted once by itself and
// by the server, delivered to the opponent once, and packet.out gone only then.
TEST(AcceptedTurnKillTest, AKilledProgramLosesNoAcceptedTurn) {
    KilledTurnSession anna;
    nettest::OnlineSession& session = anna.session;
    const struct {
        const char* what;
        const char* killAt;
    } cases[] = {
        {"killed at the history's append", "history.bin"},
        {"killed at the record's write, after the history", "info.bin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t id = anna.FetchNewGame();
        session.WritePacketOut(id, kKilledTurn);
        ReleaseNetDataStore();  // the child's program owns the files now

        ASSERT_EQ(anna.RunChildUntilKilled(id, c.killAt), SIGKILL);
        XGameWorld::Game game;
        ASSERT_TRUE(session.fixture.server.World().GetGame(id, &game));
        ASSERT_EQ(game.record.ended1, 1) << "the server had accepted the turn before the kill";
        EXPECT_TRUE(HasGamePacketOutFile(id)) << "the kill left the only copy of the turn";

        // The restart: the store is read from the files, the lobby's exchange sends the turn.
        ReleaseNetDataStore();
        ASSERT_EQ(session.Exchange([&] { GetGameServer()->onUpdateTurns(false, id, nullptr); }), 1);
        EXPECT_FALSE(HasGamePacketOutFile(id));
        EXPECT_EQ(FileBytes(session.scratch.GameFile(id, "history.bin")), kKilledTurn);
        XNetGameRecord stored;
        ASSERT_TRUE(GetNetDataStore()->GetGameRecord(id, &stored));
        EXPECT_EQ(stored.ended1, 1);
        ASSERT_TRUE(session.fixture.server.World().GetGame(id, &game));
        EXPECT_EQ(game.record.ended1, 1);
        EXPECT_EQ(game.history, kKilledTurn);
        // A second exchange has nothing left to send.
        const size_t before = session.fixture.server.LogSize();
        ASSERT_EQ(session.Exchange([&] { GetGameServer()->onUpdateTurns(false, id, nullptr); }), 1);
        const auto log = session.fixture.server.Log();
        for (size_t i = before; i < log.size(); ++i) EXPECT_NE(log[i].requestId, kRequestSendTurn);
    }
    // Bert is delivered each game and one turn of each.
    EXPECT_EQ(session.fixture.server.World().PendingDeliveries("Bert"), 4u);
}

}  // namespace
