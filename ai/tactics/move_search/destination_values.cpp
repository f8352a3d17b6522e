// The worth of every hex to every unit of the move search: pulled towards its plan's objective,
// its goal, its cargo, its target and a capital, pushed away from where the enemy can strike, and
// drawn to where it can attack from. The move search assigns units to hexes by these values.
#include <algorithm>
#include <cmath>

#include "ai/base/ai_constants.h"

#include "ai/base/kind_tables.h"
#include "ai/base/resources.h"
#include "ai/plans/country_plan.h"
#include "ai/tactics/move_search/tactic_optimizer.h"
#include "ai/tactics/tactic_plans.h"
#include "model/countries/country.h"
#include "model/game_data.h"
#include "model/grid/hex_distance.h"
#include "model/grid/hex_grid.h"
#include "model/grid/hex_neighbours.h"
#include "model/units/unit.h"

namespace {

constexpr int32_t kDesAirKind = 12;
constexpr int32_t kDesOpenCarrierKind = 18;


// A null plan counts as a dummy, so code that has found the dummy flag false may use the plan
// pointer without a null check, as Weigh does.
bool IsDummy(const ai2GenericPlan* plan) {
    return plan == nullptr || plan->AsDummyPlan() != nullptr;
}

// A unit's weights in its destination values: its pull I towards where it is going, its fear J
// of the enemy's strike, its lust W for attacking, its cargo L.
struct DestinationWeights {
    ai2GenericPlan* plan = nullptr;
    bool dummy = true;
    bool transport = false;
    int32_t code = 0;
    // The pull stays at this 1.5 for dummy plans and for transports whose code is zero or higher.
    // Otherwise Weigh replaces it with the plan's zeal times 1.5.
    double I = 1.5;
    double J = 0.5;
    double W = 0.0;
    double L = 0.0;
    double R = 0.0;
    XPOS capital = kNoPos;
};

// One valuation of every record's destinations.
class DestinationValuer {
public:
    DestinationValuer(ai2TacticOptimizer& o, std::vector<ai2TacticUnit>& records,
                      std::vector<ai2TacticEnemy>& enemies, const XByteGrid& blockedIn,
                      const std::vector<ai2AssignCell>* assignment, bool threats)
        : o_(o),
          grid_(o.Grid()),
          records_(records),
          enemies_(enemies),
          assignment_(assignment),
          threats_(threats),
          w_(grid_.GetWidth()),
          h_(grid_.GetHeight()) {
        // The valuation writes to blocked_ itself, marking stuck units and briefly opening the hex
        // of a boarding unit, so it works on its own grid and not on the const input. The size
        // check matters because later code indexes the grid by map hex.
        blocked_.Assign(blockedIn);
        if (!blocked_.HasSize(w_, h_)) blocked_.Resize(w_, h_, 0);
    }

    // Stuck units come first because the scoring calls read blocked_, and the enemy distances must
    // exist before Combine subtracts for nearness. The attack and danger grids are sized once here
    // and then reused as scratch space for one record after another.
    void Run() {
        MarkStuckUnits();
        MapEnemyDistance();
        attack_.Resize(w_, h_, 0.0);
        danger_.Resize(w_, h_, 0.0);
        for (size_t i = 0; i < records_.size(); ++i) ValueRecord(i);
    }

private:
    // A unit that cannot afford a single free neighbour is an obstacle, and may make one of a
    // unit behind it.
    void MarkStuckUnits() {
        // Blocking one hex can take the last exit from a neighbour looked at earlier in the same
        // pass, so passes repeat until one marks nothing. The loop ends because a marked hex is
        // skipped from then on and is not cleared here.
        for (bool changed = true; changed;) {
            changed = false;
            for (const ai2TacticUnit& r : records_) {
                const int32_t action = r.ActionAt(r.currentStep);
                const XPOS at = r.Hex();
                if (r.Kind() == kDesAirKind || action == kActionToLoad || action == kActionLoaded) continue;
                if (!grid_.IsValidPos(at) || blocked_.At(at) != 0) continue;
                bool exit = false;
                for (int d = 0; d < 6 && !exit; ++d) {
                    const XPOS o = GetHexNeighbourOffset(d);
                    const XPOS q{at.x + o.x, at.y + o.y};
                    exit = grid_.IsValidPos(q) && blocked_.At(q) == 0 &&
                           grid_.GetMoveCost(q.x, q.y, r.MovementClass()) <= r.PointsNow();
                }
                if (!exit) {
                    blocked_.At(at) = 1;
                    changed = true;
                }
            }
        }
    }

