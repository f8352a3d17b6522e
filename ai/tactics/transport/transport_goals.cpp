// The transports' delivery searches and goals for one explored move: a transport whose cargo can
// already strike from where it gets this turn searches nothing; the others try a special
// operation, then choose where to stop so that their cargo lands well, or where to keep safe.
#include <algorithm>
#include <cstdint>

#include "ai/base/kind_tables.h"
#include "ai/base/resources.h"
#include "ai/tactics/transport/transport_optimizer.h"
#include "ai/tactics/transport/transport_special_ops.h"
#include "model/grid/hex_distance.h"
#include "model/grid/hex_grid.h"
#include "model/grid/hex_neighbours.h"
#include "model/grid/movement_costs.h"
#include "model/grid/path_step.h"

namespace {

constexpr int32_t kGoalAirKind = 12;
constexpr int32_t kGoalAssaultKind = 4;
// Zero and above are cargo slots, so the codes written for goals are negative and cannot be
// mistaken for a slot to fetch.
constexpr int32_t kGoalMoveOn = -1;
constexpr int32_t kGoalStop = -2;
constexpr int32_t kGoalKeepSafe = -3;
constexpr int32_t kGoalFarSlack = 4;
constexpr int32_t kGoalLongBudget = 250;
constexpr int32_t kGoalStopWindow = 50;
constexpr int32_t kGoalStrikeWorth = 3;
// Cargo codes below this: aboard, or to be set down.
constexpr int32_t kGoalCargoBelow = -3;

// The step is clamped before it indexes the per-step arrays such as stepCode and path.
size_t GoalSlot(int32_t step) {
    return static_cast<size_t>(ai2TacticUnit::Clamp(step));
}

bool IsGoalTransport(const ai2TacticUnit& u) {
    return u.resource != nullptr && u.Kind() != kGoalAirKind && ai2KindIsTransport(u.Kind());
}

bool GoalMarked(const XByteGrid& g, XPOS p) {
    return g.Contains(p.x, p.y) && g.At(p) != 0;
}

// A hex off the grid counts as no threat, while GoalCellOf below reads one as impassable: either
// way a missing cell yields a plain value instead of a bad access.
int32_t GoalThreat(const XIntGrid& threat, XPOS p) {
    return threat.Contains(p.x, p.y) ? threat.At(p) : 0;
}

int32_t GoalCellOf(const XIntGrid& g, XPOS p) {
    return g.Contains(p.x, p.y) ? g.At(p) : kImpassable;
}

// The best stop per examined hex of one transport.
struct GoalStopScores {
    // Number of cargo units that got a destination from this stop. It stays -1 where the stop was
    // not scored or nothing could be placed, so a test for at least 1 covers both cases.
    XIntGrid placed;
    XDoubleGrid value;
    // Average cost per cargo unit, lower being better. Unlike the other two grids it is also
    // written when no unit was placed.
    XIntGrid averageCost;
};

// Works in two passes over the records. The goal pass starts only after every delivery search has
// ended, because it reads the operation and reserved hexes held by the shared special-operation
// searcher. The blocked grid for transports is built once before both passes; the one that also
// closes the hexes of other standing units is rebuilt for each transport.
class ai2TransportGoalPlanner {
public:
    explicit ai2TransportGoalPlanner(ai2TransportContext& c) : c_(c), grid_(c.grid) {}

    void Run() {
        BuildTransportBlocked();
        for (size_t t = 0; t < c_.records.size(); ++t) {
            const ai2TacticUnit& tr = c_.records[t];
            if (tr.VariantAt(tr.currentStep) != 0 || !IsGoalTransport(tr)) continue;
            Deliver(t);
        }
        for (size_t t = 0; t < c_.records.size(); ++t) {
            ai2TacticUnit& tr = c_.records[t];
            if (tr.VariantAt(tr.currentStep) != 0 || !IsGoalTransport(tr)) continue;
            // A transport that already has a cargo slot to fetch keeps that code and goal, unless
            // it has a pairing role, in which case both are planned anew here.
            if (tr.CodeAt(tr.currentStep) >= 0 && tr.pairingRole == 0) continue;
            PlanGoal(t);
        }
    }

private:
    int32_t W() const { return grid_.GetWidth(); }
    int32_t H() const { return grid_.GetHeight(); }

