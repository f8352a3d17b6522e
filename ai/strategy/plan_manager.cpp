#include "ai/strategy/plan_manager.h"

#include <chrono>
#include <string>

#include "ai/analysis/map_helpers.h"
#include "ai/analysis/path_finder.h"
#include "ai/analysis/situation.h"
#include "ai/base/ai_utilities.h"
#include "core/base/log.h"
#include "model/game_data.h"
#include "model/serial_io.h"

namespace {
// Country ids are 1..254: no game holds more country plans.
constexpr int32_t kMaxCountryPlans = 254;
}  // namespace

void ai2PlanManager::Reset() {
    countryPlans_.clear();
    resources_.clear();
    ownUnits_.clear();
    opponentUnits_.clear();
}

void ai2PlanManager::RunManagement() {
    if (!helpers_ || !situation_ || !pathFinder_) return;
    const auto start = std::chrono::steady_clock::now();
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
}

bool ai2PlanManager::Save(XStream& stream) const {
    if (!serial::WriteI32(stream, static_cast<int32_t>(countryPlans_.size()))) return false;
    for (const ai2SavedCountryPlan& plan : countryPlans_) {
        if (!serial::WriteI32(stream, plan.countryId) || !WriteSavedCountryPlan(stream, plan)) return false;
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
    std::vector<ai2SavedCountryPlan> plans(static_cast<size_t>(count));
    for (ai2SavedCountryPlan& plan : plans) {
        if (!serial::ReadI32(stream, plan.countryId)) {
            LogError("ai2PlanManager::Load: a country plan is cut short");
            return false;
        }
        if (!game_.GetCountry(plan.countryId)) {
            LogError("ai2PlanManager::Load: country %d does not exist", plan.countryId);
            return false;
        }
        if (!ReadSavedCountryPlan(stream, plan)) {
            LogError("ai2PlanManager::Load: the units of the plan of country %d do not read", plan.countryId);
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
    aiLog("Plans: " + std::to_string(countryPlans_.size()) + " country plans");
    for (const ai2SavedCountryPlan& plan : countryPlans_) {
        aiLog("country " + std::to_string(plan.countryId) + ": " + std::to_string(plan.ownUnits.size()) +
              " own units, " + std::to_string(plan.enemyUnits.size()) + " enemy units");
    }
}
