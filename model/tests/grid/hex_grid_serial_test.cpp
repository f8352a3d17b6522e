/*
 * Round-trips a grid through a memory stream and feeds it hand-built sections to pin down the
 * format and the handling of bad input. A section is a row count, a column count and then one
 * terrain and country pair per cell, row by row, all as 32-bit little-endian integers. A failed
 * read can leave the grid in two states: a refused size or a length known to be too short leaves
 * it untouched, while trouble met among the records leaves it resized and partly filled.
 */
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/streams/memory_stream.h"
#include "model/grid/hex_grid.h"
#include "model/tests/grid/grid_test_support.h"

namespace {

using gridtest::MakeGrid;

// Bytes go out lowest first, whatever the machine's own order. A failing ASSERT_TRUE returns from
// this helper only, so the calling test would run on.
void PutInt(XStream& s, int32_t v) {
    uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                    static_cast<uint8_t>(v >> 24)};
    ASSERT_TRUE(s.Write(b, 4));
}

// A section of rows x columns whose cells are given as (terrain, country) pairs, row by row.
void WriteSection(XStream& s, int32_t rows, int32_t columns,
                  const std::vector<std::pair<int32_t, int32_t>>& cells) {
    PutInt(s, rows);
    PutInt(s, columns);
    for (const auto& [terrain, country] : cells) {
        PutInt(s, terrain);
        PutInt(s, country);
    }
    // Rewinds, so that the grid's Read starts at the row count.
    s.Seek(0, 0);
}

TEST(HexGridSerial, WriteThenReadGivesTheSameGrid) {
    auto grid = MakeGrid(7, 5, 2);
    grid->SetTerrain(0, 0, 0);
    grid->SetTerrain(6, 4, 12);
    grid->SetTerrain(3, 1, 9);
    grid->SetCountryId(3, 1, 254);
    grid->SetCountryId(2, 2, 17);
    XMemoryStream stream;
    ASSERT_TRUE(grid->Write(stream));
    // Two 4-byte counts, then 8 bytes for each of the 35 cells. Cells of unequal parity are not
    // hexes but still take up a record, which keeps the index at y * width + x.
    EXPECT_EQ(stream.Size(), 8 + 8 * 7 * 5);

    // Rows first, then columns; cell (3, 1) is record 1 * 7 + 3: terrain 9, country 254.
    std::vector<uint8_t> bytes(static_cast<size_t>(stream.Size()));
    stream.Seek(0, 0);
    ASSERT_TRUE(stream.Read(bytes.data(), stream.Size()));
    const uint8_t head[] = {5, 0, 0, 0, 7, 0, 0, 0};
    EXPECT_EQ(std::memcmp(bytes.data(), head, 8), 0);
    const uint8_t cell[] = {9, 0, 0, 0, 254, 0, 0, 0};
    EXPECT_EQ(std::memcmp(bytes.data() + 8 + 8 * (1 * 7 + 3), cell, 8), 0);

    // A grid of the default size and one made to be sized by what it reads end up the same.
    XHexGrid readIntoDefault;
    XHexGrid readIntoSizedLater{XHexGrid::SizedLater{}};
    EXPECT_EQ(readIntoSizedLater.GetWidth(), 1);
    EXPECT_EQ(readIntoSizedLater.GetHeight(), 1);
    for (XHexGrid* copy : {&readIntoDefault, &readIntoSizedLater}) {
        stream.Seek(0, 0);
        ASSERT_TRUE(copy->Read(stream));
        ASSERT_EQ(copy->GetWidth(), 7);
        ASSERT_EQ(copy->GetHeight(), 5);
        // Reading a section also resizes the search heap, to 7 slots per cell: 245 here.
        EXPECT_EQ(copy->GetHeap().GetCapacity(), 7 * 7 * 5);
        for (int32_t y = 0; y < 5; ++y) {
            for (int32_t x = y & 1; x < 7; x += 2) {
                EXPECT_EQ(copy->GetTerrainAt(XPOS{x, y}), grid->GetTerrainAt(XPOS{x, y}));
                EXPECT_EQ(copy->GetCountryIdAt(XPOS{x, y}), grid->GetCountryIdAt(XPOS{x, y}));
            }
        }
    }
}

