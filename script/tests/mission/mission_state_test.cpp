// Game script functions that keep state beside the commands: event regions and the fired-event
// queries, turn flow and outcome, objectives, the spaceship's presentation, the script players,
// the computer player's hints and the commander records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/text_table.h"
#include "model/ai_hints.h"
#include "model/commands/command_types.h"
#include "model/commander_records.h"
#include "model/commands/turns/end_phase_cmd.h"
#include "model/event_regions.h"
#include "model/game_data.h"
#include "model/game_view.h"
#include "model/history/history.h"
#include "model/player.h"
#include "model/tests/game_test_support.h"
#include "script/mission/country_functions.h"
#include "script/scenario/lua_script_parser.h"
#include "script/host/lua_vm.h"
#include "script/mission/region_functions.h"
#include "script/scenario/scenario_events.h"
#include "script/scenario/scenario_properties.h"
#include "script/host/script_hosts.h"
#include "script/mission/super_weapon_functions.h"
#include "script/tests/lua_runner.h"
#include "script/tests/mission_test_support.h"
#include "script/tests/script_test_support.h"
#include "script/mission/turn_flow_functions.h"

namespace {

using missiontest::FakeMissionScreen;
using missiontest::ServingEvent;

using gametest::RecordingView;

// Each test runs short Lua lines through the game's own VM and then checks the C++ globals, the
// fake screen or the game those lines should have changed. The region list, the fired-event list
// and the pending objectives are globals shared by all tests, so they are emptied before each test
// starts. Other globals, such as the script players, the ally table and the hints, are not covered
// by the fixture, so a test that touches them has to reset them itself.
class MissionStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        gametest::InstallUnitTypes();
        host = EnsureGameLuaVM();
        ASSERT_NE(host, nullptr);
        gametest::SetUpBoard(game, 20, 20, 2);
        // The screen's running game and the script's game are the same board, so a script function
        // reaches the same units and histories through either pointer.
        screen.running = &game;
        gScriptGame = &game;
        gEventRegions.clear();
        gFiredScenarioEvents.clear();
        // Taking the objectives also empties the list; the returned names are dropped here,
        // because only the clearing matters.
        TakePendingObjectives();
    }
    void TearDown() override {
        // The global points into this fixture, so it must be reset before the member game is
        // destroyed.
        gScriptGame = nullptr;
        gEventRegions.clear();
        gFiredScenarioEvents.clear();
        DeleteGameLuaVM();
    }
    // Runs the line as the initial-setup event would. The serving object lives until the return
    // value has been built, then puts the former script instance back.
    std::string SetupLine(const std::string& line) {
        ServingEvent serving(kEventInitialSetup);
        return Eval(*host, line);
    }

    // Must stay declared before the log, which is built from this directory and is destroyed
    // before it.
    qrvtest::TempDir dir;
    ScriptLog log{dir};
    enLuaVM* host = nullptr;
    XGameData game;
    FakeMissionScreen screen;
};

TEST_F(MissionStateTest, RegionsAreAddedReplacedFiredOnceAndDeleted) {
    // The arguments are id, unit, side, column, row and radius; unit 0 leaves the region open to
    // any unit of the side, as unit 4100 shows below.
    SetupLine("AddEventRegion(1, 0, 1, 10, 10, 2) AddEventRegion(2, 0, 2, 4, 4, 1)");
    ASSERT_EQ(gEventRegions.size(), 2u);
    EXPECT_EQ(
        Eval(*host, "local r = GetRegion(1) return r.nID .. ' ' .. r.x .. ' ' .. r.y .. ' ' .. r.radius"),
        "1 10 10 2");
    // The same id again replaces the region, which moves to the end.
    SetupLine("AddEventRegion(1, 9, 1, 12, 12, 3)");
    ASSERT_EQ(gEventRegions.size(), 2u);
    // Region 2 has moved up to index 0, so the replacement is found at index 1 with all its new
    // values.
    EXPECT_EQ(gEventRegions[1], (XEventRegion{1, 9, 1, 12, 12, 3}));
    EXPECT_TRUE(log.contains("ADD REGION: 1, (12, 12), unit = 9, color = RED, radius = 3"));
    // The first side-2 unit to enter region 2 fires it; the region is gone after.
    EXPECT_EQ(EnterEventRegion(&game, 4100, 2, {5, 5}, false), 2);
    // A second unit of the right side on the same hex gets -1, because region 2 was removed when
    // unit 4100 fired it. Region 1 is no match either, as it waits for side 1.
    EXPECT_EQ(EnterEventRegion(&game, 4101, 2, {5, 5}, false), -1);
    // The query reads the fired-event record, which stays after the region has gone. Column 5 is
    // where the unit entered, not the region's centre at 4.
    EXPECT_EQ(Eval(*host, "local e = IsRegionHappened(2) return e.country .. ' ' .. e.unit .. ' ' .. e.x"),
              "2 4100 5");
    EXPECT_EQ(Eval(*host, "return GetRegion(2)"), "nil");
    SetupLine("DeleteEventRegion(1)");
    EXPECT_TRUE(gEventRegions.empty());
    EXPECT_TRUE(log.contains("DELETE REGION: 1"));
    // The id -1 stands for every region, so both new ones go in a single call.
    SetupLine("AddEventRegion(3, 0, 1, 1, 1, 1) AddEventRegion(4, 0, 1, 1, 1, 1) DeleteEventRegion(-1)");
    EXPECT_TRUE(gEventRegions.empty());
    EXPECT_TRUE(log.contains("DELETE REGIONS: ALL"));
}

