/*
 * Answers the combat stage's questions about plans by reading the plan manager's current plan
 * sets; no plan data is cached here, so an answer reflects the plans as they stand at the call.
 * The collecting methods append to the caller's list without clearing it. RebuildAviaPlans is the
 * one call that makes the manager change its plans, so plan pointers obtained earlier should be
 * fetched again after it.
 */
#include "ai/strategy/plan_manager_tactics.h"

#include "ai/base/script_policy.h"
#include "ai/plans/target.h"
#include "ai/strategy/plan_manager.h"
#include "model/countries/country.h"
#include "model/game_data.h"

XCountry* ai2PlanManagerTactics::GetAviaCountry(const ai2GenericPlan* plan) const {
    const ai2AviaPlan* avia = plan ? plan->AsAviaPlan() : nullptr;
    return avia ? &avia->GetCountry() : nullptr;
}

double ai2PlanManagerTactics::GetPlanWorth(const ai2GenericPlan* plan) const {
    return plan ? plan->ownPriority + plan->ownPriorityBonus : 0.0;
}

std::vector<ai2CountryPlanWorth> ai2PlanManagerTactics::GetCountryPlans() const {
    std::vector<ai2CountryPlanWorth> out;
    for (const auto& plan : manager_.GetCountryPlans())
        out.push_back(ai2CountryPlanWorth{&plan->GetCountry(), plan->ownPriority, plan->ownPriorityBonus});
    return out;
}

// The two lists swap places on the way: the manager takes the country ids first and the units
// second.
void ai2PlanManagerTactics::RebuildAviaPlans(const std::vector<ai2RealUnit*>& firing,
                                             const std::vector<int32_t>& threatened) {
    manager_.RebuildAirPlans(threatened, firing);
}

// Units are matched by id, not by address, so the caller's object need not be the one the plan
// holds. A unit in no qualifying air plan falls to the catch-all plan, which is null while no
// plans exist.
ai2GenericPlan* ai2PlanManagerTactics::BindAirUnit(const ai2RealUnit& unit) const {
    const int32_t side = game_.GetLocalSide();
    const int32_t id = unit.GetUnitId();
    for (const auto& plan : manager_.GetAviaPlans()) {
        if (plan->GetCountry().capitalOwnerSide != side) continue;
        for (const ai2RealUnit* held : plan->ownUnits)
            if (held->GetUnitId() == id) return plan.get();
    }
    return manager_.GetDummyPlan();
}

void ai2PlanManagerTactics::FillBarrierHexes(XByteGrid& grid) const {
    manager_.BuildEntryMask(grid);
}

bool ai2PlanManagerTactics::IsCapitalCaptureForbidden(const XCountry& country) const {
    return policy_ != nullptr && policy_->MustNot(ai2ScriptPolicy::kCapitalCapture, &country);
}

void ai2PlanManagerTactics::CollectGuerrillaCountries(std::vector<const XCountry*>& out) const {
    for (const auto& plan : manager_.GetCountryPlans()) {
        const XCountry& country = plan->GetCountry();
        if (country.guerillaMoney >= 1 && country.CanRaiseGuerilla(game_.GetOpponentSide())) out.push_back(&country);
    }
}

// A null plan, or one that is not a country plan, adds nothing.
void ai2PlanManagerTactics::CollectCaptureUnits(const ai2GenericPlan* plan,
                                                std::vector<const ai2RealUnit*>& out) const {
    const ai2Plan* country = plan ? plan->AsPlan() : nullptr;
    if (country == nullptr) return;
    for (const auto& target : country->GetTargets()) {
        if (target->isArea == 0) continue;
        for (const ai2RealUnit* unit : target->ownUnits) out.push_back(unit);
    }
}

void ai2PlanManagerTactics::CollectOpenCountries(std::vector<const XCountry*>& out) const {
    for (const auto& plan : manager_.GetCountryPlans())
        if (plan->invasion != 0) out.push_back(&plan->GetCountry());
}
