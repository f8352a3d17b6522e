/*
 * Turns the two unit lists into vectors of records and lets the stages talk through their fields:
 * step codes, fire targets and slots, and hpAfterFire. Records refer to one another by index into
 * units_ and enemies_, so neither vector may be reordered or resized once filled. Setup has to
 * come first, because Run relies on the game and grid pointers it stores. The order inside Run
 * matters, as the aircraft stage works from the health that the first fire allocation leaves each
 * enemy.
 */
#include "ai/tactics/tactic.h"

#include <algorithm>
#include <queue>

#include "ai/base/ai_utilities.h"
#include "ai/base/kind_tables.h"
#include "ai/base/resources.h"
#include "ai/plans/generic_plan.h"
#include "ai/tactics/fire/tactic_fire.h"
#include "ai/tactics/move_search/tactic_optimizer.h"
#include "ai/tactics/tactic_planes.h"
#include "ai/tactics/tactic_plans.h"
#include "ai/tactics/transport/transport_steps.h"
#include "model/commands/units/bomb_cmd.h"
#include "model/commands/units/fire_cmd.h"
#include "model/countries/country.h"
#include "model/game_data.h"
#include "model/grid/hex_distance.h"
#include "model/grid/hex_grid.h"
#include "model/units/unit.h"
#include "model/units/unit_store.h"

namespace {

constexpr int32_t kTacticAirKind = 12;
constexpr int32_t kTacticCarrierKind = 11;
constexpr int32_t kTacticOpenCarrierKind = 18;
constexpr int32_t kTacticFireNodes = 2000;

}  // namespace

ai2Tactic::ai2Tactic() = default;
ai2Tactic::~ai2Tactic() = default;

void ai2Tactic::Setup(XGameData& game, ai2CommandSink sink) {
    game_ = &game;
    grid_ = &game.GetGrid();
    sink_ = std::move(sink);
}

void ai2Tactic::FillRecords(const std::vector<ai2RealUnit*>& own) {
    units_.clear();
    valueGrids_.clear();
    for (ai2RealUnit* r : own) {
        if (r == nullptr) continue;
        // Cargo takes part only where transport steps can set it down, and then only for the
        // plans that move units (the catch-all plan's cargo stays aboard).
        const ai2GenericPlan* plan = r->owner;
        const bool moving = plan != nullptr && !plan->AsDummyPlan() && !plan->AsAviaPlan();
        // Aircraft aboard a carrier pass this test whatever their plan; other cargo needs both
        // transport steps and a plan that moves units. A unit with no plan counts as not moving,
        // so as cargo it gets no record.
        if (r->IsAboard() && r->GetKind() != kTacticAirKind && (transports_ == nullptr || !moving)) continue;
        ai2TacticUnit u = ai2MakeTacticUnit(*r);
        u.plan = r->owner;
        if (moving && r->IsAboard()) {
            u.movePoints[0] = r->GetMovePoints();
            u.stepRecord[0].action = kActionLoaded;
        }
        // valueGrids_ owns the grid and the record keeps a bare pointer. Holding each grid through
        // a unique_ptr keeps that address valid while the vector grows.
        valueGrids_.push_back(std::make_unique<XDoubleGrid>(grid_->GetWidth(), grid_->GetHeight(), 0.0));
        u.valueGrid = valueGrids_.back().get();
        units_.push_back(u);
    }
    if (transports_ != nullptr) FillTransportGroups();
}

