// What a resource is worth to a country plan: how soon the unit, or the unit the money would buy,
// can stand where it matters in the country, as a discount between 0 and 1, times what the
// country is worth to the side that owns the resource.
#include <algorithm>
#include <array>
#include <cmath>

#include "ai/analysis/map_helpers.h"
#include "ai/analysis/situation.h"
#include "ai/base/kind_tables.h"
#include "ai/base/script_policy.h"
#include "ai/base/turn_discount.h"
#include "ai/plans/country_plan.h"
#include "model/countries/country.h"
#include "model/game_data.h"
#include "model/grid/hex_grid.h"

namespace {

// Money ready within i turns, i = 0..14 (ready turns beyond are clamped to the last bucket).
constexpr int32_t kValuationBuckets = 15;

// Entry i ends up as the number of money entries ready by turn i. Ready turns 0, 0, 2 and 20 give
// 2, 2, 3, then 3 up to index 13, and 4 at index 14.
std::array<int32_t, kValuationBuckets> CumulativeMoney(const std::vector<ai2Resource*>& money) {
    std::array<int32_t, kValuationBuckets> n{};
    for (const ai2Resource* m : money) {
        const int32_t turn = std::clamp(m->GetReadyTurn(), 0, kValuationBuckets - 1);
        ++n[static_cast<size_t>(turn)];
    }
    // The running sum makes the last bucket the total, which EvaluatePurchase compares with the
    // price.
    for (size_t i = 1; i < n.size(); ++i) n[i] += n[i - 1];
    return n;
}

// Kind 4 reaches its sets sooner than it walks: turns beyond 2 count 0.6.
double ShortenForKind4(double turns) {
    // Five turns become 3.8. Below 2 the formula would lengthen the time, 1 turn becoming 1.4, so
    // callers apply it from 2 upwards.
    return 2.0 + 0.6 * (turns - 2.0);
}

}  // namespace

// Finds the smallest arrival time over each of the two hex sets of the kind. A set with no
// reachable hex yields 1000, which the discount then treats as very late.
void ai2Plan::FindNearestTurns(double& first, double& second, int32_t kind, bool own,
                               const XDoubleGrid& turns) const {
    const XIntGrid& targeted = board_.situation.GetTargetCountries(own);
    const XHexGrid& grid = board_.game.GetGrid();
    auto nearest = [&](const XPosList& hexes) {
        double best = 1000.0;
        for (XPOS h : hexes) {
            const int32_t other = targeted.Contains(h.x, h.y) ? targeted.At(h) : 0;
            // A hex marked in the target grid counts for this plan only if it lies in the plan's
            // own country.
            if (other != 0 && grid.GetCountryIdAt(h) != country_.id) continue;
            if (turns.Contains(h.x, h.y) && turns.At(h) < best) best = turns.At(h);
        }
        return best;
    };
    first = nearest(FirstSet(kind, own));
    second = nearest(SecondSet(kind, own));
}

// Mixes the discounts of the two sets, not their turns: with a blend of 0.25, discounts of 0.8 and
// 0.4 give 0.7. The opponent's side uses the complement of the balance as its urgency.
double ai2Plan::RateKindReach(int32_t kind, bool own, const XDoubleGrid& turns, double extraTurns) const {
    double a = 0.0;
    double b = 0.0;
    FindNearestTurns(a, b, kind, own, turns);
    const double u = own ? balance : 1.0 - balance;
    return (1.0 - blend) * ai2TurnDiscountUrgent(a + extraTurns, u) + blend * ai2TurnDiscountUrgent(b + extraTurns, u);
}

double ai2Plan::RateResourceReach(const ai2GenericUnit& unit, bool viaTransport) const {
    return RateKindReach(unit.GetKind(), unit.IsOwn(), board_.situation.GetUnitReachTurns(&unit, viaTransport), 0.0);
}

// Rates by the unit's own cost grid instead of the hex sets: cost over movement points plus the
// ready turn. A cost of 12 with 6 points and ready turn 1 makes 3 turns.
double ai2Plan::RateResource(const ai2GenericUnit& unit) {
    const ai2Grid* grid = GetResourceGrid(unit);
    // Treating less than 2 points as 1 keeps the division below valid for a unit that cannot move.
    const double m = unit.GetTypeMP() < 2 ? 1.0 : unit.GetTypeMP();
    auto cell = [&](XPOS p) -> double {
        return grid && grid->Contains(p.x, p.y) ? grid->At(p) : static_cast<double>(kAiUnreached);
    };
    double c = kAiUnreached;
    if (unit.AsRealUnit()) {
        c = cell(unit.GetPosition());
    } else if (const ai2MyVirtualUnit* planned = unit.AsMyVirtualUnit()) {
        if (planned->GetPosition() == kNoPos) {
            // A planned unit without a hex is rated at its cheapest candidate; with no candidates
            // it stays unreached.
            for (XPOS p : planned->GetCandidates()) c = std::min(c, cell(p));
        } else {
            c = cell(planned->GetPosition());
        }
    }
    return ai2TurnDiscountUrgent(c / m + unit.GetReadyTurn(), balance);
}

