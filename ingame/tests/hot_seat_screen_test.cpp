// The sample hot-seat game held by the in-game screen: a move added through AddCommand is applied
// on the next frame and its events reach the view; the scenario events of commands and of the
// model reach the scenario script with their arguments.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "ingame/pipeline/pipeline_room.h"
#include "ingame/hud/room/hud_room.h"
#include "ingame/phases/phases_room.h"
#include "ingame/screen_mode.h"
#include "ingame/screen_widgets.h"
#include "ingame/tests/ingame_test_support.h"
#include "ingame/tests/sample_hot_seat_fixture.h"
#include "ingame/waits/toolkit_scene_dialogs.h"
#include "model/commands/turns/end_phase_cmd.h"
#include "model/commands/units/move_cmd.h"
#include "model/game_data.h"
#include "model/games/local_game.h"
#include "model/history/shared_command_streams.h"
#include "model/links/local_game_link.h"
#include "model/maps/map_description.h"
#include "model/maps/map_file.h"
#include "platform/sys/files.h"
#include "platform/tests/source_tree.h"
#include "script/host/lua_vm.h"
#include "script/host/script_hosts.h"
#include "script/scenario/lua_script_parser.h"
#include "script/scenario/running_scenario_scripts.h"
#include "script/scenario/scenario_events.h"
#include "script/scenario/scenario_factory.h"
#include "script/scenario/scenario_local_game_link.h"
#include "script/scenario/scenario_paths.h"
#include "script/scenario/unit_script.h"
#include "script/tests/script_test_support.h"
#include "ui/controls/text/text_ctrl.h"
#include "ui/input_routing.h"
#include "ui/modal_stack.h"

namespace {

using ingametest::RecordingScreen;
using ingametest::ScreenFixture;

// Sets up both sides' games of the sample hot-seat scenario: the local one goes into a recording
// screen, the other side's copy stays with the fixture until a test hands it over. The tests drive
// the screen and its rooms directly, without playing a turn, and tick the windows by hand where a
// frame is needed. Results are read from shared records: the global list of fired scenario events,
// the script parser's event record, the recorded view and the log. Those lists keep growing, so
// the tests compare sizes or counts taken before and after a step.
class HotSeatScreenTest : public ingametest::SampleHotSeatFixture {
protected:
    void SetUp() override {
        SampleHotSeatFixture::SetUp();
        // A fatal assertion inside a helper returns only from that helper, so SetUp asks after
        // each one and stops before it uses a game that was not made.
        PrepareSampleGame();
        if (HasFatalFailure()) return;

        std::unique_ptr<XGameData> game;
        StartSampleGame(game, otherSide);
        if (HasFatalFailure()) return;
        screen = NewScreen();
        // The screen owns the game from here on, and the local pointer is empty; the tests reach
        // the game through GetGame().
        screen->SetGame(std::move(game));
        // The parser belongs to the game's scenario script and is only borrowed. The cast gives
        // null when the script is of another type, which the assertion turns into a failed set-up.
        parser = dynamic_cast<XLuaScriptParser*>(screen->GetGame()->GetScenarioScript());
        ASSERT_NE(parser, nullptr);
    }
    void TearDown() override {
        // The screen is closed before the sample game's resources are released, and the base
        // fixture is taken down last.
        XGameMain::CloseCurrent();
        // Does nothing when a test has already moved the copy into the screen.
        otherSide.reset();
        ReleaseSampleGame();
        SampleHotSeatFixture::TearDown();
    }

    // The local side's turn begins: into the combat phase.
    void EnterCombat() {
        XGameData& game = *screen->GetGame();
        XHistory& history = game.GetMainHistory();
        // The two phase ends chain: the first goes from 7 to 1, the second from 1 to 2. Each must
        // report 1 before the phase itself is set.
        ASSERT_EQ(history.AddAndApply(std::make_unique<XEndPhaseCmd>(7, 1, 1), false), 1);
        ASSERT_EQ(history.AddAndApply(std::make_unique<XEndPhaseCmd>(1, 2, 1), false), 1);
        game.SetPhase(kPhaseCombat);
    }

