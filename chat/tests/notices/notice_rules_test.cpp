// The rules of received notices: addressed stay, sender per kind, sync steps, late joins, counters.
#include <gtest/gtest.h>

#include <cstring>

#include "chat/notices/notice_rules.h"
#include "chat/tests/notices/notice_test_support.h"

namespace {

// Feeds literal inputs to the decision functions behind received notices and compares their
// answers; no chat connection is opened. The questions are whether a notice fits the receiver's
// stay, which step a sync message leads to, whether a join is late, which join number comes next
// and whether a sender may send a kind. The tests share no state, and the table rows stream their
// inputs into the failure text, so a broken row can be told from its neighbours. The sender test
// builds payloads with the notice makers and reads them back first, so it also needs makers and
// reader to agree.
TEST(NoticeRulesTest, ANoticeReachesOnlyTheStayItWasAddressedTo) {
    struct Case {
        const char* game;
        const char* join;
        int32_t ownGame, ownJoin;
        bool accepted;
    } cases[] = {
        {"-1", "77", 12, 3, true},  // bound to no game: whatever the room
        {"-1", "-1", 0, 0, true},    {"12", "3", 12, 3, true},
        {"12", "4", 12, 3, false},                              // an earlier stay in the same room
        {"13", "3", 12, 3, false},   {"12", "0", 12, 0, true},  // alone in the room
        {"12", "-1", -1, -1, false}, {"x", "0", 0, 0, true},    // no number reads as 0
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NoticeIsForOwnStay(c.game, c.join, c.ownGame, c.ownJoin), c.accepted)
            << c.game << "/" << c.join;
    }
}

TEST(NoticeRulesTest, SyncStepsFollowTheTable) {
    // With a equal to h, b decides: 0 and 1 append the newer part, 2 is a paradox. With a below h
    // the observer is ahead, as in 4 against 5, and with a above h both parts are appended, as in
    // 6 against 5.
    struct Case {
        int32_t a, b, h;
        XSyncStep step;
    } cases[] = {
        {5, 0, 5, XSyncStep::kAppendNewer},    {5, 1, 5, XSyncStep::kAppendNewer},
        {5, 2, 5, XSyncStep::kParadox},        {4, 0, 5, XSyncStep::kObserverAhead},
        {6, 0, 5, XSyncStep::kAppendBoth},     {0, 0, 0, XSyncStep::kAppendNewer},
        {-3, 0, 0, XSyncStep::kObserverAhead}, {2147483647, 1, 0, XSyncStep::kAppendBoth},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecideSync(c.a, c.b, c.h), c.step) << c.a << "/" << c.b << "/" << c.h;
}