// Units are rated by their own reach, money by the reach of kind 1 from its country. Both mix a
// value with transport and one without, scaled by the need of the owning side.
double ai2Plan::EvaluateResource(ai2Resource& resource) {
    const ai2Situation& s = board_.situation;
    if (const ai2GenericUnit* unit = resource.AsGenericUnit()) {
        const ai2RealUnit* real = unit->AsRealUnit();
        if (real && real->usable == 0) return 0.0;
        const int32_t kind = unit->GetKind();
        if (!ai2KindIsLand(kind)) return 0.0;
        const bool own = unit->IsOwn();
        const double w1 = RateKindReach(kind, own, s.GetUnitReachTurns(unit, true), 0.0);
        const double w0 = RateKindReach(kind, own, s.GetUnitReachTurns(unit, false), 0.0);
        // The share of the transport value depends on that value itself. A unit already aboard has
        // no choice and counts by transport alone.
        const double beta = unit->IsAboard() ? 1.0 : ai2BlendWeightA(w1);
        return Need(own) * (beta * w1 + (1.0 - beta) * w0);
    }
    const ai2MoneyResource* money = resource.AsMoneyResource();
    if (!money) return 0.0;
    // Money whose turn is -1 can serve just the country it belongs to, so other plans see no value
    // in it.
    if (money->GetTurn() == -1 && money->GetCountry() != &country_) return 0.0;
    const int32_t id = money->GetCountry() ? money->GetCountry()->id : 0;
    const bool own = money->IsOwn();
    const double t = money->GetReadyTurn();
    const XDoubleGrid& g1 = own ? s.GetOwnCountryReach(id, true, 1) : s.GetOpponentCountryReach(id, true, 1);
    const XDoubleGrid& g0 = own ? s.GetOwnCountryReach(id, false, 1) : s.GetOpponentCountryReach(id, false, 1);
    const double w1 = RateKindReach(1, own, g1, t);
    const double w0 = RateKindReach(1, own, g0, t);
    const double beta = ai2BlendWeightA(w1);
    return Need(own) * (beta * w1 + (1.0 - beta) * w0);
}

// Picks the kind this money would best buy and returns its value, with the kind in the first
// argument. Owner, country and slot are read from the first entry, so the list must agree in them.
double ai2Plan::EvaluatePurchase(int32_t& kind, const std::vector<ai2Resource*>& money) {
    kind = kAiNoKind;
    if (money.empty() || !money.front()->AsMoneyResource()) return 0.0;
    const ai2MoneyResource& first = *money.front()->AsMoneyResource();
    const bool own = first.IsOwn();
    const XCountry* country = first.GetCountry();
    const int32_t id = country ? country->id : 0;
    const ai2Situation& s = board_.situation;
    const ai2ScriptPolicy& policy = board_.policy;
    const std::array<int32_t, kValuationBuckets> n = CumulativeMoney(money);
    const double u = own ? balance : 1.0 - balance;
    // Starting below zero lets a kind with value 0 still be chosen.
    double best = -1.0;
    int32_t bestKind = kAiNoKind;
    for (int32_t k = 0; k < kAiKindCount; ++k) {
        const double q = ai2CoefCountry2(k);
        // Besides dropping unwanted kinds, this keeps the division by q further down valid.
        if (q < kAiEpsilon) continue;
        const double price = ai2KindValue(k);
        // The part this kind would have in the plan's strength after the purchase: worth 2, price
        // 3 and strength 12 give 5 / 15, about 0.33.
        const double share = (GetOwnKindWorth(k) + price) / (price + GetOwnStrength());
        if (share > 2.0 * q) continue;
        if (policy.IsKindUnavailable(k, own)) continue;
        if (own && policy.IsPurchaseForbidden(k, country, first.GetSlot())) continue;
        if (!ai2KindIsLand(k) || n[kValuationBuckets - 1] < price) continue;
        // Finds the first turn by which enough money has come in; one entry pays for one unit of
        // price. Counts of 2, 2, 3 and a price of 3 mean waiting 2 turns, added to the travel time
        // below.
        int32_t turns = 0;
        while (turns < kValuationBuckets - 1 && n[static_cast<size_t>(turns)] < price) ++turns;
        const XDoubleGrid& g0 = own ? s.GetOwnCountryReach(id, false, k) : s.GetOpponentCountryReach(id, false, k);
        const XDoubleGrid& g1 = own ? s.GetOwnCountryReach(id, true, k) : s.GetOpponentCountryReach(id, true, k);
        double a0 = 0.0, b0 = 0.0, a1 = 0.0, b1 = 0.0;
        FindNearestTurns(a0, b0, k, own, g0);
        FindNearestTurns(a1, b1, k, own, g1);
        if (k == 4) {
            // Kind 4 is not considered where it could walk there in under 2 turns; past this test
            // the walking times can be shortened without a check.
            if (a0 < 2.0 || b0 < 2.0) continue;
            a0 = ShortenForKind4(a0);
            b0 = ShortenForKind4(b0);
            if (a1 > 2.0) a1 = ShortenForKind4(a1);
            if (b1 > 2.0) b1 = ShortenForKind4(b1);
        }
        const double y1 =
            (1.0 - blend) * ai2TurnDiscountUrgent(a1 + turns, u) + blend * ai2TurnDiscountUrgent(b1 + turns, u);
        const double y0 =
            (1.0 - blend) * ai2TurnDiscountUrgent(a0 + turns, u) + blend * ai2TurnDiscountUrgent(b0 + turns, u);
        const double beta = ai2BlendWeightA(y1);
        double val = Need(own) * (beta * y1 + (1.0 - beta) * y0) * ai2CoefCountry1(k);
        // Tapers the value from full at share q to zero at 2q, the point where the kind is skipped
        // above. With q = 0.2 and a share of 0.3 half the value is left.
        if (share > q) val *= (2.0 * q - share) / q;
        const double weighted = GetKindWeight(own, k) * val;
        if (weighted > best) {
            best = weighted;
            bestKind = k;
        }
    }
    // The kind is handed back before the weight is tested, so a caller can get a kind together
    // with a value of 0.
    kind = bestKind;
    if (best < 0.0 || bestKind == kAiNoKind) return 0.0;
    const double weight = GetKindWeight(own, bestKind);
    if (weight <= kAiEpsilon) return 0.0;
    // The weight steers the choice of the kind and is divided out again, so the result is on the
    // same scale as EvaluateResource.
    return best / weight;
}