    std::unique_ptr<XGameData> otherSide;
    RecordingScreen* screen = nullptr;
    XLuaScriptParser* parser = nullptr;
};

TEST_F(HotSeatScreenTest, AMoveAddedThroughAddCommandIsAppliedOnTheNextFrameAndShown) {
    EnterCombat();
    XGameData& game = *screen->GetGame();
    XUnit* unit = game.GetUnit(1);
    ASSERT_NE(unit, nullptr);
    XPosList reach;
    game.FindReachableHexes(reach, *unit, nullptr, 1, false);
    const XPOS from = unit->pos;
    // Starting at the unit's own hex makes "nothing found" visible: if no reachable hex is free
    // and valid, the two stay equal and the assertion after the loop fails.
    XPOS to = from;
    for (const XPOS& p : reach) {
        if (!(p == from) && !game.GetUnitAt(p) && game.IsMoveValid(p, *unit)) {
            to = p;
            break;
        }
    }
    ASSERT_FALSE(to == from);

    // Events may have fired before the move, so only growth beyond this count shows that
    // AddCommand fired one.
    const size_t firedBefore = gFiredScenarioEvents.size();
    screen->AddCommand(std::make_unique<XMoveCmd>(1, from, to));
    EXPECT_TRUE(game.GetUnit(1)->pos == from) << "a move waits for the playback";
    // A current command in the history is one still waiting; the tick below applies it and leaves
    // none.
    EXPECT_NE(game.GetMainHistory().GetCurrent(), nullptr);
    // The scenario heard of the click.
    ASSERT_GT(gFiredScenarioEvents.size(), firedBefore);
    EXPECT_EQ(gFiredScenarioEvents.back().event, kEventHexClicked);
    EXPECT_EQ(parser->GetScriptEventRecord().UnitID, 1);
    EXPECT_EQ(parser->GetScriptEventRecord().nRegion, 1);

    // The next frame's window tick.
    TickWindows();
    EXPECT_TRUE(game.GetUnit(1)->pos == to);
    EXPECT_EQ(game.GetMainHistory().GetCurrent(), nullptr);
    // The loop has no break, so the last matching event wins. Its final point must be the
    // destination, as the points follow the path.
    const XViewEvent* move = nullptr;
    for (const XViewEvent& e : view.events)
        if (e.kind == 1 && e.executor == 1) move = &e;
    ASSERT_NE(move, nullptr) << "the move reached the view";
    ASSERT_FALSE(move->points.empty());
    EXPECT_TRUE(move->points.back() == to);
    EXPECT_EQ(screen->Phases().Flow().phaseBegun, 1);
}

TEST_F(HotSeatScreenTest, ScriptEventsFireTheirScenarioEventsWithTheirArguments) {
    XGameData& game = *screen->GetGame();
    // Takes the lowest id that has a country; 0 means none was found and ends the test.
    int32_t countryId = 0;
    for (int32_t id = 1; id < 255 && !countryId; ++id)
        if (game.GetCountry(id)) countryId = id;
    ASSERT_NE(countryId, 0);
    XCountry& country = *game.GetCountry(countryId);
    // The capital's owner differs from the invader and the ally, so an event that read the wrong
    // one of these fields would show: invaded expects 2, captured capital 1, disclosed 2.
    country.invaderSide = 2;
    country.capitalOwnerSide = 1;
    country.allianceSide = 2;
    const struct {
        int32_t kind;
        int32_t id;
        int32_t recorded;  // the event in the record of fired events, -1 none
        // Compared only for country events; the -1 in the unit's row is never checked. For a
        // country left or captured, it is the control computed while the table is built, before
        // any event is posted.
        int32_t color;
    } cases[] = {
        {kScriptEventCountryInvaded, countryId, kEventCountryInvaded, 2},
        {kScriptEventCapitalCaptured, countryId, kEventCapitalCaptured, 1},
        {kScriptEventCountryDisclosed, countryId, kEventCountryDisclosed, 2},
        {kScriptEventCountryLeft, countryId, kEventCountryCaptured,
         country.GetCountryControl(game.GetGrid())},
        {kScriptEventCountryCaptured, countryId, kEventCountryCaptured,
         country.GetCountryControl(game.GetGrid())},
        {kScriptEventUnitDead, 4097, kEventUnitDead, -1},
        {kScriptEventControlChanged, countryId, -1, -1},
        {kScriptEventLossChangedControl, countryId, -1, -1},
        {kScriptEventDisclosedEntered, countryId, -1, -1},
    };
    // Each post must lengthen the pending list by one, even when it fires no scenario event, so
    // nine rows take it from n to n + 9.
    size_t pending = screen->Pipeline().PendingEvents().size();
    for (const auto& c : cases) {
        const size_t before = gFiredScenarioEvents.size();
        XScriptEvent e;
        e.kind = c.kind;
        e.id = c.id;
        screen->Pipeline().PostScriptEvent(e);
        EXPECT_EQ(screen->Pipeline().PendingEvents().size(), ++pending) << c.kind;
        if (c.recorded < 0) {
            EXPECT_EQ(gFiredScenarioEvents.size(), before) << c.kind;
            continue;
        }
        ASSERT_EQ(gFiredScenarioEvents.size(), before + 1) << c.kind;
        EXPECT_EQ(gFiredScenarioEvents.back().event, c.recorded) << c.kind;
        if (c.kind == kScriptEventUnitDead) {
            EXPECT_EQ(gFiredScenarioEvents.back().unit, 4097);
        } else {
            EXPECT_EQ(gFiredScenarioEvents.back().country, countryId) << c.kind;
            EXPECT_EQ(gFiredScenarioEvents.back().color, c.color) << c.kind;
        }
    }
    // A region event passes its id on as the record's region, here 6.
    XScriptEvent region;
    region.kind = kScriptEventRegion;
    region.id = 6;
    screen->Pipeline().PostScriptEvent(region);
    EXPECT_EQ(parser->GetScriptEventRecord().nRegion, 6);

    // Made while a scripted scene played: kept for the notices, fires nothing.
    const size_t before = gFiredScenarioEvents.size();
    XScriptEvent during;
    during.kind = kScriptEventUnitDead;
    during.id = 4098;
    // The same kind with id 4097 fired an event in the table above; only the replay mark and the
    // id differ here.
    during.replay = 1;
    screen->Pipeline().PostScriptEvent(during);
    EXPECT_EQ(gFiredScenarioEvents.size(), before);
    EXPECT_EQ(screen->Pipeline().PendingEvents().back().id, 4098);
}

TEST_F(HotSeatScreenTest, TheComputerCopyAndReplaysFireNoScenarioEvents) {
    // Fetched before the copy is handed to the screen, since otherSide no longer leads to it
    // afterwards.
    const XLuaScriptParser* other = dynamic_cast<const XLuaScriptParser*>(otherSide->GetScenarioScript());
    ASSERT_NE(other, nullptr);
    // Shows that the local parser is accepted at first, so its refusal at the end comes from the
    // mode flags set in between.
    EXPECT_FALSE(IsScenarioEventRefused(*parser));
    screen->SetAIGame(std::move(otherSide));
    EXPECT_TRUE(IsScenarioEventRefused(*other));
    screen->GetGame()->SetModeFlags(kModeHotSeat | kModeReplay);
    EXPECT_TRUE(IsScenarioEventRefused(*parser));
}

TEST_F(HotSeatScreenTest, TheHeaderShowsTheScenarioTitleAtTheRightEdge) {
    screen->HudRoom().LayoutHeader();
    ASSERT_NE(screen->HudRoom().HeaderText(kHeaderTitle), nullptr);
    EXPECT_FALSE(screen->HudRoom().HeaderText(kHeaderTitle)->GetText().empty());
    EXPECT_EQ(screen->HudRoom().HeaderText(kHeaderTitle)->parent, screen);
    EXPECT_NE(screen->HudRoom().HeaderText(kHeaderTitle)->GetOutline(), 0u) << "readable over snow and surf";
    screen->SetWatchMode(true);
    // The header is laid out again to take up the watch mode. The title control itself remains;
    // only its text goes.
    screen->HudRoom().LayoutHeader();
    EXPECT_TRUE(screen->HudRoom().HeaderText(kHeaderTitle)->GetText().empty())
        << "watch mode empties the header";
}

}  // namespace

