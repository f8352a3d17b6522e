/*
 * Plans the struggle for one country: what it is worth to each side, whether to invade or defend
 * it, and which resources serve it. The constructor derives forces, blend and priorities from the
 * situation. The Decide methods then set flags that the priorities and WantsKind read, so
 * priorities must be computed again when invasion or disclosing changes. Resources may also belong
 * to a target or have a carrier; targetOf and transportOf hold those links as plain pointers and
 * must follow when a resource is removed or replaced. Save keeps unit ids alone, and Load builds
 * new units from them.
 */
#include "ai/plans/country_plan.h"

#include <algorithm>
#include <cmath>

#include "ai/analysis/map_helpers.h"
#include "ai/analysis/situation.h"
#include "ai/base/ai_utilities.h"
#include "ai/base/kind_tables.h"
#include "ai/base/script_policy.h"
#include "ai/base/turn_discount.h"
#include "ai/plans/saved_country_plan.h"
#include "model/countries/country.h"
#include "model/game_data.h"
#include "model/history/history.h"
#include "model/units/unit.h"

namespace {

// The guerillas an entry raises count 1.33 per guerilla point.
constexpr double kGuerillaWorth = 1.33;
// Own priority does not drop below this unless the script or a secret alliance rules the country
// out.
constexpr double kPriorityFloor = 5.0;
// Deployment money of the plan's own country does not count for the first hex set.
constexpr int32_t kCountryPlanDeploymentSlot = kAiSlotDeployment;

}  // namespace

ai2Plan::ai2Plan(ai2PlanBoard& board, XCountry& country) : ai2GenericPlan(board), country_(country) {
    XGameData& game = board.game;
    const ai2Situation& s = board.situation;
    const int32_t own = game.GetLocalSide();
    const int32_t opponent = game.GetOpponentSide();
    const double g = Guerillas();
    const auto& enemyStanding = s.GetUnits(ai2Situation::kOpponentStanding, country.id);
    const auto& ownStanding = s.GetUnits(ai2Situation::kOwnStanding, country.id);

    // Starts just above zero, so a country without units still has a force that can be divided by.
    enemyForce = kAiEpsilon;
    for (const ai2RealUnit* u : enemyStanding) enemyForce += u->GetWorth();
    // Guerillas side against whoever enters: they join the enemy when the country is our disclosed
    // enemy or we have invaded it. Three points add 3.99.
    if (game.IsLocalDisclosedEnemy(&country) || country.IsInvadedBy(own)) enemyForce += kGuerillaWorth * g;
    if (country.capitalOwnerSide == opponent) enemyForce += 0.5;

    ownForce = kAiEpsilon;
    for (const ai2RealUnit* u : ownStanding) ownForce += u->GetWorth();
    if (game.IsLocalAlly(&country) || country.IsInvadedBy(opponent)) ownForce += kGuerillaWorth * g;
    if (country.capitalOwnerSide == own) ownForce += 0.5;

    // Both sums start at 1, so an empty country compares as 1 to 1 and the division is always
    // defined.
    double enemyHP = 1.0;
    for (const ai2RealUnit* u : enemyStanding) enemyHP += u->GetHP();
    if (country.CanRaiseGuerilla(opponent)) enemyHP += g * ai2KindHP(0);
    double ownHP = 1.0;
    for (const ai2RealUnit* u : ownStanding) ownHP += u->GetHP();
    if (country.CanRaiseGuerilla(own)) ownHP += g * ai2KindHP(0);
    forceRatio = ai2Saturate(ownHP / enemyHP);

    // Control by either side overrides the hit point comparison with a fixed value.
    if (game.IsControlledByLocal(&country)) {
        blend = 0.25;
    } else if (game.IsControlledByOpponent(&country)) {
        blend = 0.75;
    } else {
        blend = forceRatio;
    }
    // Must be set before the priorities below, which read both flags.
    invasion = 0;
    disclosing = 0;
    balance = 0.5;
    ownPriority = ComputeOwnPriority();
    enemyPriority = ComputeEnemyPriority();
    // All range classes stay open until UpdateRangeClasses has firing results to judge by.
    rangeClassOpen.fill(1);
    defenceMode = 0;
}

