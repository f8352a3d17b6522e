#pragma once
// Working memory of the searches, owned by each grid: the computer player's copy of a game and
// the screen's copy search at the same time on different threads, so nothing a search writes may
// be shared between grids. Sized with the grid and reused, so a search allocates nothing.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <vector>

#include "model/grid/hex_heap.h"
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
// queued costs stay within kBuckets of each other. A hex is queued at most twice (as a start,
// then once more when a cheaper way from another start reaches it first), hence room for two
// entries per cell.
class XCostBuckets {
public:
    static constexpr int32_t kBuckets = 1024;

    void Prepare(size_t cells) {
        head_.assign(kBuckets, -1);
        link_.assign(2 * cells + 1, -1);
        slot_.assign(2 * cells + 1, XHexHeapEntry{});
    }
    // Empty, popping from cost first upward.
    void Begin(int32_t first) {
        std::fill(head_.begin(), head_.end(), -1);
        current_ = first;
        count_ = 0;
        used_ = 0;
    }
    bool IsEmpty() const { return count_ == 0; }
    // False when every entry is in use.
    bool Push(const XHexHeapEntry& entry) {
        if (used_ >= static_cast<int32_t>(slot_.size())) return false;
        const int32_t slot = used_++;
        int32_t& head = head_[static_cast<size_t>(entry.cost & (kBuckets - 1))];
        slot_[static_cast<size_t>(slot)] = entry;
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
        return slot_[static_cast<size_t>(slot)];
    }

private:
    std::vector<int32_t> head_;
    std::vector<int32_t> link_;
    std::vector<XHexHeapEntry> slot_;
    int32_t current_ = 0;
    int32_t count_ = 0;
    int32_t used_ = 0;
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

    XCostBuckets& Buckets() { return buckets_; }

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
    std::vector<XRingOffset> rings_;
    int32_t ringRadius_ = 0;
    std::atomic<bool> busy_{false};
};
