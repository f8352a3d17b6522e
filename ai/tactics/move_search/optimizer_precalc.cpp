// Before destinations are valued: a weight per enemy by how near the own units stand, a
// provisional fire plan (who can hit whom this turn, from where), and the hexes the enemy's reach
// searches may not enter.
#include <cmath>

#include "ai/base/ai_constants.h"

#include "ai/base/resources.h"
#include "ai/tactics/fire/tactic_fire.h"
#include "ai/tactics/move_search/tactic_optimizer.h"
#include "ai/tactics/tactic_plans.h"
#include "model/countries/country.h"
#include "model/countries/country_list.h"
#include "model/game_data.h"
#include "model/grid/hex_distance.h"
#include "model/grid/hex_grid.h"
#include "model/grid/hex_rings.h"

namespace {

constexpr int32_t kPreAirKind = 12;
constexpr int32_t kPreCarrierKind = 11;
constexpr int32_t kPreOpenCarrierKind = 18;
constexpr int32_t kPreFireNodes = 1000;

// Kinds whose distance to an enemy counts for every enemy; the others count only for enemies of
// such kinds.
bool HasDistanceFilter(int32_t kind) {
    switch (kind) {
        case 7: case 9: case 10: case 11: case 15: case 17: case 20: return true;
        default: return false;
    }
}



}  // namespace

// Gives an enemy the factor (1 / (d + 1) + 1) to the power 0.2, where d is the distance to the
// nearest record that counts: about 1.149 at distance 0, 1.084 at 1 and 1.019 at 9. An enemy
// without a position keeps 1.0.
void ai2TacticOptimizer::WeighTargets(const std::vector<ai2TacticUnit>& records,
                                      std::vector<ai2TacticEnemy>& enemies) {
    for (ai2TacticEnemy& e : enemies) {
        e.valueFactor = 1.0;
        const XPOS at = e.unit->GetPosition();
        if (at == kNoPos) continue;
        const bool filtered = HasDistanceFilter(e.Kind());
        int32_t d = e.originGrid.GetWidth();
        for (const ai2TacticUnit& r : records) {
            // An enemy outside the filtered kinds is measured only against records outside them
            // too; an enemy of those kinds is measured against records of both sorts.
            if (!filtered && HasDistanceFilter(r.Kind())) continue;
            if (r.Hex() == kNoPos) continue;
            d = std::min(d, HexDistanceBetween(r.Hex(), at));
        }
        e.valueFactor = std::pow(1.0 / (d + 1) + 1.0, 0.2);
    }
}

