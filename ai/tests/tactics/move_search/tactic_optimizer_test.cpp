// The move search and its values on small boards: the attack score, the value grids' shaping, the
// boarding of adjacent carriers, the search's progress, and whole searches whose units walk
// towards the enemy and fire with every command taken by the rules.
#include "ai/tactics/move_search/tactic_optimizer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ai/tactics/tactic.h"
#include "ai/tests/tactics/no_tactic_plans.h"
#include "ai/tactics/tactic_plans.h"
#include "ai/tests/tactics/tactic_test_support.h"
#include "model/games/ai_vs_ai.h"
#include "model/commands/command_types.h"
#include "model/game_phases.h"
#include "model/grid/hex_distance.h"
#include "model/grid/hex_grid.h"

namespace {

class Optimizer : public ::testing::Test {
protected:
    void SetUp() override { board.game.SetPhase(kPhaseCombat); }
    ai2TacticOptimizer Make() {
        return ai2TacticOptimizer(board.game, plans, [this](XBasicCmdPtr c) { return board.Sink(std::move(c)); },
                                  nullptr);
    }
    int32_t W() const { return board.game.GetGrid().GetWidth(); }
    int32_t H() const { return board.game.GetGrid().GetHeight(); }
    tactictest::Board board{16, 16, 2};
    ai2NoTacticPlans plans;
};

struct AttackCase {
    double F, V, H, K, e, m, expected;
};

TEST(ScoreAttack, FollowsTheFormulaInEveryBranch) {
    const double far = -5.0 * 2.0 * std::sqrt(3.0) / 4.0;  // t = 10 of m = 5: min(2, 4) + 1 = 3
    const double capped = -5.0 * 2.0 * std::sqrt(5.0) / 4.0;  // t / m above 4 counts as 4
    const AttackCase cases[] = {
        {4, 3.8, 4, 0, 5, 5, 7.6},                                       // kill in place: doubled
        {4, 4.1, 4, 0, 5, 5, 4.1},                                       // V not below 4.1: not doubled
        {4, 3.5, 4, 0, 5, 5, 3.5},                                       // V not above 3.5: not doubled
        {3, 3.8, 4, 0, 5, 5, 3 * 3.8 / 4},                               // F below H: not doubled
        {4, 3.8, 4, 1, 5, 5, std::pow(4.0 / 5 * 0.9 + 0.1, 1.4) * 3.8},  // t = 1: not doubled
        {2, 3, 4, 5, 2, 5, far},                                         // not reachable this turn
        {2, 3, 4, 30, 0, 5, capped},
        {2, 3, 4, 5, 5, 5, std::pow(0.1, 1.4) * 1.5},                    // K = m
        {2, 3, 4, 0, 0, 5, 1.5},                                         // K = 0: factor 1
        {2, 3, 4, 0, 0, 0, 0.0},                                         // no move range
        {0, 3, 4, 0, 0, 5, 0.0},                                         // no damage
        {2, 3, 0, 0, 0, 5, 0.0},                                         // no hit points
    };
    for (const AttackCase& c : cases) {
        EXPECT_NEAR(ai2TacticOptimizer::ScoreAttack(c.F, c.V, c.H, c.K, c.e, c.m), c.expected, 1e-12)
            << c.F << " " << c.V << " " << c.H << " " << c.K << " " << c.e << " " << c.m;
    }
}

TEST(CompressValue, KeepsAThousandthOfTheExcessBeyondAThousand) {
    const double cases[][2] = {{3000, 1002}, {-3000, -1002}, {1000, 1000}, {-1000, -1000}, {500, 500}, {0, 0},
                               {101000, 1100}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(ai2TacticOptimizer::CompressValue(c[0]), c[1]) << c[0];
}

TEST_F(Optimizer, NormalisingShiftsOneSidedGridsAndLeavesMixedOnes) {
    ai2TacticOptimizer opt = Make();
    struct Case {
        double base, step, best, worst;
    };
    // base + step * column on every hex: the grid's best and worst after normalising.
    const Case cases[] = {{-500, 1, 0, -15}, {300, 1, 15, 0}, {-50, 10, 100, -50}, {-90, 0, -90, -90}};
    for (const Case& c : cases) {
        XDoubleGrid g(W(), H(), 0.0);
        for (int32_t y = 0; y < H(); ++y)
            for (int32_t x = 0; x < W(); ++x) g.At(x, y) = c.base + c.step * x;
        opt.NormalizeValueGrid(g);
        double best = -1e300, worst = 1e300;
        for (int32_t y = 0; y < H(); ++y)
            for (int32_t x = y & 1; x < W(); x += 2) {
                best = std::max(best, g.At(x, y));
                worst = std::min(worst, g.At(x, y));
            }
        EXPECT_DOUBLE_EQ(best, c.best) << c.base;
        EXPECT_DOUBLE_EQ(worst, c.worst) << c.base;
    }
}

TEST_F(Optimizer, AttractionIsItsCostAndABlockedHexIsAlwaysTheFloor) {
    board.Unit(0, {4, 4}, true, 4);
    std::vector<ai2TacticUnit> r = board.Records();
    ai2TacticOptimizer opt = Make();
    XByteGrid blocked(W(), H(), 0);
    blocked.At(4, 6) = 1;   // next to the goal
    blocked.At(14, 14) = 1;  // far away
    XDoubleGrid g(W(), H(), 7.0);
    opt.AttractToHexes(r[0], 31.0, {XPOS{4, 8}, kNoPos}, g, blocked, false);
    EXPECT_DOUBLE_EQ(g.At(4, 8), 0.0);
    EXPECT_DOUBLE_EQ(g.At(5, 9), -10.0);  // one plain step: weight / (MP + 1) * 10
    EXPECT_DOUBLE_EQ(g.At(4, 6), ai2TacticOptimizer::kBlockedValue);
    EXPECT_DOUBLE_EQ(g.At(14, 14), ai2TacticOptimizer::kBlockedValue);
    opt.AttractToHexes(r[0], 31.0, {XPOS{4, 8}}, g, blocked, true);
    EXPECT_DOUBLE_EQ(g.At(5, 9), -20.0);
    EXPECT_DOUBLE_EQ(g.At(14, 14), 2 * ai2TacticOptimizer::kBlockedValue);
}

TEST_F(Optimizer, AUnitBoardsAnAdjacentCarrierOnlyWithExactlyTheBoardingPointsAndBeside) {
    struct Case {
        XPOS unitAt;
        int32_t points;
        bool boards;
    };
    const Case cases[] = {{{4, 6}, 10, true}, {{4, 6}, 9, false}, {{4, 8}, 10, true}, {{4, 8}, 30, false}};
    // {4, 8} is two hexes from the carrier at {4, 4}: it boards only from distance 1, never here.
    for (const Case& c : cases) {
        tactictest::Board b{12, 12, 2};
        b.Unit(6, {4, 4}, true, 0);
        b.Unit(0, c.unitAt, true, 4);
        std::vector<ai2TacticUnit> r = b.Records();
        r[1].carrier = r[0].resource;
        r[1].movePoints[0] = c.points;
        ai2NoTacticPlans none;
        ai2TacticOptimizer opt(b.game, none, [](XBasicCmdPtr) { return 1; }, nullptr);
        opt.BoardAdjacentCarriers(r);
        const bool near = HexDistanceBetween(c.unitAt, {4, 4}) == 1;
        const bool boarded = r[1].ActionAt(0) == kActionToLoad;
        EXPECT_EQ(boarded, c.boards && near) << c.unitAt.y << " " << c.points;
        if (boarded) {
            EXPECT_EQ(r[1].Hex(), XPOS(4, 4));
            EXPECT_EQ(r[1].stepRecord[0].hex, c.unitAt);
            EXPECT_EQ(r[1].PointsNow(), c.points - 10);
            EXPECT_EQ(r[1].CodeAt(0), kCodeNoFire);
        } else {
            EXPECT_EQ(r[1].Hex(), c.unitAt);
            EXPECT_EQ(r[1].PointsNow(), c.points);
        }
    }
}

// A unit whose planned step, not yet issued, ends beside the carrier boards from that hex: the
// game still has it two hexes away, and its move to the boarding hex is issued before the load.
TEST_F(Optimizer, AUnitBoardsFromTheHexItsPlannedStepReachesNotFromWhereItStillStands) {
    tactictest::Board b{12, 12, 2};
    b.Unit(6, {4, 4}, true, 0);
    b.Unit(0, {4, 8}, true, 4);
    std::vector<ai2TacticUnit> r = b.Records();
    r[1].carrier = r[0].resource;
    r[1].currentStep = 1;
    r[1].path[1] = {4, 6};
    r[1].movePoints[1] = 20;
    ai2NoTacticPlans none;
    ai2TacticOptimizer opt(b.game, none, [](XBasicCmdPtr) { return 1; }, nullptr);
    opt.BoardAdjacentCarriers(r);
    ASSERT_EQ(r[1].ActionAt(1), kActionToLoad);
    EXPECT_EQ(r[1].MoveHexAt(1), XPOS(4, 6));
    EXPECT_EQ(r[1].Hex(), XPOS(4, 4));
}

// A real search on a small board: a unit with six steps of walk towards an enemy it cannot reach
// this turn. Progress shows only when a person watches, at the third and sixth pass; while
// computer plays computer the same search reports none and issues the same commands.
TEST_F(Optimizer, TheSearchReportsProgressAtTheThirdAndSixthPassOnlyWhenAPersonWatches) {
    struct Run {
        int32_t passes = 0;
        std::vector<int32_t> commandTypes;
    };
    std::vector<Run> runs;
    for (const bool simulating : {false, true}) {
        SCOPED_TRACE(simulating ? "computer plays computer" : "a person watches");
        tactictest::Board b{24, 24, 2};
        b.game.SetPhase(kPhaseCombat);
        XUnit* own = b.Unit(0, {2, 2}, true, 4);
        own->movesLeft = 60;
        b.Unit(13, {2, 16}, false, 4);
        std::vector<ai2TacticUnit> r = b.Records();
        std::vector<ai2TacticEnemy> e = b.Enemies();
        ai2TacticOptimizer opt(b.game, plans, [&b](XBasicCmdPtr c) { return b.Sink(std::move(c)); }, nullptr);
        // Each report with the pass it came in (the passes finished so far, plus the running one).
        std::vector<std::pair<int32_t, int32_t>> progress;
        opt.SetProgressSink([&](int32_t p) { progress.push_back({p, opt.GetPassCount() + 1}); });
        XByteGrid blocked(b.game.GetGrid().GetWidth(), b.game.GetGrid().GetHeight(), 0);
        {
            const std::unique_ptr<XAiVsAiRunMark> mark = simulating ? std::make_unique<XAiVsAiRunMark>() : nullptr;
            ASSERT_EQ(IsAiVsAiRunning(), simulating);
            opt.Run(r, e, 0, blocked, blocked);
        }
        // The search ends by itself, its moves offering no successor, well before the pass limit.
        EXPECT_GE(opt.GetPassCount(), 6);
        EXPECT_LT(opt.GetPassCount(), ai2TacticOptimizer::kMaxPasses);
        using Reports = std::vector<std::pair<int32_t, int32_t>>;
        const Reports expected = simulating ? Reports() : Reports{{50, 3}, {56, 6}};
        EXPECT_EQ(progress, expected);
        EXPECT_EQ(b.refused, 0);
        EXPECT_LT(HexDistanceBetween(own->pos, {2, 16}), HexDistanceBetween({2, 2}, {2, 16}))
            << "the unit walked towards the enemy";
        Run run;
        run.passes = opt.GetPassCount();
        for (const XBasicCmdPtr& c : b.issued) run.commandTypes.push_back(c->GetTypeId());
        EXPECT_FALSE(run.commandTypes.empty());
        runs.push_back(run);
    }
    EXPECT_FALSE(IsAiVsAiRunning());
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].passes, runs[1].passes);
    EXPECT_EQ(runs[0].commandTypes, runs[1].commandTypes);
}

