// The playback step as a table of screen states on a fake engine clock: own commands at once, the
// opponent's after their pauses and with the camera on them, phase requests turned into begin
// handlers, the hand-over at the end of the shown turn, broken commands, old peers, observers who
// catch up, and the exit codes of a command-line replay.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/base/streams/memory_stream.h"
#include "ingame/clicks/clicks_room.h"
#include "ingame/hud/hud_panels.h"
#include "ingame/phases/phases_room.h"
#include "ingame/pipeline/pipeline_room.h"
#include "ingame/saves/saves_room.h"
#include "ingame/screen_mode.h"
#include "ingame/tests/phase_board_game.h"
#include "ingame/tests/playback_test_support.h"
#include "ingame/undo/undo_room.h"
#include "model/commands/scripted/reinforcement_cmd.h"
#include "model/commands/turns/end_phase_cmd.h"
#include "model/commands/turns/end_turn_cmd.h"
#include "model/game_data.h"
#include "model/history/shared_command_streams.h"
#include "model/tests/game_test_support.h"

namespace {

using playbacktest::ExitCodes;
using playbacktest::PlaybackScreen;
using playbacktest::ProbeCmd;

// A reinforcement that is always valid and applies by counting: a command with a camera target.
class ShownReinforcement : public XReinforcementCmd {
public:
    // The hex becomes the place the camera must reach: (4, 6) lies at (40, 60) for the fake
    // camera.
    ShownReinforcement(int32_t x, int32_t y) : XReinforcementCmd(x, y) {}
    // Skips the checks of a real reinforcement, which the bare board would have to satisfy first.
    int CanBeMade() const override { return 1; }
    // Counts in the probe's counter, so tests read one number whichever of the two commands they
    // use. Nothing on the board changes.
    int Apply(bool) override {
        ++ProbeCmd::applied;
        return 1;
    }
};

// Tests put commands into the main history and call PlayReceivedTurn one step at a time. What
// happened is read from the probe's counter, the phase, the histories and the recorders of the
// fixture.
class CommandPlaybackTest : public playbacktest::PlaybackFixture {
protected:
    // A screen with a game of the mode in the phase; the local player plays side 1.
    PlaybackScreen* Screen(int32_t flags, int32_t phase) {
        PlaybackScreen* screen = NewScreen<PlaybackScreen>();
        screen->SetGame(ingametest::PhaseBoardGame(flags, phase));
        return screen;
    }
    // The history the playback takes its commands from; the finished turn lies in the previous
    // one.
    static XHistory& Main(PlaybackScreen* s) { return s->GetGame()->GetMainHistory(); }
};

// From the movement display the order is 7, 1, 2, 5, 4, 6, so it does not follow the numbers. The
// last phase and any value outside the order give 0.
TEST_F(CommandPlaybackTest, NextPhaseTable) {
    const int32_t cases[][2] = {{7, 1}, {1, 2}, {2, 5}, {5, 4}, {4, 6}, {6, 0}, {0, 0}, {3, 0}, {8, 0}, {-1, 0}};
    for (const auto& c : cases) EXPECT_EQ(XPipelineRoom::GetNextPhase(c[0]), c[1]) << c[0];
}

// The pause is divided by the pace, so double pace halves it: 0.7 / 2 = 0.35 seconds. It is
// measured on the engine clock, which stands at 100 in these checks.
TEST_F(CommandPlaybackTest, PausesBetweenShownCommandsByTypeAndPace) {
    const struct {
        const char* name;
        int32_t type;
        float pace;
        float pause;  // -1: the next command time stays
    } cases[] = {
        {"set-up", 3, 1.0f, 0.7f},
        {"set-up at double pace", 3, 2.0f, 0.35f},
        {"other command", 162, 1.0f, 0.3f},
        {"other command at half pace", 1000, 0.5f, 0.6f},
        {"scripted set-up: no pause", 147, 1.0f, -1.0f},
    };
    for (const auto& c : cases) {
        PlaybackScreen* screen = Screen(kModeHotSeat, kPhaseShowMovement);
        // Two commands, because a pause shows only in the delay of the second.
        Main(screen).Append(std::make_unique<ProbeCmd>(c.type));
        Main(screen).Append(std::make_unique<ProbeCmd>(c.type));
        gTimeScale = c.pace;
        // A time long past, so the first command is due at once.
        screen->Pipeline().SetNextCommandTime(0.0f);
        ProbeCmd::applied = 0;
        EXPECT_EQ(screen->Pipeline().PlayReceivedTurn(), 1) << c.name;
        EXPECT_EQ(ProbeCmd::applied, 1) << c.name;
        if (c.pause < 0.0f) {
            // Still the 0 set above: this type leaves the time untouched, and the next command
            // could follow immediately.
            EXPECT_EQ(screen->Pipeline().NextCommandTime(), 0.0f) << c.name;
            XGameMain::CloseCurrent();
            continue;
        }
        EXPECT_NEAR(screen->Pipeline().NextCommandTime(), 100.0f + c.pause, 1e-4) << c.name;
        // The second waits for its time on the engine clock.
        gEngineTime = 100.0f + c.pause * 0.9f;
        // At nine tenths of the pause the step does nothing and returns 0; at the exact end,
        // below, it applies the second command.
        EXPECT_EQ(screen->Pipeline().PlayReceivedTurn(), 0) << c.name;
        EXPECT_EQ(ProbeCmd::applied, 1) << c.name;
        gEngineTime = 100.0f + c.pause;
        EXPECT_EQ(screen->Pipeline().PlayReceivedTurn(), 1) << c.name;
        EXPECT_EQ(ProbeCmd::applied, 2) << c.name;
        // Back to the start, since the next case again expects its pause to count from 100.
        gEngineTime = 100.0f;
        XGameMain::CloseCurrent();
    }
}

// One row runs freely and the others each set a single obstacle, so a command left pending points
// to exactly that obstacle.
TEST_F(CommandPlaybackTest, WhatHoldsTheStepBack) {
    const struct {
        const char* name;
        int32_t phase;
        bool paused, undoBusy, flying, modal;
        bool applied;
    } cases[] = {
        {"own command outside the movement display", kPhaseCombat, false, false, false, false, true},
        {"paused playback", kPhaseShowMovement, true, false, false, false, false},
        {"undo busy", kPhaseCombat, false, true, false, false, false},
        {"camera flying", kPhaseShowMovement, false, false, true, false, false},
        {"modal dialog open", kPhaseCombat, false, false, false, true, false},
    };
    for (const auto& c : cases) {
        PlaybackScreen* screen = Screen(kModeHotSeat, c.phase);
        Main(screen).Append(std::make_unique<ProbeCmd>(1000));
        screen->Pipeline().SetPaused(c.paused);
        screen->Undo().SetBusy(XUndoRoom::XWay::kUnit, c.undoBusy);
        view.flying = c.flying;
        // A flight the playback started itself holds the next command back.
        if (c.flying) screen->Pipeline().SetCameraState(0);
        ProbeCmd::applied = 0;
        XDialog* dialog = nullptr;
        if (c.modal) {
            // Put on the modal stack by hand, without running it, because only its presence there
            // matters to the step.
            dialog = new XDialog();
            gModalStack.push_back(dialog);
        }
        screen->Pipeline().PlayReceivedTurn();
        EXPECT_EQ(ProbeCmd::applied, c.applied ? 1 : 0) << c.name;
        if (dialog) {
            // Taken off the stack before it is destroyed, so that the stack keeps no pointer to a
            // dead dialog.
            gModalStack.remove(dialog);
            dialog->Destroy();
        }
        // The view is shared by the cases, so the flag must be lowered again; the busy and paused
        // flags belong to the screen closed below.
        view.flying = false;
        screen->Undo().SetBusy(XUndoRoom::XWay::kUnit, false);
        screen->Pipeline().SetPaused(false);
        XGameMain::CloseCurrent();
    }
}

TEST_F(CommandPlaybackTest, PhaseRequestsRunTheBeginHandlerOfTheirPhase) {
    // Each phase of the board game has something to do: its handler enters it and records the
    // change, the request itself never reaches the history.
    const struct {
        int32_t from, target;
    } cases[] = {{kPhaseShowMovement, kPhaseGuerilla},
                 {kPhaseCombat, kPhaseDeployment},
                 {kPhaseDeployment, kPhaseDisclose}};
    for (const auto& c : cases) {
        PlaybackScreen* screen = Screen(kModeHotSeat, c.from);
        scenario.asked = 0;
        view.highlights.clear();
        // A request leaves phase 0 and names only the phase to enter, here for side 1. A recorded
        // change names a real phase on both sides, which is how the checks below tell the two
        // apart.
        Main(screen).Append(std::make_unique<XEndPhaseCmd>(0, c.target, 1));
        screen->Pipeline().PlayReceivedTurn();
        EXPECT_EQ(screen->GetGame()->GetPhase(), c.target);
        // The count alone would not prove it, as the request was one command too. The phase left,
        // checked below, shows that this is the handler's own entry.
        ASSERT_EQ(Main(screen).Count(), 1) << "taken out, never applied: " << c.target;
        const auto* change = dynamic_cast<const XEndPhaseCmd*>(Main(screen).Commands().front().get());
        ASSERT_NE(change, nullptr) << c.target;
        EXPECT_EQ(change->PhaseLeft(), c.from) << c.target;
        EXPECT_EQ(change->PhaseEntered(), c.target) << c.target;
        // Checked before the handler, computed after it, and once more as the phase begun is
        // first played.
        EXPECT_EQ(scenario.asked, 3) << c.target;
        // One highlight call with no hexes in it.
        EXPECT_EQ(view.highlights, std::vector<size_t>{0}) << "the move range taken away: " << c.target;
        XGameMain::CloseCurrent();
    }
}

// The game is decided at the first victory question, so the handler does not run and the request
// stays in the history. The question is asked once instead of the three times of a phase that
// begins.
TEST_F(CommandPlaybackTest, ARequestStaysWhenTheGameHasEnded) {
    PlaybackScreen* screen = Screen(kModeHotSeat, kPhaseGuerilla);
    // Held past the leave, to be read after it.
    XWinRef keep(screen);
    // Won: the victory screen's default answer leaves the game.
    scenario.result = 1;
    Main(screen).Append(std::make_unique<XEndPhaseCmd>(0, 4, 1));
    screen->Pipeline().PlayReceivedTurn();
    EXPECT_EQ(scenario.asked, 1);
    ASSERT_NE(screen->GetGame(), nullptr);
    EXPECT_EQ(screen->GetGame()->GetPhase(), kPhaseGuerilla) << "the disclosure was not begun";
    EXPECT_EQ(Main(screen).Count(), 1);
}

// The same request clears the highlights in the table above. With the threat view on, the step
// switches that off and sends the view no highlight call at all.
TEST_F(CommandPlaybackTest, TheThreatViewIsSwitchedOffInsteadOfClearingTheMoveRange) {
    PlaybackScreen* screen = Screen(kModeHotSeat, kPhaseGuerilla);
    screen->Clicks().SetThreatView(true);
    Main(screen).Append(std::make_unique<XEndPhaseCmd>(0, 4, 1));
    screen->Pipeline().PlayReceivedTurn();
    EXPECT_FALSE(screen->Clicks().IsThreatViewOn());
    EXPECT_TRUE(view.highlights.empty()) << "the move range stays";
}

// The local player is side 1, so a request naming side 2 must not begin a phase here.
TEST_F(CommandPlaybackTest, ARequestOfTheOtherSideIsNotTakenOut) {
    PlaybackScreen* screen = Screen(kModeHotSeat, kPhaseShowMovement);
    Main(screen).Append(std::make_unique<XEndPhaseCmd>(0, 4, 2));
    screen->Pipeline().PlayReceivedTurn();
    EXPECT_EQ(screen->GetGame()->GetPhase(), kPhaseShowMovement) << "side 1's disclosure was not begun";
    EXPECT_EQ(Main(screen).Count(), 1);
}

// Once everything received has been shown, the main history moves into the previous one and a
// request for the guerilla phase takes its place. Where the other side plays from elsewhere, this
// waits for its end of turn; an empty main history then only means that more may come.
TEST_F(CommandPlaybackTest, TheEndOfTheShownTurnHandsTheTurnOver) {
    const struct {
        const char* name;
        int32_t flags;
        bool opponentEnded;  // the opponent's end of turn is in the main history
        bool handedOver;
    } cases[] = {
        {"hot seat", kModeHotSeat, true, true},
        {"against the computer", kModeTraining, true, true},
        {"network, turn still arriving", kModeNetwork, false, false},
        {"network, turn complete", kModeNetwork, true, true},
        {"LAN, turn still arriving", kModeHotSeatNoCopy, false, false},
    };
    for (const auto& c : cases) {
        PlaybackScreen* screen = Screen(c.flags, kPhaseShowMovement);
        XHistory& main = Main(screen);
        // Side 1 ended a turn in the previous history; side 2's end of turn (shown) in the main one.
        screen->GetGame()->GetPreviousHistory().Append(std::make_unique<XEndTurnCmd>(1));
        // Moves past the command so that it counts as applied; a pending end of turn would not be
        // a finished one.
        screen->GetGame()->GetPreviousHistory().MoveToEnd();
        if (c.opponentEnded) {
            main.Append(std::make_unique<XEndTurnCmd>(2));
            main.MoveToEnd();
        }
        // This step only hands over and leaves the request pending; beginning the phase takes a
        // second step.
        screen->Pipeline().PlayReceivedTurn();
        if (c.handedOver) {
            ASSERT_EQ(main.Count(), 1) << c.name;
            const auto* request = dynamic_cast<const XEndPhaseCmd*>(main.GetCurrent());
            ASSERT_NE(request, nullptr) << c.name;
            // Leaving phase 0 marks this as a request and not as a change already made.
            EXPECT_EQ(request->PhaseLeft(), 0) << c.name;
            EXPECT_EQ(request->PhaseEntered(), kPhaseGuerilla) << c.name;
            EXPECT_EQ(request->Side(), 1) << c.name;
            // Two commands: side 1's own end of turn from before, and side 2's moved over from the
            // main history.
            EXPECT_EQ(screen->GetGame()->GetPreviousHistory().Count(), c.opponentEnded ? 2 : 1) << c.name;
            // The next step takes the request out and begins the guerilla phase.
            screen->Pipeline().PlayReceivedTurn();
            EXPECT_EQ(screen->GetGame()->GetPhase(), kPhaseGuerilla) << c.name;
        } else {
            // While the turn is still arriving nothing is invented: no request appears and the
            // previous history is left as it was.
            EXPECT_EQ(main.Count(), 0) << c.name;
            EXPECT_EQ(screen->GetGame()->GetPreviousHistory().Count(), 1) << c.name;
        }
        XGameMain::CloseCurrent();
    }
}

// An empty main history ends a replay in one of three ways. A replay someone controls shows its
// end in the display, a watched one starts another round, and one started from the command line
// ends the program with code 0.
TEST_F(CommandPlaybackTest, TheEndOfAReplayOrAWatchedGame) {
    {
        PlaybackScreen* screen = Screen(kModeReplay, kPhaseShowMovement);
        ASSERT_EQ(ingametest::PlainHud(*screen).replayEndsShown, 0);
        screen->Pipeline().PlayReceivedTurn();
        EXPECT_EQ(ingametest::PlainHud(*screen).replayEndsShown, 1);
        XGameMain::CloseCurrent();
    }
    {
        PlaybackScreen* screen = Screen(kModeReplay, kPhaseShowMovement);
        screen->SetWatchMode(true);
        // With a path known, the watched replay is loaded again from its file.
        screen->Saves().SetReplayPath("replays/a.rep");
        screen->Pipeline().PlayReceivedTurn();
        EXPECT_TRUE(screen->Has("load replay replays/a.rep"));
        screen->Saves().SetReplayPath(std::string());
        screen->Pipeline().PlayReceivedTurn();
        // The saves room was asked to play the game again (a bare game cannot be built again).
        EXPECT_EQ(log.Count("ReplayWholeGame: "), 1);
        XGameMain::CloseCurrent();
    }
    // Up to here no replay came from the command line, so none may have ended the program.
    EXPECT_TRUE(ExitCodes().empty());
    {
        tipHost.commandLineReplay = true;
        PlaybackScreen* screen = Screen(kModeReplay, kPhaseShowMovement);
        screen->SetWatchMode(true);
        screen->Pipeline().PlayReceivedTurn();
        ASSERT_EQ(ExitCodes().size(), 1u);
        EXPECT_EQ(ExitCodes()[0], 0);
        XGameMain::CloseCurrent();
    }
}

// The same impossible command has different consequences. The player's own is dropped and play
// goes on. A shown one means that the game no longer matches what was recorded, so the screen is
// left, with a warning, a problem report or an exit code depending on the kind of game.
TEST_F(CommandPlaybackTest, ACommandThatCannotBeMade) {
    const struct {
        const char* name;
        int32_t flags;
        int32_t phase;
        bool commandLineReplay;
        bool dropped;
        bool left;
        bool report;  // the problem report is offered (tip 39)
        int exitCode;  // -1 none
    } cases[] = {
        {"own command: dropped", kModeHotSeat, kPhaseCombat, false, true, false, false, -1},
        {"shown local game: warning and leave", kModeHotSeat, kPhaseShowMovement, false, false, true, false, -1},
        {"shown network game: problem report", kModeNetwork, kPhaseShowMovement, false, false, true, true, -1},
        {"command-line replay: exit code 2", kModeReplay, kPhaseShowMovement, true, false, true, false, 2},
    };
    for (const auto& c : cases) {
        tipHost.commandLineReplay = c.commandLineReplay;
        ExitCodes().clear();
        tips.clear();
        PlaybackScreen* screen = Screen(c.flags, c.phase);
        // The step may leave the screen, and its fields are read afterwards. The extra reference
        // keeps it alive until the Release at the end of the loop.
        screen->AddRef();
        // The last argument makes the command refuse itself; 5 and 6 are its two units.
        Main(screen).Append(std::make_unique<ProbeCmd>(1000, 5, 6, false));
        // The log grows over the cases, so each compares with the count found before its own step.
        const int before = log.Count("FAILURE: !pCmd->CanBeMade(), command = 1000");
        screen->Pipeline().PlayReceivedTurn();
        EXPECT_EQ(log.Count("FAILURE: !pCmd->CanBeMade(), command = 1000"), before + 1) << c.name;
        // After a leave the game may be gone, and then there is no history to count.
        if (screen->GetGame()) {
            EXPECT_EQ(Main(screen).Count(), c.dropped ? 0 : 1) << c.name;
        }
        // A screen that was left has no parent any more.
        EXPECT_EQ(screen->parent == nullptr, c.left) << c.name;
        // Declined (the tip's cancel): the report is offered, nothing more.
        const bool warned = !c.report && c.left && !c.commandLineReplay;
        EXPECT_EQ(!tips.empty(), warned || c.report) << c.name;
        EXPECT_EQ(std::count(tips.begin(), tips.end(), 39), c.report ? 1 : 0) << c.name;
        if (c.exitCode >= 0) {
            ASSERT_EQ(ExitCodes().size(), 1u) << c.name;
            EXPECT_EQ(ExitCodes()[0], c.exitCode) << c.name;
        } else {
            EXPECT_TRUE(ExitCodes().empty()) << c.name;
        }
        // Closing comes before the Release, so the screen is still valid while it is being closed.
        XGameMain::CloseCurrent();
        screen->Release();
    }
    tipHost.commandLineReplay = false;
}

// Both names are present, so the opponent is live, and the command carries an older version. The
// game is closed before the command is applied, and the screen pointer must not be used after the
// step.
TEST_F(CommandPlaybackTest, AnOldProgramOfALiveOpponentEndsTheGame) {
    net.chat = true;
    net.present = {"me", "you"};
    PlaybackScreen* screen = Screen(kModeNetwork, kPhaseShowMovement);
    screen->GetGame()->SetGameId(12);
    // The names match the list of those present above; that is how the opponent is found to be
    // there.
    screen->GetGame()->GetLocalPlayer().SetName(L"me");
    screen->GetGame()->GetOpponent().SetName(L"you");
    auto old = std::make_unique<ProbeCmd>(1000);
    old->SetVersion(4);
    Main(screen).Append(std::move(old));
    screen->Pipeline().PlayReceivedTurn();
    EXPECT_EQ(ProbeCmd::applied, 0);
    EXPECT_EQ(gGameMain, nullptr);
}

// Types 14 and 15 are exempt from the version check: with the same version 4 and the same live
// opponent they are applied and the game goes on.
TEST_F(CommandPlaybackTest, OldBombsAndTransfersAreStillShown) {
    net.chat = true;
    net.present = {"me", "you"};
    for (int32_t type : {14, 15}) {
        PlaybackScreen* screen = Screen(kModeNetwork, kPhaseCombat);
        screen->GetGame()->SetGameId(12);
        screen->GetGame()->GetLocalPlayer().SetName(L"me");
        screen->GetGame()->GetOpponent().SetName(L"you");
        auto old = std::make_unique<ProbeCmd>(type);
        old->SetVersion(4);
        Main(screen).Append(std::move(old));
        ProbeCmd::applied = 0;
        screen->Pipeline().PlayReceivedTurn();
        EXPECT_EQ(ProbeCmd::applied, 1) << type;
        EXPECT_NE(gGameMain, nullptr) << type;
        XGameMain::CloseCurrent();
    }
}

// The catch-up count stands for ends of turn still to pass. With a count of 1 the two probes and
// side 2's end of turn are skipped with only a log line, one in each step, and the probe after
// them is shown normally.
TEST_F(CommandPlaybackTest, ALateObserverSkipsSilentlyUntilCaughtUp) {
    PlaybackScreen* screen = Screen(kModeObserving, kPhaseShowMovement);
    // Set after the screen is built, and static, so it belongs to no single screen.
    XPipelineRoom::SetObserverCatchUp(1);
    // Side 1's turn ended before; side 2's turn is being played.
    screen->GetGame()->GetPreviousHistory().Append(std::make_unique<XEndTurnCmd>(1));
    screen->GetGame()->GetPreviousHistory().MoveToEnd();
    XHistory& main = Main(screen);
    main.Append(std::make_unique<ProbeCmd>(1000, 3, 4));
    main.Append(std::make_unique<ProbeCmd>(1001));
    main.Append(std::make_unique<XEndTurnCmd>(2));
    // The first command beyond the skipped turn, which proves that showing resumes at the right
    // place.
    main.Append(std::make_unique<ProbeCmd>(1002));
    screen->Pipeline().PlayReceivedTurn();
    EXPECT_EQ(log.Count("Skipping cmd: 1/1/1000/6/3/4/7"), 1);
    screen->Pipeline().PlayReceivedTurn();
    EXPECT_EQ(log.Count("Skipping cmd: 1/1/1001/6/"), 1);
    // Ordinary commands do not lower the count.
    EXPECT_EQ(XPipelineRoom::ObserverCatchUp(), 1);
    screen->Pipeline().PlayReceivedTurn();
    EXPECT_EQ(log.Count("Skipping cmd: 1/1/64/6/"), 1);
    EXPECT_EQ(XPipelineRoom::ObserverCatchUp(), 0) << "the counted end of turn clears the count";
    EXPECT_EQ(ProbeCmd::applied, 0);
    // Caught up: the next command is shown.
    screen->Pipeline().PlayReceivedTurn();
    // Of four commands only the last was applied.
    EXPECT_EQ(ProbeCmd::applied, 1);
    EXPECT_EQ(main.GetCurrent(), nullptr);
}

// With the target out of view the step starts a flight and keeps the command; a later step, with
// the target in view, applies it. The setting for a free camera picks the kind of flight, and
// running animations put the flight off.
TEST_F(CommandPlaybackTest, TheCameraFliesToACommandOutOfView) {
    const struct {
        const char* name;
        int32_t flags;
        bool free;
        bool animating;
        int32_t kind;  // 0: no flight
    } cases[] = {
        {"look at", kModeHotSeat, false, false, XCameraFlight::kLookAt},
        {"free camera", kModeHotSeat, true, false, XCameraFlight::kFlyClose},
        {"free camera in a replay", kModeReplay, true, false, XCameraFlight::kFlyClose},
        {"waits for the animations", kModeHotSeat, false, true, 0},
    };
    for (const auto& c : cases) {
        // Play and replay read separate settings, so both are set and the mode of the case decides
        // which one counts.
        SetSettingInt("replay", "IngameFreeCamera", c.free ? 1 : 0);
        SetSettingInt("replay", "ReplayFreeCamera", c.free ? 1 : 0);
        camera.flights.clear();
        camera.inView = false;
        view.animating = c.animating;
        PlaybackScreen* screen = Screen(c.flags, kPhaseShowMovement);
        Main(screen).Append(std::make_unique<ShownReinforcement>(4, 6));
        ProbeCmd::applied = 0;
        // The step returns 1 although nothing was applied: it was spent on the flight or on
        // waiting.
        EXPECT_EQ(screen->Pipeline().PlayReceivedTurn(), 1) << c.name;
        EXPECT_EQ(ProbeCmd::applied, 0) << c.name;
        if (c.kind == 0) {
            EXPECT_TRUE(camera.flights.empty()) << c.name;
        } else {
            ASSERT_EQ(camera.flights.size(), 1u) << c.name;
            const XCameraFlight& f = camera.flights[0];
            EXPECT_EQ(f.kind, c.kind) << c.name;
            // The reinforcement's hex (4, 6), at ten units per hex.
            EXPECT_EQ(f.point[0], 40.0f) << c.name;
            EXPECT_EQ(f.point[2], 60.0f) << c.name;
            const bool replay = c.flags == kModeReplay;
            // A free camera in a replay is given the command's near and far heights, 800 and 1100,
            // to fly between. In play it gets a fixed speed instead.
            if (c.kind == XCameraFlight::kFlyClose) {
                EXPECT_EQ(f.flag, replay ? 1 : 0) << c.name;
                if (replay) {
                    EXPECT_EQ(f.path, (std::vector<float>{800.0f, 1100.0f})) << c.name;
                } else {
                    EXPECT_EQ(f.speed, 400.0f) << c.name;
                }
            }
        }
        // In view (and within the command's heights): applied.
        camera.inView = true;
        // 900 lies between the reinforcement's heights of 800 and 1100; a replay with a free
        // camera would otherwise fly again.
        camera.height = 900.0f;
        view.animating = false;
        EXPECT_EQ(screen->Pipeline().PlayReceivedTurn(), 1) << c.name;
        EXPECT_EQ(ProbeCmd::applied, 1) << c.name;
        XGameMain::CloseCurrent();
    }
}

// The heights of a reinforcement are 800 and 1100, with 10 tolerated beyond each. So 790 and 1110
// still count as inside, while 789 and 1111 start a flight.
TEST_F(CommandPlaybackTest, AFreeCameraInAReplayFliesWhenTheHeightIsOutsideTheCommandsRange) {
    SetSettingInt("replay", "ReplayFreeCamera", 1);
    const struct {
        float height;
        bool flies;
    } cases[] = {{789.0f, true}, {790.0f, false}, {1110.0f, false}, {1111.0f, true}};
    for (const auto& c : cases) {
        camera.flights.clear();
        camera.height = c.height;
        PlaybackScreen* screen = Screen(kModeReplay, kPhaseShowMovement);
        Main(screen).Append(std::make_unique<ShownReinforcement>(4, 6));
        ProbeCmd::applied = 0;
        screen->Pipeline().PlayReceivedTurn();
        EXPECT_EQ(camera.flights.size(), c.flies ? 1u : 0u) << c.height;
        // Flying and applying exclude each other within one step.
        EXPECT_EQ(ProbeCmd::applied, c.flies ? 0 : 1) << c.height;
        XGameMain::CloseCurrent();
    }
}

// The target stays out of view whatever the camera does. After three flights for the same command
// the fourth step gives up and applies it, so the playback cannot hang.
TEST_F(CommandPlaybackTest, ACameraThatNeverReachesTheCommandDoesNotHoldTheDisplay) {
    camera.inView = false;
    PlaybackScreen* screen = Screen(kModeHotSeat, kPhaseShowMovement);
    Main(screen).Append(std::make_unique<ShownReinforcement>(4, 6));
    for (int step = 0; step < 3; ++step) {
        EXPECT_EQ(screen->Pipeline().PlayReceivedTurn(), 1) << step;
        EXPECT_EQ(ProbeCmd::applied, 0) << step;
    }
    EXPECT_EQ(camera.flights.size(), 3u);
    EXPECT_EQ(screen->Pipeline().PlayReceivedTurn(), 1);
    EXPECT_EQ(ProbeCmd::applied, 1) << "shown where the camera is";
    // No fourth flight was started along with the command.
    EXPECT_EQ(camera.flights.size(), 3u);
}

TEST_F(CommandPlaybackTest, TheComputersEndOfTurnIsAppliedWithoutPause) {
    PlaybackScreen* screen = Screen(kModeTraining, kPhaseShowMovement);
    // The flag that sets this end of turn apart from a human opponent's.
    screen->GetGame()->GetOpponent().computer = 1;
    Main(screen).Append(std::make_unique<XEndTurnCmd>(2));
    ASSERT_FALSE(screen->Undo().HasSnapshot());
    EXPECT_EQ(screen->Pipeline().PlayReceivedTurn(), 1);
    EXPECT_EQ(Main(screen).GetCurrent(), nullptr);
    // The snapshot was missing before the step, so it was this end of turn that made it.
    EXPECT_TRUE(screen->Undo().HasSnapshot());
    // Still zero: no pause was scheduled after the command.
    EXPECT_EQ(screen->Pipeline().NextCommandTime(), 0.0f);
}

TEST_F(CommandPlaybackTest, TheAutomaticEndOfCombat) {
    // Once side 1 has no unit left that could act, the playback offers to end the combat; the
    // end requests the deployment, which the same step begins.
    const struct {
        const char* name;
        bool unitLeft;
        bool watch;
        int32_t answer;
        bool ended;
        int asked;  // victory questions: the first before the end, three more about the deployment
    } cases[] = {
        {"all acted, tip answered 3", false, false, 3, true, 4},
        {"all acted, tip refused", false, false, 2, false, 1},
        {"a unit left", true, false, 3, false, 1},
        {"watch mode: no tip", false, true, 2, true, 0},
    };
    for (const auto& c : cases) {
        // Tip 19 is the offer to end the combat; the table's answer is given when it appears.
        answers = {{19, c.answer}};
        tips.clear();
        PlaybackScreen* screen = Screen(kModeHotSeat, kPhaseCombat);
        // One unit that can still act is enough to keep the combat going, and then the tip must
        // not appear.
        if (c.unitLeft) gametest::AddUnit(*screen->GetGame(), 0, 1, XPOS{14, 4});
        scenario.asked = 0;
        screen->SetWatchMode(c.watch);
        // The flag triggers the check, and the step uses it up whatever the outcome, as the 0
        // expected below shows.
        screen->Phases().SetPhaseBegun(true);
        screen->Pipeline().PlayReceivedTurn();
        // A watched game is never decided here.
        EXPECT_EQ(scenario.asked, c.asked) << c.name;
        EXPECT_EQ(screen->GetGame()->GetPhase(), c.ended ? kPhaseDeployment : kPhaseCombat) << c.name;
        EXPECT_EQ(screen->Phases().Flow().phaseBegun, 0) << c.name;
        // In watch mode the combat ends without the tip, so the refusing answer 2 in that row is
        // never asked for.
        const bool asked = !c.unitLeft && !c.watch;
        EXPECT_EQ(std::count(tips.begin(), tips.end(), 19), asked ? 1 : 0) << c.name;
        XGameMain::CloseCurrent();
    }
}

// The first step finds no end of turn and changes nothing. Once the opponent's end of turn lies in
// the live stream, the next step lifts the pause, takes the clock from the stored record and
// empties the stream.
TEST_F(CommandPlaybackTest, APausedDisplayGoesOnOnceTheOpponentsTurnIsThere) {
    net.chat = true;
    net.present = {"me", "you"};
    PlaybackScreen* screen = Screen(kModeNetwork, kPhaseShowMovement);
    screen->GetGame()->SetGameId(12);
    screen->GetGame()->GetLocalPlayer().SetName(L"me");
    screen->GetGame()->GetOpponent().SetName(L"you");
    screen->Pipeline().SetPaused(true);
    net.storedRecord = XNetGameTurns{};
    net.storedRecord->chessClock = 754;
    // A value unlike the record's 754, so that taking the clock over can be seen.
    screen->GetGame()->chessClockLimit = 12.0f;
    screen->Pipeline().PlayReceivedTurn();
    EXPECT_TRUE(screen->Pipeline().IsPaused()) << "no end of turn yet";
    EXPECT_EQ(screen->GetGame()->chessClockLimit, 12.0f);
    // The end of turn arrives through the synchronisation stream.
    EnsureSharedCommandStreams();
    XEndTurnCmd end(2);
    XMemoryStream frame(kDefaultMemoryBlockSize);
    ASSERT_TRUE(end.Write(frame));
    // Writing leaves the position at the end; without going back to the start the copy would find
    // nothing to read.
    frame.Seek(0, 0);
    frame.CopyTo(*gLiveCommandStream);
    screen->Pipeline().PlayReceivedTurn();
    EXPECT_FALSE(screen->Pipeline().IsPaused());
    EXPECT_EQ(screen->GetGame()->chessClockLimit, 754.0f) << "the clock as the stored record has it";
    // The frame was consumed, so a later step cannot read the same end of turn twice.
    EXPECT_EQ(gLiveCommandStream->SizeLocked(), 0);
    EXPECT_FALSE(ingametest::PlainHud(*screen).pauseEnabled) << "the pause button is disabled again";
}

}  // namespace
