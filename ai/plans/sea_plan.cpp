/*
 * Rates ships, money and purchases for the plans that fight from the sea. Each rating goes through
 * RateKindAt, which compares the firing hexes of a kind with a grid of turns and yields 0 for a
 * kind that is not naval. The derived plan must have filled firingHexes and kindGrids before these
 * are asked for, and it steers the results through its money kinds, shares, turns and scale.
 */
#include "ai/plans/sea_plan.h"

#include "ai/analysis/situation.h"
#include "ai/base/kind_tables.h"
#include "ai/base/script_policy.h"
#include "ai/plans/firing_hexes.h"
#include "model/countries/country.h"

double ai2SeaPlan::RateKindAt(int32_t kind, const XDoubleGrid& turns, double offset) const {
    if (!ai2KindIsNaval(kind)) return 0.0;
    return ai2RateFiringHexes(firingHexes[static_cast<size_t>(kind)], turns, offset);
}

double ai2SeaPlan::RateResource(const ai2GenericUnit& unit) {
    return RateKindAt(unit.GetKind(), board_.situation.GetUnitReachTurns(&unit, false), unit.GetReadyTurn());
}

const ai2Grid* ai2SeaPlan::GetKindGrid(int32_t kind) const {
    static const ai2Grid kEmpty;
    if (kind < 0 || static_cast<size_t>(kind) >= kindGrids.size()) return &kEmpty;
    return &kindGrids[static_cast<size_t>(kind)];
}

double ai2SeaPlan::EvaluateResource(ai2Resource& resource) {
    const ai2RealUnit* real = resource.AsRealUnit();
    if ((real && real->usable == 0) || !resource.IsOwn()) return 0.0;
    const double need = ownPriority + ownPriorityBonus;
    if (const ai2GenericUnit* unit = resource.AsGenericUnit()) {
        if (!ai2KindIsNaval(unit->GetKind())) return 0.0;
        return RateKindAt(unit->GetKind(), board_.situation.GetUnitReachTurns(unit, false), unit->GetTurn()) * need;
    }
    const ai2MoneyResource* money = resource.AsMoneyResource();
    if (!money) return 0.0;
    // The first available kind decides the rating: the loop returns there even if a later kind
    // would rate higher.
    for (int32_t k : MoneyKinds()) {
        if (board_.policy.IsKindUnavailable(k, true)) continue;
        const int32_t id = money->GetCountry() ? money->GetCountry()->id : 0;
        return RateKindAt(k, board_.situation.GetNavalReach(id, k, true), money->GetReadyTurn()) * need;
    }
    return 0.0;
}

double ai2SeaPlan::EvaluatePurchase(int32_t& kind, const std::vector<ai2Resource*>& money) {
    kind = kAiNoKind;
    if (money.empty() || !money.front()->AsMoneyResource()) return 0.0;
    const ai2MoneyResource& first = *money.front()->AsMoneyResource();
    const bool own = first.IsOwn();
    const int32_t id = first.GetCountry() ? first.GetCountry()->id : 0;
    // The last entry, c[14], is the amount tested against the price below; a kind that costs more
    // is passed over.
    const std::array<int32_t, 15> c = ai2CountMoneyByTurn(money);
    const ai2ScriptPolicy& policy = board_.policy;
    double best = -1.0;
    int32_t bestKind = kAiNoKind;
    for (int32_t k = 0; k < kAiKindCount; ++k) {
        const double q = KindShare(k);
        if (q < kAiEpsilon) continue;
        const double price = ai2KindValue(k);
        // The share the kind would have of the plan's strength after the purchase. With price 2,
        // kind worth 4 and strength 8 it is 6 / 10 = 0.6. Up to q the value is untouched, then it
        // falls linearly to nothing at 2q: for q = 0.4 the factor is (0.8 - 0.6) / 0.4 = 0.5.
        const double share = (price + GetOwnKindWorth(k)) / (price + GetOwnStrength());
        if (share > 2.0 * q) continue;
        if (policy.IsKindUnavailable(k, own) || (own && policy.IsPurchaseForbidden(k, first.GetCountry(), first.GetSlot())) ||
            !ai2KindIsNaval(k) || c[14] < price)
            continue;
        const int32_t turns = PurchaseTurns(ai2FirstTurnWith(c, price));
        double v = RateKindAt(k, board_.situation.GetNavalReach(id, k, own), turns) * (ownPriority + ownPriorityBonus);
        if (share > q) v *= (2.0 * q - share) / q;
        v *= PurchaseScale(k);
        // Kinds compete by weighted value. As best starts at -1, a kind worth 0 can still be
        // chosen, and on a tie the lower kind number stays.
        if (GetKindWeight(own, k) * v > best) {
            best = GetKindWeight(own, k) * v;
            bestKind = k;
        }
    }
    kind = bestKind;
    // The weight serves only to choose, so it is divided out of the result. The test on it also
    // prevents a division by zero; kind may then name a choice although the value returned is 0.
    if (best < 0.0 || bestKind == kAiNoKind || GetKindWeight(own, bestKind) <= kAiEpsilon) return 0.0;
    return best / GetKindWeight(own, bestKind);
}