TEST_F(Optimizer, NoRecordOfTheGroupMeansNoSearchAndNoCommand) {
    board.Unit(0, {4, 4}, true, 4);
    board.Unit(13, {4, 8}, false, 4);
    std::vector<ai2TacticUnit> r = board.Records();
    r[0].groupKey = 3;
    std::vector<ai2TacticEnemy> e = board.Enemies();
    ai2TacticOptimizer opt = Make();
    XByteGrid blocked(W(), H(), 0);
    opt.Run(r, e, 0, blocked, blocked);
    EXPECT_TRUE(board.issued.empty());
    EXPECT_EQ(r[0].Hex(), XPOS(4, 4));
    EXPECT_EQ(opt.GetPassCount(), 0);
}

TEST_F(Optimizer, AUnitWithoutMovePointsGetsAFlatValueGrid) {
    XUnit* u = board.Unit(0, {4, 4}, true, 4);
    board.Unit(13, {4, 8}, false, 4);
    u->movesLeft = 0;
    std::vector<ai2TacticUnit> r = board.Records();
    std::vector<ai2TacticEnemy> e = board.Enemies();
    r[0].valueGrid->Fill(5.0);
    ai2TacticOptimizer opt = Make();
    XByteGrid blocked(W(), H(), 0);
    opt.CalcDestinations(r, e, blocked, nullptr, false);
    for (int32_t i = 0; i < static_cast<int32_t>(r[0].valueGrid->Count()); ++i)
        ASSERT_EQ(r[0].valueGrid->Data()[i], 0.0);
}

