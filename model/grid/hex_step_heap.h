#pragma once
// The queue of step searches run in the hexes-only layout: XHexHeap's very sift rules over an
// entry of eight bytes (the hex packed in four, its cost) instead of twelve, so that a search's
// pushes and pops move less. It takes over a grid heap's entries slot for slot, so equally cheap
// hexes come out in the order XHexHeap would give them.
#include <cstdint>
#include <vector>

#include "model/grid/hex_heap.h"

struct XHexStepEntry {
    uint32_t xy = 0;  // x in the low 16 bits, y in the high 16 bits
    int32_t cost = 0;
};

class XHexStepHeap {
public:
    static uint32_t Pack(int32_t x, int32_t y) {
        return static_cast<uint32_t>(x) | (static_cast<uint32_t>(y) << 16);
    }
    static int32_t X(const XHexStepEntry& e) { return static_cast<int32_t>(e.xy & 0xFFFF); }
    static int32_t Y(const XHexStepEntry& e) { return static_cast<int32_t>(e.xy >> 16); }

    // The same room as the grid's heap and its entries, in the same slots; the grid's heap is
    // left as it was.
    void TakeOver(const XHexHeap& heap) {
        const auto capacity = static_cast<size_t>(heap.GetCapacity());
        if (entries_.size() != capacity) entries_.assign(capacity, XHexStepEntry{});
        next_ = heap.GetNext();
        for (int32_t slot = 1; slot < next_; ++slot) {
            const XHexHeapEntry& e = heap.GetSlot(slot);
            entries_[static_cast<size_t>(slot)] = XHexStepEntry{Pack(e.x, e.y), e.cost};
        }
    }

    void Clear() { next_ = 1; }
    bool IsEmpty() const { return next_ < 2; }

    // XHexHeap::Push.
    bool Push(uint32_t xy, int32_t cost) {
        if (next_ >= static_cast<int32_t>(entries_.size())) return false;
        XHexStepEntry* e = entries_.data();
        int32_t slot = next_++;
        while (slot > 1 && cost < e[slot / 2].cost) {
            e[slot] = e[slot / 2];
            slot /= 2;
        }
        e[slot] = XHexStepEntry{xy, cost};
        return true;
    }

    // XHexHeap::Pop on a heap that is not empty.
    XHexStepEntry Pop() {
        XHexStepEntry* e = entries_.data();
        const XHexStepEntry top = e[1];
        --next_;
        const XHexStepEntry moving = e[next_];
        const int32_t end = next_;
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

private:
    std::vector<XHexStepEntry> entries_ = std::vector<XHexStepEntry>(1);
    int32_t next_ = 1;
};
