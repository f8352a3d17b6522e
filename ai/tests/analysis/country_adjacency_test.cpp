/*
 * Checks which countries count as neighbours and which hexes form their borders, on a small board
 * of vertical strips. The fixture lays out three countries in a row, the last two parted by a
 * column of no country, and each test then builds its own adjacency from that board. A test that
 * needs another country adds it before building the adjacency. The expected columns follow from
 * the strip limits set in the fixture.
 */
#include "ai/analysis/country_adjacency.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "model/countries/country.h"
#include "model/tests/game_test_support.h"

namespace {

bool Holds(const XPosList& list, XPOS p) {
    return std::find(list.begin(), list.end(), p) != list.end();
}

class CountryAdjacency : public ::testing::Test {
protected:
    void SetUp() override {
        gametest::InstallUnitTypes();
        gametest::SetUpBoard(game, 14, 8, 2);
        // Countries 1 (columns 0..3) and 2 (4..7) touch; a strip of no country (8) lies between 2
        // and 3 (9..13).
        gametest::AddCountry(game, 1, 0, 0, 3, 7, {2, 2});
        gametest::AddCountry(game, 2, 4, 0, 7, 7, {6, 2});
        gametest::AddCountry(game, 3, 9, 0, 13, 7, {10, 2});
    }
    // The unit types are installed without naming a game, so they outlive the fixture's game and
    // are reset here for the next test.
    void TearDown() override { ResetUnitDescs(); }
    XGameData game;
};

TEST_F(CountryAdjacency, BordersAndNoMansLandJoinCountries) {
    const ai2CountryAdjacency adjacency(game);
    EXPECT_TRUE(adjacency.AreAdjacent(1, 2));
    EXPECT_TRUE(adjacency.AreAdjacent(2, 1));
    EXPECT_TRUE(adjacency.AreAdjacent(2, 3)) << "across the passable strip";
    EXPECT_TRUE(adjacency.AreAdjacent(3, 2));
    // Country 2 fills columns 4 to 7 between them, and being a neighbour of both does not make 1
    // and 3 adjacent.
    EXPECT_FALSE(adjacency.AreAdjacent(1, 3));
    EXPECT_FALSE(adjacency.AreAdjacent(1, 1));
    EXPECT_FALSE(adjacency.AreAdjacent(-1, 300));
    // Asserted, not just expected, because the next lines index the list.
    ASSERT_EQ(adjacency.GetNeighbours(2).size(), 2u);
    EXPECT_EQ(adjacency.GetNeighbours(2)[0]->id, 1) << "found first, scanning columns from 0";
    EXPECT_EQ(adjacency.GetNeighbours(2)[1]->id, 3);
}

TEST_F(CountryAdjacency, PairHexesAreTheHexesOfOneTouchingTheOther) {
    const ai2CountryAdjacency adjacency(game);
    const XPosList& oneToTwo = adjacency.GetPairHexes(1, 2);
    // The loop below would pass on an empty list, so the list must first be shown to have hexes.
    ASSERT_FALSE(oneToTwo.empty());
    for (XPOS p : oneToTwo) EXPECT_EQ(p.x, 3) << "only column 3 touches column 4";
    const XPosList& twoToOne = adjacency.GetPairHexes(2, 1);
    for (XPOS p : twoToOne) EXPECT_EQ(p.x, 4);
    EXPECT_TRUE(adjacency.GetPairHexes(1, 3).empty());
    // Country 2's border hexes: towards 1 (column 4) and towards the strip (column 7).
    for (XPOS p : adjacency.GetBorderHexes(2)) EXPECT_TRUE(p.x == 4 || p.x == 7) << p.x;
    EXPECT_TRUE(Holds(adjacency.GetBorderHexes(2), {7, 1}));
}

TEST_F(CountryAdjacency, HexesOfColumnAndRowZeroAreNeighbours) {
    // Country 5 is the corner hex (0, 0) alone; its only neighbour hex on the map is (1, 1).
    gametest::AddCountry(game, 5, 0, 0, 0, 0, {0, 0});
    // Built only now because country 5 takes (0, 0) out of country 1's strip, which also starts at
    // column 0.
    const ai2CountryAdjacency adjacency(game);
    EXPECT_TRUE(adjacency.AreAdjacent(1, 5));
    EXPECT_TRUE(Holds(adjacency.GetPairHexes(1, 5), {1, 1}));
    EXPECT_TRUE(Holds(adjacency.GetPairHexes(5, 1), {0, 0}));
}

}  // namespace