    void BuildTransportBlocked() {
        transportBlocked_ = c_.blocked;
        // A grid of another size is brought to map size first, since the loop below writes to it
        // by map position.
        if (!transportBlocked_.HasSize(W(), H())) transportBlocked_.Resize(W(), H(), 0);
        for (const ai2TacticUnit& r : c_.records) {
            if (r.resource == nullptr || r.Kind() == kGoalAirKind || !grid_.IsValidPos(r.Hex())) continue;
            // A unit with points left may still leave its hex, so only units that are spent close
            // theirs.
            if (r.PointsNow() > 0) continue;
            if (ai2KindIsTransport(r.Kind()) || r.CodeAt(r.currentStep) >= 0) transportBlocked_.At(r.Hex()) = 1;
        }
    }

    // The transport-blocked grid plus the hexes of the other units that stand (not carried, not
    // aircraft), except those on the transport's own hex.
    void BuildOthersBlocked(size_t t) {
        othersBlocked_ = transportBlocked_;
        const XPOS own = c_.records[t].Hex();
        for (size_t i = 0; i < c_.records.size(); ++i) {
            const ai2TacticUnit& r = c_.records[i];
            if (i == t || r.resource == nullptr || r.Kind() == kGoalAirKind || r.resource->IsAboard()) continue;
            // Units sharing the transport's hex must not close it, or the searches that start
            // there would begin on a blocked hex.
            if (!grid_.IsValidPos(r.Hex()) || r.Hex() == own) continue;
            othersBlocked_.At(r.Hex()) = 1;
        }
    }

    // Whether the first cargo can already strike an enemy worth more than 3 from a hex the
    // transport reaches this turn.
    bool CargoCanStrike(size_t t) {
        const ai2TacticUnit& tr = c_.records[t];
        const int32_t e0 = tr.cargoEntry[0];
        if (tr.cargoCount <= 0 || e0 < 0 || static_cast<size_t>(e0) >= c_.records.size()) return false;
        const ai2TacticUnit& first = c_.records[static_cast<size_t>(e0)];
        const int32_t p = tr.PointsNow();
        const XPOS from = tr.Hex();
        // Turn points and budget are both what is left now, so the map covers this turn only.
        grid_.ComputeCostMap(reach_, tr.MovementClass(), XPosSpan(&from, 1), p, p, false, &transportBlocked_);
        XPosList ring;
        for (const ai2TacticEnemy& e : c_.enemies) {
            if (e.unit == nullptr || e.hpAfterFire <= 0) continue;
            int32_t worth = static_cast<int32_t>(e.unit->GetValue());
            if (ai2KindIsTransport(e.Kind())) {
                for (const ai2TacticEnemy& carried : c_.enemies) {
                    if (carried.unit == nullptr || !carried.unit->IsAboard() ||
                        carried.unit->GetBaseId() != e.unit->GetUnitId())
                        continue;
                    // A carried unit adds 0.4 of its value while the pair's damage cannot destroy
                    // the carrier, and 1.3 once it can. A carrier worth 2 with a unit worth 5
                    // aboard comes to 4 in the first case and 8 in the second, both above the
                    // limit of 3.
                    const double share = tr.totalDamage < e.hpAfterFire ? 0.4 : 1.3;
                    worth = static_cast<int32_t>(worth + carried.unit->GetValue() * share);
                }
            }
            if (worth <= kGoalStrikeWorth) continue;
            ring.clear();
            grid_.CollectRings(e.unit->GetPosition(), 0, first.resource->GetWR(), ring);
            for (const XPOS h : ring) {
                // One hex within weapon range that the transport can reach is enough, so the scan
                // ends at the first.
                if (reach_.Contains(h.x, h.y) && reach_.At(h) <= p) return true;
            }
        }
        return false;
    }

    void Deliver(size_t t) {
        ai2TacticUnit& tr = c_.records[t];
        // Only roles 3 and 4 are excused from the search, and only while their first cargo has a
        // worthwhile target in reach.
        if ((tr.pairingRole == 3 || tr.pairingRole == 4) && CargoCanStrike(t)) return;
        BuildOthersBlocked(t);
        ai2TrnSpecOpp& ops = c_.specOps;
        // The order of the conditions matters: the best variant is read only after a search that
        // succeeded, and taken only if it also passes the check against the transport-blocked
        // grid, which closes fewer hexes than the one searched with.
        if (ops.SearchDelivery(static_cast<int32_t>(t), c_.records, c_.enemies, othersBlocked_, c_.routeMask,
                               c_.threat, c_.output) &&
            ops.IsPossible(ops.BestVariant(), transportBlocked_, nullptr, c_.store)) {
            ops.TakeBestVariant();
        }
    }