TEST_F(Optimizer, TheAttackGridIsBuiltOncePerValuationAndReused) {
    board.Unit(0, {4, 4}, true, 4);
    board.Unit(13, {4, 10}, false, 4);
    std::vector<ai2TacticUnit> r = board.Records();
    std::vector<ai2TacticEnemy> e = board.Enemies();
    ai2TacticOptimizer opt = Make();
    XByteGrid blocked(W(), H(), 0);
    opt.ResetAttackCache(r.size());
    opt.CalcDestinations(r, e, blocked, nullptr, false);
    opt.CalcDestinations(r, e, blocked, nullptr, false);
    EXPECT_EQ(opt.GetAttackGridBuilds(), 1);
    // Hexes from which the enemy can be hit this turn are worth more than the unit's own.
    const XDoubleGrid& v = *r[0].valueGrid;
    EXPECT_GT(v.At(4, 8), v.At(4, 4));
}

TEST_F(Optimizer, EachEnemyThreatensTheRingsOfWhereItCanGoOnceAndTooStrongOnesNothing) {
    board.Unit(13, {4, 4}, false, 4, 2);      // range 2
    board.Unit(13, {12, 12}, false, 21, 1);   // weapons summing to 21 threaten nothing
    std::vector<ai2TacticEnemy> e = board.Enemies();
    ai2TacticOptimizer opt = Make();
    XByteGrid barrier(W(), H(), 0);
    opt.BuildThreatMaps(barrier, e);
    EXPECT_EQ(opt.TotalThreat().At(4, 4), 0);  // never its own hex
    EXPECT_EQ(opt.TotalThreat().At(4, 6), 4);  // counted once however many of its hexes reach it
    EXPECT_EQ(opt.RangedThreat().At(4, 6), 4);
    EXPECT_EQ(opt.CloseThreat().At(4, 6), 0);
    EXPECT_EQ(opt.TotalThreat().At(4, 14), 4);   // three steps and two hexes of range: five away
    EXPECT_EQ(opt.TotalThreat().At(13, 13), 0);
    for (const XIntGrid& g : e[1].threatGrids)
        for (size_t i = 0; i < g.Count(); ++i) ASSERT_EQ(g.Data()[i], 0);
    // An enemy the planned fire destroys keeps its own grids but adds nothing to the optimiser's.
    e[0].hpAfterFire = 0;
    opt.BuildThreatMaps(barrier, e);
    EXPECT_EQ(opt.TotalThreat().At(4, 6), 0);
    EXPECT_EQ(e[0].threatGrids[0].At(4, 6), 4);
}

