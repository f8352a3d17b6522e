/*
 * Keeps the books of a plan: lists of held resources, strength sums and totals per kind that
 * change together as resources come and go. AddResource sorts a resource into its list and notes
 * the amount it added; RemoveHeld undoes exactly that, and the destructor, RemoveResource and
 * ReleaseAllResources all end there or in an override. On these sums rest the saturation factor
 * and, with the derived classes' ratings, the resource values that FindCheapestPurchase compares.
 * Separately, BuildResourceGrid merges a scripted attraction with the plan's target field, and
 * GetResourceGrid returns the result.
 */
#include "ai/plans/generic_plan.h"

#include <algorithm>
#include <cmath>

#include "ai/base/script_policy.h"
#include "model/game_data.h"
#include "model/grid/hex_grid.h"

namespace {

// The kind of the aircraft carrier, whose strength is its air wing.
constexpr int32_t kPlanCarrierKind = 11;
// Starting value of the search in FindCheapestPurchase, so a purchase valued at 10000 or more is
// not picked.
constexpr double kPlanNoPurchase = 10000.0;

// A template because the lists hold different derived types; both sides are compared as base
// pointers. Only the first match goes, and the order of the rest is kept.
template <class T>
bool PlanEraseFrom(std::vector<T*>& list, const ai2Resource& resource) {
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (static_cast<const ai2Resource*>(*it) == &resource) {
            list.erase(it);
            return true;
        }
    }
    return false;
}

// Compares identity, so two null countries count as the same.
bool PlanSameCountry(const XCountry* a, const XCountry* b) {
    return a == b;
}

}  // namespace

int32_t ai2ResourceKind(const ai2Resource& resource) {
    const ai2GenericUnit* unit = resource.AsGenericUnit();
    return unit ? unit->GetKind() : kAiNoKind;
}

ai2GenericPlan::ai2GenericPlan(ai2PlanBoard& board) : board_(board), grid_(board.game.GetGrid()) {}

// Walks a collected copy, because RemoveHeld erases from the lists themselves. Derived parts are
// already gone here, so OwnsResources answers with the base's true; the owner check in RemoveHeld
// keeps a plan that never owned its resources from clearing another plan's mark.
ai2GenericPlan::~ai2GenericPlan() {
    ai2ResourceCollector all;
    CollectResources(all);
    for (auto* list : {&all.units, &all.purchases, &all.money})
        for (ai2Resource* r : *list) RemoveHeld(*r);
}

XGameData& ai2GenericPlan::GetGame() const {
    return board_.game;
}

double ai2GenericPlan::Amount(const ai2Resource& resource) {
    if (resource.AsMoneyResource()) return resource.GetWorth();
    const ai2GenericUnit* unit = resource.AsGenericUnit();
    if (!unit) return 0.1;
    // The worth is scaled by the cargo count, with 2.5 units as par: a carrier worth 10 with two
    // units aboard counts 10 * 2 / 2.5 = 8, and an empty one counts 0. A planned carrier has no
    // cargo to count and follows the armed rule below.
    if (unit->AsRealUnit() && unit->GetKind() == kPlanCarrierKind) {
        ai2ResourceList cargo;
        unit->CollectCargo(cargo);
        return unit->GetWorth() * static_cast<double>(cargo.size()) / 2.5;
    }
    return unit->GetWD() != 0 ? unit->GetWorth() : 0.1;
}

void ai2GenericPlan::UpdateResources() {
    for (ai2RealUnit* unit : ownUnits) BuildResourceGrid(*unit);
}

double ai2GenericPlan::GetKindWeight(bool, int32_t) const {
    return 1.0;
}

double ai2GenericPlan::EvaluatePurchase(int32_t& kind, const std::vector<ai2Resource*>&) {
    kind = 0;
    return 0.0;
}