// Builds a table of who can hit whom, then repeats a round of fire allocation, destination values
// and hex assignment until a round strikes no pair from the table. A pair is struck when the
// unit's target is out of range from its assigned hex. The results are the targets, with -1 for
// none, the assignment cells and the enemies' hpAfterFire.
void ai2TacticOptimizer::PrecalcFire(std::vector<ai2TacticUnit>& records, std::vector<ai2TacticEnemy>& enemies,
                                     std::vector<int32_t>& targets, const XByteGrid& blocked,
                                     std::vector<ai2AssignCell>& assignment) {
    ai2TacticFire fire(game_, plans_.GetCountryPlans());
    XByteGrid copy;
    copy.Assign(blocked);
    const size_t n = records.size();
    const size_t rows = enemies.size() + 1;
    // Entry e * n + i tells whether record i can hit enemy e: with 3 records, enemy 2 and record 1
    // share entry 7. The last row stays zero.
    std::vector<uint8_t> canHit(rows * n, 0);
    std::vector<XPosList> reach(n);
    const int32_t w = grid_.GetWidth();
    const int32_t h = grid_.GetHeight();
    XIntGrid marks(w, h, kAiUnreached);

    for (size_t i = 0; i < n; ++i) {
        ai2TacticUnit& r = records[i];
        if (!IsValid(r.Hex().x, r.Hex().y)) continue;
        const ai2TacticUnit* mover = &r;
        // A record in role 1 is planned as if set down now, with the movement of its carrier when
        // the carrier has a record. Other records with a Board or NoFire code are skipped and keep
        // a zero column in the table.
        if (r.pairingRole == 1) {
            r.CodeNow() = kCodeSetDown;
            const int32_t c = FindRecord(records, r.carrier);
            if (c >= 0) mover = &records[static_cast<size_t>(c)];
        } else if (r.CodeAt(r.currentStep) == kCodeBoard || r.CodeAt(r.currentStep) == kCodeNoFire) {
            continue;
        }
        const int32_t cls = MoveClassOf(r);
        const bool aura = cls == 5 || cls == 6;
        // For classes 5 and 6 a hex that is not free of aura is no firing place. Kind 11 is let
        // past this test of its present hex, but the hexes it can reach are still tested below.
        if (aura && r.Kind() != kPreCarrierKind && !grid_.IsFreeOfAura(r.Hex().x, r.Hex().y, cls)) continue;
        marks.Fill(kAiUnreached);
        const int32_t lo = r.resource->GetMinWR();
        const int32_t hi = r.resource->GetWR();
        if (r.Kind() == kPreAirKind) {
            // This kind fires from where its unit stands in the game, not from the record's hex,
            // and its reach list stays empty.
            const XPOS at = r.resource->GetPosition();
            XPosList ring;
            CollectHexRing(at, lo, hi, ring);
            for (const XPOS& p : ring)
                if (IsValid(p.x, p.y)) marks.At(p) = 0;
        } else {
            // The ring is collected once around the origin and shifted to the hexes in reach:
            // offset (2, -1) from hex (5, 5) marks (7, 4).
            XPosList offsets;
            CollectHexRing(XPOS{0, 0}, lo, hi, offsets);
            const XPOS start = r.Hex();
            grid_.ComputeReachableList(reach[i], mover->MovementClass(), XPosSpan(&start, 1),
                                       std::max(1, mover->resource->GetTypeMP()), mover->PointsNow(), false, &copy,
                                       true, false);
            // With no reachable hex the unit still fires from the hex it stands on, and has that
            // one to be assigned.
            if (reach[i].empty()) reach[i].push_back(start);
            for (const XPOS& p : reach[i]) {
                if (aura && !grid_.IsFreeOfAura(p.x, p.y, cls)) continue;
                for (const XPOS& o : offsets) {
                    const XPOS q{p.x + o.x, p.y + o.y};
                    if (IsValid(q.x, q.y)) marks.At(q) = 0;
                }
            }
        }
        for (size_t e = 0; e < enemies.size(); ++e) {
            const XPOS at = enemies[e].unit->GetPosition();
            if (IsValid(at.x, at.y) && marks.At(at) != kAiUnreached) canHit[e * n + i] = 1;
        }
    }

    // Each repetition clears at least one entry, so the count of set entries bounds the loop.
    for (bool again = true; again;) {
        again = false;
        fire.AllocateAllowed(records, enemies, canHit, static_cast<int32_t>(n), kPreFireNodes);
        CalcDestinations(records, enemies, copy, nullptr, false);
        {
            ai2MoveStorage store;
            ai2Move move(grid_, copy, store);
            move.open = records;
            move.AssignDestinations(reach, assignment, kNoPos);
            for (size_t i = 0; i < n; ++i) {
                records[i].assignedHex = move.open[i].assignedHex;
                if (records[i].pairingRole == 1) records[i].CodeNow() = kCodeSetDown;
            }
        }
        for (size_t i = 0; i < n; ++i) {
            ai2TacticUnit& r = records[i];
            const int32_t f = r.evalFireTarget;
            if (r.Kind() == kPreAirKind || f < 0 || static_cast<size_t>(f) >= enemies.size()) continue;
            XPOS from = r.assignedHex;
            const int32_t action = r.ActionAt(r.currentStep);
            if (r.carrier && r.carrier->GetKind() == kPreOpenCarrierKind &&
                (action == kActionToLoad || action == kActionLoaded)) {
                const int32_t c = FindRecord(records, r.carrier);
                if (c >= 0) from = records[static_cast<size_t>(c)].assignedHex;
            }
            const int32_t d = from == kNoPos ? -1 : HexDistanceBetween(enemies[static_cast<size_t>(f)].unit->GetPosition(), from);
            if (d >= 0 && d >= r.resource->GetMinWR() && d <= r.resource->GetWR()) continue;
            // Out of range from its place: the unit loses that enemy; its other entries stay, each
            // already names an enemy some hex of its reach can hit.
            uint8_t& entry = canHit[static_cast<size_t>(f) * n + i];
            // Only clearing a set entry calls for another round; asking again over one already
            // cleared could keep the loop running without end.
            if (entry != 0) {
                entry = 0;
                again = true;
            }
        }
    }

    for (ai2TacticUnit& r : records)
        if (r.pairingRole == 1) r.CodeNow() = kCodeBoard;
    // Damage is taken off afresh from the present strength and adds up over the records: 10 hit
    // for 6 and 7 ends at -3.
    for (ai2TacticEnemy& e : enemies) e.hpAfterFire = e.hpNow;
    targets.assign(n, -1);
    for (size_t i = 0; i < n; ++i) {
        ai2TacticUnit& r = records[i];
        targets[i] = r.evalFireTarget;
        if (r.evalFireTarget < 0 || static_cast<size_t>(r.evalFireTarget) >= enemies.size()) {
            targets[i] = -1;
            // Without a target the provisional hex is given up, and a role 1 record gives up its
            // carrier's hex with it.
            r.assignedHex = kNoPos;
            if (r.pairingRole == 1) {
                for (ai2TacticUnit& c : records)
                    if (c.resource == r.carrier) c.assignedHex = kNoPos;
            }
            continue;
        }
        enemies[static_cast<size_t>(r.evalFireTarget)].hpAfterFire -= r.totalDamage;
    }
}

