// Unit models: re-placed at once or queued with what depends on them, removed, rebuilt as a
// whole.
#include "ingame/board/unit_views.h"

#include <vector>

#include "ingame/board/board_room.h"
#include "ingame/board/board_screen.h"
#include "ingame/view/battlefield_view.h"
#include "model/game_data.h"
#include "model/units/unit_roles.h"

namespace {

// Same number as the last unit type a capital may have in the capital views, but here it marks the
// type that is never drawn.
constexpr int32_t kUnitViewBaseType = 99;
constexpr int32_t kUnitViewAircraftClass = 4;

// Bases never get a model; a shot-down aircraft keeps none.
bool HasNoUnitModel(const XUnit& unit) {
    // Hit points matter only for the aircraft class: any other unit at 0 still gets its model.
    return unit.GetType() == kUnitViewBaseType || (unit.GetMoveClass() == kUnitViewAircraftClass && unit.hitPoints <= 0);
}

XViewEvent UnitSetupEvent(const XUnit& unit) {
    const int32_t maximum = unit.type.HP;
    // The share of hit points left, for example 30 of 40 gives 0.75. A type with a maximum of 0
    // yields 0 instead of a division by zero.
    const float value = maximum > 0 ? static_cast<float>(unit.hitPoints) / static_cast<float>(maximum) : 0.0f;
    XViewEvent e(kViewEventSetup, unit.id, unit.baseId, unit.pos.x, unit.pos.y, unit.GetType(), unit.facing.x,
                 unit.facing.y, value);
    e.values[0] = maximum;
    return e;
}

}  // namespace

// With now, only this unit's model is played and its surroundings are left alone. Otherwise
// nothing changes on screen until FlushViewRefreshes runs.
void XBoardRoom::RefreshUnitView(XUnit* unit, bool now) {
    XGameData* const game = screen_.Game();
    if (!unit || !game || HasNoUnitModel(*unit)) return;
    if (now) {
        if (XBattlefieldView* view = GetBattlefieldView()) view->PlayEvent(UnitSetupEvent(*unit));
        return;
    }
    QueueViewRefresh({unit->id, kRefreshPlaceUnit, 0});
    // A unit sitting empty in a base or carrier: what the base carries depends on the base.
    const XUnit* holder = unit;
    // A unit with cargo stays its own holder even inside a base, so its own passengers are
    // followed. An empty one in a base passes the role to the base, and the loop then covers its
    // neighbours there too.
    if (unit->GetCargoCount() == 0 && unit->baseId != 0) {
        if (XUnit* base = game->GetUnit(unit->baseId)) {
            QueueViewRefresh({base->id, kRefreshPlaceUnit, 0});
            holder = base;
        }
    }
    const bool combat = IsCombatPhaseRecorded();
    std::vector<XFireRecord> shots;
    for (int slot = 0; slot < kCargoSlots; ++slot) {
        const int32_t carried = holder->GetCargo(slot);
        if (carried == 0) continue;
        // The unit itself can be queued a second time here as its base's cargo. That is harmless,
        // as the flush handles each object once.
        QueueViewRefresh({carried, kRefreshPlaceUnit, 0});
        game->GetMainHistory().CollectFires(carried, shots);
        for (const XFireRecord& shot : shots) {
            QueueViewRefresh({shot.target, kRefreshPlaceUnit, 0});
            int32_t key = 0;
            // Targets are queued in any phase, their arrows only in combat.
            if (combat && FireArrowKeyOf(shot, &key)) QueueViewRefresh({key, kRefreshPlaceArrow, 0});
        }
    }
}

void XBoardRoom::RefreshAllUnitViews() {
    XGameData* const game = screen_.Game();
    if (!game) return;
    // Corrections still waiting are dropped, queued removals included, before every unit is queued
    // afresh.
    ClearViewRefreshQueue();
    for (const auto& [id, unit] : game->GetUnitStore().Units()) RefreshUnitView(unit.get(), false);
    FlushViewRefreshes();
}

// Takes any object id without checking it, which is why capitals can be removed through it.
void XBoardRoom::RemoveUnitModel(int32_t objectId) {
    if (XBattlefieldView* view = GetBattlefieldView()) view->PlayEvent(XViewEvent(kViewEventUnitRemoved, objectId, 0));
}

void XBoardRoom::RemoveUnitView(int32_t id, bool now) {
    XGameData* const game = screen_.Game();
    // The check stands before both paths, so a capital's model is removed neither now nor later.
    // Without a game it cannot be made, and an immediate removal goes ahead.
    if (game && game->IsCountryUid(id)) return;
    if (now) {
        RemoveUnitModel(id);
        return;
    }
    QueueViewRefresh({id, kRefreshRemoveUnit, 0});
}