void ai2GenericPlan::AddResource(ai2Resource& resource) {
    if (OwnsResources()) resource.owner = this;
    const double amount = Amount(resource);
    const int32_t kind = ai2ResourceKind(resource);
    if (ai2RealUnit* unit = resource.AsRealUnit()) {
        if (unit->IsOwn()) {
            ownUnits.push_back(unit);
            ownStrength += amount;
        } else {
            enemyUnits.push_back(unit);
            enemyStrength += amount;
            if (unit->GetWD() != 0) enemyArmedStrength += amount;
        }
    } else if (ai2MoneyResource* money = resource.AsMoneyResource()) {
        if (money->IsOwn()) {
            ownMoney.push_back(money);
            ownStrength += amount;
        } else {
            enemyMoney.push_back(money);
            enemyStrength += amount;
        }
    } else if (ai2MyVirtualUnit* planned = resource.AsMyVirtualUnit()) {
        purchases.push_back(planned);
        ownStrength += amount;
    } else {
        return;
    }
    (resource.IsOwn() ? ownKindTotals : enemyKindTotals)[static_cast<size_t>(kind)] += amount;
    // The amount is stored per resource because Amount can give another result later, for instance
    // when a carrier's cargo changes.
    added_[&resource] += amount;
}

void ai2GenericPlan::RemoveResource(ai2Resource& resource) {
    RemoveHeld(resource);
}

void ai2GenericPlan::RemoveHeld(ai2Resource& resource) {
    // A resource that has already passed to another plan keeps its new owner.
    if (OwnsResources() && resource.owner == this) resource.owner = nullptr;
    bool held = false;
    bool armedEnemy = false;
    if (ai2RealUnit* unit = resource.AsRealUnit()) {
        if (unit->IsOwn()) {
            held = PlanEraseFrom(ownUnits, resource);
        } else {
            held = PlanEraseFrom(enemyUnits, resource);
            armedEnemy = unit->GetWD() != 0;
        }
    } else if (ai2MoneyResource* money = resource.AsMoneyResource()) {
        held = PlanEraseFrom(money->IsOwn() ? ownMoney : enemyMoney, resource);
    } else if (ai2MyVirtualUnit* planned = resource.AsMyVirtualUnit()) {
        held = PlanEraseFrom(purchases, resource);
        // A disposable purchase is dropped with its plan: its money is free again. The pass's
        // pool, which owns it, discards it at the next reset.
        if (held && planned->disposable)
            for (ai2MoneyResource* payment : planned->TakePayments()) payment->owner = nullptr;
    }
    // A resource that was in none of the lists must leave the sums untouched.
    if (!held) return;
    // Only what the resource added is taken back (its worth may have changed since).
    auto it = added_.find(&resource);
    const double amount = it != added_.end() ? it->second : 0.0;
    if (it != added_.end()) added_.erase(it);
    if (resource.IsOwn()) {
        ownStrength -= amount;
        ownKindTotals[static_cast<size_t>(ai2ResourceKind(resource))] -= amount;
    } else {
        enemyStrength -= amount;
        if (armedEnemy) enemyArmedStrength -= amount;
        enemyKindTotals[static_cast<size_t>(ai2ResourceKind(resource))] -= amount;
    }
}

// Looks at enemy units only; enemy money and the plan's own resources give false.
bool ai2GenericPlan::HasResource(const ai2Resource& resource) const {
    return std::find(enemyUnits.begin(), enemyUnits.end(), &resource) != enemyUnits.end();
}

void ai2GenericPlan::AssignPaymentToPurchase(ai2MyVirtualUnit& purchase, int32_t count) {
    if (count == -1) count = static_cast<int32_t>(purchase.GetWorth());
    // RemoveResource erases from ownMoney, so the loop runs over a copy.
    const std::vector<ai2MoneyResource*> money = ownMoney;
    for (ai2MoneyResource* m : money) {
        if (count <= 0) break;
        // Money pays only for a purchase of its own country and slot, and only if its turn is not
        // later than the purchase's. Each payment lowers count by one; if too little money fits,
        // the purchase simply stays short and nothing reports it.
        if (!PlanSameCountry(m->GetCountry(), purchase.GetCountry()) || m->GetSlot() != purchase.GetSlot() ||
            purchase.GetTurn() < m->GetTurn())
            continue;
        if (OwnsResources()) purchase.AddPayment(m);
        RemoveResource(*m);
        --count;
    }
}

