// The per-frame tick as a table of screen states against the steps that ran, and the HUD refresh
// of each phase.
#include <gtest/gtest.h>

#include "core/base/engine_time.h"
#include "ingame/clicks/clicks_room.h"
#include "ingame/hud/hud_panels.h"
#include "ingame/hud/room/hud_room.h"
#include "ingame/pipeline/pipeline_room.h"
#include "ingame/screen_mode.h"
#include "ingame/tests/ingame_test_support.h"
#include "ingame/tests/phase_board_game.h"
#include "ingame/undo/undo_room.h"
#include "ingame/view/room/view_room.h"
#include "model/commands/turns/end_phase_cmd.h"
#include "model/commands/turns/end_turn_cmd.h"
#include "model/commands/turns/message_cmd.h"
#include "model/commands/units/setup_cmd.h"

namespace {

using ingametest::RecordingScreen;
using ingametest::ScreenFixture;

// The tests overwrite the global engine time to control when timed steps are due, so the fixture
// saves it before each test and puts it back afterwards.
class TickTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        savedEngineTime = gEngineTime;
        // Closes whatever window comes to the front, so that a dialog opened during a tick does
        // not hold up the test.
        script = [](int) { ingametest::CloseFront(); };
    }
    void TearDown() override {
        gEngineTime = savedEngineTime;
        ScreenFixture::TearDown();
    }
    float savedEngineTime = 0.0f;
};

// Each row gives a screen state and the steps expected of a single tick. HUD refresh, playback and
// hints leave separate traces, so a row shows exactly which of them ran.
TEST_F(TickTest, StepsThatRunByScreenState) {
    const struct {
        const char* name;
        bool withGame;
        bool attached;
        bool exiting;
        bool hudRefreshed;
        bool commandApplied;
    } cases[] = {
        {"no game: the base tick only", false, true, false, false, false},
        {"off the tree: the base tick only", true, false, false, false, false},
        {"running", true, true, false, true, true},
        {"leaving: no HUD, no playback", true, true, true, false, false},
    };
    for (const auto& c : cases) {
        // Made by hand instead of with NewScreen, because one case needs a screen that was never
        // put on the window tree.
        auto* screen = new RecordingScreen();
        if (c.attached) root->AddChild(screen, false);
        if (c.withGame) {
            screen->SetGame(BareGame(kModeHotSeat, kPhaseCombat));
            // A waiting command is the trace for playback: once it is applied, the history has no
            // current command any more.
            screen->GetGame()->GetMainHistory().Append(std::make_unique<XMessageCmd2>());
        }
        screen->SetExiting(c.exiting);
        gEngineTime = 100.0f;
        // A marker for the refresh: for this game's mode and phase a refresh sets 5, as
        // RightPanelModes shows, so a remaining -7 means that no refresh took place.
        ingametest::PlainHud(*screen).rightPanelMode = -7;
        screen->Tick();
        EXPECT_EQ(ingametest::PlainHud(*screen).rightPanelMode != -7, c.hudRefreshed) << c.name;
        // The first condition also keeps the row without a game from reaching through a null game.
        const bool applied = c.withGame && screen->GetGame()->GetMainHistory().GetCurrent() == nullptr;
        EXPECT_EQ(applied, c.commandApplied) << c.name;
        // Hints are expected on the leaving screen as well; only a missing game or a detached
        // screen stops them.
        const bool hints = screen->Clicks().LastHintTime() == gEngineTime;
        EXPECT_EQ(hints, c.withGame && c.attached) << c.name;
        screen->SetExiting(false);
        XGameMain::CloseCurrent();
        // A screen outside the tree has no parent to dispose of it, so the test destroys it
        // itself.
        if (!c.attached) screen->Destroy();
    }
}

// A quarter of a second is 12.5 of these frames, so a hint falls due every 13th frame: 0, 13, 26
// and so on up to 91, eight in all. The lower bound leaves room for one fewer.
TEST_F(TickTest, HintsFourTimesASecondOfEngineTime) {
    RecordingScreen* screen = NewScreen();
    screen->SetGame(BareGame(kModeHotSeat, kPhaseCombat));
    int hints = 0;
    for (int frame = 0; frame < 100; ++frame) {
        gEngineTime = 10.0f + frame * 0.02f;  // two seconds of 50 frames a second
        screen->Tick();
        // Adds 1 when the hints ran in this very frame, since they note the engine time at which
        // they ran.
        hints += screen->Clicks().LastHintTime() == gEngineTime;
    }
    EXPECT_GE(hints, 7);
    EXPECT_LE(hints, 8);
}

