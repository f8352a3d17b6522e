#include <gtest/gtest.h>

#include "model/grid/hex_grid.h"
#include "model/tests/grid/grid_test_support.h"

namespace {

using gridtest::MakeGrid;

constexpr int32_t kOwn = 5;
constexpr int32_t kOther = 2;

// A 10 x 12 map of country kOther with the given hexes in country kOwn and the given hexes
// made open sea (no country).
std::unique_ptr<XHexGrid> CountryMap(const XPosList& own, const XPosList& sea) {
    auto grid = MakeGrid(10, 12, 2);
    for (const XPOS& p : gridtest::AllHexes(*grid)) grid->SetCountryId(p.x, p.y, kOther);
    for (const XPOS& p : own) grid->SetCountryId(p.x, p.y, kOwn);
    for (const XPOS& p : sea) {
        grid->SetCountryId(p.x, p.y, 0);
        grid->SetTerrain(p.x, p.y, 1);
    }
    return grid;
}

XHexEdgeList Edges(std::initializer_list<std::tuple<int32_t, int32_t, int32_t>> list) {
    XHexEdgeList edges;
    for (const auto& [x, y, dir] : list) edges.push_back(XHexEdge{x, y, dir});
    return edges;
}

struct FakeCountries : XCountryLookup {
    bool HasCountry(int32_t id) const override { return id == kOwn; }
};

TEST(CountryBorder, SingleHexInsideAnotherCountry) {
    auto grid = CountryMap({{4, 4}}, {});
    XHexEdgeList edges;
    grid->TraceCountryBorder(edges, XPosList{{4, 4}});
    EXPECT_EQ(edges,
              Edges({{4, 4, 0}, {4, 4, 1}, {4, 4, 2}, {4, 4, 3}, {4, 4, 4}, {4, 4, 5}, {-10, -10, 6}}));
}

TEST(CountryBorder, TwoHexCountryWalksRoundAndRepeatsTheStartSide) {
    auto grid = CountryMap({{4, 4}, {4, 6}}, {});
    XHexEdgeList edges;
    grid->TraceCountryBorder(edges, XPosList{{4, 4}, {4, 6}});
    EXPECT_EQ(edges, Edges({{4, 4, 0},
                            {4, 4, 1},
                            {4, 6, 0},
                            {4, 6, 1},
                            {4, 6, 2},
                            {4, 6, 3},
                            {4, 6, 4},
                            {4, 4, 3},
                            {4, 4, 4},
                            {4, 4, 5},
                            {4, 4, 0},
                            {-10, -10, 6}}));
    // The trace appends to what the list holds; the start comes from the list's first hex.
    XHexEdgeList again{XHexEdge{1, 1, 1}};
    grid->TraceCountryBorder(again, XPosList{{4, 6}, {4, 4}});
    EXPECT_EQ(again.size(), 1u + edges.size());
    EXPECT_EQ(again[1], (XHexEdge{4, 6, 0}));  // (4, 6) is on the border towards direction 0 already
    EXPECT_EQ(again.back(), kHexEdgeSeparator);
}

TEST(CountryBorder, CoastalCountryEndsItsRunAtTheSea) {
    // (4, 4) with the sea on directions 0, 4 and 5: one run of three land sides, then the side
    // facing the sea, then the separator.
    auto grid = CountryMap({{4, 4}}, {{5, 3}, {3, 3}, {4, 2}});
    XHexEdgeList edges;
    grid->TraceCountryBorder(edges, XPosList{{4, 4}});
    EXPECT_EQ(edges, Edges({{4, 4, 1}, {4, 4, 2}, {4, 4, 3}, {4, 4, 4}, {-10, -10, 6}}));
}

TEST(CountryBorder, RunCrossingTheStartSideIsJoined) {
    // The sea at (3, 5) cuts the outline once; the list is turned to begin after the cut.
    auto grid = CountryMap({{4, 4}, {4, 6}}, {{3, 5}});
    XHexEdgeList edges;
    grid->TraceCountryBorder(edges, XPosList{{4, 4}, {4, 6}});
    EXPECT_EQ(edges, Edges({{4, 4, 4},
                            {4, 4, 5},
                            {4, 4, 0},
                            {4, 4, 0},
                            {4, 4, 1},
                            {4, 6, 0},
                            {4, 6, 1},
                            {4, 6, 2},
                            {4, 6, 3},
                            {4, 6, 4},
                            {-10, -10, 6}}));
}

TEST(CountryBorder, NothingForEmptyOrStaleHexLists) {
    auto grid = CountryMap({{4, 4}}, {{0, 0}, {1, 1}});
    XHexEdgeList edges;
    grid->TraceCountryBorder(edges, XPosList{});
    // A list whose first hex lost its country, or is no hex at all: the walk towards direction 0
    // would never meet a border.
    grid->TraceCountryBorder(edges, XPosList{{1, 1}, {4, 4}});
    grid->TraceCountryBorder(edges, XPosList{{3, 4}});
    EXPECT_TRUE(edges.empty());
}

TEST(CountryBorder, BorderEdgeTests) {
    auto grid = CountryMap({{4, 4}}, {{5, 3}});
    EXPECT_TRUE(grid->IsCountryBorderEdge(XPOS{4, 4}, 0));    // to the sea
    EXPECT_TRUE(grid->IsCountryBorderEdge(XPOS{4, 4}, 1));    // to another country
    EXPECT_FALSE(grid->IsCountryBorderEdge(XPOS{5, 5}, 1));   // inside the other country
    EXPECT_TRUE(grid->IsCountryBorderEdge(XPOS{9, 1}, 0));    // a country at the map's edge
    EXPECT_FALSE(grid->IsCountryBorderEdge(XPOS{-1, 1}, 4));  // off the map towards off the map
    EXPECT_TRUE(grid->IsCountryBorderEdge(XPOS{-1, 1}, 1));   // off the map towards a country
}

TEST(CountryBorder, ForeignNeighbours) {
    auto grid = CountryMap({{4, 4}}, {{5, 3}, {3, 3}, {4, 2}});
    XPosList list;
    grid->CollectForeignNeighbourHexes(list, XPosList{{4, 4}});
    EXPECT_EQ(list, (XPosList{{4, 4}, {4, 4}, {4, 4}}));

    FakeCountries countries;
    int32_t value = 7;
    int32_t mask = 99;
    grid->GetForeignNeighbourMask(4, 4, value, mask, &countries);
    EXPECT_EQ(value, -1);
    EXPECT_EQ(mask, 0b001110);
    value = 7;
    grid->GetForeignNeighbourMask(6, 6, value, mask, &countries);  // country 2 is not in the table
    EXPECT_EQ(mask, 0);
    EXPECT_EQ(value, 7);
    grid->GetForeignNeighbourMask(4, 4, value, mask, nullptr);
    EXPECT_EQ(mask, 0);
    grid->GetForeignNeighbourMask(4, 5, value, mask, &countries);
    EXPECT_EQ(mask, 0);
}

TEST(Coastlines, LakeAndIsland) {
    // A lake at (2, 2) in land: one coastline round it, the start side repeated at the end. The
    // land hexes whose walk towards direction 0 leaves the map start none.
    auto land = MakeGrid(6, 6, 2);
    land->SetTerrain(2, 2, 1);
    std::vector<XHexEdgeList> lines;
    land->TraceCoastlines(lines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], Edges({{1, 3, 0}, {2, 4, 5}, {3, 3, 4}, {3, 1, 3}, {2, 0, 2}, {1, 1, 1}, {1, 3, 0}}));
    EXPECT_TRUE(land->IsCoastEdge(XPOS{1, 3}, 0));
    EXPECT_FALSE(land->IsCoastEdge(XPOS{2, 2}, 0));

    // Two islands in the sea.
    auto sea = MakeGrid(10, 10, 1);
    sea->SetTerrain(2, 2, 0);
    sea->SetTerrain(6, 6, 3);
    lines.clear();
    sea->TraceCoastlines(lines);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], Edges({{2, 2, 0}, {2, 2, 1}, {2, 2, 2}, {2, 2, 3}, {2, 2, 4}, {2, 2, 5}}));
    EXPECT_EQ(lines[1].front(), (XHexEdge{6, 6, 0}));

    // All land, no water: no coastline and no endless walk.
    auto dry = MakeGrid(8, 8, 2);
    lines.clear();
    dry->TraceCoastlines(lines);
    EXPECT_TRUE(lines.empty());
}

}  // namespace
