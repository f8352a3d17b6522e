// The playback step: once a frame the next pending command of the main history is applied when
// nothing holds it back (a scripted scene, a busy scenario script, a dialog, a camera flight, the
// pause between two shown commands). Phase requests become phase changes here, the end of the
// opponent's shown turn hands the turn to the local side, and a command that can no longer be
// made breaks the game.
#include <string>

#include "core/base/engine_time.h"
#include "core/base/log.h"
#include "core/base/random.h"
#include "core/base/settings.h"
#include "core/base/text_table.h"
#include "ingame/game_main.h"
#include "ingame/hud/hud_panels.h"
#include "ingame/net_play.h"
#include "ingame/pipeline/close_camera.h"
#include "ingame/view/battlefield_view.h"
#include "model/commands/command_types.h"
#include "model/commands/turns/end_phase_cmd.h"
#include "model/commands/turns/end_turn_cmd.h"
#include "model/game_data.h"
#include "model/history/shared_command_streams.h"
#include "script/presentation/mob_state.h"
#include "script/scenario/lua_script_parser.h"
#include "script/scenario/scenario_events.h"
#include "ui/controls/dialogs/std_dialog.h"
#include "ui/controls/dialogs/tip_host.h"
#include "ui/modal_stack.h"

namespace {

// Pauses between two shown commands, in seconds of engine time at pace 1.
constexpr float kPlaybackSetupPause = 0.7f;
constexpr float kPlaybackCommandPause = 0.3f;
// A slower pace never stretches a pause beyond this factor (a pace of 0 would stop the display).
constexpr float kPlaybackSlowestPace = 0.01f;
// Camera flights to a command.
constexpr float kPlaybackFlightSpeed = 400.0f;
constexpr float kPlaybackFastFlightSpeed = 8000.0f;
// Slack around the visible heights of a command.
constexpr float kPlaybackHeightSlack = 10.0f;
// Tips and texts of the playback.
constexpr int32_t kPlaybackTipMessage = 1;
constexpr int32_t kPlaybackTipEndCombat = 19;
constexpr int32_t kPlaybackEndCombatYes = 3;
constexpr int32_t kPlaybackProblemBroken = 3;
// Flags of network, LAN and observer games, and of network and LAN games.
constexpr int32_t kPlaybackRemoteModes = 0xF00;
constexpr int32_t kPlaybackPeerModes = 0x700;
// Flights to one shown command before it is shown wherever the camera is.
constexpr int32_t kPlaybackMaxFlights = 3;
// A phase request may lead through every phase of a turn in one frame, no further.
constexpr int kPlaybackMaxChain = 8;

bool PlaybackCameraIdle(XBattlefieldView* view) {
    return !view || !view->IsCameraFlying();
}

bool PlaybackAnimating(XBattlefieldView* view) {
    return view && view->IsAnimating(7);
}

bool PlaybackHandlersPending() {
    return !GetPendingScriptHandlers().empty();
}

bool CommandLineReplayPlaying() {
    XTipHost* host = GetTipHost();
    return host && host->CommandLineReplayPlaying();
}

}  // namespace

int32_t XGameMain::GetNextPhase(int32_t phase) {
    switch (phase) {
        case kPhaseShowMovement:
            return kPhaseGuerilla;
        case kPhaseGuerilla:
            return kPhaseCombat;
        case kPhaseCombat:
            return kPhaseDeployment;
        case kPhaseDeployment:
            return kPhaseDisclose;
        case kPhaseDisclose:
            return kPhaseEndTurn;
        default:
            return 0;
    }
}


