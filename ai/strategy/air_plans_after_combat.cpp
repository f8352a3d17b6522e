// What the tactical stage asks of the plan manager: the mask of hexes its units may not enter
// yet, and the air plans made anew after the aircraft have moved between bases.
#include <algorithm>

#include "ai/analysis/situation.h"
#include "ai/strategy/plan_manager.h"
#include "model/countries/country.h"
#include "model/game_data.h"
#include "model/grid/hex_grid.h"
#include "model/units/unit.h"

// Marks with 1 the hexes of disabled or untouched countries and those under enemy units with no
// MP, then reopens the countries the plans are going into. The order matters: the second pass
// clears what the first one set there, including the marks under immobile enemies.
void ai2PlanManager::BuildEntryMask(XByteGrid& out) const {
    const XHexGrid& grid = game_.GetGrid();
    out.Resize(grid.GetWidth(), grid.GetHeight(), 0);
    out.Fill(0);
    for (int32_t y = 0; y < grid.GetHeight(); ++y) {
        // Valid hexes have x and y of equal parity, so row 3 visits x = 1, 3, 5.
        for (int32_t x = y & 1; x < grid.GetWidth(); x += 2) {
            const XPOS p{x, y};
            const XCountry* c = game_.GetCountryAt(p);
            const XUnit* u = game_.GetUnitAt(p);
            if ((c && (c->disabled != 0 || c->IsUntouched())) || (u && game_.IsEnemyUnit(*u) && u->type.MP == 0))
                out.At(p) = 1;
        }
    }
    for (const auto& plan : plans_.countryPlans) {
        const XCountry& c = plan->GetCountry();
        // With guerillaMoney of 1 or more a country opens only for an invasion plan; below 1
        // having a plan is enough.
        if (!plan->invasion && c.guerillaMoney >= 1) continue;
        for (const XPosList* hexes : {&c.landHexes, &c.waterHexes})
            for (XPOS p : *hexes)
                if (out.Contains(p.x, p.y)) out.At(p) = 0;
    }
}

void ai2PlanManager::RebuildAirPlans(const std::vector<int32_t>& countryIds, const std::vector<ai2RealUnit*>& units) {
    if (!board_) return;
    // Holdings are recorded before they are released, and released before clear() destroys the
    // plans; held is then the one record of what can be dealt out again.
    ai2ResourceCollector held;
    for (const auto& plan : plans_.aviaPlans) plan->CollectResources(held);
    if (plans_.dummyPlan) plans_.dummyPlan->CollectResources(held);
    for (const auto& plan : plans_.aviaPlans) plan->ReleaseAllResources();
    if (plans_.dummyPlan) plans_.dummyPlan->ReleaseAllResources();
    ai2ResourceList resources;
    for (const auto* list : {&held.units, &held.purchases, &held.money})
        for (ai2Resource* r : *list)
            if (std::find(units.begin(), units.end(), r) == units.end()) resources.push_back(r);
    plans_.aviaPlans.clear();
    situation_->BuildAirHopTables(countryIds);
    CreateAviaPlans(plans_, countryIds);
    // The listed units are tied to the base they now stand on and were kept out of resources, so
    // the distribution below does not deal them out again. A unit standing in no planned capital
    // joins no air plan here.
    for (ai2RealUnit* u : units)
        for (const auto& plan : plans_.aviaPlans)
            if (u->GetPosition() == plan->GetCountry().capital) plan->AddResource(*u);
    ai2PlanList plans;
    for (const auto& plan : plans_.aviaPlans) plans.push_back(plan.get());
    if (plans_.dummyPlan) plans.push_back(plans_.dummyPlan.get());
    DistributeResources(plans, resources, false, true, store_);
}
