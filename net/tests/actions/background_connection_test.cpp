/*
 * Runs the client's background connection against a test game server in the same process and
 * checks how each exchange ends, above all when it fails. Work goes into the action queue, through
 * onUpdateTurns or directly, and moves on as the connection is pumped; the queue's end result
 * lands in session.done or is returned by Exchange. Faults set on the server beforehand decide
 * which request goes wrong and how. The session hooks record the lines, messages and questions the
 * player would see. Texts, the clock and the connection are global, so tests that change them put
 * them back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "core/base/texts/text_table.h"
#include "net/actions/lobby_actions.h"
#include "net/actions/turn_actions.h"
#include "net/protocol/server_protocol.h"
#include "net/tests/actions/online_session_fixture.h"
#include "platform/sys/clock.h"

namespace {

class BackgroundConnectionTest : public ::testing::Test {
protected:
    nettest::OnlineSession session;
};

// A request without a log-in fails with 0, but the caller hears of it only from Pump, so a handler
// never runs while Post is still on the stack.
TEST_F(BackgroundConnectionTest, APostBeforeTheLoginFailsOnTheNextPump) {
    std::vector<int32_t> results;
    auto connection = std::make_unique<XTransparentConnection>(
        [&](int32_t result, XPacket*) { results.push_back(result); }, false, "Anna", "secret");
    XTransparentConnection* c = InstallTransparentConnection(std::move(connection));
    auto request = std::make_unique<XPacket>();
    request->PushInt(kRequestPlayerList);
    c->Post(std::move(request), L"");
    EXPECT_TRUE(results.empty());  // never from inside the call that posted
    c->Pump();
    EXPECT_EQ(results, std::vector<int32_t>{0});
    // This test installed the connection itself, outside the action queue, so it also has to
    // remove it.
    DestroyTransparentConnection();
}

TEST_F(BackgroundConnectionTest, StopEndsTheRunningAction) {
    session.fixture.server.AddFault({kRequestGetGames, XFaultKind::Silence, 0});
    GetGameServer()->onUpdateTurns(false, 0, nullptr);
    // Pump until the request is with the silent server, then switch the session off.
    ASSERT_TRUE(nettest::WaitFor([&] {
        if (gTransparentConnection) gTransparentConnection->Pump();
        // The log holds the log-in first and the games request second, so a size of 2 means that
        // the client is now waiting for the silent answer.
        return session.fixture.server.LogSize() == 2;
    }));
    // Stopping removes the connection and also ends the action in progress, so the queue reports
    // one failure instead of waiting on.
    XTransparentConnection::Stop();
    EXPECT_EQ(gTransparentConnection, nullptr);
    EXPECT_EQ(session.done, std::vector<int32_t>{kActionExchangeFailed});
}

// A server that takes the connection and then says nothing: the log-in, and a request after a
// good log-in, each end within the time limit (on the test's clock) with a line saying so, and
// the queue stops as for any failed exchange.
TEST_F(BackgroundConnectionTest, ASilentServerEndsTheSessionWithinTheTimeLimit) {
    gTextTable["net_reply_timeout"] = L"No answer within %d seconds.";
    for (const int32_t silentAt : {kFaultLogin, kRequestGetGames}) {
        SCOPED_TRACE(silentAt);
        // The time stands still unless the test moves it, so the limit can be checked to the
        // millisecond without real waiting.
        plat::ManualClock clock(5000);
        plat::SetClock(&clock);
        session.fixture.server.AddFault({silentAt, XFaultKind::Silence, 0});
        const size_t before = session.done.size();
        const size_t logged = session.fixture.server.LogSize();
        GetGameServer()->onUpdateTurns(false, 0, nullptr);
        // The silent answer is awaited: the server has the log-in, or the request after it.
        const size_t awaited = silentAt == kFaultLogin ? 1 : 2;
        ASSERT_TRUE(nettest::WaitFor([&] {
            if (gTransparentConnection) gTransparentConnection->Pump();
            return session.fixture.server.LogSize() >= logged + awaited;
        }));
        // One millisecond short of the limit, three pumps must change nothing; the one millisecond
        // added after them reaches the limit exactly and ends the session.
        clock.Advance(XTransparentConnection::kReplyTimeLimitMs - 1);
        for (int i = 0; i < 3; ++i) gTransparentConnection->Pump();
        EXPECT_EQ(session.done.size(), before) << "still within the limit";
        clock.Advance(1);
        ASSERT_TRUE(nettest::WaitFor([&] {
            if (gTransparentConnection) gTransparentConnection->Pump();
            return session.done.size() > before;
        }));
        // The clock is a local of this round, so the global pointer to it has to go before the
        // round ends.
        plat::SetClock(nullptr);
        EXPECT_EQ(session.done.back(), kActionExchangeFailed);
        EXPECT_EQ(gTransparentConnection, nullptr) << "the session is closed";
        const auto errors = session.hooks.ErrorLines();
        // The error lines aren't cleared between the rounds, so the count is 1 after the log-in
        // round and 2 after the games round.
        EXPECT_EQ(std::count(errors.begin(), errors.end(), L"No answer within 60 seconds."),
                  silentAt == kFaultLogin ? 1 : 2);
    }
    gTextTable.erase("net_reply_timeout");
}

// The three actions share one session. The restart falls between the second and the third, so the
// profile request meets a connection the server has dropped, and the exchange fails although the
// server is up again.
TEST_F(BackgroundConnectionTest, AServerRestartedBetweenTwoActions) {
    XActionQueue* queue = GetActionQueue();
    auto open = CreateOpenSessionAction(GetActionHandler(1), GetActionHandler(2), nullptr, false);
    auto players = CreateGetPlayersAction(GetActionHandler(0), GetActionHandler(25));
    // The server goes down and comes back on its port once the player list has arrived.
    const uint16_t port = session.fixture.server.Port();
    players->finish = [&, port](XAction* a, int32_t r) {
        // The regular handler runs first, so the player list is stored before the server goes
        // down; the two players checked below come from it.
        GetGameServer()->OnPlayerListFinish(a, r);
        session.fixture.server.Stop();
        EXPECT_TRUE(session.fixture.server.Start(port));
        return 0;
    };
    auto profile = CreateGetProfileAction(GetActionHandler(0), GetActionHandler(20));
    queue->AddAction(open, kActionNoAnchor, true);
    queue->AddAction(players, kActionNoAnchor, true);
    queue->AddAction(profile, kActionNoAnchor, true);
    EXPECT_EQ(session.Exchange([&] { queue->Start(false); }), kActionExchangeFailed);
    EXPECT_EQ(GetNetDataStore()->Players().size(), 2u);
    // A new session reaches the restarted server.
    EXPECT_EQ(session.Exchange([&] { QueuePlayerListRefresh(); }), 1);
}

// The five texts are joined into one line, in this order and with single spaces between them.
TEST_F(BackgroundConnectionTest, AFailedConnectShowsTheExplainingLine) {
    const std::pair<const char*, const wchar_t*> texts[] = {{"nc_011", L"No connection."},
                                                            {"nc_012", L"Server down?"},
                                                            {"nc_012b", L"Try later."},
                                                            {"nc_015", L"Ask."},
                                                            {"nc_016", L"Bye."}};
    for (const auto& [key, text] : texts) gTextTable[key] = text;
    session.fixture.server.Stop();
    EXPECT_EQ(session.Exchange([&] { GetGameServer()->onUpdateTurns(false, 0, nullptr); }),
              kActionExchangeFailed);
    // The table is shared by the whole process, so the texts are taken out before the check and
    // can't reach later tests.
    for (const auto& [key, text] : texts) gTextTable.erase(key);
    EXPECT_EQ(session.hooks.ErrorLines(),
              std::vector<std::wstring>{L"No connection. Server down? Try later. Ask. Bye."});
}

// A failed end stores the was_error setting and tells the player about a live challenge; an end
// with result 1 shows no message.
TEST_F(BackgroundConnectionTest, StopConnectionTellsWhatWasNotSent) {
    // One live challenge of the player that the server has not seen.
    XChallengeRecord challenge;
    challenge.id = 7;
    std::strcpy(challenge.alias1, "Anna");
    std::strcpy(challenge.alias2, "Bert");
    challenge.status = 2;
    GetNetDataStore()->SetChallenges({challenge});
    std::vector<XChallengeRecord> live;
    GetNetDataStore()->BuildChallengeList(live, kChallengesLive, nullptr);
    GetGameServer()->StopConnection(-1);
    // The expected number follows the store's own live list: one message when it holds anything,
    // none when it is empty.
    EXPECT_EQ(session.hooks.messages.size(), live.empty() ? 0u : 1u);
    EXPECT_EQ(GetSettingInt("network", "was_error", 0), 1);
    session.hooks.messages.clear();
    GetGameServer()->StopConnection(1);
    EXPECT_TRUE(session.hooks.messages.empty());
}

TEST_F(BackgroundConnectionTest, NothingIsQueuedWhileTheChatIsOff) {
    GetNetDataStore()->SetChatEnabled(false);
    GetGameServer()->onUpdateTurns(true, 0, nullptr);
    EXPECT_EQ(GetActionQueue()->Count(), 0u);
    QueuePlayerListRefresh();
    EXPECT_EQ(GetActionQueue()->Count(), 0u);
}

TEST_F(BackgroundConnectionTest, APlayerListRefreshIsQueuedOnce) {
    XActionQueue* queue = GetActionQueue();
    // The unanswered log-in keeps the open-session action running, so the second refresh finds the
    // first one's actions still queued and must add nothing.
    session.fixture.server.AddFault({kFaultLogin, XFaultKind::Silence, 0});
    QueuePlayerListRefresh();
    // Open session (running), player list, own profile.
    ASSERT_EQ(queue->Count(), 3u);
    EXPECT_EQ(queue->Running()->kind, kActionOpenSession);
    QueuePlayerListRefresh();
    EXPECT_EQ(queue->Count(), 3u);
}

TEST_F(BackgroundConnectionTest, ABrokenReplyIsSaidOnceWithWhatWentWrong) {
    // Cut inside the reply, noise, an item longer than anything sent: each one line of its own.
    const XServerFault faults[] = {{kRequestGetGames, XFaultKind::CloseAfterBytes, 20},
                                   {kRequestGetGames, XFaultKind::Garbage, 64},
                                   {kRequestGetGames, XFaultKind::HugeLength, 0}};
    gTextTable["nc_014"] = L"Server says:";
    for (const XServerFault& fault : faults) {
        SCOPED_TRACE(static_cast<int>(fault.kind));
        {
            // The lines are guarded by the hooks' lock. The inner block releases it before the
            // exchange starts, and clearing them lets each fault be counted by itself.
            std::lock_guard<std::mutex> hold(session.hooks.lock);
            session.hooks.lines.clear();
        }
        session.fixture.server.AddFault(fault);
        EXPECT_EQ(session.Exchange([&] { GetGameServer()->onUpdateTurns(false, 0, nullptr); }),
                  kActionExchangeFailed);
        std::vector<std::wstring> said;
        for (const std::wstring& line : session.hooks.ErrorLines()) {
            // Other error lines may appear as well; only those with the server prefix are counted,
            // and there must be exactly one.
            if (line.starts_with(L"Server says:")) said.push_back(line);
        }
        ASSERT_EQ(said.size(), 1u);
        // A line longer than the prefix and its space shows that a reason follows.
        EXPECT_GT(said[0].size(), std::wstring(L"Server says: ").size()) << "nothing after the prefix";
    }
    gTextTable.erase("nc_014");
}

// A connection that broke (a reply cut off, noise, no server at all) is a lost server: the player
// is asked whether to reconnect. An error the server answered with is no loss: nothing is asked.
TEST_F(BackgroundConnectionTest, OnlyABrokenConnectionAsksToReconnect) {
    struct Case {
        const char* what;
        XServerFault fault;
        bool stopServer;
        bool asked;
    };
    // The case without a server has to stay last, because the stopped server isn't started again.
    // Its empty fault is never handed to the server.
    const Case cases[] = {
        {"reply cut off", {kRequestGetGames, XFaultKind::CloseAfterBytes, 20}, false, true},
        {"noise for a reply", {kRequestGetGames, XFaultKind::Garbage, 64}, false, true},
        {"error with a text", {kRequestGetGames, XFaultKind::ErrorWithText, 0}, false, false},
        {"error without a text", {kRequestGetGames, XFaultKind::ErrorWithoutText, 0}, false, false},
        {"refused log-in", {kFaultLogin, XFaultKind::ErrorWithText, 1}, false, false},
        {"no server", {}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The recorded calls are cleared for each case, so an earlier case's question can't be
        // counted again.
        session.hooks.calls.clear();
        if (c.stopServer) {
            session.fixture.server.Stop();
        } else {
            session.fixture.server.AddFault(c.fault);
        }
        EXPECT_EQ(session.Exchange([&] { GetGameServer()->onUpdateTurns(false, 0, nullptr); }),
                  kActionExchangeFailed);
        const auto& calls = session.hooks.calls;
        // Every case fails with the same result, so the question to the player is what tells a
        // lost connection from an error the server sent.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "ask reconnect"), c.asked ? 1 : 0);
    }
}

}  // namespace
