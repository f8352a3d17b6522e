// The game script functions as scripts call them: each builds its commands (type, version,
// fields, order) through the binding's argument forms and defaults.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/tests/support/log_capture.h"
#include "model/commands/scripted/set_unit_name_cmd.h"
#include "model/game_data.h"
#include "model/history/history.h"
#include "model/tests/game_test_support.h"
#include "script/host/lua_vm.h"
#include "script/host/script_hosts.h"
#include "script/scenario/lua_script_parser.h"
#include "script/scenario/scenario_events.h"
#include "script/tests/lua_runner.h"
#include "script/tests/mission_test_support.h"
#include "script/tests/script_test_support.h"

namespace {

using missiontest::FakeMissionScreen;
using missiontest::Frames;
using missiontest::ServingEvent;
using Frame = std::vector<int32_t>;

class MissionBuilderTest : public ::testing::Test {
protected:
    void SetUp() override {
        gametest::InstallUnitTypes();
        host = EnsureGameLuaVM();
        ASSERT_NE(host, nullptr);
        gScriptGame = &building;
        building.GetOpponent().computer = 1;
        screen.running = &running;
        gametest::SetUpBoard(running, 20, 20, 2);
    }
    void TearDown() override {
        gScriptGame = nullptr;
        DeleteGameLuaVM();
    }
    // The frames the script line adds to the game being built.
    std::vector<Frame> SetupFrames(const std::string& line) {
        building.GetPreviousHistory().Clear();
        {
            ServingEvent serving(kEventInitialSetup);
            EXPECT_EQ(Eval(*host, line), "nil") << line;
        }
        return Frames(building.GetPreviousHistory());
    }
    // The frames the script line adds to the running game in an opening scene.
    std::vector<Frame> SceneFrames(const std::string& line) {
        running.GetMainHistory().Clear();
        {
            ServingEvent serving(kEventInitialMOB, true);
            EXPECT_EQ(Eval(*host, line), "nil") << line;
        }
        return Frames(running.GetMainHistory());
    }