// Sums the value of money entries from one pair of set lookups, because entries that share owner
// and country differ just in their ready turn. For such a list the sum matches calling
// EvaluateResource on each entry.
double ai2Plan::EvaluateMoneyBlock(const std::vector<ai2Resource*>& money) {
    if (money.empty() || !money.front()->AsMoneyResource()) return 0.0;
    const ai2MoneyResource& first = *money.front()->AsMoneyResource();
    if (first.GetTurn() == -1 && first.GetCountry() != &country_) return 0.0;
    const int32_t id = first.GetCountry() ? first.GetCountry()->id : 0;
    const bool own = first.IsOwn();
    const ai2Situation& s = board_.situation;
    double a0 = 0.0, b0 = 0.0, a1 = 0.0, b1 = 0.0;
    FindNearestTurns(a0, b0, 1, own, own ? s.GetOwnCountryReach(id, false, 1) : s.GetOpponentCountryReach(id, false, 1));
    FindNearestTurns(a1, b1, 1, own, own ? s.GetOwnCountryReach(id, true, 1) : s.GetOpponentCountryReach(id, true, 1));
    double sum = 0.0;
    for (const ai2Resource* e : money) {
        const bool eOwn = e->IsOwn();
        const double u = eOwn ? balance : 1.0 - balance;
        const double t = e->GetReadyTurn();
        const double y1 = (1.0 - blend) * ai2TurnDiscountUrgent(t + a1, u) + blend * ai2TurnDiscountUrgent(t + b1, u);
        const double y0 = (1.0 - blend) * ai2TurnDiscountUrgent(t + a0, u) + blend * ai2TurnDiscountUrgent(t + b0, u);
        const double beta = ai2BlendWeightA(y1);
        sum += Need(eOwn) * (beta * y1 + (1.0 - beta) * y0);
    }
    return sum;
}

double ai2Plan::GetKindWeight(bool own, int32_t) const {
    return own ? ownKindWeight : enemyKindWeight;
}

