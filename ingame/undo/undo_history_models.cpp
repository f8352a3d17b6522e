// Taking every model the game's commands can have made out of the 3D view (before skipping,
// restarting and loading, which rebuild the view from scratch).
#include <algorithm>
#include <vector>

#include "ingame/undo/undo_marks.h"
#include "ingame/undo/undo_partners.h"
#include "ingame/undo/undo_room.h"
#include "ingame/undo/undo_steps.h"
#include "ingame/view/battlefield_view.h"
#include "model/game_data.h"
#include "model/history/history.h"
#include "model/units/unit_roles.h"

// Sends the view one removal event after another, per country for its UID plus one and for the
// units in its capital's cargo, then for the units the setup commands of the main and the previous
// history name. The fire arrows and the dynamic geometry go last. The game is only read, so its
// units and histories stay as they are.
void XUndoRoom::RemoveHistoryModels() {
    XGameData* game = steps_.Game();
    XBattlefieldView* view = GetBattlefieldView();
    if (!game || !view) return;
    game->GetCountries().ForEachCountry([&](XCountry& country) {
        const int32_t uid = country.GetUid();
        view->PlayEvent(XViewEvent(kViewEventUnitRemoved, uid + 1, 0));
        const XUnit* capital = game->GetUnit(uid);
        // The count is capped at kCargoSlots so that GetCargo is not asked for a slot past the
        // last.
        const int32_t held = std::min(game->CountUnitsInCapital(country.id), static_cast<int32_t>(kCargoSlots));
        for (int slot = 0; capital && slot < held; ++slot)
            view->PlayEvent(XViewEvent(kViewEventUnitRemoved, capital->GetCargo(slot), 0));
    });
    std::vector<int32_t> ids;
    game->GetMainHistory().CollectSetupUnitIds(ids);
    game->GetPreviousHistory().CollectSetupUnitIds(ids);
    marks_.RemoveAllFireArrows();
    // Ids that are country UIDs are passed over, so this loop sends no removal for a capital
    // itself.
    for (int32_t id : ids)
        if (!game->IsCountryUid(id)) view->PlayEvent(XViewEvent(kViewEventUnitRemoved, id, 0));
    Partners().RemoveDynamicGeometry();
}
