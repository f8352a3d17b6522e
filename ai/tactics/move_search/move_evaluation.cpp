// A candidate move advanced one step for all its open units: candidate hexes per unit, their
// assignment to distinct hexes, the score and the records moved to their destinations.
#include <algorithm>

#include "ai/base/resources.h"
#include "ai/tactics/move_search/move_store.h"
#include "model/grid/hex_distance.h"
#include "model/grid/hex_grid.h"
#include "model/grid/hex_neighbours.h"

namespace {

// Units of this kind take no part in the assignment: they mark no hex, add nothing to the score
// and get no new step.
constexpr int32_t kEvalAirKind = 12;

}  // namespace

// Row by row cell number, used as the key of listed_ and as the index into the output of
// AssignDestinations. On a grid 30 wide, hex (4, 2) gives 64. There is no range check here, so a
// hex off the grid would share the number of another cell.
int32_t ai2Move::Index(XPOS hex) const {
    return hex.x + hex.y * grid_.GetWidth();
}

// Gives -1 for a free hex and for one off the grid. A value from kPlacedMark up is a placed unit,
// and a lower one is the index of an open unit standing there.
int32_t ai2Move::Occupancy(XPOS hex) const {
    return occupancy_.Contains(hex.x, hex.y) ? occupancy_.At(hex) : -1;
}

int32_t ai2Move::AssignedAt(XPOS hex) const {
    return assignment_.Contains(hex.x, hex.y) ? assignment_.At(hex) : -1;
}

// Whether the unit is planned over its whole movement range or just to neighbouring hexes. Kind 16
// changes group with its code: while it holds, it counts as a unit that moves by single hexes.
bool ai2Move::MovesByReach(const ai2TacticUnit& u) {
    const int32_t kind = u.Kind();
    return kind == 15 || kind == 17 || (kind == 16 && u.CodeAt(u.currentStep) != kCodeHold);
}

// Evaluate and AssignDestinations store the answer in reserved_ before seeding. A reserved unit
// gets its reach candidates in the first round and is therefore left out of the second.
bool ai2Move::IsReserved(const ai2TacticUnit& u) const {
    return u.forcedHex != kNoPos && MovesByReach(u);
}

double ai2Move::Value(size_t record, XPOS hex) const {
    const ai2MoveVariant* v = record < variants.size() ? &variants[record] : nullptr;
    // No hex is worth 1000 less than the unit's start; a unit that starts on no hex counts 0 there.
    if (hex == kNoPos) return (v && v->start != kNoPos ? Value(record, v->start) : 0.0) - 1000.0;
    // Once the spreads are ready they win over the unit's own grid. A cell that SpreadValues did
    // not write then counts 0, whatever the own grid holds there.
    if (variantGridsReady && v && v->spread.Contains(hex.x, hex.y)) return v->spread.At(hex);
    const XDoubleGrid* own = open[record].valueGrid;
    return own && own->Contains(hex.x, hex.y) ? own->At(hex) : 0.0;
}

