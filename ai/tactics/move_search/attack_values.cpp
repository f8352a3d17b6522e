// The attack term of a unit's destination values: per hex, what the unit gains by standing there,
// by the enemies it could fire at this turn or next, their worth and hit points, and how cheaply it
// gets into range. The grid against all enemies within reach is built once per unit and explored
// move; the term of the enemy it has been told to fire at is added on every call.
#include <algorithm>
#include <cmath>

#include "ai/base/ai_constants.h"
#include "ai/base/kind_tables.h"
#include "ai/base/resources.h"
#include "ai/plans/generic_plan.h"
#include "ai/tactics/move_search/tactic_optimizer.h"
#include "model/grid/hex_distance.h"
#include "model/grid/hex_grid.h"
#include "model/grid/path_step.h"
#include "model/units/unit.h"

namespace {

// Firing hexes for this kind must be free for its side; for other kinds an occupied hex stays in
// the ring.
constexpr int32_t kAttackCarrierKind = 11;

// The approach value of a hex in a list; the unreachable value when it is not listed.
int32_t ApproachAt(const XPathStepList& list, XPOS p) {
    for (const XPathStep& s : list)
        if (s.pos == p) return s.cost;
    return kAiUnreached;
}

}  // namespace

// F is damage, V worth, H hit points, K the cost to a firing hex, e the points left and m a turn's
// points. If e does not cover K, a turn is added. With F 4, V 6, H 8 and m 10, K 0 gives 3 and K 5
// with e 10 about 1.3, but K 5 with e 3 makes t 15 and about -4.5. A worthier target softens the
// penalty.
double ai2TacticOptimizer::ScoreAttack(double F, double V, double H, double K, double e, double m) {
    const double n = std::min(F, H);
    // Also keeps the divisions below from meeting a zero m or H.
    if (m == 0.0 || n == 0.0) return 0.0;
    const double t = std::max(0.0, e >= K ? K : K + m);
    double s = n * V / H;
    if (t == 0.0 && F >= H && V > 3.5 && V < 4.1) s *= 2.0;
    if (t <= m) return std::pow((m - K) / m * 0.9 + 0.1, 1.4) * s;
    return -5.0 * n * std::sqrt(std::min(t / m, 4.0) + 1.0) / (V + 1.0);
}

