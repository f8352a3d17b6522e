/*
 * Checks how a game comes into being, whether empty or built from a scenario, a network record or
 * a replay, and how its purchase rules are filled. The fixture writes one small map in two file
 * forms into a temporary folder and points the global map settings at it, and Build then makes a
 * game from that folder. The effects are read from fakes for the scenario, the view and the
 * network link, which have to exist before the game is built. A game that cannot be completed is
 * still an object, but its IsReady answers false.
 */
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "core/files/file_system.h"
#include "model/maps/map_description.h"
#include "model/history/shared_command_streams.h"
#include "model/tests/game_test_support.h"
#include "platform/sys/files.h"

namespace {

using namespace gametest;

// Two countries on a 12 x 8 map, with a bay of water between them.
constexpr const char* kSmallMap = R"(size 12 8
terrain ~ 1
terrain . 3
country A 1 small 2 2 "West"
country B 2 large 8 4 "East"
[terrain]
. . . ~ ~ .
 . . ~ ~ . .
. . . . . .
 . . ~ ~ . .
. . . ~ . .
 . . ~ . . .
. . . ~ . .
 . . ~ ~ . .
[countries]
A A A . . B
 A A . . B B
A A A B B B
 A A . . B B
A A A . B B
 A A . B B B
A A A . B B
 A A . . B B
)";

// Gives a test its own map folder and puts the global map settings back afterwards. The tests make
// their own FakeScenarioFactory, because a game built without one is not ready.
class GameDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir.path() / "maps");
        std::filesystem::create_directories(dir.path() / "data");
        fileSystem = std::make_unique<enFileSystemManager>(dir / "data/*.dat", dir / "data");
        SetMapFileSystem(fileSystem.get());
        SetMapsFolder(dir / "maps");
        XMapDescription map;
        std::string error;
        // A failed ASSERT leaves SetUp at once and GoogleTest then skips the test body, so no test
        // runs on a half-written map folder. TearDown still runs.
        ASSERT_TRUE(ParseMapDescription(kSmallMap, map, error)) << error;
        ASSERT_TRUE(WritePlainMapFile(map, dir / "maps/small.map"));
        ASSERT_TRUE(WriteMapArchive(map, dir / "maps/small.dat"));
        scenario.mapName = "small.map";
    }
    void TearDown() override {
        // The archive is closed while fileSystem still exists. The global pointer is cleared next,
        // because the fixture's members are destroyed after TearDown and the pointer would
        // otherwise dangle into the next test.
        CloseMapArchive();
        SetMapFileSystem(nullptr);
        SetMapsFolder("./maps/");
    }

    // Builds the scenario form of the game from whatever the fake scenario holds at the time of
    // the call, so a test changes scenario first. The defaults mean no network record, no given
    // country table and a local player of faction 1 against faction 0.
    std::unique_ptr<XGameData> Build(int32_t modeFlags = 2, int32_t gameId = 0,
                                     XCountryList* countries = nullptr,
                                     std::unique_ptr<XPlayer> local = nullptr) {
        // A player passed in is taken as it is, so the caller has to set its faction; the default
        // one gets faction 1 here.
        if (!local) {
            local = std::make_unique<XPlayer>();
            local->SetFaction(1);
        }
        auto opponent = std::make_unique<XPlayer>();
        opponent->SetFaction(0);
        return std::make_unique<XGameData>("scenarios/test.scl", modeFlags, gameId, std::move(local),
                                           std::move(opponent), countries, true);
    }

    // Declared before log, whose initializer needs the folder's path: members are initialized in
    // the order of declaration and destroyed in the reverse order.
    qrvtest::TempDir dir;
    qrvtest::LogCapture log{dir.str()};
    std::unique_ptr<enFileSystemManager> fileSystem;
    FakeScenario scenario;
};

