#pragma once
// The computer player's store of plans and resources for one management pass and of the country
// plans a saved game carries. A pass collects the resources of both sides' units, rebuilds the
// situation analysis from them and makes a fresh country plan for every present country, which
// decides its modes and builds its fields. The distribution of resources among the plans, the
// purchases and the transport assignment (the pass's later steps) come with the management part
// of the player; until then the plans hold no resources. A saved game's country plans live until
// the next reset, as every plan does.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ai/base/resources.h"
#include "ai/plans/avia_plan.h"
#include "ai/plans/country_plan.h"
#include "ai/plans/dummy_plan.h"
#include "ai/plans/naval_plan.h"
#include "ai/plans/plan_board.h"
#include "ai/plans/support_plan.h"
#include "core/base/stream.h"

class XGameData;
class ai2MapHelpers;
class ai2PathFinder;
class ai2ScriptPolicy;
class ai2Situation;

class ai2PlanManager {
public:
    explicit ai2PlanManager(XGameData& game);
    ~ai2PlanManager();

    // What the plans are built on; without it a pass does nothing and a load is refused.
    void Attach(ai2MapHelpers& helpers, ai2Situation& situation, ai2PathFinder& pathFinder,
                ai2ScriptPolicy& policy);
    // Deletes every plan and resource of the last pass (and the plans a load brought).
    void Reset();
    // The countries the opponent controls at the start of the turn.
    void PreparePlans();
    // A management pass: the resources of both sides' units, the situation analysis built from
    // them and the danger grid, and the country plans with their decisions and fields.
    void RunManagement();
    // Every plan of a pass, in this order: a country plan for every present country that takes
    // part in the game (ids 1..254), a naval plan per group of the opponent's ships, a support
    // plan per group of the opponent's coastal land units, an air plan per country with an open
    // airport (those of avia0001, when given, at priority 0.001), and the catch-all plan.
    void CreatePlans(const std::vector<int32_t>& avia0001 = {});
    void CreateCountryPlans();
    void CreateNavalPlans();
    void CreateSupportPlans();
    void CreateAviaPlans(const std::vector<int32_t>& avia0001);
    // Every resource of the pass, own units first.
    const ai2ResourceList& GetResources() const { return resources_; }

    // int32 number of country plans, then per plan its int32 country id and its own data.
    bool Save(XStream& stream) const;
    // Reads what Save wrote. Refused, with one log line and nothing changed, when the count is
    // outside 0..254, a country id names no country of the game, a list runs past the end of the
    // stream or bytes are left over. Unit ids that name no unit are skipped.
    bool Load(XStream& stream);
    // The plans as debug lines (aiLog) and labels.
    void Dump() const;

    const std::vector<std::unique_ptr<ai2Plan>>& GetCountryPlans() const { return countryPlans_; }
    const std::vector<std::unique_ptr<ai2NavalPlan>>& GetNavalPlans() const { return navalPlans_; }
    const std::vector<std::unique_ptr<ai2SupportPlan>>& GetSupportPlans() const { return supportPlans_; }
    const std::vector<std::unique_ptr<ai2AviaPlan>>& GetAviaPlans() const { return aviaPlans_; }
    ai2DummyPlan* GetDummyPlan() const { return dummyPlan_.get(); }
    ai2PlanBoard* GetBoard() const { return board_.get(); }

private:
    XGameData& game_;
    ai2MapHelpers* helpers_ = nullptr;
    ai2Situation* situation_ = nullptr;
    ai2PathFinder* pathFinder_ = nullptr;
    std::unique_ptr<ai2PlanBoard> board_;
    // Plans hold pointers to the resources below: they go first.
    std::vector<std::unique_ptr<ai2Plan>> countryPlans_;
    std::vector<std::unique_ptr<ai2NavalPlan>> navalPlans_;
    std::vector<std::unique_ptr<ai2SupportPlan>> supportPlans_;
    std::vector<std::unique_ptr<ai2AviaPlan>> aviaPlans_;
    std::unique_ptr<ai2DummyPlan> dummyPlan_;
    // Deletes every plan (before the resources they hold).
    void DeletePlans();
    std::vector<std::unique_ptr<ai2RealUnit>> ownUnits_;
    std::vector<std::unique_ptr<ai2RealUnit>> opponentUnits_;
    ai2ResourceList resources_;
};
