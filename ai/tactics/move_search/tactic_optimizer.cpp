/*
 * Searches for the next steps of one unit group and issues the best plan found. Run copies the
 * group's records into a root move and works in passes: ExploreMove weighs enemies, plans fire,
 * maps threats, values destinations and handles transports, then writes the records back and lets
 * the move add a successor for the next pass. The best move of the final list is turned into
 * commands and its records return to the caller. The moves refer to blocked_, which is therefore
 * filled before the root exists, and changed_ carries news of boarding or transport steps to the
 * expansion.
 */
#include "ai/tactics/move_search/tactic_optimizer.h"

#include <chrono>

#include "ai/base/resources.h"
#include "ai/tactics/tactic_plans.h"
#include "ai/tactics/transport/transport_steps.h"
#include "core/base/user_data/log.h"
#include "model/game_data.h"
#include "model/games/ai_vs_ai.h"
#include "model/grid/hex_distance.h"
#include "model/grid/hex_grid.h"

namespace {

constexpr int32_t kOptAirKind = 12;
constexpr int32_t kOptOpenCarrierKind = 18;
constexpr int32_t kOptHeavyKind = 4;
constexpr int32_t kBoardCost = 10;

// The whole milliseconds since the mark, and the mark moved to now.
int32_t LapMs(std::chrono::steady_clock::time_point& mark) {
    const auto now = std::chrono::steady_clock::now();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - mark).count();
    mark = now;
    return static_cast<int32_t>(ms);
}

void LogPhase(const char* name, std::chrono::steady_clock::time_point& mark) {
    LogDebug("%s", name);
    LogDebug("time: %d", LapMs(mark));
}

}  // namespace

int32_t ai2TacticOptimizer::FindRecord(const std::vector<ai2TacticUnit>& records, const ai2RealUnit* resource) {
    if (resource == nullptr) return -1;
    for (size_t i = 0; i < records.size(); ++i)
        if (records[i].resource == resource) return static_cast<int32_t>(i);
    return -1;
}

ai2TacticOptimizer::ai2TacticOptimizer(XGameData& game, ai2TacticPlans& plans, ai2CommandSink sink,
                                       ai2TransportSteps* transports)
    : game_(game), grid_(game.GetGrid()), plans_(plans), sink_(std::move(sink)), transports_(transports) {}

ai2TacticOptimizer::~ai2TacticOptimizer() = default;

bool ai2TacticOptimizer::IsValid(int32_t x, int32_t y) const {
    return grid_.IsValidHex(x, y);
}

void ai2TacticOptimizer::ResetAttackCache(size_t records) {
    // Clearing first matters: resize alone would keep entries that belong to the previous records.
    attackCache_.clear();
    attackCache_.resize(records);
}