// A new game reports type 32 and yet allows types 36 to 41, which SetGameType(32) forbids: the
// table of a game type takes effect through SetGameType, not through construction.
TEST(GameDataFresh, DefaultsOfANewGame) {
    XGameData game;
    EXPECT_EQ(game.GetGameType(), 32);
    EXPECT_EQ(game.GetPhase(), 7);
    EXPECT_TRUE(game.IsReady());
    EXPECT_EQ(game.GetGrid().GetWidth(), 256);
    EXPECT_EQ(game.GetGrid().GetHeap().GetCapacity(), 458752);
    EXPECT_FLOAT_EQ(game.savedCamera[0], 10.0f / 99.0f);
    EXPECT_FLOAT_EQ(game.chessClockLimit, 86400.0f);
    EXPECT_EQ(game.GetAILevel(), -1);
    // Covers the whole range of valid indexes, 2 x 100 x 255 = 51000 entries. ASSERT stops at the
    // first wrong one instead of printing thousands of failures.
    for (int32_t row = 0; row < 2; ++row) {
        for (int32_t type = 0; type < 100; ++type) {
            for (int32_t country = 0; country < 255; ++country) {
                ASSERT_TRUE(game.IsPurchaseAllowed(row, type, country));
            }
        }
    }
    EXPECT_NE(gLiveCommandStream, nullptr) << "the first game makes the shared streams";
    EXPECT_NE(gLocalTurnStream, nullptr);
    EXPECT_NE(gPersonaTurnStream, nullptr);
    // The mode has to be set before the second game is made, since the constructor picks the type
    // from it: 64 here against 32 above.
    ScopedGodMode god(1);
    XGameData godGame;
    EXPECT_EQ(godGame.GetGameType(), 64);
    EXPECT_EQ(godGame.GetGodMode(), 1);
}

TEST(GameDataFresh, PhasesOutsideOneToEightAreRefused) {
    qrvtest::TempDir dir;
    qrvtest::LogCapture log(dir.str());
    XGameData game;
    // One accepted phase goes first, so that the last check can tell a refused value that changes
    // nothing from one that resets the phase.
    EXPECT_TRUE(game.SetPhase(2));
    EXPECT_FALSE(game.SetPhase(0));
    EXPECT_FALSE(game.SetPhase(9));
    EXPECT_EQ(game.GetPhase(), 2);
}

// Forbidding a type for a game type must reach both side rows and the whole range of countries; 0
// and 254 are the two ends of that range.
TEST(GameDataPurchases, GameType8ForbidsTheZerosOfColumn1) {
    qrvtest::TempDir dir;
    qrvtest::LogCapture log(dir.str());
    XGameData game;
    game.SetGameType(8);
    for (int32_t type = 0; type <= 42; ++type) {
        // Below 26 the expectation comes from the rule function itself. From 26 on it is a fixed
        // false, so a change to those rows of the table fails here.
        const bool allowed = type < 26 ? IsUnitTypeAllowed(type, 8) : false;
        for (int32_t row = 0; row < 2; ++row) {
            EXPECT_EQ(game.IsPurchaseAllowed(row, type, 0), allowed) << type;
            EXPECT_EQ(game.IsPurchaseAllowed(row, type, 254), allowed) << type;
        }
    }
    EXPECT_TRUE(game.IsPurchaseAllowed(1, 50, 3)) << "types above 42 are untouched";
    EXPECT_EQ(log.Count("Disable unit 26 when gametype = 8"), 1);
    EXPECT_EQ(log.Count("Disable unit 42 when gametype = 8"), 1);
    EXPECT_EQ(log.Count("Restrict purchase 26 in 0"), 2) << "once per side row";
    EXPECT_EQ(log.Count("Restrict purchase 42"), 0);
    // Types 26 to 42 are 17 types with one line each. The restriction lines leave out type 42, so
    // 16 types in two rows give the 32 below.
    EXPECT_EQ(log.Count("Disable unit"), 17);
    EXPECT_EQ(log.Count("Restrict purchase"), 32);
}

// Each game start sets the game type several times: its table of forbidden types is for whoever
// debugs the rules, not for the log a player reads; a scenario's own restriction stays there.
TEST(GameDataPurchases, TheGameTypesTableIsADebugMatter) {
    qrvtest::TempDir dir;
    qrvtest::LogCapture log(dir.str(), 4 | 8);  // a player's log: errors and notices
    XGameData game;
    game.SetGameType(8);
    game.SetGameType(32);
    EXPECT_EQ(log.Count("Disable unit"), 0);
    EXPECT_EQ(log.Count("Restrict purchase"), 0);
    // A restriction set directly passes the same log filter that hid the table's lines, so the two
    // kinds of message must keep different levels.
    game.SetPurchaseRestriction(1, 0, 5, 17);
    EXPECT_EQ(log.Count("Restrict purchase 5 in 17"), 1);
}

