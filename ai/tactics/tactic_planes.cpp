/*
 * Decides which aircraft at own capitals fight off the enemies that can reach them, and moves
 * others one hop towards their plans' countries. The constructor fixes the list of bases; hop
 * counts and threat marks are stored by base index, and a mark's column is the enemy's index, so
 * the enemy vector must keep its order between calls. MarkBaseThreats goes first and needs
 * hpAfterFire from an earlier fire allocation. DefendBases follows, then the report and the
 * transfers, which read the codes, targets and remaining health.
 */
#include "ai/tactics/tactic_planes.h"

#include <cmath>

#include "ai/base/ai_constants.h"
#include "ai/base/kind_tables.h"
#include "ai/base/resources.h"
#include "ai/tactics/fire/tactic_fire.h"
#include "ai/tactics/tactic_plans.h"
#include "model/commands/units/transfer_cmd.h"
#include "model/countries/country.h"
#include "model/countries/country_list.h"
#include "model/game_data.h"
#include "model/grid/hex_distance.h"
#include "model/grid/hex_grid.h"
#include "model/units/unit.h"
#include "model/units/unit_store.h"

namespace {

constexpr int32_t kPlanesAirKind = 12;
constexpr int32_t kPlanesDefenceNodes = 1000;

// exp(-x / 4) up to 15 hops, nothing beyond.
double PlanesDistanceDecay(double x) {
    return x <= 15.0 ? std::exp(-x / 4.0) : 0.0;
}

}  // namespace

ai2TacticPlanes::ai2TacticPlanes(XGameData& game, const ai2TacticPlans& plans, ai2CommandSink sink)
    : game_(game), plans_(plans), sink_(std::move(sink)) {
    const XHexGrid& grid = game_.GetGrid();
    const int32_t side = game_.GetLocalSide();
    XCountryPtrList all;
    game_.GetCountries().CollectAll(all);
    for (XCountry* c : all) {
        if (c == nullptr || c->capitalOwnerSide != side || c->airportClosed != 0) continue;
        ai2AirBase b;
        b.country = c;
        b.col = c->capital.x;
        b.row = c->capital.y;
        // A blocked base stays in the list, so it keeps its index and its threat row, but it gets
        // no flight links and its aircraft are held there.
        b.blocked = grid.IsFreeForSide(b.col, b.row, side) ? 0 : 1;
        bases_.push_back(b);
    }
    const auto n = static_cast<int32_t>(bases_.size());
    hops_.assign(bases_.size() * bases_.size(), kNotConnected);
    for (int32_t i = 0; i < n; ++i) hops_[Cell(i, i)] = 0;
    const int32_t flight = ai2KindMovePoints(kPlanesAirKind);
    const auto linked = [&](int32_t t, int32_t j) {
        const ai2AirBase& a = bases_[static_cast<size_t>(t)];
        const ai2AirBase& b = bases_[static_cast<size_t>(j)];
        // Ten move points are needed per hex: with 100, bases up to 10 hexes apart are linked. A
        // blocked base at either end breaks the link.
        return !a.blocked && !b.blocked && flight >= 10 * HexDistance(a.col, a.row, b.col, b.row);
    };
    // One sweep in exactly this order: hop counts it does not reach stay unconnected.
    for (int32_t u = 0; u < n; ++u) {
        for (int32_t t = 0; t < n; ++t) {
            for (int32_t j = 0; j < n; ++j) {
                if (!linked(t, j)) continue;
                const int32_t via = hops_[Cell(t, u)] + 1;
                // Both halves of the table are written so that lookups work in either order. With
                // base 0 linked to 1 and 1 to 2, the pass for u = 0 sets 1 hop for base 1 at t =
                // 0, then 2 hops for base 2 at t = 1.
                if (via < hops_[Cell(j, u)]) hops_[Cell(j, u)] = hops_[Cell(u, j)] = via;
            }
        }
    }
}

ai2TacticPlanes::~ai2TacticPlanes() = default;

bool ai2TacticPlanes::IsAirPlanUnit(const ai2TacticUnit& unit) const {
    return unit.resource != nullptr && unit.Kind() == kPlanesAirKind &&
           plans_.GetAviaCountry(unit.plan) != nullptr;
}

int32_t ai2TacticPlanes::BaseAt(XPOS hex) const {
    for (size_t b = 0; b < bases_.size(); ++b) {
        if (bases_[b].col == hex.x && bases_[b].row == hex.y) return static_cast<int32_t>(b);
    }
    return -1;
}

