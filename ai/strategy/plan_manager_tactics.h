#pragma once
// The combat stage's view of the plan manager: the air plans' base countries, every plan's worth,
// the country plans for the fire allocation, and the air plans rebuilt after the air stage.
#include "ai/tactics/tactic_plans.h"

class XGameData;
class ai2PlanManager;
class ai2ScriptPolicy;

class ai2PlanManagerTactics : public ai2TacticPlans {
public:
    ai2PlanManagerTactics(ai2PlanManager& manager, XGameData& game, const ai2ScriptPolicy* policy = nullptr)
        : manager_(manager), game_(game), policy_(policy) {}

    XCountry* GetAviaCountry(const ai2GenericPlan* plan) const override;
    // The plan's own priority and the bonus the management gave it.
    double GetPlanWorth(const ai2GenericPlan* plan) const override;
    std::vector<ai2CountryPlanWorth> GetCountryPlans() const override;
    void RebuildAviaPlans(const std::vector<ai2RealUnit*>& firing, const std::vector<int32_t>& threatened) override;
    // Only air plans of countries whose capital the own side holds: the others are no bases.
    ai2GenericPlan* BindAirUnit(const ai2RealUnit& unit) const override;
    void FillBarrierHexes(XByteGrid& grid) const override;
    bool IsCapitalCaptureForbidden(const XCountry& country) const override;
    // Countries of plans that invade or hold them against guerrillas, with guerrilla money left.
    void CollectGuerrillaCountries(std::vector<const XCountry*>& out) const override;
    // The units the plan assigned to its targets that take an area of the country.
    void CollectCaptureUnits(const ai2GenericPlan* plan, std::vector<const ai2RealUnit*>& out) const override;
    // The countries whose plans decided to enter them.
    void CollectOpenCountries(std::vector<const XCountry*>& out) const override;

private:
    ai2PlanManager& manager_;
    XGameData& game_;
    const ai2ScriptPolicy* policy_;
};
