// The searches the situation analysis rests on: reach in turns from a set of hexes, with or
// without a carrier, the turns to a firing position, and what the threat costs each kind.
#include <algorithm>
#include <cmath>

#include "ai/analysis/situation.h"
#include "ai/base/kind_tables.h"
#include "model/game_data.h"
#include "model/grid/hex_neighbours.h"
#include "model/grid/hex_rings.h"

namespace {

// Turns a set of source hexes into grids of travel time and firing time. ComputeReachCost runs a
// lowest-cost-first search over the terrain copies made by TakeTerrain, adding surcharges for
// blocked hexes, threat and danger. ReachTurns and ReachTurnsViaTransport wrap it and finish with
// MarkUnreachable, and FireReach derives firing times from their result. BuildDangerCosts supplies
// the own side's surcharges, so it has to run before searches that should respect them. The
// searches share cost_ and heap_, so they cannot run in parallel on one object.
constexpr int32_t kLandCarrierKind = 6;
constexpr int32_t kSeaCarrierKind = 8;
constexpr int32_t kSeaTerrain = 1;
// Stands for "never" in a carrier alternative that does not exist; larger than any turn count.
constexpr double kNoAlternative = 1.0e300;

}  // namespace

// Copies map data into flat grids so that the searches can index them directly. Cost grids 0 to 8
// are filled per movement class, while grid 9 keeps kAiUnreached throughout and serves as the
// impassable class.
void ai2Situation::TakeTerrain() {
    const int32_t width = grid_.GetWidth();
    const int32_t height = grid_.GetHeight();
    countryIds_.Resize(width, height, 0);
    sea_.Resize(width, height, 0);
    // Resized only when the map size differs, so that existing contents survive a terrain refresh.
    if (!openMask_.HasSize(width, height)) openMask_.Resize(width, height, 0);
    for (XIntGrid& costs : moveCosts_) costs.Resize(width, height, kAiUnreached);
    for (int32_t y = 0; y < height; ++y) {
        // Only cells whose x and y are both even or both odd are hexes, so odd rows start at 1 and
        // x moves in steps of two. The cells between keep their fill values.
        for (int32_t x = (y & 1); x < width; x += 2) {
            countryIds_.At(x, y) = grid_.GetCountryId(x, y);
            sea_.At(x, y) = grid_.GetTerrainAt({x, y}) == kSeaTerrain ? 1 : 0;
            for (int32_t c = 0; c < 9; ++c) moveCosts_[static_cast<size_t>(c)].At(x, y) = grid_.GetMoveCost(x, y, c);
        }
    }
}

// Takes the terrain on first use or after a change of map size. A class outside 0 to 8, such as 12
// or -1, falls back to grid 9, where no hex can be entered.
const int32_t* ai2Situation::MoveCosts(int32_t moveClass) {
    if (!moveCosts_[9].HasSize(grid_.GetWidth(), grid_.GetHeight())) TakeTerrain();
    return moveCosts_[static_cast<size_t>(moveClass >= 0 && moveClass < 9 ? moveClass : 9)].Data();
}

