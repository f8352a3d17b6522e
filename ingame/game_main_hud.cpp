// The screen's side of the HUD room: the replay bar the front end resumes, and what the room asks
// of the screen.
#include "ingame/clicks/selection_state.h"
#include "ingame/game_main.h"
#include "ingame/hud/hud_panels.h"
#include "ingame/hud/room/hud_room.h"
#include "ingame/phases/phase_flow_state.h"
#include "ingame/pipeline/pipeline_room.h"
#include "ingame/undo/undo_room.h"

void XGameMain::ResumeReplayBar() {
    hud->ResumeCombatSpeed();
}

void XGameMain::RelayoutHeader() {
    hudRoom.LayoutHeader();
}

int32_t XGameMain::CameraState() const {
    return pipelineRoom.CameraState();
}

bool XGameMain::IsUndoBusy() const {
    return undoRoom.IsBusy();
}

int32_t XGameMain::SelectedUnit() const {
    return selection.selectedUnit;
}

bool XGameMain::IsEndingTurn() const {
    return turnEnd.endingTurn != 0;
}

void XGameMain::ClearThreatMarks() {
    MarkThreateningUnits(XPOS(-1, -1));
}
