// One management pass of the computer player, in thirteen steps, each ending with its debug line
// and the milliseconds it took: units, script guidance, the situation analysis, the disclosure
// decisions, fresh plans with the preliminary distribution, the plan update, the internal
// distribution into targets, purchase scheduling, transport precalculation, transport assignment,
// new transports, and the last purchases with the money left.
#include <chrono>
#include <cmath>
#include <string>

#include "ai/analysis/map_helpers.h"
#include "ai/analysis/path_finder.h"
#include "ai/analysis/situation.h"
#include "ai/base/ai_constants.h"
#include "ai/base/ai_utilities.h"
#include "ai/base/kind_tables.h"
#include "ai/base/script_policy.h"
#include "ai/strategy/distributor.h"
#include "ai/strategy/plan_manager.h"
#include "model/countries/country.h"
#include "model/game_data.h"
#include "model/game_phases.h"

namespace {

// The steps' debug lines; "%d" is the step's milliseconds, "%d-%d" adds the path-search time.
class PassClock {
public:
    // The caller's list is emptied, so after a pass it holds that pass's steps alone.
    explicit PassClock(std::vector<std::pair<std::string, double>>& steps) : steps_(steps) { steps_.clear(); }

    // -1 stands for no search time, and Log then leaves the second number out.
    void Step(const std::string& name) { Log(name, Lap(), -1); }
    // The search-time counter is zeroed where the step starts.
    void StepWithSearches(const std::string& name, int64_t searchMs) { Log(name, Lap(), searchMs); }

private:
    // Time since the previous lap. Moving the mark makes the next lap start where this one ended,
    // so the steps leave no gap between them.
    double Lap() {
        const auto now = std::chrono::steady_clock::now();
        const double ms = std::chrono::duration<double, std::milli>(now - mark_).count();
        mark_ = now;
        return ms;
    }
    // The log shows whole milliseconds, cut off, while the list keeps the fraction: 12.7 ms with 8
    // ms of searches is logged as name(12-8) and stored as 12.7.
    void Log(const std::string& name, double ms, int64_t searchMs) {
        std::string line = name + "(" + std::to_string(static_cast<int64_t>(ms));
        if (searchMs >= 0) line += "-" + std::to_string(searchMs);
        aiLog(line + ")");
        steps_.emplace_back(name, ms);
    }

    std::vector<std::pair<std::string, double>>& steps_;
    std::chrono::steady_clock::time_point mark_ = std::chrono::steady_clock::now();
};

constexpr double kPassNavalShare = 0.8;

}  // namespace

// Later steps work on what earlier ones left in the plans, the situation and the store, so the
// order is part of the method. Without a board nothing happens. In the guerilla phase the pass
// also resets and records what other passes use.
void ai2PlanManager::RunManagement() {
    if (!board_) return;
    PassClock clock(lastSteps_);
    const bool firstPass = game_.GetPhase() == kPhaseGuerilla;

    StartPass(firstPass);
    clock.Step("Start Is Done");
    CollectPassUnits();
    clock.Step("Units Are Collected");
    RunScriptGuidance();
    clock.Step("Script Guidance Is Done");
    PrecalculateSituation();
    clock.Step("Precalculation Is Done");
    if (progress_) progress_(10);

    ai2CountryList toDisclose;
    ai2CountryList notDisclosed;
    DecideSecretAllies(toDisclose, notDisclosed);
    clock.Step("Processing SA Is Done");

    // 6. Preliminary distribution.
    ai2PlanList plans;
    CreatePassPlans(toDisclose, plans);
    ai2ResourceList money;
    BuildMoneyResources(money, store_, toDisclose, notDisclosed);
    ai2Distributor distributor(*board_, plans_, store_);
    ai2Distributor::UnitList scripted;
    // Takes what it spends out of money, so the distribution that follows shares out just the
    // rest.
    PlanFirstPurchases(distributor, money, scripted);
    DistributePreliminary(plans, money, scripted);
    clock.Step("PreliminaryDistributeResources Is Done");

    // The capital goals were chosen by the guerilla purchases of step 6, so this cannot move ahead
    // of them.
    UpdatePassPlans(distributor.GetCapitalGoals(), scripted);
    clock.Step("Plans Are Updated");

    // 8. Internal resources.
    board_->searchTimeMs = 0;
    for (const auto& plan : plans_.countryPlans) plan->Evaluate();
    clock.StepWithSearches("Internal Resources Distribution Is Done", board_->searchTimeMs);

    SchedulePurchases(plans, distributor, firstPass);
    clock.Step("Scheduling Purchases Is Done");
    if (progress_) progress_(10);

    PrecalculateTransports();
    clock.Step("Transport Precalculations Are Done");

    // 11. Transports.
    board_->searchTimeMs = 0;
    MainCalculation();
    clock.StepWithSearches("Distributing Transports Is Done", board_->searchTimeMs);
    if (progress_) progress_(10);

    // 12. New transports.
    board_->searchTimeMs = 0;
    ScheduleNewUnits(kAiSlotDeployment, distributor);
    ScheduleNewUnits(kAiSlotDisclose, distributor);
    clock.StepWithSearches("Distributing New Transports Is Done", board_->searchTimeMs);

    ClosePass(distributor, firstPass);
    clock.Step("Management Is Closed");
}