// Gives -1 when the plan has no avia country or its capital is not one of the own bases;
// TransferPlanes then leaves the aircraft where it is.
int32_t ai2TacticPlanes::TargetBaseOf(const ai2TacticUnit& unit) const {
    const XCountry* country = plans_.GetAviaCountry(unit.plan);
    return country ? BaseAt(country->capital) : -1;
}

bool ai2TacticPlanes::RowHasMark(int32_t base) const {
    for (size_t e = 0; e < enemyCount_; ++e) {
        if (Threatens(base, static_cast<int32_t>(e))) return true;
    }
    return false;
}

// Reads hpAfterFire as the latest allocation left it, so the answer for the same base can change
// after a call to AllocateForBase. A marked enemy whose health is below minHp is passed over.
bool ai2TacticPlanes::MarkedSurvivor(int32_t base, const std::vector<ai2TacticEnemy>& enemies,
                                     int32_t minHp) const {
    for (size_t e = 0; e < enemyCount_ && e < enemies.size(); ++e) {
        if (Threatens(base, static_cast<int32_t>(e)) && enemies[e].hpAfterFire >= minHp) return true;
    }
    return false;
}

void ai2TacticPlanes::MarkBaseThreats(std::vector<ai2TacticEnemy>& enemies, const XByteGrid& mask) {
    enemyCount_ = enemies.size();
    threats_.assign(bases_.size() * enemyCount_, 0);
    if (bases_.empty()) return;
    XHexGrid& grid = game_.GetGrid();
    XPosList starts;
    for (size_t i = 0; i < enemies.size(); ++i) {
        ai2TacticEnemy& e = enemies[i];
        if (e.unit == nullptr || e.hpAfterFire <= 0 || e.Kind() == kPlanesAirKind) continue;
        // Cargo marks the column of its carrier instead of its own: a unit at index 5 aboard the
        // enemy at index 2 marks column 2. If the carrier has no record, the mark stays with the
        // cargo.
        size_t markAt = i;
        starts.clear();
        if (e.unit->IsAboard()) {
            const XUnit* carrier = game_.GetUnitStore().Find(e.unit->GetBaseId());
            if (carrier == nullptr) continue;
            for (size_t j = 0; j < enemies.size(); ++j) {
                if (enemies[j].unit != nullptr && enemies[j].unit->GetUnit() == carrier) {
                    markAt = j;
                    break;
                }
            }
            // Cargo may start from any hex its carrier can get to, so its reach is the carrier's
            // move followed by its own.
            grid.FindReachableHexes(starts, carrier->type.ability, carrier->pos, carrier->type.MP,
                                    carrier->type.MP, false, &mask, true, false);
        } else {
            starts.push_back(e.unit->GetPosition());
        }
        const XUnit* unit = e.unit->GetUnit();
        grid.ComputeCostMap(e.reachGrid, unit->type.ability, XPosSpan(starts), unit->type.MP, unit->type.MP,
                            false, &mask);
        for (size_t b = 0; b < bases_.size(); ++b) {
            const ai2AirBase& base = bases_[b];
            if (!e.reachGrid.Contains(base.col, base.row) ||
                e.reachGrid.At(base.col, base.row) == kAiUnreached)
                continue;
            threats_[b * enemyCount_ + markAt] = 1;
        }
    }
}

