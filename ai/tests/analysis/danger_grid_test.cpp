// The danger grid: what the opponent's units could deal on each hex next turn.
#include "ai/analysis/path_finder.h"

#include <gtest/gtest.h>

#include "model/countries/country.h"
#include "model/grid/hex_distance.h"
#include "model/tests/game_test_support.h"

namespace {

class DangerGrid : public ::testing::Test {
protected:
    void SetUp() override {
        gametest::InstallUnitTypes();
        gametest::SetUpBoard(game, 20, 20, 2);
        mask.Resize(20, 20, 0);
    }
    void TearDown() override { ResetUnitDescs(); }
    // The largest value and the number of hexes with danger.
    void Summary(const XIntGrid& danger, int32_t& most, int32_t& hexes) const {
        most = 0;
        hexes = 0;
        for (int32_t y = 0; y < 20; ++y) {
            // Only cells whose x and y are both even or both odd are hexes: row 3 starts at x = 1
            // and goes on with 3, 5 and so on.
            for (int32_t x = y & 1; x < 20; x += 2) {
                most = std::max(most, danger.At(x, y));
                if (danger.At(x, y) > 0) ++hexes;
            }
        }
    }
    XGameData game;
    XByteGrid mask;
};

TEST_F(DangerGrid, AUnitCountsOnceOnEveryHexItCanFireAt) {
    XUnit* bot = gametest::AddUnit(game, 13, 4097, {10, 10});  // WD 4, range 1, 30 move points
    ai2PathFinder finder(game);
    // A null list means the opponent's units are the ones counted.
    finder.Search(mask, nullptr, false);
    int32_t most = 0;
    int32_t hexes = 0;
    Summary(finder.GetDanger(), most, hexes);
    EXPECT_EQ(most, 4) << "several fire positions reach a hex, the unit counts once";
    EXPECT_GT(hexes, 6);
    EXPECT_EQ(finder.GetDanger().At(10, 10), 4);
    EXPECT_EQ(finder.GetDanger().At(10, 0), 0) << "beyond a turn's walk and the range";

    gametest::AddUnit(game, 13, 4098, {10, 12});
    // The same finder searches again. The expected 8 is 4 + 4 for the two units; a search that
    // added to the old grid would reach 12 where all three overlap.
    finder.Search(mask, nullptr, false);
    Summary(finder.GetDanger(), most, hexes);
    EXPECT_EQ(most, 8) << "two units add up";
    (void)bot;
}

TEST_F(DangerGrid, DamageOutsideOneToTwentyIsNoDanger) {
    // 0 and 21 lie just outside the accepted range at either end, and 40 well beyond it.
    for (int32_t damage : {0, 21, 40}) {
        // A new game for each damage value keeps the units of earlier rounds off the board. The
        // unit types installed by the fixture serve this game too.
        XGameData g;
        gametest::SetUpBoard(g, 20, 20, 2);
        gametest::AddUnit(g, 13, 4097, {10, 10})->damage = damage;
        ai2PathFinder finder(g);
        finder.Search(mask, nullptr, false);
        int32_t most = 0;
        int32_t hexes = 0;
        Summary(finder.GetDanger(), most, hexes);
        EXPECT_EQ(hexes, 0) << damage;
    }
}

TEST_F(DangerGrid, AnAircraftThreatensOnlyAroundItsOwnHex) {
    gametest::AddUnit(game, 24, 4097, {10, 10});  // class 4, range 0..1, WD 5
    ai2PathFinder finder(game);
    finder.Search(mask, nullptr, false);
    for (int32_t y = 0; y < 20; ++y) {
        for (int32_t x = y & 1; x < 20; x += 2) {
            const int32_t d = HexDistance(x, y, 10, 10);
            // The unit's own hex counts as well, since its range starts at 0; its move points
            // widen nothing.
            EXPECT_EQ(finder.GetDanger().At(x, y), d <= 1 ? 5 : 0) << x << "," << y;
        }
    }
    // The mask was all 0 until now, so this one cell alone takes the danger from seven hexes to
    // none.
    mask.At(10, 10) = 1;
    finder.Search(mask, nullptr, false);
    int32_t most = 0;
    int32_t hexes = 0;
    Summary(finder.GetDanger(), most, hexes);
    EXPECT_EQ(hexes, 0) << "standing on a masked hex";
}

TEST_F(DangerGrid, AGivenListOfUnitsReplacesTheOpponents) {
    XUnit* own = gametest::AddUnit(game, 0, 1, {4, 4});
    gametest::AddUnit(game, 13, 4097, {14, 14});
    XUnitPtrList units{own};
    ai2PathFinder finder(game);
    // The opponent's unit stays on the board, so the 0 at its hex shows that the list is used
    // instead of the opponent's units, not along with them.
    finder.Search(mask, &units, true);
    EXPECT_EQ(finder.GetDanger().At(4, 4), 4);
    EXPECT_EQ(finder.GetDanger().At(14, 14), 0);
}

TEST_F(DangerGrid, GuerillasOfEvaluatedCountriesAddTheirPoints) {
    XCountry* c = gametest::AddCountry(game, 3, 0, 0, 5, 5, {2, 2});
    gametest::RebuildHexLists(game);
    c->guerillaMoney = 1;
    ai2PathFinder finder(game);
    // The callback supplies the countries to the search, so it is set before Search runs. There
    // are no units on this board, so the 1 expected at (2, 2) comes from the guerillas alone.
    finder.SetEvaluatedCountries([&](std::vector<const XCountry*>& out) { out.push_back(c); });
    finder.Search(mask, nullptr, false);
    EXPECT_EQ(finder.GetDanger().At(2, 2), 1);
    EXPECT_EQ(finder.GetDanger().At(16, 16), 0);
}

TEST(MinMeetingTurn, TakesTheEarliestMeetingLessOne) {
    XDoubleGrid a(2, 1, 10001.0);
    XDoubleGrid b(2, 1, 0.0);
    XDoubleGrid c(2, 1, 0.0);
    EXPECT_DOUBLE_EQ(ai2PathFinder::MinMeetingTurn(a, b, c), 9999.0);
    a.At(1, 0) = 3.0;  // floor(2.9999) = 2, then + 1 = 3, less one
    c.At(1, 0) = 1.0;
    EXPECT_DOUBLE_EQ(ai2PathFinder::MinMeetingTurn(a, b, c), 2.0);
    // The cell at (1, 0) still gives 2, but this one gives 0, and the smallest value over the
    // cells is the result.
    a.At(0, 0) = 0.5;
    EXPECT_DOUBLE_EQ(ai2PathFinder::MinMeetingTurn(a, b, c), 0.0);
}

}  // namespace
