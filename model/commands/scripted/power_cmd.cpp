/*
 * Sets or restores one ability of a unit, or of every unit when the unit id is 0. Apply runs the
 * same step on each chosen unit: SetUnitValue changes the numbers, then a hit point change is
 * shown in the view together with the cargo. An unknown unit id changes nothing and still counts
 * as applied.
 */
#include "model/commands/scripted/power_cmd.h"

#include "core/base/log.h"
#include "model/game_data.h"
#include "model/game_view.h"
#include "model/unit_desc.h"
#include "model/unit_store.h"
#include "model/view_event.h"

void XPowerCmd::SetUnitValue(XUnit& unit, int32_t ability, int32_t value) {
    const UNIT* desc = GetUnitDesc(unit.type.type);
    switch (ability) {
        case 1:
            // A positive value also becomes the unit's own maximum, so after setting 5 a later -1
            // restores 5. Setting 0 leaves the maximum alone, and -1 then brings the old one back.
            if (value > 0) unit.type.HP = value;
            unit.hitPoints = value >= 0 ? value : unit.type.HP;
            // A transport brought to zero takes its cargo down with it; cargo slots holding 0 are
            // empty.
            if (unit.hitPoints == 0 && unit.type.transport > 0) {
                for (int32_t id : unit.cargo) {
                    XUnit* carried = id ? unit.FindUnit(id) : nullptr;
                    if (carried) carried->hitPoints = 0;
                }
            }
            break;
        case 2:
            unit.movesLeft = value >= 0 ? value : unit.type.MP;
            break;
        case 3:
            unit.range = value >= 0 ? value : unit.range;
            break;
        case 5:
            unit.damage = value >= 0 ? value : (desc ? desc->WD : unit.damage);
            break;
        case 6:
            unit.range2 = value >= 0 ? value : unit.range;
            break;
        case 8:
            unit.damage2 = value >= 0 ? value : (desc ? desc->WD2 : unit.damage2);
            break;
        default:
            break;
    }
}

int XPowerCmd::Apply(bool show) {
    XGameData* game = GetOwner();
    if (!game) return 0;
    auto one = [&](XUnit& unit) {
        SetUnitValue(unit, Ability(), Value());
        XGameView* view = GetGameView();
        if (Ability() == 1 && show && view) {
            XViewEvent e(3, unit.id, unit.baseId, unit.pos.x, unit.pos.y,
                         static_cast<int32_t>(unit.type.unit_res_id), unit.facing.x, unit.facing.y, 1.0f);
            e.values[0] = Value();
            view->ShowEvent(e);
            for (int32_t id : unit.cargo) {
                // The cargo is redrawn too, because its hit points may have dropped to zero with
                // the carrier's.
                if (const XUnit* carried = id ? game->GetUnit(id) : nullptr) view->RefreshUnitView(*carried);
            }
        }
    };
    if (UnitId() == 0) {
        for (const auto& [id, unit] : game->GetUnitStore().Units()) one(*unit);
    } else if (XUnit* unit = game->GetUnit(UnitId())) {
        one(*unit);
    }
    LogDebug("POWER: unit = %d, ability = %d, value = %d", UnitId(), Ability(), Value());
    return 1;
}