ai2Plan::~ai2Plan() {
    // Targets first (they hold the plan's resources without owning them), then every resource,
    // before the units a load made go.
    targetOf.clear();
    targets.clear();
    ReleaseAllResources();
}

int32_t ai2Plan::GetCountryId() const {
    return country_.id;
}

double ai2Plan::Guerillas() const {
    return country_.guerillaMoney;
}

double ai2Plan::RevenueLeft() const {
    return country_.totalRevenue;
}

bool ai2Plan::OwnSide(int32_t side) const {
    return side == board_.game.GetLocalSide();
}

// The hexes wanted first by a side: for us those tied to the opponent's occupation, for the
// opponent those of our engagement. The mode flag picks the variant sets. The list belongs to the
// situation, so the reference lasts no longer than its data.
const XPosList& ai2Plan::FirstSet(int32_t kind, bool own) const {
    using S = ai2Situation;
    const bool mode = ModeFlag();
    const S::HexCategory c = own ? (mode ? S::kVariantOpponentOccupation : S::kOpponentOccupation)
                                 : (mode ? S::kVariantOwnEngagement : S::kOwnEngagement);
    return board_.situation.GetHexes(c, kind, country_.id);
}

// The counterpart of FirstSet, with occupation and engagement exchanged.
const XPosList& ai2Plan::SecondSet(int32_t kind, bool own) const {
    using S = ai2Situation;
    const bool mode = ModeFlag();
    const S::HexCategory c = own ? (mode ? S::kVariantOpponentEngagement : S::kOpponentEngagement)
                                 : (mode ? S::kVariantOwnOccupation : S::kOwnOccupation);
    return board_.situation.GetHexes(c, kind, country_.id);
}

double ai2Plan::TurnsIntoCountry(const ai2GenericUnit& unit) const {
    const XDoubleGrid& turns = board_.situation.GetUnitReachTurns(&unit, false);
    // Stays at 1000 when no land hex lies inside the unit's grid, which reads as out of reach in
    // later comparisons.
    double t = 1000.0;
    for (XPOS p : country_.landHexes)
        if (turns.Contains(p.x, p.y)) t = std::min(t, turns.At(p));
    return t;
}

double ai2Plan::TurnsToCapital(const ai2GenericUnit& unit) const {
    const XDoubleGrid& turns = board_.situation.GetUnitReachTurns(&unit, false);
    const XPOS c = country_.capital;
    return turns.Contains(c.x, c.y) ? turns.At(c) : kAiNeverTurns;
}

double ai2Plan::ComputeOwnPriority() const {
    const XGameData& game = board_.game;
    const ai2ScriptPolicy& policy = board_.policy;
    const bool untouched = country_.IsUntouched();
    // An untouched secret ally is left alone until MarkDisclosed sets the flag.
    if (!disclosing && game.IsLocalSecretAlly(&country_) && untouched) return kAiEpsilon;
    if (policy.MustNot(ai2ScriptPolicy::kInvasion, &country_)) return kAiEpsilon;
    const bool disclosed = country_.IsDisclosed();
    const double rate = board_.helpers.RateCountry(country_);
    double v = 1.0 + (disclosing || disclosed ? 2.0 * country_.contribution : 0.0);
    const bool controlled = game.IsControlledByLocal(&country_) || game.IsControlledByOpponent(&country_);
    const double m = controlled || (untouched && disclosing) ? 1.5 : 1.0;
    v += m * RevenueLeft();
    // Guerillas lower the value just while nobody has invaded and no invasion is decided; after
    // that their cost is taken as accepted.
    if (!country_.HasInvader() && invasion == 0) {
        const double f = untouched && !disclosing ? 2.0 - rate : 1.0;
        v -= f * Guerillas();
    }
    if (!disclosed) v += 1.5 * rate * country_.contribution;
    return std::max(v, kPriorityFloor);
}

