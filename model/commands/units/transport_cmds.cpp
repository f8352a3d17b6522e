/*
 * Carries out boarding, unloading and changing carriers. Each Apply calls its own CanBeMade first,
 * which proves that the units named in fields_ exist, and then dereferences the lookups without
 * testing again. XUnit makes the actual change through Board, Unload or ChangeCarrier, with the
 * view event, the hex notice and the log line placed around it. In all three commands field 0 is
 * the carrier that acts and field 1 the unit; a reload keeps the old carrier in field 2.
 */
#include "model/commands/units/transport_cmds.h"

#include "core/base/log.h"
#include "core/base/string_helpers.h"
#include "model/commands/script_line.h"
#include "model/game_data.h"
#include "model/game_view.h"
#include "model/grid/hex_grid.h"
#include "model/unit.h"
#include "model/view_event.h"

namespace {

// Returned by value, so the c_str() of the temporary stays valid until the log call it is passed
// to has ended.
std::string NameOf(const XUnit& unit) {
    return WStringToString(unit.GetDisplayName());
}

}  // namespace

int XLoadCmd::CanBeMade() const {
    XGameData* game = GetOwner();
    if (!game) return 0;
    const XUnit* carrier = game->GetUnit(fields_[0]);
    const XUnit* unit = game->GetUnit(fields_[1]);
    // A unit already aboard a carrier is refused here; going from carrier to carrier is the work
    // of XReloadCmd.
    return carrier && unit && !unit->carried && CanUnitBoard(*carrier, *unit) ? 1 : 0;
}

int XLoadCmd::Apply(bool show) {
    if (!CanBeMade()) return 0;
    XGameData& game = *GetOwner();
    XUnit& carrier = *game.GetUnit(fields_[0]);
    XUnit& unit = *game.GetUnit(fields_[1]);
    // Taken before Board, because the notice, the log and BoardingHex() need the hex the unit
    // left.
    boardingHex_ = unit.pos;
    XGameView* view = GetGameView();
    // Shown before the unit boards, while it still stands on its hex.
    if (show && view) {
        view->ShowEvent(XViewEvent(16, unit.id, carrier.id, carrier.pos.x, carrier.pos.y,
                                   static_cast<int32_t>(unit.type.unit_res_id), 0, 0, 1.0f));
    }
    unit.Board(carrier);
    // The null unit tells that nobody entered: the hex was left.
    OnHexEntered(boardingHex_, nullptr, show);
    LogDebug("LOAD %s (%d) to %s (%d), (%d, %d) -> (%d, %d)", NameOf(unit).c_str(), unit.id,
             NameOf(carrier).c_str(), carrier.id, boardingHex_.x, boardingHex_.y, carrier.pos.x,
             carrier.pos.y);
    return 1;
}

int XUnloadCmd::CanBeMade() const {
    XGameData* game = GetOwner();
    if (!game) return 0;
    const XUnit* carrier = game->GetUnit(fields_[0]);
    const XUnit* unit = game->GetUnit(fields_[1]);
    return carrier && unit && game->CanUnload(carrier, unit, fields_[2], fields_[3]) ? 1 : 0;
}

int XUnloadCmd::Apply(bool show) {
    if (!CanBeMade()) return 0;
    XGameData& game = *GetOwner();
    XUnit& carrier = *game.GetUnit(fields_[0]);
    XUnit& unit = *game.GetUnit(fields_[1]);
    const XPOS target{fields_[2], fields_[3]};
    unit.Unload(carrier, target);
    // The facing follows from the carrier's hex and the target, whatever the unit faced before.
    unit.facing = XHexGrid::MirrorPoint(carrier.pos, target);
    XGameView* view = GetGameView();
    if (show && view)
        view->ShowEvent(XViewEvent(17, unit.id, carrier.id, target.x, target.y, carrier.id, 0, 0, 1.0f));
    // Comes after the move, so whatever reacts to the entry finds the unit on the target with its
    // facing set.
    OnHexEntered(target, &unit, show);
    LogDebug("UNLOAD %s (%d) to (%d, %d) from %s (%d)", NameOf(unit).c_str(), unit.id, target.x, target.y,
             NameOf(carrier).c_str(), carrier.id);
    return 1;
}

int XReloadCmd::CanBeMade() const {
    XGameData* game = GetOwner();
    if (!game) return 0;
    const XUnit* next = game->GetUnit(fields_[0]);
    const XUnit* unit = game->GetUnit(fields_[1]);
    const XUnit* old = game->GetUnit(fields_[2]);
    // The old carrier is taken from the command, so CanReload gets it together with the new one
    // and the unit.
    return next && unit && old && game->CanReload(next, old, unit) ? 1 : 0;
}

int XReloadCmd::Apply(bool show) {
    if (!CanBeMade()) return 0;
    XGameData& game = *GetOwner();
    XUnit& next = *game.GetUnit(fields_[0]);
    XUnit& unit = *game.GetUnit(fields_[1]);
    XUnit& old = *game.GetUnit(fields_[2]);
    XGameView* view = GetGameView();
    if (show && view)
        view->ShowEvent(XViewEvent(21, unit.id, next.id, next.pos.x, next.pos.y, old.id, 0, 0, 1.0f));
    // No hex is entered or left, so there is no OnHexEntered call here.
    unit.ChangeCarrier(old, next);
    LogDebug("RELOAD %s (%d) from %s (%d) to %s (%d)", NameOf(unit).c_str(), unit.id, NameOf(old).c_str(),
             old.id, NameOf(next).c_str(), next.id);
    return 1;
}

int XLoadCmd::ToScript(XStream& out) const {
    return WriteScriptLine(out, "LoadUnit(%d, %d)\r\n", fields_[0], fields_[1]);
}

int XUnloadCmd::ToScript(XStream& out) const {
    return WriteScriptLine(out, "UnloadUnit(%d, %d, %d, %d)\r\n", fields_[0], fields_[1], fields_[2],
                           fields_[3]);
}

int XReloadCmd::ToScript(XStream& out) const {
    // The script order is unit, old carrier, new carrier, unlike the stored order: fields 7, 3, 5
    // give ReloadUnit(3, 5, 7).
    return WriteScriptLine(out, "ReloadUnit(%d, %d, %d)\r\n", fields_[1], fields_[2], fields_[0]);
}