// The request is taken out of the history and its phase's handler enters the phase, recording
// the change itself: the history then holds that change alone.
TEST_F(TickTest, APhaseRequestIsTakenOutNotAppliedByThePlayback) {
    RecordingScreen* screen = NewScreen();
    screen->SetGame(ingametest::PhaseBoardGame(kModeHotSeat, kPhaseCombat));
    XHistory& history = screen->GetGame()->GetMainHistory();
    // The request names 0 as the phase left, although the game is in combat. That difference tells
    // it apart from the handler's own record further down.
    history.Append(std::make_unique<XEndPhaseCmd>(0, kPhaseDeployment, 1));
    screen->Tick();
    EXPECT_EQ(screen->GetGame()->GetPhase(), kPhaseDeployment);
    // Must be fatal: the next line takes the first command and needs the list not to be empty.
    ASSERT_EQ(history.Count(), 1);
    const auto* change = dynamic_cast<const XEndPhaseCmd*>(history.Commands().front().get());
    ASSERT_NE(change, nullptr);
    // The request would give 0 here, so combat proves that this is the change recorded by the
    // handler.
    EXPECT_EQ(change->PhaseLeft(), kPhaseCombat);
    EXPECT_EQ(change->PhaseEntered(), kPhaseDeployment);
    // The recorded change already counts as applied; otherwise the playback would carry it out a
    // second time.
    EXPECT_EQ(history.GetCurrent(), nullptr);
}

// Each obstacle is lifted before the next is set, so the pause and the busy undo are each tested
// alone. One check after both ticks is enough, because a command applied in either would no longer
// be current. The last tick shows that the command was only held back, not lost.
TEST_F(TickTest, ThePlaybackWaitsForModalDialogsPausesAndUndo) {
    RecordingScreen* screen = NewScreen();
    screen->SetGame(BareGame(kModeHotSeat, kPhaseCombat));
    XHistory& history = screen->GetGame()->GetMainHistory();
    history.Append(std::make_unique<XMessageCmd2>());
    screen->Pipeline().SetPaused(true);
    screen->Tick();
    screen->Pipeline().SetPaused(false);
    screen->Undo().SetBusy(XUndoRoom::XWay::kUnit, true);
    screen->Tick();
    screen->Undo().SetBusy(XUndoRoom::XWay::kUnit, false);
    EXPECT_NE(history.GetCurrent(), nullptr);
    screen->Tick();
    EXPECT_EQ(history.GetCurrent(), nullptr);
}

TEST_F(TickTest, TheCameraComesBackAfterTheComputersTurnWhenItWasParked) {
    RecordingScreen* screen = NewScreen();
    screen->SetGame(BareGame(kModeTraining, kPhaseCombat));
    // Asks for the camera's return while the parking setting is still unset, which must cause no
    // flight.
    screen->ViewRoom().SetCameraReturnPending(true);
    screen->Tick();
    EXPECT_TRUE(view.flights.empty()) << "parking is off by default";
    SetSettingInt("misc", "ParkCameraBeforeAITurn", 1);
    // Fills the camera with each element's own index, so that any element seen later tells whether
    // it came from this saved camera.
    for (int i = 0; i < 16; ++i) view.camera[i] = static_cast<float>(i);
    // Parking saves the present camera and then flies to the parking place; the return flight
    // further down relies on that saved copy.
    screen->ViewRoom().ParkCameraForAI();
    ASSERT_EQ(view.flights.size(), 1u);
    EXPECT_EQ(view.flightSpeeds[0], 0.8f);
    EXPECT_EQ(view.flights[0][12], 500.0f);
    EXPECT_EQ(view.flights[0][13], 160.0f);
    EXPECT_EQ(view.flights[0][14], -400.0f);
    screen->ViewRoom().SetCameraReturnPending(true);
    screen->Tick();
    ASSERT_EQ(view.flights.size(), 2u);
    EXPECT_EQ(view.flights[1][5], 5.0f) << "back to the camera saved when parking";
    EXPECT_FALSE(screen->ViewRoom().CameraReturnPending());
    // Two ticks ran with a return pending, but only the one after parking flew back, so the line
    // is logged once.
    EXPECT_EQ(log.Count("Before second lua_FlyCamera"), 1);
}