// Sets the weight of purchases for both sides from the ratio of strength to opposition. It has to
// run before EvaluatePurchase, which reads the weights.
void ai2Plan::PreparePurchaseWeights() {
    XGameData& game = board_.game;
    const double g = Guerillas();
    // k of a ratio r against its threshold t: up to 2 while a contested country is short,
    // falling once the side is stronger than it needs to be.
    auto weightOf = [&](double r, double t) {
        double k = 1.0;
        if (r < t) {
            k = game.IsContested(&country_) ? 2.0 - r / t : 1.0;
        } else {
            // Both branches give 1 at r = t. With t = 1 a ratio of 2 gives about 0.22, and the
            // further factor below brings that to about 0.14 in a country that is not untouched.
            k = std::exp(1.5 * (t - r));
        }
        if (r > 1.0 && !country_.IsUntouched()) k *= std::exp(0.5 * (1.0 - r));
        return k;
    };

    double d = std::max(enemyForce, GetEnemyStrength());
    // In an untouched country without an invader the guerillas count as opposition too, unless the
    // enemy already outweighs the plan's strength by half a point.
    const double f = GetOwnStrength();
    if (!country_.HasInvader() && country_.IsUntouched() && !game.IsLocalAlly(&country_) && d < f + 0.5)
        d += 1.33 * g;
    // Without opposition nothing needs buying; returning early from the ratio also avoids dividing
    // by almost zero.
    if (d < 0.0002) {
        ownKindWeight = 0.0;
    } else if (f < 0.0002 && g == 0) {
        ownKindWeight = 5.0;
    } else {
        // A country the local side controls needs just parity. Elsewhere the threshold falls from
        // near 2.75 against a tiny force towards 1.75 against a large one.
        const double t = game.IsControlledByLocal(&country_) ? 1.0 : 1.75 + std::exp(-0.3 * d);
        ownKindWeight = weightOf(f / d, t);
    }
    // A plan that leans to its own side but is clearly short gets a push: a balance of 0.7
    // multiplies by 1.2 to the fourth power, about 2.07.
    if (balance > 0.5 && f < 0.7 * d) ownKindWeight *= std::pow(balance + 0.5, 4.0);

    // The same calculation from the opponent's side, with guerillas scaled down by the country's
    // rating and no special case for zero strength.
    double d2 = std::max(ownForce, GetOwnStrength());
    const double f2 = GetEnemyStrength();
    if (!country_.HasInvader() && country_.IsUntouched() && !game.IsLocalDisclosedEnemy(&country_) && d2 < f2 + 0.5)
        d2 += (1.0 - board_.helpers.RateCountry(country_)) * 1.33 * g;
    if (d2 < 0.0002) {
        enemyKindWeight = 0.0;
    } else {
        const double t = game.IsControlledByOpponent(&country_) ? 1.0 : 1.75 + std::exp(-0.3 * d2);
        enemyKindWeight = weightOf(f2 / d2, t);
    }
    if (balance < 0.5 && f2 < 0.7 * d2) enemyKindWeight *= std::pow(1.5 - balance, 4.0);

    ownKindWeights.fill(ownKindWeight);
    enemyKindWeights.fill(enemyKindWeight);
    // This has to follow the fill above, which would overwrite the doubled entry.
    if (GetEnemyKindWorth(4) > GetOwnKindWorth(4) + 2.0 && 0.7 * GetOwnStrength() > GetEnemyStrength())
        ownKindWeights[4] *= 2.0;
}

// The balance factor is 1 at 0.5 and rises to both sides: 0.75 gives 1.5 and 0.25 gives 2. A
// target adds its own factor on top.
double ai2Plan::GetLust(const ai2RealUnit& unit) const {
    // A plan with nothing of its own (balance 0) scales as strongly as the smallest balance.
    const double s = balance > 0.5 ? 2.0 * balance : 0.5 / std::max(balance, kAiEpsilon);
    if (const ai2Target* target = GetTargetOf(unit)) return unit.lust * target->lustFactor * s;
    return unit.lust * s;
}

// An invaded country without reserves where the enemy is stronger raises zeal up to fivefold:
// forces of 10 against 4 give 15 / 5 = 3. The cut to a third for kind 4 applies to units without a
// target.
double ai2Plan::GetZeal(const ai2RealUnit& unit) const {
    double m = 1.0;
    if (enemyForce > ownForce && invasion == 1 && country_.reserved <= 0)
        m = std::min(5.0, (enemyForce + 5.0) / (ownForce + 1.0));
    if (const ai2Target* target = GetTargetOf(unit)) return target->zealFactor * unit.zeal * m;
    const double zeal = unit.zeal * m;
    return unit.GetKind() == 4 ? zeal / 3.0 : zeal;
}

// For a unit with a target the balance plays no part, unlike in GetLust. Otherwise the factor
// mirrors the one there: 0.25 gives 1.5, 0.5 gives 1 and 0.75 gives 2.
double ai2Plan::GetFear(const ai2RealUnit& unit) const {
    if (const ai2Target* target = GetTargetOf(unit)) return unit.fear * target->fearFactor;
    const double s = balance < 0.5 ? 2.0 * (1.0 - balance) : 0.5 / std::max(1.0 - balance, kAiEpsilon);
    return unit.fear * s;
}