// Sets hexes to 1 from three sources: the plans, the assigned hexes of certain records, and the
// land and water of certain countries. The last two only add marks, so they never undo what the
// plans set.
void ai2TacticOptimizer::MarkBarrierHexes(XByteGrid& barrier, const std::vector<ai2TacticUnit>& records,
                                          const std::vector<ai2AssignCell>& assignment) const {
    const int32_t w = grid_.GetWidth();
    const int32_t h = grid_.GetHeight();
    barrier.Resize(w, h, 0);
    plans_.FillBarrierHexes(barrier);
    if (!barrier.HasSize(w, h)) barrier.Resize(w, h, 0);
    if (assignment.size() == static_cast<size_t>(w) * static_cast<size_t>(h)) {
        for (int32_t y = 0; y < h; ++y) {
            for (int32_t x = 0; x < w; ++x) {
                if (!IsValid(x, y)) continue;
                const int32_t r = assignment[static_cast<size_t>(x) + static_cast<size_t>(y) * w].record;
                if (r < 0 || static_cast<size_t>(r) >= records.size()) continue;
                const ai2TacticUnit& u = records[static_cast<size_t>(r)];
                // A record without points marks its hex whatever its kind; one with points does so
                // when its value is at most 2.0 and its kind is not 2.
                if (u.PointsNow() < 1 || (u.resource->GetValue() <= 2.0 && u.Kind() != 2)) barrier.At(x, y) = 1;
            }
        }
    }
    const int32_t side = game_.GetLocalSide();
    for (int32_t id = 1; id <= kMaxCountryId; ++id) {
        const XCountry* c = game_.GetCountries().Get(id);
        // A country counts when the local side holds its capital, controls its territory and the
        // country has revenue.
        if (c == nullptr || c->capitalOwnerSide != side || c->totalRevenue <= 0 ||
            c->GetTerritoryControl(grid_) != side) {
            continue;
        }
        for (const XPosList* list : {&c->landHexes, &c->waterHexes})
            for (const XPOS& p : *list)
                if (IsValid(p.x, p.y)) barrier.At(p) = 1;
    }
}