    // Runs the grid search for the transport in current_, which PlanGoal must have set, since the
    // movement class comes from there. Equal turn points and budget keep it within one turn; a
    // larger budget looks further ahead. Any invalid result is turned into kNoPos, so callers need
    // only that one test.
    XPOS Least(XPOS from, int32_t turnPoints, int32_t budget, const XByteGrid& block, const XIntGrid& scores,
               const XByteGrid& allowed, bool addCost) {
        XPOS out = kNoPos;
        grid_.SearchVariantA(out, c_.records[current_].MovementClass(), XPosSpan(&from, 1), turnPoints, budget,
                             false, &block, scores, allowed, addCost);
        return grid_.IsValidPos(out) ? out : kNoPos;
    }

    // Collects the cargo, finds up to four candidate hexes with Least, scores the stops in reach
    // by a trial assignment and then picks a goal and step code. Several branches return early,
    // and the later ones rely on that: beyond the empty-cargo branch there is at least one cargo
    // unit, and beyond the role 3 branch a pairing role of 3 is ruled out.
    void PlanGoal(size_t t) {
        current_ = t;
        ai2TacticUnit& tr = c_.records[t];
        const size_t cs = GoalSlot(tr.currentStep);
        const int32_t p = tr.PointsNow();
        const int32_t hp = tr.resource->GetHP();
        const XPOS at = tr.Hex();
        BuildOthersBlocked(t);
        std::vector<size_t> cargo;
        for (size_t i = 0; i < c_.records.size(); ++i) {
            const ai2TacticUnit& r = c_.records[i];
            if (i != t && r.resource != nullptr && r.carrier == tr.resource && r.CodeAt(r.currentStep) < kGoalCargoBelow)
                cargo.push_back(i);
        }
        const XByteGrid& ops = c_.specOps.OperationHexes();
        // Hexes marked for special operations are never offered as a goal by the searches that use
        // this mask.
        XByteGrid safe(W(), H(), 1);
        for (int32_t y = 0; y < H(); ++y)
            for (int32_t x = 0; x < W(); ++x)
                if (GoalMarked(ops, {x, y})) safe.At(x, y) = 0;
        if (cargo.empty()) {
            XPOS d = Least(at, p, p, othersBlocked_, c_.threat, safe, false);
            // With no points left the transport stays where it is, so its own hex serves as goal
            // when the search yields none.
            if (d == kNoPos && p == 0) d = at;
            tr.stepCode[cs] = kGoalKeepSafe;
            tr.goalHex = d;
            return;
        }
        // Copied before the threat is applied: this mask leaves out operation hexes only, so the
        // last-resort search for a4 can still settle on a dangerous hex.
        const XByteGrid open = safe;
        for (int32_t y = 0; y < H(); ++y)
            for (int32_t x = 0; x < W(); ++x)
                if (GoalThreat(c_.threat, {x, y}) >= hp) safe.At(x, y) = 0;
        ai2ScoreLandingHexes(c_, tr, cargo, landing_, direct_);
        const XPOS a1 = Least(at, p, p, othersBlocked_, direct_, safe, false);
        const XPOS a2 = Least(at, p, p, othersBlocked_, landing_, safe, false);
        const int32_t typeMp = tr.resource->GetTypeMP();
        // Looks several turns ahead with full turns of the unit's type and a budget of 250, and
        // over the grid that leaves out units able to move, as they may be gone by then.
        const XPOS a3 = Least(at, typeMp, kGoalLongBudget, transportBlocked_, direct_, safe, true);
        const XPOS a4 = Least(at, p, p, othersBlocked_, c_.threat, open, false);
        // A far objective needs no stop this turn, so the costly scoring below is skipped. With 60
        // points left the distance must exceed 60 / 10 + 4 = 10 hexes, so 11 is the first that
        // counts.
        if (a1 != kNoPos && a3 != kNoPos && tr.pairingRole == 0 &&
            HexDistanceBetween(at, a3) > p / 10 + kGoalFarSlack) {
            tr.stepCode[cs] = kGoalMoveOn;
            tr.goalHex = a3;
            return;
        }

        XPathStepList stops;
        grid_.ComputeReachableCosts(stops, tr.MovementClass(), XPosSpan(&at, 1), p, p, false, &othersBlocked_, false,
                                    false);
        ScoreStops(t, cargo, stops, a2);

        // Best stops: the most cargo placed, then the most worth; B2 only where the transport
        // stands safe or can still get to safety.
        XPOS b1 = kNoPos, b2 = kNoPos;
        XPOS attack = kNoPos;
        const ai2TacticUnit* first = nullptr;
        if (tr.cargoEntry[0] >= 0 && static_cast<size_t>(tr.cargoEntry[0]) < c_.records.size())
            first = &c_.records[static_cast<size_t>(tr.cargoEntry[0])];
        const ai2TacticEnemy* target = nullptr;
        // Both the cargo entry and its fire target are indices that may be negative, so each is
        // checked before it is turned into a pointer; either pointer may stay null.
        if (first != nullptr && first->evalFireTarget >= 0 &&
            static_cast<size_t>(first->evalFireTarget) < c_.enemies.size())
            target = &c_.enemies[static_cast<size_t>(first->evalFireTarget)];
        // Worth only breaks ties in the number placed: two units placed with worth 5 beat one with
        // worth 90. Full ties keep the earlier stop.
        const auto better = [&](XPOS s, XPOS than) {
            if (than == kNoPos) return true;
            const int32_t a = scores_.placed.At(s), b = scores_.placed.At(than);
            return a > b || (a == b && scores_.value.At(s) > scores_.value.At(than));
        };
        XPosList onward;
        for (const XPathStep& step : stops) {
            const XPOS s = step.pos;
            // Must come before better(), and drops both stops never scored and those where no unit
            // found a hex.
            if (scores_.placed.At(s) < 1) continue;
            if (better(s, b1)) b1 = s;
            bool safeThere = GoalThreat(c_.threat, s) < hp;
            if (!safeThere) {
                onward.clear();
                // Getting away uses what is left after driving to the stop: with 60 points and a
                // stop costing 40, a safe hex has to lie within 20.
                grid_.FindReachableHexes(onward, tr.MovementClass(), s, p - step.cost, p - step.cost, false,
                                         &transportBlocked_, false, false);
                for (const XPOS o : onward) safeThere |= GoalThreat(c_.threat, o) < hp;
            }
            if (safeThere && better(s, b2)) b2 = s;
        }
        if (tr.pairingRole == 3 && first != nullptr && target != nullptr && target->unit != nullptr) {
            for (const XPathStep& step : stops) {
                const int32_t d = HexDistanceBetween(step.pos, target->unit->GetPosition());
                // The cargo must have the target between its minimum and maximum range, and its
                // damage is taken off the threat first: threat 12 less damage 4 leaves 8, which 10
                // hit points withstand. Only whether such a stop exists is used later, so it does
                // not matter that the last match is kept.
                if (d >= first->resource->GetMinWR() && d <= first->resource->GetWR() &&
                    GoalThreat(c_.threat, step.pos) - first->totalDamage < hp)
                    attack = step.pos;
            }
        }

        if (tr.pairingRole == 3) {
            // Role 3 stops to unload when no safe hex is in reach, or when its target is of the
            // assault kind and no stop lets the cargo fire at it. Otherwise it gets code 0 and
            // keeps its goal, unless it has no points left.
            const bool cascade =
                a1 == kNoPos || (target != nullptr && target->Kind() == kGoalAssaultKind && attack == kNoPos);
            if (cascade) {
                // Preference runs from the safe stop to the best stop of any kind, and last to
                // staying put.
                tr.goalHex = b2 != kNoPos ? b2 : (b1 != kNoPos ? b1 : at);
                tr.stepCode[cs] = kGoalStop;
            } else {
                tr.stepCode[cs] = 0;
                if (p == 0) tr.goalHex = at;
            }
            return;
        }
        if (a1 == kNoPos) {
            if (b1 != kNoPos) {
                tr.goalHex = b1;
                tr.stepCode[cs] = kGoalStop;
            } else {
                // Nothing safe and nowhere to unload: the hex found by threat alone becomes the
                // goal.
                tr.goalHex = a4;
            }
            return;
        }
        // The default result; it stands unless a stop below proves close enough in cost to the
        // safe hex a1.
        tr.stepCode[cs] = kGoalKeepSafe;
        tr.goalHex = a1;
        const auto n = static_cast<int32_t>(cargo.size());
        // With three or more units aboard one may be left without a place: 3 need 2 and 4 need 3,
        // but 1 and 2 need all.
        const int32_t enough = n > 2 ? n - 1 : n;
        const int32_t landAtA1 = GoalCellOf(landing_, a1);
        XPOS chosen = kNoPos;
        // If the best stop places too few units, the safe stop b2 is tried with an allowance of
        // 15; otherwise b1 is judged with 13. For a landing cost of 20 at a1 that admits averages
        // up to 35 and 33. When b1 places enough but costs too much, b2 is not tried.
        if (b1 == kNoPos || scores_.placed.At(b1) < enough) {
            if (b2 != kNoPos && scores_.placed.At(b2) > 0 && landAtA1 + 15 >= scores_.averageCost.At(b2)) chosen = b2;
        } else if (landAtA1 + 13 >= scores_.averageCost.At(b1)) {
            chosen = b1;
        }
        if (chosen == kNoPos) return;
        tr.goalHex = chosen;
        tr.stepCode[cs] = kGoalStop;
        // This mask goes by threat alone: unlike the earlier one it leaves operation hexes open,
        // as it serves a look at the turn after this one.
        XByteGrid calm(W(), H(), 0);
        for (int32_t y = 0; y < H(); ++y)
            for (int32_t x = 0; x < W(); ++x)
                if (GoalThreat(c_.threat, {x, y}) < hp) calm.At(x, y) = 1;
        const XPOS a5 = Least(a1, typeMp, typeMp, transportBlocked_, direct_, calm, false);
        // Unloading now is dropped if a full turn's drive from a1 leads to a direct cost more than
        // 13 lower: against 40 at the stop, 26 is enough and 27 is not.
        if (a5 != kNoPos && GoalCellOf(direct_, a5) < GoalCellOf(direct_, chosen) - 13) {
            tr.goalHex = a1;
            tr.stepCode[cs] = kGoalMoveOn;
        }
    }