// 1. Start.
void ai2PlanManager::StartPass(bool firstPass) {
    // The plans are cleared before CollectPassUnits destroys the units and purchases they point
    // to.
    plans_.Clear();
    // These records carry over from pass to pass and start afresh only in the guerilla phase.
    if (firstPass) {
        disclosedThisTurn_.fill(0);
        previousCountry_.clear();
    }
    board_->planGrid.Reset(game_.GetGrid().GetWidth(), game_.GetGrid().GetHeight());
}

// 2. Units.
void ai2PlanManager::CollectPassUnits() {
    // The situation lets go of its resources first, as the clears below destroy them.
    situation_->ForgetResources();
    store_.clear();
    resources_.clear();
    ownUnits_.clear();
    opponentUnits_.clear();
    helpers_->CollectOwnRealUnits(ownUnits_);
    helpers_->CollectOpponentRealUnits(opponentUnits_);
    // Borrowed pointers, own units first; they hold until the next pass clears the owning lists.
    for (const auto& unit : ownUnits_) resources_.push_back(unit.get());
    for (const auto& unit : opponentUnits_) resources_.push_back(unit.get());
    opponentNavalUnits_.clear();
    opponentOtherUnits_.clear();
    // Kind 8 is sorted with the naval units. The split decides what enters the auctions: the other
    // units join the pool, the naval list does not.
    for (const auto& u : opponentUnits_)
        (ai2KindIsNaval(u->GetKind()) || u->GetKind() == 8 ? opponentNavalUnits_ : opponentOtherUnits_).push_back(u.get());
}

// 3. Script guidance.
void ai2PlanManager::RunScriptGuidance() {
    std::vector<ai2RealUnit*> units;
    // At this point resources_ holds nothing but real units, so the conversion loses none.
    for (ai2Resource* r : resources_) units.push_back(r->AsRealUnit());
    policy_->Run(units);
}

// 4. Precalculation.
void ai2PlanManager::PrecalculateSituation() {
    // The danger costs are built from the threat set just before them. Target countries are mapped
    // with an empty list because disclosures are decided only in the next step; CreatePassPlans
    // maps them again.
    ai2Situation& s = *situation_;
    s.SetThreat(pathFinder_->GetDanger());
    s.BuildDangerCosts(s.GetThreat());
    s.ResetMasks();
    s.MapTargetCountries({});
    s.MarkNarrowBorders();
    s.IndexUnitsByCountry(resources_);
    s.BuildCountryReachMaps();
    s.BuildResourceReachMaps(ai2ResourceList(resources_));
    s.ChooseGuerillaHexes();
    s.BuildHexCategories();
    s.BuildAirHopTables({});
    s.IndexUnitsNearCapitals(resources_);
}

// 5. Secret allies.
void ai2PlanManager::DecideSecretAllies(ai2CountryList& toDisclose, ai2CountryList& notDisclosed) {
    DecideDisclosures(toDisclose, notDisclosed);
    for (XCountry* c : toDisclose) {
        // Masking keeps the index within 0 to 255.
        disclosedThisTurn_[static_cast<size_t>(c->id & 0xFF)] = 1;
        aiLog("Disclose " + std::to_string(c->id));
    }
}