// Each case needs a single tick to close the game and log its reason. The checks read the global
// screen pointer and the log, not the local pointer, because the screen may be gone by then.
TEST_F(TickTest, TheGameIsLeftWhenTheOpponentOrBothPlayersLeave) {
    const struct {
        const char* name;
        int32_t flags;
        int32_t phase;
        std::vector<std::string> present;
        const char* key;
    } cases[] = {
        {"network opponent gone, server session off", kModeNetwork, kPhaseShowMovement, {}, "opponent_left_game_force_exit"},
        {"observed players both gone", kModeObserving, kPhaseShowMovement, {}, "bothpl_left_game_force_exit"},
    };
    for (const auto& c : cases) {
        net.server = true;
        net.session = false;
        net.present = c.present;
        RecordingScreen* screen = NewScreen();
        auto game = BareGame(c.flags, c.phase);
        game->SetGameId(12);
        game->GetLocalPlayer().side = 2;  // side 1 is to move: not the local turn
        screen->SetGame(std::move(game));
        screen->Tick();
        EXPECT_EQ(gGameMain, nullptr) << c.name;
        EXPECT_EQ(log.Count(c.key), 1) << c.name;
    }
    // Present opponent: the game goes on.
    net.present = {""};
    // The server and session flags keep the values set in the loop, so the game goes on although
    // the session is still off.
    RecordingScreen* screen = NewScreen();
    auto game = BareGame(kModeNetwork, kPhaseShowMovement);
    game->SetGameId(12);
    screen->SetGame(std::move(game));
    net.SetPersonaGame(true);
    screen->Tick();
    EXPECT_EQ(gGameMain, screen);
}

// Calls the refresh directly, without a tick, so that only mode and phase decide the result. The
// row expecting -7 is a case in which the refresh leaves the panel mode as it found it.
TEST_F(TickTest, RightPanelModes) {
    const struct {
        int32_t flags;
        int32_t phase;
        int32_t mode;
    } cases[] = {
        {kModeAssault, kPhaseDeployment, 6}, {kModeAssault, kPhaseCombat, 4}, {kModeAssault, kPhaseGuerilla, -7},
        {kModeObserving, kPhaseCombat, 1},   {kModeHotSeat, kPhaseCombat, 5},  {kModeHotSeat, kPhaseShowMovement, 1},
        {kModeAssault, kPhaseShowMovement, 0},
    };
    for (const auto& c : cases) {
        RecordingScreen* screen = NewScreen();
        screen->SetGame(BareGame(c.flags, c.phase));
        ingametest::PlainHud(*screen).rightPanelMode = -7;
        screen->HudRoom().Refresh();
        EXPECT_EQ(ingametest::PlainHud(*screen).rightPanelMode, c.mode) << c.flags << " phase " << c.phase;
        // Each row opens its own screen, so the last one is closed before the next is made.
        XGameMain::CloseCurrent();
    }
}

