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

constexpr int32_t kLandCarrierKind = 6;
constexpr int32_t kSeaCarrierKind = 8;
constexpr int32_t kSeaTerrain = 1;
// Stands for "never" in a carrier alternative that does not exist; larger than any turn count.
constexpr double kNoAlternative = 1.0e300;

int32_t CellOr(const XIntGrid* grid, XPOS p) {
    return grid && grid->Contains(p.x, p.y) ? grid->At(p) : 0;
}

}  // namespace

void ai2Situation::ComputeReachCost(XDoubleGrid& out, XPosSpan sources, int32_t kind, int32_t movePoints, bool own,
                                    int32_t turnOffset, int32_t seaCost, int32_t hitPoints) {
    const int32_t width = grid_.GetWidth();
    const int32_t height = grid_.GetHeight();
    const XIntGrid& targets = own ? ownTargets_ : opponentTargets_;
    const XByteGrid& selfBlocked = own ? blockedOwn_ : blockedOpponent_;
    const XByteGrid& otherBlocked = own ? blockedOpponent_ : blockedOwn_;
    const XByteGrid& directions = own ? ownNarrow_ : opponentNarrow_;
    const bool kindOk = kind >= 0 && kind < kAiKindCount;
    const XIntGrid* danger = own && kindOk ? &dangerCosts_[static_cast<size_t>(kind)] : nullptr;
    const XIntGrid* seaDanger = own ? &dangerCosts_[kSeaCarrierKind] : nullptr;
    const int32_t moveClass = ai2KindMovementClass(kind);
    const int64_t m = movePoints;
    const int64_t horizon = static_cast<int64_t>(movePoints * 20.0);
    // The threat is weighed against the unit's hit points; a kind without any counts as one.
    const int64_t hp = std::max(hitPoints, 1);
    auto masked = [](const XByteGrid& g, XPOS p) { return g.Contains(p.x, p.y) && g.At(p) != 0; };

    cost_.Resize(width, height, kAiUnreached);
    heap_.Clear();
    for (XPOS s : sources) {
        if (!grid_.IsValidPos(s)) continue;
        cost_.At(s) = 0;
        heap_.Push({s.x, s.y, 0});
    }
    while (!heap_.IsEmpty()) {
        const XHexHeapEntry e = heap_.Pop();
        const int64_t x = e.cost;
        if (x > horizon) break;
        const XPOS u{e.x, e.y};
        if (x > cost_.At(u)) continue;  // a stale entry: the hex was settled cheaper
        const int32_t bits = directions.Contains(u.x, u.y) ? directions.At(u) : 0;
        const int32_t targetHere = CellOr(&targets, u);
        for (int d = 0; d < kHexDirections; ++d) {
            if (bits & (1 << d)) continue;
            const XPOS n = HexNeighbour(u, d);
            if (!grid_.IsValidPos(n)) continue;
            // Once inside a target country a search stays in it; it leaves its sources freely.
            if (x != 0 && targetHere != 0 && targetHere != CellOr(&targets, n)) continue;
            int64_t q = grid_.GetMoveCost(n.x, n.y, moveClass);
            const bool self = masked(selfBlocked, n);
            const bool other = masked(otherBlocked, n);
            if (self) q += 2 * m;
            if (other) q = static_cast<int64_t>(static_cast<double>(q) + 0.5 * static_cast<double>(m));
            const int64_t threat = CellOr(&threat_, n);
            if (q < kAiUnreached && m < x) q += q * threat / hp;
            if (danger) q += CellOr(danger, n);
            if (q > kAiUnreached - 1 && grid_.GetTerrainAt(n) == kSeaTerrain) {
                const int64_t sea = seaCost;
                const int64_t s = sea + sea * threat / 2 + (threat < 4 ? 0 : m) + (self ? 2 * m : 0);
                q = other ? sea + s : s;
                if (seaDanger) q += CellOr(seaDanger, n);
            }
            const int64_t next = x + q;
            if (next >= kAiUnreached || next >= cost_.At(n)) continue;
            cost_.At(n) = static_cast<int32_t>(next);
            heap_.Push({n.x, n.y, static_cast<int32_t>(next)});
        }
    }
    out.Resize(width, height, 0.0);
    const double divisor = movePoints != 0 ? static_cast<double>(movePoints) : 1.0;
    for (size_t i = 0; i < out.Count(); ++i) out.Data()[i] = turnOffset + cost_.Data()[i] / divisor;
}

