#include "ai/strategy/plan_manager.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "ai/analysis/map_helpers.h"
#include "ai/analysis/path_finder.h"
#include "ai/analysis/situation.h"
#include "ai/base/ai_utilities.h"
#include "ai/base/kind_tables.h"
#include "ai/base/script_policy.h"
#include "ai/plans/unit_grouping.h"
#include "core/base/log.h"
#include "model/country.h"
#include "model/game_data.h"
#include "model/grid/hex_grid.h"
#include "model/serial_io.h"

namespace {
// Country ids are 1..254: no game holds more country plans.
constexpr int32_t kMaxCountryPlans = 254;
}  // namespace

ai2PlanManager::ai2PlanManager(XGameData& game) : game_(game) {}

ai2PlanManager::~ai2PlanManager() {
    DeletePlans();
}

void ai2PlanManager::DeletePlans() {
    countryPlans_.clear();
    navalPlans_.clear();
    supportPlans_.clear();
    aviaPlans_.clear();
    dummyPlan_.reset();
}

void ai2PlanManager::Attach(ai2MapHelpers& helpers, ai2Situation& situation, ai2PathFinder& pathFinder,
                            ai2ScriptPolicy& policy) {
    helpers_ = &helpers;
    situation_ = &situation;
    pathFinder_ = &pathFinder;
    board_ = std::make_unique<ai2PlanBoard>(game_, helpers, situation, pathFinder, policy);
}

void ai2PlanManager::PreparePlans() {
    if (!board_) return;
    board_->opponentCountries.clear();
    for (int32_t id = 1; id <= kMaxCountryId; ++id) {
        XCountry* c = game_.GetCountry(id);
        if (c && c->disabled == 0 && game_.IsControlledByOpponent(c)) board_->opponentCountries.push_back(c);
    }
}

void ai2PlanManager::CreateCountryPlans() {
    if (!board_) return;
    for (int32_t id = 1; id <= kMaxCountryId; ++id) {
        XCountry* c = game_.GetCountry(id);
        if (c && c->disabled == 0) countryPlans_.push_back(std::make_unique<ai2Plan>(*board_, *c));
    }
}

void ai2PlanManager::CreatePlans(const std::vector<int32_t>& avia0001) {
    CreateCountryPlans();
    CreateNavalPlans();
    CreateSupportPlans();
    CreateAviaPlans(avia0001);
    if (board_) dummyPlan_ = std::make_unique<ai2DummyPlan>(*board_);
}

void ai2PlanManager::CreateNavalPlans() {
    if (!board_) return;
    std::vector<ai2GenericUnit*> ships;
    for (const auto& u : opponentUnits_)
        if (ai2KindIsNaval(u->GetKind()) || u->GetKind() == 8) ships.push_back(u.get());
    std::vector<ai2UnitGroup> groups;
    std::vector<XPosList> hexes;
    ai2GroupUnits(game_, *situation_, ships, {}, false, groups, hexes);
    for (const ai2UnitGroup& group : groups) {
        navalPlans_.push_back(std::make_unique<ai2NavalPlan>(*board_, static_cast<int32_t>(navalPlans_.size()) + 1));
        ai2NavalPlan& plan = *navalPlans_.back();
        for (ai2GenericUnit* u : group) {
            plan.AddResource(*u);
            if (!ai2KindIsTransport(u->GetKind())) continue;
            ai2ResourceList cargo;
            u->CollectCargo(cargo);
            for (const ai2Resource* c : cargo) plan.AddCarriedWorth(c->GetWorth());
        }
        plan.BuildTargetGrids();
    }
}

void ai2PlanManager::CreateSupportPlans() {
    if (!board_ || board_->policy.MustNot(ai2ScriptPolicy::kInvasion, nullptr)) return;
    const XHexGrid& grid = game_.GetGrid();
    std::vector<ai2GenericUnit*> coastal;
    for (const auto& u : opponentUnits_) {
        const XPOS p = u->GetPosition();
        if (!grid.IsValidPos(p) || grid.GetTerrainAt(p) != 1 || u->GetKind() == 18) coastal.push_back(u.get());
    }
    std::vector<ai2UnitGroup> groups;
    ai2GroupCoastalUnits(game_, coastal, groups);
    for (const ai2UnitGroup& group : groups) {
        supportPlans_.push_back(std::make_unique<ai2SupportPlan>(*board_, static_cast<int32_t>(supportPlans_.size()) + 1));
        ai2SupportPlan& plan = *supportPlans_.back();
        for (ai2GenericUnit* u : group) plan.AddSupportedUnit(*u);
        plan.PrepareDemands();
        plan.BuildTargetGrids();
    }
}

void ai2PlanManager::CreateAviaPlans(const std::vector<int32_t>& avia0001) {
    if (!board_) return;
    for (int32_t id = 1; id <= kMaxCountryId; ++id) {
        XCountry* c = game_.GetCountry(id);
        if (!c || c->disabled != 0 || c->airportClosed != 0) continue;
        aviaPlans_.push_back(std::make_unique<ai2AviaPlan>(*board_, *c));
        if (std::find(avia0001.begin(), avia0001.end(), id) != avia0001.end()) aviaPlans_.back()->ownPriority = 0.001;
    }
}