// Starts with the air plans' aircraft barred from firing, frees those at bases without a threat,
// then tries the threatened bases one at a time. The aircraft of a threatened base keep
// kCodeApplied only if no marked enemy survives the trial allocation.
void ai2TacticPlanes::DefendBases(std::vector<ai2TacticUnit>& units, std::vector<ai2TacticEnemy>& enemies,
                                  ai2TacticFire& fire) {
    // A table sized for another enemy count would put marks in the wrong columns, so it starts
    // empty and is refilled from the reach grids below.
    if (enemyCount_ != enemies.size()) {
        enemyCount_ = enemies.size();
        threats_.assign(bases_.size() * enemyCount_, 0);
    }
    for (ai2TacticUnit& u : units) {
        if (IsAirPlanUnit(u))
            u.stepCode[static_cast<size_t>(ai2TacticUnit::Clamp(u.currentStep))] = kCodeNoFire;
    }
    const auto setCodeAt = [&](const ai2AirBase& base, int32_t code) {
        for (ai2TacticUnit& u : units) {
            if (!IsAirPlanUnit(u)) continue;
            const XPOS at = u.resource->GetPosition();
            if (at.x == base.col && at.y == base.row)
                u.stepCode[static_cast<size_t>(ai2TacticUnit::Clamp(u.currentStep))] = code;
        }
    };
    for (size_t b = 0; b < bases_.size(); ++b) {
        const ai2AirBase& base = bases_[b];
        bool threatened = false;
        for (size_t i = 0; i < enemies.size(); ++i) {
            const ai2TacticEnemy& e = enemies[i];
            if (e.unit == nullptr || e.hpAfterFire <= 0 || e.Kind() == kPlanesAirKind || e.unit->IsAboard())
                continue;
            const bool reaches = e.reachGrid.Contains(base.col, base.row) &&
                                 e.reachGrid.At(base.col, base.row) != kAiUnreached;
            // A carrier that cannot reach the base itself still counts through the mark its cargo
            // left in its column.
            if (!reaches && !Threatens(static_cast<int32_t>(b), static_cast<int32_t>(i))) continue;
            threats_[b * enemyCount_ + i] = 1;
            threatened = true;
        }
        if (!threatened) setCodeAt(base, kCodeApplied);
    }
    std::vector<int32_t> saved(units.size());
    for (size_t b = 0; b < bases_.size(); ++b) {
        if (!RowHasMark(static_cast<int32_t>(b))) continue;
        // Each base's attempt starts from the targets settled so far, and this copy lets a failed
        // attempt be undone for all units, not just the aircraft.
        for (size_t u = 0; u < units.size(); ++u) saved[u] = units[u].fireTarget;
        setCodeAt(bases_[b], kCodeApplied);
        std::vector<uint8_t> row(threats_.begin() + static_cast<std::ptrdiff_t>(b * enemyCount_),
                                 threats_.begin() + static_cast<std::ptrdiff_t>((b + 1) * enemyCount_));
        fire.AllocateForBase(units, enemies, std::move(row), kPlanesDefenceNodes);
        // One marked enemy left with at least 1 health makes the attempt fail: with 0 and 2 left
        // over, the saved targets come back and the base's aircraft return to kCodeNoFire.
        if (MarkedSurvivor(static_cast<int32_t>(b), enemies, 1)) {
            for (size_t u = 0; u < units.size(); ++u) units[u].fireTarget = saved[u];
            setCodeAt(bases_[b], kCodeNoFire);
        }
    }
}

// Appends to both lists without clearing them, so the caller passes empty ones. Threatened bases
// are reported by country id, not by base index.
void ai2TacticPlanes::ReportToPlans(const std::vector<ai2TacticUnit>& units,
                                    const std::vector<ai2TacticEnemy>& enemies,
                                    std::vector<ai2RealUnit*>& firing,
                                    std::vector<int32_t>& threatened) const {
    for (const ai2TacticUnit& u : units) {
        if (IsAirPlanUnit(u) && u.CodeAt(u.currentStep) == kCodeApplied && u.fireTarget != -1) {
            firing.push_back(u.resource);
        }
    }
    for (size_t b = 0; b < bases_.size(); ++b) {
        if (MarkedSurvivor(static_cast<int32_t>(b), enemies, 1)) threatened.push_back(bases_[b].country->id);
    }
}