namespace {

TEST_F(HotSeatScreenTest, TabShowsTheScenarioObjectivesInTheBriefPanel) {
    XToolkitSceneDialogs toolkit;
    // Registers a pointer to a local object, so the fixture's own dialogs must be put back before
    // the test returns.
    SetSceneDialogs(&toolkit);
    bool shownDuring = false;
    // Runs while the modal window is open and must close it, or OnChar would not come back. What
    // is seen during that time is kept in shownDuring, because the briefing is hidden again by the
    // time the checks run.
    script = [&](int) {
        if (!FrontModal()) return;
        shownDuring = toolkit.IsBriefingShown();
        ingametest::CloseFront();
    };
    screen->GetGame()->SetPhase(kPhaseCombat);
    // Character 9 is Tab.
    screen->OnChar(9);
    EXPECT_TRUE(shownDuring);
    EXPECT_FALSE(toolkit.IsBriefingShown());
    EXPECT_EQ(log.Count("BriefDesc on"), 1);
    EXPECT_EQ(log.Count("BriefDesc off"), 1);
    EXPECT_EQ(log.Count("OnShowObjectives"), 0) << "the sample scenario has its objectives";
    // The movement display shows none.
    screen->GetGame()->SetPhase(kPhaseShowMovement);
    screen->OnChar(9);
    // The log is not cleared between the two key presses, so a count still at 1 means the second
    // Tab opened nothing.
    EXPECT_EQ(log.Count("BriefDesc on"), 1);
    toolkit.DestroySceneDialog();
    SetSceneDialogs(&dialogs);
}

}  // namespace
