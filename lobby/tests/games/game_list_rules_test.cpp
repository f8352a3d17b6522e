// The game lists' rules: which list holds a game, the claim, draw and finish tests, draw offers
// read and answered in a challenge list, and the states a finish writes. The own alias is "me".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/user_data/user_folders.h"
#include "lobby/games/game_list_rules.h"
#include "model/player.h"
#include "net/records/record_bytes.h"
#include "net/tests/store/store_test_support.h"

namespace {

using nettest::GameRecord;

// Seconds in a day. Time limits are compared in seconds, so the 7-day limit of the games below is
// reached at 7 * 86400 = 604800.
constexpr int64_t kDay = 86400;

// The rules read the player's alias from the global gOwnAlias rather than from a parameter, so
// each test runs with it set to "me" and puts the earlier value back afterwards. Without that,
// tests that run later in the same program would inherit "me".
class GameListRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved before the overwrite, otherwise TearDown would restore "me".
        savedAlias_ = gOwnAlias;
        gOwnAlias = "me";
    }
    void TearDown() override { gOwnAlias = savedAlias_; }

    // A 7-day game (the turn limit's day field) of the player as side 1 against "bob".
    static XNetGameRecord Game(int32_t e1, int32_t e2, const char* a1 = "me", const char* a2 = "bob") {
        // The 7 here is the game's id, which the draw offer tests look up; it is independent of
        // the 7 days set below. e1 and e2 decide whose move it is: equal values such as 3/3 mean
        // side 1 moves, 4/3 means side 2 does.
        XNetGameRecord game = GameRecord(7, a1, a2, e1, e2);
        game.turnLimit.Set(2000, 0, 7, 0, 0, 0);
        return game;
    }

private:
    std::string savedAlias_;
};

// One row of the table below: a game, the facts around it and the pages expected to hold it. The
// three flags are independent, since a game may stand on two pages or on none.
struct InclusionCase {
    const char* what;
    XNetGameRecord game;
    XGameFacts facts;
    bool active, waiting, finished;
};

TEST_F(GameListRulesTest, EachGameStandsOnTheListsItsStateAsks) {
    XGameFacts away;  // opponent elsewhere, nothing pending
    XGameFacts atTable;
    // Presence 0 means that the opponent sits at this game, which brings it to the active page
    // even on his move.
    atTable.presence = 0;
    XGameFacts pending;
    pending.pendingTurn = true;
    XGameFacts offered;
    offered.drawState = kDrawOffered;
    XGameFacts expired;
    // Exactly the limit already counts as used up; the game then stands on the active and the
    // waiting page at once.
    expired.secondsSinceOwnMove = 7 * kDay;

    XNetGameRecord ownTurn = Game(3, 3);
    XNetGameRecord theirTurn = Game(4, 3);
    XNetGameRecord lostWhileTheyPlay = Game(4, 3);
    // 4/3 still says that bob is to move, but the player's own lost state outweighs this and puts
    // the game on the finished page alone.
    lostWhileTheyPlay.state1 = kGameStateLost;
    XNetGameRecord clockTheirTurn = Game(4, 3);
    clockTheirTurn.flags = kGameChessClock;
    XNetGameRecord againstAI = Game(4, 3, "me", kAIOpponentNames[1]);
    XNetGameRecord side2OwnTurn = Game(4, 3, "bob", "me");
    // The own alias is on neither side, so 3/3 isn't read as the player's turn and the game is
    // expected among the waiting ones.
    XNetGameRecord strangers = Game(3, 3, "ann", "bob");
    XNetGameRecord wonAsSide2 = Game(5, 5, "bob", "me");
    // state1 belongs to bob and state2 to the player here, so the own result has to be read from
    // the side the alias is on.
    wonAsSide2.state1 = kGameStateLost;
    wonAsSide2.state2 = kGameStateWon;

    const std::vector<InclusionCase> cases = {
        {"own turn", ownTurn, away, true, false, false},
        {"their turn", theirTurn, away, false, true, false},
        {"their turn, opponent at the table", theirTurn, atTable, true, false, false},
        {"their turn, unsent turn", theirTurn, pending, true, false, false},
        {"their turn, draw offered", theirTurn, offered, true, true, false},
        {"their turn, time used up", theirTurn, expired, true, true, false},
        {"lost while the opponent plays", lostWhileTheyPlay, away, false, false, true},
        {"chess clock, their turn, unsent turn", clockTheirTurn, pending, false, false, false},
        {"chess clock, their turn, at the table", clockTheirTurn, atTable, true, false, false},
        {"against AI, its turn", againstAI, away, true, false, false},
        {"own turn as side 2", side2OwnTurn, away, true, false, false},
        {"a record of two others", strangers, away, false, true, false},
        {"won as side 2", wonAsSide2, away, false, false, true},
    };
    for (const InclusionCase& c : cases) {
        EXPECT_EQ(IncludeGame(kGamePageActive, c.game, c.facts), c.active) << c.what;
        EXPECT_EQ(IncludeGame(kGamePageWaiting, c.game, c.facts), c.waiting) << c.what;
        EXPECT_EQ(IncludeGame(kGamePageFinished, c.game, c.facts), c.finished) << c.what;
    }
}