TEST_F(MissionStateTest, RecordsGivenToScriptsOutliveTheLists) {
    SetupLine("AddEventRegion(1, 0, 1, 10, 10, 2)");
    EnterEventRegion(&game, 4100, 1, {10, 10}, false);
    SetupLine("AddEventRegion(5, 0, 1, 3, 3, 1)");
    // The names are Lua globals on purpose: a local would end with this chunk and could not be
    // read by the later Eval calls.
    Eval(*host, "kept_region = GetRegion(5) kept_event = IsRegionHappened(1)");
    // The game empties both lists (a new scenario, the end of a scene).
    gEventRegions.clear();
    gFiredScenarioEvents.clear();
    EXPECT_EQ(Eval(*host, "return kept_region.nID .. ' ' .. kept_event.country"), "5 1");
    // The kept record can still be written after its list was emptied, so the script must hold its
    // own data and not a pointer into the list.
    EXPECT_EQ(Eval(*host, "kept_region.radius = 9 return kept_region.radius"), "9");
    EXPECT_TRUE(gEventRegions.empty()) << "a script's copy changes no list";
}

TEST_F(MissionStateTest, FiredEventQueriesTestThePresentState) {
    XCountry* c = gametest::AddCountry(game, 4, 0, 0, 5, 5, {2, 2});
    // A record holds the event, the country, the side, the unit and the hex. Country events leave
    // the unit at 0, and the death below fills only the unit, 33.
    gFiredScenarioEvents.push_back({kEventCountryCaptured, 4, 1, 0, 0, 0});
    gFiredScenarioEvents.push_back({kEventCountryDisclosed, 4, 1, 0, 0, 0});
    gFiredScenarioEvents.push_back({kEventUnitDead, 0, 0, 33, 0, 0});
    // Captured: control equals the record's side and no contribution is left.
    c->capitalOwnerSide = 1;
    c->disclosed = 1;
    c->contribution = 5;
    // The query gives a record or nil; comparing with nil turns that into a plain true or false.
    const std::string captured = "return IsCaptured(4) ~= nil";
    EXPECT_EQ(Eval(*host, captured), "false") << "contribution left";
    c->contribution = 0;
    // Compared with the control the script itself sees, not with a fixed true, so the check
    // follows whatever rule decides who controls the country.
    EXPECT_EQ(Eval(*host, captured), Eval(*host, "return GetCountryControl(4) == 1"));
    EXPECT_EQ(Eval(*host, "return IsDisclosed(4).color"), "1");
    // The record is still in the list, but the query also looks at the country's present flag, so
    // clearing the flag is enough to get nil.
    c->disclosed = 0;
    EXPECT_EQ(Eval(*host, "return IsDisclosed(4)"), "nil");
    // Killed: the death was recorded and no unit has the id now.
    EXPECT_TRUE(IsKilled(33));
    gametest::AddUnit(game, 0, 33, {4, 4});
    EXPECT_FALSE(IsKilled(33)) << "set up again under the same id";
}

TEST_F(MissionStateTest, EndTurnAndUndoQueueTheirCommands) {
    XHistory& main = game.GetMainHistory();
    // An applied end of phase gives EndTurn a finished history to move away.
    main.AddAndApply(std::make_unique<XEndPhaseCmd>(5, 2, 1), false);
    Eval(*host, "EndTurn()");
    // The old command has moved to the previous history, which leaves the main one to the new end
    // of phase alone.
    ASSERT_EQ(game.GetPreviousHistory().Count(), 1);
    EXPECT_EQ(game.GetPreviousHistory().Commands().back()->GetTypeId(), cmdtype::kEndPhase);
    ASSERT_EQ(main.Count(), 1);
    const auto& end = static_cast<const XEndPhaseCmd&>(*main.Commands().back());
    // Type 34 and version 6 come first, then the body values 0, 6 and 1; Frame leaves out the body
    // size.
    EXPECT_EQ(missiontest::Frame(end), (std::vector<int32_t>{34, 6, 0, 6, 1}));
    EXPECT_EQ(main.CountApplied(), 0) << "left to the screen's tick";
    // Undo first applies what waits, then queues the rewind of the phase.
    Eval(*host, "Undo()");
    ASSERT_EQ(main.Count(), 2);
    // Of the two commands only the end of phase has been applied; the rewind behind it still
    // waits.
    EXPECT_EQ(main.CountApplied(), 1);
    EXPECT_EQ(missiontest::Frame(*main.Commands().back()), (std::vector<int32_t>{188, 6, 0, -1}));
}

