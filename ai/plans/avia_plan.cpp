/*
 * Values aircraft, and money that could buy them, for one country. The constructor sets a priority
 * for each side from the units near the capital, and the evaluation methods multiply it by a
 * discount over the air hops to the country. AddResource counts money per country so that
 * HasRoomFor can tell whether another coin begins a new aircraft or completes one already begun.
 * Those counters and the held resources must change together, which is why ReleaseAllResources
 * clears both.
 */
#include "ai/plans/avia_plan.h"

#include <algorithm>
#include <cstdio>

#include "ai/analysis/situation.h"
#include "ai/base/ai_utilities.h"
#include "ai/base/kind_tables.h"
#include "ai/base/script_policy.h"
#include "ai/base/turn_discount.h"
#include "model/countries/country.h"
#include "model/game_data.h"

namespace {

// An aircraft standing in the plan's own country counts as 1.5 turns ahead.
constexpr double kAviaHomeBonus = 1.5;
// Ready turns 0 to 14 get a bucket of their own; later ones share the last.
constexpr int32_t kAviaBuckets = 15;
// Reported as the minimum price when aircraft cannot be had, so that ordinary sums of money fall
// short of it.
constexpr int32_t kAviaNoPurchase = 1000;

// The largest worth per hit point among the units (0 for none).
double DensestWorth(const std::vector<ai2RealUnit*>& units) {
    double g = 0.0;
    for (const ai2RealUnit* u : units) {
        const int32_t hp = u->GetTypeHP();
        // Divides by the type's full hit points, not the current ones, and skips types with none
        // to avoid a division by zero.
        if (hp > 0) g = std::max(g, u->GetWorth() / hp);
    }
    return g;
}

int32_t CountryIdOf(const XCountry* c) {
    return c ? c->id : 0;
}

}  // namespace

ai2AviaPlan::ai2AviaPlan(ai2PlanBoard& board, XCountry& country) : ai2GenericPlan(board), country_(country) {
    const XGameData& game = board.game;
    const ai2Situation& s = board.situation;
    const double g = DensestWorth(s.GetOpponentUnitsNearCapital(country.id));
    // Zero unless the country is on the local side. There, opposing units near the capital raise
    // it: a densest worth of 0.3 gives (0.3 + 0.2) * 10 = 5. With no such units it is 0.01, which
    // is below the 1.0 that EvaluateResource asks before it spends money.
    ownPriority = country.allianceSide != game.GetLocalSide() ? 0.0 : g > kAiEpsilon ? (g + 0.2) * 10.0 : 0.01;
    const double h = DensestWorth(s.GetOwnUnitsNearCapital(country.id));
    // The mirror case: a country on the opponent's side, measured by our own units near its
    // capital.
    enemyPriority = country.allianceSide != game.GetOpponentSide() ? 0.0 : h > kAiEpsilon ? (h + 0.2) * 10.0 : 0.01;
}

int32_t ai2AviaPlan::Price() const {
    return ai2KindValue(kAircraftKind);
}

double ai2AviaPlan::Hops(int32_t from, bool own) const {
    return board_.situation.GetAirHops(from, country_.id, own);
}

// A real unit starts from the country under its hex, a planned one from the country it is bought
// in. The priority is left out here, so the result is the pure distance discount; other units rate
// 0.
double ai2AviaPlan::RateResource(const ai2GenericUnit& unit) {
    int32_t from = 0;
    if (unit.AsRealUnit()) {
        from = CountryIdOf(board_.game.GetCountryAt(unit.GetPosition()));
    } else if (const ai2MyVirtualUnit* planned = unit.AsMyVirtualUnit()) {
        from = CountryIdOf(planned->GetCountry());
    } else {
        return 0.0;
    }
    return ai2TurnDiscount(Hops(from, true));
}

double ai2AviaPlan::EvaluateResource(ai2Resource& resource) {
    const ai2ScriptPolicy& policy = board_.policy;
    if (const ai2GenericUnit* unit = resource.AsGenericUnit()) {
        if (unit->GetKind() != kAircraftKind) return 0.0;
        const XCountry* at = unit->AsMyVirtualUnit() ? unit->AsMyVirtualUnit()->GetCountry()
                                                      : board_.game.GetCountryAt(unit->GetPosition());
        if (!at) return 0.0;
        const bool own = unit->IsOwn();
        double d = Hops(at->id, own);
        // At zero hops the distance becomes -1.5 and the discount exp(0.375), about 1.45, so
        // aircraft already there outrank those that must move in.
        if (d < 0.3) d -= kAviaHomeBonus;
        return ai2TurnDiscount(d) * (own ? ownPriority + ownPriorityBonus : enemyPriority + enemyPriorityBonus);
    }
    const ai2MoneyResource* money = resource.AsMoneyResource();
    if (!money) return 0.0;
    const bool own = money->IsOwn();
    const double need = ownPriority + ownPriorityBonus;
    // Money counts just for our own side, outside the guerilla slot, with a turn that is not
    // negative and a need of at least 1.
    if (policy.IsKindUnavailable(kAircraftKind, own) ||
        (own && policy.IsPurchaseForbidden(kAircraftKind, money->GetCountry(), money->GetSlot())) ||
        money->GetTurn() < 0 || money->GetSlot() == kAiSlotGuerilla || !own || need < 1.0)
        return 0.0;
    // Travel and waiting add up: 2 hops and 2 turns until ready make 4 turns, a factor of about
    // 0.37.
    return ai2TurnDiscount(Hops(CountryIdOf(money->GetCountry()), true) + money->GetReadyTurn()) * need;
}

