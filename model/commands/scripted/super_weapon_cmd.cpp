/*
 * Strikes a hex and its neighbours, damaging each unit found there and listing its id for the
 * scenario script. A refused strike returns before the list is touched, so the previous victims
 * stay.
 */
#include "model/commands/scripted/super_weapon_cmd.h"

#include "core/base/log.h"
#include "model/commands/script_line.h"
#include "model/game_data.h"
#include "model/game_view.h"
#include "model/grid/hex_grid.h"
#include "model/serial_io.h"
#include "model/unit.h"
#include "model/view_event.h"

// Starts as a lone 0, so a reader finds a terminated, empty list before the first strike.
std::vector<int32_t> gGreenDevilVictims{0};

int XSuperWeaponCmd::CanBeMade() const {
    return serial::IsSanePos({fields_[0], fields_[1]}) ? 1 : 0;
}

int XSuperWeaponCmd::Apply(bool show) {
    XGameData* game = GetOwner();
    if (!game) return 0;
    if (!CanBeMade()) {
        LogErrorOnScreen("Super Weapon command cannot be executed.");
        return 0;
    }
    const XPOS centre{fields_[0], fields_[1]};
    gGreenDevilVictims.clear();
    XPosList hexes;
    // Rings 0 to 1 are the centre and its six neighbours, seven hexes at most; those off the map
    // are skipped below.
    game->GetGrid().CollectRings(centre, 0, 1, hexes);
    for (const XPOS& p : hexes) {
        if (!game->GetGrid().IsValidPos(p)) continue;
        XUnit* unit = game->GetUnitAt(p);
        if (!unit) continue;
        gGreenDevilVictims.push_back(unit->id);
        ApplyDamage(*unit, 3, show);
    }
    gGreenDevilVictims.push_back(0);
    XGameView* view = GetGameView();
    if (show && view) view->ShowEvent(XViewEvent(3, 6666, 0, centre.x, centre.y, 889, 0, 0, 1.0f));
    LogDebug("GREEN DEVIL: (%d, %d)", centre.x, centre.y);
    return 1;
}

int XSuperWeaponCmd::ToScript(XStream& out) const {
    return WriteScriptLine(out, "GreenDevil(%d, %d)\r\n", fields_[0], fields_[1]);
}
