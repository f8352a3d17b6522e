// The sample scenarios: each loads, fills its properties, answers its events without script
// errors and its victory check; the deathmatch deals its secret allies by level and density.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "model/commands/turns/end_turn_cmd.h"
#include "model/countries/country.h"
#include "model/countries/country_list.h"
#include "model/game_data.h"
#include "model/history/history.h"
#include "model/player.h"
#include "platform/tests/source_tree.h"
#include "script/host/instances/lua_script_instance.h"
#include "script/host/lua_vm.h"
#include "script/host/script_hosts.h"
#include "script/scenario/lua_script_parser.h"
#include "script/scenario/running_scenario_scripts.h"
#include "script/scenario/scenario_events.h"
#include "script/scenario/scenario_paths.h"
#include "script/scenario/victory_check.h"
#include "script/tests/lua_runner.h"
#include "script/tests/mission_test_support.h"
#include "script/tests/scene_fakes.h"
#include "script/tests/script_test_support.h"

namespace {

// Runs the shipped sample scenarios end to end through the parser, the event calls, the victory
// check and the ally deal. The fixture copies the scenario tree into a temporary folder and makes
// that folder the scenario root, so names resolve there. A test loads a script into a game parser,
// runs it, puts arguments into the parser's shared event record and fires events by number.
// Waiting scripts, fired events and the Lua machine are global, so they have to be cleared between
// scenarios and after a test.
const std::filesystem::path kScenarios = qrvtest::SourcePath("content/scripts") / ".." / "scenarios";

class SampleScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy(kScenarios, dir.path() / "scenarios", std::filesystem::copy_options::recursive);
        SetScenarioRoot(dir.str());
    }
    // The temporary folder goes away with the fixture, so the root is set back, and the global
    // lists and the Lua machine are dropped before another suite can meet them.
    void TearDown() override {
        ClearRunningScenarioScripts();
        gFiredScenarioEvents.clear();
        SetScenarioRoot(".");
        DeleteGameLuaVM();
    }
    qrvtest::TempDir dir;
    // Declared after dir because it is built from it; members are initialised in order of
    // declaration.
    ScriptLog log{dir};
};