TEST_F(MissionStateTest, OutcomeObjectivesAndTheEndOfAScene) {
    Eval(*host, "Victory() Defeat()");
    // The screen keeps the last value it was given, so Defeat replaces the outcome set by Victory
    // just before.
    EXPECT_EQ(screen.outcome, 2);
    Eval(*host, "AddObjective('obj_a') AddObjective('second') AddObjective(nil) AddObjective('obj_c')");
    // The nil entry adds nothing, not even an empty string, and the other names keep the order of
    // the calls.
    EXPECT_EQ(TakePendingObjectives(), (std::vector<std::string>{"obj_a", "second", "obj_c"}));
    EXPECT_TRUE(GetPendingObjectives().empty());
    Eval(*host, "_FinishMOB()");
    // The HUD flags are read even when there is no scene dialog to end; the log line needs the
    // dialog, as the second call shows.
    EXPECT_EQ(screen.hudReads, 1);
    EXPECT_FALSE(log.contains("lua_FinishMob"));
    screen.hasSceneDialog = true;
    Eval(*host, "_FinishMOB()");
    EXPECT_TRUE(log.contains("lua_FinishMob"));
}

TEST_F(MissionStateTest, TheSpaceshipFallsOnlyWhenShown) {
    RecordingView view;
    {
        ServingEvent serving(kEventInitialMOB, true, true);
        // With the scene skipped the fall sends no event, but the removal still does, so a skipped
        // scene cannot leave the ship on the map.
        Eval(*host, "SpaceShipFall(4, 6) SpaceShipRemove()");
    }
    ASSERT_EQ(view.events.size(), 1u) << "while skipping only the removal";
    EXPECT_EQ(view.events[0].kind, 4);
    EXPECT_EQ(view.events[0].executor, 7777);
    view.events.clear();
    {
        ServingEvent serving(kEventInitialMOB, true);
        Eval(*host, "SpaceShipFall(4, 6)");
    }
    // One shown fall sends two events in a fixed order: the ship is placed at its hex, then the
    // event of kind 128 follows.
    ASSERT_EQ(view.events.size(), 2u);
    EXPECT_EQ(view.events[0].kind, 3);
    EXPECT_EQ(view.events[0].executor, 7777);
    EXPECT_EQ(view.events[0].column, 4);
    EXPECT_EQ(view.events[0].row, 6);
    EXPECT_EQ(view.events[0].unitType, 98);
    EXPECT_EQ(view.events[0].scale, 1.0f);
    EXPECT_EQ(view.events[1].kind, 128);
    EXPECT_EQ(view.events[1].values[0], 2);
}

TEST_F(MissionStateTest, PlayersFillTheTwoFieldsInTurn) {
    gScriptProperties.ResetForScript();
    // The first argument is 1 for the computer and 0 for a human; the second gives side 1 for 1
    // and side 2 for 0. Player(2, 0) and Player(0, 5) are out of range and fill no field,
    // otherwise they would have replaced the two valid records.
    Eval(*host, "Player(0, 1) Player(1, 0, 0) Player(2, 0) Player(0, 5)");
    ASSERT_NE(gScriptProperties.player1, nullptr);
    ASSERT_NE(gScriptProperties.player2, nullptr);
    EXPECT_EQ(gScriptProperties.player1->GetSide(), 1);
    EXPECT_FALSE(gScriptProperties.player1->IsComputer());
    EXPECT_EQ(gScriptProperties.player2->GetSide(), 2);
    EXPECT_TRUE(gScriptProperties.player2->IsComputer());
    const XPlayer* second = gScriptProperties.player2;
    Eval(*host, "Player(1, 1)");
    EXPECT_TRUE(gScriptProperties.player1->IsComputer()) << "the third record goes to player1";
    EXPECT_EQ(gScriptProperties.player1->GetSide(), 1);
    EXPECT_EQ(gScriptProperties.player2, second) << "the second stays in player2";
    // A reset starts again at player1.
    gScriptProperties.ResetForScript();
    Eval(*host, "Player(0, 0)");
    ASSERT_NE(gScriptProperties.player1, nullptr);
    EXPECT_EQ(gScriptProperties.player1->GetSide(), 2);
    EXPECT_EQ(gScriptProperties.player2, nullptr);
    gScriptProperties.ResetForScript();
}