    qrvtest::TempDir dir;
    ScriptLog log{dir};
    enLuaVM* host = nullptr;
    XGameData building;
    XGameData running;
    FakeMissionScreen screen;
};

TEST_F(MissionBuilderTest, CommandsOfTheSetUpFunctions) {
    struct Case {
        const char* line;
        std::vector<Frame> frames;
    } cases[] = {
        // Moves: from (-1, -1), no path; the middle numbers of the five-number form are unused.
        {"MoveUnit(7, 10, 4)", {{155, 6, 7, -1, -1, 10, 4, 0, 0}}},
        {"MoveUnit(7, 1, 1, 10, 4)", {{155, 6, 7, -1, -1, 10, 4, 0, 0}}},
        // Scripts build transfers with version 4: source 0, target, plane, strip 0, side 1.
        {"ReloadUnit(5, 13010)", {{15, 4, 0, 13010, 5, 0, 1}}},
        {"ReloadUnit(5, 13010, 0)", {{15, 4, 0, 13010, 5, 0, 1}}},
        {"ReloadUnit(5, 20, 30)", {{21, 6, 20, 5, 30}}},
        {"Fire(3, 4100)", {{154, 6, 3, 4100, -1}}},
        {"Fire(3, 4100, 1)", {{154, 6, 3, 4100, 1}}},
        {"SetupUnit(4097, 113, 5, 9)", {{147, 6, 0, 4097, 113, 5, 9, -1}}},
        {"SetupUnit(4097, 113, 5, 9, 3)", {{147, 6, 0, 4097, 113, 5, 9, 3}}},
        {"_SetHP(3, 0) SetMP(3, -1) SetWR(3, 2) SetWD(3, 7) SetWR2(3, 1) SetWD2(3, 9)",
         {{5, 6, 3, 1, 0},
          {5, 6, 3, 2, -1},
          {5, 6, 3, 3, 2},
          {5, 6, 3, 5, 7},
          {5, 6, 3, 6, 1},
          {5, 6, 3, 8, 9}}},
        {"MovePonton(77, 1, 1, 3, 3, 5, 5)", {{146, 6, 77, 1, 1, 3, 3, 5, 5}}},
        // Countries: country 0 is ignored by capitals, models, alliances and money, not by airports.
        {"StripCountries() AddHexToCountry(3, 4, 6)", {{176, 6}, {177, 6, 3, 4, 6}}},
        {"PlaceCapital(3, 4, 6) PlaceCapital(0, 4, 6)", {{178, 6, 3, 4, 6, -1, -1}}},
        {"_SetCapitalModel(3, 2) _SetCapitalModel(0, 2)", {{178, 6, 3, -1, -1, 2, -1}}},
        {"SetAirport(0, false) SetAirport(3, true)",
         {{178, 6, 0, -1, -1, -1, 0}, {178, 6, 3, -1, -1, -1, 1}}},
        {"Country(4, 2) Country(0, 2)", {{153, 6, 4, 2}}},
        {"Money(4, 6, 100) Money(0, 6, 100)", {{148, 6, 4, 6, 100}}},
        // Purchase bans: the country first in the two-number forms. Applying resolves the side:
        // the human's is side 1 here, the computer's side 2.
        {"PlayerCannotBuy(3, 12)", {{179, 6, 1, 3, 12, 0}}},
        {"PlayerCannotBuy(12)", {{179, 6, 1, 0, 12, 0}}},
        {"PlayerCanBuy(3, 12)", {{179, 6, 1, 3, 12, 1}}},
        {"PlayerCanBuy(12)", {{179, 6, 1, 0, 12, 1}}},
        {"AICannotBuy(12)", {{179, 6, 2, 0, 12, 0}}},
        // Super weapons and their markers (power commands for no unit).
        {"GreenDevil(3, 5)", {{36, 6, 3, 5, 2}}},
        {"SetGreenDevilAmount(2) SetSpaceshipAmount(3)", {{5, 6, -1, 13, 2}, {5, 6, -1, 14, 3}}},
        {"SetGreenDevilMode(true) SetSpaceshipMode(false)", {{5, 6, -1, 13, 0}, {5, 6, -1, 14, INT_MIN}}},
        // Regions.
        {"AddEventRegion(1, 0, 1, 4, 6, 2) DeleteEventRegion(-1)", {{6, 6, 1, 0, 1, 4, 6, 2}, {256, 6, -1}}},
    };
    for (const Case& c : cases) EXPECT_EQ(SetupFrames(c.line), c.frames) << c.line;
    // The landing's unit id is given when it is applied.
    const std::vector<Frame> landing = SetupFrames("SpaceShip(1001, 1001)");
    ASSERT_EQ(landing.size(), 1u);
    EXPECT_EQ(Frame(landing[0].begin(), landing[0].begin() + 4), (Frame{145, 6, 1001, 1001}));
    // The neighbours of the centre in ring order, never the centre itself.
    EXPECT_EQ(SetupFrames("AddCircumferenceHexesToCountry(3, 10, 10)"),
              (std::vector<Frame>{{177, 6, 3, 9, 9},
                                  {177, 6, 3, 10, 8},
                                  {177, 6, 3, 11, 9},
                                  {177, 6, 3, 11, 11},
                                  {177, 6, 3, 10, 12},
                                  {177, 6, 3, 9, 11}}));
}

TEST_F(MissionBuilderTest, CommandsThatReadTheRunningGame) {
    XUnit* plane = gametest::AddUnit(running, 11, 12, {6, 6});
    plane->movesLeft = 25;
    XUnit* bot = gametest::AddUnit(running, 0, 7, {2, 4});
    bot->movesLeft = 20;
    gametest::AddUnit(running, 88, 88, {4, 6});
    running.SetPhase(5);
    // The move points before the transport come back through a second command.
    EXPECT_EQ(SceneFrames("Fly(12, 13010)"),
              (std::vector<Frame>{{15, 4, 0, 13010, 12, 0, 1}, {5, 6, 12, 2, 25}}));
    EXPECT_EQ(SceneFrames("Fly(555, 13010)"), (std::vector<Frame>{{15, 4, 0, 13010, 555, 0, 1}}));
    EXPECT_EQ(SceneFrames("LoadUnit(9, 7)"), (std::vector<Frame>{{16, 6, 9, 7}, {5, 6, 7, 2, 20}}));
    EXPECT_EQ(SceneFrames("UnloadUnit(9, 7, 4, 6)"),
              (std::vector<Frame>{{17, 6, 9, 7, 4, 6}, {5, 6, 7, 2, 20}}));
    // Disclosure for the local side, then its disclose money cleared.
    EXPECT_EQ(SceneFrames("Disclose(4)"), (std::vector<Frame>{{32, 6, 4, 1}, {148, 6, 4, 5, 0}}));
    EXPECT_EQ(SceneFrames("_RemoveDead()"), (std::vector<Frame>{{34, 6, 2, 5, 1}}));
    EXPECT_EQ(SceneFrames("MoveThruPonton(7, 555)"), std::vector<Frame>{});
    const std::vector<Frame> crossing = SceneFrames("MoveThruPonton(7, 88)");
    ASSERT_EQ(crossing.size(), 1u);
    // From the unit's hex to its mirror about the pontoon: (6, 8), one step worth 10, cost 40.
    EXPECT_EQ(Frame(crossing[0].begin(), crossing[0].begin() + 7), (Frame{155, 6, 7, 2, 4, 6, 8}));
}

TEST_F(MissionBuilderTest, WithoutARunningGameTheReadingFunctionsIssueNothing) {
    screen.running = nullptr;
    for (const char* line : {"Fly(12, 13010)", "LoadUnit(9, 7)", "UnloadUnit(9, 7, 4, 6)", "Disclose(4)",
                             "_RemoveDead()", "MoveThruPonton(7, 88)"}) {
        EXPECT_TRUE(SetupFrames(line).empty()) << line;
    }
}

TEST_F(MissionBuilderTest, UnitNamesAreCutToTheirFields) {
    const std::string longName(300, 'n');
    SetupFrames("SetUnitName(3, string.rep('n', 300), 'icon_x')");
    ASSERT_EQ(building.GetPreviousHistory().Count(), 1);
    const auto& cmd = static_cast<const XCmdSetUnitName&>(*building.GetPreviousHistory().Commands().front());
    EXPECT_EQ(cmd.GetTypeId(), 180);
    EXPECT_EQ(cmd.UnitId(), 3);
    EXPECT_EQ(cmd.Name(), longName.substr(0, 255));
    EXPECT_EQ(cmd.Icon(), "icon_x");
}

TEST_F(MissionBuilderTest, ArgumentsThatDoNotFitAreRefusedByTheBinding) {
    EXPECT_NE(Eval(*host, "MoveUnit(7, 10)").find("ERROR"), std::string::npos);
    EXPECT_NE(Eval(*host, "SetAirport(3, 1)").find("ERROR"), std::string::npos);
    EXPECT_NE(Eval(*host, "Fire(3, 4, 1, 2)").find("ERROR"), std::string::npos);
}

}  // namespace