// Rates each hex a unit can go to by the better hexes on the way as well as by itself, and stores
// the result in the unit's spread. The ready flag stays 0 while this runs, so that Value reads the
// own grids and never a half-written spread.
void ai2Move::SpreadValues(const XDoubleGrid* contextGrid, const XDoubleGrid* penalty) {
    context = contextGrid;
    variantGridsReady = 0;
    XPosList set;
    XPathStepList steps;
    for (size_t i = 0; i < open.size(); ++i) {
        const ai2TacticUnit& u = open[i];
        if (u.Kind() == kEvalAirKind || i >= variants.size()) continue;
        XDoubleGrid& spread = variants[i].spread;
        if (!spread.HasSize(grid_.GetWidth(), grid_.GetHeight()))
            spread.Resize(grid_.GetWidth(), grid_.GetHeight(), 0.0);
        const XPOS s = u.Hex();
        // A unit under kCodeNoFire is rated with 10 points fewer. When nothing is left, no path is
        // searched and a hex is worth the lower of its own value and the start's.
        const int32_t g = u.PointsNow() - (u.CodeAt(u.currentStep) == kCodeNoFire ? 10 : 0);
        const double k0 = Value(i, s);
        const int32_t mc = u.MovementClass();
        set.clear();
        if (MovesByReach(u)) {
            grid_.FindReachableHexes(set, mc, s, g, g, false, &blocked_, true, false);
        } else {
            grid_.CollectRings(s, 0, 1, set);
        }
        for (const XPOS& h : set) {
            if (!grid_.IsValidPos(h) || IsBlocked(h)) continue;
            // What is left after paying for entering h alone, not for the whole path. So g - e
            // below is the entry cost of h, and 0 for the start.
            const int32_t e = g - (h != s ? grid_.GetMoveCost(h.x, h.y, mc) : 0);
            const double l = Value(i, h);
            double m = std::min(k0, l);
            steps.clear();
            // The way there may spend every point the unit has: a hex that takes its last points
            // is reached and must be worth what it is, or units stop one hex short of it.
            if (h != s && g > 0) grid_.FindPathSteps(steps, mc, s, h, g, g, &blocked_);
            // A hex on the way counts only if it beats the start. With start 10, h worth 20 at
            // entry cost 10, and a step worth 30 at path cost 20, w is 0.6 + 0.4 * 10 / 40 = 0.7,
            // and h becomes 0.3 * 20 + 0.7 * 30 = 27. With no better step it would stay at min(10,
            // 20) = 10.
            for (const XPathStep& step : steps) {
                const double r = Value(i, step.pos);
                if (!(r > k0)) continue;
                const double w = 0.6 + 0.4 * (g - e) / (step.cost + g - e + 10.0);
                m = std::max(m, (1.0 - w) * l + w * r);
            }
            // Added after the blending, so the penalty applies in full and is not weighted by w.
            if (penalty && penalty->Contains(h.x, h.y)) m += penalty->At(h);
            spread.At(h) = m;
        }
    }
    variantGridsReady = 1;
}

// Evaluate passes false, so that a unit about to be set down does not mark its hex;
// AssignDestinations passes true. Units riding a carrier are never marked.
void ai2Move::BuildEvaluationGrids(bool marksSettingDown) {
    const int32_t w = grid_.GetWidth(), h = grid_.GetHeight();
    occupancy_.Resize(w, h, -1);
    assignment_.Resize(w, h, -1);
    listed_.clear();
    restored_ = false;
    for (size_t i = 0; i < placed.size(); ++i) {
        const ai2TacticUnit& p = placed[i];
        // A placed unit takes up all the hexes of its path so far, not just the last one, so open
        // units are kept off its earlier stops too.
        for (int32_t s = 0; s <= ai2TacticUnit::Clamp(p.currentStep); ++s) {
            const XPOS at = p.path[static_cast<size_t>(s)];
            if (occupancy_.Contains(at.x, at.y)) occupancy_.At(at) = kPlacedMark + static_cast<int32_t>(i);
        }
    }
    // Written after the placed units: on a shared hex the open unit's index replaces the placed
    // mark.
    for (size_t i = 0; i < open.size(); ++i) {
        const ai2TacticUnit& u = open[i];
        const int32_t code = u.CodeAt(u.currentStep);
        if (u.Kind() == kEvalAirKind || code == kCodeBoard || (!marksSettingDown && code == kCodeSetDown))
            continue;
        const XPOS at = u.Hex();
        if (occupancy_.Contains(at.x, at.y)) occupancy_.At(at) = static_cast<int32_t>(i);
    }
}

