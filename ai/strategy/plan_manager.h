#pragma once
// The computer player's store of plans and resources for one management pass and of the country
// plans a saved game carries. A pass collects the resources of both sides' units and rebuilds the
// situation analysis from them; the plans themselves, the pass's later steps and the plan dump
// come with the plan classes (a later part of the player). Until then a pass holds no plan, and
// the manager keeps only the country plans read from a saved game, which the next reset drops as
// it will drop every plan.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ai/base/resources.h"
#include "ai/strategy/saved_country_plan.h"
#include "core/base/stream.h"

class XGameData;
class ai2MapHelpers;
class ai2PathFinder;
class ai2Situation;

class ai2PlanManager {
public:
    explicit ai2PlanManager(XGameData& game) : game_(game) {}

    // What a management pass reads and rebuilds; without them (a manager that only saves and
    // loads) a pass does nothing.
    void Attach(ai2MapHelpers& helpers, ai2Situation& situation, ai2PathFinder& pathFinder) {
        helpers_ = &helpers;
        situation_ = &situation;
        pathFinder_ = &pathFinder;
    }
    // Deletes every plan and resource of the last pass (and the plans a load brought).
    void Reset();
    // The plan creation before the first pass: waiting for the plan classes.
    void PreparePlans() {}
    // A management pass: the resources of both sides' units and the situation analysis built
    // from them and the danger grid. The plans' steps after it (disclosures, distribution,
    // plan updates, purchases, transports) come with the plan classes.
    void RunManagement();
    // Every resource of the pass, own units first.
    const ai2ResourceList& GetResources() const { return resources_; }

    // int32 number of country plans, then per plan its int32 country id and its own data.
    bool Save(XStream& stream) const;
    // Reads what Save wrote. Refused, with one log line and nothing changed, when the count is
    // outside 0..254, a country id names no country of the game, a list runs past the end of the
    // stream or bytes are left over.
    bool Load(XStream& stream);
    // The plans as debug lines (aiLog).
    void Dump() const;

    const std::vector<ai2SavedCountryPlan>& GetCountryPlans() const { return countryPlans_; }

private:
    XGameData& game_;
    ai2MapHelpers* helpers_ = nullptr;
    ai2Situation* situation_ = nullptr;
    ai2PathFinder* pathFinder_ = nullptr;
    std::vector<ai2SavedCountryPlan> countryPlans_;
    std::vector<std::unique_ptr<ai2RealUnit>> ownUnits_;
    std::vector<std::unique_ptr<ai2RealUnit>> opponentUnits_;
    ai2ResourceList resources_;
};
