#pragma once
// The computer player's store of plans and resources for one management pass and of the country
// plans a saved game carries. A pass collects the resources of both sides' units, asks the
// scenario script, rebuilds the situation analysis, decides which secret allies to disclose,
// makes a fresh set of plans, auctions units and money among them, schedules purchases and hands
// out transports (management_pass.cpp). A saved game's country plans live until the next reset,
// as every plan does.
//
// The manager owns every resource of a pass: the unit resources, the money and the planned
// purchases. Plans only point at them, so the plans always go first.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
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
#include "core/base/streams/stream.h"

class XGameData;
class ai2Distributor;
class ai2MapHelpers;
class ai2PathFinder;
class ai2ScriptPolicy;
class ai2Situation;

// Owner of resources made during a pass (money, planned purchases); a trial keeps its own.
using ai2ResourceStore = std::vector<std::unique_ptr<ai2Resource>>;
using ai2PlanList = std::vector<ai2GenericPlan*>;
using ai2CountryList = std::vector<XCountry*>;

// One complete set of plans: the pass's own, or a trial's.
struct ai2PlanSet {
    std::vector<std::unique_ptr<ai2Plan>> countryPlans;
    std::vector<std::unique_ptr<ai2NavalPlan>> navalPlans;
    std::vector<std::unique_ptr<ai2SupportPlan>> supportPlans;
    std::vector<std::unique_ptr<ai2AviaPlan>> aviaPlans;
    std::unique_ptr<ai2DummyPlan> dummyPlan;

    // Country, naval, support and air plans, then the catch-all plan.
    void Collect(ai2PlanList& out) const;
    void Clear();
};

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
    // A management pass of thirteen steps, each ending with its debug line and milliseconds.
    void RunManagement();
    // Told the percent a pass advances the progress bar by (three times 10 per pass).
    void SetProgressSink(std::function<void(int32_t)> sink) { progress_ = std::move(sink); }
    // Every plan of a pass into the set, in this order: a country plan for every present country
    // that takes part in the game (ids 1..254), a naval plan per group of the opponent's ships, a
    // support plan per group of the opponent's coastal land units, an air plan per country with an
    // open airport (those of avia0001, when given, at priority 0.001), and the catch-all plan.
    void CreatePlans(ai2PlanSet& set, const std::vector<int32_t>& avia0001 = {});
    void CreateCountryPlans(ai2PlanSet& set);
    void CreateNavalPlans(ai2PlanSet& set);
    void CreateSupportPlans(ai2PlanSet& set);
    void CreateAviaPlans(ai2PlanSet& set, const std::vector<int32_t>& avia0001);
    // Every unit resource of the pass, own units first.
    const ai2ResourceList& GetResources() const { return resources_; }

    // One money resource per unit of money of every present country (see the source for the
    // order), own money of the countries to disclose included; appended to out, owned by store.
    void BuildMoneyResources(ai2ResourceList& out, ai2ResourceStore& store, const ai2CountryList& toDisclose,
                             const ai2CountryList& notDisclosed) const;
    // The auction of resources among plans; returns the summed value of the own resources given.
    // useProximity: money draws units near its country; moneyAsMoney: money is valued as money
    // (else as the purchase it makes, rows re-evaluated after every award). New purchases go to
    // store.
    double DistributeResources(const ai2PlanList& plans, const ai2ResourceList& resources, bool useProximity,
                               bool moneyAsMoney, ai2ResourceStore& store);
    // The secret allies to disclose this turn and those kept for later.
    void DecideDisclosures(ai2CountryList& toDisclose, ai2CountryList& notDisclosed);
    // The own transports handed to the country plans (or to the catch-all plan).
    void MainCalculation();
    // New transports bought for the country plans with money of the purchase slot (1 or 2).
    void ScheduleNewUnits(int32_t slot, ai2Distributor& distributor);
    // For the tactical optimiser: 1 on the hexes of untouched or closed countries and under the
    // opponent's immobile units, then 0 again over every country whose plan invades or whose
    // guerilla money is below 1.
    void BuildEntryMask(XByteGrid& out) const;
    // After the air transfers: the air plans made anew for the countries (those listed at
    // priority 0.001), the given units at their capitals, and what the old air plans and the
    // catch-all plan held auctioned again among the new air plans and the catch-all plan.
    void RebuildAirPlans(const std::vector<int32_t>& countryIds, const std::vector<ai2RealUnit*>& units);
    // The planned purchases of every country plan, plan by plan.
    void CollectCountryPurchases(std::vector<ai2MyVirtualUnit*>& out) const;
    // A new own unit (a purchase just made) joins the pass's units.
    void AddOwnRealUnit(std::unique_ptr<ai2RealUnit> unit);
    // The country whose plan held the unit in the last pass of this turn (0 for none).
    int32_t GetPreviousCountry(const ai2Resource& resource) const;

    // int32 number of country plans, then per plan its int32 country id and its own data.
    bool Save(XStream& stream) const;
    // Reads what Save wrote. Refused, with one log line and nothing changed, when the count is
    // outside 0..254, a country id names no country of the game, a list runs past the end of the
    // stream or bytes are left over. Unit ids that name no unit are skipped.
    bool Load(XStream& stream);
    // The plans as debug lines (aiLog) and labels.
    void Dump() const;

    const std::vector<std::unique_ptr<ai2Plan>>& GetCountryPlans() const { return plans_.countryPlans; }
    const std::vector<std::unique_ptr<ai2NavalPlan>>& GetNavalPlans() const { return plans_.navalPlans; }
    const std::vector<std::unique_ptr<ai2SupportPlan>>& GetSupportPlans() const { return plans_.supportPlans; }
    const std::vector<std::unique_ptr<ai2AviaPlan>>& GetAviaPlans() const { return plans_.aviaPlans; }
    ai2DummyPlan* GetDummyPlan() const { return plans_.dummyPlan.get(); }
    ai2PlanBoard* GetBoard() const { return board_.get(); }
    const ai2PlanSet& GetPlans() const { return plans_; }
    // The countries chosen for disclosure in this turn (indexed by country id).
    bool IsDisclosedThisTurn(int32_t id) const { return id >= 0 && id < 256 && disclosedThisTurn_[id] != 0; }
    // Unit ids the country plans listed in the first pass of the turn, per country id.
    const std::vector<int32_t>& GetCountryUnitList(int32_t id) const { return countryUnitLists_[id & 0xFF]; }
    // Milliseconds of each of the thirteen steps of the last pass, in order.
    const std::vector<std::pair<std::string, double>>& GetLastPassSteps() const { return lastSteps_; }

