// Routing of script-issued commands: by the event the running instance serves, whether a scripted
// scene plays or is skipped; presentation, the clone for the computer player's copy, the camera
// flight of opening scenes and the camera focus of each command type.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/tests/support/log_capture.h"
#include "model/commands/scripted/dumb_setup_cmd.h"
#include "model/commands/scripted/reinforcement_cmd.h"
#include "model/commands/turns/disclose_country_cmd.h"
#include "model/commands/units/fire_cmd.h"
#include "model/commands/units/move_cmd.h"
#include "model/commands/units/transport_cmds.h"
#include "model/game_data.h"
#include "model/history/history.h"
#include "model/tests/game_test_support.h"
#include "script/mission/script_commands.h"
#include "script/scenario/lua_script_parser.h"
#include "script/scenario/scenario_events.h"
#include "script/scenario/scenario_properties.h"
#include "script/tests/mission_test_support.h"

namespace {

using missiontest::FakeMissionScreen;
using missiontest::ServingEvent;

// A command that always can be made and records how it was applied.
class RecordingCmd : public XCmdOf<RecordingCmd> {
public:
    // The type is free to choose, so a test can pass this off as an end of phase or tell several
    // commands apart by number. Unit 0 is the default for tests where no unit matters.
    explicit RecordingCmd(int32_t type = 500, int32_t unit = 0)
        : XCmdOf(type, kCommandVersion), unit_(unit) {}
    // With this fixed at 1, a command that is missing from a history was dropped by the routing
    // and not by its own check.
    int CanBeMade() const override { return 1; }
    // Notes the show flag of each call, so the length of the list tells how often commands were
    // applied and its values tell how.
    int Apply(bool show) override {
        shows.push_back(show);
        return 1;
    }
    int32_t GetActiveUnit() const override { return unit_; }
    // Shared by all instances, because the test gives its command away and the computer's copy
    // gets a clone. It outlives each test, so it must be cleared before a new count.
    static inline std::vector<bool> shows;

private:
    int32_t unit_;
};

// Gives the routing three separate games: the running one, the computer player's copy and the one
// a scenario is being built in. Since each has its own histories, a test can tell where a command
// went by counting them. The script instance is not set here; a test opens a ServingEvent for it,
// and without one no event is being served.
class ScriptCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        gametest::InstallUnitTypes();
        RecordingCmd::shows.clear();
        screen.running = &running;
        screen.computer = &copy;
        gScriptGame = &building;
        // The scenario type is a global that one test changes, so TearDown writes the old value
        // back.
        savedType_ = gScriptProperties.ScenarioType;
    }
    void TearDown() override {
        gScriptGame = nullptr;
        gScriptProperties.ScenarioType = savedType_;
    }

    qrvtest::TempDir dir;
    qrvtest::LogCapture log{dir.str()};
    XGameData running;
    XGameData copy;
    XGameData building;
    FakeMissionScreen screen;
    int32_t savedType_ = 0;
};

// The game or games expected to receive a command; kNone means that it is dropped without being
// applied.
enum class Target { kNone, kRunning, kRunningAndCopy, kBuilding };