    // Hex steps to the nearest enemy that is not an aircraft, counted up to 5.
    void MapEnemyDistance() {
        distance_.Resize(w_, h_, kAiUnreached);
        for (const ai2TacticEnemy& e : enemies_) {
            const XPOS p = e.unit->GetPosition();
            if (e.Kind() != kDesAirKind && grid_.IsValidPos(p)) distance_.At(p) = 0;
        }
        // Layer d reads hexes at distance d and writes d + 1 into unreached neighbours, so a hex
        // keeps its first and shortest distance. The last layer, 4, writes the 5s, and whatever
        // lies farther stays at kAiUnreached. Terrain and blocked hexes play no part in these
        // steps.
        for (int32_t d = 0; d <= 4; ++d) {
            for (int32_t y = 0; y < h_; ++y) {
                for (int32_t x = 0; x < w_; ++x) {
                    if (!grid_.IsValidHex(x, y) || distance_.At(x, y) != d) continue;
                    for (int k = 0; k < 6; ++k) {
                        const XPOS o = GetHexNeighbourOffset(k);
                        const XPOS q{x + o.x, y + o.y};
                        if (grid_.IsValidPos(q) && distance_.At(q) == kAiUnreached) distance_.At(q) = d + 1;
                    }
                }
            }
        }
    }

    void ValueRecord(size_t i) {
        ai2TacticUnit& r = records_[i];
        if (r.Kind() == kDesAirKind || r.valueGrid == nullptr) return;
        XDoubleGrid& value = *r.valueGrid;
        if (!value.HasSize(w_, h_)) value.Resize(w_, h_, 0.0);
        // A unit without move points gets a flat zero grid, so its values favour no hex. The
        // return comes before Weigh, so its assigned hex and code stay as they were.
        if (r.resource->GetMovePoints() == 0) {
            value.Fill(0.0);
            return;
        }
        const DestinationWeights k = Weigh(r);
        if (r.assignedHex != kNoPos) {
            // A naval plan keeps no destination from one valuation to the next.
            if (k.plan != nullptr && k.plan->AsNavalPlan() != nullptr) r.assignedHex = kNoPos;
            // An empty transport with code -3 or 0 drops its assigned hex too. That must happen
            // before the scoring below, where the pull towards the assigned hex is added if one is
            // still set.
            if (k.transport && r.resource->GetCargoCount() == 0 && (k.code == -3 || k.code == 0))
                r.assignedHex = kNoPos;
        }
        // These two grids still hold the previous record's terms, and some branches below write to
        // neither, for example when threats are off. Without the refill, one unit's danger would
        // leak into the next unit's values.
        attack_.Fill(0.0);
        danger_.Fill(0.0);
        value.Fill(ai2TacticOptimizer::kBlockedValue);

        // The target and capital terms apply to a unit on foot and to a loaded carrier paired with
        // its cargo. A carried unit skips them here, since ScoreCarried adds the capital term
        // itself when the unit is boarding.
        bool targetTerms = false;
        if (k.transport && r.cargoCount > 0) {
            targetTerms = ScoreLoadedCarrier(i, k, value);
        } else if (r.carrierEntry == -1 || r.ActionAt(r.currentStep) == kActionToUnload ||
                   r.ActionAt(r.currentStep) == kActionUnloaded) {
            ScoreOnFoot(i, k, value);
            targetTerms = true;
        } else {
            ScoreCarried(i, k, value);
        }
        if (targetTerms) {
            const int32_t t = r.evalFireTarget;
            // When the plan holds the unit's fire target among its resources, a third of the pull
            // is added towards the assigned hex. Like the capital term after it, this accumulates,
            // so the scoring that overwrites the value grid has to run first.
            if (r.assignedHex != kNoPos && k.plan != nullptr && t >= 0 && static_cast<size_t>(t) < enemies_.size() &&
                k.plan->HasResource(*enemies_[static_cast<size_t>(t)].unit)) {
                o_.AttractToHexes(r, k.I * 0.33, {r.assignedHex}, value, blocked_, true);
            }
            o_.ScoreCapital(r, i, records_, k.I, value, enemies_, blocked_, assignment_);
        }
        Combine(i, k, value);
    }

