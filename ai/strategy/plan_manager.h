#pragma once
// The computer player's store of plans for one management pass and of the country plans a saved
// game carries. The plans themselves, the management passes and the plan dump come with the
// plan classes (a later part of the player); until then a pass holds no plan, and the manager
// keeps only the country plans read from a saved game, which the next reset drops as it will
// drop every plan.
#include <cstdint>
#include <string>
#include <vector>

#include "ai/strategy/saved_country_plan.h"
#include "core/base/stream.h"

class XGameData;

class ai2PlanManager {
public:
    explicit ai2PlanManager(XGameData& game) : game_(game) {}

    // Deletes every plan and resource of the last pass (and the plans a load brought).
    void Reset();
    // The plan creation before the first pass and the pass itself: waiting for the plan classes.
    void PreparePlans() {}
    void RunManagement() {}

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
    std::vector<ai2SavedCountryPlan> countryPlans_;
};