// Position, points and plan come from r, while weapon range, damage and fire target come from p.
// The general grid gets 0.6 of the weight and overwrites out on valid hexes; the chosen target's
// term, from the other 0.4, is added on top.
void ai2TacticOptimizer::ScoreAttackPositions(const ai2TacticUnit& r, size_t index, double weight, XDoubleGrid& out,
                                              const std::vector<ai2TacticEnemy>& enemies, const XByteGrid& blocked,
                                              const ai2TacticUnit& p) {
    const int32_t w = grid_.GetWidth();
    const int32_t h = grid_.GetHeight();
    const double f = 0.6 * weight;
    double g = 0.4 * weight;
    const int32_t m = r.resource->GetTypeMP();
    const int32_t mp = r.PointsNow();
    if (m <= 0) return;
    const XPOS h0 = r.Hex();
    XIntGrid start;
    grid_.ComputeCostMap(start, r.MovementClass(), XPosSpan(&h0, 1), m, 5 * m + mp, false, &blocked);
    if (!start.HasSize(w, h)) start.Resize(w, h, kAiUnreached);
    // An unreached hex counts as five turns away. With m and mp both 10 the points left there are
    // -40, so any approach cost needs a further turn.
    for (int32_t i = 0; i < static_cast<int32_t>(start.Count()); ++i)
        if (start.Data()[i] >= kAiUnreached) start.Data()[i] = 5 * m;

    XDoubleGrid* entry = nullptr;
    XDoubleGrid local;
    // A filled slot is reused whatever enemies, blocked and p hold now, so the cache has to be
    // emptied when they change for a new explored move. An index beyond the cache gets a grid for
    // this call alone.
    if (index < attackCache_.size()) {
        if (!attackCache_[index]) {
            attackCache_[index] = std::make_unique<XDoubleGrid>(w, h, 0.0);
            BuildAttackGrid(r, *attackCache_[index], enemies, start, blocked, p);
        }
        entry = attackCache_[index].get();
    } else {
        local.Resize(w, h, 0.0);
        BuildAttackGrid(r, local, enemies, start, blocked, p);
        entry = &local;
    }
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            if (grid_.IsValidHex(x, y)) out.At(x, y) = f * entry->At(x, y);

    const int32_t t = p.evalFireTarget;
    if (t < 0 || static_cast<size_t>(t) >= enemies.size()) return;
    const ai2TacticEnemy& e = enemies[static_cast<size_t>(t)];
    double V = e.unit->GetValue();
    // Cargo adds half its worth: a transport worth 6 carrying 4 and 2 counts as 9.
    if (ai2KindIsTransport(e.Kind())) {
        for (const ai2TacticEnemy& c : enemies)
            if (&c != &e && c.unit->GetBaseId() == e.unit->GetUnitId()) V += 0.5 * c.unit->GetValue();
    }
    // With weight 1, g is 0.4; a target outside the plan brings it to 0.12, and one whose hit
    // points fall below 1 after the fire doubles that to 0.24.
    if (r.plan == nullptr || !r.plan->HasResource(*e.unit)) g *= 0.3;
    if (e.hpAfterFire < 1) g *= 2.0;
    XPosList ring;
    grid_.CollectRings(e.unit->GetPosition(), p.resource->GetMinWR(), p.resource->GetWR(), ring);
    if (r.Kind() == kAttackCarrierKind) {
        const int32_t side = r.resource->GetUnit()->side;
        std::erase_if(ring, [&](XPOS q) { return !grid_.IsFreeForSide(q.x, q.y, side); });
    }
    if (ring.empty()) return;
    XPathStepList approach;
    // The search runs outwards from the firing hexes, so one pass gives each hex its cost to the
    // nearest of them.
    grid_.ComputeReachableCosts(approach, r.MovementClass(), XPosSpan(ring.data(), ring.size()), std::max(1, mp),
                                mp + m, false, &blocked, true, false);
    const int32_t a0 = ApproachAt(approach, h0);
    const double c0 = a0 != kAiUnreached ? a0 : 2.0 * m;
    const double F = p.totalDamage;
    const double H = e.unit->GetHP();
    // The score of staying put is subtracted from each hex, so the term rewards only an
    // improvement on the present position. A present hex outside the search counts as two turns
    // away.
    const double base = ScoreAttack(F, V, H, c0, mp, m) * g;
    if (std::min(F, H) == 0.0) return;
    for (const XPathStep& s : approach) {
        if (!grid_.IsValidPos(s.pos)) continue;
        out.At(s.pos) += ScoreAttack(F, V, H, s.cost, mp - start.At(s.pos), m) * g - base;
    }
}