TEST_F(ScriptCommandTest, EachEventRoutesAsItsTableSays) {
    struct Case {
        int32_t event;
        bool inScene;
        bool skipping;
        // Depends on the event alone: rows with the same event share a target whatever the scene
        // and skip flags are.
        Target target;
        // For the events that reach the running game this is simply the opposite of skipping;
        // setup commands are not shown in either case.
        bool shown;
        bool outOfScene;  // the "out of MOB" line is logged
    } cases[] = {
        {kEventInitialSetup, false, false, Target::kBuilding, false, false},
        {kEventInitialSetup, true, false, Target::kBuilding, false, false},
        {kEventInitialSetup, false, true, Target::kBuilding, false, false},
        {kEventInitialMOB, true, false, Target::kRunningAndCopy, true, false},
        {kEventInitialMOB, true, true, Target::kRunningAndCopy, false, false},
        {kEventInitialMOB, false, false, Target::kRunningAndCopy, true, true},
        {kEventEndAITurn, true, false, Target::kRunningAndCopy, true, false},
        {kEventEndAITurn, false, true, Target::kRunningAndCopy, false, true},
        {kEventEndTurn, true, false, Target::kRunning, true, false},
        {kEventEndTurn, false, false, Target::kRunning, true, true},
        {kEventEndTurn, true, true, Target::kRunning, false, false},
        {kEventRegion, true, false, Target::kNone, false, false},
        {kEventBeginPhase, true, false, Target::kNone, false, false},
        {kEventEndPhase, false, false, Target::kNone, false, true},
        {kEventCountryCaptured, true, false, Target::kNone, false, false},
        {kEventHexClicked, true, false, Target::kNone, false, false},
        {kEventUnitDead, false, true, Target::kNone, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "event " << c.event << " scene " << c.inScene << " skip " << c.skipping);
        XGameData& run = running;
        XGameData& cpu = copy;
        XGameData& build = building;
        // The games live through the whole table, so both histories of each are emptied to let
        // every row count from zero.
        for (XGameData* g : {&run, &cpu, &build}) {
            g->GetMainHistory().Clear();
            g->GetPreviousHistory().Clear();
        }
        RecordingCmd::shows.clear();
        // The log keeps the lines of earlier rows, so only the difference across this one call is
        // compared.
        const int before = log.Count("Adding To history out of MOB!");
        {
            // The inner block ends the serving before the checks, so each row starts again from
            // the former script state.
            ServingEvent serving(c.event, c.inScene, c.skipping);
            AddScriptCommand(std::make_unique<RecordingCmd>());
        }
        // The line depends on the missing scene and not on delivery: a dropped kEventEndPhase
        // command logs it too, while initial setup stays silent outside a scene.
        EXPECT_EQ(log.Count("Adding To history out of MOB!") - before, c.outOfScene ? 1 : 0);
        const bool toRunning = c.target == Target::kRunning || c.target == Target::kRunningAndCopy;
        // The running game takes the command in its main history, while the copy and the building
        // game take it in their previous one. The opposite history of each is checked to be empty.
        EXPECT_EQ(run.GetMainHistory().Count(), toRunning ? 1 : 0);
        EXPECT_EQ(run.GetPreviousHistory().Count(), 0);
        EXPECT_EQ(cpu.GetPreviousHistory().Count(), c.target == Target::kRunningAndCopy ? 1 : 0);
        EXPECT_EQ(cpu.GetMainHistory().Count(), 0);
        EXPECT_EQ(build.GetPreviousHistory().Count(), c.target == Target::kBuilding ? 1 : 0);
        EXPECT_EQ(build.GetMainHistory().Count(), 0);
        // Applied once, on the receiving game; the copy's clone waits unapplied.
        ASSERT_EQ(RecordingCmd::shows.size(), c.target == Target::kNone ? 0u : 1u);
        if (!RecordingCmd::shows.empty()) {
            EXPECT_EQ(RecordingCmd::shows[0], c.shown);
        }
        if (c.target == Target::kRunningAndCopy) {
            EXPECT_EQ(cpu.GetPreviousHistory().CountApplied(), 0);
            // The clone must belong to the copy; with the running game as its owner it would later
            // act on the wrong board.
            EXPECT_EQ(cpu.GetPreviousHistory().Commands().front()->GetOwner(), &cpu);
        }
    }
}

TEST_F(ScriptCommandTest, AnEndOfPhaseIsAlwaysShown) {
    // Both pairs are cases where an ordinary command is applied unshown: one by its event, the
    // other by skipping. The end-of-phase type overrides both.
    for (const auto& [event, skipping] :
         {std::pair{kEventInitialSetup, false}, std::pair{kEventEndTurn, true}}) {
        RecordingCmd::shows.clear();
        ServingEvent serving(event, true, skipping);
        AddScriptCommand(std::make_unique<RecordingCmd>(cmdtype::kEndPhase));
        ASSERT_EQ(RecordingCmd::shows.size(), 1u);
        EXPECT_TRUE(RecordingCmd::shows[0]) << event;
    }
}

