// The situation analysis on small boards: reach in turns, what blocked hexes and the threat cost,
// narrow borders, air hops between capitals, guerilla hexes and the grids kept per resource.
#include "ai/analysis/situation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ai/analysis/map_helpers.h"
#include "ai/base/kind_tables.h"
#include "ai/base/script_policy.h"
#include "model/countries/country.h"
#include "model/grid/hex_distance.h"
#include "model/tests/game_test_support.h"

namespace {

constexpr int32_t kSituationInfantry = 0;  // kind 0: class 0, HP 10, 30 move points, range 1
// This is a terrain number, not a unit kind: the tests pass it to SetTerrain, while
// kSituationInfantry goes where a kind is asked for. Kind 0 cannot enter it.
constexpr int32_t kSituationSea = 1;

// Fixture with a 20 x 20 board of terrain 2 and side 1 as the own side. Members are destroyed in
// reverse order of declaration, so the situation goes before the helpers, policy, tables and game
// it was built from; keep that order when adding a member. Valid hexes have x + y even: a vertical
// step changes y by 2, a diagonal one changes x and y by 1 each.
class Situation : public ::testing::Test {
protected:
    void SetUp() override {
        gametest::InstallUnitTypes();
        gametest::SetUpBoard(game, 20, 20, 2);
        // The expectations take side 1 as the own side. The bool passed to the searches means own
        // side when true, so another local side would swap their meaning.
        ASSERT_EQ(game.GetLocalSide(), 1);
    }
    // The unit descriptions are not members of the fixture, and a test may write into them, as the
    // air hop test does with the move points. Without the reset such a value would carry over into
    // the next test.
    void TearDown() override { ResetUnitDescs(); }
    // A fresh analysis of the game as it stands (the map helpers read the adjacency when made).
    ai2Situation& Analyse() {
        // A second call in one test replaces both objects, so a reference returned by an earlier
        // call must not be used after it. Changes to units, countries or terrain belong before the
        // call.
        helpers = std::make_unique<ai2MapHelpers>(game);
        situation = std::make_unique<ai2Situation>(game, *helpers, tables, *policy);
        situation->ResetMasks();
        return *situation;
    }
    XGameData game;
    ai2Tables tables{0};
    // The initializer uses game and tables, so both must be declared above this member.
    std::unique_ptr<ai2ScriptPolicy> policy = std::make_unique<ai2ScriptPolicy>(game, tables);
    std::unique_ptr<ai2MapHelpers> helpers;
    std::unique_ptr<ai2Situation> situation;
};

TEST_F(Situation, ReachHoldsTheOffsetAtSourcesNeverOnBarredHexesAndCostPerPointElsewhere) {
    gametest::AddUnit(game, 13, 4097, {12, 10});  // an opponent unit
    ai2Situation& s = Analyse();
    const XPOS source{10, 10};
    XDoubleGrid turns;
    // The 30 is the move points a turn and the 2 is the offset added to each reached hex. (10, 14)
    // is two vertical steps of 10 away, which gives 2 + 20 / 30.
    s.ReachTurns(turns, XPosSpan(&source, 1), kSituationInfantry, 30, true, 2, 10);
    EXPECT_DOUBLE_EQ(turns.At(10, 10), 2.0);
    EXPECT_DOUBLE_EQ(turns.At(11, 11), 2.0 + 10.0 / 30);
    EXPECT_DOUBLE_EQ(turns.At(10, 14), 2.0 + 20.0 / 30);
    EXPECT_DOUBLE_EQ(turns.At(12, 10), kAiNeverTurns) << "the opponent's unit bars its hex to the own side";

    // The same search for the other side, now with offset 0. (12, 10) is two diagonal steps away,
    // 20 points, and the surcharge is half of the 30 move points, 15, so the result is 35 / 30.
    s.ReachTurns(turns, XPosSpan(&source, 1), kSituationInfantry, 30, false, 0, 10);
    EXPECT_DOUBLE_EQ(turns.At(12, 10), (10 + 10 + 15) / 30.0)
        << "its own side pays only the half turn of a hex the other side may not enter";

    // Sea the kind cannot enter is never reached; beyond 20 turns of movement nothing is.
    game.GetGrid().SetTerrain(10, 16, kSituationSea);
    s.ResetMasks();  // the searches read the terrain as it was then
    s.ReachTurns(turns, XPosSpan(&source, 1), kSituationInfantry, 30, true, 0, 10);
    EXPECT_DOUBLE_EQ(turns.At(10, 16), kAiNeverTurns);
    s.ReachTurns(turns, XPosSpan(&source, 1), kSituationInfantry, 1, true, 0, 10);
    EXPECT_DOUBLE_EQ(turns.At(10, 12), 10.0) << "one step of 10 at 1 point a turn";
    // Four steps of 10 need at least 40 points, past the horizon of 20 turns at 1 point each. A
    // hex that is too far holds kAiUnreached here, whereas the barred hexes above are checked
    // against kAiNeverTurns.
    EXPECT_DOUBLE_EQ(turns.At(10, 18), static_cast<double>(kAiUnreached)) << "beyond the 20-point horizon";
}

TEST_F(Situation, BlockedHexesCostTwiceTheMovePointsForTheOwnSideAndHalfForTheOther) {
    gametest::AddUnit(game, 13, 4097, {11, 11});  // the opponent's: barred to the own side
    gametest::AddUnit(game, 0, 1, {9, 11});       // an own unit: barred to the opponent
    // An own unit that cannot move: barred to both sides.
    gametest::AddUnit(game, 0, 2, {11, 9})->type.MP = 0;
    ai2Situation& s = Analyse();
    const XPOS source{10, 10};
    XDoubleGrid turns;
    // Unlike ReachTurns, this search lets blocked hexes be entered at a surcharge. With 4 points a
    // turn the surcharges are 8 and 2, small enough to tell apart in the results.
    s.ComputeReachCost(turns, XPosSpan(&source, 1), kSituationInfantry, 4, true, 0, kAiUnreached, 10);
    // The three blocked hexes all touch the source and share one terrain, so one entry cost serves
    // for all of them. With a cost of 10 the results are 18 / 4, 12 / 4 and 20 / 4 turns.
    const double plain = game.GetGrid().GetMoveCost(11, 11, 0);
    EXPECT_DOUBLE_EQ(turns.At(11, 11), (plain + 8) / 4) << "own side: 2 x 4 extra";
    EXPECT_DOUBLE_EQ(turns.At(9, 11), (plain + 2) / 4) << "other side: 0.5 x 4 extra";
    EXPECT_DOUBLE_EQ(turns.At(11, 9), (plain + 8 + 2) / 4) << "both";
}

TEST_F(Situation, ThreatCostsNothingUpToTheHitPointsThenRisesInTwoSlopes) {
    ai2Situation& s = Analyse();
    XIntGrid threat(20, 20, 0);
    struct Case {
        int32_t threat;
        double perValue;  // the cost as a multiple of g = value / move points
    } cases[] = {{0, 0}, {10, 0}, {15, 5}, {20, 10}, {30, 13}, {40, 16}};
    // Each case gets its own hex in row 0. The column is 2 * i because in an even row only even
    // columns are valid hexes.
    for (size_t i = 0; i < std::size(cases); ++i) threat.At(static_cast<int32_t>(2 * i), 0) = cases[i].threat;
    s.BuildDangerCosts(threat);
    ASSERT_EQ(s.GetDangerCosts().size(), static_cast<size_t>(kAiKindCount));
    const double g = static_cast<double>(ai2KindValue(kSituationInfantry)) / ai2KindMovePoints(kSituationInfantry);
    ASSERT_EQ(ai2KindHP(kSituationInfantry), 10);
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The expected cost is cut down to an integer. The 1e-9 keeps a product that rounding left
        // just below a whole number from losing a full point.
        EXPECT_EQ(s.GetDangerCosts()[kSituationInfantry].At(static_cast<int32_t>(2 * i), 0),
                  static_cast<int32_t>(cases[i].perValue * g + 1e-9))
            << "threat " << cases[i].threat;
    }
}

