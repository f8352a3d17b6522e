// The sample planet of the game's content, built the way the map writer builds it, and a game
// played on it with a handful of units.
#include <filesystem>

#include <gtest/gtest.h>

#include "core/files/file_system.h"
#include "model/maps/map_description.h"
#include "model/maps/map_terrain_section.h"
#include "model/tests/game_test_support.h"
#include "platform/sys/files.h"
#include "platform/tests/source_tree.h"

namespace {

using namespace gametest;

// Yields empty text when the file cannot be read, so a caller cannot tell a missing file from an
// empty one. SetUp hands the text straight to the parser.
std::string SampleDescription() {
    const auto path = qrvtest::SourcePath("content/maps/sample_planet.txt");
    const auto bytes = plat::ReadWholeFile(path.string());
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// Gives each test a fresh temporary folder holding the planet in both forms, a plain map file and
// an archive. The file system and the maps folder are set through free functions and not on an
// object of the test, so TearDown has to put them back for the tests that follow.
class SampleMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallUnitTypes();
        // The maps folder has to exist before the two writers at the end of SetUp put their files
        // in it.
        std::filesystem::create_directories(dir.path() / "maps");
        std::filesystem::create_directories(dir.path() / "data");
        fileSystem = std::make_unique<enFileSystemManager>(dir / "data/*.dat", dir / "data");
        SetMapFileSystem(fileSystem.get());
        SetMapsFolder(dir / "maps");
        std::string error;
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so the tests may
        // take the map as parsed and both files as written.
        ASSERT_TRUE(ParseMapDescription(SampleDescription(), map, error)) << error;
        ASSERT_TRUE(WritePlainMapFile(map, dir / "maps/sample_planet.map"));
        ASSERT_TRUE(WriteMapArchive(map, dir / "maps/sample_planet.dat"));
    }
    void TearDown() override {
        // The order matters: the archive is closed while its file system is still set, and the
        // pointer is cleared before the fixture destroys the object it points to.
        CloseMapArchive();
        SetMapFileSystem(nullptr);
        SetMapsFolder("./maps/");
    }

    // Starts a two-player game on the named map, with the local player of faction 1 and the
    // opponent of faction 0. The map name goes into the scenario first, because the factory built
    // on it exists only until Build returns, and the game is constructed within that time.
    std::unique_ptr<XGameData> Build(const std::string& mapName) {
        scenario.mapName = mapName;
        FakeScenarioFactory factory(scenario);
        auto local = std::make_unique<XPlayer>();
        local->SetFaction(1);
        auto opponent = std::make_unique<XPlayer>();
        opponent->SetFaction(0);
        return std::make_unique<XGameData>("scenarios/sample.scl", 2, 0, std::move(local),
                                           std::move(opponent), nullptr, false);
    }

    // Declared first and so destroyed last: the log capture and the file system, which both use
    // this folder, are gone before it is.
    qrvtest::TempDir dir;
    qrvtest::LogCapture log{dir.str()};
    std::unique_ptr<enFileSystemManager> fileSystem;
    XMapDescription map;
    FakeScenario scenario;
};

TEST_F(SampleMapTest, TheDescriptionHoldsADozenCountriesOfEverySize) {
    EXPECT_EQ(map.width, 48);
    EXPECT_EQ(map.height, 32);
    EXPECT_EQ(map.countryList.size(), 12u);
    int sizes[3] = {0, 0, 0};
    // The size class indexes the array directly, so it has to be 0, 1 or 2.
    for (const XMapCountryDesc& c : map.countryList) ++sizes[c.sizeClass];
    EXPECT_GT(sizes[0], 0);
    EXPECT_GT(sizes[1], 0);
    EXPECT_GT(sizes[2], 0);
}

TEST_F(SampleMapTest, BothFormsCarryTheSameMapStream) {
    XMapFile plain, archive;
    ASSERT_TRUE(plain.Open("sample_planet.map"));
    // Taken before the archive is opened, as the reference that the archive's stream must match.
    const int32_t sum = plain.Checksum();
    ASSERT_TRUE(archive.Open("sample_planet.dat"));
    EXPECT_EQ(archive.Checksum(), sum);
    // The terrain section follows the map stream and runs to the end of the file.
    XTerrainSectionData terrain;
    std::string error;
    ASSERT_TRUE(BuildTerrainSection(map, terrain, error)) << error;
    const auto file = plat::ReadWholeFile((dir.path() / "maps/sample_planet.map").string());
    ASSERT_TRUE(file);
    // Everything from terrainOffset to the end of the file is compared byte for byte with a
    // section built anew from the description, so extra trailing bytes would fail as well as
    // changed ones.
    const std::vector<uint8_t> section(file->begin() + plain.terrainOffset, file->end());
    EXPECT_EQ(section, SerializeTerrainSection(terrain));
    EXPECT_EQ(terrain.patchColumns, 4u);
}

TEST_F(SampleMapTest, AGameOnThePlanet) {
    for (const char* name : {"sample_planet.map", "sample_planet.dat"}) {
        auto game = Build(name);
        ASSERT_TRUE(game->IsReady()) << name;
        EXPECT_EQ(game->GetCountries().Count(), 12);
        for (int32_t id = 1; id <= 12; ++id) {
            const XCountry* c = game->GetCountry(id);
            ASSERT_NE(c, nullptr);
            // The round trip from id to capital hex and back to id also shows that no two
            // countries share a capital.
            EXPECT_EQ(game->GetCapitalAt(c->capital.x, c->capital.y), id);
            EXPECT_FALSE(c->landHexes.empty());
            EXPECT_NE(std::find(c->landHexes.begin(), c->landHexes.end(), c->capital), c->landHexes.end());
        }
        EXPECT_FALSE(game->GetCountry(9)->waterHexes.empty()) << "Calder's inland lake";
        EXPECT_EQ(game->GetCountry(3)->airportClosed, 1);
    }
}