    DestinationWeights Weigh(const ai2TacticUnit& r) const {
        DestinationWeights k;
        k.plan = r.plan;
        k.dummy = IsDummy(k.plan);
        k.transport = ai2KindIsTransport(r.Kind());
        k.code = r.CodeAt(r.currentStep);
        if (!k.dummy && (!k.transport || k.code < 0)) k.I = k.plan->GetZeal(*r.resource) * 1.5;
        k.J = k.dummy ? 0.5 : k.plan->GetFear(*r.resource) * 0.5;
        int32_t attackKind = r.Kind();
        // With pairing role 3 the attack weight uses the kind of the first record carried by this
        // unit, because the cargo is what fights. The lust still comes from the carrier's own
        // resource.
        if (r.pairingRole == 3) {
            for (const ai2TacticUnit& c : records_)
                if (c.carrier == r.resource) {
                    attackKind = c.Kind();
                    break;
                }
        }
        k.W = ai2CoefOptimizer(attackKind) * (k.dummy ? 1.0 : k.plan->GetLust(*r.resource));
        if (k.transport) {
            double load = 0.0;
            for (const ai2TacticUnit& c : records_) {
                const int32_t a = c.ActionAt(c.currentStep);
                if (c.carrier == r.resource && (a == kActionToLoad || a == kActionLoaded)) load += c.resource->GetValue();
            }
            // The cargo weight is the summed value of the units loading or loaded, or -0.95 for
            // code -3 with next to no load. ScoreLoadedCarrier multiplies its goal pull by L + 1
            // and its danger by L * 0.5 + 1 for that code: -0.95 leaves 0.05 of the pull and 0.525
            // of the fear, while a load worth 3 gives 4 and 2.5.
            k.L = load < 0.1 && k.code == -3 ? -0.95 : load;
        } else {
            k.L = k.code == -3 ? -0.95 : 0.0;
        }
        if (k.plan != nullptr && k.plan->AsPlan() != nullptr) k.capital = k.plan->AsPlan()->GetCountry().capital;
        k.R = r.resource->GetWR();
        return k;
    }

