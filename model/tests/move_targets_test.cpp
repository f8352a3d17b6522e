/*
 * Checks where units may move, land and fire, on a small board of uniform terrain where distances
 * can be counted by hand. Each test places units and countries, asks the game for reach, targets,
 * threats or path validity, then changes one condition and asks again. A hex has an even x + y;
 * its neighbours are two rows away in the same column or one column and one row away. The plain
 * view geometry functions are tested at the end without a game.
 */
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "model/tests/game_test_support.h"
#include "model/tests/history_records.h"
#include "model/grid/view_geometry.h"

namespace {

using namespace gametest;

bool Contains(const XPosList& list, XPOS p) {
    return std::find(list.begin(), list.end(), p) != list.end();
}

// Provides a board of 40 by 30 covered with terrain 3, on which the tank used in most tests pays
// 10 points a hex. In these tests own units have low ids and enemy units have ids from 4097 up.
class ReachTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallUnitTypes();
        SetUpBoard(game, 40, 30, 3);
    }
    XGameData game;
    qrvtest::TempDir dir;
    qrvtest::LogCapture log{dir.str()};
};

TEST_F(ReachTest, AnAircraftKeepsItsOwnHexAndLandsOnlyWhereItMay) {
    XUnit* plane = AddUnit(game, 11, 1, XPOS{10, 10}, false);  // 60 points
    XPathStepList reach;
    game.CollectReachCosts(reach, *plane, nullptr, 0, false);
    ASSERT_EQ(reach.size(), 1u) << "nowhere to land";
    EXPECT_EQ(reach[0], (XPathStep{XPOS{10, 10}, 0}));

    XUnit* carrier = AddUnit(game, 12, 2, XPOS{14, 10});
    XCountry* own = AddCountry(game, 1, 0, 0, 39, 29, XPOS{10, 14});
    own->capitalOwnerSide = 1;
    XCountry* enemy = game.GetCountries().Create(2);
    enemy->capital = XPOS{6, 10};
    enemy->capitalOwnerSide = 2;
    game.CollectReachCosts(reach, *plane, nullptr, 0, false);
    XPosList hexes;
    // Only the positions matter from here on: the plane's own hex, the carrier 4 hexes away and
    // the own capital 2 hexes away.
    for (const XPathStep& s : reach) hexes.push_back(s.pos);
    EXPECT_EQ(hexes.size(), 3u);
    EXPECT_TRUE(Contains(hexes, XPOS{14, 10}));
    EXPECT_TRUE(Contains(hexes, XPOS{10, 14}));
    EXPECT_FALSE(Contains(hexes, XPOS{6, 10})) << "another side's capital";

    // Four cargo ids fill the carrier. No units with these ids exist here, so fullness is judged
    // from the slots and not from the units in them.
    carrier->cargo = {5, 6, 7, 8, 0, 0, 0, 0};
    own->airportClosed = 1;
    game.CollectReachCosts(reach, *plane, nullptr, 0, false);
    EXPECT_EQ(reach.size(), 1u) << "a full carrier and a closed airport";
}

TEST_F(ReachTest, AUnitThatFiredAttacksOnlyFromItsHex) {
    XUnit* tank = AddUnit(game, 1, 1, XPOS{10, 10});  // 30 points, range 1..2
    const XPOS target{10, 18};                        // 4 hexes away
    // With 30 points the tank can move 2 hexes and fire over the other 2. Once a shot is in the
    // history the moving part drops out, and 4 hexes exceed its range of 2.
    EXPECT_TRUE(game.CanAttackThisTurn(*tank, target, nullptr));
    RecordFire(game.GetMainHistory(), 1, 4097);
    EXPECT_FALSE(game.CanAttackThisTurn(*tank, target, nullptr));
    EXPECT_TRUE(game.CanAttackThisTurn(*tank, XPOS{10, 14}, nullptr)) << "within its fire distance";
}

TEST_F(ReachTest, FireTargetsAfterMoving) {
    XUnit* gun = AddUnit(game, 8, 1, XPOS{20, 14});  // class 3: only terrains 0, 1, 2
    XPosList targets;
    game.FindReachableHexes(targets, *gun, nullptr, 0, false);
    // It cannot move on plains: the targets are the rings 1..3 around its hex.
    EXPECT_EQ(targets.size(), 6u + 12u + 18u);
    EXPECT_FALSE(Contains(targets, XPOS{20, 14}));
    EXPECT_TRUE(Contains(targets, XPOS{23, 17}));
    gun->range = 1 << 30;  // a corrupt record: the rings stop at the grid
    targets.clear();
    game.FindReachableHexes(targets, *gun, nullptr, 0, false);
    // Half of the 40 x 30 coordinate pairs are hexes, which gives 600, and the gun's own hex is
    // left out: 599.
    EXPECT_EQ(targets.size(), 40u * 30u / 2u - 1u);
}