TEST_F(GameListRulesTest, ClaimsAndFinishesNeedTheOpponentsTimeUsedUp) {
    XGameFacts facts;
    facts.serverOnline = true;
    XNetGameRecord theirTurn = Game(4, 3);
    // One second short of the limit, 604799, must still refuse; 604800 below is accepted.
    facts.secondsSinceOwnMove = 7 * kDay - 1;
    EXPECT_FALSE(CanClaimTimeout(&theirTurn, facts));
    EXPECT_FALSE(CanFinishGame(&theirTurn, facts, kGamePageWaiting));
    facts.secondsSinceOwnMove = 7 * kDay;
    EXPECT_TRUE(CanClaimTimeout(&theirTurn, facts));
    EXPECT_TRUE(CanFinishGame(&theirTurn, facts, kGamePageWaiting));
    EXPECT_FALSE(CanFinishGame(&theirTurn, facts, kGamePageFinished));
    EXPECT_FALSE(CanClaimTimeout(nullptr, facts));

    // A limit the server does not offer counts as 14 days.
    XNetGameRecord oddLimit = theirTurn;
    oddLimit.turnLimit.Set(2000, 0, 9, 0, 0, 0);
    EXPECT_FALSE(CanClaimTimeout(&oddLimit, facts));
    // The facts keep these 14 days from here on, more than the 7-day limit of the games below, so
    // each later refusal comes from the condition under test and not from the clock.
    facts.secondsSinceOwnMove = 14 * kDay;
    EXPECT_TRUE(CanClaimTimeout(&oddLimit, facts));

    // Never on the own turn, never against AI, never once a side stopped playing.
    XNetGameRecord ownTurn = Game(3, 3);
    EXPECT_FALSE(CanClaimTimeout(&ownTurn, facts));
    XNetGameRecord ai = Game(4, 3, "me", kAIOpponentNames[0]);
    EXPECT_FALSE(CanClaimTimeout(&ai, facts));
    XNetGameRecord over = theirTurn;
    over.state2 = kGameStateLost;
    EXPECT_FALSE(CanClaimTimeout(&over, facts));

    // Finishing: not with a chess clock, not offline, not beside a background session, not when
    // the opponent sits at the game.
    XNetGameRecord clock = theirTurn;
    clock.flags = kGameChessClock;
    EXPECT_FALSE(CanFinishGame(&clock, facts, kGamePageWaiting));
    // Each variant is a fresh copy of the facts with a single value changed, so the refusals can't
    // mask one another.
    XGameFacts offline = facts;
    offline.serverOnline = false;
    EXPECT_FALSE(CanFinishGame(&theirTurn, offline, kGamePageWaiting));
    XGameFacts session = facts;
    session.backgroundSession = true;
    EXPECT_FALSE(CanFinishGame(&theirTurn, session, kGamePageWaiting));
    XGameFacts seated = facts;
    seated.presence = 0;
    EXPECT_FALSE(CanFinishGame(&theirTurn, seated, kGamePageWaiting));
}

TEST_F(GameListRulesTest, TheDrawButtonFollowsTheOfferAndTheConnection) {
    XGameFacts facts;
    facts.serverOnline = true;
    XNetGameRecord game = Game(4, 3);
    EXPECT_TRUE(CanUseDrawButton(&game, facts));
    facts.drawState = kDrawOwnPending;
    EXPECT_FALSE(CanUseDrawButton(&game, facts));
    XNetGameRecord ai = Game(4, 3, "me", kAIOpponentNames[0]);
    // The same facts that just disabled the button against bob leave it usable against a built-in
    // opponent: an own pending offer doesn't count there.
    EXPECT_TRUE(CanUseDrawButton(&ai, facts));
    facts.backgroundSession = true;
    EXPECT_FALSE(CanUseDrawButton(&ai, facts));
    // Reset so that the offline check below fails for the missing connection alone.
    facts.backgroundSession = false;
    facts.serverOnline = false;
    EXPECT_FALSE(CanUseDrawButton(&ai, facts));

    XGameFacts offer;
    offer.drawState = kDrawOffered;
    EXPECT_TRUE(CanAcceptDraw(&game, offer));
    // The detail mode is 1 while the offer can be accepted, 2 on the finished page whatever the
    // offer, and 0 on the player's own turn, where the offer can't be accepted.
    EXPECT_EQ(GameDetailMode(kGamePageActive, game, offer), 1);
    EXPECT_EQ(GameDetailMode(kGamePageWaiting, game, offer), 1);
    EXPECT_EQ(GameDetailMode(kGamePageFinished, game, offer), 2);
    XNetGameRecord ownTurn = Game(3, 3);
    EXPECT_FALSE(CanAcceptDraw(&ownTurn, offer));
    EXPECT_EQ(GameDetailMode(kGamePageActive, ownTurn, offer), 0);
}