void ai2Situation::MarkUnreachable(XDoubleGrid& turns, int32_t moveClass, bool own) const {
    const XByteGrid& blocked = own ? blockedOwn_ : blockedOpponent_;
    for (int32_t y = 0; y < turns.GetHeight(); ++y) {
        for (int32_t x = (y & 1); x < turns.GetWidth(); x += 2) {
            const bool barred = blocked.Contains(x, y) && blocked.At(x, y) != 0;
            if (barred || grid_.GetMoveCost(x, y, moveClass) == kAiUnreached) turns.At(x, y) = kAiNeverTurns;
        }
    }
}

void ai2Situation::ReachTurns(XDoubleGrid& out, XPosSpan sources, int32_t kind, int32_t movePoints, bool own,
                              int32_t turnOffset, int32_t hitPoints) {
    ComputeReachCost(out, sources, kind, movePoints, own, turnOffset, kAiUnreached, hitPoints);
    if (movePoints != 0) MarkUnreachable(out, ai2KindMovementClass(kind), own);
}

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
        ComputeReachCost(sea, sources, kind, movePoints, own, turnOffset, movePoints * 10 / carrierPoints + 1,
                         hitPoints);
    }
    for (size_t i = 0; i < out.Count(); ++i) {
        const double l = landCarrier ? land.Data()[i] : kNoAlternative;
        const double s = seaCarrier ? sea.Data()[i] : kNoAlternative;
        const double ride = std::min(l, s);
        if (ride < kNoAlternative) out.Data()[i] = std::min(out.Data()[i], ride + 1.0);
    }
    MarkUnreachable(out, ai2KindMovementClass(kind), own);
}

void ai2Situation::FireReach(XDoubleGrid& out, const XDoubleGrid& reach, int32_t range, bool own) const {
    const XIntGrid& targets = own ? ownTargets_ : opponentTargets_;
    XPosList ring;
    CollectHexRingAt({0, 0}, std::max(range, 0), ring);
    const int32_t width = reach.GetWidth();
    const int32_t height = reach.GetHeight();
    out.Resize(width, height, static_cast<double>(kAiUnreached));
    const bool idsOk = countryIds_.HasSize(width, height);
    auto countryAt = [&](int32_t x, int32_t y) {
        return idsOk ? countryIds_.At(x, y) : grid_.GetCountryId(x, y);
    };
    const bool anyTargets = targets.HasSize(width, height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = (y & 1); x < width; x += 2) {
            const int32_t here = countryAt(x, y);
            double best = static_cast<double>(kAiUnreached);
            bool found = false;
            for (XPOS o : ring) {
                const XPOS n{x + o.x, y + o.y};
                if (!reach.Contains(n.x, n.y)) continue;
                if (anyTargets && targets.At(n) != 0 && countryAt(n.x, n.y) != here) continue;
                best = found ? std::min(best, reach.At(n)) : reach.At(n);
                found = true;
            }
            out.At(x, y) = best;
        }
    }
}

void ai2Situation::BuildDangerCosts(const XIntGrid& threat) {
    for (int32_t k = 0; k < kAiKindCount; ++k) {
        XIntGrid& costs = dangerCosts_[static_cast<size_t>(k)];
        costs.Resize(threat.GetWidth(), threat.GetHeight(), 0);
        const double d = ai2KindHP(k);
        // A kind without hit points divides by one rather than by zero.
        const double divisor = std::max(d, 1.0);
        const int32_t mp = ai2KindMovePoints(k);
        const double g = mp != 0 ? static_cast<double>(ai2KindValue(k)) / mp : 100.0;
        for (size_t i = 0; i < costs.Count(); ++i) {
            const double x = threat.Data()[i] - d;
            double cost = 0.0;
            if (x <= 0) {
                cost = 0.0;
            } else if (x <= d) {
                cost = g * 10 * x / divisor;
            } else {
                cost = ((x - d) * g * 3 + d * g * 10) / divisor;
            }
            costs.Data()[i] = static_cast<int32_t>(std::min(cost, static_cast<double>(kAiUnreached)));
        }
    }
}