// Like the own priority, but with a smaller weight for contribution, no country rating and no
// special case for a secret ally.
double ai2Plan::ComputeEnemyPriority() const {
    const XGameData& game = board_.game;
    if (board_.policy.MustNot(ai2ScriptPolicy::kInvasion, &country_)) return kAiEpsilon;
    const bool untouched = country_.IsUntouched();
    double v = 1.0 + (disclosing || country_.IsDisclosed() ? 1.5 * country_.contribution : 0.0);
    const bool controlled = game.IsControlledByLocal(&country_) || game.IsControlledByOpponent(&country_);
    const double m = controlled || (untouched && disclosing) ? 1.5 : 1.0;
    v += m * RevenueLeft();
    if (!country_.HasInvader() && invasion == 0) {
        const double f = untouched && !disclosing ? 2.0 : 1.0;
        v -= f * Guerillas();
    }
    // With the lowest mode flag set the result is at least the floor of 5; otherwise it may fall
    // to 0, and ComputeContributions then skips the enemy's resources.
    if ((game.GetModeFlags() & 1) != 0 && v <= kPriorityFloor) return kPriorityFloor;
    return std::max(v, 0.0);
}

void ai2Plan::MarkDisclosed() {
    // The guard keeps the disclosure money from being added twice on a repeated call. The flag is
    // set after it and before the priorities, which depend on it.
    if (!disclosing) ownForce += country_.disclosureMoney;
    disclosing = 1;
    ownPriority = ComputeOwnPriority();
    enemyPriority = ComputeEnemyPriority();
    blend = 0.75;
}

// Adds up how far the held resources meet each side's need: worth 4 at value 2 against a need of 8
// counts as 1. A second total is taken with blend at zero, which gives the first set contributions
// used by DecideInvasion.
void ai2Plan::ComputeContributions() {
    ownContribution = enemyContribution = ownFirstSetContribution = enemyFirstSetContribution = 0.0;
    ai2ResourceCollector all;
    CollectResources(all);
    for (auto* list : {&all.units, &all.purchases, &all.money}) {
        for (ai2Resource* x : *list) {
            const bool own = x->IsOwn();
            const double need = Need(own);
            // A plan nobody needs gets no share (and no division by nothing).
            if (!(need > 0.0)) continue;
            const double a = x->GetWorth() * EvaluateResource(*x) / need;
            const double saved = blend;
            // The evaluation takes blend from the plan itself, so it is changed for one call and
            // put back. Leaving the loop body between these steps would spoil later evaluations.
            blend = 0.0;
            double b = x->GetWorth() * EvaluateResource(*x) / need;
            blend = saved;
            const ai2MoneyResource* money = x->AsMoneyResource();
            if (money && money->GetCountry() == &country_ && money->GetSlot() == kCountryPlanDeploymentSlot) b = 0.0;
            (own ? ownContribution : enemyContribution) += a;
            (own ? ownFirstSetContribution : enemyFirstSetContribution) += b;
        }
    }
}

void ai2Plan::DecideInvasion() {
    const double g = Guerillas();
    const ai2ScriptPolicy& policy = board_.policy;
    // The order of the tests is the rule. An existing invader or a lack of guerillas decides
    // first, even over the script; then alliance, then the script, and only after that the
    // strengths.
    if (country_.HasInvader() || g == 0) {
        invasion = 1;
    } else if (board_.game.IsLocalAlly(&country_)) {
        invasion = 0;
    } else if (policy.Must(ai2ScriptPolicy::kInvasion, &country_)) {
        invasion = 1;
    } else if (policy.MustNot(ai2ScriptPolicy::kInvasion, &country_)) {
        // Past this point the script has no opinion. Too little strength against the guerillas
        // rules the entry out.
        invasion = 0;
    } else if (GetOwnStrength() < kGuerillaWorth * g) {
        // For a country already touched, covering half of the guerillas with first set
        // contributions is enough.
        invasion = 0;
    } else if (!country_.IsUntouched() && 0.5 * g < ownFirstSetContribution) {
        invasion = 1;
    } else if (g + enemyFirstSetContribution > ownFirstSetContribution) {
        // Left over are cases where our contribution at least matches guerillas and enemy
        // together; they are settled by arrival times.
        invasion = 0;
    } else {
        double near = 0.0;
        double soon = 0.0;
        const double need = OwnNeed();
        for (ai2RealUnit* u : ownUnits) {
            double t = TurnsIntoCountry(*u);
            // A unit that has a carrier chosen but is not yet aboard loses a turn to boarding.
            if (!u->IsAboard() && transportOf.count(u)) t += 1.0;
            const double rv = GetResourceValue(*u);
            // A unit already aboard can count at half weight although it is too far by itself, if
            // its resource value beats half of what an arrival in that many turns would be worth.
            auto carried = [&](double turns) {
                return u->IsAboard() &&
                       0.5 * ai2TurnDiscountUrgent(turns, balance) * need * u->GetWorth() + kAiEpsilon < rv;
            };
            if (t <= 1.0) {
                near += u->GetHP();
            } else if (carried(1.0)) {
                near += 0.5 * u->GetHP();
            }
            if (t <= 2.0) {
                soon += u->GetWorth();
            } else if (carried(2.0)) {
                soon += 0.5 * u->GetWorth();
            }
        }
        // With 3 guerilla points this asks for more than 6 hit points within one turn and a worth
        // of at least 3 within two.
        invasion = near > 2.0 * g && soon >= g ? 1 : 0;
    }
    // Entering an untouched country raises its guerillas, so they are added to the enemy here; the
    // priorities follow because invasion may have changed.
    if (country_.IsUntouched() && invasion == 1) enemyForce += kGuerillaWorth * g;
    ownPriority = ComputeOwnPriority();
    enemyPriority = ComputeEnemyPriority();
}