// Only a real unit can receive the coefficients; with any other destination, or a source that is
// neither a real nor a planned unit, nothing changes.
void ai2GenericPlan::CopyUnitCoefficients(ai2Resource& destination, const ai2Resource& source) {
    ai2RealUnit* to = destination.AsRealUnit();
    if (!to) return;
    if (const ai2RealUnit* from = source.AsRealUnit()) {
        to->lust = from->lust;
        to->zeal = from->zeal;
        to->fear = from->fear;
    } else if (const ai2MyVirtualUnit* planned = source.AsMyVirtualUnit()) {
        to->lust = planned->lust;
        to->zeal = planned->zeal;
        to->fear = planned->fear;
    }
}

// The default is a shared empty grid rather than null, so callers can test Contains without a null
// check.
const ai2Grid* ai2GenericPlan::GetTargetGrid(const ai2Resource&) {
    static const ai2Grid kEmpty;
    return &kEmpty;
}

double ai2GenericPlan::SaturationFactor() const {
    const double assigned = GetAssignedValue();
    // Nothing assigned is never too much (and 0 / 0 would give no answer).
    if (!(assigned > 0.0)) return 1.0;
    const double need = GetNeededValue() + reserve;
    const double r = assigned / need;
    // The tolerated surplus t shrinks towards 1.75 as the need grows, so small needs may be
    // overfilled further. With a need of 10, t is about 1.80; holding 25 gives r = 2.5 and a
    // factor of about 0.35 * 0.47 = 0.17. Just past t the factor drops at once to about 0.67,
    // because the second exponential counts from r = 1.
    const double t = 1.75 + std::exp(-0.3 * (GetNeededValue() + reserve));
    if (r < t) return 1.0;
    return std::exp(1.5 * (t - r)) * std::exp(0.5 * (1.0 - r));
}

// Planned purchases count like ships and units already held, whereas the enemy's sum has real
// units only. The epsilon start keeps the sum from being exactly zero when the plan has none of
// the kind.
double ai2GenericPlan::GetOwnKindWorth(int32_t kind) const {
    double sum = kAiEpsilon;
    for (const ai2RealUnit* u : ownUnits)
        if (u->GetKind() == kind) sum += u->GetWorth();
    for (const ai2MyVirtualUnit* u : purchases)
        if (u->GetKind() == kind) sum += u->GetWorth();
    return sum;
}

double ai2GenericPlan::GetEnemyKindWorth(int32_t kind) const {
    double sum = kAiEpsilon;
    for (const ai2RealUnit* u : enemyUnits)
        if (u->GetKind() == kind) sum += u->GetWorth();
    return sum;
}

// Appends without clearing, so one collector can gather several plans. The collected pointers are
// copies, which lets callers remove resources while walking them.
void ai2GenericPlan::CollectResources(ai2ResourceCollector& collector) const {
    collector.units.insert(collector.units.end(), ownUnits.begin(), ownUnits.end());
    collector.units.insert(collector.units.end(), enemyUnits.begin(), enemyUnits.end());
    collector.purchases.insert(collector.purchases.end(), purchases.begin(), purchases.end());
    collector.money.insert(collector.money.end(), ownMoney.begin(), ownMoney.end());
    collector.money.insert(collector.money.end(), enemyMoney.begin(), enemyMoney.end());
}

void ai2GenericPlan::ReleaseAllResources() {
    ai2ResourceCollector all;
    CollectResources(all);
    // Goes through the virtual RemoveResource, so a derived class's own bookkeeping runs too,
    // unlike in the destructor.
    for (auto* list : {&all.units, &all.purchases, &all.money})
        for (ai2Resource* r : *list) RemoveResource(*r);
    // Repeated adding and subtracting of doubles can leave tiny remainders; with nothing held, the
    // totals are set to exactly zero.
    ownKindTotals.fill(0.0);
    enemyKindTotals.fill(0.0);
}