TEST_F(GameListRulesTest, ADrawOfferIsReadWrittenAndAnswered) {
    XNetGameRecord game = Game(4, 3);
    const XChallengeRecord offer = MakeDrawOffer(game);
    EXPECT_EQ(offer.clientVersion, ClientVersionCode());
    EXPECT_EQ(offer.id, 0);
    EXPECT_EQ(offer.Alias1(), "me");
    EXPECT_EQ(offer.Alias2(), "bob");
    // For a draw offer this field carries the id of the game, here 7, and DrawOfferState finds the
    // offer by it.
    EXPECT_EQ(offer.gamesOffered, 7);
    EXPECT_EQ(offer.Scenario(), "eden");
    EXPECT_EQ(offer.agreement, kAgreedSide1);
    EXPECT_EQ(offer.status, kChangePendingDraw);
    EXPECT_EQ(offer.kindFlags, 2u);

    // An unrelated public challenge stands first, so the search has to pass over it.
    std::vector<XChallengeRecord> list = {nettest::Public(3, "ann"), offer};
    EXPECT_EQ(DrawOfferState(list, 7), kDrawOwnPending);
    EXPECT_EQ(DrawOfferState(list, 8), kDrawNone);

    // Bob's offer to the player, as the server sends it back: nothing pending, side 2 agreed.
    XNetGameRecord asSide2 = Game(4, 3, "bob", "me");
    // MakeDrawOffer marks the side of gOwnAlias as agreeing, so the alias is switched for this one
    // call. Bob is side 1 in this game, which gives kAgreedSide1.
    gOwnAlias = "bob";
    XChallengeRecord bobs = MakeDrawOffer(asSide2);
    gOwnAlias = "me";
    bobs.status = kChangeNothingPending;
    list = {bobs};
    EXPECT_EQ(DrawOfferState(list, 7), kDrawOffered);
    EXPECT_FALSE(AnswerDrawOffer(list, 99, true));
    ASSERT_TRUE(AnswerDrawOffer(list, 7, true));
    // Accepting adds the player's bit to bob's and sets the status from nothing pending back to a
    // pending draw.
    EXPECT_EQ(list[0].agreement, kAgreedSide1 | kAgreedSide2);
    EXPECT_EQ(list[0].status, kChangePendingDraw);

    // The first answer changed the record inside the list, so the refusal starts from bob's
    // untouched offer.
    list = {bobs};
    ASSERT_TRUE(AnswerDrawOffer(list, 7, false));
    EXPECT_EQ(list[0].agreement, kAgreedSide1 | kAgreedNotOpen);
    EXPECT_EQ(DrawOfferState(list, 7), kDrawNone);

    // A record without a draw change code is no offer.
    XChallengeRecord plain = bobs;
    // Game id and agreement still match the offer; only the status differs, and that alone makes
    // both calls pass the record over.
    plain.status = kChallengeOpen;
    list = {plain};
    EXPECT_EQ(DrawOfferState(list, 7), kDrawNone);
    EXPECT_FALSE(AnswerDrawOffer(list, 7, true));
}

TEST_F(GameListRulesTest, FinishingGivesTheSideToMoveTheLossAndAnAIAlwaysLoses) {
    struct Case {
        const char* a1;
        const char* a2;
        int32_t e1, e2;
        int32_t state1, state2;
    };
    // In the last two rows the human side is to move (side 2 at 4/3, side 1 at 3/3) and would lose
    // by the rule of the first two, yet the built-in opponent gets the time-out.
    const Case cases[] = {
        {"me", "bob", 3, 3, kGameStateTimedOut, kGameStateWon},  // side 1 to move
        {"me", "bob", 4, 3, kGameStateWon, kGameStateTimedOut},  // side 2 to move
        {kAIOpponentNames[0], "me", 4, 3, kGameStateTimedOut, kGameStateWon},
        {"me", kAIOpponentNames[1], 3, 3, kGameStateWon, kGameStateTimedOut},
    };
    for (const Case& c : cases) {
        XNetGameRecord game = Game(c.e1, c.e2, c.a1, c.a2);
        FinishGameOnTime(game);
        EXPECT_EQ(game.state1, c.state1) << c.a1 << " " << c.e1 << "/" << c.e2;
        EXPECT_EQ(game.state2, c.state2) << c.a2 << " " << c.e1 << "/" << c.e2;
    }
}

}  // namespace
