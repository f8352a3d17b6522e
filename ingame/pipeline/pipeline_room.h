#pragma once
// The pipeline room: commands enter the main history and are applied one by one, their view events
// reach the 3D view, the scenario events they raise reach the scenario script and wait to be told
// as notices, and a deadly shot may get a close camera. It keeps the camera's state
// word (idle, flying to a command, a close camera and its way back), when the next command may
// come, the playback bar's pause, the commands the camera was flown to and the targets that had a
// close camera; and, for the whole process, where
// the camera was when a close camera began and how far an observer still has to catch up. Other
// rooms read it through the const accessors; the keys, the landing display and the skip set the
// state word. It reaches the screen only through the pieces of XPipelineScreen, each part the
// pieces it calls.
#include <array>
#include <cstdint>
#include <vector>

#include "ingame/pipeline/playback_state.h"
#include "model/commands/basic_cmd.h"
#include "model/links/script_event.h"

class XGameData;
class XPipelineEnding;
class XPipelineHud;
class XPipelineOnline;
class XPipelinePhases;
class XPipelineScreen;
class XPipelineSelection;
class XPipelineStage;
struct XViewEvent;

class XPipelineRoom {
public:
    // Camera state word: idle, and the state a click or key sends a flight to (fly back).
    static constexpr int32_t kCameraIdle = XPlaybackState::kCameraIdle;
    static constexpr int32_t kCameraFlyBack = XPlaybackState::kCameraFlyBack;

    // The pieces of the screen, each apart, so that a part names only those it calls.
    struct XScreenPieces {
        XPipelineStage& stage;
        XPipelineSelection& selection;
        XPipelinePhases& phases;
        XPipelineEnding& ending;
        XPipelineOnline& online;
        XPipelineHud& hud;
    };

    explicit XPipelineRoom(XPipelineScreen& screen);
    XPipelineRoom(const XPipelineRoom&) = delete;
    XPipelineRoom& operator=(const XPipelineRoom&) = delete;

    // A new screen's playback: idle, not paused, the next command at once; no observer to catch up.
    void Reset();

    // ---- The camera's state word: -1 idle, 0 flying to a command, 1, 2, 4 and 5 a close camera,
    // 3 flying back, 6 waiting for the close look to end, 10 the landing display -----------------
    int32_t CameraState() const { return state_.cameraState; }
    void SetCameraState(int32_t state) { state_.cameraState = state; }

    // ---- The pace of the display ------------------------------------------------------------------
    bool IsPaused() const { return state_.playbackPaused != 0; }
    void SetPaused(bool paused) { state_.playbackPaused = paused ? 1 : 0; }
    // Engine time before which the next pending command waits.
    float NextCommandTime() const { return state_.nextCommandTime; }
    void SetNextCommandTime(float time) { state_.nextCommandTime = time; }
    // The camera is about to show the command: a command other than the last one shown starts its
    // count of flights anew. The flights it has had so far.
    int32_t AimAt(const XBasicCmd& cmd);
    void CountFlight() { ++state_.flightsToCommand; }
    // The victory check has run after the scenario events of the commands shown since the last
    // command entered the history.
    bool VictoryChecked() const { return state_.victoryCheckDone != 0; }
    void SetVictoryChecked(bool checked) { state_.victoryCheckDone = checked ? 1 : 0; }
    // Engine time of the last frame taken from the persona's commands.
    float LastPersonaPull() const { return state_.lastPersonaPull; }
    void SetLastPersonaPull(float time) { state_.lastPersonaPull = time; }

    // ---- Close cameras ------------------------------------------------------------------------------
    // Targets whose shots have had a close camera.
    bool WasShownClose(int32_t unitId) const { return state_.cameraShownUnits.count(unitId) != 0; }
    void MarkShownClose(int32_t unitId) { state_.cameraShownUnits.insert(unitId); }
    void ForgetShownClose() { state_.cameraShownUnits.clear(); }
    // Where the camera was and the pace of the playback when a close camera began, and the unit then
    // selected: the camera flies back to them.
    static const XPlaybackGlobals& CloseCameraOrigin() { return globals_; }
    static void SetCloseCameraOrigin(const float position[3], const float angles[3], float pace,
                                     int32_t unit);

    // ---- An observer who joined late: the end of turn up to which commands are passed over ----------
    static int32_t ObserverCatchUp() { return globals_.observerCatchUp; }
    static void SetObserverCatchUp(int32_t endTurns) { globals_.observerCatchUp = endTurns; }

    // ---- The playback step (command_playback.cpp, received_commands.cpp) --------------------------------
    // Applies the pending command when nothing holds it back; 1 when one was applied or a camera
    // flight started.
    int PlayReceivedTurn();
    // Moves the commands received from the opponent (or the persona's copy) into the main history.
    void PullReceivedCommands();
    // 7 -> 1 -> 2 -> 5 -> 4 -> 6; 0 for any other phase.
    static int32_t GetNextPhase(int32_t phase);

    // ---- Commands and their events (command_pipeline.cpp) ---------------------------------------------
    // Takes the command: appends it to the main history or, refused, deletes it.
    void AddCommand(XBasicCmdPtr cmd);
    // Applies the pending command of the main history; an own command is sent to whoever sees it.
    void ApplyPendingCommand();
    // Shows an event; the caller keeps it.
    void ShowEvent(const XViewEvent& ev);
    // Queues a scenario event to be told and fires it in the scenario script.
    void PostScriptEvent(const XScriptEvent& ev);
    // Chooses, queues and returns a sound kind of the group; 775 for none.
    int32_t PickSoundVariant(int32_t group);

    // ---- Notices of the opponent's moves (event_notices.cpp) -------------------------------------------
    // The scenario events waiting to be told.
    const std::vector<XScriptEvent>& PendingEvents() const { return pendingEvents_; }
    bool HasPendingEvents() const { return !pendingEvents_.empty(); }
    void ClearPendingEvents() { pendingEvents_.clear(); }
    // Empties the pending scenario events up to the first that tells something: flags rise over
    // newly disclosed capitals, the country's owner display is refreshed and its notice shown.
    // The answer of the tip shown, or 0.
    int32_t ShowEventNotices();

    // ---- The camera of the playback (close_camera_choice.cpp) ------------------------------------------
    // The look-at point of a command and the camera heights above it in which it is worth seeing;
    // false for commands that have none.
    bool GetCommandCameraTarget(float point[3], float* nearHeight, float* farHeight,
                                const XBasicCmd* cmd) const;
    // The close camera chosen for a fire about to be shown: 1 (fly close) or 4 (frame both), else
    // the state word stays.
    int32_t ChooseCloseCamera(const XBasicCmd& cmd);
    // One step of a close camera in state 1, 2, 4 or 5 (2 and 5 apply the command); 1.
    int RunCloseCamera(const XBasicCmd& cmd);
    // State 3: the camera flies back to where it was and the playback takes its pace again.
    void FlyCameraBack();

private:
    // The running game, asked anew each time: a modal wait may leave it.
    XGameData* Game() const;

    XScreenPieces screen_;
    XPlaybackState state_;
    std::vector<XScriptEvent> pendingEvents_;
    // Process-wide: kept from one screen to the next.
    static XPlaybackGlobals globals_;
};