TEST_F(MissionStateTest, AlliesOutsideTheTableAreIgnoredWithALogLine) {
    gRandomAllyTable = {};
    // Both indexes run from 0 to 4, so 5 and -1 are refused, each with its own log line.
    Eval(*host, "SetAllies(5, 0, 1, 1, 1, 1, 1, 1) SetAllies(0, -1, 1, 1, 1, 1, 1, 1)");
    EXPECT_EQ(gRandomAllyTable, (std::array<XRandomAllyCounts, kRandomAllyEntries>{}));
    EXPECT_EQ(log.count("SetAllies"), 2);
    Eval(*host, "SetAllies(4, 4, 1, 2, 3, 4, 5, 6)");
    // The pair (4, 4) lands in entry 4 x 5 + 4 = 24.
    EXPECT_EQ(gRandomAllyTable[24], (XRandomAllyCounts{1, 2, 3, 4, 5, 6}));
    gRandomAllyTable = {};
}

TEST_F(MissionStateTest, HintsAnswerTheComputerPlayersHooks) {
    std::vector<XAIMustBuy> buy;
    std::vector<int32_t> notBuy;
    // The hints write straight into these local vectors, so the pointers must be taken back before
    // the test returns.
    gAIHints.SetBuyLists(&buy, &notBuy);
    gAIHints.ResetAnswers();
    Eval(*host, "aiMustBuy(13) aiMustBuy(15, 2, 3, 4) aiMustNotBuy(24)");
    // Left-out arguments become -1 for the hex and 0 for the last value.
    EXPECT_EQ(buy, (std::vector<XAIMustBuy>{{13, -1, -1, 0}, {15, 2, 3, 4}}));
    EXPECT_EQ(notBuy, (std::vector<int32_t>{24}));
    Eval(*host, "aiMust() aiMustNot() aiSetLust(2.5) aiSetZeal(0.5) aiSetFear(3) aiAddValue(7)");
    // Both calls write the same answer, so the later aiMustNot wins with -1.
    EXPECT_EQ(gAIHints.answer, -1);
    EXPECT_EQ(gAIHints.lust, 2.5);
    EXPECT_EQ(gAIHints.zeal, 0.5);
    EXPECT_EQ(gAIHints.fear, 3.0);
    EXPECT_EQ(gAIHints.addedValue, 7.0);
    Eval(*host, "aiHexAttraction(4, 6)");
    EXPECT_EQ(gAIHints.attraction, (XPOS{4, 6}));
    // Only the hex was passed, so 5 and 300 are the default weights.
    EXPECT_EQ(gAIHints.attractionWeight1, 5.0);
    EXPECT_EQ(gAIHints.attractionWeight2, 300.0);
    Eval(*host, "aiInitialPosAttraction(1, 2)");
    EXPECT_EQ(gAIHints.attraction, kAIInitialPosition);
    EXPECT_EQ(gAIHints.attractionWeight2, 2.0);
    gAIHints.SetBuyLists(nullptr, nullptr);
    gAIHints.spareMustBuy.clear();
}

TEST_F(MissionStateTest, CommandersAreAppendedWithTranslatedNames) {
    gTextTable.clear();
    gTextTable["cmd_name"] = L"Marshal Vey";
    // The commander list is not emptied by the fixture, so new records are counted and indexed
    // from its present size.
    const size_t before = gCommanders.size();
    Eval(*host,
         "AddCommander(1, 2, 'cmd_name', 'c1', 'c2', 6, 7, -8) "
         "AddCommander(1, 3, 'Plain', string.rep('x', 40), string.rep('y', 50), 0, 0, 0)");
    ASSERT_EQ(gCommanders.size(), before + 2);
    const XCommanderRecord& first = *gCommanders[before];
    EXPECT_EQ(first.firstId, 1);
    EXPECT_EQ(first.secondId, 2);
    EXPECT_EQ(first.Name(), u"Marshal Vey");
    EXPECT_EQ(first.FirstCode(), "c1");
    EXPECT_EQ(first.SecondCode(), "c2");
    EXPECT_EQ(first.value6, 6);
    EXPECT_EQ(first.value7, 7);
    EXPECT_EQ(first.value8, -8);
    const XCommanderRecord& second = *gCommanders[before + 1];
    // A name without an entry in the text table is used as it stands.
    EXPECT_EQ(second.Name(), u"Plain");
    // The two codes have different limits: 40 characters are cut to 31 here, and 50 are cut to 43
    // below.
    EXPECT_EQ(second.FirstCode(), std::string(31, 'x')) << "cut to the field";
    EXPECT_EQ(second.SecondCode(), std::string(43, 'y'));
    gTextTable.clear();
}

}  // namespace