    // Scores each stop the transport reaches where its cargo could be set down: the cargo's
    // destinations are assigned as if it landed there.
    void ScoreStops(size_t t, const std::vector<size_t>& cargo, const XPathStepList& stops, XPOS a2) {
        ai2TacticUnit& tr = c_.records[t];
        scores_.placed.Resize(W(), H(), -1);
        scores_.value.Resize(W(), H(), -1e9);
        scores_.averageCost.Resize(W(), H(), kImpassable);
        const XByteGrid& ops = c_.specOps.OperationHexes();
        const XByteGrid& reserved = c_.specOps.ReservedHexes();
        for (const XPathStep& step : stops) {
            const XPOS s = step.pos;
            // Stops whose landing cost lies more than 50 above that of a2 are not worth a trial:
            // with 30 at a2, a stop at 80 is still tried and one at 81 is skipped.
            if (a2 != kNoPos && GoalCellOf(landing_, a2) < GoalCellOf(landing_, s) - kGoalStopWindow) continue;
            if (GoalMarked(ops, s) || GoalMarked(reserved, s)) continue;
            // A cheap test before the expensive assignment: some open neighbour must be enterable
            // by at least one cargo unit with the points it has now.
            bool landable = false;
            for (int d = 0; d < kHexDirections && !landable; ++d) {
                const XPOS n = HexNeighbour(s, d);
                if (!grid_.IsValidPos(n) || GoalMarked(othersBlocked_, n)) continue;
                for (const size_t k : cargo) {
                    const ai2TacticUnit& q = c_.records[k];
                    if (grid_.GetMoveCostChecked(n.x, n.y, q.MovementClass()) <= q.PointsNow()) landable = true;
                }
            }
            if (!landable) continue;
            // Where every unit gets from where it stands: listed once per call, as no record moves
            // while the goals are planned.
            if (!reachReady_) {
                reachLists_.assign(c_.records.size(), XPosList{});
                for (size_t i = 0; i < c_.records.size(); ++i) {
                    const ai2TacticUnit& r = c_.records[i];
                    if (r.resource == nullptr || r.Kind() == kGoalAirKind || !grid_.IsValidPos(r.Hex())) continue;
                    const XPOS from = r.Hex();
                    grid_.ComputeReachableList(reachLists_[i], r.MovementClass(), XPosSpan(&from, 1), r.PointsNow(),
                                               r.PointsNow(), false, &transportBlocked_, true, false);
                }
                reachReady_ = true;
            }
            ai2Move move(grid_, c_.blocked, c_.store);
            // The trial works on a copy of the records, so codes, paths and points changed below
            // never reach the real ones.
            move.open = c_.records;
            std::vector<XPosList> lists = reachLists_;
            for (const size_t k : cargo) {
                ai2TacticUnit& q = move.open[k];
                // Only units coded as aboard are set down in the trial; other cargo keeps its list
                // and is left out of the sums, though it still counts in the average's divisor.
                if (q.CodeAt(q.currentStep) != kCodeBoard) continue;
                const size_t qs = GoalSlot(q.currentStep);
                q.stepCode[qs] = kCodeSetDown;
                q.path[qs] = s;
                lists[k].clear();
                // The cargo starts from the stop with its own points, over the grid that also
                // closes the hexes of other standing units.
                grid_.ComputeReachableList(lists[k], q.MovementClass(), XPosSpan(&s, 1), q.PointsNow(), q.PointsNow(),
                                           false, &othersBlocked_, true, false);
            }
            // The transport stands on the stop, which no unit may take, and looks for no hex.
            ai2TacticUnit& moved = move.open[t];
            const size_t ts = GoalSlot(moved.currentStep);
            moved.path[ts] = s;
            lists[t].clear();
            moved.movePoints[ts] = tr.PointsNow() - step.cost;
            moved.stepCode[ts] = kGoalStop;
            std::vector<ai2AssignCell> out;
            // A failed assignment leaves the stop at its defaults, so PlanGoal passes over it.
            if (!move.AssignDestinations(lists, out, s)) continue;
            double value = 0.0;
            int64_t cost = 0;
            int32_t placed = 0;
            for (const size_t k : cargo) {
                const ai2TacticUnit& q = move.open[k];
                if (q.CodeAt(q.currentStep) != kCodeSetDown) continue;
                const int32_t mp = std::max(q.resource->GetTypeMP(), 1);
                const XPOS d = q.assignedHex;
                if (d == kNoPos) {
                    const XDoubleGrid* g = q.valueGrid;
                    // A unit left without a hex costs five times its value, so a unit worth 8
                    // takes 40 off the stop's worth.
                    value += (g && g->Contains(tr.Hex().x, tr.Hex().y) ? g->At(tr.Hex()) : 0.0) -
                             5.0 * q.resource->GetValue();
                    cost += static_cast<int64_t>(GoalCellOf(landing_, s)) * 10 / mp;
                } else {
                    const XDoubleGrid* g = q.valueGrid;
                    value += g && g->Contains(d.x, d.y) ? g->At(d) : 0.0;
                    placed += 1;
                    const XIntGrid* plan = c_.planCost ? c_.planCost(q) : nullptr;
                    const int32_t planned = plan != nullptr ? GoalCellOf(*plan, d) : kImpassable;
                    // Cost in tenths of a turn plus 10 for a placed unit: a plan cost of 120 with
                    // 60 move points gives 20 + 10 = 30. The sum is 64-bit because an impassable
                    // plan cost is multiplied too.
                    cost += static_cast<int64_t>(planned) * 10 / mp + 10;
                }
            }
            // The division is sound because PlanGoal returns early when there is no cargo.
            scores_.averageCost.At(s) = static_cast<int32_t>(
                std::min<int64_t>(cost / static_cast<int64_t>(cargo.size()), INT32_MAX));
            if (placed > 0) {
                scores_.value.At(s) = value;
                scores_.placed.At(s) = placed;
            }
        }
    }

    ai2TransportContext& c_;
    XHexGrid& grid_;
    // Record index that Least works for; PlanGoal sets it before its first search.
    size_t current_ = 0;
    XByteGrid transportBlocked_;
    XByteGrid othersBlocked_;
    XIntGrid reach_;
    // Never reset, as a planner lives for a single call of ai2OptimizeTransports.
    bool reachReady_ = false;
    std::vector<XPosList> reachLists_;
    XIntGrid landing_, direct_;
    GoalStopScores scores_;
};

}  // namespace

void ai2OptimizeTransports(ai2TransportContext& c) {
    ai2TransportGoalPlanner(c).Run();
}