// Keeps two lists in step: the hexes of each unit and, in listed_, the units of each hex. A hex
// that is excluded, full or already listed for the unit is dropped silently. kNoPos goes only into
// the unit's list, as several units may be without a hex at once.
void ai2Move::ListCandidate(size_t record, XPOS hex) {
    if (record >= variants.size()) return;
    if (hex != kNoPos) {
        if (hex == excluded_) return;
        std::vector<int32_t>& list = listed_[Index(hex)];
        if (list.size() >= kMaxPerHex) return;  // a hex lists at most 100 units
        if (std::find(list.begin(), list.end(), static_cast<int32_t>(record)) != list.end()) return;
        // The unit's list may refuse the hex, so it is asked first; otherwise the hex would name a
        // unit that does not have it as a candidate.
        if (!variants[record].AddCandidate(hex)) return;
        list.push_back(static_cast<int32_t>(record));
        return;
    }
    variants[record].AddCandidate(hex);
}

// The last unit assigned to a hex owns its cell, and the former owner's destination is left as it
// was. That is why the old cell is cleared only while it still names this record: if unit 4 has
// taken the hex of unit 2, moving unit 2 away must not erase unit 4.
void ai2Move::Assign(size_t record, XPOS hex) {
    ai2MoveVariant& v = variants[record];
    if (v.destination != kNoPos && AssignedAt(v.destination) == static_cast<int32_t>(record)) {
        assignment_.At(v.destination) = -1;
    }
    v.destination = hex;
    if (hex != kNoPos && assignment_.Contains(hex.x, hex.y))
        assignment_.At(hex) = static_cast<int32_t>(record);
    v.destinationValue = Value(record, hex);
}

void ai2Move::AddReachCandidates(size_t record, bool auraTest) {
    const ai2TacticUnit& u = open[record];
    const XPOS h0 = u.Hex();
    const int32_t mc = u.MovementClass();
    XPosList reach;
    grid_.FindReachableHexes(reach, mc, h0, u.PointsNow(), u.PointsNow(), false, &blocked_, false, false);
    for (const XPOS& h : reach) {
        // The start and its neighbours are left to SeedUnit. Hexes of placed units are out for
        // good, while those of open units stay in, since these may still leave.
        if (HexDistanceBetween(h, h0) <= 1 || Occupancy(h) >= kPlacedMark) continue;
        if (auraTest && !grid_.IsFreeOfAura(h.x, h.y, mc)) continue;
        ListCandidate(record, h);
    }
}

// Puts the unit on its present hex as the opening assignment and, if asked, lists where else it
// may go. With addCandidates false it only restores that opening assignment and leaves the lists
// alone, which the second round of Evaluate relies on.
void ai2Move::SeedUnit(size_t record, bool addCandidates, bool reachCandidates, bool auraTest) {
    const ai2TacticUnit& u = open[record];
    const int32_t code = u.CodeAt(u.currentStep);
    const XPOS h0 = u.Hex();
    if (u.Kind() == kEvalAirKind || code == kCodeBoard || Occupancy(h0) >= kPlacedMark) return;
    ai2MoveVariant& v = variants[record];
    // Cargo to be set down has no hex of its own yet, and an excluded hex may not be kept, so both
    // begin without a destination. Listing kNoPos lets them also end that way.
    if (code == kCodeSetDown || h0 == excluded_) {
        v.destination = kNoPos;
        if (addCandidates) ListCandidate(record, kNoPos);
    } else {
        if (addCandidates) ListCandidate(record, h0);
        Assign(record, h0);
    }
    // A unit that holds or carries out a transport variant gets no candidate besides the one
    // listed above.
    if (!addCandidates || !reachCandidates || code == kCodeHold || u.VariantAt(u.currentStep) != 0) return;
    const int32_t mc = u.MovementClass();
    if (auraTest && !grid_.IsFreeOfAura(h0.x, h0.y, mc)) return;
    if (reserved_[record]) {
        AddReachCandidates(record, auraTest);
        return;
    }
    for (int dir = 0; dir < kHexDirections; ++dir) {
        const XPOS h = HexNeighbour(h0, dir);
        if (!grid_.IsValidPos(h) || IsBlocked(h) || Occupancy(h) >= kPlacedMark) continue;
        // A cost equal to the remaining points is still affordable: 20 points enter a hex of cost
        // 20.
        if (grid_.GetMoveCostChecked(h.x, h.y, mc) > u.PointsNow()) continue;
        if (auraTest && !grid_.IsFreeOfAura(h.x, h.y, mc)) continue;
        ListCandidate(record, h);
    }
}

