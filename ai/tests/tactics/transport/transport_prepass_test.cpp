// The transport pickup pre-pass on a small board: the pickup search's answers reach the records,
// members it cannot place keep distinct orders, a purchase without a hex of its own neither
// spoils the search for the rest of the group nor stays in it, and the transport's state follows
// its group.
#include "ai/tactics/transport/transport_prepass.h"

#include <gtest/gtest.h>

#include <memory>

#include "ai/analysis/path_finder.h"
#include "ai/tests/tactics/tactic_test_support.h"
#include "model/grid/hex_distance.h"

namespace {

constexpr int32_t kPrepassTestInfantry = 0;   // kind 0, 30 points a turn
constexpr int32_t kPrepassTestTransport = 6;  // kind 6, carries two
constexpr int32_t kPrepassTestSize = 20;

class TransportPrepass : public ::testing::Test {
protected:
    void SetUp() override {
        // Every member's plan goes on from the columns 16 and beyond.
        objective.Resize(kPrepassTestSize, kPrepassTestSize, 200000);
        for (int32_t y = 0; y < kPrepassTestSize; ++y)
            for (int32_t x = 16; x < kPrepassTestSize; ++x) objective.At(x, y) = 0;
        closed.Resize(kPrepassTestSize, kPrepassTestSize, 0);
    }
    ai2TransportPrepass Prepass() {
        return ai2TransportPrepass(board.game, finder, closed,
                                   [this](ai2GenericPlan*, const ai2GenericUnit&) { return &objective; });
    }
    // Record c becomes member `slot` of the transport in record 0.
    static void Member(std::vector<ai2TacticUnit>& r, size_t c) {
        ai2TacticUnit& t = r[0];
        const auto slot = static_cast<size_t>(t.cargoCount++);
        t.cargoEntry[slot] = static_cast<int32_t>(c);
        t.cargoResource[slot] = r[c].resource;
        r[c].carrier = t.resource;
        r[c].carrierEntry = 0;
    }
    static void Purchase(std::vector<ai2TacticUnit>& r, ai2MyVirtualUnit* p) {
        ai2TacticUnit& t = r[0];
        const auto slot = static_cast<size_t>(t.cargoCount++);
        t.cargoEntry[slot] = -1;
        t.cargoIsPurchase[slot] = 1;
        t.cargoPurchase[slot] = p;
    }
    // Closes the six hexes around a hex: nothing reaches it or leaves it.
    void Wall(XPOS p) {
        XPosList ring;
        board.game.GetGrid().CollectRings(p, 1, 1, ring);
        for (const XPOS h : ring) closed.At(h) = 1;
    }
    tactictest::Board board{kPrepassTestSize, kPrepassTestSize, 2};
    ai2PathFinder finder{board.game};
    XIntGrid objective;
    XByteGrid closed;
};

TEST_F(TransportPrepass, TheTransportsStateFollowsItsGroup) {
    struct Case {
        const char* name;
        int32_t members;  // infantry members waiting at (8, 10), (10, 10)
        int32_t aboard;   // members carried by the transport from the start
        bool boarding;    // every member's state says it is boarding
        int32_t state;
    } cases[] = {
        {"no members", 0, 0, false, 3},
        {"every member aboard", 0, 2, false, 3},
        {"every member boarding, none aboard", 2, 0, true, 5},
        {"every member boarding, one aboard", 1, 1, true, 4},
    };
    for (const Case& c : cases) {
        tactictest::Board fresh(kPrepassTestSize, kPrepassTestSize, 2);
        ai2PathFinder search(fresh.game);
        XUnit* t = fresh.Unit(kPrepassTestTransport, {4, 10}, true, 0);
        for (int32_t i = 0; i < c.members; ++i) fresh.Unit(kPrepassTestInfantry, {8 + 2 * i, 10}, true, 1);
        for (int32_t i = 0; i < c.aboard; ++i) {
            XUnit* u = gametest::AddCarried(fresh.game, kPrepassTestInfantry, 60 + i, *t);
            u->side = 1;
            fresh.ownUnits.push_back(std::make_unique<ai2RealUnit>(u, true, false));
        }
        std::vector<ai2TacticUnit> r = fresh.Records();
        for (size_t i = 1; i < r.size(); ++i) Member(r, i);
        if (c.boarding)
            for (int32_t& s : r[0].cargoState) s = 1;
        ai2TransportPrepass prepass(fresh.game, search, closed,
                                    [this](ai2GenericPlan*, const ai2GenericUnit&) { return &objective; });
        prepass.PrepareTransports(r);
        EXPECT_EQ(r[0].transportState, c.state) << c.name;
        if (c.members == 0 && c.aboard == 0) {
            EXPECT_EQ(r[0].goalHex, XPOS(4, 10)) << c.name;
        }
    }
}

TEST_F(TransportPrepass, AWaitingMemberLearnsWhereItIsPickedUp) {
    board.Unit(kPrepassTestTransport, {4, 10}, true, 0);
    board.Unit(kPrepassTestInfantry, {10, 10}, true, 1);
    std::vector<ai2TacticUnit> r = board.Records();
    Member(r, 1);
    Prepass().PrepareTransports(r);
    const XPOS pickup = r[0].cargoHex[0];
    ASSERT_TRUE(board.game.GetGrid().IsValidPos(pickup));
    EXPECT_EQ(r[1].goalHex, pickup);
    EXPECT_GE(r[0].cargoOrder[0], 0);
    EXPECT_TRUE(board.game.GetGrid().IsValidPos(r[0].goalHex));
    EXPECT_EQ(r[0].transportState, r[0].Hex() == pickup ? 2 : 1);
}

TEST_F(TransportPrepass, MembersTheSearchCannotPlaceKeepTheirHexesAndDistinctOrders) {
    board.Unit(kPrepassTestTransport, {4, 4}, true, 0);
    board.Unit(kPrepassTestInfantry, {12, 12}, true, 1);
    board.Unit(kPrepassTestInfantry, {12, 4}, true, 1);
    Wall({12, 12});
    Wall({12, 4});
    std::vector<ai2TacticUnit> r = board.Records();
    Member(r, 1);
    Member(r, 2);
    Prepass().PrepareTransports(r);
    EXPECT_EQ(r[0].cargoHex[0], XPOS(12, 12));
    EXPECT_EQ(r[0].cargoHex[1], XPOS(12, 4));
    // Both unplaced, they had one order; the later member, scanned first, steps below it.
    EXPECT_EQ(r[0].cargoOrder[1], r[0].cargoOrder[0] - 1);
    EXPECT_EQ(r[0].transportState, 3);  // nothing the transport can fetch
}

TEST_F(TransportPrepass, APurchaseWithoutAHexIsSearchedAsUnreachableAndThenLeavesTheGroup) {
    // A member without a grid would make the search refuse the whole request (every order left
    // at 0, as if a pickup were planned); unreachable, the search runs and places nobody.
    board.Unit(kPrepassTestTransport, {4, 10}, true, 0);
    board.Unit(kPrepassTestInfantry, {10, 10}, true, 1);
    ai2MyVirtualUnit hexless(board.game, kPrepassTestInfantry, nullptr, 0, 0, true);
    std::vector<ai2TacticUnit> r = board.Records();
    Purchase(r, &hexless);
    Member(r, 1);
    Prepass().PrepareTransports(r);
    ASSERT_EQ(r[0].cargoCount, 1);
    EXPECT_EQ(r[0].cargoResource[0], r[1].resource);
    EXPECT_EQ(r[0].cargoIsPurchase[0], 0);
    EXPECT_EQ(r[0].cargoOrder[0], -1);
    EXPECT_EQ(r[0].cargoHex[0], XPOS(10, 10));
    EXPECT_EQ(r[0].transportState, 3);
}

TEST_F(TransportPrepass, APurchaseWithAHexIsPickedUpWithTheRest) {
    board.Unit(kPrepassTestTransport, {4, 10}, true, 0);
    board.Unit(kPrepassTestInfantry, {10, 10}, true, 1);
    ai2MyVirtualUnit placed(board.game, kPrepassTestInfantry, nullptr, 0, 0, true);
    placed.position = {6, 14};
    std::vector<ai2TacticUnit> r = board.Records();
    Member(r, 1);
    Purchase(r, &placed);
    Prepass().PrepareTransports(r);
    ASSERT_EQ(r[0].cargoCount, 2);
    for (size_t k = 0; k < 2; ++k) {
        EXPECT_TRUE(board.game.GetGrid().IsValidPos(r[0].cargoHex[k])) << k;
        EXPECT_GE(r[0].cargoOrder[k], 0) << k;
    }
    EXPECT_NE(r[0].cargoOrder[0], r[0].cargoOrder[1]);
    EXPECT_EQ(r[1].goalHex, r[0].cargoHex[0]);
    EXPECT_GE(r[0].goalHex.x, 14);  // the landing, towards where the plans go on
}

}  // namespace
