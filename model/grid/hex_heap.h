#pragma once
// The searches' priority queue: a 1-based binary heap, cheapest first, with fixed capacity. The
// exact sift rules decide which of several equally cheap hexes comes out first, and so the order
// of reach lists and the choice between equal paths; they must not change.
#include <cstdint>
#include <vector>

#include "model/grid/movement_costs.h"

struct XHexHeapEntry {
    int32_t x = -1;
    int32_t y = -1;
    int32_t cost = 0;
};

class XHexHeap {
public:
    // Room for capacity entries (slot 0 unused), every one (-1, -1); the heap is empty.
    void SetCapacity(int32_t capacity) {
        if (capacity < 1) capacity = 1;
        entries_.assign(static_cast<size_t>(capacity), XHexHeapEntry{});
        next_ = 1;
    }
    int32_t GetCapacity() const { return static_cast<int32_t>(entries_.size()); }

    void Clear() { next_ = 1; }
    bool IsEmpty() const { return next_ < 2; }
    int32_t GetCount() const { return next_ - 1; }
    int32_t GetNext() const { return next_; }

    // False, with nothing stored, when every slot is in use: the heap never grows.
    bool Push(const XHexHeapEntry& entry) {
        if (next_ >= static_cast<int32_t>(entries_.size())) return false;
        XHexHeapEntry* e = entries_.data();
        int32_t slot = next_++;
        // An entry equal in cost to its parent stays below it.
        while (slot > 1 && entry.cost < e[slot / 2].cost) {
            e[slot] = e[slot / 2];
            slot /= 2;
        }
        e[slot] = entry;
        return true;
    }

    // The cheapest entry; (-1, -1, impassable) when empty.
    //
    // The last entry sinks from slot 1: among the children below next, the right one is taken
    // only when strictly cheaper than the left, and the taken child moves up while strictly
    // cheaper than the sinking entry. Done bottom-up, which gives the very same slots: first
    // every child on the cheaper-child path moves up to the bottom, then the sinking entry
    // climbs back while it is cheaper than or equal to the entry above. Costs along that path
    // only grow, so the climb stops where the top-down sift would have; it is short, because the
    // last entry belongs near the bottom, and the descent has no branch that guesses wrong.
    XHexHeapEntry Pop() {
        if (next_ < 2) return XHexHeapEntry{-1, -1, kImpassable};
        XHexHeapEntry* e = entries_.data();
        const XHexHeapEntry top = e[1];
        --next_;
        const XHexHeapEntry moving = e[next_];
        const int32_t end = next_;
        // The freed slot stands in for a missing right child: never strictly cheaper.
        e[end].cost = INT32_MAX;
        int32_t hole = 1;
        for (int32_t child = 2; child < end; child = hole * 2) {
            child += e[child + 1].cost < e[child].cost ? 1 : 0;
            e[hole] = e[child];
            hole = child;
        }
        while (hole > 1 && !(e[hole / 2].cost < moving.cost)) {
            e[hole] = e[hole / 2];
            hole /= 2;
        }
        e[hole] = moving;
        return top;
    }

    const XHexHeapEntry& GetSlot(int32_t slot) const { return entries_[static_cast<size_t>(slot)]; }

private:
    std::vector<XHexHeapEntry> entries_ = std::vector<XHexHeapEntry>(1);
    int32_t next_ = 1;
};
