/*
 * Gives a country's capital to a side, leaving its alliance fields alone.
 */
#include "model/commands/scripted/change_cap_color_cmd.h"

#include "core/base/log.h"
#include "model/commands/command_screen.h"
#include "model/game_data.h"

int XChangeCapColorCmd::Apply(bool show) {
    XCountry* c = GetOwner() ? GetOwner()->GetCountry(CountryId()) : nullptr;
    if (!c) {
        LogErrorOnScreen("XChangeCapColorCmd::Apply: no country %d", CountryId());
        return 0;
    }
    c->capitalOwnerSide = Side();
    // Posted after the owner is set, so a handler finds the new one.
    PostScriptEventFor(GetOwner(), kScriptEventControlChanged, CountryId(), 1, show, 0);
    return 1;
}