// Works in two passes: the plans' groups first, then cargo still without a carrier. This order
// gives planned members first claim on the slots.
void ai2Tactic::FillTransportGroups() {
    // Writes the same slot of each cargo array, and returns false without changes once
    // kAiCargoSlots are taken. A purchase has no record to point at, so it is passed with entry -1
    // and a null unit.
    const auto add = [](ai2TacticUnit& t, int32_t entry, ai2RealUnit* unit, ai2MyVirtualUnit* purchase) {
        if (t.cargoCount >= kAiCargoSlots) return false;
        const auto n = static_cast<size_t>(t.cargoCount++);
        t.cargoEntry[n] = entry;
        t.cargoResource[n] = unit;
        t.cargoHex[n] = kNoPos;
        t.cargoState[n] = 0;
        t.cargoIsPurchase[n] = purchase != nullptr ? 1 : 0;
        t.cargoPurchase[n] = purchase;
        return true;
    };
    // The groups each plan gave its transports, among that plan's records.
    std::vector<ai2GenericPlan*> plans;
    for (const ai2TacticUnit& u : units_)
        if (u.plan && std::find(plans.begin(), plans.end(), u.plan) == plans.end()) plans.push_back(u.plan);
    const auto find = [this](const ai2GenericPlan* plan, const ai2RealUnit* unit) {
        for (size_t i = 0; i < units_.size(); ++i)
            if (units_[i].plan == plan && units_[i].resource == unit) return static_cast<int32_t>(i);
        return -1;
    };
    for (ai2GenericPlan* plan : plans) {
        std::vector<ai2TransportRecord> groups;
        plan->ArrangeTransports(groups);
        for (const ai2TransportRecord& g : groups) {
            const int32_t t = find(plan, g.transport);
            if (t < 0) continue;
            ai2TacticUnit& transport = units_[static_cast<size_t>(t)];
            transport.goalHex = kNoPos;
            for (ai2RealUnit* member : g.units) {
                const int32_t m = find(plan, member);
                // The index is tested first so that a missing member uses up no slot. A member
                // turned away by a full transport gets another chance in the second pass if it is
                // aboard something.
                if (m < 0 || !add(transport, m, member, nullptr)) continue;
                units_[static_cast<size_t>(m)].carrierEntry = t;
                units_[static_cast<size_t>(m)].carrier = g.transport;
            }
            for (ai2MyVirtualUnit* purchase : g.purchases) add(transport, -1, nullptr, purchase);
        }
    }
    // Cargo no plan put in a group joins its carrier's, while the carrier has room.
    for (size_t i = 0; i < units_.size(); ++i) {
        ai2TacticUnit& u = units_[i];
        if (u.Kind() == kTacticAirKind || !u.resource->IsAboard() || u.carrier != nullptr) continue;
        const int32_t base = u.resource->GetBaseId();
        const XUnit* carrier = game_->GetUnitStore().Find(base);
        for (size_t j = 0; j < units_.size() && carrier; ++j) {
            ai2TacticUnit& t = units_[j];
            if (t.resource->GetUnitId() != base) continue;
            // The carrier's own capacity applies on top of kAiCargoSlots, and purchases count too:
            // with type.transport 2 and one unit plus one purchase planned, cargoCount is 2 and
            // the cargo stays ungrouped.
            if (t.cargoCount < carrier->type.transport && add(t, static_cast<int32_t>(i), u.resource, nullptr)) {
                u.carrierEntry = static_cast<int32_t>(j);
                u.carrier = t.resource;
            }
            break;
        }
    }
}

void ai2Tactic::FillEnemies(const std::vector<ai2RealUnit*>& opponents) {
    enemies_.clear();
    for (ai2RealUnit* r : opponents) {
        if (r != nullptr) enemies_.push_back(ai2MakeTacticEnemy(*r, grid_->GetWidth(), grid_->GetHeight()));
    }
}

