// The playback step: once a frame the next pending command of the main history is applied when
// nothing holds it back (a scripted scene, a busy scenario script, a dialog, a camera flight, the
// pause between two shown commands). Phase requests become phase changes here, the end of the
// opponent's shown turn hands the turn to the local side, and a command that can no longer be
// made breaks the game.
#include <string>

#include "core/base/engine_time.h"
#include "core/base/random.h"
#include "core/base/texts/text_table.h"
#include "core/base/user_data/log.h"
#include "core/base/user_data/settings.h"
#include "ingame/hud/hud_panels.h"
#include "ingame/network/net_play.h"
#include "ingame/pipeline/close_camera.h"
#include "ingame/pipeline/pipeline_ending.h"
#include "ingame/pipeline/pipeline_hud.h"
#include "ingame/pipeline/pipeline_online.h"
#include "ingame/pipeline/pipeline_phases.h"
#include "ingame/pipeline/pipeline_room.h"
#include "ingame/pipeline/pipeline_selection.h"
#include "ingame/pipeline/pipeline_stage.h"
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

int32_t XPipelineRoom::GetNextPhase(int32_t phase) {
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

namespace {

// One frame of the playback step. What the whole step reads of the screen and the game is taken
// once at its start: the game's mode flags, its main history, the 3D view and the network side.
class XPlaybackStep {
public:
    XPlaybackStep(XPipelineRoom& room, const XPipelineRoom::XScreenPieces& screen, bool tipsShown)
        : room(room),
          stage(screen.stage),
          selection(screen.selection),
          phases(screen.phases),
          ending(screen.ending),
          online(screen.online),
          hud(screen.hud),
          net(GetNetPlay()),
          view(GetBattlefieldView()),
          history(stage.Game()->GetMainHistory()),
          flags(stage.Game()->GetModeFlags()),
          replay((flags & kModeReplay) != 0),
          tipsShown(tipsShown) {}

    // The steps in their order; chainDepth counts the phase requests played within this frame.
    int Run(int& chainDepth);

private:
    XGameData* Game() const { return stage.Game(); }
    bool EventsPending() const { return room.HasPendingEvents(); }

    // Whatever holds the display back this frame; true stops the step.
    bool HeldBack();
    bool PausedDisplay();
    bool ScriptsRunning();
    bool PullMovementCommands();
    bool EndOfCombatAnimating();
    bool CameraBusy();
    bool ShowingNotices();
    bool CheckVictoryAfterEvents();
    bool EndCombatAutomatically();
    // Nothing is pending: a replay starts again or ends, the local side's turn begins.
    void ReachedEnd();
    // A command passed over: an opponent's too old program ends the game, a late observer skips
    // what was played before. True when it was.
    bool PassedOver(const XBasicCmd& pending);
    // A command that can no longer be made.
    void RefuseUnmakeable(const XBasicCmd& pending);
    // The local side's phase changes and the computer's end of turn; a result ends the step.
    bool ChangePhase(const XBasicCmd& pending, int& chainDepth, int& result);
    // A close camera for a deadly shot.
    void ConsiderCloseCamera(const XBasicCmd& pending);
    // Own commands at once; the opponent's after a pause, with the camera on them.
    int ShowPending(const XBasicCmd& pending);

    XPipelineRoom& room;
    XPipelineStage& stage;
    XPipelineSelection& selection;
    XPipelinePhases& phases;
    XPipelineEnding& ending;
    XPipelineOnline& online;
    XPipelineHud& hud;
    XNetPlay& net;
    XBattlefieldView* view;
    XHistory& history;
    const int32_t flags;
    const bool replay;
    const bool tipsShown;
};

int XPlaybackStep::Run(int& chainDepth) {
    if (HeldBack()) return 0;
    XBasicCmd* pending = history.GetCurrent();
    if (!pending) {
        ReachedEnd();
        return 0;
    }
    if (PassedOver(*pending)) return 0;
    if (!pending->CanBeMade()) {
        RefuseUnmakeable(*pending);
        return 0;
    }
    // 18a.
    if (pending->GetTypeId() == cmdtype::kEndTurn) phases.TakePhaseSnapshot();
    if (!Game()) return 0;
    int result = 0;
    if (ChangePhase(*pending, chainDepth, result)) return result;
    ConsiderCloseCamera(*pending);
    // 18d.
    const int32_t state = room.CameraState();
    if (state == 1 || state == 2 || state == 4 || state == 5) return room.RunCloseCamera(*pending);
    return ShowPending(*pending);
}

bool XPlaybackStep::HeldBack() {
    if (PausedDisplay()) return true;
    // 3.
    if (stage.IsUndoBusy()) return true;
    if (ScriptsRunning()) return true;
    if (PullMovementCommands()) return true;
    // 7.
    if (!stage.InWatchMode() && !gModalStack.empty()) return true;
    // 8. An observer who is a whole turn behind sees the rest at once.
    if ((flags & kModeObserving) && history.CountEndTurns(1, false) + history.CountEndTurns(2, false) > 1) {
        phases.SkipMovement();
        if (!Game() || stage.IsLeaving()) return true;
    }
    return EndOfCombatAnimating() || CameraBusy() || ShowingNotices() || CheckVictoryAfterEvents() ||
           EndCombatAutomatically();
}

// 2. A paused display goes on by itself once the opponent's whole turn is there.
bool XPlaybackStep::PausedDisplay() {
    if (!room.IsPaused()) return false;
    if ((flags & kModeNetwork) && Game()->GetPhase() == kPhaseShowMovement && !net.IsPersonaGame()) {
        room.PullReceivedCommands();
        if (!Game()) return true;
        if (history.CountEndTurns(Game()->GetOpponentSide(), false) > 0 && online.PlayersOnline() == 2) {
            online.SetChessClockFromRecord();
            XHudPanels& panels = hud.Panels();
            panels.SetCombatSpeedPauseEnabled(true);
            panels.ResumeCombatSpeed();
            room.SetPaused(false);
            panels.SetCombatSpeedPauseEnabled(false);
        }
    }
    return room.IsPaused();
}

// 4, 5. A scripted sequence, or a busy scenario script.
bool XPlaybackStep::ScriptsRunning() {
    if (gMobInstance) {
        room.ShowEventNotices();
        if (view) view->UpdateHover();
        return true;
    }
    if (IsScenarioScriptBusy()) {
        if (PlaybackCameraIdle(view) && !PlaybackAnimating(view)) room.ShowEventNotices();
        if (room.CameraState() <= 0) return true;
    }
    return false;
}

// 6. Commands received in the movement display; true when the game went with them.
bool XPlaybackStep::PullMovementCommands() {
    if (Game()->GetPhase() != kPhaseShowMovement || !(flags & kPlaybackRemoteModes)) return false;
    const bool waiting = gLiveCommandStream && gLiveCommandStream->SizeLocked() > 0;
    if (waiting || net.IsPersonaGame()) room.PullReceivedCommands();
    if (!Game()) return true;
    if ((flags & kModeNetwork) && history.CountEndTurns(Game()->GetOpponentSide(), false) > 0)
        online.SetChessClockFromRecord();
    return false;
}

// 9. The end of combat waits for the last animations.
bool XPlaybackStep::EndOfCombatAnimating() {
    XBasicCmd* pending = history.GetCurrent();
    if (!pending || pending->GetTypeId() != cmdtype::kEndPhase) return false;
    const auto* end = dynamic_cast<const XEndPhaseCmd*>(pending);
    if (!end || !(end->PhaseLeft() == kPhaseCombat || Game()->GetPhase() == kPhaseCombat) ||
        !PlaybackAnimating(view))
        return false;
    XHudPanels& panels = hud.Panels();
    panels.SetEndPhaseEnabled(false);
    panels.SetUndoEnabled(false);
    panels.SetRewindEnabled(false);
    return true;
}

// 10, 11. The camera flies back from a close look, or flies to a command.
bool XPlaybackStep::CameraBusy() {
    if (room.CameraState() == XPipelineRoom::kCameraFlyBack) {
        room.FlyCameraBack();
        return true;
    }
    if (room.CameraState() == 6) {
        if (PlaybackCameraIdle(view) && !PlaybackAnimating(view))
            room.SetCameraState(XPipelineRoom::kCameraFlyBack);
        return true;
    }
    return !PlaybackCameraIdle(view) && room.CameraState() >= 0;
}

// 12. Notices of what the last command did.
bool XPlaybackStep::ShowingNotices() {
    if (!((!PlaybackCameraIdle(view) || room.CameraState() <= 0) && EventsPending())) return false;
    if (PlaybackCameraIdle(view) && !PlaybackAnimating(view)) {
        room.ShowEventNotices();
        if (view) view->UpdateHover();
        return true;
    }
    return Game()->GetPhase() == kPhaseShowMovement;
}

// 13. The victory check after the events.
bool XPlaybackStep::CheckVictoryAfterEvents() {
    if (room.VictoryChecked() || room.CameraState() >= 1 || !EventsPending() || replay) return false;
    if (PlaybackHandlersPending()) return true;
    room.SetVictoryChecked(true);
    phases.CheckForVictory(1);
    return !Game() || phases.IsGameDecided();
}

// 14. The automatic end of combat.
bool XPlaybackStep::EndCombatAutomatically() {
    if (!((phases.PhaseBegun() || phases.IsGameDecided()) && !EventsPending() && !replay &&
          !PlaybackAnimating(view) && PlaybackCameraIdle(view) && room.CameraState() < 1))
        return false;
    if (PlaybackHandlersPending()) return true;
    phases.ForgetPhaseBegun();
    if (phases.CheckForVictory(0) || !Game()) return true;
    if (Game()->GetPhase() == kPhaseCombat && !history.GetCurrent() && phases.AllUnitsActed()) {
        if (!tipsShown || ShowTipDialog(kPlaybackTipEndCombat, nullptr, nullptr) == kPlaybackEndCombatYes)
            phases.EndCombat();
        if (!Game() || stage.IsLeaving()) return true;
    }
    return false;
}

// 15.
void XPlaybackStep::ReachedEnd() {
    if (CommandLineReplayPlaying()) {
        EndPlaybackProcess(0);
        return;
    }
    if (stage.InWatchMode()) {
        const std::string replayPath = ending.ReplayPath();
        if (!replayPath.empty()) {
            ending.LoadReplay(replayPath);
        } else {
            ending.ReplayWholeGame();
        }
        return;
    }
    if (flags & kModeObserving) return;
    if (replay) {
        ending.ShowReplayEnd();
        return;
    }
    XGameData* game = Game();
    if (PlaybackHandlersPending() || game->GetPhase() != kPhaseShowMovement) return;
    // The rest of the opponent's turn has not arrived yet.
    if ((flags & kPlaybackPeerModes) && !game->IsLocalTurn()) return;
    // The opponent's turn has been shown: the local side's begins.
    history.AppendTo(game->GetPreviousHistory(), false, false);
    room.AddCommand(std::make_unique<XEndPhaseCmd>(0, XPipelineRoom::GetNextPhase(kPhaseShowMovement),
                                                   game->GetLocalSide()));
}

// 16, 17.
bool XPlaybackStep::PassedOver(const XBasicCmd& pending) {
    const int32_t type = pending.GetTypeId();
    // 16. A live opponent with an old program.
    if (pending.GetVersion() < 5 && type != cmdtype::kBomb && type != cmdtype::kTransfer &&
        (flags & kModeNetwork) && net.HasChat() && online.PlayersOnline() == 2) {
        if (tipsShown) ShowTipDialog(kPlaybackTipMessage, GetText("warning_089TOLVQ").c_str(), nullptr);
        ending.Leave();
        return true;
    }
    // 17. An observer who joined late passes over what was played before.
    const int32_t catchUp = XPipelineRoom::ObserverCatchUp();
    if (!(flags & kModeObserving) || catchUp == 0) return false;
    XGameData* game = Game();
    const int32_t ended = game->CountEndTurns(1, true, true) + game->CountEndTurns(2, true, true);
    if (catchUp < ended) return false;
    LogNotice("Skipping cmd: %d/%d/%d/%d/%d/%d/%d", ended, catchUp, type, pending.GetVersion(),
              pending.GetActiveUnit(), pending.GetPassiveUnit(), game->GetPhase());
    if (ended == catchUp && type == cmdtype::kEndTurn) XPipelineRoom::SetObserverCatchUp(0);
    history.SkipCurrent();
    return true;
}

// 19.
void XPlaybackStep::RefuseUnmakeable(const XBasicCmd& pending) {
    LogError(
        "FAILURE: !pCmd->CanBeMade(), command = %d, command version = %d, active unit = %d, passive unit = "
        "%d, \t\t\tphase = %d",
        pending.GetTypeId(), pending.GetVersion(), pending.GetActiveUnit(), pending.GetPassiveUnit(),
        Game()->GetPhase());
    if (Game()->GetPhase() != kPhaseShowMovement) {
        // An own command the game has overtaken is dropped.
        history.DropCurrent();
        return;
    }
    if (!gModalStack.empty()) return;
    if (flags & kModeNetwork) {
        online.ReportProblem(kPlaybackProblemBroken);
    } else if (tipsShown) {
        ShowTipDialog(kPlaybackTipMessage, GetText("warning_080").c_str(), nullptr);
    }
    if (CommandLineReplayPlaying()) EndPlaybackProcess(2);
    ending.Leave();
}

// 18b.
bool XPlaybackStep::ChangePhase(const XBasicCmd& pending, int& chainDepth, int& result) {
    if (replay || PlaybackHandlersPending()) return false;
    const int32_t type = pending.GetTypeId();
    if (type == cmdtype::kEndPhase) {
        const auto* end = dynamic_cast<const XEndPhaseCmd*>(&pending);
        if (!end || end->Side() != Game()->GetLocalSide()) return false;
        result = 0;
        if (end->PhaseLeft() != 0) {
            result = history.RedoNext(true) != 0 ? 1 : 0;
            return true;
        }
        if (phases.CheckForVictory(0) || !Game()) return true;
        const int32_t target = end->PhaseEntered();
        history.DropCurrent();
        if (selection.IsThreatViewOn()) {
            selection.SwitchThreatViewOff();
        } else {
            selection.ClearMoveRange();
        }
        phases.BeginPhase(target);
        if (!Game() || stage.IsLeaving() || phases.CheckForVictory(1) || !Game()) return true;
        ++chainDepth;
        result = room.PlayReceivedTurn();
        --chainDepth;
        return true;
    }
    if (type == cmdtype::kEndTurn && Game()->GetPhase() == kPhaseShowMovement &&
        Game()->GetOpponent().IsComputer()) {
        history.RedoNext(true);
        if (auto* parser = Game() ? dynamic_cast<XLuaScriptParser*>(Game()->GetScenarioScript()) : nullptr)
            parser->FireEvent(kEventEndAITurn, true);
        result = 1;
        return true;
    }
    return false;
}

// 18c.
void XPlaybackStep::ConsiderCloseCamera(const XBasicCmd& pending) {
    const bool fancy = stage.InWatchMode() ||
                       GetSettingInt("replay", replay ? "ReplayFancyCamera" : "IngameFancyCamera", 0) != 0;
    if (!fancy || room.CameraState() >= 1) return;
    const int32_t chosen = room.ChooseCloseCamera(pending);
    if (chosen != 1 && chosen != 4) return;
    float position[3] = {0.0f, 0.0f, 0.0f};
    float angles[3] = {0.0f, 0.0f, 0.0f};
    const XPlaybackGlobals& origin = XPipelineRoom::CloseCameraOrigin();
    for (int i = 0; i < 3; ++i) {
        position[i] = origin.closeCameraPosition[i];
        angles[i] = origin.closeCameraAngles[i];
    }
    GetPlaybackCamera().GetPositionAndAngles(position, angles);
    XPipelineRoom::SetCloseCameraOrigin(position, angles, gTimeScale, selection.SelectedUnit());
    selection.ClearSelection();
    room.SetCameraState(chosen);
}

// 18e.
int XPlaybackStep::ShowPending(const XBasicCmd& pending) {
    if (Game()->GetPhase() != kPhaseShowMovement) {
        room.ApplyPendingCommand();
        return 1;
    }
    room.SetCameraState(0);
    const float now = gEngineTime;
    if (now < room.NextCommandTime()) return 0;
    bool freeCamera = stage.InWatchMode();
    if (!stage.InWatchMode()) {
        freeCamera = GetSettingInt("replay", replay ? "ReplayFreeCamera" : "IngameFreeCamera", 0) != 0;
        if (replay) hud.LayoutHeader();
    }
    float point[3] = {0.0f, 0.0f, 0.0f};
    float nearHeight = 0.0f, farHeight = 0.0f;
    XPlaybackCamera& camera = GetPlaybackCamera();
    if (room.GetCommandCameraTarget(point, &nearHeight, &farHeight, &pending)) {
        bool outside = !camera.IsPointInView(point);
        if (!outside && freeCamera && replay) {
            const float height = camera.HeightAbove(point);
            outside = height < nearHeight - kPlaybackHeightSlack || height > farHeight + kPlaybackHeightSlack;
        }
        // A camera that cannot bring the command into view does not hold the display forever.
        const int32_t flights = room.AimAt(pending);
        if (outside && flights < kPlaybackMaxFlights) {
            if (!PlaybackAnimating(view) && !EventsPending() && PlaybackCameraIdle(view)) {
                room.CountFlight();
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
    const int32_t type = pending.GetTypeId();
    if (type == cmdtype::kSetup) {
        room.SetNextCommandTime(now + kPlaybackSetupPause / pace);
    } else if (type != cmdtype::kDumbSetup) {
        room.SetNextCommandTime(now + kPlaybackCommandPause / pace);
    }
    room.ApplyPendingCommand();
    return 1;
}

}  // namespace

int XPipelineRoom::PlayReceivedTurn() {
    // A phase request runs its begin handler and the step again within the frame.
    static int chainDepth = 0;
    if (chainDepth >= kPlaybackMaxChain) return 0;

    // 1.
    if (screen_.stage.IsLeaving() || !Game()) return 0;
    XWinRef self(&screen_.stage.Window());
    XPlaybackStep step(*this, screen_, screen_.stage.ShowsDialogs());
    return step.Run(chainDepth);
}