TEST_F(TickTest, HudOfTheLocalTurnTheMovementDisplayAndBusyMoments) {
    // One setting is on and the other off, so the checks below show that each display follows its
    // own setting.
    SetSettingInt("Graphix", "DrawHitpoints", 1);
    SetSettingInt("Graphix", "DrawFireArrows", 0);
    RecordingScreen* screen = NewScreen();
    screen->SetGame(BareGame(kModeHotSeat, kPhaseCombat));
    XHistory& history = screen->GetGame()->GetMainHistory();
    screen->HudRoom().Refresh();
    EXPECT_TRUE(ingametest::PlainHud(*screen).panelsAttached);
    EXPECT_TRUE(ingametest::PlainHud(*screen).endPhaseEnabled);
    EXPECT_FALSE(ingametest::PlainHud(*screen).rewindEnabled) << "nothing applied yet";
    EXPECT_FALSE(ingametest::PlainHud(*screen).undoEnabled);
    EXPECT_TRUE(view.hitPoints);
    EXPECT_FALSE(view.fireArrows);
    EXPECT_TRUE(view.capitalsTransparent);
    EXPECT_FALSE(view.freeLimits);

    // Unlike Append, this also applies the command, and applied commands are what give the rewind
    // button something to go back over.
    history.AddAndApply(std::make_unique<XSetupCmd>(1, 1, 2, 2, kPhaseCombat), false);
    history.AddAndApply(std::make_unique<XMessageCmd2>(), false);
    screen->HudRoom().Refresh();
    EXPECT_TRUE(ingametest::PlainHud(*screen).rewindEnabled);

    // A running undo must block both a rewind and the end of the phase, although the history alone
    // would allow them.
    screen->Undo().SetBusy(XUndoRoom::XWay::kPhase, true);
    screen->HudRoom().Refresh();
    EXPECT_FALSE(ingametest::PlainHud(*screen).rewindEnabled);
    EXPECT_FALSE(ingametest::PlainHud(*screen).endPhaseEnabled);
    screen->Undo().SetBusy(XUndoRoom::XWay::kPhase, false);

    // The phase's end is asked for and waits to be applied: Enter must not ask again.
    history.Append(std::make_unique<XEndPhaseCmd>(kPhaseCombat, kPhaseDeployment, 1));
    screen->HudRoom().Refresh();
    EXPECT_FALSE(ingametest::PlainHud(*screen).endPhaseEnabled) << "a phase end waits";
    // Takes the waiting request out without applying it; the game is still in combat and the phase
    // can be ended again.
    history.DropCurrent();
    screen->HudRoom().Refresh();
    EXPECT_TRUE(ingametest::PlainHud(*screen).endPhaseEnabled);

    // Busy: a flight the player may interrupt.
    screen->Pipeline().SetCameraState(2);
    // Switched on beforehand, so that the check proves the refresh hides the bar while the camera
    // is busy.
    ingametest::PlainHud(*screen).combatSpeedShown = true;
    screen->HudRoom().Refresh();
    EXPECT_FALSE(ingametest::PlainHud(*screen).panelsAttached);
    EXPECT_FALSE(ingametest::PlainHud(*screen).combatSpeedShown);
    // Hidden although the setting is still on: a busy camera takes precedence over the player's
    // setting.
    EXPECT_FALSE(view.hitPoints);
    EXPECT_TRUE(view.freeLimits);
    screen->Pipeline().SetCameraState(XGameMain::kCameraIdle);

    // The movement display: no undo, and a phase request only signals the turn.
    screen->GetGame()->SetPhase(kPhaseShowMovement);
    // Both buttons are switched on and the panels taken off by hand, so that what the refresh
    // changes, and what it leaves alone, can be seen.
    ingametest::PlainHud(*screen).undoEnabled = ingametest::PlainHud(*screen).rewindEnabled = true;
    ingametest::PlainHud(*screen).panelsAttached = false;
    history.Append(std::make_unique<XEndPhaseCmd>(0, 1, 1));
    screen->HudRoom().SetTurnSignalled(false);
    screen->HudRoom().Refresh();
    EXPECT_FALSE(ingametest::PlainHud(*screen).undoEnabled);
    EXPECT_FALSE(ingametest::PlainHud(*screen).rewindEnabled);
    EXPECT_TRUE(screen->HudRoom().TurnSignalled());
    // While the request waits, the refresh signals the turn but does not put the panels back; they
    // return once the request is dropped.
    EXPECT_FALSE(ingametest::PlainHud(*screen).panelsAttached);
    history.DropCurrent();
    screen->HudRoom().Refresh();
    EXPECT_TRUE(ingametest::PlainHud(*screen).panelsAttached);
    EXPECT_FALSE(ingametest::PlainHud(*screen).combatSpeedShown) << "side 1 has ended no turn yet";
    // The other hot-seat side watches side 1's first turn: its end lies ahead in the turn being
    // shown, not in the previous turns, and the bar is there to speed up or skip the display.
    history.Append(std::make_unique<XEndTurnCmd>(1));
    screen->HudRoom().Refresh();
    EXPECT_TRUE(ingametest::PlainHud(*screen).combatSpeedShown) << "side 1's first turn is being shown";
    EXPECT_FALSE(ingametest::PlainHud(*screen).pauseOnly);
    history.DropCurrent();
    // Cleared by hand because the last refresh had shown the bar; the next check would otherwise
    // pass without the replay mode doing anything.
    ingametest::PlainHud(*screen).combatSpeedShown = false;
    screen->GetGame()->SetModeFlags(kModeReplay);
    screen->HudRoom().Refresh();
    EXPECT_TRUE(ingametest::PlainHud(*screen).combatSpeedShown) << "replays show the playback control";
    EXPECT_FALSE(ingametest::PlainHud(*screen).pauseOnly);
    // Same game and phase with only the mode changed, so the switch from the full control to the
    // pause button comes from the mode alone.
    screen->GetGame()->SetModeFlags(kModeHotSeatNoCopy);
    screen->HudRoom().Refresh();
    EXPECT_TRUE(ingametest::PlainHud(*screen).pauseOnly) << "LAN games have the pause button only";
}

}  // namespace
