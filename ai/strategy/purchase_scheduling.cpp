// The purchases each plan makes with the money it won: by kind and placement mode for the country
// plans (targets first), ships for the naval and support plans, aircraft at capitals for the air
// plans, and upgrades of planned kind-0 purchases to dearer kinds.
#include <algorithm>

#include "ai/base/ai_constants.h"
#include "ai/base/kind_tables.h"
#include "ai/base/script_policy.h"
#include "ai/plans/avia_plan.h"
#include "ai/plans/country_plan.h"
#include "ai/plans/naval_plan.h"
#include "ai/plans/plan_board.h"
#include "ai/plans/support_plan.h"
#include "ai/plans/target.h"
#include "ai/strategy/distributor.h"
#include "ai/strategy/plan_manager.h"
#include "model/countries/country.h"
#include "model/game_data.h"
#include "model/grid/hex_grid.h"
#include "model/grid/hex_neighbours.h"
#include "model/units/unit.h"

namespace {

constexpr int32_t kScheduleLastTurn = 4;
constexpr int32_t kScheduleAircraftKind = 12;
constexpr int32_t kScheduleAircraftAtCapital = 3;

}  // namespace

// Walks turns first, then slots, plans and holders, so money usable now is spent for every plan
// before money of later turns is looked at. For each holder, purchases that are due but still have
// no hex are placed first, and then new ones are bought with the holder's money.
void ai2Distributor::BuyForCountryPlans(int32_t kind, int32_t mode) {
    const int32_t price = ai2KindValue(kind);
    // A price of zero would leave n unchanged in the buying loop below, which could then run
    // without end.
    if (price < 1) return;
    for (int32_t t = 0; t <= kScheduleLastTurn; ++t) {
        for (int32_t s = 0; s < 3; ++s) {
            if (s == kAiSlotDeployment && mode == 3) continue;
            for (const auto& owned : plans_.countryPlans) {
                ai2Plan& plan = *owned;
                std::vector<ai2Target*> holders;
                if (mode != 3) plan.CopyTargets(holders);
                // The null entry stands for the plan itself, which therefore comes after its
                // targets; in mode 3 it is the sole holder.
                holders.push_back(nullptr);
                for (ai2Target* target : holders) {
                    ai2GenericPlan& holder = target ? static_cast<ai2GenericPlan&>(*target) : plan;
                    for (ai2MyVirtualUnit* unit : std::vector<ai2MyVirtualUnit*>(holder.purchases)) {
                        // Purchases for later turns, those already placed and those without a
                        // country are left as they are.
                        if (unit->GetTurn() >= 1 || unit->position != kNoPos || !unit->GetCountry()) continue;
                        unit->disposable = 0;
                        const XPOS hex = ChooseSetupHex(plan, target, *unit->GetCountry(), unit->GetKind(), mode);
                        if (hex != kNoPos) Place(*unit, hex);
                    }
                    for (const auto& [id, count] : CountMoney(holder, s, t, false)) {
                        XCountry* country = game_.GetCountry(id);
                        // The count is taken before anything is bought, so n keeps the running
                        // remainder. With a price of 3 and a count of 7, units are bought at 7 and
                        // at 4, and the remaining 1 ends the loop.
                        int32_t n = count;
                        if (!country || board_.policy.IsPurchaseForbidden(kind, country, s) || n < price) continue;
                        // Asked again before each unit, because the purchase just added to the
                        // plan can change the answer.
                        while (plan.WantsKind(kind, mode)) {
                            const XPOS hex = ChooseSetupHex(plan, target, *country, kind, mode);
                            // The hex is looked for before the unit is made, so a country without
                            // a suitable hex costs no money and leaves no stray purchase behind.
                            if (hex == kNoPos) break;
                            ai2MyVirtualUnit* unit = NewUnit(kind, country, s, t);
                            if (mode == 2) unit->ClearHexChoice();
                            plan.AddResource(*unit);
                            if (target) plan.AssignToTarget(*unit, *target);
                            plan.AssignPaymentToPurchase(*unit, -1);
                            // For later turns the hex merely proves that a place exists now; the
                            // unit stays without a position and reserves nothing.
                            if (t == 0) Place(*unit, hex);
                            n -= price;
                            if (n < price) break;
                        }
                    }
                }
            }
        }
    }
}

