// The page base's network events and its per-frame session rule, with the connection panel and
// the real action queue (nothing is started against a server here: the queue's contents are read).
#include "lobby/window/multiplayer_bg_win.h"

#include <gtest/gtest.h>

#if !defined(__SANITIZE_ADDRESS__)
#include <malloc.h>
#endif

#include <filesystem>

#include "core/base/user_data/settings.h"
#include "core/base/texts/text_table.h"
#include "lobby/tests/lobby_test_support.h"
#include "lobby/window/conn_info.h"
#include "lobby/window/conn_log.h"
#include "lobby/window/lobby_links.h"
#include "lobby/window/lobby_request_queues.h"
#include "lobby/window/player_list_retry.h"
#include "net/connection/game_server.h"
#include "net/connection/transparent_connection.h"
#include "core/tests/support/log_capture.h"
#include "platform/socket/socket.h"
#include "platform/sys/clock.h"
#include "ui/controls/lists/multi_line_ctrl.h"
#include "ui/modal_stack.h"
#include "ui/tests/ui_test_support.h"

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's own count of the bytes its allocator has handed out and not taken back.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

using lobbytest::Queued;

// Bytes the heap may grow by while the lobby waits on a dead server: a few log-ins' lines, far
// below what a log-in on every frame kept.
constexpr size_t kFlatHeapBytes = 64 * 1024;

size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

// A loopback port that refuses every connection: bound, so that no one else takes it, but never
// listening.
struct ClosedLoopbackPort {
    ClosedLoopbackPort() {
        handle = plat::CreateSocket(plat::SocketType::Stream);
        plat::Ipv4Address local{plat::kIpv4Loopback, 0};
        if (handle != plat::kInvalidSocket && plat::Bind(handle, local) && plat::GetLocalAddress(handle, &local))
            port = local.port;
    }
    ~ClosedLoopbackPort() {
        if (handle != plat::kInvalidSocket) plat::CloseSocket(handle);
    }
    ClosedLoopbackPort(const ClosedLoopbackPort&) = delete;
    ClosedLoopbackPort& operator=(const ClosedLoopbackPort&) = delete;
    plat::SocketHandle handle = plat::kInvalidSocket;
    uint16_t port = 0;
};

class PageBaseTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        scratch = std::make_unique<nettest::NetScratch>("Anna");
        // No server: a session started here fails at once instead of knocking on a real port.
        SetSettingInt("network", "battlenet_port", 0);
        InstallLobby();
        gTextTable["challenge_accepted_error"] = L"Not the challenge you wait for.";
        gTextTable["net_wait_not_accepted"] = L"Refused:";
        gTextTable["net_wait_accepted"] = L"Accepted.";
        GetConnInfo();
        page = new XMultiplayerBgWin(0, 400, 300, nullptr);
        root->AddChild(page, false);
        gPendingChallengeScenario = "ridavezu";
        gPendingChallengeOpponent = "Bert";
    }
    void TearDown() override {
        gPendingChallengeScenario.clear();
        gPendingChallengeOpponent.clear();
        CloseAllModals();
        if (gConnInfo) {
            gConnInfo->RemoveFromParent();
            gConnInfo->Destroy();
        }
        ConnLog().Flush([](const XConnLogLine&) {});
        // The acceptance started the queue: its connection is stopped before the server goes.
        ReleaseGameServer();
        ReleaseActionQueue();
        for (const char* key : {"challenge_accepted_error", "net_wait_not_accepted", "net_wait_accepted"})
            gTextTable.erase(key);
        UninstallLobby();
        scratch.reset();
        UiFixture::TearDown();
    }
    std::vector<XConnLogLine> Lines() {
        std::vector<XConnLogLine> out;
        ConnLog().Flush([&](const XConnLogLine& line) { out.push_back(line); });
        return out;
    }
    XChallengeRecord Challenge(const char* from, const char* to, const char* scenario) {
        XChallengeRecord record = nettest::Personal(9, from, to);
        SetFieldText(record.scenario, scenario);
        return record;
    }

    std::unique_ptr<nettest::NetScratch> scratch;
    XMultiplayerBgWin* page = nullptr;
    lobbytest::BoxAnswers boxes;
};