// 6a. The pass's plans, the countries disclosed now marked.
void ai2PlanManager::CreatePassPlans(const ai2CountryList& toDisclose, ai2PlanList& plans) {
    // The mapping made in the precalculation knew of no disclosures, so it is redone with them
    // before the plans are created.
    std::vector<int32_t> disclosedIds;
    for (const XCountry* c : toDisclose) disclosedIds.push_back(c->id);
    situation_->MapTargetCountries(disclosedIds);
    CreatePlans(plans_);
    plans_.Collect(plans);
    for (const auto& plan : plans_.countryPlans)
        for (const XCountry* c : toDisclose)
            if (&plan->GetCountry() == c) plan->MarkDisclosed();
}

// 6b. The purchases made before any distribution: the script's, the guerilla strikes, the defenders.
void ai2PlanManager::PlanFirstPurchases(ai2Distributor& distributor, ai2ResourceList& money,
                                        ai2Distributor::UnitList& scripted) {
    // The order settles who gets money and hexes first: the script, then the guerilla strikes,
    // then the defenders.
    distributor.BuyScriptedUnits(scripted, money);
    std::vector<ai2RealUnit*> own;
    std::vector<ai2RealUnit*> opponents;
    for (const auto& u : ownUnits_) own.push_back(u.get());
    for (const auto& u : opponentUnits_) opponents.push_back(u.get());
    distributor.PlanGuerillaPurchases(money, scripted, own, opponents);
    // Must precede BuyDefenders, which works on the hexes the opponent reaches.
    situation_->MarkOpponentReach();
    situation_->BuildOwnStrikeMap();
    distributor.BuyDefenders(scripted, money);
    // The units just bought join the auctions, so they get reach maps like the real ones.
    situation_->BuildResourceReachMaps(ai2ResourceList(scripted.begin(), scripted.end()));
}

// 6c. Two auctions of the pool: the first values the plans, the second hands out the resources.
void ai2PlanManager::DistributePreliminary(const ai2PlanList& plans, const ai2ResourceList& money,
                                           const ai2Distributor::UnitList& scripted) {
    // All country plans enter the first auction as invasions; DecideInvasion settles the matter
    // afterwards.
    for (const auto& plan : plans_.countryPlans) plan->invasion = 1;
    ai2ResourceList pool;
    for (const auto& u : ownUnits_) pool.push_back(u.get());
    for (ai2GenericUnit* u : opponentOtherUnits_) pool.push_back(u);
    pool.insert(pool.end(), money.begin(), money.end());
    pool.insert(pool.end(), scripted.begin(), scripted.end());
    for (const auto& plan : plans_.countryPlans) plan->BuildKindGrids();
    // Both auctions are given the same pool, so what the plans release in between can be handed
    // out again. The two calls differ in the fourth argument alone.
    DistributeResources(plans, pool, true, true, store_);
    // Has to run before the releases below, because it reads the owners the first auction gave the
    // units.
    PrioritiseNavalPlans();
    for (const auto& support : plans_.supportPlans) {
        support->ReleaseAllResources();
        support->PrepareDemands();
    }
    for (const auto& plan : plans_.countryPlans) {
        // The plan is judged on what the first auction gave it, hence before its resources are
        // released.
        situation_->BuildResourceReachMaps(ai2ResourceList(plan->purchases.begin(), plan->purchases.end()));
        plan->ComputeContributions();
        plan->DecideInvasion();
        plan->ReleaseAllResources();
        // A country without guerilla money moves its blend halfway to the balance: balance 0.6 and
        // blend 0.2 give 0.4.
        if (plan->GetCountry().guerillaMoney <= 0) plan->blend = (plan->balance + plan->blend) / 2.0;
        const double a = plan->ownPriority + plan->ownPriorityBonus;
        // Plans with a balance above 0.8 and some priority are pushed further. Balance 0.9,
        // priority 30 and no bonus give 5 * 0.1 * 40 = 20; an enemy force below 3 triples the
        // whole bonus, earlier part included, to 60.
        if (plan->balance > 0.8 && a > 0.0002) {
            plan->ownPriorityBonus += 5.0 * (plan->balance - 0.8) * (10.0 + a);
            if (plan->GetEnemyForce() < 3.0) plan->ownPriorityBonus *= 3.0;
        }
    }
    // Naval plans give back their own resources alone; the opponent's naval units are not in the
    // pool, so the second auction could not hand them out again.
    for (const auto& naval : plans_.navalPlans) naval->ReleaseOwnResources();
    for (const auto& avia : plans_.aviaPlans) avia->ReleaseAllResources();
    if (plans_.dummyPlan) plans_.dummyPlan->ReleaseAllResources();
    DistributeResources(plans, pool, true, false, store_);
}