// The same turn, slot and plan order as for the country plans, but without targets or modes: the
// plan holds its purchases and money itself. The choose callback supplies the hex, which is the
// one point where naval and support plans differ. As above, a price below 1 must be refused or the
// buying loop might not end.
template <class Plan, class Choose>
void ai2Distributor::BuyForSeaPlans(const std::vector<std::unique_ptr<Plan>>& plans, int32_t kind, Choose choose) {
    const int32_t price = ai2KindValue(kind);
    if (price < 1) return;
    for (int32_t t = 0; t <= kScheduleLastTurn; ++t) {
        for (int32_t s = 0; s < 3; ++s) {
            for (const auto& owned : plans) {
                Plan& plan = *owned;
                for (ai2MyVirtualUnit* unit : std::vector<ai2MyVirtualUnit*>(plan.purchases)) {
                    if (unit->GetTurn() >= 1 || unit->position != kNoPos || !unit->GetCountry()) continue;
                    unit->disposable = 0;
                    const XPOS hex = choose(plan, *unit->GetCountry(), unit->GetKind());
                    if (hex != kNoPos) Place(*unit, hex);
                }
                for (const auto& [id, count] : CountMoney(plan, s, t, false)) {
                    XCountry* country = game_.GetCountry(id);
                    int32_t n = count;
                    if (!country || board_.policy.IsPurchaseForbidden(kind, country, s) || n < price) continue;
                    while (plan.NeedsKind(kind)) {
                        const XPOS hex = choose(plan, *country, kind);
                        if (hex == kNoPos) break;
                        ai2MyVirtualUnit* unit = NewUnit(kind, country, s, t);
                        plan.AddResource(*unit);
                        plan.AssignPaymentToPurchase(*unit, -1);
                        if (t == 0) Place(*unit, hex);
                        n -= price;
                        if (n < price) break;
                    }
                }
            }
        }
    }
}

void ai2Distributor::BuyForNavalPlans(int32_t kind) {
    BuyForSeaPlans(plans_.navalPlans, kind, [this](const ai2NavalPlan& plan, const XCountry& country, int32_t k) {
        return ChooseNavalHex(plan, country, k);
    });
}

void ai2Distributor::BuyForSupportPlans(int32_t kind) {
    BuyForSeaPlans(plans_.supportPlans, kind, [this](const ai2SupportPlan& plan, const XCountry& country, int32_t k) {
        return ChooseSupportHex(plan, country, k);
    });
}

bool ai2Distributor::CapitalTakesAircraft(const XCountry& country, int32_t slot) const {
    if (country.airportClosed != 0 || !game_.GetGrid().IsValidPos(country.capital)) return false;
    const int32_t side = game_.GetLocalSide();
    if (country.capitalOwnerSide == side) return true;
    // A secret ally disclosed in this phase takes its capital for its side at the disclosure.
    return slot == kAiSlotDisclose && country.IsSecretAllyOf(side) && country.capitalOwnerSide == 0;
}

// The per-country tally is cleared once per call and then shared by all slots and air plans, so
// two plans or two slots buying at one capital count against the same limit. Money of turn 0 alone
// is used.
void ai2Distributor::BuyAirUnits() {
    airUnits_.fill(0);
    for (int32_t s = 0; s < 3; ++s) {
        for (const auto& plan : plans_.aviaPlans) {
            for (const auto& [id, count] : CountMoney(*plan, s, 0, true)) {
                XCountry* country = game_.GetCountry(id);
                if (country) BuyAirUnitsForCapital(count, *plan, *country, s);
            }
        }
    }
}

void ai2Distributor::BuyAirUnitsForCapital(int32_t money, ai2AviaPlan& plan, XCountry& country, int32_t slot) {
    const int32_t price = ai2KindValue(kScheduleAircraftKind);
    if (price < 1 || !CapitalTakesAircraft(country, slot)) return;
    const size_t id = static_cast<size_t>(std::clamp(country.id, 0, 254));
    // Both the aircraft bought in this run and the units already standing in the capital use up
    // room. With one of each, 3 - 1 - 1 leaves one purchase, even if the money would pay for two;
    // a result of zero or less buys nothing.
    int32_t n = kScheduleAircraftAtCapital - airUnits_[id] - game_.CountUnitsInCapital(country.id);
    while (money >= price && n > 0) {
        ai2MyVirtualUnit* unit = NewUnit(kScheduleAircraftKind, &country, slot, 0);
        ++airUnits_[id];
        // Up to three aircraft share the capital: it stays out of the reservation grid.
        unit->position = country.capital;
        unit->disposable = 0;
        plan.AddResource(*unit);
        plan.AssignPaymentToPurchase(*unit, -1);
        money -= price;
        --n;
    }
}