void ai2Tactic::Run(const std::vector<ai2RealUnit*>& own, const std::vector<ai2RealUnit*>& opponents,
                    ai2TacticPlans& plans) {
    const auto start = std::chrono::steady_clock::now();
    FillRecords(own);
    FillEnemies(opponents);

    BuildClosedHexes(plans, opponents);
    if (transports_) transports_->PrepareTransports(units_, closedHexes_);
    {
        ai2TacticOptimizer optimizer(*game_, plans, sink_, transports_);
        optimizer.SetProgressSink(progress_);
        optimizer.Run(units_, enemies_, 0, closedHexes_, closedAreas_);
    }
    for (ai2TacticUnit& u : units_) {
        int32_t& code = u.stepCode[static_cast<size_t>(ai2TacticUnit::Clamp(u.currentStep))];
        if (code == kCodeSetDown) code = kCodeBoard;
    }

    for (ai2TacticUnit& u : units_) {
        u.fireTarget = -1;
        int32_t& code = u.stepCode[static_cast<size_t>(ai2TacticUnit::Clamp(u.currentStep))];
        if (!u.resource->IsAboard()) code = 0;
        if (u.resource->IsAboard() && u.carrier && u.carrier->GetKind() == kTacticOpenCarrierKind) code = 0;
        // Comes last so that it overrides the 0 given above. Aircraft enter the first allocation
        // as kCodeNoFire, and DefendBases decides later which of them may fire.
        if (u.Kind() == kTacticAirKind) code = kCodeNoFire;
        u.evalFireTarget = -1;
    }
    XByteGrid mask;
    game_->MarkForbiddenHexes(mask, game_->GetOpponentSide());
    for (const ai2TacticUnit& u : units_) {
        if (u.Kind() != kTacticAirKind && mask.Contains(u.Hex().x, u.Hex().y)) mask.At(u.Hex()) = 1;
    }

    ai2TacticFire fire(*game_, plans.GetCountryPlans());
    // hpAfterFire from this allocation tells the base defence which enemies are left: those at 0
    // or below are not counted as threats.
    fire.AllocateTactical(units_, enemies_, kTacticFireNodes, true, false);

    ai2TacticPlanes planes(*game_, plans, sink_);
    planes.MarkBaseThreats(enemies_, mask);
    planes.DefendBases(units_, enemies_, fire);
    std::vector<ai2RealUnit*> firing;
    std::vector<int32_t> threatened;
    planes.ReportToPlans(units_, enemies_, firing, threatened);
    plans.RebuildAviaPlans(firing, threatened);
    for (ai2TacticUnit& u : units_) {
        // The avia plans have just been rebuilt, so each aircraft takes its plan again before
        // TransferPlanes reads the target country and the worth through u.plan.
        if (u.Kind() == kTacticAirKind) u.plan = plans.BindAirUnit(*u.resource);
    }
    planes.TransferPlanes(units_, enemies_);
    for (ai2TacticUnit& u : units_) {
        if (u.Kind() != kTacticAirKind) continue;
        const XUnit* base = game_->GetUnitStore().Find(u.resource->GetBaseId());
        // Aircraft based on a unit of kind 11 keep their code, since IssueFireCommands sends that
        // carrier's planes from the carrier's own record. The others get 0 at the current step,
        // which a transfer may just have advanced.
        if (base == nullptr || ai2KindToTypeIndex(base->type.type) != kTacticCarrierKind) {
            u.stepCode[static_cast<size_t>(ai2TacticUnit::Clamp(u.currentStep))] = 0;
        }
    }

    fire.AllocateTactical(units_, enemies_, kTacticFireNodes, true, false);
    const bool replan = std::any_of(enemies_.begin(), enemies_.end(), [](const ai2TacticEnemy& e) {
        return e.hpAfterFire < 1 && (e.Kind() == 14 || e.Kind() == kTacticOpenCarrierKind);
    });
    // When an enemy of kind 14 or 18 is due to fall, the killing shots go out first and the
    // targets are worked out again before the remaining shots.
    if (replan) {
        IssueFireCommands(true);
        fire.AllocateTactical(units_, enemies_, kTacticFireNodes, true, false);
    }
    IssueFireCommands(false);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    aiLog("Total Tactic Time=" + std::to_string(ms.count()));
}

void ai2Tactic::BuildClosedHexes(ai2TacticPlans& plans, const std::vector<ai2RealUnit*>& opponents) {
    const int32_t w = grid_->GetWidth();
    const int32_t h = grid_->GetHeight();
    const int32_t side = game_->GetLocalSide();
    closedHexes_.Resize(w, h, 1);
    for (int32_t y = 0; y < h; ++y) {
        // Hex coordinates have x and y of equal parity, so row 0 holds 0, 2, 4 and row 1 holds 1,
        // 3, 5. The cells in between keep the value from Resize.
        for (int32_t x = y & 1; x < w; x += 2) {
            uint8_t closed = 0;
            const XCountry* c = grid_->GetTerrainAt({x, y}) == 1 ? nullptr : game_->GetCountry(grid_->GetCountryId(x, y));
            if (c != nullptr) {
                // Guerrilla money closes a country only while the side does not control it: with
                // guerillaMoney 5, a controlled country stays open unless one of the other two
                // conditions holds.
                closed = (c->IsUntouched() && c->IsSecretAllyOf(side)) ||
                         (!c->IsControlledBy(side, *grid_) && c->guerillaMoney > 0) || c->disabled != 0;
            }
            closedHexes_.At(x, y) = closed;
        }
    }
    std::vector<const XCountry*> open;
    plans.CollectOpenCountries(open);
    for (const XCountry* c : open) {
        for (const XPOS& p : c->landHexes)
            if (grid_->IsValidPos(p) && grid_->GetTerrainAt(p) != 1) closedHexes_.At(p) = 0;
    }
    closedAreas_.Assign(closedHexes_);
    for (const ai2RealUnit* r : opponents) {
        if (r == nullptr || r->GetKind() == kTacticAirKind) continue;
        const XPOS p = r->GetPosition();
        if (grid_->IsValidPos(p)) closedHexes_.At(p) = 1;
    }
}