TEST_F(Optimizer, ACarriedEnemyWhoseCarrierIsNotKnownThreatensFromWhereItStands) {
    XUnit* rider = board.Unit(13, {8, 8}, false, 3, 1);
    rider->carried = 1;
    rider->baseId = 999;  // no such unit among the enemies
    std::vector<ai2TacticEnemy> e = board.Enemies();
    ai2TacticOptimizer opt = Make();
    XByteGrid barrier(W(), H(), 0);
    opt.BuildThreatMaps(barrier, e);
    EXPECT_EQ(opt.TotalThreat().At(8, 10), 3);
    EXPECT_EQ(opt.TotalThreat().At(8, 14), 3);  // three steps away and one of range
    EXPECT_EQ(e[0].endHex == XPOS(8, 8), false);
}

// A whole combat stage on a board: the unit walks into range of the enemy it cannot reach from
// where it stands and fires; the rules take every command.
TEST_F(Optimizer, TheStageMovesAUnitIntoRangeAndFires) {
    XUnit* own = board.Unit(0, {4, 2}, true, 4);
    XUnit* foe = board.Unit(13, {4, 8}, false, 0, 1, 4);
    ai2Tactic tactic;
    tactic.Setup(board.game, [this](XBasicCmdPtr c) { return board.Sink(std::move(c)); });
    tactic.Run(board.Own(), board.Opponents(), plans);
    EXPECT_EQ(board.refused, 0);
    int32_t moves = 0, shots = 0;
    for (const XBasicCmdPtr& c : board.issued) {
        moves += c->GetTypeId() == cmdtype::kMove;
        shots += c->GetTypeId() == cmdtype::kFire;
    }
    EXPECT_GT(moves, 0);
    EXPECT_EQ(shots, 1);
    EXPECT_EQ(HexDistanceBetween(own->pos, {4, 8}), 1);
    EXPECT_LE(foe->hitPoints, 0);
}

}  // namespace