TEST_F(PageBaseTest, ANewPageSwitchesTheSessionOff) {
    GetGameServer()->SetServerSessionOn(true);
    auto* second = new XMultiplayerBgWin(2, 100, 100, nullptr);
    EXPECT_FALSE(GetGameServer()->IsServerSessionOn());
    second->Destroy();
}

TEST_F(PageBaseTest, AnAcceptanceThatIsNotThePendingChallenge) {
    const struct {
        const char* from;
        const char* to;
        const char* scenario;
        bool pending;
    } cases[] = {
        {"Bert", "Anna", "ridavezu", true},
        {"Anna", "Bert", "ridavezu", true},
        {"Cleo", "Anna", "ridavezu", false},  // the scenario matches, neither alias does
        {"Bert", "Anna", "eden", false},
        {"bert", "Anna", "ridavezu", false},  // aliases are compared exactly
    };
    for (const auto& tc : cases) {
        boxes.texts.clear();
        Lines();
        GetActionQueue()->Clear(true);
        SetServerOnline(true);
        page->OnChallengeAccepted(Challenge(tc.from, tc.to, tc.scenario));
        if (tc.pending) {
            EXPECT_TRUE(boxes.texts.empty()) << tc.from << " " << tc.scenario;
            EXPECT_TRUE(gConnInfo->IsWaiting());
            EXPECT_TRUE(IsInModalStack(gConnInfo));
            EXPECT_EQ(Queued(GetActionQueue()), (std::vector<std::string>{"open Anna", "accepted game"}));
            const auto lines = Lines();
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0].text, L"Accepted.");
            // The pending challenge stays; the next case starts without a session.
            XTransparentConnection::Stop();
            gConnInfo->SetWaiting(false);
            CloseAllModals();
        } else {
            EXPECT_EQ(boxes.texts, (std::vector<std::wstring>{L"Not the challenge you wait for."})) << tc.from;
            EXPECT_FALSE(GetGameServer()->IsServerSessionOn());
            EXPECT_TRUE(Queued(GetActionQueue()).empty());
        }
    }
}

TEST_F(PageBaseTest, ARefusalClearsOnlyItsOwnPendingChallenge) {
    gConnInfo->SetWaiting(true);
    page->OnChallengeNotAccepted("Cleo", "busy");
    EXPECT_EQ(gPendingChallengeOpponent, "Bert");
    EXPECT_FALSE(gConnInfo->IsWaiting());
    EXPECT_TRUE(IsInModalStack(gConnInfo));
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, L"Refused: busy");
    EXPECT_EQ(lines[0].kind, 1);
    page->OnChallengeNotAccepted("Bert", "[color 0xff00ff00]no");
    EXPECT_TRUE(gPendingChallengeOpponent.empty());
    EXPECT_TRUE(gPendingChallengeScenario.empty());
}

TEST_F(PageBaseTest, AFailedRequestIsAnErrorLineAndTheSessionGoesOff) {
    SetServerOnline(true);
    page->OnRequestFailed("Bert", "Server is busy.");
    EXPECT_FALSE(GetGameServer()->IsServerSessionOn());
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, L"Server is busy.");
    EXPECT_EQ(lines[0].kind, 1);
    EXPECT_TRUE(IsInModalStack(gConnInfo));
}

TEST_F(PageBaseTest, EachFrameAsksForPlayersAndKeepsAnIncompleteSessionOff) {
    GetGameServer();
    PlayerListRetry().Reset();
    page->Tick();
    EXPECT_EQ(Queued(GetActionQueue()), (std::vector<std::string>{"open Anna", "players", "profile"}))
        << "no player is known";
    XTransparentConnection::Stop();
    GetActionQueue()->Clear(true);
    GetNetDataStore()->SetPlayers({nettest::Player("Anna")});
    GetGameServer()->SetServerSessionOn(true);
    page->Tick();
    EXPECT_FALSE(GetGameServer()->IsServerSessionOn()) << "without a chat the online state is never complete";
    EXPECT_TRUE(Queued(GetActionQueue()).empty());
}

