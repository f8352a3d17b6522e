// The lobby's request sequences as the queue holds them, for the account states that change them.
#include "lobby/window/lobby_request_queues.h"

#include <gtest/gtest.h>

#include "core/base/streams/memory_stream.h"
#include "lobby/tests/lobby_test_support.h"
#include "net/connection/game_server.h"

namespace {

using lobbytest::Queued;

// Builds the lobby's request sequences and compares the queued steps, as short texts, with the
// expected order. Each test first puts an account, games and pending turns into the net data
// store, from which the refresh sequence derives its steps, then reads the shared action queue
// through Queued. The last tests cover the challenge sequences, the server session switch and the
// message box for a failed request. The queue and the game server are global and are released
// after each test, while the scratch member still exists, since members are destroyed after the
// destructor's body.
class LobbyQueuesTest : public ::testing::Test {
protected:
    ~LobbyQueuesTest() override {
        ReleaseActionQueue();
        ReleaseGameServer();
    }
    // The last two numbers are the turns ended by side 1 and side 2, which decide whose move it
    // is: 0 and 0 means side 1, 1 and 0 means side 2.
    void Game(int32_t id, const char* a1, const char* a2, int32_t e1, int32_t e2) {
        ASSERT_TRUE(GetNetDataStore()->UpdateGameRecord(id, nettest::GameRecord(id, a1, a2, e1, e2)));
    }
    void PendingTurn(int32_t id, bool ai) {
        XMemoryStream turn;
        const uint8_t bytes[] = {1, 2, 3};
        turn.Write(bytes, 3);
        // Writing leaves the position behind the three bytes; rewinding lets a read from the
        // current position find them.
        turn.Seek(0, 0);
        // Own turns and the computer's turns are pending in separate places; the flag picks one,
        // and the queue later shows them as "own" or "ai".
        ASSERT_TRUE(ai ? GetNetDataStore()->WritePendingAITurn(id, turn) : GetNetDataStore()->WritePendingTurn(id, turn));
    }
    nettest::NetScratch scratch{"Anna"};
};

TEST_F(LobbyQueuesTest, RefreshStepsByAccountState) {
    const std::vector<std::string> head = {"open Anna", "sync games", "chess clocks", "challenges", "broken games",
                                           "time-outs"};
    const std::vector<std::string> tail = {"get games", "messages", "avatars"};
    // The expected list is head, middle, tail and end joined. Two own turns give 6 + 2 + 3 + 1 =
    // 12 steps; an account without a date gets "players" before "profile".
    const struct {
        const char* name;
        bool dated;
        std::vector<int32_t> ownTurns;
        std::vector<std::string> middle;
        std::vector<std::string> end;
    } cases[] = {
        {"known account", true, {}, {}, {"profile"}},
        {"new account", false, {}, {}, {"players", "profile"}},
        {"two own turns", true, {11, 12}, {"turn 11 own", "turn 12 own"}, {"profile"}},
    };
    for (const auto& tc : cases) {
        // A fresh store per case keeps the games of one case out of the next. The queue is not
        // released, so the exact comparison also shows that no steps of an earlier case remain.
        ReleaseNetDataStore();
        GetNetDataStore()->SetAccountRecord(nettest::Account("Anna", 3, tc.dated));
        for (int32_t id : tc.ownTurns) {
            Game(id, "Anna", "Bert", 0, 0);
            PendingTurn(id, false);
        }
        XActionQueue* queue = GetActionQueue();
        MakeLobbyRefreshQueue(queue);
        std::vector<std::string> expected = head;
        expected.insert(expected.end(), tc.middle.begin(), tc.middle.end());
        expected.insert(expected.end(), tail.begin(), tail.end());
        expected.insert(expected.end(), tc.end.begin(), tc.end.end());
        EXPECT_EQ(Queued(queue), expected) << tc.name;
        EXPECT_EQ(queue->Running(), nullptr) << tc.name << ": the refresh is queued, not started";
    }
}

TEST_F(LobbyQueuesTest, OneLogInPerRunOfTheSameBuiltInOpponent) {
    GetNetDataStore()->SetAccountRecord(nettest::Account("Anna", 3));
    // Side 2 is to move once side 1 has ended more turns; first-side opponents come first.
    Game(21, "Anna", "Oren_AI", 1, 0);
    Game(22, "Anna", "Oren_AI", 1, 0);
    Game(23, "Tavi_AI", "Anna", 0, 0);
    Game(24, "Anna", "Tavi_AI", 1, 0);
    for (int32_t id : {21, 22, 23, 24}) PendingTurn(id, true);
    XActionQueue* queue = GetActionQueue();
    MakeLobbyRefreshQueue(queue);
    const std::vector<std::string> queued = Queued(queue);
    ASSERT_GE(queued.size(), 7u);
    // Game 23, where the computer is side 1, comes first, then 21, 22 and 24. Games 21 and 22
    // share one log-in to Oren_AI, but Tavi_AI logs in twice because its two games are not
    // neighbours.
    EXPECT_EQ(std::vector<std::string>(queued.begin(), queued.begin() + 7),
              (std::vector<std::string>{"open Tavi_AI", "turn 23 ai", "open Oren_AI", "turn 21 ai", "turn 22 ai",
                                        "open Tavi_AI", "turn 24 ai"}));
    EXPECT_EQ(queued[7], "open Anna");
}

TEST_F(LobbyQueuesTest, RequestRefusedOfflineOrWithoutServer) {
    GetNetDataStore()->SetAccountRecord(nettest::Account("Anna", 3));
    ReleaseGameServer();
    EXPECT_FALSE(RequestLobbyRefresh()) << "without a game server";
    EXPECT_TRUE(Queued(GetActionQueue()).empty());
    // Called for its side effect of creating the server, so that the online switch is the one
    // reason left for the refusal below.
    GetGameServer();
    GetNetDataStore()->SetChatEnabled(false);
    EXPECT_FALSE(RequestLobbyRefresh()) << "with the online switch off";
    EXPECT_TRUE(Queued(GetActionQueue()).empty());
}

TEST_F(LobbyQueuesTest, AcceptAndSendChallengeSequences) {
    XActionQueue* queue = GetActionQueue();
    const XChallengeRecord challenge = nettest::Personal(5, "Bert", "Anna");
    MakeAcceptChallengeQueue(queue, challenge);
    EXPECT_EQ(Queued(queue), (std::vector<std::string>{"open Anna", "accepted game"}));

    // Takes no queue but fills the shared one, and replaces the accept sequence still in it
    // instead of adding to it.
    ASSERT_TRUE(MakeSendChallengesQueue(&challenge));
    EXPECT_EQ(Queued(queue), (std::vector<std::string>{"open Anna", "challenges"}));
    // The record rides along as one raw item of its 456 bytes.
    XPacket& context = queue->Actions().back()->ContextCopy();
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(context.PopBuffer(&bytes));
    const auto expected = SerializeChallengeRecord(challenge);
    EXPECT_EQ(bytes, std::vector<uint8_t>(expected.begin(), expected.end()));

    // Null is a valid argument: the sequence is still built, but its last step carries an empty
    // packet.
    ASSERT_TRUE(MakeSendChallengesQueue(nullptr));
    EXPECT_EQ(queue->Actions().back()->context.ItemCount(), 0u);
}

TEST_F(LobbyQueuesTest, ServerOnlineSwitch) {
    SetServerOnline(true);
    EXPECT_TRUE(GetGameServer()->IsServerSessionOn());
    SetServerOnline(false);
    EXPECT_FALSE(GetGameServer()->IsServerSessionOn());
    lobbytest::BoxAnswers boxes;
    // Switched on again so that the check after ShowRequestResult proves that a success turns the
    // session off, without a box.
    SetServerOnline(true);
    ShowRequestResult(true, "");
    EXPECT_FALSE(GetGameServer()->IsServerSessionOn());
    EXPECT_TRUE(boxes.texts.empty());
    // A failure shows its text in one box with just the OK flag.
    ShowRequestResult(false, "cancel refused");
    EXPECT_EQ(boxes.texts, (std::vector<std::wstring>{L"cancel refused"}));
    EXPECT_EQ(boxes.flagsSeen, (std::vector<uint32_t>{kLobbyBoxOk}));
}

}  // namespace