void ai2GenericPlan::ReturnPurchasePayment(ai2MyVirtualUnit& purchase) {
    for (ai2MoneyResource* money : purchase.TakePayments()) AddResource(*money);
}

double ai2GenericPlan::GetResourceValue(const ai2Resource& resource) {
    return resourceValues[&resource];
}

// Rating times worth times priority: a rating of 0.5, a worth of 8 and a priority of 10 give 40.
// Unarmed units get no entry, so GetResourceValue later reads them as 0. The values are a snapshot
// and must be computed again after resources or priorities change.
void ai2GenericPlan::ComputeResourceValues() {
    resourceValues.clear();
    const double need = ownPriority + ownPriorityBonus;
    for (ai2RealUnit* u : ownUnits)
        if (u->GetWD() != 0) resourceValues[u] = RateResource(*u) * u->GetWorth() * need;
    for (ai2MyVirtualUnit* u : purchases)
        if (u->GetWD() != 0) resourceValues[u] = RateResource(*u) * u->GetWorth() * need;
}

// Cheapest means the lowest value to this plan, not the lowest price, so ComputeResourceValues has
// to run first. Among equal values the first in the list wins.
double ai2GenericPlan::FindCheapestPurchase(ai2MyVirtualUnit*& out, const XCountry* country, int32_t slot) {
    out = nullptr;
    double best = kPlanNoPurchase;
    for (ai2MyVirtualUnit* p : purchases) {
        const int32_t paidNow = p->CountPaymentsForTurn(0);
        if (paidNow < 1 || p->GetWR() == 0) continue;
        if (p->GetSlot() == kAiSlotDisclose && paidNow > 2) continue;
        if (!PlanSameCountry(p->GetCountry(), country) || p->GetSlot() != slot || !p->HasCandidates()) continue;
        const double value = GetResourceValue(*p);
        if (value < best) {
            best = value;
            out = p;
        }
    }
    return best;
}

// The combined grid is as it was at the last BuildResourceGrid; a later change of the target field
// does not show in it until then.
const ai2Grid* ai2GenericPlan::GetResourceGrid(const ai2GenericUnit& unit) {
    auto it = resourceGrids.find(&unit);
    if (it != resourceGrids.end()) return &it->second;
    return GetTargetGrid(unit);
}

void ai2GenericPlan::BuildResourceGrid(const ai2GenericUnit& unit) {
    const ai2RealUnit* real = unit.AsRealUnit();
    // Only real units with a script record get a combined grid; the others fall back to the target
    // field.
    if (!real || !board_.policy.HasUnitRecord(*real)) return;
    const XIntGrid& attraction = board_.policy.GetUnitRecord(*real);
    const ai2Grid* target = GetTargetGrid(unit);
    ai2Grid& combined = resourceGrids[&unit];
    if (!combined.HasSize(attraction.GetWidth(), attraction.GetHeight()))
        combined.Resize(attraction.GetWidth(), attraction.GetHeight(), kAiUnreached);
    for (int32_t y = 0; y < attraction.GetHeight(); ++y) {
        // Valid hexes have x and y of equal parity, hence the start at y & 1 and the step of 2.
        // The cells between keep their unreached value.
        for (int32_t x = y & 1; x < attraction.GetWidth(); x += 2) {
            // Where the plan gives the kind no field (an air plan, a target's kinds that are
            // neither land kinds nor transports) the attraction alone leads the unit.
            const int32_t base = target && target->Contains(x, y) ? target->At(x, y) : 0;
            // The sum is formed in 64 bits and capped, since adding an attraction to an unreached
            // base could otherwise overflow or exceed the unreached mark.
            combined.At(x, y) = static_cast<int32_t>(
                std::min<int64_t>(static_cast<int64_t>(base) + attraction.At(x, y), kAiUnreached));
        }
    }
}