TEST_F(Situation, AnOwnSearchNeverCrossesANarrowBorderOfAnUntouchedCountry) {
    // Country 1 (x 0..9) and country 2 (x 11..19) meet only at (10, 10): column 10 is sea.
    gametest::AddCountry(game, 1, 0, 0, 9, 19, {4, 10});
    gametest::AddCountry(game, 2, 11, 0, 19, 19, {14, 10});
    for (int32_t y = 0; y < 20; y += 2) game.GetGrid().SetTerrain(10, y, kSituationSea);
    // Reopens the one gap in the sea column. It must follow the loop, which has just turned this
    // hex into sea as well.
    game.GetGrid().SetTerrain(10, 10, 2);
    gametest::AddCountry(game, 2, 10, 10, 10, 10, {14, 10});
    gametest::RebuildHexLists(game);
    ai2Situation& s = Analyse();
    // The marks must be set before the searches below, since the own search is expected to stop at
    // them.
    s.MarkNarrowBorders();
    // (9, 9) and (9, 11) are the two hexes of country 1 that touch the crossing at (10, 10).
    EXPECT_NE(s.GetNarrowBorders(true).At(9, 9), 0);
    EXPECT_NE(s.GetNarrowBorders(true).At(9, 11), 0);
    EXPECT_EQ(s.GetNarrowBorders(false).At(9, 9), 0) << "the opponent's searches have no restriction";
    const XPOS source{4, 10};
    XDoubleGrid own;
    XDoubleGrid opponent;
    s.ReachTurns(own, XPosSpan(&source, 1), kSituationInfantry, 30, true, 0, 10);
    s.ReachTurns(opponent, XPosSpan(&source, 1), kSituationInfantry, 30, false, 0, 10);
    EXPECT_GT(own.At(14, 10), 1000.0);
    // The straight way is ten steps of 10, or 100 / 30 = 3.3 turns, so 5 leaves some room. The own
    // search from the same source finds no way through the marked border.
    EXPECT_LT(opponent.At(14, 10), 5.0);

    // The invader makes country 2 no longer untouched. The analysis is made anew, so the marks set
    // above play no part in the second check.
    game.GetCountry(2)->invaderSide = 2;
    ai2Situation& again = Analyse();
    again.MarkNarrowBorders();
    EXPECT_EQ(again.GetNarrowBorders(true).At(9, 9), 0) << "an invaded neighbour has no such border";
}

