/*
 * Turns a kind number into a country's alliance state. Apply checks the fields, finds or creates
 * the country and enables it, then the switch sets the fields of that kind. The lambdas hold the
 * states that come in a pair, one for each side.
 */
#include "model/commands/scripted/alliance_cmd.h"

#include "core/base/log.h"
#include "model/country_list.h"
#include "model/game_data.h"

int XAllianceCmd::CanBeMade() const {
    return CountryId() >= 1 && CountryId() <= kMaxCountryId && Kind() >= 0 && Kind() <= 9;
}

int XAllianceCmd::Apply(bool) {
    XGameData* game = GetOwner();
    // CanBeMade is asked again here so that an id outside the range never reaches Create below.
    if (!game || !CanBeMade()) {
        LogErrorOnScreen("XAllianceCmd::Apply: country %d, kind %d refused", CountryId(), Kind());
        return 0;
    }
    XCountry* c = game->GetCountry(CountryId());
    if (!c) c = game->GetCountries().Create(CountryId());
    if (!c) return 0;
    c->disabled = 0;
    auto disclosedAlly = [c](int32_t side) {
        c->allianceSide = side;
        c->capitalOwnerSide = side;
        c->disclosed = 1;
        c->disclosureMoney = 0;
    };
    // The country keeps its ally while the other side holds the capital: kind 6 gives allianceSide
    // 2, with conqueror, invader and capital owner all 1.
    auto conquered = [c](int32_t ally, int32_t conqueror) {
        c->allianceSide = ally;
        c->conquerorSide = conqueror;
        c->invaderSide = conqueror;
        c->guerillaMoney = 0;
        c->contribution = 0;
        c->capitalOwnerSide = conqueror;
        c->disclosed = 1;
        c->disclosureMoney = 0;
    };
    // The country stays neutral and undisclosed: kind 8 leaves allianceSide 0, with invader and
    // capital owner 2.
    auto invadedNeutral = [c](int32_t invader) {
        c->allianceSide = 0;
        c->disclosed = 0;
        c->contribution = 0;
        c->guerillaMoney = 0;
        c->invaderSide = invader;
        c->capitalOwnerSide = invader;
        c->disclosureMoney = 0;
    };
    switch (Kind()) {
        case 0:
            // Undoes the enabling above; the other fields keep their values.
            c->disabled = 1;
            break;
        case 1:
            disclosedAlly(2);
            break;
        case 2:
            c->allianceSide = 2;
            c->disclosed = 0;
            break;
        case 3:
            disclosedAlly(1);
            break;
        case 4:
            c->allianceSide = 1;
            c->disclosed = 0;
            break;
        case 5:
            c->allianceSide = 0;
            c->disclosed = 0;
            c->contribution = 0;
            c->disclosureMoney = 0;
            break;
        case 6:
            conquered(2, 1);
            break;
        case 7:
            conquered(1, 2);
            break;
        case 8:
            invadedNeutral(2);
            break;
        case 9:
            invadedNeutral(1);
            break;
        // Not reached, since CanBeMade has limited the kind to 0..9.
        default:
            return 0;
    }
    return 1;
}