TEST_F(SampleMapTest, TheStraitJoinsTheSeasButNotTheLands) {
    auto game = Build("sample_planet.map");
    ASSERT_TRUE(game->IsReady());
    XGameData& g = *game;

    // A ship in the north sea reaches the south sea only through the strait (column 23).
    XUnit* ship = AddUnit(g, 10, 1, XPOS{23, 5});
    XPathStepList steps;
    const int32_t cost = g.FindPath(steps, *ship, XPOS{21, 23}, kImpassable, nullptr);
    ASSERT_NE(cost, kImpassable);
    bool throughStrait = false;
    // One step on the strait hex is enough; the rest of the route is left open, so a change in
    // tie-breaking between equal paths does not break the test.
    for (const XPathStep& s : steps) throughStrait |= s.pos == XPOS{23, 15};
    EXPECT_TRUE(throughStrait);

    // Land units on either side of the strait cannot cross it.
    XUnit* west = AddUnit(g, 0, 2, XPOS{22, 14});
    XPathStepList landSteps;
    // The two hexes are only two apart, with the strait's column between them. A result of
    // kImpassable means that no path was found.
    EXPECT_EQ(g.FindPath(landSteps, *west, XPOS{24, 14}, kImpassable, nullptr), kImpassable);

    // The island state is reached by sea: a transport carries a soldier there.
    XUnit* transport = AddUnit(g, 10, 3, XPOS{22, 20});
    XUnit* soldier = AddUnit(g, 0, 4, XPOS{21, 19});  // on Dunmere's coast
    ASSERT_TRUE(CanUnitBoard(*transport, *soldier));
    soldier->Board(*transport);
    // From (21, 23) the landing hex (22, 24) is a diagonal neighbour; from the boarding place it
    // was not.
    transport->MoveTo(21, 23);
    // Sets a known supply of points after boarding, well above the 5 that the landing costs.
    soldier->movesLeft = 20;
    EXPECT_TRUE(g.CanUnload(transport, soldier, 22, 24)) << "onto Isle of Rue";
    EXPECT_EQ(soldier->Unload(*transport, XPOS{22, 24}), 5) << "a road hex";
    EXPECT_EQ(g.GetCountryAt(soldier->pos)->GetAsciiName(), "Isle of Rue");
}

TEST_F(SampleMapTest, EveryMovementClassHasSomewhereToGo) {
    auto game = Build("sample_planet.map");
    ASSERT_TRUE(game->IsReady());
    XHexGrid& grid = game->GetGrid();
    for (int32_t moveClass = 0; moveClass < kMoveClassCount; ++moveClass) {
        // Some hex of the map from which the class can move on.
        bool moves = false;
        for (int32_t y = 0; y < grid.GetHeight() && !moves; ++y) {
            // Rows alternate: x starts at 0 in even rows and at 1 in odd ones, so x + y is even
            // for each hex visited. Both loops stop as soon as one good start is found.
            for (int32_t x = y & 1; x < grid.GetWidth() && !moves; x += 2) {
                if (grid.GetMoveCostChecked(x, y, moveClass) == kImpassable) continue;
                XPosList reach;
                grid.FindReachableHexes(reach, moveClass, XPOS{x, y}, 30, 30, false, nullptr, false, false);
                // A result of one or two hexes is not taken as being able to move on.
                moves = reach.size() >= 3;
            }
        }
        EXPECT_TRUE(moves) << "class " << moveClass;
    }
}

TEST_F(SampleMapTest, ACombatSituation) {
    auto game = Build("sample_planet.map");
    ASSERT_TRUE(game->IsReady());
    XGameData& g = *game;
    // Side 1 holds Tavira (4), side 2 has invaded it from the east.
    XCountry* tavira = g.GetCountry(4);
    // Makes the country an openly declared ally of side 1 that still holds its own capital, so
    // that the invader alone explains the lost control and the blocked money below.
    tavira->allianceSide = 1;
    tavira->disclosed = 1;
    tavira->capitalOwnerSide = 1;
    tavira->bank = 30;
    XUnit* defender = AddUnit(g, 1, 1, tavira->capital);
    XUnit* attacker = AddUnit(g, 13, 4097, XPOS{13, 17});
    EXPECT_TRUE(g.CanFire(*defender, *attacker));
    EXPECT_EQ(g.SelectWeapon(1, 4097), 0);
    EXPECT_EQ(tavira->GetTerritoryControl(g.GetGrid()), -1) << "both sides stand on it";
    EXPECT_TRUE(g.IsContested(tavira));
    EXPECT_EQ(g.GetAvailableMoney(tavira, 5, 1), 0);
    std::vector<int32_t> threats;
    g.FindThreatsToHex(threats, tavira->capital.x, tavira->capital.y);
    EXPECT_EQ(threats, std::vector<int32_t>{4097});
    // Zero hit points only mark the unit as dead; RemoveDead then takes it out of the store. With
    // the invader gone, control returns to side 1 and the whole bank of 30 becomes available
    // again.
    attacker->hitPoints = 0;
    g.GetUnitStore().RemoveDead(false);
    EXPECT_TRUE(g.IsControlledByLocal(tavira));
    EXPECT_EQ(g.GetAvailableMoney(tavira, 5, 1), 30);
    XCountryPtrList deployment;
    g.CollectDeploymentCountries(deployment);
    EXPECT_EQ(deployment, XCountryPtrList{tavira});
}

}  // namespace