TEST(GameDataPurchases, ColumnsOfGameTypes32And10) {
    qrvtest::TempDir dir;
    qrvtest::LogCapture log(dir.str());
    XGameData game;
    // Type 32 selects column 3, whose last allowed unit type is 35; the checks sit on both sides
    // of that border.
    game.SetGameType(32);
    EXPECT_TRUE(game.IsPurchaseAllowed(0, 35, 1));
    EXPECT_FALSE(game.IsPurchaseAllowed(0, 36, 1));
    EXPECT_FALSE(game.IsPurchaseAllowed(1, 41, 1));
    game.SetGameType(10);  // bits 2 and 8: column 0
    // Column 0 is the reverse of column 1 for these types: it forbids 7 and allows 26.
    EXPECT_FALSE(game.IsPurchaseAllowed(0, 7, 1));
    EXPECT_TRUE(game.IsPurchaseAllowed(0, 26, 1));
}

TEST(GameDataPurchases, RestrictionsByCountry) {
    qrvtest::TempDir dir;
    qrvtest::LogCapture log(dir.str());
    XGameData game;  // local side 1: its row is 1
    // The arguments are side, allowed or not, unit type and country. IsPurchaseAllowed takes a row
    // instead of a side, and with local side 1 the call for side 2 below lands in row 0.
    game.SetPurchaseRestriction(1, 0, 5, 17);
    EXPECT_FALSE(game.IsPurchaseAllowed(1, 5, 17));
    EXPECT_TRUE(game.IsPurchaseAllowed(1, 5, 16));
    EXPECT_TRUE(game.IsPurchaseAllowed(0, 5, 17));
    EXPECT_EQ(log.Count("Restrict purchase 5 in 17"), 1);
    // Country 0 stands for all countries here: one call fills the 255 entries of the row. A later
    // call for a single country can lift the ban there again, as for country 9 below.
    game.SetPurchaseRestriction(2, 0, 6, 0);
    for (int32_t c = 0; c < 255; ++c) EXPECT_FALSE(game.IsPurchaseAllowed(0, 6, c));
    EXPECT_TRUE(game.IsPurchaseAllowed(1, 6, 3));
    game.SetPurchaseRestriction(2, 1, 6, 9);
    EXPECT_TRUE(game.IsPurchaseAllowed(0, 6, 9));
    game.SetPurchaseRestriction(1, 0, 42, 0);
    // Type 42 is restricted without a log line, just as in the table of game type 8.
    EXPECT_EQ(log.Count("Restrict purchase 42"), 0);

    // Indexes from commands are checked.
    game.SetPurchaseRestriction(1, 0, 100, 1);
    game.SetPurchaseRestriction(1, 0, 1, 255);
    game.SetPurchaseRestriction(1, 0, -1, 0);
    EXPECT_EQ(log.Count("out of range"), 3);
    EXPECT_FALSE(game.IsPurchaseAllowed(2, 1, 1));
    EXPECT_FALSE(game.IsPurchaseAllowed(0, 1, -1));
}

