// The water-way network on small seas: land areas from the capitals, channels and their
// junctions, the ways between nodes, the node areas, and every country's borders and coasts.
#include "ai/analysis/water_ways.h"

#include <gtest/gtest.h>

#include <set>

#include "model/countries/country.h"
#include "model/grid/hex_distance.h"
#include "model/grid/hex_neighbours.h"
#include "model/tests/game_test_support.h"

namespace {

constexpr int32_t kWaysTestWater = 1;
constexpr int32_t kWaysTestLand = 2;

class WaterWays : public ::testing::Test {
protected:
    void SetUp() override { gametest::SetUpBoard(game, 24, 20, kWaysTestWater); }
    // Land (terrain 2) on every valid hex of the rectangle, of the country when id is not 0.
    void Land(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t id = 0) {
        XHexGrid& grid = game.GetGrid();
        for (int32_t y = y0; y <= y1; ++y) {
            for (int32_t x = x0; x <= x1; ++x) {
                if (!grid.IsValidHex(x, y)) continue;
                grid.SetTerrain(x, y, kWaysTestLand);
                grid.SetCountryId(x, y, id);
            }
        }
    }
    XCountry* Country(int32_t id, XPOS capital) {
        XCountry* c = game.GetCountries().Get(id);
        if (!c) c = game.GetCountries().Create(id);
        c->capital = capital;
        gametest::RebuildHexLists(game);
        return c;
    }
    // Two islands, each a country, with the column x = 8 of water between them.
    void TwoIslands() {
        Land(2, 4, 7, 15, 1);
        Land(9, 4, 14, 15, 2);
        Country(1, {4, 8});
        Country(2, {10, 8});
    }
    // Every hex of the map with its value in the grid equal to v.
    XPosList Where(const XIntGrid& g, int32_t v) const {
        XPosList out;
        const XHexGrid& grid = game.GetGrid();
        for (int32_t x = 0; x < grid.GetWidth(); ++x)
            for (int32_t y = 0; y < grid.GetHeight(); ++y)
                if (grid.IsValidHex(x, y) && g.At(x, y) == v) out.push_back({x, y});
        return out;
    }
    XGameData game;
};

TEST_F(WaterWays, CountriesOnOneIslandShareALandAreaAndAnIslandWithoutCapitalIsSea) {
    Land(2, 4, 5, 9, 1);
    Land(6, 4, 8, 9, 2);
    Land(14, 10, 17, 14);  // no country, no capital
    Country(1, {2, 4});
    Country(2, {8, 4});
    ai2Map map(game.GetGrid(), game.GetCountries());
    const XIntGrid& regions = map.GetRegions();
    EXPECT_EQ(regions.At(2, 4), 4);
    EXPECT_EQ(regions.At(8, 4), 4);
    EXPECT_EQ(regions.At(7, 9), 4);
    EXPECT_LT(regions.At(15, 11), 4);
    EXPECT_GT(map.GetRegionDistance().At(15, 11), 0);
    EXPECT_EQ(map.GetRegionDistance().At(2, 4), 0);
    for (int32_t label = 5; label < 10; ++label) EXPECT_TRUE(Where(regions, label).empty()) << label;
    // Inland hexes on the two countries' common border are no boundary: they are one region.
    EXPECT_EQ(map.GetBoundary().At(5, 7), -1);
    EXPECT_EQ(map.GetBoundary().At(6, 6), -1);
    EXPECT_EQ(map.GetBoundary().At(6, 4), 1);  // the shore touches the sea's region
}

TEST_F(WaterWays, AOneHexChannelIsBoundaryAndThreeRegionsMeetAtJunctions) {
    TwoIslands();
    ai2Map map(game.GetGrid(), game.GetCountries());
    const XIntGrid& regions = map.GetRegions();
    const XIntGrid& boundary = map.GetBoundary();
    ASSERT_EQ(regions.At(4, 8), 4);
    ASSERT_EQ(regions.At(10, 8), 5);
    for (int32_t y = 6; y <= 14; y += 2) {
        EXPECT_EQ(boundary.At(8, y), 1) << y;   // the channel touches both islands
        EXPECT_EQ(boundary.At(9, y - 1), 1) << y;  // and the far island's shore touches the channel
    }
    EXPECT_EQ(boundary.At(4, 8), -1);  // inland
    // Every junction hex touches boundary hexes of two regions other than its own.
    ASSERT_GT(map.GetNodeCount(), 0);
    const XHexGrid& grid = game.GetGrid();
    for (int32_t n = 0; n < map.GetNodeCount(); ++n) {
        const XPOS p = map.GetNode(n).position;
        ASSERT_TRUE(grid.IsValidPos(p)) << n;
        EXPECT_EQ(map.GetNodeGrid().At(p), n);
        std::set<int32_t> others;
        for (int d = 0; d < kHexDirections; ++d) {
            const XPOS q = HexNeighbour(p, d);
            if (grid.IsValidPos(q) && boundary.At(q) == 1 && regions.At(q) != regions.At(p))
                others.insert(regions.At(q));
        }
        EXPECT_GE(others.size(), 2u) << n;
        // No area hex lies in another node, and every area hex is water or one of its junction
        // hexes (the boundary).
        for (const XPOS a : map.GetNode(n).area) {
            EXPECT_EQ(map.NodeAt(a), n);
            EXPECT_TRUE(grid.GetTerrainAt(a) == kWaysTestWater || boundary.At(a) == 1);
        }
    }
    // The ways are a full square matrix; a way that met has an even length and a valid hex.
    for (int32_t a = 0; a < map.GetNodeCount(); ++a) {
        for (int32_t b = 0; b < map.GetNodeCount(); ++b) {
            const ai2WaterWay& way = map.GetWay(a, b);
            if (way.length < 0) continue;
            EXPECT_EQ(way.length % 2, 0);
            EXPECT_TRUE(grid.IsValidPos(way.hex));
        }
    }
}

TEST_F(WaterWays, AMapWithoutJunctionsHasNoNodesAndNoWays) {
    gametest::SetUpBoard(game, 4, 1, kWaysTestWater);
    ai2Map map(game.GetGrid(), game.GetCountries());
    EXPECT_EQ(map.GetNodeCount(), 0);
    XPosList out;
    map.CollectNodeHexes(out, {0, 1, -1});
    EXPECT_TRUE(out.empty());
}

TEST_F(WaterWays, BordersSplitIntoConnectedPiecesPerNeighbour) {
    // Country 1 in the middle; country 2 touches it at its top and at its bottom (two pieces),
    // country 3 along its right side (one piece).
    Land(2, 4, 9, 15, 1);
    Land(2, 2, 9, 3, 2);
    Land(2, 16, 9, 17, 2);
    Land(10, 4, 12, 15, 3);
    Country(1, {4, 8});
    Country(2, {4, 2});
    Country(3, {11, 5});
    ai2Map map(game.GetGrid(), game.GetCountries());
    const ai2MapCountry& one = *map.GetCountries()[0];
    ASSERT_EQ(one.GetCountry()->id, 1);
    int32_t toTwo = 0, toThree = 0;
    for (const ai2BorderSegment& s : one.GetBorders()) {
        ASSERT_FALSE(s.hexes.empty());
        const int32_t other = s.neighbour == 1 ? 2 : (s.neighbour == 2 ? 3 : -1);
        ASSERT_NE(other, -1);
        (other == 2 ? toTwo : toThree) += 1;
        for (const XPOS h : s.hexes) {
            EXPECT_EQ(game.GetGrid().GetCountryIdAt(h), 1);
            bool faces = false;
            for (int d = 0; d < kHexDirections; ++d) {
                const XPOS q = HexNeighbour(h, d);
                faces |= game.GetGrid().IsValidPos(q) && game.GetGrid().GetCountryIdAt(q) == other;
            }
            EXPECT_TRUE(faces) << h.x << "," << h.y;
        }
    }
    EXPECT_EQ(toTwo, 2);
    EXPECT_EQ(toThree, 1);
    // A neighbour without a record cannot be: every country here has one.
    for (const auto& c : map.GetCountries())
        for (const ai2BorderSegment& s : c->GetBorders()) EXPECT_GE(s.neighbour, 0);
}

TEST_F(WaterWays, CoastalWatersAreTheConnectedSeasNextToTheLand) {
    // A country whose land runs from the top edge to the bottom one: the sea left of it and the
    // sea right of it are two coastal waters.
    Land(8, 0, 11, 19, 1);
    Country(1, {9, 9});
    ai2Map map(game.GetGrid(), game.GetCountries());
    const ai2MapCountry& one = *map.GetCountries()[0];
    ASSERT_EQ(one.GetCoastalWaters().size(), 2u);
    for (const XPosList& sea : one.GetCoastalWaters()) {
        ASSERT_FALSE(sea.empty());
        const bool left = sea.front().x < 8;
        for (const XPOS h : sea) {
            EXPECT_EQ(game.GetGrid().GetTerrainAt(h), kWaysTestWater);
            EXPECT_EQ(h.x < 8, left);
        }
    }
}

TEST_F(WaterWays, NodeHexesSkipUnknownAndRepeatedNodes) {
    TwoIslands();
    ai2Map map(game.GetGrid(), game.GetCountries());
    ASSERT_GT(map.GetNodeCount(), 0);
    XPosList once, twice;
    map.CollectNodeHexes(once, {0});
    map.CollectNodeHexes(twice, {0, -1, map.GetNodeCount(), 0});
    EXPECT_EQ(once, map.GetNode(0).area);
    EXPECT_EQ(twice, once);
}

TEST_F(WaterWays, ExpectedRevenueCountsTheTurnsThePoolStillPays) {
    struct Case {
        int32_t remaining, perTurn, from, to;
        double expected;
    } cases[] = {
        {100, 10, 0, 4, 50.0},    // ten turns left, five asked
        {30, 10, 0, 9, 30.0},     // the pool runs out after three
        {1000, 10, 15, 40, 50.0},  // nothing from turn 20 on
        {100, 10, 5, 2, 0.0},     // an empty span
        {100, 0, 0, 5, 0.0},      // nothing paid per turn
        {5, 10, 0, 5, 0.0},       // less than one turn's pay left
    };
    XCountry country(1);
    ai2MapCountry record(&country);
    for (const Case& c : cases) {
        country.totalRevenue = c.remaining;
        country.revenueDose = c.perTurn;
        EXPECT_DOUBLE_EQ(record.ExpectedRevenue(c.from, c.to), c.expected) << c.remaining << " " << c.from;
    }
}

}  // namespace

