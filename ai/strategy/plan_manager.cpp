/*
 * Owns the plans of a pass and the units they work with, builds the plans, and saves and restores
 * the country plans. Attach must come first, because it makes the board that plans are built on;
 * until then the creating methods return without adding a plan and Load fails. CreatePlans then
 * fills a set with one plan per enabled country, one per group of opponent units, and one per
 * country with an open airport. Units are owned here through unique pointers, while the lists
 * handed out carry plain pointers that are valid only until Reset.
 */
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
#include "core/base/user_data/log.h"
#include "model/countries/country.h"
#include "model/game_data.h"
#include "model/grid/hex_grid.h"
#include "model/serial_io.h"

namespace {
// Country ids are 1..254: no game holds more country plans.
constexpr int32_t kMaxCountryPlans = 254;
}  // namespace

// Appends without clearing `out`, in a fixed order: country, naval, support, avia, dummy. The set
// keeps ownership, so the collected pointers dangle after Clear.
void ai2PlanSet::Collect(ai2PlanList& out) const {
    for (const auto& p : countryPlans) out.push_back(p.get());
    for (const auto& p : navalPlans) out.push_back(p.get());
    for (const auto& p : supportPlans) out.push_back(p.get());
    for (const auto& p : aviaPlans) out.push_back(p.get());
    if (dummyPlan) out.push_back(dummyPlan.get());
}

void ai2PlanSet::Clear() {
    countryPlans.clear();
    navalPlans.clear();
    supportPlans.clear();
    aviaPlans.clear();
    dummyPlan.reset();
}

ai2PlanManager::ai2PlanManager(XGameData& game) : game_(game) {}

ai2PlanManager::~ai2PlanManager() {
    plans_.Clear();
}

// The four helpers are kept as plain pointers and not owned, so they must outlive their use here.
// Each call replaces the board with a new one.
void ai2PlanManager::Attach(ai2MapHelpers& helpers, ai2Situation& situation, ai2PathFinder& pathFinder,
                            ai2ScriptPolicy& policy) {
    helpers_ = &helpers;
    situation_ = &situation;
    pathFinder_ = &pathFinder;
    policy_ = &policy;
    board_ = std::make_unique<ai2PlanBoard>(game_, helpers, situation, pathFinder, policy);
}

void ai2PlanManager::PreparePlans() {
    if (!board_) return;
    // The list lives on the board and is rebuilt from scratch, so a repeated call leaves no
    // duplicates and drops countries that have changed hands.
    board_->opponentCountries.clear();
    for (int32_t id = 1; id <= kMaxCountryId; ++id) {
        XCountry* c = game_.GetCountry(id);
        if (c && c->disabled == 0 && game_.IsControlledByOpponent(c)) board_->opponentCountries.push_back(c);
    }
}

void ai2PlanManager::CreateCountryPlans(ai2PlanSet& set) {
    if (!board_) return;
    for (int32_t id = 1; id <= kMaxCountryId; ++id) {
        XCountry* c = game_.GetCountry(id);
        if (c && c->disabled == 0) set.countryPlans.push_back(std::make_unique<ai2Plan>(*board_, *c));
    }
}

// The first four steps append to the set while the dummy plan is replaced, so a set that is
// already filled would get its plans twice.
void ai2PlanManager::CreatePlans(ai2PlanSet& set, const std::vector<int32_t>& avia0001) {
    CreateCountryPlans(set);
    CreateNavalPlans(set);
    CreateSupportPlans(set);
    CreateAviaPlans(set, avia0001);
    if (board_) set.dummyPlan = std::make_unique<ai2DummyPlan>(*board_);
}

void ai2PlanManager::CreateNavalPlans(ai2PlanSet& set) {
    if (!board_) return;
    std::vector<ai2UnitGroup> groups;
    std::vector<XPosList> hexes;
    ai2GroupUnits(game_, *situation_, opponentNavalUnits_, {}, false, groups, hexes);
    for (const ai2UnitGroup& group : groups) {
        // The number is computed before the push, so it counts from 1: with two plans in the set
        // the new one gets 3.
        set.navalPlans.push_back(
            std::make_unique<ai2NavalPlan>(*board_, static_cast<int32_t>(set.navalPlans.size()) + 1));
        ai2NavalPlan& plan = *set.navalPlans.back();
        for (ai2GenericUnit* u : group) {
            plan.AddResource(*u);
            // What a transport carries is added as worth on top of the transport itself; cargo
            // units are not added as resources by this step.
            if (!ai2KindIsTransport(u->GetKind())) continue;
            ai2ResourceList cargo;
            u->CollectCargo(cargo);
            for (const ai2Resource* c : cargo) plan.AddCarriedWorth(c->GetWorth());
        }
        plan.BuildTargetGrids();
    }
}

void ai2PlanManager::CreateSupportPlans(ai2PlanSet& set) {
    // Where the script policy rules out an invasion, the set gets no support plans at all.
    if (!board_ || board_->policy.MustNot(ai2ScriptPolicy::kInvasion, nullptr)) return;
    const XHexGrid& grid = game_.GetGrid();
    std::vector<ai2GenericUnit*> coastal;
    for (const auto& u : opponentUnits_) {
        const XPOS p = u->GetPosition();
        // The position test comes first, so the terrain is never looked up for an invalid
        // position. A unit is left out only when it stands on terrain 1 and is not of kind 18:
        // kind 5 on terrain 1 is skipped, kind 5 on terrain 2 is kept.
        if (!grid.IsValidPos(p) || grid.GetTerrainAt(p) != 1 || u->GetKind() == 18) coastal.push_back(u.get());
    }
    std::vector<ai2UnitGroup> groups;
    ai2GroupCoastalUnits(game_, coastal, groups);
    for (const ai2UnitGroup& group : groups) {
        set.supportPlans.push_back(
            std::make_unique<ai2SupportPlan>(*board_, static_cast<int32_t>(set.supportPlans.size()) + 1));
        ai2SupportPlan& plan = *set.supportPlans.back();
        for (ai2GenericUnit* u : group) plan.AddSupportedUnit(*u);
        plan.PrepareDemands();
        plan.BuildTargetGrids();
    }
}

