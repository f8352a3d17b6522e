#pragma once
// What every plan of a management pass is built on: the player's game copy, its map helpers and
// situation analysis, its path finder and script policy, and the pass's shared state that the plan
// manager keeps (the reservation grid of set-up hexes, the countries the opponent controls, the
// milliseconds the country plans spent in path searches). Tests build one on a small map.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "ai/plans/trip_memo.h"
#include "model/grid/value_grid.h"
#include "model/grid/xpos.h"

class XCountry;
class XGameData;
class ai2MapHelpers;
class ai2MyVirtualUnit;
class ai2PathFinder;
class ai2ScriptPolicy;
class ai2Situation;

// Per hex, the planned unit that reserved it as its set-up hex in this pass (null for none), so
// that no two planned units of a pass share a hex.
class ai2ReservationGrid {
public:
    void Reset(int32_t width, int32_t height) {
        width_ = std::max(width, 0);
        height_ = std::max(height, 0);
        cells_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), nullptr);
    }
    const ai2MyVirtualUnit* At(XPOS p) const { return Contains(p) ? cells_[Index(p)] : nullptr; }
    // Positions off the grid are ignored.
    void Set(XPOS p, const ai2MyVirtualUnit* unit) {
        if (Contains(p)) cells_[Index(p)] = unit;
    }

private:
    bool Contains(XPOS p) const { return p.x >= 0 && p.y >= 0 && p.x < width_ && p.y < height_; }
    size_t Index(XPOS p) const { return static_cast<size_t>(p.x) + static_cast<size_t>(p.y) * width_; }
    std::vector<const ai2MyVirtualUnit*> cells_;
    int32_t width_ = 0;
    int32_t height_ = 0;
};

// Work grids the plans reuse from call to call (one plan computes at a time); each user sizes
// what it takes.
struct ai2PlanScratch {
    XIntGrid cost[6];
    XIntGrid seeds;
    XByteGrid marks;
    XByteGrid mask;
};

struct ai2PlanBoard {
    ai2PlanBoard(XGameData& g, ai2MapHelpers& h, ai2Situation& s, ai2PathFinder& p, ai2ScriptPolicy& sp)
        : game(g), helpers(h), situation(s), pathFinder(p), policy(sp) {}

    bool IsOpponentCountry(const XCountry* country) const {
        return std::find(opponentCountries.begin(), opponentCountries.end(), country) != opponentCountries.end();
    }

    XGameData& game;
    ai2MapHelpers& helpers;
    ai2Situation& situation;
    ai2PathFinder& pathFinder;
    ai2ScriptPolicy& policy;
    ai2ReservationGrid planGrid;
    // Countries the opponent controlled when the turn's plans were prepared.
    std::vector<const XCountry*> opponentCountries;
    // Milliseconds the country plans spent in path searches since the pass last zeroed it.
    int64_t searchTimeMs = 0;
    ai2PlanScratch scratch;
    // Trips planned while the transports are handed out (open only then).
    ai2TripMemo trips;
};
