// Transport special operations on small boards: the pick-up search gathers waiting cargo, the
// delivery search sets cargo down (only a kind-18 transport may stay loaded), the node bound ends
// a search that would run on, recorded variants are written into the records and issued as
// commands the rules take, and the other units make room or the variant is refused.
#include "ai/tactics/transport/transport_special_ops.h"

#include <gtest/gtest.h>

#include "ai/base/kind_tables.h"
#include "ai/tests/tactics/tactic_test_support.h"
#include "model/commands/command_types.h"
#include "model/game_phases.h"
#include "model/grid/hex_distance.h"
#include "model/units/unit_desc.h"

namespace {

// Exercises the transport search against a small real game, so that records, recorded variants and
// issued commands can be compared with where the units end up. Units placed on a board become
// records, and a transport's record and its cargo's record are tied together by index. A search
// over those records leaves a best variant, TakeBestVariant numbers it, ApplyToUnits writes its
// outcome into the records, and IssueVariant sends its commands to the board's sink, in that
// order. Fixed layouts check single rules with exact numbers, while seeded random boards check
// that game and records agree after issuing.
constexpr int32_t kSpecTestInfantry = 0;   // kind 0
constexpr int32_t kSpecTestTransport = 6;  // kind 6, carries two
constexpr int32_t kSpecTestOpen = 32;      // kind 18, carries one

class SpecialOps : public ::testing::Test {
protected:
    void SetUp() override {
        board.game.SetPhase(kPhaseCombat);
        // The write goes through a descriptor pointer fetched by unit type, not through a unit, so
        // it has to precede the searches that depend on it.
        logic_getUnitDescP(kSpecTestOpen)->ability = 0;  // a kind-18 transport that drives on land
    }
    std::vector<ai2TacticUnit> Records() {
        std::vector<ai2TacticUnit> r = board.Records();
        // With the value grids zeroed, a score reflects only the values a test puts in afterwards.
        for (ai2TacticUnit& u : r) u.valueGrid->Fill(0.0);
        return r;
    }
    // The cargo in record c belongs to the transport in record t (slot = its order).
    static void Assign(std::vector<ai2TacticUnit>& r, size_t t, size_t c, int32_t action) {
        // The link is stored in both directions, as resource and as index into r, so r must not be
        // reordered after the call. The slot is the old cargoCount: the first cargo assigned gets
        // slot 0 and leaves the count at 1. The caller must stay within the number of cargo slots,
        // as nothing here checks it.
        ai2TacticUnit& tr = r[t];
        const auto slot = static_cast<size_t>(tr.cargoCount++);
        tr.cargoResource[slot] = r[c].resource;
        tr.cargoEntry[slot] = static_cast<int32_t>(c);
        r[c].carrier = tr.resource;
        r[c].carrierEntry = static_cast<int32_t>(t);
        r[c].stepRecord[0].action = action;
        // A unit counted as aboard also carries the boarding code in its step; for the other
        // actions the code stays as the records had it.
        if (action == kActionLoaded) r[c].stepCode[0] = kCodeBoard;
    }
    ai2TrnSpecOpp Ops() {
        // The lambda holds a pointer to the fixture, so the returned object must not be used after
        // the test ends. Commands land in board.Sink, where the tests read the issued list and the
        // refused count.
        return ai2TrnSpecOpp(board.game, [this](XBasicCmdPtr c) { return board.Sink(std::move(c)); });
    }
    tactictest::Board board{16, 16, 2};
    // All zero means no hex is blocked. The size has to match the board's 16 by 16.
    XByteGrid blocked{16, 16, 0};
    std::vector<ai2TacticEnemy> enemies;
};

TEST_F(SpecialOps, APickUpDrivesBesideTheWaitingCargoLoadsItAndIssuesCommandsTheRulesTake) {
    XUnit* transport = board.Unit(kSpecTestTransport, {4, 4}, true, 0);
    XUnit* cargo = board.Unit(kSpecTestInfantry, {4, 8}, true, 1);
    std::vector<ai2TacticUnit> r = Records();
    Assign(r, 0, 1, kActionNone);
    ai2TrnSpecOpp ops = Ops();
    ASSERT_TRUE(ops.SearchPickUp(0, r, enemies, blocked));
    // A copy, because the variant is still compared with the game after TakeBestVariant and
    // IssueVariant have run.
    const ai2TrnOpList best = ops.BestVariant();
    ASSERT_GE(best.size(), 2u);
    EXPECT_EQ(best.front().type, kTrnMove);
    EXPECT_EQ(best.back().type, kTrnLoad);
    EXPECT_EQ(best.back().unit, r[1].resource);
    EXPECT_EQ(HexDistanceBetween(best.back().hex, {4, 8}), 1);
    // Lower scores are better here: a gain counts as a negative number.
    EXPECT_LE(ops.BestScore(), -1.0);

    ops.TakeBestVariant();
    // Checked before ApplyToUnits, so the variant number and the operation hexes must already be
    // in place once the variant is taken. The first variant taken gets number 1, in the
    // transport's record and in the cargo's.
    EXPECT_EQ(r[0].VariantAt(0), 1);
    EXPECT_EQ(r[1].VariantAt(0), 1);
    EXPECT_EQ(ops.OperationHexes().At(4, 8), 1);
    ops.ApplyToUnits(r);
    EXPECT_EQ(r[1].path[0], r[0].path[0]);  // aboard on the transport's hex
    EXPECT_EQ(r[1].movePoints[0], 20);      // 30 less the boarding
    EXPECT_EQ(r[1].ActionAt(0), kActionLoaded);
    EXPECT_EQ(r[1].CodeAt(0), kCodeBoard);
    // Loading changes the action of the cargo's step; the transport's own action stays as it was.
    EXPECT_EQ(r[0].ActionAt(0), kActionNone);
    ASSERT_EQ(ops.RecordedVariants().size(), 1u);

    ops.IssueVariant(1);
    EXPECT_EQ(board.refused, 0);
    EXPECT_EQ(cargo->baseId, transport->id);
    EXPECT_EQ(transport->pos, best.back().hex);
    // The marks go into a grid the caller owns, and they can still be had after the variant was
    // issued, so issuing does not drop the recorded variant.
    XByteGrid marks(16, 16, 0);
    ops.MarkRecordedHexes(marks);
    EXPECT_EQ(marks.At(best.back().hex), 1);
}

TEST_F(SpecialOps, APickUpIsNotSearchedWhenItCannotOrNeedNotBe) {
    struct Case {
        const char* name;
        XPOS cargoAt;
        int32_t action;   // the cargo's action now
        int32_t variant;  // the transport step's variant number
        int32_t cargoPoints;
        // Separates the two ways to fail: false means the search gave up before visiting a node,
        // true means it looked through nodes and found nothing worth doing. SearchPickUp returns
        // false in both.
        bool searched;
    } cases[] = {
        {"cargo aboard", {4, 8}, kActionLoaded, 0, 30, false},
        {"cargo boarding", {4, 8}, kActionToLoad, 0, 30, false},
        {"step in a variant", {4, 8}, kActionNone, 2, 30, false},
        {"cargo out of reach: only losses", {4, 20}, kActionNone, 0, 30, true},
        {"cargo with 9 points cannot board", {4, 8}, kActionNone, 0, 9, true},
    };
    for (const Case& c : cases) {
        // 24 rows instead of 16, so that the cargo at {4, 20} stands on the board yet too far off;
        // the blocked grid below has the same size.
        tactictest::Board fresh(16, 24, 2);
        fresh.Unit(kSpecTestTransport, {4, 4}, true, 0);
        fresh.Unit(kSpecTestInfantry, c.cargoAt, true, 1);
        std::vector<ai2TacticUnit> r = fresh.Records();
        for (ai2TacticUnit& u : r) u.valueGrid->Fill(0.0);
        Assign(r, 0, 1, c.action);
        // Any cargo state set by Assign is kept, since Assign leaves the variant number alone.
        r[0].stepRecord[0].variant = c.variant;
        // Boarding costs 10 points, as the 30 that become 20 in the test above show, so 9 is one
        // short.
        r[1].movePoints[0] = c.cargoPoints;
        ai2TrnSpecOpp ops(fresh.game, [&](XBasicCmdPtr cmd) { return fresh.Sink(std::move(cmd)); });
        XByteGrid none(16, 24, 0);
        EXPECT_FALSE(ops.SearchPickUp(0, r, enemies, none)) << c.name;
        // The node count is what tells an early refusal from a search without result.
        EXPECT_EQ(ops.NodeCount() > 0, c.searched) << c.name;
    }
}

TEST_F(SpecialOps, OnlyAKind18TransportEndsADeliveryWithItsCargoStillAboard) {
    struct Case {
        int32_t type;
        bool staysLoaded;
        double score;
    } cases[] = {
        {kSpecTestOpen, true, -5.0},       // the cargo is worth 5 on the transport's hex
        {kSpecTestTransport, false, -4.0},  // set down beside it: 5 less the plain hex's -1
    };
    for (const Case& c : cases) {
        tactictest::Board fresh(16, 16, 2);
        fresh.game.SetPhase(kPhaseCombat);
        logic_getUnitDescP(kSpecTestOpen)->ability = 0;
        XUnit* t = fresh.Unit(c.type, {6, 6}, true, 0);
        XUnit* cargo = gametest::AddCarried(fresh.game, kSpecTestInfantry, 50, *t);
        cargo->side = 1;
        // AddCarried puts the unit into the game but not into the board's list, so it is added by
        // hand. That must come after the transport and before Records(), as Assign below expects
        // the transport at index 0 and the cargo at index 1.
        fresh.ownUnits.push_back(std::make_unique<ai2RealUnit>(cargo, true, false));
        std::vector<ai2TacticUnit> r = fresh.Records();
        r[1].valueGrid->Fill(5.0);
        r[1].movePoints[0] = 30;
        Assign(r, 0, 1, kActionLoaded);
        ai2TrnSpecOpp ops(fresh.game, [&](XBasicCmdPtr cmd) { return fresh.Sink(std::move(cmd)); });
        XByteGrid none(16, 16, 0);
        XIntGrid threat(16, 16, 0);
        // One cell for each of the 256 grid places.
        std::vector<ai2AssignCell> output(16 * 16);
        ASSERT_TRUE(ops.SearchDelivery(0, r, enemies, none, none, threat, output)) << c.type;
        EXPECT_DOUBLE_EQ(ops.BestScore(), c.score) << c.type;
        const ai2TrnOpList& best = ops.BestVariant();
        // An empty variant is a valid result of a successful delivery search: staying loaded
        // scored best, at -5 for a value of 5. A caller therefore has to test for it before
        // issuing anything.
        EXPECT_EQ(best.empty(), c.staysLoaded) << c.type;
        if (!c.staysLoaded) {
            ASSERT_EQ(best.size(), 1u);
            EXPECT_EQ(best[0].type, kTrnUnload);
            EXPECT_EQ(HexDistanceBetween(best[0].hex, {6, 6}), 1);
        }
    }
}

TEST_F(SpecialOps, ASearchStopsAtAMillionLevelsWithTheBestVariantSoFar) {
    XUnit* t = board.Unit(kSpecTestTransport, {8, 8}, true, 0);
    XUnit* cargo = gametest::AddCarried(board.game, kSpecTestInfantry, 50, *t);
    cargo->side = 1;
    board.ownUnits.push_back(std::make_unique<ai2RealUnit>(cargo, true, false));
    struct Case {
        int32_t points;
        bool bounded;
    } cases[] = {{10, false}, {400, true}};
    for (const Case& c : cases) {
        // Records are built anew for each case from the same board. That works because nothing is
        // issued here, so the cargo is still aboard for the second case.
        std::vector<ai2TacticUnit> r = Records();
        r[1].valueGrid->Fill(2.0);
        r[1].movePoints[0] = 30;
        // The points set the depth: 10 let the search run out by itself in under 1000 nodes, 400
        // let it go on until the bound ends it.
        r[0].movePoints[0] = c.points;
        Assign(r, 0, 1, kActionLoaded);
        ai2TrnSpecOpp ops = Ops();
        XIntGrid threat(16, 16, 0);
        // Every hex gains 3 (a worthless assignment elsewhere), so that every move pays off and
        // the search dives as deep as the transport's points allow.
        std::vector<ai2AssignCell> output(16 * 16, ai2AssignCell{-3.0, 0});
        EXPECT_TRUE(ops.SearchDelivery(0, r, enemies, blocked, blocked, threat, output));
        if (c.bounded) {
            // Exact equality: the count stops on the bound and does not run past it while the
            // recursion unwinds.
            EXPECT_EQ(ops.NodeCount(), ai2TrnSpecOpp::kMaxNodes);
        } else {
            EXPECT_LT(ops.NodeCount(), 1000);
        }
        // Holds for the bounded case too, so a search that is cut off must keep the best variant
        // it had found by then.
        EXPECT_FALSE(ops.BestVariant().empty());
    }
}

TEST_F(SpecialOps, VariantNumbersIssueTheirOwnRecordedVariantOnly) {
    XUnit* t1 = board.Unit(kSpecTestTransport, {2, 2}, true, 0);
    board.Unit(kSpecTestInfantry, {2, 6}, true, 1);
    XUnit* t2 = board.Unit(kSpecTestTransport, {10, 2}, true, 0);
    XUnit* c2 = board.Unit(kSpecTestInfantry, {10, 6}, true, 1);
    std::vector<ai2TacticUnit> r = Records();
    Assign(r, 0, 1, kActionNone);
    Assign(r, 2, 3, kActionNone);
    ai2TrnSpecOpp ops = Ops();
    // The indexes are those of the two transports, with each one's cargo right behind it. The
    // second search runs over records the first variant has already changed, and the variants get
    // the numbers 1 and 2.
    for (int32_t t : {0, 2}) {
        ASSERT_TRUE(ops.SearchPickUp(t, r, enemies, blocked)) << t;
        ops.TakeBestVariant();
        ops.ApplyToUnits(r);
    }
    ASSERT_EQ(ops.RecordedVariants().size(), 2u);
    // Neither 0 nor 7 names one of the two recorded variants, so neither call may issue a command.
    ops.IssueVariant(0);
    ops.IssueVariant(7);
    EXPECT_TRUE(board.issued.empty());
    ops.IssueVariant(2);
    ASSERT_FALSE(board.issued.empty());
    for (const XBasicCmdPtr& c : board.issued) {
        const int32_t unit = c->GetActiveUnit();
        EXPECT_TRUE(unit == t2->id || unit == c2->id) << unit;
    }
    EXPECT_EQ(c2->baseId, t2->id);
    EXPECT_EQ(t1->pos, XPOS(2, 2));
    EXPECT_EQ(board.refused, 0);
    // Applying with nothing pending spends no variant number.
    ops.ApplyToUnits(r);
    EXPECT_EQ(ops.RecordedVariants().size(), 2u);
    ops.Reset();
    EXPECT_TRUE(ops.RecordedVariants().empty());
}

TEST_F(SpecialOps, OtherUnitsMakeRoomForAVariantOrItIsNotPossible) {
    struct Case {
        int32_t blockerPoints;
        bool possible;
    } cases[] = {{30, true}, {0, false}};
    for (const Case& c : cases) {
        tactictest::Board fresh(16, 16, 2);
        fresh.Unit(kSpecTestTransport, {4, 4}, true, 0);
        fresh.Unit(kSpecTestInfantry, {4, 6}, true, 1);
        std::vector<ai2TacticUnit> r = fresh.Records();
        for (ai2TacticUnit& u : r) u.valueGrid->Fill(0.0);
        // The second unit is not assigned as cargo; it merely stands on {4, 6}, the hex the
        // transport is to enter. With 30 points it can step aside, with 0 it cannot.
        r[1].movePoints[0] = c.blockerPoints;
        ai2TrnSpecOpp ops(fresh.game, [&](XBasicCmdPtr cmd) { return fresh.Sink(std::move(cmd)); });
        // A search over these records gives the check its records; the variant is made by hand.
        XByteGrid none(16, 16, 0);
        ops.SearchPickUp(0, r, enemies, none);
        const ai2TrnOpList variant{{r[0].resource, 0, -1, nullptr, {4, 6}, kTrnMove}};
        ai2MoveStorage store;
        EXPECT_EQ(ops.IsPossible(variant, none, nullptr, store), c.possible) << c.blockerPoints;
        if (!c.possible) continue;
        // The forced hexes run parallel to the records: entry i belongs to r[i], and kNoPos means
        // the unit need not give way.
        ASSERT_EQ(ops.ForcedHexes().size(), r.size());
        const XPOS forced = ops.ForcedHexes()[1];
        EXPECT_TRUE(fresh.game.GetGrid().IsValidPos(forced));
        EXPECT_NE(forced, XPOS(4, 6));
        EXPECT_EQ(ops.ForcedHexes()[0], kNoPos);
        // Commits what the last IsPossible worked out: the forced hex goes into the blocker's
        // record and is reserved, so that it counts as taken.
        ops.TakeBestVariant();
        EXPECT_EQ(r[1].forcedHex, forced);
        EXPECT_EQ(ops.ReservedHexes().At(forced), 1);
    }
}

}  // namespace