// Enemies are scored in list order against best, the highest score from the present position so
// far, so the order of the list can affect the grid. Hexes that nothing is written to keep their
// 0.
void ai2TacticOptimizer::BuildAttackGrid(const ai2TacticUnit& r, XDoubleGrid& entry,
                                         const std::vector<ai2TacticEnemy>& enemies, const XIntGrid& start,
                                         const XByteGrid& blocked, const ai2TacticUnit& p) {
    ++attackGridBuilds_;
    const int32_t w = grid_.GetWidth();
    const int32_t h = grid_.GetHeight();
    double best = -1e100;
    const int32_t mp = r.PointsNow();
    const XPOS h0 = r.Hex();
    const int32_t m = r.resource->GetTypeMP();
    if (m <= 0) return;
    XByteGrid seen(w, h, 0);
    const double F = p.totalDamage;
    // Integer division applies: range 2, mp 30 and m 45 give 2 + 3 + 4 + 7 = 16 hexes.
    const int32_t gate = p.resource->GetWR() + mp / 10 + m / 10 + 7;
    // The first value is stored as it is. After that a higher non-negative value wins, and a lower
    // one replaces only a negative: 2 stays against -3, -1 becomes -3, and -3 is not raised to -1
    // but is raised to 2.
    const auto write = [&](XPOS x, double y) {
        double& stored = entry.At(x);
        if (seen.At(x) == 0 || (y > stored && y >= 0.0) || (y < stored && stored < 0.0)) stored = y;
        seen.At(x) = 1;
    };
    XPosList ring;
    XPathStepList approach;
    for (const ai2TacticEnemy& e : enemies) {
        const XPOS at = e.unit->GetPosition();
        if (e.unit->IsAboard() || !grid_.IsValidPos(at) || HexDistanceBetween(at, h0) > gate) continue;
        double V = e.unit->GetValue();
        if (ai2KindIsTransport(e.Kind())) {
            for (const ai2TacticEnemy& c : enemies) {
                if (&c == &e || c.unit->GetBaseId() != e.unit->GetUnitId()) continue;
                // Cargo worth 4 adds 5.2 when r's damage covers the hit points the carrier has
                // left after the fire, otherwise 2.
                V += c.unit->GetValue() * (r.totalDamage < e.hpAfterFire ? 0.5 : 1.3);
            }
        }
        ring.clear();
        grid_.CollectRings(at, p.resource->GetMinWR(), p.resource->GetWR(), ring);
        const int32_t side = r.resource->GetUnit()->side;
        std::erase_if(ring, [&](XPOS q) {
            return blocked.At(q) != 0 || (r.Kind() == kAttackCarrierKind && !grid_.IsFreeForSide(q.x, q.y, side));
        });
        const bool planTarget = r.plan != nullptr && r.plan->HasResource(*e.unit);
        // A plan target is searched for from further away: with m 10 and mp 5 the budget is 65
        // instead of 25.
        const int32_t P = (planTarget ? m * 6 : m * 2) + mp;
        approach.clear();
        if (!ring.empty())
            grid_.ComputeReachableCosts(approach, r.MovementClass(), XPosSpan(ring.data(), ring.size()), m, P, false,
                                        &blocked, true, false);
        const int32_t S = ApproachAt(approach, h0);
        const double H = e.unit->GetHP();
        // U divides the score, so a larger one weakens the enemy's pull: 3 for an enemy already
        // brought down without being p's target, 1.3 more if it outranges p, 3.9 for both.
        double U = 1.0;
        if (e.hpAfterFire < 1 && p.evalFireTarget != static_cast<int32_t>(&e - enemies.data())) U = 3.0;
        if (p.resource->GetWR() < e.unit->GetWR()) U *= 1.3;
        // The ring is out of reach this turn, so its hexes are valued as if the unit already stood
        // there, less the best score so far. The approach hexes follow only if the budget covers S
        // plus a turn: with P 25 and m 10, S 15 goes on and S 16 stops.
        if (mp < S && e.hpAfterFire >= 1) {
            const double u2 = V >= 4.0 && r.totalDamage >= e.hpNow ? U / 2.0 : U;
            const double d = ScoreAttack(F, V, H, 2.0 * m, mp, m) / u2;
            const double b1 = std::max(d, best);
            best = std::max(best, d);
            const double y = ScoreAttack(F, V, H, 0, 0, m) / u2 - b1;
            for (const XPOS& x : ring) write(x, y);
            if (static_cast<double>(P) < static_cast<double>(m) + S) continue;
        }
        const double X = ScoreAttack(F, V, H, S, mp, m) / U;
        double b2 = std::max(X, best);
        // Only a negative baseline is taken off. If the best so far is -2, a hex scoring 3 is
        // written as 5; with a positive best it stays 3.
        if (b2 > 0.0) b2 = 0.0;
        best = std::max(best, X);
        for (const XPathStep& s : approach) {
            if (!grid_.IsValidPos(s.pos) || blocked.At(s.pos) != 0) continue;
            write(s.pos, ScoreAttack(F, V, H, s.cost, mp - start.At(s.pos), m) / U - b2);
        }
    }
}