    // A carrier with cargo: towards its goal or its cargo, or, paired with its cargo, as the cargo
    // would fight. True when the target terms apply.
    bool ScoreLoadedCarrier(size_t i, const DestinationWeights& k, XDoubleGrid& value) {
        ai2TacticUnit& r = records_[i];
        const ai2TacticUnit* partner = &r;
        if (r.pairingRole == 3) {
            // The partner is the record of the first cargo entry. An index outside the records
            // leaves the carrier as its own partner, so the calls below have a valid reference in
            // either case.
            const int32_t e = r.cargoEntry[0];
            if (e >= 0 && static_cast<size_t>(e) < records_.size()) partner = &records_[static_cast<size_t>(e)];
        }
        const double I = k.I;
        const double J = k.J;
        const double L = k.L;
        // The negative codes are tested before the pairing, so a paired carrier with such a code
        // still heads for its goal and returns false. Code -2 adds no danger, which leaves danger_
        // at the zeros ValueRecord put there.
        if (k.code == -3) {
            o_.AttractToHexes(r, (L + 1.0) * I, {r.goalHex}, value, blocked_, false);
            if (threats_) o_.ScoreDanger(r, (L * 0.5 + 1.0) * J, danger_, enemies_, r);
        } else if (k.code == -2) {
            o_.AttractToHexes(r, I, {r.goalHex}, value, blocked_, false);
        } else if (k.code == -1) {
            o_.AttractToHexes(r, (L * 0.5 + 1.0) * I, {r.goalHex}, value, blocked_, false);
            if (threats_) o_.ScoreDanger(r, J, danger_, enemies_, r);
        } else if (r.pairingRole == 3) {
            // Without threats the paired carrier is held near its present hex at half pull, and
            // attack positions get a fixed weight of 20 in place of k.W. With threats it follows
            // its cargo's objective at 0.3 of the pull and weighs the danger to both.
            if (!threats_) {
                o_.AttractToHexes(r, I * 0.5, {r.Hex()}, value, blocked_, false);
                o_.ScoreAttackPositions(r, i, 20.0, attack_, enemies_, blocked_, *partner);
            } else {
                o_.ScoreObjectiveDistance(r, I * 0.3, value, blocked_, *partner);
                o_.ScoreDanger(r, J, danger_, enemies_, *partner);
                o_.ScoreAttackPositions(r, i, k.W, attack_, enemies_, blocked_, *partner);
            }
            return true;
        } else if (k.code >= 0) {
            // The code doubles as the index of the cargo hex to head for, capped at the last slot
            // so that a large code cannot read past the array. Danger weighs far more here than
            // elsewhere: a J of 0.5 becomes 10, and even a J of 0 leaves 5.
            const XPOS cargo = r.cargoHex[static_cast<size_t>(std::min(k.code, kAiCargoSlots - 1))];
            o_.AttractToHexes(r, I, {cargo}, value, blocked_, false);
            if (threats_) o_.ScoreDanger(r, J * 10.0 + 5.0, danger_, enemies_, r);
        }
        return false;
    }

    // A unit on its own feet, or one set down from its carrier this turn.
    void ScoreOnFoot(size_t i, const DestinationWeights& k, XDoubleGrid& value) {
        ai2TacticUnit& r = records_[i];
        // Valuing a record also changes its code. Weigh has already copied the old code into
        // k.code, so this valuation is not affected by the write.
        r.CodeNow() = kCodeApplied;
        if (!threats_) {
            if (r.carrierEntry == -1) o_.ScoreObjectiveDistance(r, k.I, value, blocked_, r);
            else o_.AttractToHexes(r, k.I * 0.5, {r.Hex()}, value, blocked_, false);
            o_.ScoreAttackPositions(r, i, 20.0, attack_, enemies_, blocked_, r);
        } else {
            o_.ScoreObjectiveDistance(r, k.I * 0.66, value, blocked_, r);
            o_.ScoreDanger(r, k.J, danger_, enemies_, r);
            o_.ScoreAttackPositions(r, i, k.W, attack_, enemies_, blocked_, r);
        }
    }