#include "model/maps/map_description.h"
#include "platform/sys/files.h"
#include "platform/tests/source_tree.h"

namespace {

TEST(WaterWaysSamplePlanet, TheSamplePlanetsSeasAndCountries) {
    const auto bytes = plat::ReadWholeFile(qrvtest::SourcePath("content/maps/sample_planet.txt").string());
    ASSERT_TRUE(bytes);
    XMapDescription desc;
    std::string error;
    ASSERT_TRUE(ParseMapDescription(std::string(bytes->begin(), bytes->end()), desc, error)) << error;
    XGameData game;
    gametest::SetUpBoard(game, desc.width, desc.height, 1);
    XHexGrid& grid = game.GetGrid();
    for (int32_t y = 0; y < desc.height; ++y)
        for (int32_t x = 0; x < desc.width; ++x) {
            if (!grid.IsValidHex(x, y)) continue;
            const size_t i = static_cast<size_t>(x + y * desc.width);
            grid.SetTerrain(x, y, desc.terrain[i]);
            grid.SetCountryId(x, y, desc.countries[i]);
        }
    for (const XMapCountryDesc& c : desc.countryList) game.GetCountries().Create(c.id)->capital = c.capital;
    gametest::RebuildHexLists(game);
    ai2Map map(grid, game.GetCountries());
    // The ice rows join both continents into one land area; the Isle of Rue is a second one.
    const XIntGrid& regions = map.GetRegions();
    EXPECT_EQ(regions.At(6, 8), 4);    // Vardun, west continent
    EXPECT_EQ(regions.At(30, 6), 4);   // Nyx Coast, east continent
    EXPECT_EQ(regions.At(23, 25), 5);  // Isle of Rue
    ASSERT_GT(map.GetNodeCount(), 0);
    for (int32_t n = 0; n < map.GetNodeCount(); ++n) {
        EXPECT_EQ(map.NodeAt(map.GetNode(n).position), n);
        for (const XPOS a : map.GetNode(n).area) EXPECT_EQ(map.NodeAt(a), n) << n;
    }
    const auto record = [&](int32_t id) -> const ai2MapCountry& {
        for (const auto& c : map.GetCountries())
            if (c->GetCountry()->id == id) return *c;
        return *map.GetCountries().front();
    };
    EXPECT_TRUE(record(12).GetBorders().empty());  // an island state borders nobody
    EXPECT_EQ(record(12).GetCoastalWaters().size(), 1u);
    EXPECT_TRUE(record(4).GetCoastalWaters().empty());  // Tavira lies inland
    for (const int32_t id : {1, 2, 3, 7, 8, 9, 10}) EXPECT_FALSE(record(id).GetCoastalWaters().empty()) << id;
    for (const int32_t id : {1, 2, 4, 7, 9}) EXPECT_FALSE(record(id).GetBorders().empty()) << id;
}

}  // namespace