// The script's word is final. Otherwise the method starts from 0, lets the balance of
// contributions suggest defence, and then lets a comparison of standing units against reachable
// attack strength overrule it.
void ai2Plan::DecideDefenceMode() {
    const ai2ScriptPolicy& policy = board_.policy;
    if (policy.MustNot(ai2ScriptPolicy::kDefence, &country_)) {
        defenceMode = 0;
        return;
    }
    if (policy.Must(ai2ScriptPolicy::kDefence, &country_)) {
        defenceMode = 1;
        return;
    }
    defenceMode = 0;
    XGameData& game = board_.game;
    if (country_.IsUntouched() || game.IsControlledByLocal(&country_) || game.IsControlledByOpponent(&country_))
        return;
    const int32_t own = game.GetLocalSide();
    // On our side's territory with the capital in other hands, a unit that can reach the capital
    // in one turn means attack, so defence stays off. The small excess over 1 absorbs rounding.
    if (game.IsTerritoryOfLocal(&country_) && country_.capitalOwnerSide != own) {
        for (const ai2RealUnit* u : ownUnits)
            if (TurnsToCapital(*u) < 1.0001) return;
    }
    const double g = Guerillas();
    // A disclosed ally with guerillas left skips the balance tests but still goes through the
    // comparisons below.
    if (!(game.IsLocalDisclosedAlly(&country_) && g > 0)) {
        // At a blend of 0.35, an enemy contribution of 10 against our 7 is enough, since 8 exceeds
        // 7.
        if (blend < 0.3 || (blend < 0.4 && 0.8 * enemyContribution > ownContribution) ||
            (balance < 0.3 && 0.5 * enemyContribution > ownContribution))
            defenceMode = 1;
    }
    const ai2Situation& s = board_.situation;
    double oppHP = 0.0;
    for (const ai2RealUnit* u : s.GetUnits(ai2Situation::kOpponentStanding, country_.id)) oppHP += u->GetHP();
    double ownWD = 0.0;
    for (const ai2RealUnit* u : s.GetUnits(ai2Situation::kOwnReachingFull, country_.id)) ownWD += u->GetWD();
    // Capped, so however many units are in reach, more than 8 opposing hit points never count as
    // beaten here.
    ownWD = std::min(ownWD, 16.0);
    // Our reach is strong enough to clear the country, which cancels a defence chosen above.
    if (oppHP <= 0.5 * ownWD) {
        defenceMode = 0;
        return;
    }
    double ownHP = 0.0;
    for (const ai2RealUnit* u : s.GetUnits(ai2Situation::kOwnStanding, country_.id)) ownHP += u->GetHP();
    // Guerillas strengthen our side when the opponent is the invader, at 4 hit points per point.
    if (country_.IsInvadedBy(game.GetOpponentSide())) ownHP += 4.0 * g;
    double oppWD = 0.0;
    for (const ai2RealUnit* u : s.GetUnits(ai2Situation::kOpponentReachingFull, country_.id)) oppWD += u->GetWD();
    oppWD = std::min(oppWD, 8.0);
    // With the cap of 8, own hit points above 16 never trigger this. When it fails, the earlier
    // choice stands.
    if (2.0 * oppWD >= ownHP) defenceMode = 1;
}