    // A unit boarding or aboard a carrier.
    void ScoreCarried(size_t i, const DestinationWeights& k, XDoubleGrid& value) {
        ai2TacticUnit& r = records_[i];
        const int32_t action = r.ActionAt(r.currentStep);
        if (action == kActionToLoad || action == kActionLoaded) {
            // The chain search of the move assignment leaves out units whose code for the current
            // step is kCodeBoard, so this value has an effect beyond the valuation.
            r.CodeNow() = kCodeBoard;
            const XPOS at = r.Hex();
            const bool inside = grid_.IsValidPos(at);
            const uint8_t was = inside ? blocked_.At(at) : 0;
            // The boarding unit's own hex is opened while the cost maps are built, so that it does
            // not count as an obstacle to the unit itself. The old mark is put back afterwards,
            // because later records share the same blocked grid.
            if (inside) blocked_.At(at) = 0;
            o_.ScoreObjectiveDistance(r, k.I, value, blocked_, r);
            if (threats_) o_.ScoreDanger(r, k.J, danger_, enemies_, r);
            o_.ScoreAttackPositions(r, i, k.W, attack_, enemies_, blocked_, r);
            o_.ScoreCapital(r, i, records_, k.I, value, enemies_, blocked_, assignment_);
            if (inside) {
                blocked_.At(at) = was;
                // Staying put is made costly: with 30 points left, the unit's own hex loses 300.
                // This has to follow the scoring above, which overwrites the grid.
                value.At(at) -= 10.0 * r.PointsNow();
            }
        } else {
            r.CodeNow() = kCodeNoFire;
            // The goal and its six neighbours all serve as starting points, so reaching a hex
            // beside the goal is worth as much as the goal itself. Without a goal the loop is
            // skipped, and AttractToHexes drops the kNoPos entry.
            XPosList around{r.goalHex};
            for (int d = 0; d < 6 && r.goalHex != kNoPos; ++d) {
                const XPOS o = GetHexNeighbourOffset(d);
                around.push_back({r.goalHex.x + o.x, r.goalHex.y + o.y});
            }
            o_.AttractToHexes(r, k.I, around, value, blocked_, false);
            if (threats_) o_.ScoreDanger(r, k.J, danger_, enemies_, r);
        }
    }

    // The terms summed, kept off the enemy's reach and the hexes other records hold, compressed.
    void Combine(size_t i, const DestinationWeights& k, XDoubleGrid& value) {
        const ai2TacticUnit& r = records_[i];
        // The shift is applied before attack and danger are added, so it moves the attraction
        // terms alone and leaves the other two at their own scale.
        o_.NormalizeValueGrid(value);
        const bool keepsOthers = k.transport && r.cargoCount > 0 && r.pairingRole == 3;
        const bool withAssignment =
            assignment_ != nullptr && assignment_->size() == static_cast<size_t>(w_) * static_cast<size_t>(h_);
        for (int32_t y = 0; y < h_; ++y) {
            for (int32_t x = 0; x < w_; ++x) {
                if (!grid_.IsValidHex(x, y)) continue;
                double v = value.At(x, y) + attack_.At(x, y) + danger_.At(x, y);
                const int32_t d = distance_.At(x, y);
                // Hexes nearer to an enemy than the unit's R lose J for each missing step. With R
                // 3 and J 0.5, a hex one step from an enemy loses 1.0, and one three steps away
                // loses nothing.
                if (d < k.R) v -= (k.R - d) * k.J;
                if (withAssignment && !keepsOthers) {
                    const int32_t held = (*assignment_)[static_cast<size_t>(x) + static_cast<size_t>(y) * w_].record;
                    // A hex held by another record costs 2% of the holder's value, so a holder
                    // worth 50 takes off 1. The unit's own hex is exempt, and a paired loaded
                    // carrier skips this test altogether.
                    if (held >= 0 && static_cast<size_t>(held) != i && static_cast<size_t>(held) < records_.size())
                        v -= 0.02 * records_[static_cast<size_t>(held)].resource->GetValue();
                }
                value.At(x, y) = ai2TacticOptimizer::CompressValue(v);
            }
        }
        // The bonus is added after the compression, which would otherwise shrink 0.3 to 0.0003 for
        // values beyond 1000. It does not depend on whether ScoreCapital found the capital worth a
        // pull.
        if (grid_.IsValidPos(k.capital)) value.At(k.capital) += 0.3;
    }

    ai2TacticOptimizer& o_;
    XHexGrid& grid_;
    std::vector<ai2TacticUnit>& records_;
    std::vector<ai2TacticEnemy>& enemies_;
    const std::vector<ai2AssignCell>* assignment_;
    const bool threats_;
    const int32_t w_;
    const int32_t h_;
    XByteGrid blocked_;
    XIntGrid distance_;
    XDoubleGrid attack_;
    XDoubleGrid danger_;
};

}  // namespace

