// The map queries: guerilla-source masks, the secret-ally rating and the step-on reach costs.
#include "ai/analysis/map_helpers.h"

#include <gtest/gtest.h>

#include "ai/base/ai_constants.h"
#include "ai/base/kind_tables.h"
#include "model/countries/country.h"
#include "model/grid/hex_distance.h"
#include "model/tests/game_test_support.h"

namespace {

constexpr int32_t kHelpersInfantry = 0;  // kind 0: class 0, 30 move points in the test types

class MapHelpers : public ::testing::Test {
protected:
    void SetUp() override {
        gametest::InstallUnitTypes();
        gametest::SetUpBoard(game, 20, 20, 2);
        // The alliance values in the tests depend on this: 1 is the own side and 2 the opponent. A
        // fatal failure here keeps the test body from running.
        ASSERT_EQ(game.GetLocalSide(), 1);
    }
    // Also undoes the move points that one test changes in the shared type table.
    void TearDown() override { ResetUnitDescs(); }
    XCountry* Country(int32_t id, int32_t x0, int32_t x1, int32_t size = kSizeLarge) {
        // The row x0 & 1 makes the position a real hex, as x and y must both be even or both odd:
        // x0 = 3 gives (3, 1).
        XCountry* c = gametest::AddCountry(game, id, x0, 0, x1, 19, {x0, x0 & 1}, size);
        gametest::RebuildHexLists(game);
        return c;
    }
    XGameData game;
};

TEST_F(MapHelpers, CountryHexesMarkOnlyOpenGuerillaSourcesAndNeverClear) {
    struct Case {
        int32_t id;
        int32_t alliance, invader, guerilla;
        bool marked;
    } cases[] = {
        {1, 0, 0, 3, true},   // neutral, untouched, money: a source
        {2, 1, 0, 3, false},  // an ally of the own side
        {3, 0, 2, 3, false},  // invaded
        {4, 0, 0, 0, false},  // no guerilla money
        {5, 2, 0, 3, true},   // the opponent's secret ally still counts
        {6, 0, 0, 3, false},  // the excluded country
    };
    for (const Case& c : cases) {
        // Each country gets three columns: id 2 has 3 to 5 and id 6 has 15 to 17. Columns 18 and
        // 19 stay without a country, which the check at (19, 1) relies on.
        XCountry* country = Country(c.id, (c.id - 1) * 3, (c.id - 1) * 3 + 2);
        country->allianceSide = c.alliance;
        country->invaderSide = c.invader;
        country->guerillaMoney = c.guerilla;
    }
    ai2MapHelpers helpers(game);
    XByteGrid mask(20, 20, 0);
    mask.At(4, 4) = 1;  // a hex of country 2, already set by the caller
    // Country 6 would count as a source by its values, so only this argument keeps it unmarked.
    helpers.MarkCountryHexes(mask, game.GetCountry(6));
    for (const Case& c : cases) {
        const int32_t x = (c.id - 1) * 3;
        EXPECT_EQ(mask.At(x, 2) != 0, c.marked) << "country " << c.id;
    }
    EXPECT_EQ(mask.At(4, 4), 1) << "a cell already set stays set";
    EXPECT_EQ(mask.At(19, 1), 0) << "a hex without a country";

    std::array<uint8_t, 256> skip{};
    // The table is indexed by country id. Country 1 is a source too, so its unmarked hex below
    // comes from this entry.
    skip[1] = 1;
    XByteGrid except(20, 20, 0);
    helpers.MarkCountryHexesExcept(except, skip);
    EXPECT_EQ(except.At(0, 2), 0) << "country 1 is skipped by the table";
    EXPECT_EQ(except.At(15, 1), 1) << "country 6 is no longer excluded";
}

TEST_F(MapHelpers, RatingIsTheShareOfOpenCountriesOfTheSizeClassThatAreSecretAllies) {
    for (int32_t id = 1; id <= 8; ++id) Country(id, (id - 1) * 2, (id - 1) * 2 + 1, kSizeMedium);
    XCountry* other = Country(9, 16, 19, kSizeSmall);
    game.GetCountry(2)->allianceSide = 2;
    game.GetCountry(5)->allianceSide = 2;
    ai2MapHelpers helpers(game);
    // Country 1 is no secret ally itself; it gets the share of its size class, here countries 2
    // and 5 out of 8, and the small country 9 does not count.
    EXPECT_DOUBLE_EQ(helpers.RateCountry(*game.GetCountry(1)), 0.25) << "2 of 8 open medium countries";
    EXPECT_DOUBLE_EQ(helpers.RateCountry(*other), 0.0) << "alone in its class and no ally";
    // The helper object was built before this change, so the new result shows that the rating
    // reads the countries at each call.
    other->allianceSide = 2;
    EXPECT_DOUBLE_EQ(helpers.RateCountry(*other), 1.0) << "alone in its class and a secret ally";
    other->disclosed = 1;
    EXPECT_DOUBLE_EQ(helpers.RateCountry(*other), 0.0) << "a disclosed enemy is no secret";
    game.GetCountry(3)->allianceSide = 1;
    // Countries 2 and 5 are still secret allies in this class, so a plain share would be above 0;
    // an own ally gets 0 whatever its class holds.
    EXPECT_DOUBLE_EQ(helpers.RateCountry(*game.GetCountry(3)), 0.0) << "an own ally";
}

TEST_F(MapHelpers, StepOnCostsWaitForATurnBoundaryWithinTenPoints) {
    // 25 points a turn, plain hexes cost 10: a hex at distance d is stepped on from its
    // neighbour reached at 10 (d - 1); a turn boundary within the next 10 points is waited for.
    logic_getUnitDescP(ai2KindTypeForSide(kHelpersInfantry, 0))->MP = 25;
    ai2MapHelpers helpers(game);
    XIntGrid out;
    const XPOS source{10, 10};
    const XByteGrid mask(20, 20, 0);
    helpers.ComputeReachTurns(out, kHelpersInfantry, XPosSpan(&source, 1), 0, mask);
    // The wait counts only for the hex stepped on and is not carried further. (13, 13) costs 25 +
    // 10 = 35, but the walk itself passes it at 30, so (14, 14) costs 40 and not 45. From 40 the
    // boundary 50 is exactly 10 points away and is not waited for, which gives 50.
    struct Case {
        XPOS hex;
        int32_t cost;
    } cases[] = {
        {{11, 11}, 10},  // from the source at 0
        {{12, 12}, 20},  // reached at 10
        {{13, 13}, 35},  // from 20: the boundary 25 lies within 10 points
        {{14, 14}, 40},  // from 30
        {{15, 15}, 50},  // from 40
        {{16, 16}, 60},  // from 50: the boundary itself
    };
    for (const Case& c : cases) EXPECT_EQ(out.At(c.hex), c.cost) << c.hex.x << "," << c.hex.y;

    helpers.ComputeReachTurns(out, kHelpersInfantry, XPosSpan(&source, 1), 1, mask);
    // The first call left 10 in this cell, so 35 (25 + 10) also shows that a call overwrites the
    // grid it is given and does not keep the lower cost.
    EXPECT_EQ(out.At(11, 11), 35) << "a turn offset of one turn starts the walk at 25";

    const XPOS corner{2, 2};
    helpers.ComputeReachTurns(out, kHelpersInfantry, XPosSpan(&corner, 1), 0, mask);
    EXPECT_EQ(out.At(1, 1), 10);
    // Hexes such as (0, 2) lie right beside (1, 1), which is reached at 10, yet they stay
    // unreached: the walk leaves out row 0 and column 0. The loop also passes cells that are no
    // hexes.
    for (int32_t i = 0; i < 20; ++i) {
        EXPECT_EQ(out.At(i, 0), kAiUnreached) << "row 0, column " << i;
        EXPECT_EQ(out.At(0, i), kAiUnreached) << "column 0, row " << i;
    }

    XByteGrid blocked(20, 20, 0);
    // Without the mask this hex costs 10, as the first case above shows.
    blocked.At(11, 11) = 1;
    helpers.ComputeReachTurns(out, kHelpersInfantry, XPosSpan(&source, 1), 0, blocked);
    EXPECT_EQ(out.At(11, 11), kAiUnreached) << "a masked hex is never written";
}

TEST_F(MapHelpers, DummyPlanListsReachedCapitalsOnceAndIgnoresAirAndDeadUnits) {
    Country(1, 0, 5);
    // Only the fighter and the dead unit stand near this country's capital, each two columns away,
    // so its absence from the result shows that both were ignored.
    Country(2, 14, 19);
    game.GetCountry(1)->capital = {4, 10};
    game.GetCountry(2)->capital = {16, 10};
    XUnit* near = gametest::AddUnit(game, 0, 1, {6, 10});
    // Stands as close to country 1's capital as the first unit, on its other side, to check that
    // two units do not list the country twice.
    XUnit* alsoNear = gametest::AddUnit(game, 0, 2, {2, 10});
    XUnit* fighter = gametest::AddUnit(game, 11, 3, {14, 10});  // kind 12
    XUnit* dead = gametest::AddUnit(game, 0, 4, {18, 10});
    dead->hitPoints = 0;
    // Owns the wrappers; the list passed to the helper holds bare pointers into it, so it has to
    // outlive the call.
    std::vector<std::unique_ptr<ai2RealUnit>> owned;
    for (XUnit* u : {near, alsoNear, fighter, dead}) owned.push_back(std::make_unique<ai2RealUnit>(u, true, false));
    std::vector<ai2RealUnit*> units;
    for (auto& u : owned) units.push_back(u.get());
    ai2MapHelpers helpers(game);
    // Starts with an entry already in it, to show that the call appends and does not clear.
    std::vector<int32_t> out{7};
    helpers.PrepareDummyPlan(out, units);
    EXPECT_EQ(out, (std::vector<int32_t>{7, 1})) << "appended once, in the country list's order";
}

}  // namespace