TEST_F(ReachTest, AMoveIntoAnUntouchedSecretAllyIsInvalid) {
    XCountry* ally = AddCountry(game, 1, 20, 0, 39, 29, XPOS{30, 10});
    ally->allianceSide = 1;
    XUnit* tank = AddUnit(game, 1, 1, XPOS{16, 10});
    EXPECT_TRUE(game.IsMoveValid(XPOS{18, 10}, *tank));
    EXPECT_FALSE(game.IsMoveValid(XPOS{20, 10}, *tank));
    // A unit already inside passes the country test, but the move mask still bars every hex of
    // the ally: it cannot move within it.
    tank->MoveTo(22, 10);
    // The goal is 2 hexes away and costs 20 of the 30 points, so the distance is not the reason
    // for the refusal. Disclosing the ally makes the same move valid.
    EXPECT_FALSE(game.IsMoveValid(XPOS{24, 10}, *tank));
    ally->disclosed = 1;
    EXPECT_TRUE(game.IsMoveValid(XPOS{24, 10}, *tank)) << "a disclosed ally is open";
    EXPECT_FALSE(game.IsMoveValid(XPOS{40, 10}, *tank)) << "not a hex";
    EXPECT_FALSE(game.IsMoveValid(XPOS{22, 22}, *tank)) << "beyond 30 points";
    XUnit* plane = AddUnit(game, 11, 2, XPOS{2, 2});
    EXPECT_FALSE(game.IsMoveValid(XPOS{3, 3}, *plane)) << "aircraft do not move this way";
}

TEST_F(ReachTest, StoredPaths) {
    XUnit* tank = AddUnit(game, 1, 1, XPOS{10, 10});
    EXPECT_EQ(game.IsPathValid(*tank, {}), 0);
    // Two adjacent steps at 10 points each return 10, while the single leg of two hexes below
    // returns 20. The result is therefore not the cost of the whole path, and 0 means invalid.
    EXPECT_EQ(game.IsPathValid(*tank, {{11, 11}, {12, 12}}), 10);
    EXPECT_EQ(tank->pos, (XPOS{10, 10})) << "the unit is put back";
    EXPECT_EQ(game.GetGrid().GetUnitAt(10, 10), tank);
    EXPECT_EQ(game.IsPathValid(*tank, {{10, 14}}), 20) << "a searched leg";
    AddUnit(game, 13, 4097, XPOS{11, 11});
    EXPECT_EQ(game.IsPathValid(*tank, {{11, 11}, {12, 12}}), 0) << "blocked first leg";
    // Row 30 lies just outside the board, whose rows run from 0 to 29.
    EXPECT_EQ(game.IsPathValid(*tank, {{10, 30}}), 0) << "no path";
}

TEST_F(ReachTest, CarriedUnitsReachFromTheirCarriersReach) {
    XUnit* truck = AddUnit(game, 6, 1, XPOS{10, 10});
    XUnit* soldier = AddCarried(game, 0, 2, *truck);
    soldier->movesLeft = 10;
    XPosList fromBase, fromHere;
    // The last argument picks the starting point: with true the soldier's reach is added to what
    // the truck can reach, with false it spends its 10 points from where it is now.
    game.CollectReachHexes(fromBase, *soldier, nullptr, 0, true);
    game.CollectReachHexes(fromHere, *soldier, nullptr, 0, false);
    EXPECT_GT(fromBase.size(), fromHere.size());
    EXPECT_TRUE(Contains(fromBase, XPOS{10, 18}) || Contains(fromBase, XPOS{10, 16}));
}

TEST_F(ReachTest, ThreatsToAHex) {
    AddUnit(game, 0, 1, XPOS{10, 10});
    AddUnit(game, 13, 4097, XPOS{10, 16});  // 3 away: moves and fires
    AddUnit(game, 13, 4098, XPOS{30, 10});  // far away
    XCountry* c = game.GetCountries().Create(3);
    c->capital = XPOS{12, 14};
    c->capitalOwnerSide = 2;
    XUnit* capital = AddUnit(game, 99, CountryUid(3), c->capital, false);
    AddCarried(game, 24, 4099, *capital);
    std::vector<int32_t> threats;
    game.FindThreatsToHex(threats, 10, 10);
    // The plane based in the capital is reported under the capital's uid and not under its own id
    // 4099. The capital is 3 hexes from the soldier: 2 columns, then 1 more step for the remaining
    // rows.
    EXPECT_EQ(threats, (std::vector<int32_t>{4097, CountryUid(3)}));
    EXPECT_TRUE(game.IsHexThreatened(XPOS{10, 10}));
    EXPECT_FALSE(game.IsHexThreatened(XPOS{20, 20})) << "no unit there";
}