void ai2PlanManager::CreateAviaPlans(ai2PlanSet& set, const std::vector<int32_t>& avia0001) {
    if (!board_) return;
    for (int32_t id = 1; id <= kMaxCountryId; ++id) {
        XCountry* c = game_.GetCountry(id);
        if (!c || c->disabled != 0 || c->airportClosed != 0) continue;
        set.aviaPlans.push_back(std::make_unique<ai2AviaPlan>(*board_, *c));
        // `avia0001` holds country ids, not indexes. A listed country still gets its plan, only
        // with a priority of 0.001; an id whose airport is closed has no effect.
        if (std::find(avia0001.begin(), avia0001.end(), id) != avia0001.end())
            set.aviaPlans.back()->ownPriority = 0.001;
    }
}

// previousCountry_ is deliberately absent from the lists cleared below: it is keyed by unit id
// rather than by pointer, so it stays usable for the next pass.
void ai2PlanManager::Reset() {
    plans_.Clear();  // before the resources they hold
    // Grids keyed by the resources must not outlive them: a later resource may take the address.
    if (situation_) situation_->ForgetResources();
    store_.clear();
    resources_.clear();
    opponentNavalUnits_.clear();
    opponentOtherUnits_.clear();
    ownUnits_.clear();
    opponentUnits_.clear();
}

void ai2PlanManager::AddOwnRealUnit(std::unique_ptr<ai2RealUnit> unit) {
    // The plain pointer must be taken before the move, which leaves `unit` null. It stays valid
    // when ownUnits_ grows, since only the unique pointers are relocated.
    resources_.push_back(unit.get());
    ownUnits_.push_back(std::move(unit));
}

void ai2PlanManager::CollectCountryPurchases(std::vector<ai2MyVirtualUnit*>& out) const {
    for (const auto& plan : plans_.countryPlans) out.insert(out.end(), plan->purchases.begin(), plan->purchases.end());
}

// Returns 0 both for a resource that is not a real unit and for a unit without a record. Country
// ids start at 1, so 0 cannot be mistaken for a country.
int32_t ai2PlanManager::GetPreviousCountry(const ai2Resource& resource) const {
    const ai2RealUnit* unit = resource.AsRealUnit();
    if (!unit) return 0;
    auto it = previousCountry_.find(unit->GetUnitId());
    return it != previousCountry_.end() ? it->second : 0;
}

// Has to run while the country plans still hold their units; after Reset it would leave the map
// empty. Should a unit be in two plans, the later plan's country is kept.
void ai2PlanManager::RecordPreviousCountries() {
    previousCountry_.clear();
    for (const auto& plan : plans_.countryPlans)
        for (const ai2RealUnit* u : plan->ownUnits) previousCountry_[u->GetUnitId()] = plan->GetCountryId();
}

// Takes every own unit but, for the opponent, only those in opponentOtherUnits_; the naval list is
// not added.
void ai2PlanManager::AppendUnitResources(ai2ResourceList& out) const {
    for (const auto& u : ownUnits_) out.push_back(u.get());
    for (ai2GenericUnit* u : opponentOtherUnits_) out.push_back(u);
}

// Writes the count, then for each plan its country id followed by the plan's own data. Load reads
// in exactly this order, so the two must change together. A failed write stops at once and leaves
// the stream incomplete.
bool ai2PlanManager::Save(XStream& stream) const {
    if (!serial::WriteI32(stream, static_cast<int32_t>(plans_.countryPlans.size()))) return false;
    for (const auto& plan : plans_.countryPlans) {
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
    // The count comes from the stream, so it is bounded before it drives the loop: -1 or 255 is
    // refused, 0 is accepted and gives an empty list.
    if (count < 0 || count > kMaxCountryPlans) {
        LogError("ai2PlanManager::Load: %d country plans", count);
        return false;
    }
    if (!board_) {
        LogError("ai2PlanManager::Load: no game to build the plans on");
        return false;
    }
    // Plans are read into a local list, so a failure halfway discards only the new ones and leaves
    // the current country plans as they were.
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
    // The plans must be the last thing in the stream: even one leftover byte means it does not
    // match the format, and the load is refused.
    if (stream.Remaining() > 0) {
        LogError("ai2PlanManager::Load: %lld bytes follow the plans", static_cast<long long>(stream.Remaining()));
        return false;
    }
    // Only the country plans are replaced; naval, support, avia and dummy plans stay untouched.
    plans_.countryPlans = std::move(plans);
    return true;
}

// A heading is logged only for a group that has plans. Avia plans come before support plans here,
// unlike in Collect, and the dummy plan is not logged.
void ai2PlanManager::Dump() const {
    if (!plans_.countryPlans.empty()) aiLog("\nCountries Plans:");
    for (const auto& plan : plans_.countryPlans) plan->Dump();
    if (!plans_.navalPlans.empty()) aiLog("\nNaval Plans:");
    for (const auto& plan : plans_.navalPlans) plan->Dump();
    if (!plans_.aviaPlans.empty()) aiLog("\nAvia Plans:");
    for (const auto& plan : plans_.aviaPlans) plan->Dump();
    if (!plans_.supportPlans.empty()) aiLog("\nSupport Plans:");
    for (const auto& plan : plans_.supportPlans) plan->Dump();
}
