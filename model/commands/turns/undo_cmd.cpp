/*
 * Passes an undo request to the command screen of the owning game; without a screen it does
 * nothing and still succeeds.
 */
#include "model/commands/turns/undo_cmd.h"

#include "model/commands/command_screen.h"
#include "model/serial_io.h"

int XCmdUndo::Read(XStream& body) {
    // Up to version 4 weapon_ keeps its constructed value, by default -1, which makes Apply undo
    // the whole unit.
    if (serial::ReadI32(body, unitId_) && version_ > 4) serial::ReadI32(body, weapon_);
    return 1;
}

bool XCmdUndo::WriteBody(XStream& body) const {
    if (!serial::WriteI32(body, unitId_)) return false;
    return version_ <= 4 || serial::WriteI32(body, weapon_);
}

int XCmdUndo::Apply(bool show) {
    XCommandScreen* screen = GetCommandScreenFor(GetOwner());
    if (!screen) return 1;
    if (unitId_ <= 0) {
        screen->RewindPhase(unitId_, 1, show);
    } else if (weapon_ == -1) {
        screen->UndoUnit(unitId_, false, show);
    } else {
        screen->UndoFire(unitId_, weapon_, show);
    }
    return 1;
}