TEST(HexGridSerial, OpenTerrainsBelongToNoCountry) {
    XMemoryStream stream;
    // A 2 x 2 section: (0,0) terrain 11 country 7, (1,0) unused parity, (0,1) unused, (1,1) terrain 5
    // country 3.
    WriteSection(stream, 2, 2, {{11, 7}, {2, 2}, {2, 2}, {5, 3}});
    XHexGrid grid;
    ASSERT_TRUE(grid.Read(stream));
    EXPECT_EQ(grid.GetTerrainAt(XPOS{0, 0}), 11);
    // The stream gives this cell country 7, but terrain 11 drops it, and terrain 5 does the same
    // to country 3 at (1, 1). The read still succeeds, since such a pair is no error.
    EXPECT_EQ(grid.GetCountryIdAt(XPOS{0, 0}), 0);
    EXPECT_EQ(grid.GetCountryIdAt(XPOS{1, 1}), 0);
    EXPECT_EQ(grid.GetCell(1, 1).aura1, 0);
    EXPECT_EQ(grid.GetUnitAt(0, 0), nullptr);
}

TEST(HexGridSerial, RefusesSizesBeforeAllocating) {
    struct Case {
        int32_t rows, columns;
    };
    // The last two would make 7 x w x h overflow a 32-bit count.
    const Case cases[] = {{0, 4},    {4, 0},    {-3, 4},        {4, -1},
                          {1025, 2}, {2, 1025}, {65536, 65536}, {INT32_MAX, 9}};
    // The old 6 x 4 grid must survive each refusal. 65536 x 65536 is 2^32, which wraps to 0 in 32
    // bits and would pass for a small size if only the product were tested.
    for (const Case& c : cases) {
        auto grid = MakeGrid(6, 4, 3);
        XMemoryStream stream;
        WriteSection(stream, c.rows, c.columns, {{2, 1}});
        EXPECT_FALSE(grid->Read(stream)) << c.rows << " x " << c.columns;
        EXPECT_EQ(grid->GetWidth(), 6);
        EXPECT_EQ(grid->GetHeight(), 4);
        EXPECT_EQ(grid->GetTerrainAt(XPOS{2, 2}), 3);
    }
}

TEST(HexGridSerial, RefusesSectionsLongerThanTheStream) {
    auto grid = MakeGrid(6, 4, 3);
    XMemoryStream stream;
    // The header announces 10000 records, or 80000 bytes, but only 80 follow. A memory stream can
    // tell how much is left, so the section is refused before the grid changes.
    WriteSection(stream, 100, 100, std::vector<std::pair<int32_t, int32_t>>(10, {2, 1}));
    EXPECT_FALSE(grid->Read(stream));
    EXPECT_EQ(grid->GetWidth(), 6);

    XMemoryStream headOnly;
    PutInt(headOnly, 4);
    headOnly.Seek(0, 0);
    EXPECT_FALSE(grid->Read(headOnly));
    EXPECT_EQ(grid->GetWidth(), 6);
}

TEST(HexGridSerial, ShortStreamOfUnknownLengthKeepsResetCells) {
    gridtest::UntoldStream stream;
    // 3 x 2 announced, only the first three records present.
    WriteSection(stream, 2, 3, {{4, 9}, {4, 9}, {0, 8}});
    // With the remaining length unknown, the shortage shows only when the fourth record is
    // missing. By then the grid is already 3 x 2, and what was read stays.
    XHexGrid grid;
    EXPECT_FALSE(grid.Read(stream));
    ASSERT_EQ(grid.GetWidth(), 3);
    ASSERT_EQ(grid.GetHeight(), 2);
    EXPECT_EQ(grid.GetTerrainAt(XPOS{0, 0}), 4);
    EXPECT_EQ(grid.GetTerrainAt(XPOS{2, 0}), 0);
    EXPECT_EQ(grid.GetCountryIdAt(XPOS{2, 0}), 8);
    // (1, 1) is record 1 * 3 + 1 = 4, counted from 0, which never arrived.
    EXPECT_EQ(grid.GetTerrainAt(XPOS{1, 1}), kTerrainWater);
    EXPECT_EQ(grid.GetCountryIdAt(XPOS{1, 1}), 0);
}

TEST(HexGridSerial, ValuesOutOfRangeAreNotTaken) {
    XMemoryStream stream;
    WriteSection(stream, 2, 2, {{13, 4}, {0, 0}, {0, 0}, {2, 255}});
    XHexGrid grid;
    // Each field is judged by itself: terrain 13 is dropped but its country 4 stays, and country
    // 255 is dropped but its terrain 2 stays. The bad first record does not stop the reading of
    // the last one, yet the result is false.
    EXPECT_FALSE(grid.Read(stream));
    EXPECT_EQ(grid.GetTerrainAt(XPOS{0, 0}), kTerrainWater);
    EXPECT_EQ(grid.GetCountryIdAt(XPOS{0, 0}), 4);
    EXPECT_EQ(grid.GetTerrainAt(XPOS{1, 1}), 2);
    EXPECT_EQ(grid.GetCountryIdAt(XPOS{1, 1}), 0);
    // Every cost lookup stays inside the table.
    EXPECT_EQ(grid.GetMoveCost(0, 0, 0), kImpassable);
}

}  // namespace