void ai2TacticOptimizer::Run(std::vector<ai2TacticUnit>& units, std::vector<ai2TacticEnemy>& enemies,
                             int32_t groupKey, const XByteGrid& blocked, const XByteGrid& auxiliary) {
    passes_ = 0;
    std::vector<size_t> active;
    for (size_t i = 0; i < units.size(); ++i)
        if (units[i].groupKey == groupKey) active.push_back(i);
    if (active.empty()) return;
    blocked_.Assign(blocked);
    // Units of other groups block their hexes, kind 12 excepted, while the group's own hexes stay
    // as the caller gave them. issuedStep has to be set here, before the records are copied into
    // the root.
    for (size_t i = 0; i < units.size(); ++i) {
        ai2TacticUnit& u = units[i];
        if (u.groupKey == groupKey) {
            u.issuedStep = u.currentStep;
        } else if (u.Kind() != kOptAirKind && blocked_.Contains(u.Hex().x, u.Hex().y)) {
            blocked_.At(u.Hex()) = 1;
        }
    }

    ai2MoveStorage store;
    auto root = std::make_unique<ai2Move>(grid_, blocked_, store);
    root->specialOps = transports_ ? transports_->SpecialOps() : nullptr;
    for (size_t a : active) root->open.push_back(units[a]);
    // Cargo slots name their units by their place among the open records.
    for (ai2TacticUnit& t : root->open) {
        if (t.cargoCount == 0) continue;
        for (size_t k = 0; k < root->open.size(); ++k) {
            const ai2TacticUnit& c = root->open[k];
            if (c.carrier == nullptr || c.carrier != t.resource) continue;
            // The entry becomes an index into the open list: a cargo found at place 4 is stored as
            // 4. AdjustStepCodes later uses it to reach the cargo's record.
            for (int32_t s = 0; s < t.cargoCount && s < kAiCargoSlots; ++s) {
                if (t.cargoResource[static_cast<size_t>(s)] != c.resource) continue;
                t.cargoEntry[static_cast<size_t>(s)] = static_cast<int32_t>(k);
                break;
            }
        }
    }
    // The root starts with the values of the hexes that kind 12 units stand on; the other units
    // add nothing.
    double score = 0.0;
    for (const ai2TacticUnit& u : root->open) {
        if (u.Kind() == kOptAirKind && u.valueGrid && u.valueGrid->Contains(u.Hex().x, u.Hex().y))
            score += u.valueGrid->At(u.Hex());
    }
    root->score = score;
    store.Add(std::move(root));
    if (transports_) transports_->ResetSpecialOps();

    for (int32_t pass = 1; store.KeepBest(); ++pass) {
        std::list<std::unique_ptr<ai2Move>> work = store.TakeFrontier();
        if (progress_ && !IsAiVsAiRunning()) {
            if (pass == 3) progress_(50);
            if (pass == 6) progress_(56);
        }
        // Past the last allowed pass the waiting moves become the current list unexplored, so
        // BestDone picks among the newest successors rather than among their parents.
        if (pass > kMaxPasses) {
            store.EndPass(std::move(work));
            break;
        }
        for (const auto& move : work) ExploreMove(*move, enemies, auxiliary);
        store.EndPass(std::move(work));
        passes_ = pass;
    }

    ai2Move* best = store.BestDone();
    if (best == nullptr) return;
    best->IssueCommands(game_, sink_, best->open, false);
    // Records go back by resource, so units without a record in the best move keep what the caller
    // passed.
    for (const std::vector<ai2TacticUnit>* list : {&best->open, &best->placed}) {
        for (const ai2TacticUnit& r : *list) {
            const int32_t i = FindRecord(units, r.resource);
            if (i >= 0) units[static_cast<size_t>(i)] = r;
        }
    }
}

// Marks the hexes before the current step but not the current one: at step 3 that is path entries
// 0 to 2. Marks are only added, so the mask must be prepared first.
void ai2TacticOptimizer::MarkRoutes(const std::vector<ai2TacticUnit>& records) {
    for (const ai2TacticUnit& u : records) {
        for (int32_t s = 0; s < u.currentStep && s < kAiSteps; ++s) {
            const XPOS p = u.path[static_cast<size_t>(s)];
            if (IsValid(p.x, p.y)) routeMask_.At(p) = 1;
        }
    }
}