// Beyond 1000 either way, the excess is divided by 1000: 3000 becomes 1002 and -3000 becomes
// -1002. The curve is continuous at both limits and keeps rising, so extreme hexes still compare
// in the right order.
double ai2TacticOptimizer::CompressValue(double v) {
    if (v > 1000.0) return 1000.0 + (v - 1000.0) / 1000.0;
    if (v < -1000.0) return (1000.0 + v) / 1000.0 - 1000.0;
    return v;
}

void ai2TacticOptimizer::CalcDestinations(std::vector<ai2TacticUnit>& records, std::vector<ai2TacticEnemy>& enemies,
                                          const XByteGrid& blockedIn, const std::vector<ai2AssignCell>* assignment,
                                          bool threats) {
    DestinationValuer(*this, records, enemies, blockedIn, assignment, threats).Run();
}

void ai2TacticOptimizer::ScoreObjectiveDistance(const ai2TacticUnit& r, double weight, XDoubleGrid& out,
                                                const XByteGrid& blocked, const ai2TacticUnit& partner) {
    const int32_t w = grid_.GetWidth();
    const int32_t h = grid_.GetHeight();
    const XIntGrid* field = partner.plan ? partner.plan->GetResourceGrid(*partner.resource) : nullptr;
    const XPOS at = r.resource->GetPosition();
    XIntGrid cost;
    if (field != nullptr && field->HasSize(w, h) && grid_.IsValidPos(at)) {
        // If the objective field reaches the unit's hex, it is used as it stands. Otherwise a new
        // map is computed from it with this unit's movement class and the blocked hexes. The field
        // comes from the partner's plan, but position and movement come from r.
        if (field->At(at) < kAiUnreached) {
            cost.Assign(*field);
        } else {
            const int32_t mp = std::max(1, r.resource->GetTypeMP());
            grid_.ComputeCostMap2(cost, r.MovementClass(), *field, mp, 10000, false, &blocked);
        }
    }
    // With no usable field, or one that does not reach the unit, the costs become zero, so the
    // objective favours no hex.
    if (!cost.HasSize(w, h) || !grid_.IsValidPos(at) || cost.At(at) > kAiUnreached - 1) cost.Resize(w, h, 0);
    // Dividing by the type's move points plus one measures distance in turns, roughly, and avoids
    // a zero divisor. With weight 1.5 and 5 points, a cost of 4 gives -1.0. The result overwrites
    // the grid, so terms that add to it must come later.
    const double k = weight / (r.resource->GetTypeMP() + 1);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            if (grid_.IsValidHex(x, y)) out.At(x, y) = -(k * cost.At(x, y));
}

