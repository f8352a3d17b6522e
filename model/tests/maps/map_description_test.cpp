/*
 * Checks the parser of the text form of a map. A good text, a head of declarations followed by
 * layers drawn as rows of characters, is parsed, written to a memory stream and read back through
 * the grid and the country list. Bad texts, short ones of their own or altered copies of the good
 * one, must be refused with a fitting message. The expected line numbers and hexes follow from the
 * shared strings, so a change there shifts them.
 */
#include <gtest/gtest.h>

#include "core/base/streams/memory_stream.h"
#include "model/countries/country_list.h"
#include "model/grid/hex_grid.h"
#include "model/maps/map_description.h"

namespace {

constexpr const char* kHead =
    "size 6 4\nterrain ~ 1\nterrain . 3\nterrain # 11\n"
    "country A 1 small 0 0 \"West\"\ncountry B 7 large 4 2 \"East Side\" airport_closed\n";
// A character's place in its row is the hex's column, and a hex stands only where column and row
// are both even or both odd, so odd rows begin with a space. Terrain row 1 has water at (3, 1) and
// the peak at (5, 1).
constexpr const char* kLayers =
    "[terrain]\n. . ~\n . ~ #\n. ~ .\n ~ . .\n[countries]\nA A .\n A . .\nA . B\n . B B\n";

TEST(MapDescription, ReadsAndWritesTheMapStream) {
    XMapDescription map;
    std::string error;
    ASSERT_TRUE(ParseMapDescription(std::string(kHead) + kLayers + "[scenery]\nkept as it is\n", map, error))
        << error;
    EXPECT_EQ(map.scenery, std::vector<std::string>{"kept as it is"});
    XMemoryStream s;
    ASSERT_TRUE(WriteMapStream(map, s));
    s.Seek(0, 0);
    XHexGrid grid;
    ASSERT_TRUE(grid.Read(s));
    EXPECT_EQ(grid.GetWidth(), 6);
    EXPECT_EQ(grid.GetHeight(), 4);
    EXPECT_EQ(grid.GetTerrainAt(XPOS{3, 1}), 1);
    EXPECT_EQ(grid.GetTerrainAt(XPOS{5, 1}), 11);
    EXPECT_EQ(grid.GetCountryId(4, 2), 7);
    EXPECT_EQ(grid.GetCountryId(2, 2), 0);
    // Read from where the grid stopped: a grid that takes too few or too many bytes breaks the
    // countries as well.
    XCountryList countries;
    ASSERT_TRUE(countries.Read(s));
    EXPECT_EQ(countries.Count(), 2);
    const XCountry* east = countries.Get(7);
    ASSERT_NE(east, nullptr);
    EXPECT_EQ(east->GetAsciiName(), "East Side");
    EXPECT_EQ(east->capital, (XPOS{4, 2}));
    EXPECT_EQ(east->airportClosed, 1);
    EXPECT_EQ(east->capitalModel, 418);
    EXPECT_EQ(east->totalRevenue, 40);
    EXPECT_EQ(countries.Get(1)->resources, 15) << "the small defaults";
}

// Only a fragment of each message is compared. Columns count from 0, so the x in the second text
// is at column 2 of row 1, where no hex stands.
TEST(MapDescription, MistakesAreNamedByLine) {
    const struct {
        std::string text;
        const char* error;
    } cases[] = {
        {std::string(kHead) + "[terrain]\n. . ~\n . ~ #\n. x .\n ~ . .\n[countries]\n",
         "line 10: terrain 'x'"},
        {std::string(kHead) + "[terrain]\n. . ~\n .x~ #\n", "line 9: column 2 is between hexes"},
        {std::string(kHead) + "[terrain]\n. . ~\n . ~ #\n. ~ .\n[countries]\n", "layer has 3 rows"},
        {std::string(kHead) + "[terrain]\n. . ~\n . ~ #\n. ~ .\n ~ . .\n[countries]\nA A .\n A . Q\n",
         "country 'Q' is not declared"},
        {std::string("terrain ~ 13\n"), "line 1: terrain needs"},
        {std::string("size 0 4\n"), "size needs"},
        {std::string("bogus 1\n"), "unknown keyword 'bogus'"},
        {std::string("size 6 4\ncountry A 0 small 0 0 \"X\"\n"), "outside 1..254"},
        {std::string("size 6 4\ncountry A 1 huge 0 0 \"X\"\n"), "needs a character, an id"},
        {std::string("size 6 4\ncountry A 1 small 0 0 \"ABCDEFGHIJKLMNOPQRSTU\"\n"), "1..19 characters"},
        {std::string("size 6 4\ncountry A 1 small 0 0 X\n"), "must be quoted"},
        {std::string("size 6 4\ncountry A 1 small 0 0 \"X\"\ncountry B 1 small 0 0 \"Y\"\n"),
         "id used twice"},
        {std::string("size 6 4\nterrain . 3\n"), "layers are required"},
    };
    for (const auto& tc : cases) {
        XMapDescription map;
        std::string error;
        EXPECT_FALSE(ParseMapDescription(tc.text, map, error)) << tc.text;
        EXPECT_NE(error.find(tc.error), std::string::npos) << error << " / expected " << tc.error;
    }
}

TEST(MapDescription, CapitalsStandOnTheirOwnLand) {
    std::string water = std::string(kHead) + kLayers;
    water.replace(water.find("4 2 \"East"), 3, "3 1");  // a water hex of no country
    XMapDescription map;
    std::string error;
    EXPECT_FALSE(ParseMapDescription(water, map, error));
    EXPECT_NE(error.find("capital is not on its own land"), std::string::npos) << error;

    // Column 4 is even and row 1 is odd, so the capital falls between hexes.
    std::string odd = std::string(kHead) + kLayers;
    odd.replace(odd.find("4 2 \"East"), 3, "4 1");
    EXPECT_FALSE(ParseMapDescription(odd, map, error));
    EXPECT_NE(error.find("not a hex"), std::string::npos) << error;

    std::string peak = std::string(kHead) + kLayers;
    // The first match is row 1 of the countries layer; its last character is column 5.
    peak.replace(peak.find(" A . .\n"), 7, " A . B\n");  // the peak at (5, 1) in a country
    EXPECT_FALSE(ParseMapDescription(peak, map, error));
    EXPECT_NE(error.find("terrain 11 cannot belong"), std::string::npos) << error;
}

}  // namespace