TEST_F(ScriptCommandTest, NothingHappensWithoutAScriptInstance) {
    AddScriptCommand(std::make_unique<RecordingCmd>());
    EXPECT_TRUE(RecordingCmd::shows.empty());
    // Counts cannot be negative, so a sum of 0 proves both histories empty.
    EXPECT_EQ(running.GetMainHistory().Count() + building.GetPreviousHistory().Count(), 0);
    EXPECT_EQ(log.Count("Adding To history out of MOB!"), 0);
}

TEST_F(ScriptCommandTest, WithoutTheGamesOfTheScreenTheCommandIsDropped) {
    // Takes away the game that an end-of-turn command would go to; the building game is still
    // there but is not used in its place.
    screen.running = nullptr;
    {
        ServingEvent serving(kEventEndTurn, true);
        AddScriptCommand(std::make_unique<RecordingCmd>());
    }
    // The same for initial setup, whose only target is the script's game.
    gScriptGame = nullptr;
    {
        ServingEvent serving(kEventInitialSetup);
        AddScriptCommand(std::make_unique<RecordingCmd>());
    }
    EXPECT_TRUE(RecordingCmd::shows.empty());
}

TEST_F(ScriptCommandTest, APlayersWaitingCommandsAreDeletedFirst) {
    // Append puts the command in the history without applying it, which is the state of a player's
    // command that still waits.
    running.GetMainHistory().Append(std::make_unique<RecordingCmd>(501));
    running.GetMainHistory().Append(std::make_unique<RecordingCmd>(502));
    ServingEvent serving(kEventEndTurn, true);
    AddScriptCommand(std::make_unique<RecordingCmd>(503));
    // Neither 501 nor 502 is left, so the script's command does not queue behind them.
    ASSERT_EQ(running.GetMainHistory().Count(), 1);
    EXPECT_EQ(running.GetMainHistory().Commands().front()->GetTypeId(), 503);
    // One application in total shows that the waiting commands were removed without being applied
    // first.
    EXPECT_EQ(RecordingCmd::shows.size(), 1u);
}

TEST_F(ScriptCommandTest, OpeningScenesOfTypeFiveFlyToUnitsOffScreen) {
    gametest::SetUpBoard(running, 20, 20, 2);
    gametest::AddUnit(running, 0, 7, {2, 4});
    // The first row meets all the conditions for a flight: type 5, the opening scene, a unit off
    // screen and no skipping. Each later row breaks exactly one of them.
    struct Case {
        int32_t scenarioType;
        int32_t event;
        bool onScreen;
        bool skipping;
        bool flies;
    } cases[] = {
        {5, kEventInitialMOB, false, false, true},  {5, kEventInitialMOB, true, false, false},
        {1, kEventInitialMOB, false, false, false}, {5, kEventEndTurn, false, false, false},
        {5, kEventInitialMOB, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scenarioType << " " << c.event << " " << c.onScreen);
        screen.flights.clear();
        screen.onScreen.clear();
        // The fake screen reports a unit as visible only if its id is in this set, so leaving 7
        // out puts it off screen.
        if (c.onScreen) screen.onScreen.insert(7);
        gScriptProperties.ScenarioType = c.scenarioType;
        ServingEvent serving(c.event, true, c.skipping);
        AddScriptCommand(std::make_unique<XDumbMoveCmd>(7, kNoPos, XPOS{10, 8}));
        ASSERT_EQ(screen.flights.size(), c.flies ? 1u : 0u);
        // The midpoint of (2, 4) and (10, 8) on the fake terrain.
        if (c.flies) {
            // The midpoint is hex (6, 6); the fake terrain makes that 6 x 10 = 60 across and 6 x 5
            // = 30 deep, at height 0.
            EXPECT_EQ(screen.flights[0], (std::vector<float>{60.0f, 0.0f, 30.0f}));
        }
    }
}