namespace {

// A small deterministic generator for the boards below.
class SpecRandom {
public:
    // Unsigned arithmetic wraps, which spreads neighbouring seeds far apart: seed 1 starts at
    // 2654435762, seed 2 at 1013904227.
    explicit SpecRandom(uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    // Returns a value from 0 to n - 1; n must be above zero. Each call advances the state, so
    // adding or moving a draw changes everything drawn after it for that seed.
    int32_t Next(int32_t n) {
        state_ = state_ * 1103515245u + 12345u;
        // The upper half is used because the low bits of such a generator repeat after short
        // periods.
        return static_cast<int32_t>((state_ >> 16) % static_cast<uint32_t>(n));
    }

private:
    uint32_t state_;
};

// A board of mixed ground (some of it impassable) with units scattered over it.
struct RandomBoard {
    static constexpr int32_t kSize = 14;
    explicit RandomBoard(uint32_t seed) : rnd(seed) {
        // Terrain 2 fills three of the six places and so comes up about half the time. FreeHex
        // rejects 11 as ground to stand on. The draw below must match the number of entries.
        const int32_t terrains[] = {2, 2, 2, 4, 6, 11};
        XHexGrid& grid = board.game.GetGrid();
        for (int32_t y = 0; y < kSize; ++y)
            for (int32_t x = y & 1; x < kSize; x += 2) grid.SetTerrain(x, y, terrains[rnd.Next(6)]);
        board.game.SetPhase(kPhaseCombat);
    }
    // A free hex the units can stand on, within reach of the centre when near is set.
    XPOS FreeHex(XPOS near = kNoPos, int32_t within = 0) {
        XHexGrid& grid = board.game.GetGrid();
        // Draws until a hex fits, so at least one free hex must exist within the given distance,
        // or the loop does not end.
        for (;;) {
            const int32_t y = rnd.Next(kSize);
            // Hexes exist only where x and y are both even or both odd. For y = 5 and a draw of 3,
            // x is 3 * 2 + 1 = 7; the largest x is 13.
            const int32_t x = (rnd.Next(kSize / 2) * 2) + (y & 1);
            // The validity test comes first, as the terrain and unit lookups need a real hex.
            if (!grid.IsValidHex(x, y) || grid.GetTerrainAt({x, y}) == 11 || grid.GetUnitAt(x, y)) continue;
            if (near != kNoPos && HexDistanceBetween(near, {x, y}) > within) continue;
            return {x, y};
        }
    }
    // Every hex a unit of the side stands on.
    XByteGrid Blocked(int32_t except) {
        XByteGrid blocked(kSize, kSize, 0);
        for (const auto& u : board.enemyUnits) blocked.At(u->GetPosition()) = 1;
        // The searching transport is left out, and so are units aboard, since they share their
        // carrier's hex and would block it for the transport.
        for (const auto& u : board.ownUnits)
            if (u->GetUnitId() != except && !u->IsAboard()) blocked.At(u->GetPosition()) = 1;
        return blocked;
    }
    SpecRandom rnd;
    tactictest::Board board{kSize, kSize, 2};
};

// After issuing, the game stands where the records say: the transport on its hex, every loaded
// unit aboard it, every unit set down on its hex, one command per operation.
void ExpectGameFollowsVariant(tactictest::Board& board, const std::vector<ai2TacticUnit>& r,
                              const ai2TrnOpList& variant, const XUnit& transport, uint32_t seed) {
    // Counts everything issued on the board, so it fits only a board on which a single variant was
    // issued.
    EXPECT_EQ(board.issued.size(), variant.size()) << seed;
    EXPECT_EQ(board.refused, 0) << seed;
    // The transport's record must be at index 0, and ApplyToUnits must have run, or this would
    // still be the starting hex. Move operations have no check of their own below; their result is
    // covered here.
    EXPECT_EQ(transport.pos, r[0].Hex()) << seed;
    for (const ai2TrnOperation& op : variant) {
        const XUnit* u = op.unit->GetUnit();
        if (op.type == kTrnLoad) {
            EXPECT_EQ(u->baseId, transport.id) << seed;
        }
        if (op.type == kTrnUnload) {
            EXPECT_EQ(u->pos, op.hex) << seed;
            EXPECT_FALSE(u->carried) << seed;
        }
    }
}

TEST(SpecialOpsRandom, IssuedPickUpsAndDeliveriesAreMovesTheRulesTake) {
    // A search that finds nothing skips the checks, so without these counters the test would pass
    // even if no variant were ever found. At least 7 of the 12 boards must yield one of each sort.
    int32_t pickups = 0, deliveries = 0;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        {
            RandomBoard b(seed);
            XUnit* t = b.board.Unit(kSpecTestTransport, b.FreeHex(), true, 0);
            // One or two, as a kind 6 transport carries two at most. They are placed straight
            // after the transport, so their records are 1 and, with two, 2; the bystanders follow.
            const int32_t members = 1 + b.rnd.Next(2);
            for (int32_t i = 0; i < members; ++i) b.board.Unit(kSpecTestInfantry, b.FreeHex(t->pos, 4), true, 1);
            for (int32_t i = b.rnd.Next(3); i > 0; --i) b.board.Unit(kSpecTestInfantry, b.FreeHex(), true, 1);
            for (int32_t i = b.rnd.Next(3); i > 0; --i) b.board.Unit(13, b.FreeHex(), false, 1);
            std::vector<ai2TacticUnit> r = b.board.Records();
            for (ai2TacticUnit& u : r) u.valueGrid->Fill(0.0);
            for (int32_t i = 0; i < members; ++i) {
                const auto c = static_cast<size_t>(i + 1);
                r[0].cargoResource[static_cast<size_t>(i)] = r[c].resource;
                r[0].cargoEntry[static_cast<size_t>(i)] = i + 1;
                r[c].carrier = r[0].resource;
            }
            r[0].cargoCount = members;
            ai2TrnSpecOpp ops(b.board.game, [&](XBasicCmdPtr c) { return b.board.Sink(std::move(c)); });
            // The search gets no enemy records; it knows of the enemy units only through the
            // blocked grid.
            std::vector<ai2TacticEnemy> none;
            const XByteGrid blocked = b.Blocked(t->id);
            if (ops.SearchPickUp(0, r, none, blocked)) {
                const ai2TrnOpList variant = ops.BestVariant();
                ops.TakeBestVariant();
                ops.ApplyToUnits(r);
                ops.IssueVariant(1);
                ExpectGameFollowsVariant(b.board, r, variant, *t, seed);
                ++pickups;
            }
        }
        {
            // The offset gives the delivery half other ground than the pick-up half of the same
            // seed.
            RandomBoard b(seed + 1000);
            XUnit* t = b.board.Unit(kSpecTestTransport, b.FreeHex(), true, 0);
            XUnit* cargo = gametest::AddCarried(b.board.game, kSpecTestInfantry, 90, *t);
            cargo->side = 1;
            b.board.ownUnits.push_back(std::make_unique<ai2RealUnit>(cargo, true, false));
            for (int32_t i = b.rnd.Next(4); i > 0; --i) b.board.Unit(kSpecTestInfantry, b.FreeHex(), true, 1);
            std::vector<ai2TacticUnit> r = b.board.Records();
            // Everything is zero first, so that the four hexes valued 10 to 13 below stand out.
            // FreeHex may return the same hex twice; the later, higher value then stays.
            for (ai2TacticUnit& u : r) u.valueGrid->Fill(0.0);
            // The cargo is worth most on a few hexes.
            for (int32_t i = 0; i < 4; ++i) r[1].valueGrid->At(b.FreeHex(t->pos, 5)) = 10.0 + i;
            r[0].cargoResource[0] = r[1].resource;
            r[0].cargoEntry[0] = 1;
            r[0].cargoCount = 1;
            r[1].carrier = r[0].resource;
            r[1].stepRecord[0].action = kActionLoaded;
            ai2TrnSpecOpp ops(b.board.game, [&](XBasicCmdPtr c) { return b.board.Sink(std::move(c)); });
            std::vector<ai2TacticEnemy> none;
            const XByteGrid blocked = b.Blocked(t->id);
            XByteGrid avoid(RandomBoard::kSize, RandomBoard::kSize, 0);
            XIntGrid threat(RandomBoard::kSize, RandomBoard::kSize, 0);
            // Both parts are needed: the search can succeed with an empty variant, which would
            // leave nothing to issue or compare.
            if (ops.SearchDelivery(0, r, none, blocked, avoid, threat, {}) && !ops.BestVariant().empty()) {
                const ai2TrnOpList variant = ops.BestVariant();
                ops.TakeBestVariant();
                ops.ApplyToUnits(r);
                ops.IssueVariant(1);
                ExpectGameFollowsVariant(b.board, r, variant, *t, seed + 1000);
                ++deliveries;
            }
        }
    }
    // Most boards give the transport something to do.
    EXPECT_GT(pickups, 6);
    EXPECT_GT(deliveries, 6);
}

}  // namespace