// Must follow the seeding, which would otherwise put the units back on their start. The forced hex
// is taken without a check of cost or occupancy, and the start's cell is released for others.
// Units loading or aboard keep their seeded state.
void ai2Move::PlaceForcedHexes() {
    for (size_t i = 0; i < open.size(); ++i) {
        const ai2TacticUnit& u = open[i];
        if (u.forcedHex == kNoPos || u.Kind() == kEvalAirKind) continue;
        const int32_t action = u.ActionAt(u.currentStep);
        if (action == kActionToLoad || action == kActionLoaded) continue;
        if (AssignedAt(u.Hex()) == static_cast<int32_t>(i)) assignment_.At(u.Hex()) = -1;
        variants[i].destination = kNoPos;
        Assign(i, u.forcedHex);
    }
}

// Scores one further step for all open units and writes it into their records. It returns false
// with score at kRefused when a unit finds no hex, when advance is set and nobody moves, or when a
// record has no step left. All these tests come before the first record is advanced, so a refused
// move keeps its paths and steps.
bool ai2Move::Evaluate(const XDoubleGrid* contextGrid, bool advance, bool applyOperations,
                       const XDoubleGrid* penalty) {
    variantGridsReady = 0;
    context = contextGrid;
    reserved_.assign(open.size(), 0);
    for (size_t i = 0; i < open.size(); ++i) reserved_[i] = IsReserved(open[i]) ? 1 : 0;
    // Needed before SpreadValues, which stores into the variants and skips records without one.
    variants.assign(open.size(), ai2MoveVariant{});
    for (size_t i = 0; i < open.size(); ++i) variants[i].start = open[i].Hex();
    BuildEvaluationGrids(false);
    SpreadValues(contextGrid, penalty);

    const auto fail = [&]() {
        score = kRefused;
        FreeVariants();
        return false;
    };
    // The value of standing still, taken from the spreads like the destinations below, so that the
    // score changes only by the difference. A score of 5 with base 30 and sum 42 becomes 17.
    double base = 0.0;
    for (size_t i = 0; i < open.size(); ++i) {
        ai2TacticUnit& u = open[i];
        if (u.Kind() == kEvalAirKind) continue;
        const double v = Value(i, u.Hex());
        u.stepValue[static_cast<size_t>(ai2TacticUnit::Clamp(u.currentStep))] = v;
        base += v;
    }
    const double oldScore = score;

    for (size_t i = 0; i < open.size(); ++i) SeedUnit(i, true, true, true);
    PlaceForcedHexes();
    ResolveAssignment();

    bool second = false;
    // Second round for units moving by reach that stayed put or got a hex worth less than their
    // start; no hex at all counts as worse. They are offered their whole range, this time without
    // the aura test.
    for (size_t i = 0; i < open.size(); ++i) {
        const ai2TacticUnit& u = open[i];
        const int32_t action = u.ActionAt(u.currentStep);
        if (!MovesByReach(u) || u.PointsNow() <= 0 || u.VariantAt(u.currentStep) != 0 || reserved_[i] ||
            action == kActionToLoad || action == kActionLoaded) {
            continue;
        }
        const ai2MoveVariant& v = variants[i];
        if (v.destination != v.start && !(Value(i, v.destination) < Value(i, v.start))) continue;
        AddReachCandidates(i, false);
        second = true;
    }
    // The candidates of both rounds stay listed, but the assignment starts afresh from the present
    // hexes, so that the new candidates compete on equal terms.
    if (second) {
        assignment_.Fill(-1);
        for (size_t i = 0; i < open.size(); ++i) SeedUnit(i, false, false, false);
        PlaceForcedHexes();
        ResolveAssignment();
    }

    double sum = 0.0;
    for (size_t i = 0; i < open.size(); ++i) {
        const ai2TacticUnit& u = open[i];
        if (u.Kind() == kEvalAirKind || u.VariantAt(u.currentStep) != 0) continue;
        const int32_t code = u.CodeAt(u.currentStep);
        if (code == kCodeBoard || code == kCodeSetDown) {
            // Cargo counts its present value plus 1, whether it stays aboard or lands.
            sum += u.stepValue[static_cast<size_t>(ai2TacticUnit::Clamp(u.currentStep))] + 1.0;
            continue;
        }
        if (variants[i].destination == kNoPos) return fail();
        sum += Value(i, variants[i].destination);
    }
    score = oldScore + (sum - base);

    if (advance) {
        bool moves = false;
        for (size_t i = 0; i < open.size() && !moves; ++i) {
            const ai2TacticUnit& u = open[i];
            if (u.VariantAt(u.currentStep) != 0) {
                moves = true;
                break;
            }
            const int32_t code = u.CodeAt(u.currentStep);
            if (u.Kind() == kEvalAirKind || code == kCodeBoard) continue;
            // Cargo to be set down comes from no hex, so landing anywhere counts as a move and
            // staying aboard does not.
            const XPOS from = code == kCodeSetDown ? kNoPos : u.Hex();
            moves = variants[i].destination != from;
        }
        if (!moves) return fail();
    }

    for (size_t i = 0; i < open.size(); ++i) {
        if (open[i].Kind() != kEvalAirKind && open[i].currentStep + 1 >= kAiSteps)
            return fail();  // no step left
    }
    std::vector<XPOS> destinations(open.size());
    for (size_t i = 0; i < open.size(); ++i) destinations[i] = variants[i].destination;
    // Cargo may stand before its carrier in the list, when the carrier's path has no new step yet,
    // so the carrier's hex is read from the destinations. A carrier that is not among the open
    // units leaves the cargo on the hex given as otherwise.
    const auto carrierDestination = [&](const ai2TacticUnit& u, XPOS otherwise) {
        for (size_t j = 0; j < open.size(); ++j) {
            if (u.carrier != nullptr && open[j].resource == u.carrier) return destinations[j];
        }
        return otherwise;
    };
    XPathStepList steps;
    for (size_t i = 0; i < open.size(); ++i) {
        ai2TacticUnit& u = open[i];
        if (u.Kind() == kEvalAirKind) continue;
        const auto c = static_cast<size_t>(u.currentStep);
        const auto n = c + 1;
        u.movePoints[n] = u.movePoints[c];
        if (u.VariantAt(u.currentStep) != 0) {
            u.path[n] = u.path[c];
            u.currentStep += 1;
            continue;
        }
        int32_t code = u.stepCode[c];
        const XPOS dest = destinations[i];
        // Cargo that found no hex to land on rides on with its carrier for this step.
        if (code == kCodeSetDown && dest == kNoPos) code = kCodeBoard;
        if (code == kCodeBoard) {
            u.path[n] = carrierDestination(u, u.path[c]);
            if (u.stepRecord[c].action == kActionToLoad || u.stepRecord[c].action == kActionLoaded) {
                u.stepRecord[n].action = kActionLoaded;
            }
        } else if (code == kCodeSetDown) {
            u.stepRecord[n].action = kActionToUnload;
            // The record keeps the carrier's new hex while the path gets the landing hex; issuing
            // the unload reads the latter. Only the entry cost of the landing hex is paid.
            u.stepRecord[n].hex = carrierDestination(u, u.path[c]);
            u.path[n] = dest;
            u.movePoints[n] -= grid_.GetMoveCostChecked(dest.x, dest.y, u.MovementClass());
        } else {
            u.path[n] = dest;
            const int32_t action = u.stepRecord[c].action;
            u.stepRecord[n].action = action == kActionToLoad   ? kActionToUnload
                                     : action == kActionNone   ? kActionNone
                                     : action == kActionLoaded ? kActionLoaded
                                                               : kActionUnloaded;
            if (dest != u.path[c]) {
                // Farther than one hex, the cost is that of the whole path, found with the same
                // points and blocked hexes as the candidates. A neighbour costs just its entry.
                if (MovesByReach(u) && HexDistanceBetween(u.path[c], dest) > 1) {
                    steps.clear();
                    const int32_t cost = grid_.FindPathSteps(steps, u.MovementClass(), u.path[c], dest,
                                                             u.PointsNow(), u.PointsNow(), &blocked_);
                    u.movePoints[n] -= cost;
                } else {
                    u.movePoints[n] -= grid_.GetMoveCostChecked(dest.x, dest.y, u.MovementClass());
                }
            }
        }
        u.currentStep += 1;
    }
    // Runs once all records stand on their new step, so units with a variant, whose hex was merely
    // repeated above, are at the same step as the rest.
    if (applyOperations && specialOps) specialOps->ApplyToUnits(open);
    FreeVariants();
    occupancy_ = XIntGrid();
    assignment_ = XIntGrid();
    listed_.clear();
    return true;
}

