// The decisive balance: against a built-in opponent a long game is decided when one side has
// outgrown the other both in living units and in money.
#include <cstdint>

#include "model/game_data.h"
#include "model/sides.h"

namespace {

// Turns of side 1 that must have ended before a balance may decide the game.
constexpr int32_t kTurnsBeforeDecisiveBalance = 9;
// Unit types 0..42 are the units that fight; bases and other objects stand above.
constexpr int32_t kFightingTypeLimit = 43;

struct XSideStrength {
    int64_t units = 0;
    int64_t money = 0;
};

// At least twice the other's units and twice its money. A side with nothing has no lead to show,
// however little the other has.
bool Outgrows(const XSideStrength& own, const XSideStrength& other) {
    if (own.units == 0 && own.money == 0) return false;
    return own.units >= 2 * other.units && own.money >= 2 * other.money;
}

}  // namespace

int32_t XGameData::CheckDecisiveBalance() const {
    if (previousHistory_->CountEndTurns(1, false) <= kTurnsBeforeDecisiveBalance) return 0;
    XSideStrength sides[3];
    for (const auto& [id, unit] : units_->Units()) {
        const int32_t type = unit->GetType();
        if (unit->hitPoints <= 0 || type < 0 || type >= kFightingTypeLimit) continue;
        if (unit->side == 1 || unit->side == 2) ++sides[unit->side].units;
    }
    for (int32_t id = 1; id <= kMaxCountryId; ++id) {
        const XCountry* c = countries_->Get(id);
        if (!c) continue;
        const int32_t control = c->GetCountryControl(*grid_);
        if (control == 1 || control == 2) {
            sides[control].money += static_cast<int64_t>(c->bank) + c->totalRevenue;
        } else if (control == 0 && (c->IsSecretAllyOf(1) || c->IsSecretAllyOf(2))) {
            // An untouched secret ally brings what its disclosure would.
            sides[c->allianceSide].money += static_cast<int64_t>(c->disclosureMoney) + c->totalRevenue;
        }
    }
    const int32_t local = GetLocalSide();
    if (local != 1 && local != 2) return 0;
    const int32_t opponent = OppositeSide(local);
    if (Outgrows(sides[local], sides[opponent])) return 1;
    if (Outgrows(sides[opponent], sides[local])) return 2;
    return 0;
}