void ai2Plan::DecideTransportNeed() {
    transportNeed = 1;
    double hp = 0.0;
    double worth = 0.0;
    int32_t n = 0;
    // Without any armed unit this stays at 1000 and fails the test of 4 turns below.
    double tmin = 1000.0;
    for (ai2RealUnit* u : ownUnits) {
        if (u->GetWD() == 0) continue;
        hp += u->GetHP();
        worth += u->GetWorth();
        ++n;
        const ai2Grid* grid = GetResourceGrid(*u);
        const XPOS p = u->GetPosition();
        // A missing grid or a position outside it counts as unreached, which makes the arrival
        // time very long.
        const double cell = grid && grid->Contains(p.x, p.y) ? grid->At(p) : kAiUnreached;
        // Waiting plus travel: ready in 1 turn with cost 60 and 20 movement points gives 4 turns.
        // The lower bound of 1 avoids dividing by zero.
        tmin = std::min(tmin, u->GetReadyTurn() + cell / std::max(1, u->GetTypeMP()));
    }
    for (const ai2MyVirtualUnit* u : purchases) {
        // Purchases for later turns and unarmed ones are left out. The rest add hit points and
        // worth, but neither the unit count nor the arrival time.
        if (u->GetTurn() > 0 || u->GetWD() == 0) continue;
        hp += u->GetTypeHP();
        worth += u->GetWorth();
    }
    const double g = Guerillas();
    // Any one weakness clears the flag. With 2 guerilla points a worth below 3 is enough; low hit
    // points count only together with fewer than three units or an arrival of 4 turns or more.
    if (GetOwnStrength() < 0.001 || 1.5 * g > worth || (hp < 2.0 * g * ai2KindHP(0) && (n < 3 || tmin < 4.0)) ||
        (country_.IsUntouched() && GetOwnStrength() < 1.5 * (g + ownContribution)))
        transportNeed = 0;
}

void ai2Plan::CollectEngagedUnits(std::vector<int32_t>& out) {
    out.clear();
    if (country_.IsUntouched()) return;
    // A unit counts as engaged when its rating beats the discount of one full turn, so one exactly
    // a turn away is left out.
    const double threshold = ai2TurnDiscountUrgent(1.0, balance) + kAiEpsilon;
    for (ai2RealUnit* u : ownUnits)
        if (u->GetWD() != 0 && RateResource(*u) > threshold) out.push_back(u->GetUnitId());
}

// Judges by the firing record whether each range class is still useful. A class stays open when
// more than about two thirds of its listed units have fired: of 3 units, 2 suffice (1.98 < 2) and
// 1 does not. A class with no listed unit stays open.
void ai2Plan::UpdateRangeClasses(const std::vector<int32_t>& unitIds) {
    std::array<int32_t, kRangeClasses> listed{};
    std::array<int32_t, kRangeClasses> fired{};
    XGameData& game = board_.game;
    for (int32_t id : unitIds) {
        const XUnit* unit = game.GetUnit(id);
        if (!unit) continue;
        const int32_t wr = unit->GetWR();
        if (wr < 0 || wr >= kRangeClasses) continue;
        ++listed[static_cast<size_t>(wr)];
        if (game.GetMainHistory().FindFire(id, -1) != 0) ++fired[static_cast<size_t>(wr)];
    }
    // Starts at 1, so class 0 keeps the open state from the constructor.
    for (size_t wr = 1; wr < static_cast<size_t>(kRangeClasses); ++wr)
        rangeClassOpen[wr] = 0.66 * listed[wr] < fired[wr] + kAiEpsilon ? 1 : 0;
}