void ai2TacticOptimizer::ScoreDanger(const ai2TacticUnit& r, double weight, XDoubleGrid& out,
                                     const std::vector<ai2TacticEnemy>& enemies, const ai2TacticUnit& partner) const {
    const double cc0 = weight * ai2CoefTactic1(r.Kind());
    const double cr0 = weight * ai2CoefTactic2(r.Kind());
    double cc = cc0;
    double cr = cr0;
    const bool other = &partner != &r && partner.resource != r.resource;
    if (other) {
        cc += weight * ai2CoefTactic1(partner.Kind());
        cr += weight * ai2CoefTactic2(partner.Kind());
    }
    const int32_t hp = r.resource->GetHP();
    if (hp <= 0) return;
    const double H = hp;
    const double M = std::max(1, r.resource->GetTypeHP());
    const double V = r.resource->GetValue() + (other ? partner.resource->GetValue() : 0.0);
    const double F = partner.totalDamage;
    // The enemy the partner is to destroy survives when the partner stands out of its range.
    const ai2TacticEnemy* revived = nullptr;
    std::vector<const ai2TacticEnemy*> riders;
    const int32_t t = partner.evalFireTarget;
    // The shared threat grids are topped up with this enemy's own grids, and those of the units it
    // carries, on hexes where the partner is too near or too far to fire at it. Index 1 goes with
    // close threat, 0 with ranged and 2 with landing.
    if (t >= 0 && static_cast<size_t>(t) < enemies.size() && enemies[static_cast<size_t>(t)].hpAfterFire < 1) {
        revived = &enemies[static_cast<size_t>(t)];
        if (ai2KindIsTransport(revived->Kind())) {
            for (const ai2TacticEnemy& c : enemies)
                if (c.unit->GetBaseId() == revived->unit->GetUnitId() && &c != revived) riders.push_back(&c);
        }
    }
    const int32_t w = grid_.GetWidth();
    const int32_t h = grid_.GetHeight();
    const auto cell = [](const XIntGrid& g, int32_t x, int32_t y) { return g.Contains(x, y) ? g.At(x, y) : 0; };
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            if (!grid_.IsValidHex(x, y)) continue;
            double D = cell(closeThreat_, x, y);
            double B = cell(rangedThreat_, x, y);
            bool back = false;
            if (revived != nullptr) {
                const int32_t d = HexDistance(x, y, revived->unit->GetPosition().x, revived->unit->GetPosition().y);
                back = d < partner.resource->GetMinWR() || d > partner.resource->GetWR();
                if (back) {
                    D += cell(revived->threatGrids[1], x, y);
                    B += cell(revived->threatGrids[0], x, y);
                    for (const ai2TacticEnemy* c : riders) {
                        D += cell(c->threatGrids[1], x, y);
                        B += cell(c->threatGrids[0], x, y);
                    }
                }
            }
            double score = 0.0;
            // Take 10 hit points, type hit points 10, value 30, no partner damage, close
            // coefficient 1 and ranged 0.5. Close threat 12 kills outright and scores 30.1. Close
            // 4 with ranged 8 also kills, but 6 of the ranged part suffices, giving 30.1 * 0.7 =
            // 21.07. Close 2 with ranged 3 only wounds: 30 / 10 * 3.5 = 10.5.
            if (D > H) {
                score = (V + F * 0.5 + 1.0 / M) * cc;
            } else if (B + D >= H) {
                const double b2 = H - D;
                score = (V + F * 0.5 + 1.0 / M) * (b2 * cr + D * cc0) / (D + b2);
            } else {
                score = V / M * (B * cr0 + D * cc0);
            }
            const double lowest = std::min(cc, cr);
            score += lowest * cell(landingThreat_, x, y) * 0.1;
            if (back) {
                score += lowest * 0.1 * cell(revived->threatGrids[2], x, y);
                for (const ai2TacticEnemy* c : riders) score += lowest * 0.1 * cell(c->threatGrids[2], x, y);
            }
            out.At(x, y) = -score;
        }
    }
}

void ai2TacticOptimizer::NormalizeValueGrid(XDoubleGrid& grid) const {
    if (grid.Count() == 0) return;
    double high = -1e300;
    double low = 1e300;
    const int32_t w = std::min(grid.GetWidth(), grid_.GetWidth());
    const int32_t h = std::min(grid.GetHeight(), grid_.GetHeight());
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            if (grid_.IsValidHex(x, y)) {
                high = std::max(high, grid.At(x, y));
                low = std::min(low, grid.At(x, y));
            }
    // Grids that straddle zero, or have no valid hex, are left alone. A grid lying wholly beyond
    // 100 on one side is moved until its value nearest zero becomes 0: -700 to -150 turns into
    // -550 to 0. Differences between hexes do not change.
    if (high < low || (high > 0.0 && low < 0.0)) return;
    double shift = 0.0;
    if (low > 100.0) shift = low;
    else if (high < -100.0) shift = high;
    if (shift == 0.0) return;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            if (grid_.IsValidHex(x, y)) grid.At(x, y) -= shift;
}