void ai2Tactic::IssueFireCommands(bool killsOnly) {
    for (ai2TacticUnit& u : units_) {
        const int32_t count = std::clamp(u.fireSlotCount, 0, kAiFireSlots);
        for (int32_t k = 0; k < count; ++k) {
            const auto ks = static_cast<size_t>(k);
            const int32_t target = u.fireSlotTarget[ks];
            if (target < 0 || static_cast<size_t>(target) >= enemies_.size() || u.fireSlotUsed[ks] == 1)
                continue;
            const ai2TacticEnemy& enemy = enemies_[static_cast<size_t>(target)];
            // Tested before the slot is marked as used, so a shot held back here is still
            // available to the later full call.
            if (killsOnly && enemy.hpAfterFire > 0) continue;
            u.fireSlotUsed[ks] = 1;  // spent even when no command results
            const XUnit* self = u.resource->GetUnit();
            int32_t mc = u.MovementClass();
            // Picks the class for the aura test on the target's hex: units of class 4 and carriers
            // of kind 11 use 5 for side 2 and 6 otherwise. A unit that ends up with neither 5 nor
            // 6 skips the test.
            if (mc == 4 || u.Kind() == kTacticCarrierKind) mc = self->side == 2 ? 5 : 6;
            const XPOS at = enemy.unit->GetPosition();
            if ((mc == 5 || mc == 6) && !grid_->IsFreeOfAura(at.x, at.y, mc)) continue;
            const int32_t targetId = enemy.unit->GetUnitId();
            XBasicCmdPtr command;
            if (u.Kind() == kTacticAirKind) {
                command = std::make_unique<XBombCmd>(u.UnitId(), targetId);
            } else if (u.Kind() == kTacticCarrierKind) {
                // Slot k stands for both the k-th target and the k-th cargo place, so an empty
                // place sends nothing.
                const int32_t plane = self->GetCargo(k);
                if (plane <= 0) continue;
                command = std::make_unique<XBombCmd>(plane, targetId);
            } else if (self->damage != 0 && self->damage2 != 0) {
                command = std::make_unique<XFire2Cmd>(u.UnitId(), targetId, k);
            } else {
                command = std::make_unique<XFireCmd>(u.UnitId(), targetId);
            }
            ai2OfferCommand(*game_, sink_, std::move(command), ai2IssueError::kFire);
        }
    }
}

// Flood fill over units that link at 2 hexes or less. With three units in a row at hexes 0, 2 and
// 4, the first reaches the second and the second the third, so all get key 0 although the ends are
// 4 apart.
void ai2Tactic::GroupUnits() {
    const size_t n = units_.size();
    for (size_t i = 0; i < n; ++i) {
        units_[i].groupKey = units_[i].Kind() != kTacticAirKind ? static_cast<int32_t>(i) : -1;
    }
    for (size_t i = 0; i < n; ++i) {
        if (units_[i].groupKey != static_cast<int32_t>(i)) continue;
        std::priority_queue<size_t, std::vector<size_t>, std::greater<>> open;
        open.push(i);
        while (!open.empty()) {
            const size_t f = open.top();
            open.pop();
            for (size_t j = i + 1; j < n; ++j) {
                // Only ungrouped units have a key above i here. Keys up to i belong to aircraft,
                // to earlier groups or to units already in this one, and skipping those also makes
                // the loop end.
                if (units_[j].groupKey <= static_cast<int32_t>(i)) continue;
                if (HexDistanceBetween(units_[f].Hex(), units_[j].Hex()) > 2) continue;
                units_[j].groupKey = static_cast<int32_t>(i);
                open.push(j);
            }
        }
    }
}
