// The phase snapshot: the countries, the units and the event regions at the point from which the
// main history's commands are applied again whenever something is taken back.
#include <memory>

#include "core/base/streams/memory_stream.h"
#include "core/base/user_data/log.h"
#include "ingame/game_main.h"
#include "ingame/undo/undo_partners.h"
#include "ingame/undo/undo_state.h"
#include "model/game_data.h"
#include "model/scenario/event_regions.h"
#include "script/scenario/scenario_events.h"

void XGameMain::SetUndoPartners(XUndoPartners* partners) {
    undoState.undoPartners = partners;
}

XUndoPartners& XGameMain::UndoPartners() {
    static XUndoPartners plain;
    return undoState.undoPartners ? *undoState.undoPartners : plain;
}

void XGameMain::TakePhaseSnapshot() {
    undoState.phaseSnapshot.reset();
    if (!game) return;
    undoState.phaseSnapshot = std::make_unique<XMemoryStream>(kPhaseSnapshotBytes);
    const bool written = game->GetCountries().Write(*undoState.phaseSnapshot) &&
                         game->GetUnitStore().Write(*undoState.phaseSnapshot) &&
                         WriteEventRegions(*undoState.phaseSnapshot);
    if (!written) LogError("XGameMain::TakePhaseSnapshot: the snapshot could not be written");
}

void XGameMain::RestorePhaseSnapshot() {
    // Both are made again by the commands applied after the restore.
    pendingScriptEvents.clear();
    gFiredScenarioEvents.clear();
    if (!game || !undoState.phaseSnapshot) {
        LogError("XGameMain::RestorePhaseSnapshot: no snapshot to restore");
        return;
    }
    XMemoryStream& stream = *undoState.phaseSnapshot;
    stream.Seek(0, 0);
    XCountryList& countries = game->GetCountries();
    const bool countriesRead = countries.Read(stream);
    countries.CollectHexes(*game);
    const bool unitsRead = game->GetUnitStore().Load(&stream);
    const bool regionsRead = ReadEventRegions(stream);
    if (!countriesRead || !unitsRead || !regionsRead)
        LogError("XGameMain::RestorePhaseSnapshot: the snapshot could not be read back");
}
