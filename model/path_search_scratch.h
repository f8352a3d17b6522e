#pragma once
// Working memory of the searches, owned by each grid: the computer player's copy of a game and
// the screen's copy search at the same time on different threads, so nothing a search writes may
// be shared between grids. Sized with the grid and reused, so a search allocates nothing.
#include <atomic>
#include <cstdint>
#include <vector>

#include "model/movement_costs.h"
#include "model/value_grid.h"
#include "model/xpos.h"

// One offset of a flight ring: the landing hex relative to the take-off hex, its distance and
// its distance in cell indexes for the grid width the list was built for.
struct XRingOffset {
    int32_t dx = 0;
    int32_t dy = 0;
    int32_t distance = 0;
    int32_t delta = 0;
};

class XPathSearchScratch {
public:
    // Sizes the private grids for a grid of width x height: costs unreached, no predecessors.
    void Prepare(int32_t width, int32_t height);

    // Private cost and predecessor grids. Between searches every cost is unreached and every
    // predecessor (-1, -1); a search restores that for the cells it touched when the next one
    // begins, so small searches on large maps stay small.
    void BeginPrivate();
    int32_t* Cost() { return cost_.data(); }
    XPOS* Pred() { return pred_.data(); }
    std::vector<int32_t>& Touched() { return touched_; }

    // The source map of the two-stage searches.
    XIntGrid& SourceMap() { return sourceMap_; }

    // The offsets of all hexes at distance 1..radius from (0, 0), ring by ring in ring order;
    // count receives their number. The list grows only when a larger radius is first asked for.
    const XRingOffset* RingOffsets(int32_t radius, int32_t& count);

    // Set while a search runs, to catch two searches on one grid at once.
    std::atomic<bool>& Busy() { return busy_; }

private:
    int32_t width_ = 0;
    int32_t height_ = 0;
    std::vector<int32_t> cost_;
    std::vector<XPOS> pred_;
    std::vector<int32_t> touched_;
    XIntGrid sourceMap_;
    std::vector<XRingOffset> rings_;
    int32_t ringRadius_ = 0;
    std::atomic<bool> busy_{false};
};