TEST_F(GameDataTest, BuiltFromAScenarioWithItsMap) {
    FakeScenarioFactory factory(scenario);
    // The view has to be in place before Build, because the map is announced and the camera placed
    // while the constructor runs.
    RecordingView view;
    scenario.title = L"Test title";
    scenario.args[0] = 10.0f;
    // The scenario names the map, and the map brings the size and the two countries, as no table
    // is passed in. The checks below follow that chain.
    auto game = Build();
    ASSERT_TRUE(game->IsReady());
    EXPECT_EQ(scenario.loadedPaths, std::vector<std::string>{"scenarios/test.scl"});
    EXPECT_EQ(scenario.runs, 1);
    EXPECT_EQ(game->GetPhase(), 7);
    EXPECT_EQ(game->GetModeFlags(), 2);
    EXPECT_EQ(game->GetScenarioTitle(), "Test title");
    EXPECT_EQ(game->GetMapName(), "small.map");
    EXPECT_EQ(game->GetGrid().GetWidth(), 12);
    EXPECT_EQ(game->GetGrid().GetHeight(), 8);
    EXPECT_EQ(game->GetCountries().Count(), 2);
    const XCountry* east = game->GetCountry(2);
    ASSERT_NE(east, nullptr);
    EXPECT_EQ(east->GetAsciiName(), "East");
    EXPECT_EQ(east->capital, (XPOS{8, 4}));
    EXPECT_EQ(east->capitalModel, 418);
    EXPECT_EQ(game->GetStartCountries().Count(), 0) << "only a given table fills the start-of-game table";
    EXPECT_TRUE(std::is_sorted(east->landHexes.begin(), east->landHexes.end()));
    EXPECT_EQ(view.loadedMaps, std::vector<std::string>{"small.map"});
    EXPECT_EQ(view.cameraPlacements, 1);
    EXPECT_NE(game->GetScenarioRules(), nullptr);
}

// Items of row y stand at x = 2k + (y odd ? 1 : 0), so a hex has x + y even. By that layout (7, 1)
// touches East at (6, 2) and (8, 2), while (5, 1) touches West at (4, 2) and East at (6, 2) and so
// joins neither.
TEST_F(GameDataTest, WaterHexesOfTheBayJoinTheirOnlyNeighbour) {
    FakeScenarioFactory factory(scenario);
    auto game = Build();
    ASSERT_TRUE(game->IsReady());
    // (5, 7) is water next to West only, (7, 1) next to East only; (5, 1) touches both.
    EXPECT_EQ(game->GetSetupCountry(5, 7), 1);
    EXPECT_EQ(game->GetSetupCountry(7, 1), 2);
    EXPECT_EQ(game->GetSetupCountry(5, 1), 0);
    EXPECT_EQ(game->GetSetupCountry(2, 2), 1) << "a land hex of its own country";
    EXPECT_EQ(game->GetSetupCountry(2, 3), 0) << "not a hex";
    const XCountry* west = game->GetCountry(1);
    EXPECT_NE(std::find(west->waterHexes.begin(), west->waterHexes.end(), XPOS{5, 7}),
              west->waterHexes.end());
    EXPECT_EQ(std::find(west->waterHexes.begin(), west->waterHexes.end(), XPOS{5, 1}),
              west->waterHexes.end());
    // The flags are looked at when the question is asked: the same loaded game now gives 0 for a
    // hex that was West's a moment ago.
    game->SetModeFlags(0x80);
    EXPECT_EQ(game->GetSetupCountry(5, 7), 0) << "assault games set up no water hexes";
}

// The table passed in takes the place of the map's own countries, so country 1 is called Given and
// not West. The running table, the start table and the caller's table are separate: a bank changed
// in one stays 5 in the others.
TEST_F(GameDataTest, AGivenCountryTableIsCopiedTwice) {
    FakeScenarioFactory factory(scenario);
    XCountryList table;
    table.Create(1)->SetName("Given");
    table.Create(2)->bank = 5;
    auto game = Build(2, 0, &table);
    ASSERT_TRUE(game->IsReady());
    EXPECT_EQ(game->GetCountry(1)->GetAsciiName(), "Given");
    EXPECT_EQ(game->GetStartCountries().Get(2)->bank, 5);
    game->GetCountry(2)->bank = 9;
    EXPECT_EQ(game->GetStartCountries().Get(2)->bank, 5);
    EXPECT_EQ(table.Get(2)->bank, 5);
}

TEST_F(GameDataTest, TheArchiveFormLoadsTheSameMap) {
    FakeScenarioFactory factory(scenario);
    scenario.mapName = "small.dat";
    auto game = Build();
    ASSERT_TRUE(game->IsReady());
    EXPECT_EQ(game->GetCountries().Count(), 2);
    // Row 1 of the map is indented, so its third item, water, is at x = 5 and its second, land, at
    // x = 3.
    EXPECT_EQ(game->GetGrid().GetTerrainAt(XPOS{5, 1}), 1);
    EXPECT_EQ(game->GetGrid().GetTerrainAt(XPOS{3, 1}), 3);
}

