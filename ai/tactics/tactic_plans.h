#pragma once
// What the combat stage reads of the strategy's plans: the air plans' base countries and every
// plan's worth. The plans answer it; the stage never looks into a plan otherwise.
#include <cstdint>
#include <vector>

#include "ai/tactics/fire/tactic_fire.h"
#include "model/grid/value_grid.h"

class XCountry;
class ai2GenericPlan;
class ai2RealUnit;

class ai2TacticPlans {
public:
    virtual ~ai2TacticPlans() = default;
    // The base country of an air plan; null for any other plan and for none.
    virtual XCountry* GetAviaCountry(const ai2GenericPlan* plan) const = 0;
    // The plan's value plus its value bonus.
    virtual double GetPlanWorth(const ai2GenericPlan* plan) const = 0;
    // The country plans in the plan manager's order, for the fire allocation's country stage.
    virtual std::vector<ai2CountryPlanWorth> GetCountryPlans() const = 0;
    // The air stage's report: the plan manager builds its air plans anew from it.
    virtual void RebuildAviaPlans(const std::vector<ai2RealUnit*>& firing,
                                  const std::vector<int32_t>& threatened) = 0;
    // The plan an aircraft serves after the rebuild: the first air plan of an own base country
    // holding the unit, else the plan of the units no other plan holds (null when there is none).
    virtual ai2GenericPlan* BindAirUnit(const ai2RealUnit& unit) const = 0;

    // --- What the move search reads ---

    // 1 on the hexes the opponent may not enter in the player's reckoning (grid of the map's size).
    virtual void FillBarrierHexes(XByteGrid& grid) const = 0;
    // Whether the scenario forbids taking the country's capital.
    virtual bool IsCapitalCaptureForbidden(const XCountry& country) const = 0;
    // The countries of active plans where the opponent can raise guerrillas.
    virtual void CollectGuerrillaCountries(std::vector<const XCountry*>& out) const = 0;
    // The own units the plan sends to take its country.
    virtual void CollectCaptureUnits(const ai2GenericPlan* plan, std::vector<const ai2RealUnit*>& out) const = 0;
    // The countries the plans decided to enter: the move search may stand in them.
    virtual void CollectOpenCountries(std::vector<const XCountry*>& out) const = 0;
};