// Values one move and has it expanded. The work is done on a copy of the enemies and on one list
// with the placed records first and the open ones after them. At the end the list is split again
// at the same place, so no step between may add, remove or reorder records.
void ai2TacticOptimizer::ExploreMove(ai2Move& move, std::vector<ai2TacticEnemy>& enemies,
                                     const XByteGrid& auxiliary) {
    changed_ = false;
    auto mark = std::chrono::steady_clock::now();
    // Must come before the open records are copied, since it changes them, and after changed_ is
    // reset, since it can set it.
    BoardAdjacentCarriers(move.open);
    std::vector<ai2TacticEnemy> foes = enemies;
    std::vector<ai2TacticUnit> records = move.placed;
    const size_t placedCount = records.size();
    for (ai2TacticUnit u : move.open) {
        u.forcedHex = kNoPos;
        u.issued = 0;
        records.push_back(u);
    }
    move.IssueCommands(game_, sink_, records, true);
    if (transports_) transports_->ResetSpecialOps();

    const int32_t w = grid_.GetWidth();
    const int32_t h = grid_.GetHeight();
    routeMask_.Resize(w, h, 0);
    std::vector<ai2AssignCell> assignment;
    const ai2TransportPhase phase{game_, records, foes, totalThreat_, blocked_, auxiliary, routeMask_,
                                  &assignment, &move.Store()};
    if (transports_) {
        for (size_t i = 0; i < records.size(); ++i) {
            const ai2TacticUnit& t = records[i];
            if (t.VariantAt(t.currentStep) != 0 || t.Kind() == kOptAirKind || !ai2KindIsTransport(t.Kind()) ||
                t.CodeAt(t.currentStep) < 0 || t.cargoCount == 0) {
                continue;
            }
            transports_->PickUp(i, phase);
        }
        // Units aboard a transport with a recorded variant are put back on their own position.
        // This reads the variants, so it must run before the loop below clears them.
        for (const ai2TacticUnit& t : records) {
            if (t.VariantAt(t.currentStep) == 0 || !ai2KindIsTransport(t.Kind())) continue;
            for (ai2TacticUnit& c : records) {
                if (c.resource->IsAboard() && c.resource->GetBaseId() == t.UnitId())
                    c.path[static_cast<size_t>(ai2TacticUnit::Clamp(c.currentStep))] = c.resource->GetPosition();
            }
        }
        for (ai2TacticUnit& u : records) {
            ai2StepRecord& step = u.stepRecord[static_cast<size_t>(ai2TacticUnit::Clamp(u.currentStep))];
            if (step.variant == 0) continue;
            step.variant = 0;
            if (step.action == kActionLoaded)
                u.path[static_cast<size_t>(ai2TacticUnit::Clamp(u.currentStep))] = u.resource->GetPosition();
        }
    }
    ResetAttackCache(move.open.size());
    MarkRoutes(records);
    if (transports_) transports_->MarkRecordedHexes(routeMask_);
    LogPhase("Initialization", mark);

    WeighTargets(records, foes);
    // PrecalcFire reads the pairing roles, and the barrier marks use the assignment it fills, so
    // this order is fixed.
    AssignPairingRoles(records);
    std::vector<int32_t> targets;
    PrecalcFire(records, foes, targets, blocked_, assignment);
    XByteGrid barrier;
    MarkBarrierHexes(barrier, records, assignment);
    LogPhase("Precalculation", mark);

    BuildThreatMaps(barrier, foes);
    ResetAttackCache(move.open.size());
    if (transports_) {
        for (size_t i = 0; i < records.size(); ++i) {
            ai2TacticUnit& t = records[i];
            if (t.Kind() == kOptAirKind || !ai2KindIsTransport(t.Kind()) || t.cargoCount == 0) continue;
            t.stepCode[static_cast<size_t>(ai2TacticUnit::Clamp(t.currentStep))] =
                transports_->PickCargoCode(i, phase);
        }
    }
    CalcDestinations(records, foes, blocked_, &assignment, true);
    LogPhase("Des calc", mark);

    if (transports_) {
        transports_->OptimizeTransports(phase);
        if (transports_->AdvanceTransports(phase)) changed_ = true;
    }
    MarkRoutes(records);
    LogPhase("Transport Optimizations", mark);

    // The transport steps may have changed the records and the route mask, so destinations are
    // valued again.
    CalcDestinations(records, foes, blocked_, &assignment, true);
    LogPhase("2nd Des Calc", mark);
    AdjustStepCodes(records);
    move.placed.assign(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(placedCount));
    move.open.assign(records.begin() + static_cast<std::ptrdiff_t>(placedCount), records.end());
    // The caller gets back just the weight and the strength after fire; other changes to the copy
    // are dropped.
    for (size_t i = 0; i < enemies.size() && i < foes.size(); ++i) {
        enemies[i].valueFactor = foes[i].valueFactor;
        enemies[i].hpAfterFire = foes[i].hpAfterFire;
    }
    ResetAttackCache(0);
    // If boarding or a transport step changed something, a move without placed records has its
    // successor evaluated with advance off.
    move.Expand(!changed_);
}