// Costs are summed in movement points and divided by movePoints at the end, so 90 points at 60 per
// turn give 1.5 turns plus turnOffset. Passing kAiUnreached as seaCost disables the sea crossing,
// because any such step fails the limit check. With zero movePoints the horizon is zero, and the
// raw costs are divided by one.
void ai2Situation::ComputeReachCost(XDoubleGrid& out, XPosSpan sources, int32_t kind, int32_t movePoints, bool own,
                                    int32_t turnOffset, int32_t seaCost, int32_t hitPoints) {
    const int32_t width = grid_.GetWidth();
    const int32_t height = grid_.GetHeight();
    // Raw rows of the grids the search reads: it runs hundreds of times a pass. A grid not (yet)
    // of the map's size reads as all zero.
    auto row = [&](const auto& g) { return g.HasSize(width, height) ? g.Data() : nullptr; };
    const int32_t* targets = row(own ? ownTargets_ : opponentTargets_);
    const uint8_t* selfBlocked = row(own ? blockedOwn_ : blockedOpponent_);
    const uint8_t* otherBlocked = row(own ? blockedOpponent_ : blockedOwn_);
    const uint8_t* directions = row(own ? ownNarrow_ : opponentNarrow_);
    const int32_t* threat = row(threat_);
    const bool kindOk = kind >= 0 && kind < kAiKindCount;
    const int32_t* danger = own && kindOk ? row(dangerCosts_[static_cast<size_t>(kind)]) : nullptr;
    const int32_t* seaDanger = own ? row(dangerCosts_[kSeaCarrierKind]) : nullptr;
    const int32_t* moveCost = MoveCosts(ai2KindMovementClass(kind));
    // Read after MoveCosts, which may have to resize and fill sea_ first.
    const uint8_t* sea = sea_.Data();
    const int64_t m = movePoints;
    // The search stops expanding after 20 turns: 60 movement points give a horizon of 1200.
    const int64_t horizon = static_cast<int64_t>(movePoints * 20.0);
    // The threat is weighed against the unit's hit points; a kind without any counts as one.
    const int64_t hp = std::max(hitPoints, 1);
    const int32_t deltas[kHexDirections] = {
        GetHexNeighbourOffset(0).x + GetHexNeighbourOffset(0).y * width,
        GetHexNeighbourOffset(1).x + GetHexNeighbourOffset(1).y * width,
        GetHexNeighbourOffset(2).x + GetHexNeighbourOffset(2).y * width,
        GetHexNeighbourOffset(3).x + GetHexNeighbourOffset(3).y * width,
        GetHexNeighbourOffset(4).x + GetHexNeighbourOffset(4).y * width,
        GetHexNeighbourOffset(5).x + GetHexNeighbourOffset(5).y * width,
    };

    // The reset to kAiUnreached is what makes the first route to a hex count as an improvement.
    cost_.Resize(width, height, kAiUnreached);
    int32_t* cost = cost_.Data();
    SizeHeap();
    for (XPOS s : sources) {
        if (!grid_.IsValidPos(s)) continue;
        cost[s.x + s.y * width] = 0;
        heap_.Push({s.x, s.y, 0});
    }
    while (!heap_.IsEmpty()) {
        const XHexHeapEntry e = heap_.Pop();
        const int64_t x = e.cost;
        // Entries come out cheapest first, so those left are beyond the horizon too. Hexes already
        // priced by a neighbour keep that cost.
        if (x > horizon) break;
        const int32_t u = e.x + e.y * width;
        if (x > cost[u]) continue;  // a stale entry: the hex was settled cheaper
        const int32_t bits = directions ? directions[u] : 0;
        const int32_t targetHere = targets ? targets[u] : 0;
        for (int d = 0; d < kHexDirections; ++d) {
            if (bits & (1 << d)) continue;
            const XPOS o = GetHexNeighbourOffset(d);
            const int32_t nx = e.x + o.x;
            const int32_t ny = e.y + o.y;
            if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
            // The index is formed only after the bounds check, since a bare offset would wrap into
            // the next row at the map edge.
            const int32_t n = u + deltas[d];
            // Once inside a target country a search stays in it; it leaves its sources freely.
            if (x != 0 && targetHere != 0 && targetHere != (targets ? targets[n] : 0)) continue;
            int64_t q = moveCost[n];
            const bool self = selfBlocked && selfBlocked[n] != 0;
            const bool other = otherBlocked && otherBlocked[n] != 0;
            // A hex blocked for the moving side costs two extra turns instead of stopping the
            // search; MarkUnreachable later rules it out as a destination. With 60 points a hex of
            // cost 10 becomes 130, and 160 if the other side's mask covers it too.
            if (self) q += 2 * m;
            if (other) q = static_cast<int64_t>(static_cast<double>(q) + 0.5 * static_cast<double>(m));
            const int64_t w = threat ? threat[n] : 0;
            // Threat counts only beyond the first turn's movement, and it scales the cost
            // including the block surcharges. Cost 20 under threat 50 with 100 hit points becomes
            // 30.
            if (q < kAiUnreached && m < x) q += q * w / hp;
            if (danger) q += danger[n];
            // A sea hex the kind cannot enter is priced afresh at the carrier rate, so the
            // surcharges collected above are dropped and built in again. With seaCost 11, threat 4
            // and 60 points the step costs 11 + 22 + 60 = 93, or 104 if the other side's mask
            // covers the hex.
            if (q > kAiUnreached - 1 && sea[n]) {
                const int64_t e8 = seaCost;
                const int64_t s = e8 + e8 * w / 2 + (w < 4 ? 0 : m) + (self ? 2 * m : 0);
                q = other ? e8 + s : s;
                if (seaDanger) q += seaDanger[n];
            }
            const int64_t next = x + q;
            // Rejecting sums from kAiUnreached upward also keeps the narrowing to 32 bits within
            // range.
            if (next >= kAiUnreached || next >= cost[n]) continue;
            cost[n] = static_cast<int32_t>(next);
            heap_.Push({nx, ny, static_cast<int32_t>(next)});
        }
    }
    out.Resize(width, height, 0.0);
    const double divisor = movePoints != 0 ? static_cast<double>(movePoints) : 1.0;
    double* turns = out.Data();
    for (size_t i = 0; i < out.Count(); ++i) turns[i] = turnOffset + cost[i] / divisor;
}

