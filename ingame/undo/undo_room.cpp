// The undo room's own state: the busy ways, the phase snapshot and the partners.
#include "ingame/undo/undo_room.h"

#include "core/base/streams/memory_stream.h"
#include "core/base/user_data/log.h"
#include "ingame/undo/undo_partners.h"
#include "ingame/undo/undo_screen.h"
#include "model/game_data.h"
#include "model/scenario/event_regions.h"

// Guards the undo against running twice and keeps the state from which a phase is made again.
// XBusy raises the flag of one way and lowers it on release; the flags are not counters, so holds
// of the same way must not nest. TakeSnapshot must come before RestoreSnapshot, which reads the
// same parts in the same order.
XUndoRoom::XBusy::XBusy(XUndoRoom& room, XWay way) : room_(room), way_(way) {
    room_.SetBusy(way_, true);
}

XUndoRoom::XBusy::~XBusy() {
    Release();
}

// After an early call the destructor comes here again and sets the flag to false once more.
void XUndoRoom::XBusy::Release() {
    room_.SetBusy(way_, false);
}

XUndoRoom::XUndoRoom(XUndoScreen& screen)
    : steps_(screen), views_(screen), marks_(screen), countries_(screen), panels_(screen) {}
XUndoRoom::~XUndoRoom() = default;

void XUndoRoom::SetBusy(XWay way, bool busy) {
    (way == XWay::kUnit ? unitBusy_ : phaseBusy_) = busy;
}

void XUndoRoom::TakeSnapshot(XGameData& game) {
    snapshot_ = std::make_unique<XMemoryStream>(kSnapshotBytes);
    const bool written = game.GetCountries().Write(*snapshot_) && game.GetUnitStore().Write(*snapshot_) &&
                         WriteEventRegions(*snapshot_);
    if (!written) LogError("XGameMain::TakePhaseSnapshot: the snapshot could not be written");
}

void XUndoRoom::RestoreSnapshot(XGameData* game) {
    if (!game || !snapshot_) {
        LogError("XGameMain::RestorePhaseSnapshot: no snapshot to restore");
        return;
    }
    XMemoryStream& stream = *snapshot_;
    // Rewinding before each read lets one snapshot serve several undos in the same phase.
    stream.Seek(0, 0);
    XCountryList& countries = game->GetCountries();
    const bool countriesRead = countries.Read(stream);
    countries.CollectHexes(*game);
    const bool unitsRead = game->GetUnitStore().Load(&stream);
    const bool regionsRead = ReadEventRegions(stream);
    if (!countriesRead || !unitsRead || !regionsRead)
        LogError("XGameMain::RestorePhaseSnapshot: the snapshot could not be read back");
}

void XUndoRoom::Reset() {
    DropSnapshot();
    unitBusy_ = false;
    phaseBusy_ = false;
}

void XUndoRoom::DropSnapshot() {
    snapshot_.reset();
}

XUndoPartners& XUndoRoom::Partners() {
    // One plain set serves all rooms; it can be shared because the panels come with each call.
    static XScreenUndoPartners plain;
    return partners_ ? *partners_ : plain;
}