// Greedy: each round rates the next hop of the aircraft still free, offers only the best one and
// updates the slots before rating again. An aircraft given an order drops out of later rounds, so
// it moves at most one hop per call and the loop must end.
void ai2TacticPlanes::TransferPlanes(std::vector<ai2TacticUnit>& units,
                                     std::vector<ai2TacticEnemy>& enemies) {
    for (size_t b = 0; b < bases_.size(); ++b) {
        ai2AirBase& base = bases_[b];
        base.freeSlots = kBaseCapacity;
        base.fixedCount = 0;
        base.unitCount = 0;
        for (int32_t& slot : base.units) slot = -1;
        base.safe = MarkedSurvivor(static_cast<int32_t>(b), enemies, 1) ? 0 : 1;
    }
    air_.clear();
    int32_t order = 0;
    for (size_t i = 0; i < units.size(); ++i) {
        const ai2TacticUnit& u = units[i];
        if (!IsAirPlanUnit(u)) continue;
        ai2AirUnit a;
        a.unit = static_cast<int32_t>(i);
        a.base = BaseAt(u.resource->GetPosition());
        const bool fires = u.CodeAt(u.currentStep) == kCodeApplied && u.fireTarget != -1;
        if (a.base < 0) {
            // Aircraft at no own capital (aboard a carrier) stay out of the base bookkeeping.
            a.fixedOrder = order++;
            air_.push_back(a);
            continue;
        }
        ai2AirBase& base = bases_[static_cast<size_t>(a.base)];
        // A fourth aircraft takes this to -1, which the destination test below treats as full.
        base.freeSlots -= 1;
        if (base.unitCount + base.fixedCount >= kBaseCapacity) {
            // A base holds three aircraft: one more than that is kept where it is.
            a.fixedOrder = order++;
            base.fixedCount += 1;
            air_.push_back(a);
            continue;
        }
        base.units[base.unitCount + base.fixedCount] = a.unit;
        base.unitCount += 1;
        if (fires || base.blocked) {
            a.fixedOrder = order++;
            base.unitCount -= 1;
            base.fixedCount += 1;
        }
        air_.push_back(a);
    }

    const size_t nb = bases_.size();
    std::vector<double> value(nb * air_.size());
    for (;;) {
        double bestGain = -1e9;
        int32_t bestUnit = -1, bestBase = -1;
        std::fill(value.begin(), value.end(), 0.0);
        for (size_t g = 0; g < air_.size(); ++g) {
            ai2AirUnit& a = air_[g];
            if (a.fixedOrder >= 0) continue;
            const ai2TacticUnit& u = units[static_cast<size_t>(a.unit)];
            a.targetBase = TargetBaseOf(u);
            if (a.targetBase < 0) continue;
            const double worth = plans_.GetPlanWorth(u.plan);
            for (size_t t = 0; t < nb; ++t) {
                const double x = static_cast<int32_t>(t) == a.base
                                     ? Hops(a.targetBase, a.base) + 0.9
                                     : Hops(a.targetBase, static_cast<int32_t>(t));
                double v = PlanesDistanceDecay(x) * worth;
                // With worth 10, a base 2 hops from the target is valued at about 6.07; if it is
                // not safe this becomes about -93.93, so the move is not made even with the bonus
                // of 1.
                if (!bases_[t].safe) v -= 100.0;
                value[t * air_.size() + g] = v;
            }
        }
        for (size_t g = 0; g < air_.size(); ++g) {
            const ai2AirUnit& a = air_[g];
            if (a.fixedOrder >= 0 || a.targetBase < 0 || a.base == a.targetBase) continue;
            const int32_t cur = a.base, T = a.targetBase;
            int32_t single = 0;
            for (size_t v = 0; v < nb; ++v) {
                const auto vi = static_cast<int32_t>(v);
                // Counts neighbours that are not filled with fixed aircraft and do not lie one hop
                // further from the target. From a base 3 hops away, neighbours at 2 or 3 hops
                // count and one at 4 does not. Exactly one such way out earns the bonus, which
                // favours that aircraft over those with a choice.
                if (Hops(cur, vi) == 1 && bases_[v].fixedCount < kBaseCapacity &&
                    Hops(T, vi) - Hops(T, cur) != 1) {
                    ++single;
                }
            }
            const double bonus = single == 1 ? 1.0 : 0.0;
            int32_t dest = -1;
            double destValue = -1e9;
            for (size_t A = 0; A < nb; ++A) {
                if (Hops(static_cast<int32_t>(A), cur) != 1 || bases_[A].freeSlots <= 0) continue;
                const double v = value[A * air_.size() + g];
                if (dest < 0 || v > destValue) {
                    dest = static_cast<int32_t>(A);
                    destValue = v;
                }
            }
            const double total = destValue + bonus;
            if (total > bestGain) {
                bestGain = total;
                bestUnit = dest >= 0 ? static_cast<int32_t>(g) : -1;
                bestBase = dest;
            }
        }
        if (bestGain <= kAiEpsilon || bestUnit < 0) break;
        ai2AirUnit& a = air_[static_cast<size_t>(bestUnit)];
        ai2AirBase& to = bases_[static_cast<size_t>(bestBase)];
        a.fixedOrder = order++;
        to.fixedCount += 1;
        to.freeSlots -= 1;
        // The vacated place is open to others from the next round: a base full with three goes
        // from 0 to 1 free slot and can then take an aircraft from a linked base.
        bases_[static_cast<size_t>(a.base)].freeSlots += 1;
        ai2TacticUnit& u = units[static_cast<size_t>(a.unit)];
        ai2OfferCommand(game_, sink_, std::make_unique<XTransferCmd>(to.country->GetUid(), u.UnitId()),
                        ai2IssueError::kAirTransfer);
        // The record follows the transfer so that later stages find the aircraft's new base in its
        // path. When no step is left, the command has still been offered but the path stays as it
        // was.
        if (u.currentStep + 1 < kAiSteps) {
            u.currentStep += 1;
            u.path[static_cast<size_t>(u.currentStep)] = XPOS{to.col, to.row};
        }
    }
}
