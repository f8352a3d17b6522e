// Game notices between clients through the test chat server: Alice plays game 12 against the
// receiver ("Tester") and sends every kind; Bob, who has no part in the game, forges them.
#include <cstring>

#include "chat/notices/notice_receiver.h"
#include "chat/notices/notice_sender.h"
#include "chat/tests/chat_test_support.h"
#include "chat/tests/notices/notice_test_support.h"
#include "model/player.h"

namespace {

using chattest::ChatServerTest;
using chattest::PumpUntil;
using chattest::TestClient;

// Records what the notices did, one text per effect.
class RecordingSink : public XNoticeSink {
public:
    std::vector<std::string> effects;
    int32_t ownEndTurns = 5;
    void AppendToSyncStream(std::span<const uint8_t> bytes) override {
        effects.push_back("append " + std::string(bytes.begin(), bytes.end()));
    }
    void SetChessClock(int32_t s) override { effects.push_back("clock " + std::to_string(s)); }
    void OnCanReceiveTurn() override { effects.push_back("can receive turn"); }
    void OpenGame(int32_t id) override { effects.push_back("open " + std::to_string(id)); }
    void StoreColour(const std::string& a, uint32_t c) override {
        char text[16];
        std::snprintf(text, sizeof(text), "%08X", c);
        effects.push_back("colour " + a + " " + text);
    }
    int32_t OwnPreviousTurnEndTurns() override { return ownEndTurns; }
    void SetObserverCatchUp(int32_t h) override { effects.push_back("catch up " + std::to_string(h)); }
    void OnBadTurn(const std::string& s) override { effects.push_back("bad turn " + s); }
    void OnNewGame(const std::string& s, const XNetGameRecord& g) override {
        effects.push_back("new game " + s + " " + std::to_string(g.id));
    }
    void OnNewChallenge(const std::string& s, const XChallengeRecord& c) override {
        effects.push_back("new challenge " + s + " " + std::to_string(c.id));
    }
    void OnOpponentJoined(const std::string& s, const XGameNotice& n) override {
        effects.push_back("opponent joined " + s + " " + std::to_string(n.game.id) + " " +
                          std::to_string(n.countryPacket.size()));
    }
};

// The receiver's window as far as notices go: its stay in the game room and who plays what.
class NoticeOwner : public chattest::RecordingOwner {
public:
    RecordingSink sink;
    XNoticeReceiverState state;
    XNoticeSenderContext senders;
    std::vector<XNoticeOutcome> outcomes;
    void OnBinaryNotice(const std::string& sender, const std::string& gameId, const std::string& join,
                        XMemoryStream& notice) override {
        std::vector<uint8_t> bytes(static_cast<size_t>(notice.Size()));
        notice.Seek(0, 0);
        if (!bytes.empty()) notice.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
        outcomes.push_back(ReceiveGameNotice(sender, gameId, join, bytes, state, senders, sink));
    }
};

class NoticesOverServerTest : public ChatServerTest {
protected:
    void SetUp() override {
        ChatServerTest::SetUp();
        me.client.SetOwner(&owner);
        owner.senders.ownAlias = "Tester";
        owner.senders.ownGameId = 12;
        owner.senders.isPlayerOf = [](const std::string& alias, int32_t game) {
            return (game == 12 || game == -1) && (alias == "Alice" || alias == "Tester");
        };
        owner.senders.knowsGame = [](int32_t game) { return game == 12; };
        owner.senders.isChallengeOpponent = [](const std::string&) { return false; };
        ASSERT_TRUE(LogIn(me, "Tester", "secret1"));
        ASSERT_TRUE(LogIn(alice, "Alice", "alicepw"));
        ASSERT_TRUE(LogIn(bob, "Bob", "bobpw"));
        // Tester enters game 12's room first (join number 0), Alice after with a fresh number.
        const auto record = SerializeGameRecord(noticetest::Game(12, "Tester", "Alice"));
        XMemoryStream game;
        game.Write(record.data(), static_cast<int32_t>(record.size()));
        game.Seek(0, 0);
        me.client.SendJoinGame("12", "0", &game);
        owner.state = {12, 0};
        ASSERT_TRUE(Pump([&] { return alice.client.Users()["Tester"].gameId == 12; }));
        game.Seek(0, 0);
        alice.client.SendJoinGame("12", "4242", &game);
        ASSERT_TRUE(Pump([&] { return me.client.Users()["Alice"].joinNumber == 4242; }));
    }
    bool Pump(const std::function<bool()>& condition) { return PumpUntil({&me, &alice, &bob}, condition); }
    // Sends and waits for the receiver to judge it; the effect it had, or the outcome.
    std::string Deliver(TestClient& from, const std::vector<uint8_t>& payload,
                        const std::string& game = "12") {
        const size_t before = owner.outcomes.size();
        owner.sink.effects.clear();
        EXPECT_TRUE(SendGameNotice(from.client, "Tester", game, payload));
        if (!Pump([&] { return owner.outcomes.size() > before; })) return "nothing arrived";
        if (owner.outcomes.back() == XNoticeOutcome::kSenderRefused) return "refused";
        if (owner.outcomes.back() == XNoticeOutcome::kOtherStay) return "other stay";
        std::string all;
        for (const auto& e : owner.sink.effects) all += (all.empty() ? "" : "; ") + e;
        return all;
    }

