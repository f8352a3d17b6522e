#pragma once
// A plan source for the tactical stage's tests: the answers while the player makes no plans.
#include <cstdint>
#include <vector>

#include "ai/tactics/tactic_plans.h"

// No air plan, no country plan, nothing worth; nothing closed, forbidden or listed for the move
// search.
class ai2NoTacticPlans : public ai2TacticPlans {
public:
    XCountry* GetAviaCountry(const ai2GenericPlan*) const override { return nullptr; }
    double GetPlanWorth(const ai2GenericPlan*) const override { return 0.0; }
    std::vector<ai2CountryPlanWorth> GetCountryPlans() const override { return {}; }
    void RebuildAviaPlans(const std::vector<ai2RealUnit*>&, const std::vector<int32_t>&) override {}
    ai2GenericPlan* BindAirUnit(const ai2RealUnit&) const override { return nullptr; }
    void FillBarrierHexes(XByteGrid&) const override {}
    bool IsCapitalCaptureForbidden(const XCountry&) const override { return false; }
    void CollectGuerrillaCountries(std::vector<const XCountry*>&) const override {}
    void CollectCaptureUnits(const ai2GenericPlan*, std::vector<const ai2RealUnit*>&) const override {}
    void CollectOpenCountries(std::vector<const XCountry*>&) const override {}
};
