// The move search's transport steps on small boards: the cargo a transport fetches, boarding of
// units beside their carrier, the goals of transports with and without cargo, and the advance
// along a safe path, which leaves the move a step to go on with.
#include "ai/tactics/transport/transport_optimizer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ai/tactics/transport/transport_special_ops.h"
#include "ai/tests/tactics/tactic_test_support.h"
#include "model/game_phases.h"
#include "model/grid/hex_distance.h"
#include "model/units/unit_desc.h"

namespace {

// These are type ids, the numbers Board::Unit and logic_getUnitDescP take, and not kinds. For the
// transport both happen to be 6, but type 32 is of kind 18, so the two must not be swapped.
constexpr int32_t kOptTestInfantry = 0;
constexpr int32_t kOptTestTransport = 6;  // kind 6
constexpr int32_t kOptTestOpen = 32;      // kind 18

// A transport record with cargo records as the stage gives them.
struct Group {
    // Record 0 must be the transport, because Cargo writes its slots there. The records point at
    // units and value grids held by the Board they came from, so that board has to outlive the
    // group, and calling its Records() again would free the grids.
    std::vector<ai2TacticUnit> records;
    // Links both sides: the transport's slot gets the cargo's resource, its index in records, its
    // order and its hex, and the cargo gets its carrier and its action at step 0. The count only
    // grows, to slot + 1, so filling slot 1 first gives a count of 2 with slot 0 still at its
    // defaults. Since the slot stores an index, records must not be reordered afterwards.
    void Cargo(size_t c, int32_t slot, int32_t action, int32_t order, XPOS hex) {
        ai2TacticUnit& t = records[0];
        const auto s = static_cast<size_t>(slot);
        t.cargoCount = std::max(t.cargoCount, slot + 1);
        t.cargoResource[s] = records[c].resource;
        t.cargoEntry[s] = static_cast<int32_t>(c);
        t.cargoOrder[s] = order;
        t.cargoHex[s] = hex;
        records[c].carrier = t.resource;
        records[c].stepRecord[0].action = action;
    }
};

// A transport of the type on the hex with one infantry aboard it, in combat; its records with
// the infantry as its cargo in slot 0.
Group Loaded(tactictest::Board& b, int32_t type, XPOS at) {
    b.game.SetPhase(kPhaseCombat);
    XUnit* t = b.Unit(type, at, true, 0);
    // AddCarried bypasses Board::Unit, so the side and the entry in ownUnits are set by hand;
    // without that entry Records() would build no record for the infantry. Id 50 keeps clear of
    // the ids the board hands out from 1 upwards.
    XUnit* cargo = gametest::AddCarried(b.game, kOptTestInfantry, 50, *t);
    cargo->side = 1;
    b.ownUnits.push_back(std::make_unique<ai2RealUnit>(cargo, true, false));
    // Records() follows the order of ownUnits, which makes the transport record 0 and the infantry
    // record 1 as long as the caller passes a board with no own units yet.
    Group g{b.Records()};
    g.Cargo(1, 0, kActionLoaded, 0, at);
    return g;
}

// Each row builds a transport and two infantry, fills the slots as the row says, and checks both
// results of one call: the returned code and the goal hex left in the transport's record.
TEST(TransportCargoCode, TheTransportFetchesTheCargoThatComesFirstOrMovesOnWithWhatIsAboard) {
    struct Case {
        const char* name;
        int32_t transportType;
        int32_t actions[2];  // the two cargo records' actions (-1: not the transport's cargo)
        int32_t orders[2];
        bool secondHasSlot;  // the second record holds a slot of the transport
        bool purchaseInSlot2;
        // A waiting unit is answered with its slot: with orders 7 and 5 in slots 0 and 1 the lower
        // one wins, giving code 1 and the hex of the second infantry, (3, 3). With nobody to fetch
        // the code is -1 if something is aboard and -3 if there is no cargo, and the goal stays
        // kNoPos. The row of kind 18 differs: it expects 0 although the goal is the hex of the
        // unit in slot 1, so 0 cannot be read as a slot there.
        int32_t code;
        XPOS goal;
    } cases[] = {
        {"one aboard, none waiting", kOptTestTransport, {kActionLoaded, -1}, {0, 0}, true, false, -1, kNoPos},
        {"two waiting: the lower order", kOptTestTransport, {kActionNone, kActionNone}, {7, 5}, true, false, 1, {3, 3}},
        {"no cargo", kOptTestTransport, {-1, -1}, {0, 0}, true, false, -3, kNoPos},
        {"kind 18 with cargo aboard", kOptTestOpen, {kActionLoaded, kActionNone}, {0, 4}, true, false, 0, {3, 3}},
        {"aboard first, then one waiting", kOptTestTransport, {kActionToLoad, kActionNone}, {0, 9}, true, false, 1,
         {3, 3}},
        {"a waiting unit without a slot", kOptTestTransport, {-1, -1}, {0, 2}, false, false, -3, kNoPos},
        {"a purchase comes first", kOptTestTransport, {kActionNone, -1}, {3, 0}, true, true, 2, {5, 5}},
    };
    for (const Case& c : cases) {
        tactictest::Board board(10, 10, 2);
        board.Unit(c.transportType, {1, 1}, true, 0);
        board.Unit(kOptTestInfantry, {2, 2}, true, 1);
        board.Unit(kOptTestInfantry, {3, 3}, true, 1);
        Group g{board.Records()};
        for (size_t k = 0; k < 2; ++k) {
            if (c.actions[k] < 0) continue;
            g.Cargo(k + 1, static_cast<int32_t>(k), c.actions[k], c.orders[k], g.records[k + 1].Hex());
        }
        // The record names the transport as its carrier, but no slot points back at it. The
        // expected -3, the same as for no cargo at all, shows that the choice goes by the
        // transport's slots and not by the carrier links.
        if (!c.secondHasSlot) {
            g.records[2].carrier = g.records[0].resource;
            g.records[2].stepRecord[0].action = kActionNone;
        }
        // The purchase has no record, so its slot is filled directly. Its order 1 beats the 3 of
        // the infantry in slot 0, which gives code 2 and goal (5, 5). The count of 3 also takes in
        // slot 1, which this row leaves at its defaults.
        if (c.purchaseInSlot2) {
            g.records[0].cargoCount = 3;
            g.records[0].cargoIsPurchase[2] = 1;
            g.records[0].cargoOrder[2] = 1;
            g.records[0].cargoHex[2] = {5, 5};
        }
        EXPECT_EQ(ai2PickCargoCode(0, g.records), c.code) << c.name;
        EXPECT_EQ(g.records[0].goalHex, c.goal) << c.name;
    }
}

// Boarding costs ten points, whatever the unit has left. In these coordinates a step straight down
// a column adds 2 to y, so (4, 6) is beside (4, 4) and (4, 8) is two hexes away.
TEST(TransportBoarding, AUnitBesideItsCarrierBoardsWithAtLeastTenPointsLeft) {
    struct Case {
        XPOS unitAt;
        int32_t points;
        int32_t action;
        bool boards;
    } cases[] = {
        {{4, 6}, 10, kActionNone, true},     // beside, exactly ten: boards with none left
        {{4, 6}, 20, kActionNone, true},     // beside, twenty: boards with ten left
        {{4, 6}, 9, kActionNone, false},     // too few points
        {{4, 8}, 30, kActionNone, false},    // two hexes away
        {{4, 4}, 30, kActionNone, false},    // on the carrier's hex
        {{4, 6}, 30, kActionLoaded, false},  // already aboard
    };
    for (const Case& c : cases) {
        tactictest::Board board(10, 10, 2);
        board.Unit(kOptTestTransport, {4, 4}, true, 0);
        board.Unit(kOptTestInfantry, c.unitAt, true, 1);
        std::vector<ai2TacticUnit> r = board.Records();
        r[1].carrier = r[0].resource;
        r[1].movePoints[0] = c.points;
        r[1].stepRecord[0].action = c.action;
        EXPECT_EQ(ai2BoardAdjacentCarriers(r), c.boards) << c.points << " " << c.unitAt.y;
        // A refused boarding must leave the record as it was, both in position and in points.
        if (!c.boards) {
            EXPECT_EQ(r[1].path[0], c.unitAt);
            EXPECT_EQ(r[1].movePoints[0], c.points);
            continue;
        }
        EXPECT_EQ(r[1].ActionAt(0), kActionToLoad);
        // The step record keeps the hex the unit boarded from, while its path entry for the same
        // step is overwritten with the carrier's hex. With 20 points it boards from (4, 6), stands
        // on (4, 4) and has 10 left, still at step 0.
        EXPECT_EQ(r[1].stepRecord[0].hex, c.unitAt);
        EXPECT_EQ(r[1].path[0], XPOS(4, 4));
        EXPECT_EQ(r[1].movePoints[0], c.points - 10);
        EXPECT_EQ(r[1].CodeAt(0), kCodeNoFire);
    }
}

// Drives whole transport steps through a context. The tests that build a fresh board for each case
// still take the threat, blocked and plan grids from here, so such a board must also be kW by kH.
// Every unit gets the same plan grid, which a test shapes before the call.
class TransportSteps : public ::testing::Test {
protected:
    void SetUp() override { board.game.SetPhase(kPhaseCombat); }
    ai2TransportContext Context(std::vector<ai2TacticUnit>& r) {
        output.assign(static_cast<size_t>(kW * kH), ai2AssignCell{});
        return ai2TransportContext{board.game.GetGrid(), ops,     store,  r,       enemies,
                                   threat,               blocked, blocked, blocked, output,
                                   [this](const ai2TacticUnit&) { return &plan; }};
    }
    static constexpr int32_t kW = 12;
    // The board is tall because a step down a column adds 2 to y: from (4, 4) to (4, 46) is only
    // 21 hexes.
    static constexpr int32_t kH = 48;
    tactictest::Board board{kW, kH, 2};
    ai2TrnSpecOpp ops{board.game, [this](XBasicCmdPtr c) { return board.Sink(std::move(c)); }};
    ai2MoveStorage store;
    std::vector<ai2TacticEnemy> enemies;
    XIntGrid threat{kW, kH, 0};
    XByteGrid blocked{kW, kH, 0};
    XIntGrid plan{kW, kH, 0};
    std::vector<ai2AssignCell> output;
};

TEST_F(TransportSteps, ATransportWithNothingToDeliverKeepsToTheLeastThreatenedHexItReaches) {
    board.Unit(kOptTestTransport, {4, 4}, true, 0);
    board.Unit(kOptTestInfantry, {8, 20}, true, 1);
    std::vector<ai2TacticUnit> r = board.Records();
    Group g{r};
    g.Cargo(1, 0, kActionNone, 0, {8, 20});
    g.records[1].movePoints[0] = 10;  // too few to be picked up on the way
    // Starts from a code other than the expected one, so the -3 checked below must have been
    // written by the call.
    g.records[0].stepCode[0] = -1;
    // With 50 everywhere else, the two zero hexes are the only ones that stand out. The near one
    // must win; picking (4, 40) would mean that reach was ignored.
    threat.Fill(50);
    threat.At(5, 7) = 0;  // two steps away
    threat.At(4, 40) = 0;  // out of reach
    ai2TransportContext c = Context(g.records);
    ai2OptimizeTransports(c);
    EXPECT_EQ(g.records[0].CodeAt(0), -3);
    EXPECT_EQ(g.records[0].goalHex, XPOS(5, 7));
}

TEST_F(TransportSteps, ATransportWhoseCargoLandsFarAwayMovesOnTowardsIt) {
    // The cargo's plan leads to the far end of the board.
    for (int32_t y = 0; y < kH; ++y)
        for (int32_t x = 0; x < kW; ++x) plan.At(x, y) = 10 * HexDistance(x, y, 4, 46);
    Group g = Loaded(board, kOptTestTransport, {4, 4});
    g.records[1].stepCode[0] = kCodeBoard;
    g.records[1].movePoints[0] = 30;
    g.records[0].stepCode[0] = -1;
    ai2TransportContext c = Context(g.records);
    ai2OptimizeTransports(c);
    EXPECT_EQ(g.records[0].CodeAt(0), -1);
    const XPOS goal = g.records[0].goalHex;
    ASSERT_TRUE(board.game.GetGrid().IsValidPos(goal));
    // The bound comes to 7 hexes: three steps for the cargo's 30 points at ten each, plus 4.
    // Together with the next check, the goal lies well away from the start and yet closer to (4,
    // 46) than the 21 hexes the transport begins with.
    EXPECT_GT(HexDistanceBetween(goal, {4, 4}), 30 / 10 + 4);
    EXPECT_LT(HexDistanceBetween(goal, {4, 46}), HexDistanceBetween({4, 4}, {4, 46}));
}

TEST_F(TransportSteps, ATransportNearItsCargosObjectiveSetsItDownOrStopsWhereItLands) {
    // The cargo's plan leads to (4, 12), four hexes off. Where the cargo is worth something on the
    // way, a special operation sets it down; where it is worth nothing anywhere, the transport
    // stops where the cargo, set down beside it, gets closest to the objective.
    struct Case {
        // The value at the objective, from which ten is taken for each hex of distance. With 100
        // the start, four hexes off, is still worth 60; with 0 the objective itself is worth 0 and
        // every other hex less.
        double worthAtObjective;
        bool operation;
    } cases[] = {{100.0, true}, {0.0, false}};
    const XPOS objective{4, 12};
    for (int32_t y = 0; y < kH; ++y)
        for (int32_t x = 0; x < kW; ++x) plan.At(x, y) = 10 * HexDistance(x, y, objective.x, objective.y);
    for (const Case& k : cases) {
        // The fixture's ops is bound to the fixture's own board, so each case needs its own board,
        // operation search and output cells, or results of one case would carry over into the
        // next.
        tactictest::Board fresh(kW, kH, 2);
        Group g = Loaded(fresh, kOptTestTransport, {4, 4});
        ai2TacticUnit& rider = g.records[1];
        rider.stepCode[0] = kCodeBoard;
        rider.movePoints[0] = 30;
        for (int32_t y = 0; y < kH; ++y)
            for (int32_t x = 0; x < kW; ++x)
                rider.valueGrid->At(x, y) = k.worthAtObjective - 10.0 * HexDistance(x, y, 4, 12);
        g.records[0].stepCode[0] = -1;
        ai2TrnSpecOpp fops(fresh.game, [&](XBasicCmdPtr cmd) { return fresh.Sink(std::move(cmd)); });
        std::vector<ai2AssignCell> out(static_cast<size_t>(kW * kH));
        ai2TransportContext c{fresh.game.GetGrid(), fops, store, g.records, enemies, threat, blocked, blocked,
                              blocked,              out,  [this](const ai2TacticUnit&) { return &plan; }};
        ai2OptimizeTransports(c);
        if (k.operation) {
            // Both records must name the variant, the transport's and the rider's, and the chosen
            // variant must end with the unloading.
            EXPECT_EQ(g.records[0].VariantAt(0), 1);
            EXPECT_EQ(rider.VariantAt(0), 1);
            ASSERT_FALSE(fops.BestVariant().empty());
            EXPECT_EQ(fops.BestVariant().back().type, kTrnUnload);
            continue;
        }
        EXPECT_EQ(g.records[0].VariantAt(0), 0);
        EXPECT_EQ(g.records[0].CodeAt(0), -2);
        const XPOS stop = g.records[0].goalHex;
        ASSERT_TRUE(fresh.game.GetGrid().IsValidPos(stop));
        EXPECT_LE(HexDistanceBetween(stop, {4, 4}), 3);
        // The start is itself four hexes from the objective, so this bound rules out a stop that
        // takes the cargo farther away, but it accepts staying put.
        EXPECT_LE(HexDistanceBetween(stop, objective), 4);
    }
}

// The node count of the special operations tells whether a delivery search ran. An enemy at (4,
// 10) is three hexes from the transport and none is made; at (4, 44) it is twenty hexes away and
// the search runs.
TEST_F(TransportSteps, ACargoThatCanStrikeFromWhereTheTransportGetsMakesNoDeliverySearch) {
    struct Case {
        XPOS enemyAt;
        bool searched;
    } cases[] = {{{4, 10}, false}, {{4, 44}, true}};
    for (const Case& k : cases) {
        tactictest::Board fresh(kW, kH, 2);
        // This changes the shared unit description, not just this board's unit. It has to be
        // repeated after each board is built, because the destructor of the previous case's board
        // resets the descriptions.
        logic_getUnitDescP(kOptTestOpen)->ability = 0;
        Group g = Loaded(fresh, kOptTestOpen, {4, 4});
        fresh.Unit(kOptTestInfantry, k.enemyAt, false, 1);
        g.records[0].pairingRole = 4;
        g.records[0].stepRecord[0].variant = 0;
        std::vector<ai2TacticEnemy> foes = fresh.Enemies();
        foes[0].hpAfterFire = 10;
        ai2TrnSpecOpp fops(fresh.game, [&](XBasicCmdPtr cmd) { return fresh.Sink(std::move(cmd)); });
        std::vector<ai2AssignCell> out(static_cast<size_t>(kW * kH));
        ai2TransportContext c{fresh.game.GetGrid(), fops, store, g.records, foes, threat, blocked, blocked,
                              blocked,              out,  [this](const ai2TacticUnit&) { return &plan; }};
        ai2OptimizeTransports(c);
        EXPECT_EQ(fops.NodeCount() > 0, k.searched) << k.enemyAt.y;
    }
}

// The advance is bounded twice. The 30 points pay for three steps of ten, and the current step may
// not go beyond 13: from 0 all three fit, from 11 only two, from 12 one, and from 13 none.
TEST_F(TransportSteps, AnAdvanceLeavesTheMoveAStepToGoOnWith) {
    struct Case {
        int32_t step;  // the transport's current step
        int32_t added;
    } cases[] = {{0, 3}, {11, 2}, {12, 1}, {13, 0}};
    for (const Case& k : cases) {
        tactictest::Board fresh(kW, kH, 2);
        Group g = Loaded(fresh, kOptTestTransport, {4, 4});
        ai2TacticUnit& tr = g.records[0];
        ai2TacticUnit& rider = g.records[1];
        // Gives both units a history of standing on (4, 4) up to the current step, since the
        // advance goes on from the entries at that step. The points are read before the loop and
        // copied to each step; the rider's are then set to 30 at the last one.
        for (ai2TacticUnit* u : {&tr, &rider}) {
            const int32_t mp = u->movePoints[0];
            u->currentStep = k.step;
            for (int32_t s = 0; s <= k.step; ++s) {
                u->path[static_cast<size_t>(s)] = {4, 4};
                u->movePoints[static_cast<size_t>(s)] = mp;
            }
        }
        rider.movePoints[static_cast<size_t>(k.step)] = 30;
        rider.stepCode[static_cast<size_t>(k.step)] = kCodeBoard;
        tr.stepCode[static_cast<size_t>(k.step)] = -1;
        // Eighteen hexes away, so the goal cannot be reached in three steps and the points or the
        // step limit decide how far the transport gets.
        tr.goalHex = {4, 40};
        tr.forcedHex = {5, 5};
        ai2TrnSpecOpp fops(fresh.game, [&](XBasicCmdPtr cmd) { return fresh.Sink(std::move(cmd)); });
        std::vector<ai2AssignCell> out(static_cast<size_t>(kW * kH));
        ai2TransportContext c{fresh.game.GetGrid(), fops, store, g.records, enemies, threat, blocked, blocked,
                              blocked,              out,  [this](const ai2TacticUnit&) { return &plan; }};
        ai2AdvanceTransports(c);
        EXPECT_EQ(tr.currentStep, k.step + k.added) << k.step;
        EXPECT_EQ(tr.hopCount[static_cast<size_t>(k.step)], k.added) << k.step;
        EXPECT_EQ(c.changed, k.added > 0) << k.step;
        // The forced hex is cleared only by an advance that adds steps. At step 13 nothing is
        // added, and the record keeps (5, 5).
        EXPECT_EQ(tr.forcedHex, k.added > 0 ? kNoPos : XPOS(5, 5)) << k.step;
        EXPECT_EQ(rider.Hex(), tr.Hex()) << k.step;  // the cargo rides along
        if (k.added > 0) {
            EXPECT_EQ(tr.PointsNow(), 30 - 10 * k.added) << k.step;
            EXPECT_GT(tr.Hex().y, 4) << k.step;
        }
        // The move can still take its next step.
        ai2Move move(fresh.game.GetGrid(), blocked, store);
        move.open = g.records;
        EXPECT_TRUE(move.Evaluate(nullptr, false, false, nullptr)) << k.step;
    }
}

}  // namespace

namespace {

// A transport scored at a stop stands on no hex (its path starts with no position). A unit on no
// hex takes no part in the assignment of destinations: the others get theirs and the search ends.
TEST(TransportStopScoring, AnAssignmentWithAUnitOnNoHexEnds) {
    tactictest::Board board(10, 10, 2);
    board.Unit(kOptTestTransport, {4, 4}, true, 0);
    board.Unit(kOptTestInfantry, {6, 6}, true, 1);
    std::vector<ai2TacticUnit> r = board.Records();
    r[0].path[0] = kNoPos;
    XByteGrid blocked(10, 10, 0);
    ai2MoveStorage store;
    ai2Move move(board.game.GetGrid(), blocked, store);
    move.open = r;
    std::vector<XPosList> lists(2);
    // One list of candidate hexes per unit, in the order of the records. The transport's stays
    // empty; both candidates of the infantry have x = 6, so the check below accepts either of
    // them.
    lists[1] = {{6, 6}, {6, 8}};
    std::vector<ai2AssignCell> out;
    EXPECT_TRUE(move.AssignDestinations(lists, out, {8, 8}));
    EXPECT_EQ(move.open[1].assignedHex.x, 6);
}

}  // namespace