TEST_F(GameDataTest, NoScenarioOrNoMapMeansNotReady) {
    // This call has to come before the factory is made; afterwards a scenario host exists and the
    // case is no longer tested.
    EXPECT_FALSE(Build()->IsReady()) << "no scenario host";
    FakeScenarioFactory factory(scenario);
    scenario.loads = false;
    EXPECT_FALSE(Build()->IsReady());
    scenario.loads = true;
    scenario.mapName = "missing.map";
    EXPECT_FALSE(Build()->IsReady());
    // The path leads to the existing map file, yet a map name that climbs out of the folder is
    // refused.
    scenario.mapName = "../maps/small.map";
    EXPECT_FALSE(Build()->IsReady());
}

TEST_F(GameDataTest, CutMapsAreRefused) {
    FakeScenarioFactory factory(scenario);
    const auto whole = plat::ReadWholeFile(dir / "maps/small.map");
    ASSERT_TRUE(whole);
    // Cut inside the grid section, inside the country table, and just before its end (where the
    // terrain section begins: header word 3).
    const size_t tableEnd = static_cast<size_t>((*whole)[12] | (*whole)[13] << 8 | (*whole)[14] << 16);
    // Keeps tableEnd - 400 from wrapping round to a huge unsigned value, which would make the
    // write below read far past the buffer.
    ASSERT_GT(tableEnd, 400u);
    for (size_t cut : {size_t{40}, tableEnd - 400, tableEnd - 1}) {
        ASSERT_TRUE(plat::WriteFileAtomically(dir / "maps/cut.map", whole->data(), cut));
        scenario.mapName = "cut.map";
        auto game = Build();
        EXPECT_FALSE(game->IsReady()) << cut;
    }
    EXPECT_GE(log.Count("XGameData::LoadMap: map cut.map cannot be read"), 2);
}

TEST_F(GameDataTest, AComputerLocalPlayerLeavesTheViewAlone) {
    FakeScenarioFactory factory(scenario);
    RecordingView view;
    auto local = std::make_unique<XPlayer>();
    local->SetFaction(1);
    // The flag must be set before the player is handed over, as the view is told about the map
    // during construction.
    local->computer = 1;
    auto game = Build(2, 0, nullptr, std::move(local));
    ASSERT_TRUE(game->IsReady());
    EXPECT_TRUE(view.loadedMaps.empty());
}

TEST_F(GameDataTest, NetworkGameWithAClockButNoClockFileIsNotReady) {
    FakeScenarioFactory factory(scenario);
    FakeNetLink net;
    RecordingView view;
    // Mode flag 0x100 makes the game look up its record by the id given to Build. The clock is
    // restored before the map is loaded, so its failure leaves the grid at width 1 and the view
    // untouched.
    net.records[77] = XNetGameInfo{32 | 0x80, "alice", "bob", 3600.0f};
    auto game = Build(0x100, 77);
    EXPECT_FALSE(game->IsReady());
    EXPECT_EQ(log.Count("FAILED to RestoreChessClock"), 1);
    EXPECT_EQ(game->GetGrid().GetWidth(), 1) << "no map was loaded: the grid waits for one to size it";
    EXPECT_TRUE(view.loadedMaps.empty());
}

TEST_F(GameDataTest, NetworkGameTakesTypeAndNamesFromItsRecord) {
    FakeScenarioFactory factory(scenario);
    FakeNetLink net;
    net.clockReadable = true;
    // The name is longer than a player's name may be: of 40 letters 31 are kept. The added 0x80
    // stays in the game type but does not change the unit column, which is that of 16.
    net.records[78] = XNetGameInfo{16 | 0x80, std::string(40, 'a'), "bob", 3600.0f};
    auto game = Build(0x100, 78);
    ASSERT_TRUE(game->IsReady());
    EXPECT_EQ(game->GetGameType(), 16 | 0x80);
    EXPECT_EQ(game->GetLocalPlayer().GetName(), std::wstring(31, L'a'));
    EXPECT_EQ(game->GetOpponent().GetName(), L"bob");
    EXPECT_FLOAT_EQ(game->chessClockLimit, 3600.0f);
    EXPECT_EQ(game->chessClock.count1, 5);
    EXPECT_FALSE(game->IsPurchaseAllowed(0, 27, 0)) << "column 2 forbids type 27";
    EXPECT_TRUE(game->IsPurchaseAllowed(0, 26, 0));

    // The clock is still readable here, so the refusal comes from the record alone.
    net.records.clear();
    EXPECT_FALSE(Build(0x100, 78)->IsReady()) << "a game the store does not know";
}

