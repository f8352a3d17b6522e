/*
 * Sets up and resets the playback's state and keeps the origin of a close camera. The one screen
 * object is bound as six separate interfaces; state_ belongs to a room, while globals_ outlives
 * it.
 */
#include "ingame/pipeline/pipeline_room.h"

#include "ingame/pipeline/pipeline_screen.h"

XPlaybackGlobals XPipelineRoom::globals_;

XPipelineRoom::XPipelineRoom(XPipelineScreen& screen)
    : screen_{screen, screen, screen, screen, screen, screen} {}

void XPipelineRoom::Reset() {
    globals_.observerCatchUp = 0;
    state_.playbackPaused = 0;
    state_.nextCommandTime = 0.0f;
    state_.cameraState = kCameraIdle;
}

int32_t XPipelineRoom::AimAt(const XBasicCmd& cmd) {
    // Compares addresses, not contents: after two counted flights the same command gives 2, and
    // another command gives 0.
    if (state_.flownCommand != &cmd) {
        state_.flownCommand = &cmd;
        state_.flightsToCommand = 0;
    }
    return state_.flightsToCommand;
}

void XPipelineRoom::SetCloseCameraOrigin(const float position[3], const float angles[3], float pace,
                                         int32_t unit) {
    for (int i = 0; i < 3; ++i) {
        globals_.closeCameraPosition[i] = position[i];
        globals_.closeCameraAngles[i] = angles[i];
    }
    globals_.closeCameraPace = pace;
    globals_.closeCameraUnit = unit;
}

XGameData* XPipelineRoom::Game() const {
    return screen_.stage.Game();
}