// Overwrites hexes where the kind may not end up. It must follow the search, which may pass
// through such hexes to reach others. A source hex is overwritten as well if it is barred.
void ai2Situation::MarkUnreachable(XDoubleGrid& turns, int32_t moveClass, bool own) {
    const int32_t width = grid_.GetWidth();
    if (!turns.HasSize(width, grid_.GetHeight())) return;
    const XByteGrid& blocked = own ? blockedOwn_ : blockedOpponent_;
    const uint8_t* barred = blocked.HasSize(width, grid_.GetHeight()) ? blocked.Data() : nullptr;
    const int32_t* moveCost = MoveCosts(moveClass);
    double* cells = turns.Data();
    for (int32_t y = 0; y < grid_.GetHeight(); ++y) {
        for (int32_t x = (y & 1); x < width; x += 2) {
            const int32_t i = x + y * width;
            if ((barred && barred[i] != 0) || moveCost[i] == kAiUnreached) cells[i] = kAiNeverTurns;
        }
    }
}

// Without movement points the marking is skipped, so even a barred source keeps its zero cost plus
// turnOffset.
void ai2Situation::ReachTurns(XDoubleGrid& out, XPosSpan sources, int32_t kind, int32_t movePoints, bool own,
                              int32_t turnOffset, int32_t hitPoints) {
    ComputeReachCost(out, sources, kind, movePoints, own, turnOffset, kAiUnreached, hitPoints);
    if (movePoints != 0) MarkUnreachable(out, ai2KindMovementClass(kind), own);
}

// Takes the best of moving unaided, riding the land carrier and crossing by sea, where a ride
// costs one extra turn. Unaided 3.0 against a ride of 1.5 gives 2.5. Carriers that are unavailable
// to the side are left out.
void ai2Situation::ReachTurnsViaTransport(XDoubleGrid& out, XPosSpan sources, int32_t kind, int32_t movePoints,
                                          bool own, int32_t turnOffset, int32_t hitPoints) {
    if (movePoints == 0) {
        ComputeReachCost(out, sources, kind, 0, own, turnOffset, kAiUnreached, hitPoints);
        return;
    }
    ComputeReachCost(out, sources, kind, movePoints, own, turnOffset, kAiUnreached, hitPoints);
    XDoubleGrid land;
    XDoubleGrid sea;
    const bool landCarrier = Available(kLandCarrierKind, own);
    const bool seaCarrier = Available(kSeaCarrierKind, own);
    if (landCarrier) {
        ComputeReachCost(land, sources, kLandCarrierKind, ai2KindMovePoints(kLandCarrierKind), own, turnOffset,
                         kAiUnreached, ai2KindHP(kLandCarrierKind));
    }
    if (seaCarrier) {
        // The kind's own movement, with sea hexes crossed at the carrier's pace.
        const int32_t carrierPoints = std::max(ai2KindMovePoints(kSeaCarrierKind), 1);
        // Multiplying before dividing limits the rounding loss, and the added 1 keeps the sea cost
        // above zero. A kind with 60 points on a carrier with 120 pays 600 / 120 + 1 = 6 per sea
        // hex.
        ComputeReachCost(sea, sources, kind, movePoints, own, turnOffset, movePoints * 10 / carrierPoints + 1,
                         hitPoints);
    }
    for (size_t i = 0; i < out.Count(); ++i) {
        const double l = landCarrier ? land.Data()[i] : kNoAlternative;
        const double s = seaCarrier ? sea.Data()[i] : kNoAlternative;
        const double ride = std::min(l, s);
        // With no carrier at hand the ride stays at kNoAlternative and the unaided time is kept.
        if (ride < kNoAlternative) out.Data()[i] = std::min(out.Data()[i], ride + 1.0);
    }
    // Uses the passenger's movement class, so hexes that only a carrier can enter do not count as
    // reached.
    MarkUnreachable(out, ai2KindMovementClass(kind), own);
}