double ai2AviaPlan::EvaluatePurchase(int32_t& kind, const std::vector<ai2Resource*>& money) {
    kind = kAircraftKind;
    if (money.empty() || !money.front()->AsMoneyResource()) return 0.0;
    // The first item stands for the whole list: its side, country and slot are used for the
    // purchase checks, so the caller should pass money of one kind.
    const ai2MoneyResource& first = *money.front()->AsMoneyResource();
    const bool own = first.IsOwn();
    std::array<int32_t, kAviaBuckets> c{};
    for (const ai2Resource* m : money) ++c[static_cast<size_t>(std::clamp(m->GetReadyTurn(), 0, kAviaBuckets - 1))];
    // Running totals: c[i] becomes the number of money items ready by turn i.
    for (size_t i = 1; i < c.size(); ++i) c[i] += c[i - 1];
    const ai2ScriptPolicy& policy = board_.policy;
    if (policy.IsKindUnavailable(kAircraftKind, own) ||
        (own && policy.IsPurchaseForbidden(kAircraftKind, first.GetCountry(), first.GetSlot())) ||
        c[kAviaBuckets - 1] < Price())
        return 0.0;
    // Finds the first turn by which the price is covered. With a price of 3 and items ready on
    // turns 0, 0 and 2 the totals are 2, 2, 3, so f is 2 and the item of turn 2 sets the value.
    int32_t f = 0;
    while (f < kAviaBuckets - 1 && c[static_cast<size_t>(f)] < Price()) ++f;
    for (ai2Resource* m : money)
        if (m->GetReadyTurn() == f) return std::max(0.0, EvaluateResource(*m));
    // Reached when no item's own ready turn equals f, for instance when the only late money was
    // clamped into the last bucket.
    return 0.0;
}

void ai2AviaPlan::AddResource(ai2Resource& resource) {
    ai2GenericPlan::AddResource(resource);
    const ai2MoneyResource* money = resource.AsMoneyResource();
    if (!money) return;
    const int32_t id = std::clamp(CountryIdOf(money->GetCountry()), 0, 255);
    const int32_t price = std::max(1, Price());
    std::array<int32_t, 256>& held = money->IsOwn() ? ownMoneyByCountry : enemyMoneyByCountry;
    int32_t& started = money->IsOwn() ? ownAffordable : enemyAffordable;
    // Counts aircraft begun, not paid in full: with a price of 5, the 1st, 6th and 11th item of a
    // country each start one. It must be tested before held goes up.
    if (held[static_cast<size_t>(id)] % price == 0) ++started;
    ++held[static_cast<size_t>(id)];
}

int32_t ai2AviaPlan::GetMinPurchasePrice() const {
    return board_.policy.IsKindUnavailable(kAircraftKind, true) ? kAviaNoPurchase : Price();
}

// Three items per side are the limit. A unit needs a free place. A money item is judged by the
// count after it is added, so with three begun it still fits if it continues one of them, but not
// if it would start a fourth.
bool ai2AviaPlan::HasRoomFor(const ai2Resource& resource) const {
    const int32_t price = std::max(1, Price());
    const auto ownItems = static_cast<int32_t>(purchases.size() + ownUnits.size());
    const auto enemyItems = static_cast<int32_t>(enemyUnits.size());
    if (const ai2GenericUnit* unit = resource.AsGenericUnit()) {
        return unit->IsOwn() ? ownAffordable + ownItems < 3 : enemyAffordable + enemyItems < 3;
    }
    if (const ai2MoneyResource* money = resource.AsMoneyResource()) {
        const size_t id = static_cast<size_t>(std::clamp(CountryIdOf(money->GetCountry()), 0, 255));
        if (money->IsOwn()) return ownAffordable + ownItems + (ownMoneyByCountry[id] % price == 0 ? 1 : 0) < 4;
        return enemyAffordable + enemyItems + (enemyMoneyByCountry[id] % price == 0 ? 1 : 0) < 4;
    }
    return false;
}

void ai2AviaPlan::ReleaseAllResources() {
    ai2GenericPlan::ReleaseAllResources();
    ownMoneyByCountry.fill(0);
    enemyMoneyByCountry.fill(0);
    ownAffordable = 0;
    enemyAffordable = 0;
}

void ai2AviaPlan::Dump() const {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "%d : %.1f %s", country_.id, ownPriority + ownPriorityBonus,
                  country_.GetAsciiName().c_str());
    aiLog(buffer);
    // The helpers share one buffer but return a string copy, so the next call may overwrite it.
    auto unitText = [&](const ai2RealUnit& u) {
        std::snprintf(buffer, sizeof buffer, "%s(%d) ", ai2KindTag(u.GetKind()).c_str(), u.GetUnitId());
        return std::string(buffer);
    };
    auto moneyText = [&](const ai2MoneyResource& m) {
        std::snprintf(buffer, sizeof buffer, "M(%d) ", CountryIdOf(m.GetCountry()));
        return std::string(buffer);
    };
    if (!ownUnits.empty() || !enemyUnits.empty()) {
        std::string line;
        for (const ai2RealUnit* u : ownUnits) line += unitText(*u);
        line += "vs ";
        for (const ai2RealUnit* u : enemyUnits) line += unitText(*u);
        aiLog(line);
    }
    if (!purchases.empty() || !ownMoney.empty() || !enemyMoney.empty()) {
        std::string line;
        for (const ai2MyVirtualUnit* u : purchases) {
            std::snprintf(buffer, sizeof buffer, "V-%s%d ", ai2KindTag(u->GetKind()).c_str(), CountryIdOf(u->GetCountry()));
            line += buffer;
        }
        for (const ai2MoneyResource* m : ownMoney) line += moneyText(*m);
        line += "vs ";
        for (const ai2MoneyResource* m : enemyMoney) line += moneyText(*m);
        aiLog(line);
    }
}