TEST_F(Situation, AirHopsChainCapitalsWithinTheHopRange) {
    const XPOS capitals[] = {{2, 10}, {8, 10}, {14, 10}, {18, 10}};
    // Each country consists of its capital hex alone.
    for (int32_t i = 0; i < 4; ++i) {
        XCountry* c = gametest::AddCountry(game, i + 1, capitals[i].x, 10, capitals[i].x, 10, capitals[i]);
        // The fourth capital belongs to the opponent. It lies four columns from the third, nearer
        // than the six between own capitals, so its owner and not the distance keeps it out of the
        // own table.
        c->capitalOwnerSide = i < 3 ? 1 : 2;
    }
    gametest::RebuildHexLists(game);
    // One hop covers the distance between neighbouring own capitals, not two of them.
    const int32_t step = HexDistanceBetween(capitals[0], capitals[1]);
    ASSERT_EQ(step, HexDistanceBetween(capitals[1], capitals[2]));
    // At 10 points a hex, the air kind covers exactly one gap between neighbouring own capitals.
    // The points are set before the analysis is made.
    logic_getUnitDescP(ai2KindTypeForSide(12, 0))->MP = 10 * step;
    ai2Situation& s = Analyse();
    s.BuildAirHopTables({});
    EXPECT_EQ(s.GetAirHops(1, 1, true), 0);
    EXPECT_EQ(s.GetAirHops(1, 2, true), 1);
    EXPECT_EQ(s.GetAirHops(2, 3, true), 1);
    EXPECT_EQ(s.GetAirHops(1, 3, true), 2) << "through the capital between";
    EXPECT_EQ(s.GetAirHops(3, 1, true), 2);
    EXPECT_EQ(s.GetAirHops(1, 4, true), kAiUnreached) << "the opponent's capital";
    EXPECT_EQ(s.GetAirHops(4, 4, false), 0);

    EXPECT_EQ(s.GetAirHops(4, 1, false), kAiUnreached) << "nor in the opponent's table";
}