    NoticeOwner owner;
    TestClient me, alice, bob;
};

TEST_F(NoticesOverServerTest, EveryKindFromTheOpponentActsAndForgeriesAreRefused) {
    XChallengeRecord challenge;
    challenge.id = 77;
    std::strncpy(challenge.alias1, "Alice", sizeof(challenge.alias1) - 1);
    std::strncpy(challenge.alias2, "Tester", sizeof(challenge.alias2) - 1);
    std::vector<uint8_t> colour;
    ASSERT_TRUE(MakeChatColourNotice(0x00112233, "Alice", colour));
    const auto ownGame = noticetest::Game(12, "Tester", "Alice");
    const auto otherGame = noticetest::Game(31, "Tester", "Alice");
    const std::vector<uint8_t> cmds = {'c', 'm', 'd'};

    struct Case {
        std::vector<uint8_t> payload;
        std::string game;
        std::string fromOpponent;
    } cases[] = {
        {MakeLiveCommandsNotice(cmds), "12", "append cmd"},
        {MakeChessClockNotice(95), "12", "clock 95"},
        {MakeCanReceiveTurnNotice(), "-1", "can receive turn"},
        {MakeOpenGameNotice(12), "-1", "open 12"},
        {colour, "-1", "colour Alice FF112233"},
        {MakeSyncCountersNotice(6, 0, std::vector<uint8_t>{'o'}, std::vector<uint8_t>{'n'}), "12",
         "append o; append n"},
        {MakeBadTurnNotice(), "-1", "bad turn Alice"},
        {MakeNewGameNotice(otherGame), "-1", "new game Alice 31"},
        {MakeNewChallengeNotice(challenge), "-1", "new challenge Alice 77"},
        {MakeOpponentJoinedNotice(ownGame, std::vector<uint8_t>{1, 2}), "-1", "opponent joined Alice 12 2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Deliver(alice, c.payload, c.game), c.fromOpponent) << c.fromOpponent;
        // Bob has no part in game 12 nor in the records: every kind from him is refused.
        EXPECT_EQ(Deliver(bob, c.payload, c.game), "refused") << c.fromOpponent;
    }
    // Kind 6 and unknown kinds are read as nothing.
    const size_t before = owner.outcomes.size();
    EXPECT_TRUE(SendGameNotice(alice.client, "Tester", "-1", std::vector<uint8_t>{6, 0, 0, 0}));
    ASSERT_TRUE(Pump([&] { return owner.outcomes.size() > before; }));
    EXPECT_EQ(owner.outcomes.back(), XNoticeOutcome::kUnreadable);
}

TEST_F(NoticesOverServerTest, ANoticeForAnEarlierStayIsDropped) {
    // Tester left and came back: its join number changed, Alice's list still has the old one.
    owner.state = {12, 9};
    EXPECT_EQ(Deliver(alice, MakeLiveCommandsNotice(std::vector<uint8_t>{'x'})), "other stay");
    // Bound to no game: accepted whatever the room.
    EXPECT_EQ(Deliver(alice, MakeCanReceiveTurnNotice(), "-1"), "can receive turn");
}

TEST_F(NoticesOverServerTest, SyncCountersFollowTheTable) {
    struct Case {
        int32_t a, b;
        const char* effect;
    } cases[] = {
        {5, 0, "append n"},   {5, 1, "append n"},           {5, 2, ""},
        {4, 0, "catch up 5"}, {6, 0, "append o; append n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Deliver(alice, MakeSyncCountersNotice(c.a, c.b, std::vector<uint8_t>{'o'},
                                                        std::vector<uint8_t>{'n'})),
                  c.effect)
            << c.a << "/" << c.b;
    }
}

TEST_F(NoticesOverServerTest, LiveChunksReachTheRoomThroughOneSend) {
    // Nobody but oneself in game 31's room: nothing is sent.
    EXPECT_FALSE(SendHistoryChunk(alice.client, "31", std::vector<uint8_t>{'x'}));
    EXPECT_TRUE(SendHistoryChunk(alice.client, "12", std::vector<uint8_t>{'l', 'i', 'v', 'e'}));
    ASSERT_TRUE(Pump([&] { return !owner.outcomes.empty(); }));
    EXPECT_EQ(owner.outcomes.back(), XNoticeOutcome::kHandled);
    EXPECT_EQ(owner.sink.effects, std::vector<std::string>{"append live"});
    // With a recipient: only that user, and only when in the game's room.
    EXPECT_FALSE(SendHistoryChunk(alice.client, "12", std::vector<uint8_t>{'x'}, std::string("Bob")));
    EXPECT_TRUE(SendHistoryChunk(alice.client, "12", std::vector<uint8_t>{'y'}, std::string("Tester")));
    ASSERT_TRUE(Pump([&] { return owner.outcomes.size() == 2; }));
    // A built-in opponent is never sent to, and the sender reports success.
    EXPECT_TRUE(SendGameNotice(alice.client, std::string(kAIOpponentNames[0]), "12", MakeBadTurnNotice()));
}

}  // namespace