int XGameMain::PlayReceivedTurn() {
    // A phase request runs its begin handler and the step again within the frame.
    static int chainDepth = 0;
    if (chainDepth >= kPlaybackMaxChain) return 0;

    // 1.
    if (screenMode.exiting || !game) return 0;
    XWinRef self(this);
    XNetPlay& net = GetNetPlay();
    XBattlefieldView* view = GetBattlefieldView();
    XHistory& history = game->GetMainHistory();
    const int32_t flags = game->GetModeFlags();
    const bool replay = (flags & kModeReplay) != 0;
    const bool tipsShown = !screenMode.watchMode && parent != nullptr;

    // 2. A paused display goes on by itself once the opponent's whole turn is there.
    if (playback.playbackPaused) {
        if ((flags & kModeNetwork) && game->GetPhase() == kPhaseShowMovement && !net.IsPersonaGame()) {
            PullReceivedCommands();
            if (!game) return 0;
            if (history.CountEndTurns(game->GetOpponentSide(), false) > 0 && GetPlayersOnlineState() == 2) {
                SetChessClockFromRecord();
                hud->SetCombatSpeedPauseEnabled(true);
                hud->ResumeCombatSpeed();
                playback.playbackPaused = 0;
                hud->SetCombatSpeedPauseEnabled(false);
            }
        }
        if (playback.playbackPaused) return 0;
    }
    // 3.
    if (undoState.undoUnitBusy || undoState.undoPhaseBusy) return 0;
    // 4.
    if (gMobInstance) {
        ShowEventNotices();
        if (view) view->UpdateHover();
        return 0;
    }
    // 5.
    if (IsScenarioScriptBusy()) {
        if (PlaybackCameraIdle(view) && !PlaybackAnimating(view)) ShowEventNotices();
        if (playback.cameraState <= 0) return 0;
    }
    // 6. Commands received in the movement display.
    if (game->GetPhase() == kPhaseShowMovement && (flags & kPlaybackRemoteModes)) {
        const bool waiting = gLiveCommandStream && gLiveCommandStream->SizeLocked() > 0;
        if (waiting || net.IsPersonaGame()) PullReceivedCommands();
        if (!game) return 0;
        if ((flags & kModeNetwork) && history.CountEndTurns(game->GetOpponentSide(), false) > 0)
            SetChessClockFromRecord();
    }
    // 7.
    if (!screenMode.watchMode && !gModalStack.empty()) return 0;
    // 8. An observer who is a whole turn behind sees the rest at once.
    if ((flags & kModeObserving) && history.CountEndTurns(1, false) + history.CountEndTurns(2, false) > 1) {
        onSkipMovement();
        if (!game || screenMode.exiting) return 0;
    }

    // 9. The end of combat waits for the last animations.
    XBasicCmd* pending = history.GetCurrent();
    if (pending && pending->GetTypeId() == cmdtype::kEndPhase) {
        const auto* end = dynamic_cast<const XEndPhaseCmd*>(pending);
        if (end && (end->PhaseLeft() == kPhaseCombat || game->GetPhase() == kPhaseCombat) && PlaybackAnimating(view)) {
            hud->SetEndPhaseEnabled(false);
            hud->SetUndoEnabled(false);
            hud->SetRewindEnabled(false);
            return 0;
        }
    }
    // 10.
    if (playback.cameraState == kCameraFlyBack) {
        FlyCameraBack();
        return 0;
    }
    if (playback.cameraState == 6) {
        if (PlaybackCameraIdle(view) && !PlaybackAnimating(view)) playback.cameraState = kCameraFlyBack;
        return 0;
    }
    // 11.
    if (!PlaybackCameraIdle(view) && playback.cameraState >= 0) return 0;
    // 12. Notices of what the last command did.
    if ((!PlaybackCameraIdle(view) || playback.cameraState <= 0) && !pendingScriptEvents.empty()) {
        if (PlaybackCameraIdle(view) && !PlaybackAnimating(view)) {
            ShowEventNotices();
            if (view) view->UpdateHover();
            return 0;
        }
        if (game->GetPhase() == kPhaseShowMovement) return 0;
    }
    // 13. The victory check after the events.
    if (!playback.victoryCheckDone && playback.cameraState < 1 && !pendingScriptEvents.empty() && !replay) {
        if (PlaybackHandlersPending()) return 0;
        playback.victoryCheckDone = 1;
        CheckForVictory(1);
        if (!game || phaseFlow.victoryState != 0) return 0;
    }
    // 14. The automatic end of combat.
    if ((phaseFlow.phaseBegun || phaseFlow.victoryState != 0) && pendingScriptEvents.empty() && !replay &&
        !PlaybackAnimating(view) && PlaybackCameraIdle(view) && playback.cameraState < 1) {
        if (PlaybackHandlersPending()) return 0;
        phaseFlow.phaseBegun = 0;
        if (CheckForVictory(0) || !game) return 0;
        if (game->GetPhase() == kPhaseCombat && !history.GetCurrent() && AllUnitsActed()) {
            if (!tipsShown || ShowTipDialog(kPlaybackTipEndCombat, nullptr, nullptr) == kPlaybackEndCombatYes)
                OnEndCombat();
            if (!game || screenMode.exiting) return 0;
        }
    }

    // 15. Nothing pending.
    pending = history.GetCurrent();
    if (!pending) {
        if (CommandLineReplayPlaying()) {
            EndPlaybackProcess(0);
            return 0;
        }
        if (screenMode.watchMode) {
            if (!gameFiles.replayPath.empty()) {
                LoadReplay(gameFiles.replayPath, true, 0, 0);
            } else {
                ReplayWholeGame();
            }
            return 0;
        }
        if (flags & kModeObserving) return 0;
        if (replay) {
            ShowReplayEnd();
            return 0;
        }
        if (PlaybackHandlersPending() || game->GetPhase() != kPhaseShowMovement) return 0;
        // The rest of the opponent's turn has not arrived yet.
        if ((flags & kPlaybackPeerModes) && !game->IsLocalTurn()) return 0;
        // The opponent's turn has been shown: the local side's begins.
        history.AppendTo(game->GetPreviousHistory(), false, false);
        AddCommand(std::make_unique<XEndPhaseCmd>(0, GetNextPhase(kPhaseShowMovement), game->GetLocalSide()));
        return 0;
    }

    const int32_t type = pending->GetTypeId();
    // 16. A live opponent with an old program.
    if (pending->GetVersion() < 5 && type != cmdtype::kBomb && type != cmdtype::kTransfer && (flags & kModeNetwork) &&
        net.HasChat() && GetPlayersOnlineState() == 2) {
        if (tipsShown) ShowTipDialog(kPlaybackTipMessage, GetText("warning_089TOLVQ").c_str(), nullptr);
        Exit(false, 0, true, 1);
        return 0;
    }
    // 17. An observer who joined late passes over what was played before.
    if ((flags & kModeObserving) && playbackGlobals.observerCatchUp != 0) {
        const int32_t ended = game->CountEndTurns(1, true, true) + game->CountEndTurns(2, true, true);
        if (playbackGlobals.observerCatchUp >= ended) {
            LogNotice("Skipping cmd: %d/%d/%d/%d/%d/%d/%d", ended, playbackGlobals.observerCatchUp, type,
                      pending->GetVersion(), pending->GetActiveUnit(), pending->GetPassiveUnit(),
                      game->GetPhase());
            if (ended == playbackGlobals.observerCatchUp && type == cmdtype::kEndTurn)
                playbackGlobals.observerCatchUp = 0;
            history.SkipCurrent();
            return 0;
        }
    }

    // 19. A command that cannot be made.
    if (!pending->CanBeMade()) {
        LogError("FAILURE: !pCmd->CanBeMade(), command = %d, command version = %d, active unit = %d, passive unit = "
                 "%d, \t\t\tphase = %d",
                 type, pending->GetVersion(), pending->GetActiveUnit(), pending->GetPassiveUnit(), game->GetPhase());
        if (game->GetPhase() != kPhaseShowMovement) {
            // An own command the game has overtaken is dropped.
            history.DropCurrent();
            return 0;
        }
        if (!gModalStack.empty()) return 0;
        if (flags & kModeNetwork) {
            ReportProblem(kPlaybackProblemBroken);
        } else if (tipsShown) {
            ShowTipDialog(kPlaybackTipMessage, GetText("warning_080").c_str(), nullptr);
        }
        if (CommandLineReplayPlaying()) EndPlaybackProcess(2);
        Exit(false, 0, true, 1);
        return 0;
    }

    // 18a.
    if (type == cmdtype::kEndTurn) TakePhaseSnapshot();
    if (!game) return 0;
    // 18b. The local side's phase changes, and the computer's end of turn.
    if (!replay && !PlaybackHandlersPending()) {
        if (type == cmdtype::kEndPhase) {
            const auto* end = dynamic_cast<const XEndPhaseCmd*>(pending);
            if (end && end->Side() == game->GetLocalSide()) {
                if (end->PhaseLeft() != 0) return history.RedoNext(true) != 0 ? 1 : 0;
                if (CheckForVictory(0) || !game) return 0;
                const int32_t target = end->PhaseEntered();
                history.DropCurrent();
                if (hover.threatView) {
                    hover.threatView = 0;
                } else {
                    ClearMoveRange();
                }
                switch (target) {
                    case kPhaseGuerilla:
                        BeginGuerillaPhase();
                        break;
                    case kPhaseCombat:
                        BeginCombatPhase();
                        break;
                    case kPhaseDisclose:
                        BeginDisclosePhase();
                        break;
                    case kPhaseDeployment:
                        OnBeginDeployment();
                        break;
                    case kPhaseEndTurn:
                        onBeginEndTurn();
                        break;
                    default:
                        break;
                }
                if (!game || screenMode.exiting || CheckForVictory(1) || !game) return 0;
                ++chainDepth;
                const int result = PlayReceivedTurn();
                --chainDepth;
                return result;
            }
        } else if (type == cmdtype::kEndTurn && game->GetPhase() == kPhaseShowMovement &&
                   game->GetOpponent().IsComputer()) {
            history.RedoNext(true);
            if (auto* parser = game ? dynamic_cast<XLuaScriptParser*>(game->GetScenarioScript()) : nullptr)
                parser->FireEvent(kEventEndAITurn, true);
            return 1;
        }
    }

    // 18c. A close camera for a deadly shot.
    const bool fancy = screenMode.watchMode ||
                       GetSettingInt("replay", replay ? "ReplayFancyCamera" : "IngameFancyCamera", 0) != 0;
    if (fancy && playback.cameraState < 1) {
        const int32_t chosen = ChooseCloseCamera(*pending);
        if (chosen == 1 || chosen == 4) {
            GetPlaybackCamera().GetPositionAndAngles(playbackGlobals.closeCameraPosition,
                                                     playbackGlobals.closeCameraAngles);
            playbackGlobals.closeCameraPace = gTimeScale;
            playbackGlobals.closeCameraUnit = selection.selectedUnit;
            ClearSelection();
            playback.cameraState = chosen;
        }
    }
    // 18d.
    if (playback.cameraState == 1 || playback.cameraState == 2 || playback.cameraState == 4 ||
        playback.cameraState == 5)
        return RunCloseCamera(*pending);

    // 18e. Own commands at once; the opponent's after a pause, with the camera on them.
    if (game->GetPhase() != kPhaseShowMovement) {
        ApplyPendingCommand();
        return 1;
    }
    playback.cameraState = 0;
    const float now = gEngineTime;
    if (now < playback.nextCommandTime) return 0;
    bool freeCamera = screenMode.watchMode != 0;
    if (!screenMode.watchMode) {
        freeCamera = GetSettingInt("replay", replay ? "ReplayFreeCamera" : "IngameFreeCamera", 0) != 0;
        if (replay) LayoutHeader();
    }
    float point[3] = {0.0f, 0.0f, 0.0f};
    float nearHeight = 0.0f, farHeight = 0.0f;
    XPlaybackCamera& camera = GetPlaybackCamera();
    if (GetCommandCameraTarget(point, &nearHeight, &farHeight, pending)) {
        bool outside = !camera.IsPointInView(point);
        if (!outside && freeCamera && replay) {
            const float height = camera.HeightAbove(point);
            outside = height < nearHeight - kPlaybackHeightSlack || height > farHeight + kPlaybackHeightSlack;
        }
        // A camera that cannot bring the command into view does not hold the display forever.
        if (playback.flownCommand != pending) {
            playback.flownCommand = pending;
            playback.flightsToCommand = 0;
        }
        if (outside && playback.flightsToCommand < kPlaybackMaxFlights) {
            if (!PlaybackAnimating(view) && pendingScriptEvents.empty() && PlaybackCameraIdle(view)) {
                ++playback.flightsToCommand;
                XCameraFlight flight;
                for (int i = 0; i < 3; ++i) flight.point[i] = point[i];
                if (freeCamera) {
                    flight.kind = XCameraFlight::kFlyClose;
                    flight.speed = kPlaybackFlightSpeed;
                    if (replay) {
                        flight.flag = 1;
                        flight.path = {nearHeight, farHeight};
                        if (XRand() % 5 == 0) flight.speed = kPlaybackFastFlightSpeed;
                    }
                } else {
                    flight.kind = XCameraFlight::kLookAt;
                }
                camera.StartFlight(flight);
            }
            return 1;
        }
    }
    const float pace = gTimeScale > kPlaybackSlowestPace ? gTimeScale : kPlaybackSlowestPace;
    if (type == cmdtype::kSetup) {
        playback.nextCommandTime = now + kPlaybackSetupPause / pace;
    } else if (type != cmdtype::kDumbSetup) {
        playback.nextCommandTime = now + kPlaybackCommandPause / pace;
    }
    ApplyPendingCommand();
    return 1;
}
