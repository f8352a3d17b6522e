#pragma once
// Working memory of the searches, owned by each grid: the computer player's copy of a game and
// the screen's copy search at the same time on different threads, so nothing a search writes may
// be shared between grids. Sized with the grid and reused, so a search allocates nothing.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <vector>

#include "model/grid/hex_heap.h"
#include "model/grid/hex_step_heap.h"
#include "model/grid/movement_costs.h"
#include "model/grid/value_grid.h"
#include "model/grid/xpos.h"

// One offset of a flight ring: the landing hex relative to the take-off hex, its distance and
// its distance in cell indexes for the grid width the list was built for.
struct XRingOffset {
    int32_t dx = 0;
    int32_t dy = 0;
    int32_t distance = 0;
    int32_t delta = 0;
};

// A queue by cost for step cost maps, where the order among equally cheap hexes changes nothing:
// one bucket per cost modulo kBuckets. Usable while every step costs 0..kBuckets - 1 and the
// queued costs stay within kBuckets of each other: then every entry of the bucket being popped
// has the current cost, which need not be stored. An entry is the hex packed in four bytes and
// a four-byte link, so a large map's queue stays in the cache. Room for two entries per cell.
class XCostBuckets {
public:
    static constexpr int32_t kBuckets = 1024;

    void Prepare(size_t cells) {
        head_.assign(kBuckets, -1);
        link_.assign(2 * cells + 1, -1);
        hex_.assign(2 * cells + 1, 0);
    }
    // Empty, popping from cost first upward.
    void Begin(int32_t first) {
        std::fill(head_.begin(), head_.end(), -1);
        current_ = first;
        count_ = 0;
        used_ = 0;
    }
    bool IsEmpty() const { return count_ == 0; }
    // False when every entry is in use. Positions are 0..65535 (grids are far smaller).
    bool Push(const XHexHeapEntry& entry) {
        if (used_ >= static_cast<int32_t>(hex_.size())) return false;
        const int32_t slot = used_++;
        int32_t& head = head_[static_cast<size_t>(entry.cost & (kBuckets - 1))];
        hex_[static_cast<size_t>(slot)] =
            static_cast<uint32_t>(entry.x) | (static_cast<uint32_t>(entry.y) << 16);
        link_[static_cast<size_t>(slot)] = head;
        head = slot;
        ++count_;
        return true;
    }
    XHexHeapEntry Pop() {
        while (head_[static_cast<size_t>(current_ & (kBuckets - 1))] < 0) ++current_;
        int32_t& head = head_[static_cast<size_t>(current_ & (kBuckets - 1))];
        const int32_t slot = head;
        head = link_[static_cast<size_t>(slot)];
        --count_;
        const uint32_t hex = hex_[static_cast<size_t>(slot)];
        return XHexHeapEntry{static_cast<int32_t>(hex & 0xFFFF), static_cast<int32_t>(hex >> 16), current_};
    }

private:
    std::vector<int32_t> head_;
    std::vector<int32_t> link_;
    std::vector<uint32_t> hex_;
    int32_t current_ = 0;
    int32_t count_ = 0;
    int32_t used_ = 0;
};

class XPathSearchScratch {
public:
    // Sizes the private grids for a grid of width x height: costs unreached, no predecessors;
    // and the cost-map buffer laid out as the grid's hexes-only codes (hexCells entries).
    void Prepare(int32_t width, int32_t height, size_t hexCells);

    // Private cost and predecessor grids. Between searches every cost is unreached and every
    // predecessor (-1, -1); a search restores that for the cells it touched when the next one
    // begins, so small searches on large maps stay small.
    void BeginPrivate();
    int32_t* Cost() { return cost_.data(); }
    XPOS* Pred() { return pred_.data(); }
    std::vector<int32_t>& Touched() { return touched_; }

    XCostBuckets& Buckets() { return buckets_; }
    // The bucket-queued cost map's working costs, one per entry of the grid's hexes-only codes.
    // Entries that are no hex hold a value below any path cost, so no path improves them.
    int32_t* HexCost() { return hexCost_.data(); }

    // The working costs of step searches run in the hexes-only layout, one per entry of the
    // grid's hexes-only codes. Between searches every entry is unreached; a search lists what it
    // writes in HexTouched and the next one restores those entries when it begins.
    int32_t* BeginHexSteps();
    std::vector<int32_t>& HexTouched() { return hexTouched_; }
    // Their queue, which takes over the grid heap's seeded entries.
    XHexStepHeap& StepHeap() { return stepHeap_; }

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
    XCostBuckets buckets_;
    std::vector<int32_t> hexCost_;
    std::vector<int32_t> hexStepCost_;
    std::vector<int32_t> hexTouched_;
    XHexStepHeap stepHeap_;
    std::vector<XRingOffset> rings_;
    int32_t ringRadius_ = 0;
    std::atomic<bool> busy_{false};
};