// Distributes the open units over hexes the caller proposes, without scoring or advancing the
// move. As no spreads are built, Value reads the units' own grids here.
bool ai2Move::AssignDestinations(const std::vector<XPosList>& candidates, std::vector<ai2AssignCell>& output,
                                 XPOS excluded) {
    variantGridsReady = 0;
    reserved_.assign(open.size(), 0);
    for (size_t i = 0; i < open.size(); ++i) reserved_[i] = IsReserved(open[i]) ? 1 : 0;
    variants.assign(open.size(), ai2MoveVariant{});
    for (size_t i = 0; i < open.size(); ++i) variants[i].start = open[i].Hex();
    BuildEvaluationGrids(true);
    // Set before seeding, because SeedUnit and ListCandidate both test it, and reset afterwards so
    // that a later Evaluate is not barred from that hex.
    excluded_ = excluded;
    for (size_t i = 0; i < open.size(); ++i) {
        SeedUnit(i, true, false, false);
        const ai2TacticUnit& u = open[i];
        if (u.Kind() == kEvalAirKind || u.CodeAt(u.currentStep) == kCodeBoard ||
            Occupancy(u.Hex()) >= kPlacedMark || i >= candidates.size()) {
            continue;
        }
        for (const XPOS& h : candidates[i]) {
            // Cost and blocked hexes are not tested here, so the caller must propose hexes the
            // unit can use.
            if (h == excluded || !grid_.IsValidPos(h) || Occupancy(h) >= kPlacedMark) continue;
            ListCandidate(i, h);
        }
    }
    PlaceForcedHexes();
    ResolveAssignment();
    excluded_ = kNoPos;
    output.assign(static_cast<size_t>(grid_.GetWidth()) * static_cast<size_t>(grid_.GetHeight()),
                  ai2AssignCell{});
    for (size_t i = 0; i < open.size(); ++i) {
        ai2TacticUnit& u = open[i];
        if (u.Kind() == kEvalAirKind) continue;
        u.assignedHex = variants[i].destination;
        if (u.assignedHex == kNoPos || !grid_.IsValidPos(u.assignedHex)) continue;
        // The cell holds half the unit's value and its index in open: a value of 120 gives 60.
        // Cells nobody was assigned keep their default.
        output[static_cast<size_t>(Index(u.assignedHex))] = {u.resource->GetValue() * 0.5,
                                                             static_cast<int32_t>(i)};
    }
    return true;
}