// Each naval plan's priority: what the enemy ships carry, against how soon own units can fire on them.
void ai2PlanManager::PrioritiseNavalPlans() {
    for (const auto& naval : plans_.navalPlans) {
        const std::vector<ai2RealUnit*> targets = naval->enemyUnits;
        double sum = 0.0;
        for (const ai2RealUnit* x : targets) {
            const XDoubleGrid& g = situation_->GetUnitFireReach(x, false);
            double best = 0.0;
            // The best own unit counts for a target, not the sum: weight 20 at one turn gives
            // about 7.4 and loses to weight 10 at zero turns.
            for (const auto& u : ownUnits_) {
                const XPOS p = u->GetPosition();
                // The fire reach is in turns: a firing position t turns away counts e^-t.
                const double t = g.Contains(p.x, p.y) ? g.At(p) : kAiNeverTurns;
                const ai2GenericPlan* owner = u->owner;
                // A unit without an owner, or whose owner has a low priority, still weighs 10.
                const double w = owner ? std::max(10.0, owner->ownPriority + owner->ownPriorityBonus) : 10.0;
                best = std::max(best, std::exp(-t) * w);
            }
            sum += best;
        }
        const double average = targets.empty() ? 0.0 : sum / static_cast<double>(targets.size());
        // The epsilon keeps a plan without enemy strength from dividing by zero, and the ratio is
        // capped at 2. Carried worth 12 against strength 4 gives 3, cut to 2; with an average of 5
        // the priority is 0.8 * (2 * 12 + 5) = 23.2.
        const double r = std::min(2.0, naval->carriedWorth / (naval->GetEnemyStrength() + kAiEpsilon));
        naval->ownPriority = naval->enemyPriority = kPassNavalShare * (r * naval->carriedWorth + average);
    }
}

// 7. Plan update.
void ai2PlanManager::UpdatePassPlans(const std::vector<XCountry*>& capitalGoals,
                                     const ai2Distributor::UnitList& scripted) {
    for (const auto& plan : plans_.countryPlans) {
        situation_->BuildResourceReachMaps(ai2ResourceList(plan->purchases.begin(), plan->purchases.end()));
        plan->ComputeContributions();
        plan->DecideInvasion();
        // A transport has been bought for these capitals, so the plan invades whatever
        // DecideInvasion chose; the loop must therefore follow that call.
        for (const XCountry* c : capitalGoals)
            if (c == &plan->GetCountry()) plan->invasion = 1;
        plan->DecideDefenceMode();
    }
    XByteGrid forbidden;
    game_.MarkForbiddenHexes(forbidden, game_.GetOpponentSide());
    // Rewrites the finder's danger grid, this time with the hexes forbidden to the opponent's side
    // as the mask.
    pathFinder_->Search(forbidden, nullptr, false);
    situation_->BuildOpponentStrikeMaps(scripted);
    for (const auto& naval : plans_.navalPlans) naval->ChooseMode();
}

