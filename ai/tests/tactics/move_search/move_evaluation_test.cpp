// Destination assignment and the one-step evaluation of a move on a small open board.
#include <gtest/gtest.h>

#include "ai/tactics/move_search/move_store.h"
#include "ai/tests/tactics/tactic_test_support.h"

namespace {

// Hex coordinates are doubled down a column: the hex south of (4,4) is (4,6), and a diagonal step
// changes x and y by one each. That puts (5,5) one step from both starts, so two units can compete
// for it.
constexpr XPOS kWanted{5, 5};  // next to both (4,4) and (6,4)

// Tests set values on records taken from the board, hand them to a move and check the hexes, steps
// and score it ends with. The move is declared last, so it is destroyed before the board, grid and
// store it was built from.
class MoveEvaluation : public ::testing::Test {
protected:
    ai2Move& Move(std::vector<ai2TacticUnit> records) {
        // This destroys the move made before, so a reference from an earlier call must not be used
        // after the next one.
        move = std::make_unique<ai2Move>(board.game.GetGrid(), blocked, store);
        move->open = std::move(records);
        return *move;
    }
    tactictest::Board board{12, 12, 2};
    XByteGrid blocked{12, 12, 0};
    ai2MoveStorage store;
    std::unique_ptr<ai2Move> move;
};

TEST_F(MoveEvaluation, TwoUnitsWantingOneHexGoWhereTheirSumIsHighest) {
    struct Case {
        double firstOnWanted, secondOnWanted, secondElsewhere;
        XPOS first, second;
    } cases[] = {
        {10, 6, 4, kWanted, {7, 5}},  // 10 + 4 beats 6 + 0
        {1, 6, 4, {4, 4}, kWanted},   // 0 + 6 beats 1 + 4
        {10, 6, 0, kWanted, {6, 4}},  // the second keeps its hex
    };
    for (const Case& c : cases) {
        tactictest::Board fresh(12, 12, 2);
        fresh.Unit(0, {4, 4}, true, 1);
        fresh.Unit(0, {6, 4}, true, 1);
        std::vector<ai2TacticUnit> r = fresh.Records();
        r[0].valueGrid->At(kWanted) = c.firstOnWanted;
        r[1].valueGrid->At(kWanted) = c.secondOnWanted;
        r[1].valueGrid->At(7, 5) = c.secondElsewhere;
        ai2Move m(fresh.game.GetGrid(), blocked, store);
        // A copy, so r still holds the records when the cell's value is compared below.
        m.open = r;
        std::vector<ai2AssignCell> out;
        // One candidate list per open record, in the same order. A unit's own hex need not be
        // listed: in the third case the second unit ends on (6,4), which is in neither list.
        // kNoPos excludes no hex.
        ASSERT_TRUE(m.AssignDestinations({{kWanted}, {kWanted, {7, 5}}}, out, kNoPos));
        EXPECT_EQ(m.open[0].assignedHex, c.first) << c.firstOnWanted << "/" << c.secondOnWanted;
        EXPECT_EQ(m.open[1].assignedHex, c.second) << c.firstOnWanted << "/" << c.secondOnWanted;
        // The cells lie row by row on a board 12 wide, so (5,5) is cell 5 + 5 * 12 = 65.
        const ai2AssignCell& cell = out[static_cast<size_t>(c.first.x + c.first.y * 12)];
        EXPECT_EQ(cell.record, 0);
        EXPECT_DOUBLE_EQ(cell.value, r[0].resource->GetValue() * 0.5);
    }
}

TEST_F(MoveEvaluation, AnExcludedHexIsNeverAssigned) {
    board.Unit(0, {4, 4}, true, 1);
    std::vector<ai2TacticUnit> r = board.Records();
    r[0].valueGrid->At(kWanted) = 10;
    std::vector<ai2AssignCell> out;
    ai2Move& m = Move(r);
    // The wanted hex is worth 10 and the start 0, so only the exclusion holds the unit back.
    m.AssignDestinations({{kWanted}}, out, kWanted);
    EXPECT_EQ(m.open[0].assignedHex, XPOS(4, 4));
    m.AssignDestinations({{kWanted}}, out, XPOS(4, 4));
    EXPECT_EQ(m.open[0].assignedHex, kWanted) << "not even its own hex";
}

TEST_F(MoveEvaluation, AMoveThatStandsStillIsRefusedOnlyWhenItMustAdvance) {
    board.Unit(0, {4, 4}, true, 1);
    ai2Move& m = Move(board.Records());
    // A score other than zero tells a refusal, which overwrites it, from a stage that gains
    // nothing and leaves it at 7.
    m.score = 7;
    EXPECT_FALSE(m.Evaluate(nullptr, true, false, nullptr));
    EXPECT_EQ(m.score, ai2Move::kRefused);
    ai2Move& again = Move(board.Records());
    again.score = 7;
    EXPECT_TRUE(again.Evaluate(nullptr, false, false, nullptr));
    EXPECT_EQ(again.score, 7);
    // Standing still still uses up a stage: the step advances while the hex stays the same.
    EXPECT_EQ(again.open[0].currentStep, 1);
    EXPECT_EQ(again.open[0].Hex(), XPOS(4, 4));
}

TEST_F(MoveEvaluation, AircraftNeverMoveAndAddNothing) {
    board.Unit(11, {4, 4}, true, 1);
    board.Unit(0, {8, 4}, true, 1);
    std::vector<ai2TacticUnit> r = board.Records();
    // Far above the other unit's 2, so the score would show it if the aircraft's value were
    // counted.
    r[0].valueGrid->At(kWanted) = 100;
    r[1].valueGrid->At(8, 6) = 2;
    ai2Move& m = Move(r);
    ASSERT_TRUE(m.Evaluate(nullptr, true, false, nullptr));
    // Its record does not even advance a step, unlike that of a ground unit that stands still.
    EXPECT_EQ(m.open[0].currentStep, 0);
    EXPECT_EQ(m.open[1].Hex(), XPOS(8, 6));
    EXPECT_DOUBLE_EQ(m.score, 2.0);
    EXPECT_EQ(m.open[1].movePoints[1], m.open[1].movePoints[0] - 10) << "one plain hex";
}

TEST_F(MoveEvaluation, CargoThatGetsNoLandingHexStaysAboard) {
    XUnit* carrier = board.Unit(6, {4, 4}, true, 0);
    XUnit* cargo = gametest::AddCarried(board.game, 0, 50, *carrier);
    // AddCarried knows only the game, so the cargo is added to the board's own units by hand;
    // Records then lists it after the carrier, as r[1].
    board.ownUnits.push_back(std::make_unique<ai2RealUnit>(cargo, true, false));
    std::vector<ai2TacticUnit> r = board.Records();
    r[0].valueGrid->At(4, 6) = 3;
    r[1].carrier = r[0].resource;
    r[1].stepCode[0] = kCodeSetDown;
    r[1].stepRecord[0].action = kActionLoaded;
    // Entering a plain hex costs 10.
    r[1].movePoints[0] = 5;  // too few to land anywhere
    ai2Move& m = Move(r);
    ASSERT_TRUE(m.Evaluate(nullptr, true, false, nullptr));
    EXPECT_EQ(m.open[0].Hex(), XPOS(4, 6));
    EXPECT_EQ(m.open[1].Hex(), XPOS(4, 6)) << "it rides to the carrier's destination";
    EXPECT_DOUBLE_EQ(m.score, 3.0 + 1.0) << "the carrier's gain and the cargo's step value + 1";
}

}  // namespace