TEST_F(Situation, GuerillaHexesAvoidPressureAndStayUnsetWhereAllOfItIsOverwhelming) {
    XCountry* land = gametest::AddCountry(game, 1, 8, 8, 12, 12, {10, 10});
    land->guerillaMoney = 2;
    XCountry* poor = gametest::AddCountry(game, 2, 0, 0, 3, 3, {2, 2});
    poor->guerillaMoney = 0;
    gametest::RebuildHexLists(game);
    XUnit* giant = gametest::AddUnit(game, 13, 4097, {10, 10});
    giant->damage = 50000;  // pressure far above the 10000 limit on every hex it can fire on
    ai2Situation& s = Analyse();
    ai2RealUnit resource(giant, false, false);
    ai2ResourceList list{&resource};
    // The pressure comes from these maps, so they must be built before the guerilla hexes are
    // chosen.
    s.BuildResourceReachMaps(list);
    s.ChooseGuerillaHexes();
    EXPECT_EQ(s.GetOwnGuerillaHex(1), kNoPos) << "every hex of the country is under the opponent's pressure";
    // The opponent's own hex is where its pressure is strongest: next to the unit, from where it
    // fires at once; of those six, the first in the country's list.
    EXPECT_EQ(s.GetOpponentGuerillaHex(1), (XPOS{10, 8}));
    // Two fallbacks differ here: a country with guerilla money but no hex below the limit gets
    // kNoPos, one without money gets its capital. Callers must be ready for kNoPos.
    EXPECT_EQ(s.GetOwnGuerillaHex(2), poor->capital) << "without guerilla money: the capital";
}

TEST_F(Situation, ResourceGridsAreReplacedOnARebuildAndDroppedAtTheEndOfTheTurn) {
    XUnit* unit = gametest::AddUnit(game, 0, 1, {10, 10});
    ai2Situation& s = Analyse();
    ai2RealUnit resource(unit, true, false);
    ai2ResourceList list{&resource};
    s.BuildResourceReachMaps(list);
    // The values are kept in a grid of the test's own, because the rebuild below replaces the one
    // in the situation.
    const XDoubleGrid first = [&] {
        XDoubleGrid g;
        g.Assign(s.GetUnitReachTurns(&resource, false));
        return g;
    }();
    const double pressure = s.GetOwnPressure().At(10, 10);
    EXPECT_GT(pressure, 0.0);
    EXPECT_DOUBLE_EQ(first.At(10, 10), 0.0);
    s.BuildResourceReachMaps(list);
    // The unit's own hex holds 0 and would hide a doubled value, so a hex two steps away is
    // compared.
    EXPECT_DOUBLE_EQ(s.GetUnitReachTurns(&resource, false).At(12, 10), first.At(12, 10)) << "replaced, not added";
    EXPECT_GT(s.GetUnitFireReach(&resource, true).Count(), 0u);

    s.EndOfTurn();
    // After the end of the turn a lookup still works and yields an empty grid, so a caller can
    // test Count() before reading a hex.
    EXPECT_EQ(s.GetUnitReachTurns(&resource, false).Count(), 0u);
    EXPECT_EQ(s.GetUnitFireReach(&resource, true).Count(), 0u);
    EXPECT_EQ(s.GetTransportTurns(&resource).Count(), 0u);
}

}  // namespace

