/*
 * Closing a turn works on the whole game of the owner: countries first, then the unit store, then
 * the capitals' strips. Apply reports success even when no log line is written. ToScript changes
 * nothing and numbers the turn with the same count as the log.
 */
#include "model/commands/turns/end_turn_cmd.h"

#include "core/base/log.h"
#include "model/commands/script_line.h"
#include "model/country_list.h"
#include "model/game_data.h"
#include "model/history/history.h"
#include "model/unit_store.h"

int XEndTurnCmd::Apply(bool) {
    XGameData* game = GetOwner();
    if (!game) return 0;
    const int32_t side = Side();
    game->GetCountries().ForEachCountry([side](XCountry& c) {
        if (c.CanRaiseGuerilla(side)) c.guerillaMoney = 0;
    });
    // The dead go before the refill, so the loop below runs over the units left in the store.
    game->GetUnitStore().RemoveDead(false);
    for (const auto& [unitId, unit] : game->GetUnitStore().Units()) {
        // Units of type 43 and above keep their move points and strip state.
        if (unit->type.type >= 43) continue;
        unit->movesLeft = unit->type.MP;
        unit->stripState.fill(0);
    }
    // The capitals' strips: planes that landed this turn may take off again.
    game->GetCountries().ForEachCountry([](XCountry& c) { c.stripMarks.fill(0); });
    // Counting the turns walks the histories: only for a log that takes debug lines.
    if (!gLog || (gLogMask & 1) == 0) return 1;
    LogDebug("============================================ END TURN %d of %s",
             game->CountEndTurns(Side(), true, true), Side() == 1 ? "REDS" : "GREENS");
    LogDebug(" ");
    return 1;
}

int XEndTurnCmd::ToScript(XStream& out) const {
    const int32_t turns = GetOwner() ? GetOwner()->CountEndTurns(Side(), true, true) : 0;
    // Side 1 prints as REDS and any other value, the default -1 included, as GREENS.
    return WriteScriptLine(out, "RemoveDead()\r\n\r\n--End of Turn %d of %s\r\n\r\n", turns,
                           Side() == 1 ? "REDS" : "GREENS");
}
