/*
 * Closes a side's turn: clears guerilla money where that side could raise it, drops dead units,
 * then refills move points and strips. The script form writes a RemoveDead() call and a line
 * naming the turn.
 */
#include "model/commands/end_turn_cmd.h"

#include "core/base/log.h"
#include "model/commands/script_line.h"
#include "model/country_list.h"
#include "model/game_data.h"
#include "model/history/history.h"
#include "model/unit_store.h"

int XEndTurnCmd::Apply(bool) {
    XGameData* game = GetOwner();
    if (!game) return 0;
    for (int32_t id = 1; id <= kMaxCountryId; ++id) {
        XCountry* c = game->GetCountries().Get(id);
        if (c && c->CanRaiseGuerilla(Side())) c->guerillaMoney = 0;
    }
    // Done before the loop, because removing units while walking the store could invalidate the
    // walk.
    game->GetUnitStore().RemoveDead(false);
    for (const auto& [unitId, unit] : game->GetUnitStore().Units()) {
        // Types from 43 up keep their move points and strip state.
        if (unit->type.type >= 43) continue;
        // There is no side test: units of both sides are refilled, whichever side ended its turn.
        unit->movesLeft = unit->type.MP;
        unit->stripState.fill(0);
    }
    // The capitals' strips: planes that landed this turn may take off again.
    for (int32_t id = 1; id <= kMaxCountryId; ++id) {
        if (XCountry* c = game->GetCountries().Get(id)) c->stripMarks.fill(0);
    }
    LogDebug("============================================ END TURN %d of %s",
             game->CountEndTurns(Side(), true, true), Side() == 1 ? "REDS" : "GREENS");
    LogDebug(" ");
    return 1;
}

int XEndTurnCmd::ToScript(XStream& out) const {
    const int32_t turns = GetOwner() ? GetOwner()->CountEndTurns(Side(), true, true) : 0;
    return WriteScriptLine(out, "RemoveDead()\r\n\r\n--End of Turn %d of %s\r\n\r\n", turns,
                           Side() == 1 ? "REDS" : "GREENS");
}
