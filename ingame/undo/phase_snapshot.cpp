// The screen's side of the phase snapshot: the room keeps it, the screen drops the scenario events
// the commands applied after a restore make again.
#include "ingame/game_main.h"
#include "ingame/undo/undo_room.h"
#include "script/scenario/scenario_events.h"

void XGameMain::SetUndoPartners(XUndoPartners* partners) {
    undoRoom.SetPartners(partners);
}

XUndoPartners& XGameMain::UndoPartners() {
    return undoRoom.Partners();
}

void XGameMain::TakePhaseSnapshot() {
    if (!game) {
        undoRoom.DropSnapshot();
        return;
    }
    undoRoom.TakeSnapshot(*game);
}

void XGameMain::RestorePhaseSnapshot() {
    // Both are made again by the commands applied after the restore.
    pendingScriptEvents.clear();
    gFiredScenarioEvents.clear();
    undoRoom.RestoreSnapshot(game.get());
}