TEST_F(SampleScenarioTest, EachLoadsAnswersEventsAndVictory) {
    struct Case {
        const char* name;
        int32_t type;
        const char* title;
    } cases[] = {
        {"training.scl", 1, "scn_training_title"},
        {"hotseat.scl", 1, "scn_hotseat_title"},
        {"versus_ai.scl", 1, "scn_versus_ai_title"},
        {"deathmatch.scl", 2, "scn_deathmatch_title"},
        {"scenarios/net/hotseat.scl", 1, "scn_hotseat_title"},
        {"./scenarios/train/versus_ai.scl", 1, "scn_versus_ai_title"},
        {"scenarios/net/ridavezu.scl", 1, "scn_ridavezu_title"},
        {"scenarios/net/ridavezu_border.scl", 1, "scn_ridavezu_border_title"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XLuaScriptParser parser(1);
        ASSERT_TRUE(parser.Load(c.name));
        EXPECT_EQ(parser.properties.Title, c.title);
        EXPECT_EQ(parser.GetMapName(), "sample_planet.map");
        EXPECT_EQ(parser.GetScenarioType(), c.type);
        EXPECT_GT(parser.properties.RevenueTurnsCount, 0);
        parser.Run();
        // This is a reference into the parser, so values set once here serve as arguments for the
        // whole run of events below.
        SCENARIO_PROPERTIES& args = parser.GetScriptEventRecord();
        args.country = 2;
        args.color = 1;
        args.DeadUnitID = 4097;
        for (int32_t number = 0; number < kScenarioEventCount; ++number) {
            // The victory check is called through XScenario further down, where its result can be
            // compared.
            if (number == kEventCheckForVictory) continue;
            // A result of 1 does not prove that a handler ran cleanly, since numbers outside the
            // table also return 1. Handler errors are caught by the log check after the loop.
            EXPECT_EQ(parser.FireEvent(number, true), 1);
        }
        // Only an opening scene waits: it waits for the scripted-scene dialog.
        for (const enLuaScriptInstance* waiting : gRunningScenarioScripts) {
            EXPECT_EQ(waiting->eventNumber, kEventInitialMOB);
            EXPECT_EQ(waiting->state, enLuaScriptInstance::kSequence);
        }
        // Scenes still waiting are dropped here, before the victory check and the next scenario.
        ClearRunningScenarioScripts();
        XScenario scenario(nullptr);
        // A captured capital of Osterlin wins the two-capital scenarios; a deathmatch goes on.
        EXPECT_EQ(scenario.CheckForVictory(), c.type == 2 ? 0 : 1);
        EXPECT_EQ(Eval(*gGameLuaVM, "return kills[1]"), "1");
    }
    EXPECT_FALSE(log.contains("!!!ERROR IN SCRIPT")) << log.text();
    EXPECT_FALSE(log.contains("no CheckForVictory"));
}

TEST_F(SampleScenarioTest, DeathmatchDealsAlliesForEveryLevelAndDensity) {
    XCountryList countries;
    // The sample planet: 5 small, 4 medium, 3 large countries.
    const int32_t sizes[] = {1, 2, 0, 1, 0, 1, 1, 0, 2, 2, 0, 0};
    // Ids start at 1 and the array at 0, so country 3 takes sizes[2], which is 0, small.
    for (int32_t id = 1; id <= 12; ++id) countries.Create(id)->sizeClass = sizes[id - 1];
    XLuaScriptParser parser(1);
    ASSERT_TRUE(parser.Load("deathmatch.scl"));
    for (int32_t level = 0; level <= 4; ++level) {
        for (int32_t density = 0; density <= 4; ++density) {
            // The same countries are dealt 25 times without a reset, so the exact counts below
            // hold only if a deal replaces the one before it.
            EXPECT_EQ(parser.AssignRandomCountries(countries, 1, level, nullptr, nullptr, density, -1), 1);
            // The table is flat with five densities to a level: level 2 and density 3 read row 13.
            const XRandomAllyCounts& entry = gRandomAllyTable[static_cast<size_t>(level * 5 + density)];
            // Indexed by side, then size class. Row 0 collects the countries on neither side and
            // is not compared.
            int32_t allies[3][3] = {};
            for (int32_t id = 1; id <= 12; ++id) {
                const XCountry* c = countries.Get(id);
                allies[c->allianceSide][c->sizeClass]++;
                // The last argument of -1 takes the number of revenue turns from the scenario's
                // properties, which gives 8 doses here.
                EXPECT_EQ(c->totalRevenue, 8 * c->revenueDose);
            }
            for (int32_t size = 0; size < 3; ++size) {
                // A row holds small, medium and large counts for the own side, here 1, and then
                // the same three for the opponent.
                EXPECT_EQ(allies[1][size], entry[static_cast<size_t>(size)]) << level << density;
                EXPECT_EQ(allies[2][size], entry[static_cast<size_t>(size) + 3]) << level << density;
            }
        }
    }
    EXPECT_FALSE(log.contains("COULD NOT GET RANDOM COUNTRY"));
}

// The duels leave the camera to the program, which opens a side's first turn over its own capital
// and, when the player comes back to a turn left half played, where the player left the view: a
// phase event that moved the camera would throw that kept view away.
TEST_F(SampleScenarioTest, TheDuelsLeaveTheCameraToTheProgram) {
    struct Case {
        int32_t side, phase, endedTurns;
    } cases[] = {{1, 2, 0}, {2, 2, 0}, {2, 2, 1}, {1, 1, 0}, {2, 5, 0}, {1, 4, 2}};
    for (const char* name : {"scenarios/net/ridavezu.scl", "scenarios/net/ridavezu_border.scl"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(name) + " side " + std::to_string(c.side) + " phase " +
                         std::to_string(c.phase) + " turns " + std::to_string(c.endedTurns));
            XGameData game;
            game.GetLocalPlayer().SetFaction(c.side == 1 ? 1 : 0);
            game.GetOpponent().SetFaction(c.side == 1 ? 0 : 1);
            // Finished turns are read from the history, so zero entries make this the side's first
            // turn.
            for (int32_t i = 0; i < c.endedTurns; ++i)
                game.GetPreviousHistory().Append(std::make_unique<XEndTurnCmd>(c.side));
            scenefake::RecordingCamera camera;
            missiontest::FakeMissionScreen screen;
            screen.running = &game;
            XLuaScriptParser parser(1);
            ASSERT_TRUE(parser.Load(name));
            parser.Run();
            // The phase number travels in nRegion, which OnBeginPhase receives as its argument.
            parser.GetScriptEventRecord().nRegion = c.phase;
            EXPECT_EQ(parser.FireEvent(kEventBeginPhase, true), 1);
            ClearRunningScenarioScripts();
            // The camera exists since before Run(), so a movement by a start-up event would fail
            // here as well.
            EXPECT_TRUE(camera.flights.empty());
            EXPECT_EQ(camera.matrixSets, 0);
        }
    }
    EXPECT_FALSE(log.contains("!!!ERROR IN SCRIPT")) << log.text();
}

}  // namespace