namespace {

TEST_F(MoveEvaluation, ThePenaltyGridKeepsUnitsOffAnOperationsHexes) {
    // The unit is worth 10 one hex south and 4 one hex north; a penalty of -3000 on the southern
    // hex (a transport operation's) sends it north.
    board.Unit(0, {4, 4}, true, 1);
    std::vector<ai2TacticUnit> r = board.Records();
    r[0].valueGrid->At(4, 6) = 10;
    r[0].valueGrid->At(4, 2) = 4;
    XDoubleGrid penalty(12, 12, 0.0);
    ai2Move& plain = Move(r);
    ASSERT_TRUE(plain.Evaluate(nullptr, true, false, nullptr));
    EXPECT_EQ(plain.open[0].Hex(), XPOS(4, 6));
    // The southern hex now counts 10 - 3000 = -2990, less than the 4 to the north.
    penalty.At(4, 6) = -3000;
    // The records were passed by value, so this run starts from (4,4) again and not from where the
    // first one ended.
    ai2Move& kept = Move(r);
    ASSERT_TRUE(kept.Evaluate(nullptr, true, false, &penalty));
    EXPECT_EQ(kept.open[0].Hex(), XPOS(4, 2));
    EXPECT_DOUBLE_EQ(kept.score, 4.0);
}

}  // namespace

namespace {

TEST_F(MoveEvaluation, AUnitWalksAsFarAsItsLastMovePointsTakeIt) {
    // An infantry unit with 30 points on plain hexes that cost 10 each, its value rising hex by
    // hex to the south: each step moves it one hex, and the third step spends its last 10 points.
    board.Unit(0, {4, 2}, true, 1);
    std::vector<ai2TacticUnit> r = board.Records();
    ASSERT_EQ(r[0].movePoints[0], 30);
    // Sets (4,4) to 1, (4,6) to 2, (4,8) to 3 and (4,10) to 4. The fourth hex is worth more than
    // the third, so the last refusal comes from missing points and not from a missing gain.
    for (int32_t d = 1; d <= 4; ++d) r[0].valueGrid->At(4, 2 + 2 * d) = d;
    ai2Move& m = Move(r);
    for (int32_t step = 1; step <= 3; ++step) {
        // The same move is evaluated each time, so every call goes on from the hex and points the
        // last one left: 20, 10, then 0.
        ASSERT_TRUE(m.Evaluate(nullptr, true, false, nullptr)) << "step " << step;
        EXPECT_EQ(m.open[0].Hex(), XPOS(4, 2 + 2 * step)) << "step " << step;
        EXPECT_EQ(m.open[0].PointsNow(), 30 - 10 * step) << "step " << step;
    }
    EXPECT_FALSE(m.Evaluate(nullptr, true, false, nullptr)) << "no points left for a fourth hex";
}

}  // namespace