// Gives each hex the earliest turn at which some firing position around it is reached, so
// positions at 2.5 and 1.0 turns give 1.0. The output takes the size of the reach grid, and an
// empty reach grid gives an empty result.
void ai2Situation::FireReach(XDoubleGrid& out, const XDoubleGrid& reach, int32_t range, bool own) const {
    const int32_t width = reach.GetWidth();
    const int32_t height = reach.GetHeight();
    out.Resize(width, height, static_cast<double>(kAiUnreached));
    const XIntGrid& targetGrid = own ? ownTargets_ : opponentTargets_;
    const int32_t* targets = targetGrid.HasSize(width, height) ? targetGrid.Data() : nullptr;
    const bool idsOk = countryIds_.HasSize(width, height);
    auto countryAt = [&](int32_t x, int32_t y) {
        return idsOk ? countryIds_.Data()[x + y * width] : grid_.GetCountryId(x, y);
    };
    XPosList ring;
    // Offsets are collected once around the origin and then shifted to each hex. A negative range
    // is treated as zero.
    CollectHexRingAt({0, 0}, std::max(range, 0), ring);
    const double* from = reach.Data();
    double* cells = out.Data();
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = (y & 1); x < width; x += 2) {
            const int32_t here = countryAt(x, y);
            double best = static_cast<double>(kAiUnreached);
            bool found = false;
            for (XPOS o : ring) {
                const int32_t nx = x + o.x;
                const int32_t ny = y + o.y;
                if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                const int32_t n = nx + ny * width;
                // A position inside a target country counts only for hexes of that same country,
                // so fire across its border is ignored.
                if (targets && targets[n] != 0 && countryAt(nx, ny) != here) continue;
                // The first position is taken as it is, even if its value exceeds the starting
                // kAiUnreached; that start value remains only if no position qualifies.
                best = found ? std::min(best, from[n]) : from[n];
                found = true;
            }
            cells[x + y * width] = best;
        }
    }
}

// Prices the threat beyond a kind's hit points, steeply at first and more gently later. With 100
// hit points, value 120 and 60 move points the factor g is 2: threat 150 costs 10, threat 200
// costs 20 and threat 300 costs 26. Both formulas give 10 times g where they meet, so there is no
// jump.
void ai2Situation::BuildDangerCosts(const XIntGrid& threat) {
    for (int32_t k = 0; k < kAiKindCount; ++k) {
        XIntGrid& costs = dangerCosts_[static_cast<size_t>(k)];
        costs.Resize(threat.GetWidth(), threat.GetHeight(), 0);
        const double d = ai2KindHP(k);
        // A kind without hit points divides by one rather than by zero.
        const double divisor = std::max(d, 1.0);
        const int32_t mp = ai2KindMovePoints(k);
        // Immobile kinds get a fixed factor, which avoids dividing by zero move points.
        const double g = mp != 0 ? static_cast<double>(ai2KindValue(k)) / mp : 100.0;
        for (size_t i = 0; i < costs.Count(); ++i) {
            const double x = threat.Data()[i] - d;
            double cost = 0.0;
            if (x <= 0) {
                cost = 0.0;
            } else if (x <= d) {
                cost = g * 10 * x / divisor;
            } else {
                // A kind with no hit points always lands here under positive threat: threat 5 with
                // g at 2 costs 30.
                cost = ((x - d) * g * 3 + d * g * 10) / divisor;
            }
            // The cap keeps the conversion in range, and a capped cost is enough to close the hex
            // to the search.
            costs.Data()[i] = static_cast<int32_t>(std::min(cost, static_cast<double>(kAiUnreached)));
        }
    }
}