TEST_F(ScriptCommandTest, CameraFocusByCommandType) {
    gametest::SetUpBoard(running, 20, 20, 2);
    gametest::AddUnit(running, 0, 7, {2, 4});
    gametest::AddUnit(running, 13, 4100, {6, 8});
    gametest::AddUnit(running, 10, 9, {12, 2});
    // Filled by a successful call, so each read below comes after an ASSERT_TRUE. The height p[1]
    // is left out, as the fake terrain is flat.
    float p[3];
    ASSERT_TRUE(GetCommandCameraFocus(XDumbFireCmd(7, 4100), running, p));
    // Halfway between the shooter at (2, 4) and the target at (6, 8) lies (4, 6), which gives 40
    // and 30.
    EXPECT_EQ((std::vector<float>{p[0], p[2]}), (std::vector<float>{40.0f, 30.0f}));
    ASSERT_TRUE(GetCommandCameraFocus(XDumbSetupCmd(0, 1, 8, 6), running, p));
    // A setup has no unit on the board yet, so the focus is the hex in the command: (8, 6) gives
    // 80 and 30.
    EXPECT_EQ((std::vector<float>{p[0], p[2]}), (std::vector<float>{80.0f, 30.0f}));
    ASSERT_TRUE(GetCommandCameraFocus(XLoadCmd(9, 7), running, p));
    // Carrier 9 stands at (12, 2), which gives 120 and 10; the place of the loaded unit 7 has no
    // part in it.
    EXPECT_EQ((std::vector<float>{p[0], p[2]}), (std::vector<float>{120.0f, 10.0f})) << "the carrier's hex";
    ASSERT_TRUE(GetCommandCameraFocus(XDumbMoveCmd(7, kNoPos, {6, 12}), running, p));
    // The command names no start hex, so the unit's own hex (2, 4) is used; halfway to (6, 12) is
    // (4, 8).
    EXPECT_EQ((std::vector<float>{p[0], p[2]}), (std::vector<float>{40.0f, 40.0f})) << "midway to the target";
    ASSERT_TRUE(GetCommandCameraFocus(XReinforcementCmd(3, 5), running, p));
    EXPECT_EQ((std::vector<float>{p[0], p[2]}), (std::vector<float>{30.0f, 25.0f}));
    gametest::AddCountry(running, 4, 0, 0, 1, 1, {14, 10});
    ASSERT_TRUE(GetCommandCameraFocus(XDiscloseCountryCmd(4, 1), running, p));
    EXPECT_EQ((std::vector<float>{p[0], p[2]}), (std::vector<float>{140.0f, 50.0f})) << "the capital";
    // No country 5 was added, so there is no capital to look at and the call reports failure.
    EXPECT_FALSE(GetCommandCameraFocus(XDiscloseCountryCmd(5, 1), running, p));
    // A command type without a focus rule gives false, not some default place.
    EXPECT_FALSE(GetCommandCameraFocus(RecordingCmd(), running, p));
    EXPECT_FALSE(GetCommandCameraFocus(XDumbFireCmd(7, 555), running, p)) << "a missing target";
}

TEST_F(ScriptCommandTest, IsVisualFollowsTheEventAndTheSkip) {
    // Without a serving instance nothing counts as visual.
    EXPECT_FALSE(IsVisual());
    {
        ServingEvent serving(kEventInitialSetup, true);
        // Setup is not visual even with a scene set, so the event decides before the scene does.
        EXPECT_FALSE(IsVisual());
    }
    {
        ServingEvent serving(kEventInitialMOB, true);
        EXPECT_TRUE(IsVisual());
    }
    {
        ServingEvent serving(kEventInitialMOB, true, true);
        // The same event and scene as above; the skip flag alone turns the answer to false.
        EXPECT_FALSE(IsVisual());
    }
}

}  // namespace