namespace {

bool HasHex(const XPosList& list, XPOS p) {
    return std::find(list.begin(), list.end(), p) != list.end();
}

TEST_F(Situation, AnUntouchedCountryIsEngagedAroundItsGuerillaHexAndOccupiedOnTheRest) {
    XCountry* z = gametest::AddCountry(game, 1, 4, 4, 8, 8, {6, 6});
    z->guerillaMoney = 2;
    gametest::RebuildHexLists(game);
    ASSERT_TRUE(ai2KindIsLand(kSituationInfantry));
    ASSERT_EQ(ai2KindWR(kSituationInfantry), 1);
    ai2Situation& s = Analyse();
    // The order matters: the categories are built around the guerilla hex, so it has to be chosen
    // first. The empty list stands for a country without units.
    s.IndexUnitsByCountry({});
    s.ChooseGuerillaHexes();
    ASSERT_EQ(s.GetOwnGuerillaHex(1), (XPOS{4, 4})) << "no pressure anywhere: the first land hex";
    s.BuildHexCategories();
    const auto hexes = [&](ai2Situation::HexCategory c) { return s.GetHexes(c, kSituationInfantry, 1); };
    const XPosList engage = hexes(ai2Situation::kOwnEngagement);
    const XPosList occupy = hexes(ai2Situation::kOwnOccupation);
    // With range 1 the engaged hexes are those within one step of (4, 4). That is a corner of the
    // country, so four of the seven lie outside it.
    EXPECT_EQ(engage.size(), 7u) << "the guerilla hex and its six neighbours";
    EXPECT_TRUE(HasHex(engage, {3, 3})) << "range reaches beyond the country";
    for (XPOS p : occupy) EXPECT_FALSE(HasHex(engage, p)) << "occupation leaves out the engaged hexes";
    size_t landEngaged = 0;
    for (XPOS p : z->landHexes) landEngaged += HasHex(engage, p) ? 1 : 0;
    // Occupation and the engaged land hexes together cover the country without gap or overlap. Of
    // its 13 hexes, (4, 4), (4, 6) and (5, 5) are engaged, which leaves 10 to occupy.
    EXPECT_EQ(occupy.size() + landEngaged, z->landHexes.size());
    EXPECT_EQ(hexes(ai2Situation::kVariantOwnEngagement), z->landHexes) << "a plan that invades aims at all of it";
    EXPECT_EQ(hexes(ai2Situation::kVariantOwnOccupation), z->landHexes);

    z->allianceSide = 1;  // a secret ally of the own side
    ai2Situation& ally = Analyse();
    // A new analysis starts without the indexes and guerilla hexes of the previous one, so all
    // three steps are run again.
    ally.IndexUnitsByCountry({});
    ally.ChooseGuerillaHexes();
    ally.BuildHexCategories();
    EXPECT_EQ(ally.GetHexes(ai2Situation::kVariantOwnOccupation, kSituationInfantry, 1), z->landHexes);
    EXPECT_EQ(ally.GetHexes(ai2Situation::kVariantOpponentEngagement, kSituationInfantry, 1),
              ally.GetHexes(ai2Situation::kOpponentEngagement, kSituationInfantry, 1))
        << "an empty variant takes its plain list";
    EXPECT_TRUE(ally.GetHexes(ai2Situation::kOwnEngagement, 12, 1).empty()) << "air units are no land kind";
}

TEST_F(Situation, StrikeMapsAddFirepowerWhereUnitsCanFireThisTurnAndAroundGuerillaCountries) {
    gametest::AddUnit(game, 0, 1, {10, 10});
    gametest::AddUnit(game, 0, 2, {10, 12});
    XCountry* invaded = gametest::AddCountry(game, 1, 0, 0, 1, 1, {0, 0});
    invaded->invaderSide = 1;
    invaded->guerillaMoney = 3;
    gametest::RebuildHexLists(game);
    ai2Situation& s = Analyse();
    s.BuildOwnStrikeMap();
    // The two units are of one kind and stand side by side, so each adds 4.
    EXPECT_EQ(s.GetOwnStrike().At(10, 10), 8) << "both units can fire on it";
    EXPECT_EQ(s.GetOwnStrike().At(19, 19), 0);
    // No opponent units are passed, so the values below come from the guerillas of the country
    // that the own side has invaded.
    s.BuildOpponentStrikeMaps({});
    EXPECT_EQ(s.GetOpponentFireNow().At(2, 2), 3) << "one step from the guerillas' country";
    EXPECT_EQ(s.GetOpponentFireNow().At(4, 4), 0);
    // (4, 4) is three steps from the country's hex (1, 1). Three quarters of the guerilla money 3
    // is 2.25, cut down to 2.
    EXPECT_EQ(s.GetOpponentStrike().At(4, 4), 2) << "within four steps, three quarters";
    EXPECT_EQ(s.GetOpponentStrike().At(12, 12), 0);
}

TEST_F(Situation, TheOpponentGetsNoFurtherThanTheFirstHexOfAnUntouchedCountry) {
    gametest::AddCountry(game, 1, 12, 0, 19, 19, {16, 10});
    gametest::RebuildHexLists(game);
    gametest::AddUnit(game, 13, 4097, {10, 10});
    ai2Situation& s = Analyse();
    s.MarkOpponentReach();
    const XByteGrid& reach = s.GetOpponentReachMask();
    EXPECT_EQ(reach.At(10, 16), 1) << "three steps in the open";
    EXPECT_EQ(reach.At(10, 18), 0) << "four steps";
    EXPECT_EQ(reach.At(12, 10), 1) << "the country's first hex";
    // This hex is three steps from the unit, no farther than (10, 16), so the country's border and
    // not the distance keeps it out.
    EXPECT_EQ(reach.At(13, 11), 0) << "behind it";
}

}  // namespace