// A plan in defence mode accepts any hex for purchases of its own country. Otherwise the six
// neighbours decide: one must belong to a country the opponent controls and one must hold an enemy
// unit with WD above 0, though not necessarily the same one. A single blocked neighbour vetoes the
// hex, whether it is impassable, holds an immobile unit that is not an enemy, or is reserved for
// an immobile purchase.
bool ai2Distributor::CanUpgradeAt(const ai2Plan& plan, const ai2MyVirtualUnit& unit) const {
    if (plan.defenceMode && unit.GetCountry() == &plan.GetCountry()) return true;
    XHexGrid& grid = game_.GetGrid();
    bool blocked = false;
    bool enemy = false;
    bool front = false;
    for (int dir = 0; dir < kHexDirections; ++dir) {
        const XPOS n = HexNeighbour(unit.position, dir);
        if (n.x <= 0 || n.y <= 0 || n.x >= grid.GetWidth() || n.y >= grid.GetHeight()) continue;
        if (grid.GetMoveCostChecked(n.x, n.y, 1) == kAiUnreached) blocked = true;
        if (const XUnit* standing = game_.GetUnitAt(n)) {
            if (!game_.IsEnemyUnit(*standing) && standing->type.MP == 0) blocked = true;
            if (game_.IsEnemyUnit(*standing) && standing->type.WD > 0) enemy = true;
        }
        if (const ai2MyVirtualUnit* reserved = board_.planGrid.At(n))
            if (reserved->GetTypeMP() == 0) blocked = true;
        if (game_.IsControlledByOpponent(game_.GetCountryAt(n))) front = true;
    }
    return front && enemy && !blocked;
}

// Replaces placed kind-0 purchases of this turn and slot with the given kind on the same hex.
// Since the old payment is returned first, the holder needs just the price difference in spare
// money. If kind 0 cost 2 and the new kind 5, spare money of 7 would cover two replacements,
// leaving 4 and then 1.
void ai2Distributor::UpgradeHolder(ai2Plan& plan, ai2Target* target, int32_t kind, int32_t slot) {
    ai2GenericPlan& holder = target ? static_cast<ai2GenericPlan&>(*target) : plan;
    const int32_t extra = ai2KindValue(kind) - ai2KindValue(0);
    std::map<int32_t, int32_t> money = CountMoney(holder, slot, 0, true);
    // Runs over a copy because the body removes purchases from the plan and adds others.
    for (ai2MyVirtualUnit* unit : std::vector<ai2MyVirtualUnit*>(holder.purchases)) {
        if (unit->position == kNoPos || !unit->GetCountry()) continue;
        if (kind == 13 && !CanUpgradeAt(plan, *unit)) continue;
        XCountry* country = unit->GetCountry();
        // The subscript creates a zero entry for a country without money, so such a country fails
        // the test whenever the new kind costs more.
        if (board_.policy.IsPurchaseForbidden(kind, country, slot) || money[country->id] < extra ||
            unit->GetKind() != 0 || unit->GetTurn() > 0 || unit->GetSlot() != slot)
            continue;
        // The dearer kind must be able to stand where the cheaper one was to stand.
        if (!IsPassable(unit->position, kind)) continue;
        ai2MyVirtualUnit* better = NewUnit(kind, country, slot, 0);
        const XPOS hex = unit->position;
        // The old unit must give up its hex and its payment before the new one is paid for and
        // placed; otherwise the hex would still be reserved and the money still tied up.
        Unreserve(*unit);
        plan.RemoveResource(*unit);
        plan.ReturnPurchasePayment(*unit);
        // A purchase that had no choice of hexes passes that restriction on to its replacement.
        if (!unit->HasCandidates()) better->ClearHexChoice();
        plan.AddResource(*better);
        if (target) plan.AssignToTarget(*better, *target);
        plan.AssignPaymentToPurchase(*better, -1);
        Place(*better, hex);
        money[country->id] -= extra;
    }
}

void ai2Distributor::UpgradePurchases(int32_t kind) {
    for (int32_t s = 0; s < 3; ++s) {
        for (const auto& owned : plans_.countryPlans) {
            ai2Plan& plan = *owned;
            // Kind 1 is reserved for plans that are already well ahead. With an enemy strength of
            // 20 and an enemy force of 12, the smaller counts, so the plan needs an own strength
            // of at least 18 as well as the balance.
            if (kind == 1 && (plan.balance < 0.4999 || plan.GetOwnStrength() < 1.5 * std::min(plan.GetEnemyStrength(),
                                                                                           plan.GetEnemyForce())))
                continue;
            std::vector<ai2Target*> targets;
            plan.CopyTargets(targets);
            // Once a plan has targets, purchases are looked for on the targets alone; the plan's
            // own list is searched just when there are none.
            if (targets.empty()) {
                UpgradeHolder(plan, nullptr, kind, s);
            } else {
                for (ai2Target* target : targets) UpgradeHolder(plan, target, kind, s);
            }
        }
    }
}
