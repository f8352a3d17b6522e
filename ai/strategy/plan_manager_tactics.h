#pragma once
// The combat stage's view of the plan manager: the air plans' base countries, every plan's worth,
// the country plans for the fire allocation, and the air plans rebuilt after the air stage.
#include "ai/tactics/tactic_plans.h"

class XGameData;
class ai2PlanManager;

class ai2PlanManagerTactics : public ai2TacticPlans {
public:
    ai2PlanManagerTactics(ai2PlanManager& manager, XGameData& game) : manager_(manager), game_(game) {}

    XCountry* GetAviaCountry(const ai2GenericPlan* plan) const override;
    // The plan's own priority and the bonus the management gave it.
    double GetPlanWorth(const ai2GenericPlan* plan) const override;
    std::vector<ai2CountryPlanWorth> GetCountryPlans() const override;
    void RebuildAviaPlans(const std::vector<ai2RealUnit*>& firing, const std::vector<int32_t>& threatened) override;
    // Only air plans of countries whose capital the own side holds: the others are no bases.
    ai2GenericPlan* BindAirUnit(const ai2RealUnit& unit) const override;

private:
    ai2PlanManager& manager_;
    XGameData& game_;
};