void ai2TacticOptimizer::BoardAdjacentCarriers(std::vector<ai2TacticUnit>& records) {
    for (ai2TacticUnit& j : records) {
        if (j.carrier == nullptr || j.ActionAt(j.currentStep) != kActionNone) continue;
        const int32_t k = FindRecord(records, j.carrier);
        if (k < 0) continue;
        const size_t s = static_cast<size_t>(ai2TacticUnit::Clamp(j.currentStep));
        const XPOS carrierHex = records[static_cast<size_t>(k)].Hex();
        // Boarding costs 10 points and needs a distance of exactly 1: 14 points leave 4, and 9 are
        // too few.
        if (j.movePoints[s] < kBoardCost || HexDistanceBetween(j.path[s], carrierHex) != 1) continue;
        // It boards from the hex its current step puts it on, beside the carrier; the game may
        // still have it where the steps not yet issued start from.
        j.stepRecord[s].action = kActionToLoad;
        j.stepRecord[s].hex = j.path[s];
        j.path[s] = carrierHex;
        j.movePoints[s] -= kBoardCost;
        j.stepCode[s] = kCodeNoFire;
        changed_ = true;
    }
}

// Pairs a unit that is loading or loaded with its kind 18 carrier: kind 4 gives roles 1 and 3,
// other kinds give 2 and 4. With several passengers the last in the list decides the carrier's
// role. Roles are cleared in a loop of their own, since a carrier may stand before or after its
// passenger.
void ai2TacticOptimizer::AssignPairingRoles(std::vector<ai2TacticUnit>& records) const {
    for (ai2TacticUnit& u : records) u.pairingRole = 0;
    for (ai2TacticUnit& u : records) {
        if (u.carrier == nullptr || u.carrier->GetKind() != kOptOpenCarrierKind) continue;
        const int32_t action = u.ActionAt(u.currentStep);
        if (action != kActionToLoad && action != kActionLoaded) continue;
        const int32_t k = FindRecord(records, u.carrier);
        if (k < 0) continue;
        const bool heavy = u.Kind() == kOptHeavyKind;
        u.pairingRole = heavy ? 1 : 2;
        records[static_cast<size_t>(k)].pairingRole = heavy ? 3 : 4;
    }
}

// Brings the codes of carriers and passengers into agreement. A carrier in role 3 or 4 hands its
// code to its first cargo, Hold as SetDown and Applied as Board. For a record with a carrier on
// Hold, the passenger may be set down if the carrier is at its goal hex; otherwise the carrier
// goes back to Plain.
void ai2TacticOptimizer::AdjustStepCodes(std::vector<ai2TacticUnit>& records) {
    const auto codeRef = [](ai2TacticUnit& u) -> int32_t& { return u.CodeNow(); };
    for (ai2TacticUnit& m : records) {
        if (m.pairingRole == 3 || m.pairingRole == 4) {
            const int32_t e = m.cargoEntry[0];
            if (m.cargoCount == 0 || e < 0 || static_cast<size_t>(e) >= records.size()) continue;
            ai2TacticUnit& cargo = records[static_cast<size_t>(e)];
            if (codeRef(m) == kCodeHold) codeRef(cargo) = kCodeSetDown;
            else if (codeRef(m) == kCodeApplied) codeRef(cargo) = kCodeBoard;
            continue;
        }
        if (m.carrier == nullptr) continue;
        const int32_t k = FindRecord(records, m.carrier);
        if (k < 0) continue;
        ai2TacticUnit& carrier = records[static_cast<size_t>(k)];
        if (codeRef(carrier) != kCodeHold) continue;
        if (carrier.Hex() == carrier.goalHex) {
            // A passenger whose loading is still to be done keeps its Board code.
            if (codeRef(m) == kCodeBoard && m.ActionAt(m.currentStep) != kActionToLoad) codeRef(m) = kCodeSetDown;
        } else {
            codeRef(carrier) = kCodePlain;
        }
    }
}

// Splits class 4 and kind 11 by side, 5 for side 2 and 6 for the rest; other records keep their
// movement class. PrecalcFire tests aura for these two results.
int32_t ai2TacticOptimizer::MoveClassOf(const ai2TacticUnit& r) const {
    int32_t mc = r.MovementClass();
    if (mc == 4 || r.Kind() == 11) mc = r.resource->GetUnit()->side == 2 ? 5 : 6;
    return mc;
}
