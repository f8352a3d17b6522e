// The screen's side of the phase snapshot: the room keeps it, the screen drops the scenario events
// the commands applied after a restore make again.
#include "ingame/undo/undo_room.h"
#include "ingame/undo/undo_steps.h"
#include "script/scenario/scenario_events.h"

void XUndoRoom::TakePhaseSnapshot() {
    XGameData* game = steps_.Game();
    if (!game) {
        DropSnapshot();
        return;
    }
    TakeSnapshot(*game);
}

void XUndoRoom::RestorePhaseSnapshot() {
    // Both are made again by the commands applied after the restore.
    steps_.ClearPendingScriptEvents();
    gFiredScenarioEvents.clear();
    RestoreSnapshot(steps_.Game());
}