TEST(NoticeRulesTest, JoiningIsLateAfterThirtyOrFifteenSeconds) {
    // The rows fit a comparison in whole seconds: with side1EndTurns 2, 15999 ms counts as 15 and
    // is in time, while 16000 ms is late. The rows with 3 and 0 have the longer limit, so 20000 ms
    // is late for 2 but not for 3.
    struct Case {
        uint32_t ms;
        int32_t side1EndTurns;
        bool late;
    } cases[] = {
        {20000, 2, true},  {10000, 2, false}, {15999, 2, false}, {16000, 2, true},
        {20000, 3, false}, {30999, 3, false}, {31000, 3, true},  {31000, 0, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsLateJoin(c.ms, c.side1EndTurns), c.late) << c.ms << " " << c.side1EndTurns;
}

TEST(NoticeRulesTest, FreshJoinNumbersStartAtTheClockAndNeverRepeat) {
    // The lambda reads this variable by reference, so changing it later shows whether the clock is
    // asked again: a second reading of 5 would give 6, not 1002.
    uint32_t now = 1000;
    XJoinNumberCounter counter([&] { return now; });
    EXPECT_EQ(counter.Next(), 1001);
    now = 5;  // seeded once
    EXPECT_EQ(counter.Next(), 1002);
    // One more than the highest 32-bit value wraps to 0, so the counter has to step over it.
    XJoinNumberCounter wrap([] { return 0xffffffffu; });
    EXPECT_EQ(wrap.Next(), 1);  // never 0, which means "alone in the room"
}

using noticetest::Game;

TEST(NoticeRulesTest, EachKindComesOnlyFromItsRightfulSender) {
    // Me plays game 12 against Bob; game 20 is Ann against Bob (I watch it); Cid challenged me.
    XNoticeSenderContext c;
    c.ownAlias = "Me";
    c.ownGameId = 12;
    c.isPlayerOf = [](const std::string& alias, int32_t game) {
        const bool in12 = alias == "Bob" || alias == "Me";
        const bool in20 = alias == "Ann" || alias == "Bob";
        // Game -1 asks whether the alias plays in either known game. Notices sent without a game
        // depend on this answer: Bob's turn notice passes with -1, Eve's does not.
        if (game == -1) return in12 || in20;
        return (game == 12 && in12) || (game == 20 && in20);
    };
    c.knowsGame = [](int32_t game) { return game == 12 || game == 20; };
    c.isChallengeOpponent = [](const std::string& alias) { return alias == "Cid"; };

    XChallengeRecord challenge;
    // Copying one byte less than the field leaves its last byte untouched, so the terminator
    // relies on the record starting out zeroed.
    std::strncpy(challenge.alias1, "Cid", sizeof(challenge.alias1) - 1);
    std::strncpy(challenge.alias2, "Me", sizeof(challenge.alias2) - 1);

    // The game here is the one the notice is addressed with, apart from a game named in its
    // payload: MakeOpenGameNotice(12) travels with -1.
    struct Case {
        std::vector<uint8_t> payload;
        const char* sender;
        int32_t game;
        bool allowed;
    } cases[] = {
        {MakeLiveCommandsNotice({}), "Bob", 12, true},
        {MakeLiveCommandsNotice({}), "Ann", 20, true},
        {MakeLiveCommandsNotice({}), "Eve", 12, false},
        {MakeLiveCommandsNotice({}), "Bob", -1, false},
        {MakeChessClockNotice(5), "Bob", 12, true},
        {MakeChessClockNotice(5), "Ann", 12, false},
        {MakeCanReceiveTurnNotice(), "Bob", -1, true},
        {MakeCanReceiveTurnNotice(), "Eve", -1, false},
        {MakeOpenGameNotice(12), "Bob", -1, true},
        {MakeOpenGameNotice(12), "Eve", -1, false},
        {MakeOpenGameNotice(99), "Cid", -1, true},  // new game from Cid's challenge
        {MakeOpenGameNotice(99), "Eve", -1, false},
        {MakeSyncCountersNotice(1, 0, {}, {}), "Ann", 20, true},
        {MakeSyncCountersNotice(1, 0, {}, {}), "Eve", 20, false},
        {MakeBadTurnNotice(), "Bob", -1, true},
        {MakeBadTurnNotice(), "Ann", -1, false},  // forcing another out of a game
        {MakeNewGameNotice(Game(30, "Me", "Eve")), "Eve", -1, true},
        {MakeNewGameNotice(Game(30, "Ann", "Eve")), "Eve", -1, false},  // not my game
        {MakeNewGameNotice(Game(30, "Me", "Bob")), "Eve", -1, false},   // planted record
        {MakeNewChallengeNotice(challenge), "Cid", -1, true},
        {MakeNewChallengeNotice(challenge), "Eve", -1, false},
        {MakeOpponentJoinedNotice(Game(12, "Me", "Bob"), {}), "Bob", -1, true},
        {MakeOpponentJoinedNotice(Game(12, "Me", "Bob"), {}), "Eve", -1, false},
        {MakeOpponentJoinedNotice(Game(12, "Me", "Me"), {}), "Me", -1, false},
    };
    for (const Case& k : cases) {
        XGameNotice n;
        ASSERT_TRUE(ReadGameNotice(k.payload, n));
        EXPECT_EQ(NoticeSenderAllowed(n, k.sender, k.game, c), k.allowed)
            << "type " << static_cast<int>(n.type) << " from " << k.sender;
    }
    // A colour only for the sender's own alias.
    std::vector<uint8_t> colour;
    ASSERT_TRUE(MakeChatColourNotice(7, "Bob", colour));
    XGameNotice n;
    ASSERT_TRUE(ReadGameNotice(colour, n));
    EXPECT_TRUE(NoticeSenderAllowed(n, "Bob", -1, c));
    EXPECT_FALSE(NoticeSenderAllowed(n, "Eve", -1, c));
    // Not playing a game: no bad turn from anyone.
    c.ownGameId = 0;
    // Bob's bad turn with -1 passed in the table. Only the own game has changed since, so the
    // refusal comes from that alone.
    ASSERT_TRUE(ReadGameNotice(MakeBadTurnNotice(), n));
    EXPECT_FALSE(NoticeSenderAllowed(n, "Bob", -1, c));
}

}  // namespace