// The tests run from the general to the special, and the first that applies decides. Defence mode
// accepts nearly everything outside mode 0, so limits placed after that line do not bind a
// defender.
bool ai2Plan::WantsKind(int32_t kind, int32_t mode) const {
    if (mode == 3) return true;
    const double own = GetOwnStrength();
    const double enemy = GetEnemyStrength();
    if (kind == 0 && mode == 1 && enemy + kAiEpsilon < own) return false;
    if (defenceMode == 1 && mode != 0) return true;
    if (mode == 0 && (country_.IsUntouched() || defenceMode == 1)) return false;
    if (kind == 5) return false;
    if (kind == 0 && mode == 1) return false;
    if (kind == 1) {
        const double held = GetOwnKindWorth(1) + GetOwnKindWorth(0);
        // Limits the share of kinds 0 and 1 once our strength reaches about 16. At strength 24 and
        // a saturated ratio of 0.5, holding more than 16 of them refuses another, since 1.5 times
        // that exceeds 24.
        if (own + kAiEpsilon > 16.0 && held * (ai2Saturate(own / enemy) + 1.0) > own) return false;
        const double g = country_.IsUntouched() ? Guerillas() : 0.0;
        // An untouched country with 6 guerilla points takes this kind until 10 is held; a touched
        // one until 4.
        if (g + 4.0 <= held) return false;
    }
    const int32_t wr = ai2KindWR(kind);
    // A range no class stands for is never closed.
    if (wr < 0 || wr >= kRangeClasses) return true;
    return rangeClassOpen[static_cast<size_t>(wr)] != 0;
}

void ai2Plan::UpdateResources() {
    for (const auto& target : targets) target->UpdateResources();
    // Units with a target are served by that target above; just the remaining ones get a grid from
    // the plan.
    for (ai2RealUnit* u : ownUnits)
        if (!targetOf.count(u)) BuildResourceGrid(*u);
}

void ai2Plan::RemoveResource(ai2Resource& resource) {
    auto it = targetOf.find(&resource);
    // The target lets go first and its link is erased, so no target keeps a pointer to a resource
    // the plan has dropped.
    if (it != targetOf.end()) {
        it->second->RemoveResource(resource);
        targetOf.erase(it);
    }
    RemoveHeld(resource);
}

void ai2Plan::AssignPaymentToPurchase(ai2MyVirtualUnit& purchase, int32_t count) {
    // A count of -1 means the full worth, with a fraction cut off.
    if (count == -1) count = static_cast<int32_t>(purchase.GetWorth());
    const ai2Target* purchaseTarget = GetTargetOf(purchase);
    // Works on a copy because RemoveResource changes the held money while the loop runs.
    const std::vector<ai2MoneyResource*> money = ownMoney;
    for (ai2MoneyResource* m : money) {
        if (count <= 0) break;
        // Money pays just in its own country and slot, and not for a purchase planned earlier than
        // the money arrives.
        if (m->GetCountry() != purchase.GetCountry() || m->GetSlot() != purchase.GetSlot() ||
            purchase.GetTurn() < m->GetTurn())
            continue;
        const ai2Target* moneyTarget = GetTargetOf(*m);
        // Money bound to one target does not pay for another; if either side has no target, they
        // match.
        if (purchaseTarget && moneyTarget && purchaseTarget != moneyTarget) continue;
        purchase.AddPayment(m);
        RemoveResource(*m);
        --count;
    }
}

// Lets the destination take the source's place in every link. Passengers are redirected first if
// it is a transport, then its own carrier and its target move over, and the base copies its part
// last.
void ai2Plan::CopyUnitCoefficients(ai2Resource& destination, const ai2Resource& source) {
    ai2GenericUnit* to = destination.AsGenericUnit();
    if (to && ai2KindIsTransport(to->GetKind())) {
        auto retarget = [&](ai2Resource* r) {
            auto it = transportOf.find(r);
            if (it != transportOf.end() && it->second == &source) it->second = to;
        };
        for (ai2RealUnit* u : ownUnits) retarget(u);
        for (ai2MyVirtualUnit* u : purchases) retarget(u);
    }
    auto carrier = transportOf.find(&source);
    if (carrier != transportOf.end()) {
        // Saved before the erase, which makes the iterator invalid; the target below is handled
        // the same way.
        ai2GenericUnit* t = carrier->second;
        transportOf.erase(carrier);
        transportOf[&destination] = t;
    }
    auto target = targetOf.find(&source);
    if (target != targetOf.end()) {
        ai2Target* t = target->second;
        t->RemoveResource(const_cast<ai2Resource&>(source));
        t->AddResource(destination);
        targetOf.erase(target);
        targetOf[&destination] = t;
    }
    ai2GenericPlan::CopyUnitCoefficients(destination, source);
}