TEST_F(ReachTest, StillAttacking) {
    XUnit* tank = AddUnit(game, 1, 1, XPOS{10, 10});
    AddUnit(game, 13, 4097, XPOS{10, 24});  // 7 away: 3 hexes of moving and 2 of range fall short
    EXPECT_FALSE(game.CanUnitStillAttack(*tank, nullptr));
    // At 3 hexes the tank has to move at least 1 before its range of 2 is enough, so the shot
    // recorded next takes this target away.
    AddUnit(game, 13, 4098, XPOS{10, 16});
    EXPECT_TRUE(game.CanUnitStillAttack(*tank, nullptr));
    RecordFire(game.GetMainHistory(), 1, 4098);
    EXPECT_FALSE(game.CanUnitStillAttack(*tank, nullptr)) << "after firing it stays where it is";
}

TEST_F(ReachTest, EnterableHexes) {
    XCountry* c = AddCountry(game, 1, 0, 0, 3, 3, XPOS{2, 2});
    game.GetGrid().SetTerrain(1, 1, 1);
    game.GetGrid().SetTerrain(3, 3, 6);
    // The country's hex lists depend on the terrain, so they are rebuilt after the changes;
    // otherwise (1, 1) would not be listed as water.
    RebuildHexLists(game);
    XPosList list;
    game.CollectEnterableHexes(list, *c, 2);  // hover: not on mountains
    EXPECT_FALSE(Contains(list, XPOS{3, 3}));
    EXPECT_TRUE(Contains(list, XPOS{1, 1}));
    EXPECT_EQ(list.back(), (XPOS{1, 1})) << "water hexes after the land";
}

TEST_F(ReachTest, SmoothingKeepsCapitalsAndShortLists) {
    XUnit* tank = AddUnit(game, 1, 1, XPOS{0, 10});
    XPosList two = {{10, 10}, {11, 11}};
    game.SmoothViewPath(two, *tank, nullptr);
    EXPECT_EQ(two.size(), 2u);

    // All four points lie in one column over equal terrain, so the two middle ones add nothing and
    // are dropped.
    XPosList line = {{10, 10}, {10, 12}, {10, 14}, {10, 16}};
    game.SmoothViewPath(line, *tank, nullptr);
    EXPECT_EQ(line, (XPosList{{10, 10}, {10, 16}}));

    // Created only now, because a capital on (10, 12) would also have kept that point in the line
    // above.
    XCountry* c = game.GetCountries().Create(1);
    c->capital = XPOS{10, 12};
    XPosList viaCapital = {{10, 10}, {10, 12}, {10, 14}};
    game.SmoothViewPath(viaCapital, *tank, nullptr);
    EXPECT_EQ(viaCapital.size(), 3u) << "a capital hex stays";

    XPosList overMountain = {{20, 10}, {20, 12}, {20, 14}};
    game.GetGrid().SetTerrain(20, 12, 6);
    game.SmoothViewPath(overMountain, *tank, nullptr);
    EXPECT_EQ(overMountain.size(), 3u) << "the line is not of one cost";
}

TEST(ViewGeometry, SegmentDistanceAndDirections) {
    EXPECT_FLOAT_EQ(HexPointToSegmentDistance({0, 0}, {0, 8}, {0, 4}), 0.0f);
    // The nearest point of the segment is (0, 3), and one column of offset counts as 1.5.
    EXPECT_NEAR(HexPointToSegmentDistance({0, 0}, {0, 8}, {1, 3}), 1.5f, 1e-5);
    // A point whose foot falls beyond an end of the segment gets 10000 and not its distance to
    // that end: row 10 is past the last row 8, and row -1 in the next check is before row 0.
    EXPECT_FLOAT_EQ(HexPointToSegmentDistance({0, 0}, {0, 8}, {0, 10}), 10000.0f);
    EXPECT_FLOAT_EQ(HexPointToSegmentDistance({0, 0}, {0, 8}, {1, -1}), 10000.0f);
    EXPECT_NEAR(HexDirectionAngle({0, 0}, {0, -2}), 1.5707964f, 1e-6);
    EXPECT_NEAR(HexDirectionAngle({0, 0}, {0, 2}), 4.712389f, 1e-6);
    EXPECT_NEAR(HexDirectionAngle({0, 0}, {-2, 0}), 3.14159265f, 1e-6);
    EXPECT_FLOAT_EQ(HexDirectionAngle({0, 0}, {2, 0}), 0.0f);
    // (1, 1): atan(sqrt(3) / 2 / 1).
    EXPECT_NEAR(HexDirectionAngle({0, 0}, {1, 1}), std::atan(0.8660254), 1e-6);
    // With a negative column offset pi is added to the arctangent, which gives about 2.43 here.
    EXPECT_NEAR(HexDirectionAngle({0, 0}, {-1, 1}), std::atan(-0.8660254) + 3.14159265, 1e-6);
}

}  // namespace