private:
    class NewTransportScheduler;

    // The resources a trial distribution starts from: own units, then the opponent's non-naval
    // units (the money comes first or last, as the caller needs).
    void AppendUnitResources(ai2ResourceList& out) const;
    // One trial: fresh plans, the given disclosures marked, money for the lists, a distribution;
    // returns its value. visit runs on the trial plans before they go.
    template <class Visit>
    double RunTrial(const ai2CountryList& toDisclose, const ai2CountryList& notDisclosed, bool moneyFirst,
                    const std::vector<uint8_t>* marked, Visit visit);
    void CollectSafeDisclosures(ai2CountryList& safe, double factor);
    void ClassifyDisclosures(ai2CountryList& urgent, ai2CountryList& other, const ai2CountryList& safe);
    void ChooseBestDisclosure(ai2CountryList& candidates, ai2CountryList& chosen);
    // Records which country plan holds each own unit, for the next pass of the turn.
    void RecordPreviousCountries();

    // The steps of a management pass, in order.
    void StartPass(bool firstPass);
    void CollectPassUnits();
    void RunScriptGuidance();
    void PrecalculateSituation();
    void DecideSecretAllies(ai2CountryList& toDisclose, ai2CountryList& notDisclosed);
    void CreatePassPlans(const ai2CountryList& toDisclose, ai2PlanList& plans);
    void PlanFirstPurchases(ai2Distributor& distributor, ai2ResourceList& money,
                            std::vector<ai2MyVirtualUnit*>& scripted);
    void DistributePreliminary(const ai2PlanList& plans, const ai2ResourceList& money,
                               const std::vector<ai2MyVirtualUnit*>& scripted);
    void PrioritiseNavalPlans();
    void UpdatePassPlans(const std::vector<XCountry*>& capitalGoals, const std::vector<ai2MyVirtualUnit*>& scripted);
    void SchedulePurchases(const ai2PlanList& plans, ai2Distributor& distributor, bool firstPass);
    void PrecalculateTransports();
    void ClosePass(ai2Distributor& distributor, bool firstPass);

    XGameData& game_;
    ai2MapHelpers* helpers_ = nullptr;
    ai2Situation* situation_ = nullptr;
    ai2PathFinder* pathFinder_ = nullptr;
    ai2ScriptPolicy* policy_ = nullptr;
    std::unique_ptr<ai2PlanBoard> board_;
    // Resources first: the plans, which point at them, are members after them and go first.
    std::vector<std::unique_ptr<ai2RealUnit>> ownUnits_;
    std::vector<std::unique_ptr<ai2RealUnit>> opponentUnits_;
    std::vector<ai2GenericUnit*> opponentNavalUnits_;
    std::vector<ai2GenericUnit*> opponentOtherUnits_;
    ai2ResourceList resources_;
    ai2ResourceStore store_;
    ai2PlanSet plans_;
    int32_t transportKind18Count_ = 0;
    std::array<uint8_t, 256> disclosedThisTurn_{};
    std::array<std::vector<int32_t>, 256> countryUnitLists_;
    // Unit id -> country id of the plan that held it at the end of the last pass of the turn.
    std::map<int32_t, int32_t> previousCountry_;
    std::vector<std::pair<std::string, double>> lastSteps_;
    std::function<void(int32_t)> progress_;
};