void ai2TacticOptimizer::AttractToHexes(const ai2TacticUnit& r, double weight, const XPosList& hexes,
                                        XDoubleGrid& out, const XByteGrid& blocked, bool accumulate) {
    XPosList starts;
    for (const XPOS& p : hexes)
        if (p != kNoPos) starts.push_back(p);
    const int32_t w = grid_.GetWidth();
    const int32_t h = grid_.GetHeight();
    XIntGrid cost;
    const int32_t mp = r.resource->GetTypeMP();
    // Costs spread outwards from the target hexes, so one map serves the whole grid. With no
    // target or no move points the map is not computed, and the costs fall back to kAiUnreached
    // throughout.
    if (!starts.empty() && mp > 0)
        grid_.ComputeCostMap(cost, r.MovementClass(), XPosSpan(starts.data(), starts.size()), mp, 10000, false,
                             &blocked);
    if (!cost.HasSize(w, h)) cost.Resize(w, h, kAiUnreached);
    const double k = weight / (mp + 1);
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            if (!grid_.IsValidHex(x, y)) continue;
            const double term = blocked.At(x, y) != 0 ? kBlockedValue : -(k * cost.At(x, y));
            out.At(x, y) = accumulate ? out.At(x, y) + term : term;
        }
    }
}

void ai2TacticOptimizer::ScoreCapital(const ai2TacticUnit& r, size_t index, const std::vector<ai2TacticUnit>& records,
                                      double weight, XDoubleGrid& out, const std::vector<ai2TacticEnemy>& enemies,
                                      const XByteGrid& blocked, const std::vector<ai2AssignCell>* assignment) {
    ai2Plan* plan = r.plan ? r.plan->AsPlan() : nullptr;
    if (plan == nullptr) return;
    const XCountry& country = plan->GetCountry();
    const XPOS hex = country.capital;
    if (!grid_.IsValidPos(hex) || blocked.At(hex) != 0) return;
    if (routeMask_.HasSize(grid_.GetWidth(), grid_.GetHeight()) && routeMask_.At(hex) != 0) return;
    if (plans_.IsCapitalCaptureForbidden(country)) return;
    if (assignment != nullptr && assignment->size() == static_cast<size_t>(grid_.GetWidth()) * grid_.GetHeight()) {
        // A capital held by another record gets no extra pull, while one held by this unit still
        // does. As with the other early returns, the grid stays unchanged.
        const int32_t held = (*assignment)[static_cast<size_t>(hex.x) + static_cast<size_t>(hex.y) * grid_.GetWidth()].record;
        if (held >= 0 && static_cast<size_t>(held) != index) return;
    }
    std::vector<const ai2RealUnit*> capture;
    plans_.CollectCaptureUnits(r.plan, capture);
    bool captures = false;
    if (!capture.empty()) {
        captures = std::find(capture.begin(), capture.end(), r.resource) != capture.end();
        // Once the plans name capture units, other units are not drawn to the capital. If none are
        // named, a unit qualifies when its points cover ten per hex of distance: 30 points reach 3
        // hexes, not 4.
        if (!captures) return;
    } else if (r.PointsNow() / 10 < HexDistanceBetween(r.Hex(), hex)) {
        return;
    }
    int32_t n = 0;
    if (country.capitalOwnerSide == game_.GetLocalSide()) {
        for (const ai2TacticUnit& u : records)
            if (u.Kind() == kDesAirKind && u.resource->GetPosition() == hex) ++n;
    } else {
        for (const ai2TacticEnemy& e : enemies)
            if (e.Kind() == kDesAirKind && e.unit->GetPosition() == hex) ++n;
    }
    // Aircraft standing on the capital raise its pull, counted among the records if the local side
    // owns it and among the enemies otherwise. With two of them a capture unit gets factor 9 and
    // another unit 4.1; with none, 3 and 0.1.
    const double factor = captures ? 3.0 * n + 3.0 : 2.0 * n + 0.1;
    AttractToHexes(r, weight * factor, {hex}, out, blocked, true);
}