TEST_F(GameDataTest, ReplayForm) {
    FakeScenarioFactory factory(scenario);
    XMemoryStream commands;
    // The fourth argument picks the local seat: 0 gives side 2 with faction 0, and the opponent
    // gets side 1 with faction 1. No table and no map stream are passed, so the countries come
    // from the map file, and the scenario is not run.
    XGameData replay("small.map", nullptr, &commands, 0, false, nullptr);
    EXPECT_TRUE(replay.IsReady());
    EXPECT_EQ(replay.GetModeFlags(), 0x10);
    EXPECT_EQ(replay.GetPhase(), 7);
    EXPECT_EQ(replay.GetLocalPlayer().GetSide(), 2);
    EXPECT_EQ(replay.GetLocalPlayer().GetFaction(), 0);
    EXPECT_EQ(replay.GetOpponent().GetSide(), 1);
    EXPECT_EQ(replay.GetOpponent().GetFaction(), 1);
    EXPECT_EQ(replay.GetCountries().Count(), 2);
    EXPECT_EQ(scenario.runs, 0);
}

// With the export option the replay becomes "generated_script.scl" in the working folder and the
// process ends; where that file cannot be written, the replay plays as without the option.
TEST_F(GameDataTest, ReplayExportWritesTheScriptAndEnds) {
    FakeScenarioFactory factory(scenario);
    const std::filesystem::path saved = std::filesystem::current_path();
    const std::filesystem::path folder = std::filesystem::path(dir.str()) / "export";
    std::filesystem::create_directories(folder);
    // The script goes to the working folder, so the process moves into a temporary one first.
    // EXPECT checks do not leave the function, which lets the last line move it back.
    std::filesystem::current_path(folder);
    // The block runs in a child process, so the exit ends the child while the script it wrote
    // stays on disk for the checks below.
    EXPECT_EXIT(
        {
            XMemoryStream commands;
            XGameData replay("small.map", nullptr, &commands, 0, true, nullptr);
        },
        ::testing::ExitedWithCode(0), "");
    std::ifstream script(folder / "generated_script.scl", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(script)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("scenario.Map = \"small.map\""), std::string::npos) << text;
    EXPECT_NE(text.find("function InitialSetup()"), std::string::npos);

    std::filesystem::remove(folder / "generated_script.scl");
    // A folder of the same name makes writing the file fail, so the constructor returns and can be
    // tested without a child process.
    std::filesystem::create_directories(folder / "generated_script.scl");  // cannot be replaced
    {
        XMemoryStream commands;
        XGameData replay("small.map", nullptr, &commands, 0, true, nullptr);
        EXPECT_TRUE(replay.IsReady());
        EXPECT_EQ(replay.GetModeFlags(), 0x10);
    }
    std::filesystem::current_path(saved);
}

TEST_F(GameDataTest, ReplayWithItsOwnMapData) {
    // The replay carries the map stream; its name need not exist in the maps folder.
    XMapDescription map;
    std::string error;
    ASSERT_TRUE(ParseMapDescription(kSmallMap, map, error));
    XMemoryStream mapData;
    ASSERT_TRUE(WriteMapStream(map, mapData));
    // Writing moves the stream forward, so it goes back to its start before the replay reads it.
    mapData.Seek(0, 0);
    XCountryList table;
    // A single country that the map does not have: a count of 1 shows that the given table
    // replaces the map's two. The null command stream is accepted as well.
    table.Create(7);
    XGameData replay("elsewhere.map", &table, nullptr, 1, false, &mapData);
    EXPECT_TRUE(replay.IsReady());
    EXPECT_EQ(replay.GetGrid().GetWidth(), 12);
    EXPECT_EQ(replay.GetCountries().Count(), 1);
    EXPECT_TRUE(replay.GetCountries().HasCountry(7));
    EXPECT_EQ(replay.GetLocalPlayer().GetSide(), 1);
}

}  // namespace