namespace {

TEST_F(Situation, CarrierTurnsComeFromTheUnitForAnExistingCarrierAndFromItsCountryForABoughtOne) {
    constexpr int32_t kLandCarrier = 6;  // type 6: class 0, 30 points a turn
    ASSERT_TRUE(ai2KindIsTransport(kLandCarrier));
    XCountry* home = gametest::AddCountry(game, 1, 0, 0, 3, 19, {2, 10});
    gametest::RebuildHexLists(game);
    XUnit* carrier = gametest::AddUnit(game, 6, 1, {10, 10});
    ai2Situation& s = Analyse();
    ai2RealUnit existing(carrier, true, false);
    const XByteGrid open(20, 20, 0);
    // The turns of an existing carrier are built for that one unit and looked up by it. The mask
    // of zeros bars no hex.
    s.BuildUnitTurns(existing, open);
    EXPECT_DOUBLE_EQ(s.GetCarrierTurns(&existing).At(10, 10), 0.0);
    EXPECT_DOUBLE_EQ(s.GetCarrierTurns(&existing).At(10, 16), 1.0) << "three steps of 10 at 30 a turn";

    // No unit is passed here: turns for carriers still to be bought are counted from the
    // countries, and the lookup adds the turn in which the bought unit is ready.
    s.BuildNewCarrierTurns(open);
    ai2MyVirtualUnit later(game, kLandCarrier, home, 1, 0, false);  // deployment money: ready a turn later
    ASSERT_EQ(later.GetReadyTurn(), 1);
    EXPECT_DOUBLE_EQ(s.GetCarrierTurns(&later).At(2, 10), 1.0) << "bought in the country, ready next turn";
    // The country ends at column 3, so (6, 10) is three steps of 10 away: 30 / 30 = 1 turn of
    // travel on top of the 1 turn until the carrier is ready.
    EXPECT_DOUBLE_EQ(s.GetCarrierTurns(&later).At(6, 10), 1.0 + 1.0) << "three steps beyond its edge";

    s.BuildTransportTurns(existing, open);
    EXPECT_DOUBLE_EQ(s.GetTransportTurns(&existing).At(11, 11), 10.0 / 30) << "next to the unit, stepped on";
    s.EndOfTurn();
    EXPECT_EQ(s.GetCarrierTurns(&existing).Count(), 0u);
}

}  // namespace