// A minute of frames (on the injectable clock) with the game server's port closed: a loopback
// port held bound but not listening, so every log-in is refused as by a stopped server. The
// frames ask for the player list at once, then after pauses that double up to a cap, not on every
// frame; the log says so once; the heap and the connection panel stay flat; a list that arrives
// or the refresh starts afresh.
TEST_F(PageBaseTest, AgainstAClosedPortThePlayerListIsAskedForWithGrowingPauses) {
    const ClosedLoopbackPort closed;
    ASSERT_NE(closed.port, 0);
    SetSettingString("network", "battlenet", "127.0.0.1");
    SetSettingInt("network", "battlenet_port", closed.port);
    qrvtest::TempDir logDir;
    qrvtest::LogCapture log(logDir.str());
    plat::ManualClock clock(1000);
    plat::SetClock(&clock);
    GetGameServer();
    PlayerListRetry().Reset();
    std::vector<uint32_t> triedAt;
    constexpr uint32_t kFrameMs = 100;
    constexpr uint32_t kSettledMs = 3000;  // after the first refusals and the one warning
    size_t settledHeap = 0;
    size_t settledLog = 0;
    for (uint32_t elapsed = 0; elapsed <= 60000; elapsed += kFrameMs, clock.Advance(kFrameMs)) {
        if (elapsed == kSettledMs) {
            settledHeap = HeapInUse();
            settledLog = std::filesystem::file_size(logDir.path() / "capture.log");
        }
        page->Tick();
        if (GetActionQueue()->Count() == 0) continue;
        triedAt.push_back(elapsed);
        // The log-in fails; its failure reaches the queue on a later frame's pump.
        ASSERT_TRUE(nettest::WaitFor([] {
            if (gTransparentConnection) gTransparentConnection->Pump();
            return GetActionQueue()->Count() == 0;
        }));
        XTransparentConnection::Stop();
        if (gConnInfo) gConnInfo->FlushMessages();
    }
    plat::SetClock(nullptr);
    EXPECT_EQ(triedAt, (std::vector<uint32_t>{0, 2000, 6000, 14000, 30000}));
    EXPECT_EQ(log.Count("sent no player list"), 1);
    // Three refused log-ins after the settled point may add their lines and nothing else.
    EXPECT_LT(HeapInUse(), settledHeap + kFlatHeapBytes);
    EXPECT_LT(std::filesystem::file_size(logDir.path() / "capture.log"), settledLog + 4096);
    EXPECT_EQ(XPlayerListRetry::PauseAfter(12), XPlayerListRetry::kLongestPauseMs);
    EXPECT_EQ(XPlayerListRetry::PauseAfter(1000), XPlayerListRetry::kLongestPauseMs);
    for (int i = 0; i < 400; ++i) XTransparentConnection::AddMessage(L"line", 1);
    gConnInfo->FlushMessages();
    EXPECT_LE(gConnInfo->LogView()->GetItemCount(), static_cast<int32_t>(kMaxConnLogViewLines));

    // The refresh button asks at once.
    EXPECT_GT(PlayerListRetry().Tries(), 0u);
    RequestLobbyRefresh();
    EXPECT_EQ(PlayerListRetry().Tries(), 0u);
    XTransparentConnection::Stop();
    GetActionQueue()->Clear(true);
    // A list that arrives starts the pacing afresh.
    EXPECT_TRUE(PlayerListRetry().TryNow(0));
    GetNetDataStore()->SetPlayers({nettest::Player("Anna")});
    page->Tick();
    EXPECT_EQ(PlayerListRetry().Tries(), 0u);
}

}  // namespace