void ai2PlanManager::Reset() {
    DeletePlans();
    resources_.clear();
    ownUnits_.clear();
    opponentUnits_.clear();
}

void ai2PlanManager::RunManagement() {
    if (!board_) return;
    const auto start = std::chrono::steady_clock::now();
    DeletePlans();  // before the resources they hold
    board_->planGrid.Reset(game_.GetGrid().GetWidth(), game_.GetGrid().GetHeight());
    resources_.clear();
    ownUnits_.clear();
    opponentUnits_.clear();
    helpers_->CollectOwnRealUnits(ownUnits_);
    helpers_->CollectOpponentRealUnits(opponentUnits_);
    for (const auto& unit : ownUnits_) resources_.push_back(unit.get());
    for (const auto& unit : opponentUnits_) resources_.push_back(unit.get());

    ai2Situation& s = *situation_;
    s.SetThreat(pathFinder_->GetDanger());
    s.BuildDangerCosts(s.GetThreat());
    s.ResetMasks();
    s.MapTargetCountries({});
    s.MarkNarrowBorders();
    s.IndexUnitsByCountry(resources_);
    s.BuildCountryReachMaps();
    const ai2ResourceList copy = resources_;
    s.BuildResourceReachMaps(copy);
    s.ChooseGuerillaHexes();
    s.BuildHexCategories();
    s.BuildAirHopTables({});
    s.IndexUnitsNearCapitals(resources_);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    aiLog("Precalculation Is Done(" + std::to_string(ms.count()) + ")");

    // The plans: made fresh, every country plan invading and with its fields, then its modes
    // decided. What the distribution gives them arrives with the management part of the player.
    const auto plansStart = std::chrono::steady_clock::now();
    CreatePlans();
    for (const auto& plan : countryPlans_) {
        plan->invasion = 1;
        plan->BuildKindGrids();
    }
    for (const auto& plan : countryPlans_) {
        plan->ComputeContributions();
        plan->DecideInvasion();
        plan->DecideDefenceMode();
    }
    board_->searchTimeMs = 0;
    for (const auto& plan : countryPlans_) plan->Evaluate();
    for (const auto& plan : navalPlans_) plan->ChooseMode();
    for (const auto& plan : countryPlans_) {
        plan->UpdateResources();
        plan->ComputeContributions();
    }
    const auto planMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - plansStart);
    aiLog("Plans Are Updated(" + std::to_string(planMs.count()) + ")");
}

bool ai2PlanManager::Save(XStream& stream) const {
    if (!serial::WriteI32(stream, static_cast<int32_t>(countryPlans_.size()))) return false;
    for (const auto& plan : countryPlans_) {
        if (!serial::WriteI32(stream, plan->GetCountryId()) || !plan->Save(stream)) return false;
    }
    return true;
}

bool ai2PlanManager::Load(XStream& stream) {
    int32_t count = 0;
    if (!serial::ReadI32(stream, count)) {
        LogError("ai2PlanManager::Load: the number of country plans is missing");
        return false;
    }
    if (count < 0 || count > kMaxCountryPlans) {
        LogError("ai2PlanManager::Load: %d country plans", count);
        return false;
    }
    if (!board_) {
        LogError("ai2PlanManager::Load: no game to build the plans on");
        return false;
    }
    std::vector<std::unique_ptr<ai2Plan>> plans;
    for (int32_t i = 0; i < count; ++i) {
        int32_t id = 0;
        if (!serial::ReadI32(stream, id)) {
            LogError("ai2PlanManager::Load: a country plan is cut short");
            return false;
        }
        XCountry* country = game_.GetCountry(id);
        if (!country) {
            LogError("ai2PlanManager::Load: country %d does not exist", id);
            return false;
        }
        plans.push_back(std::make_unique<ai2Plan>(*board_, *country));
        if (!plans.back()->Load(stream)) {
            LogError("ai2PlanManager::Load: the units of the plan of country %d do not read", id);
            return false;
        }
    }
    if (stream.Remaining() > 0) {
        LogError("ai2PlanManager::Load: %lld bytes follow the plans", static_cast<long long>(stream.Remaining()));
        return false;
    }
    countryPlans_ = std::move(plans);
    return true;
}

void ai2PlanManager::Dump() const {
    if (!countryPlans_.empty()) aiLog("\nCountries Plans:");
    for (const auto& plan : countryPlans_) plan->Dump();
    if (!navalPlans_.empty()) aiLog("\nNaval Plans:");
    for (const auto& plan : navalPlans_) plan->Dump();
    if (!aviaPlans_.empty()) aiLog("\nAvia Plans:");
    for (const auto& plan : aviaPlans_) plan->Dump();
    if (!supportPlans_.empty()) aiLog("\nSupport Plans:");
    for (const auto& plan : supportPlans_) plan->Dump();
}