const ai2Grid* ai2Plan::GetTargetGrid(const ai2Resource& resource) {
    const ai2GenericUnit* unit = resource.AsGenericUnit();
    // Money has no kind of its own and uses the grid of kind 1.
    const int32_t kind = unit ? unit->GetKind() : 1;
    if (ai2Target* target = GetTargetOf(resource))
        return unit ? target->GetResourceGrid(*unit) : target->GetTargetGrid(resource);
    return GetKindGrid(kind);
}

const ai2Grid* ai2Plan::GetKindGrid(int32_t kind) const {
    // An unknown kind gets a shared empty grid, so callers may use the result without a null test.
    static const ai2Grid kEmpty;
    if (kind < 0 || static_cast<size_t>(kind) >= kindGrids.size()) return &kEmpty;
    return &kindGrids[static_cast<size_t>(kind)];
}

ai2Target* ai2Plan::GetTargetOf(const ai2Resource& resource) const {
    auto it = targetOf.find(&resource);
    return it == targetOf.end() ? nullptr : it->second;
}

ai2GenericUnit* ai2Plan::GetTransportOf(const ai2Resource& resource) const {
    auto it = transportOf.find(&resource);
    return it == transportOf.end() ? nullptr : it->second;
}

// Both directions are recorded: the target holds the resource, and the map lets RemoveResource
// find the target again.
void ai2Plan::AssignToTarget(ai2Resource& resource, ai2Target& target) {
    target.AddResource(resource);
    targetOf[&resource] = &target;
}

void ai2Plan::CopyTargets(std::vector<ai2Target*>& out) const {
    // Appends plain pointers; the plan keeps ownership, so they end with its targets.
    for (const auto& t : targets) out.push_back(t.get());
}

void ai2Plan::CollectSingleHexTargetUnits(std::vector<ai2RealUnit*>& out) const {
    // Selects targets that consist of one hex and have no enemy unit assigned.
    for (const auto& t : targets)
        if (t->enemyUnits.empty() && t->areaHexes.size() == 1)
            out.insert(out.end(), t->ownUnits.begin(), t->ownUnits.end());
}

void ai2Plan::ResetTransportChoices() {
    transportOf.clear();
    // The values are computed anew, since the cleared carrier choices no longer apply to them.
    ComputeResourceValues();
}

// Money, purchases, targets and decisions are not written, so a loaded plan has just its units.
bool ai2Plan::Save(XStream& stream) const {
    ai2SavedCountryPlan saved;
    for (const ai2RealUnit* u : ownUnits) saved.ownUnits.push_back(u->GetUnitId());
    for (const ai2RealUnit* u : enemyUnits) saved.enemyUnits.push_back(u->GetUnitId());
    return WriteSavedCountryPlan(stream, saved);
}

bool ai2Plan::Load(XStream& stream) {
    ai2SavedCountryPlan saved;
    if (!ReadSavedCountryPlan(stream, saved)) return false;
    XGameData& game = board_.game;
    auto add = [&](int32_t id, bool own) {
        XUnit* unit = game.GetUnit(id);
        // A unit that no longer exists is skipped, and the rest still load.
        if (!unit) return;
        // The plan owns these wrappers, while the resource lists hold plain pointers to them; the
        // destructor therefore releases the resources before they go.
        loadedUnits_.push_back(std::make_unique<ai2RealUnit>(unit, own, own));
        AddResource(*loadedUnits_.back());
    };
    for (int32_t id : saved.ownUnits) add(id, true);
    for (int32_t id : saved.enemyUnits) add(id, false);
    return true;
}
