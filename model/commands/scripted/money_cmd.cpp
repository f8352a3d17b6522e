/*
 * Sets country money by slot number. Slots 0 to 6 each store the value in one field; slot 7
 * ignores it and writes a conquest state.
 */
#include "model/commands/scripted/money_cmd.h"

#include "core/base/log.h"
#include "model/country_list.h"
#include "model/game_data.h"
#include "model/sides.h"

int XMoneyCmd::Apply(bool) {
    XCountry* c = GetOwner() ? GetOwner()->GetCountry(CountryId()) : nullptr;
    if (!c) {
        LogErrorOnScreen("XMoneyCmd::Apply: no country %d", CountryId());
        return 0;
    }
    const int32_t v = Value();
    switch (Slot()) {
        case 0:
            c->resources = v;
            break;
        case 1:
            c->totalRevenue = v;
            break;
        case 2:
            c->revenueDose = v;
            break;
        case 3:
            c->contribution = v;
            break;
        case 4:
            c->guerillaMoney = v;
            break;
        case 5:
            c->disclosureMoney = v;
            break;
        case 6:
            c->bank = v;
            break;
        case 7:
            c->contribution = 0;
            // Conqueror and invader both become the side opposite the country's ally.
            // capitalOwnerSide stays as it is, unlike in the conquest kinds of XAllianceCmd.
            c->conquerorSide = OppositeSide(c->allianceSide);
            c->invaderSide = OppositeSide(c->allianceSide);
            c->guerillaMoney = 0;
            c->disclosureMoney = 0;
            c->disclosed = 1;
            break;
        // An unknown slot changes nothing, yet the command still reports 1.
        default:
            break;
    }
    return 1;
}