// 9. Purchase scheduling.
void ai2PlanManager::SchedulePurchases(const ai2PlanList& plans, ai2Distributor& distributor, bool firstPass) {
    for (ai2GenericPlan* plan : plans) plan->UpdateResources();
    for (const auto& plan : plans_.countryPlans) {
        // This list outlives the pass: the guerilla-phase pass fills it with the engaged units,
        // and other passes update the range classes from it.
        std::vector<int32_t>& list = countryUnitLists_[static_cast<size_t>(plan->GetCountryId() & 0xFF)];
        if (firstPass) {
            list.clear();
            plan->CollectEngagedUnits(list);
        } else {
            plan->UpdateRangeClasses(list);
        }
    }
    // Purchases draw on the same money, so the sequence is a ranking: kind 5 at the front, then
    // kind 0 near the enemies and in defence. Reordering the calls changes what can still be
    // afforded.
    distributor.BuyForCountryPlans(5, 1);
    distributor.BuyForCountryPlans(0, 0);
    distributor.BuyForCountryPlans(0, 2);
    distributor.UpgradePurchases(13);
    distributor.UpgradePurchases(1);
    std::vector<ai2MyVirtualUnit*> purchases;
    CollectCountryPurchases(purchases);
    // Kinds 2 and 4 are kept out of the opponent's strike, so the strike maps take in the
    // purchases made so far before those kinds are placed.
    situation_->BuildOpponentStrikeMaps(purchases);
    // Pairs of kind and placement mode, served in this order. Mode 3, the nearest hex, comes last
    // and takes what the others left.
    for (const auto& [kind, mode] : {std::pair{2, 0}, {4, 0}, {0, 1}, {1, 1}, {3, 1}, {2, 1}, {4, 1}, {1, 3}, {0, 3}})
        distributor.BuyForCountryPlans(kind, mode);
    // Kind 9 gets a second turn after kind 10, with the money still left.
    for (int32_t kind : {9, 10, 9}) distributor.BuyForNavalPlans(kind);
    for (int32_t kind : {10, 9}) distributor.BuyForSupportPlans(kind);
    distributor.BuyAirUnits();
}

// 10. Transport precalculation.
void ai2PlanManager::PrecalculateTransports() {
    ai2Situation& s = *situation_;
    for (const auto& plan : plans_.countryPlans) plan->DecideTransportNeed();
    std::vector<ai2MyVirtualUnit*> purchases;
    CollectCountryPurchases(purchases);
    // Covers the units bought in step 9, which did not exist when the plans were updated.
    s.BuildResourceReachMaps(ai2ResourceList(purchases.begin(), purchases.end()));
    XByteGrid mask;
    for (const auto& plan : plans_.countryPlans) {
        plan->ResetTransportChoices();
        // The mask is made again for each plan, so that it adds that plan's country alone to the
        // blocked hexes.
        game_.MarkBlockedHexes(mask, game_.GetLocalSide());
        helpers_->MarkCountryHexes(mask, &plan->GetCountry());
        std::vector<ai2GenericUnit*> movers(plan->ownUnits.begin(), plan->ownUnits.end());
        movers.insert(movers.end(), plan->purchases.begin(), plan->purchases.end());
        for (ai2GenericUnit* u : movers) {
            // Units due in a later turn, units that are not land units and units that cannot move
            // get no transport figures.
            if (u->GetTurn() > 0 || !ai2KindIsLand(u->GetKind()) || u->GetTypeMP() <= 0) continue;
            s.BuildTransportTurns(*u, mask);
            if (const ai2Grid* field = plan->GetResourceGrid(*u)) s.BuildCarrierLegs(*u, *field, mask);
        }
    }
    // Back to the blocked hexes without the last plan's country, since the figures below belong to
    // no single plan.
    game_.MarkBlockedHexes(mask, game_.GetLocalSide());
    // Counted afresh in each pass over the real own units; purchases are not included.
    transportKind18Count_ = 0;
    for (const auto& u : ownUnits_) {
        if (u->GetKind() == 18) ++transportKind18Count_;
        if (ai2KindIsTransport(u->GetKind())) s.BuildUnitTurns(*u, mask);
    }
    s.BuildNewCarrierTurns(mask);
}

// 13. Close: the money left after the transports is still spent.
void ai2PlanManager::ClosePass(ai2Distributor& distributor, bool firstPass) {
    // Transports have been assigned and bought since the last computation, so the contributions
    // are renewed before money is spent on them.
    for (const auto& plan : plans_.countryPlans) plan->ComputeContributions();
    // Kind 1 has first call on the remaining money and kind 0 takes what is left.
    distributor.BuyForCountryPlans(1, 3);
    distributor.BuyForCountryPlans(0, 3);
    // Counterpart of StartPass, which clears previousCountry_ in the same phase.
    if (firstPass) RecordPreviousCountries();
}
