#pragma once
// The records of the transport pickup search: one transport and one to four passengers. The search
// walks (layer, hex) states, a layer being the set of passengers aboard, cheapest transport cost
// first; it decides where and in which order the transport takes the passengers aboard and
// towards which landing place it sails. Slots 0..3 of every array are the passengers, slot 4 the
// transport.
#include <cstdint>
#include <vector>

#include "model/grid/value_grid.h"
#include "model/grid/xpos.h"

inline constexpr int32_t kPickupSlots = 5;
inline constexpr int32_t kPickupTransportSlot = 4;
inline constexpr int32_t kPickupMaxPassengers = 4;
inline constexpr int32_t kPickupLayers = 16;

// One state: the transport on a hex with a set of passengers aboard. Cleared, every int is -1.
struct ai2PickupState {
    int32_t heapIndex = -1;
    int32_t cost = -1;
    // Per passenger, the move-point value of its boarding; -1 for those aboard from the start.
    int32_t boarding[kPickupSlots] = {-1, -1, -1, -1, -1};
    // Where each passenger boarded; slot 4: the hex the route started from.
    XPOS pickupHex[kPickupSlots] = {kNoPos, kNoPos, kNoPos, kNoPos, kNoPos};
    // The running pickup number of each boarding; -2 - i for passenger i aboard from the start.
    int32_t pickupOrder[kPickupSlots] = {-1, -1, -1, -1, -1};
    int32_t pickupCount = -1;

    void Clear() { *this = ai2PickupState{}; }
};

// The states of one layer, one per cell of the map.
class ai2PickupGrid {
public:
    void Resize(int32_t width, int32_t height) {
        width_ = width;
        height_ = height;
        cells_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), ai2PickupState{});
    }
    void Clear() {
        for (ai2PickupState& s : cells_) s.Clear();
    }
    ai2PickupState& At(XPOS p) { return cells_[static_cast<size_t>(p.x) + static_cast<size_t>(p.y) * width_]; }

private:
    std::vector<ai2PickupState> cells_;
    int32_t width_ = 0;
    int32_t height_ = 0;
};

struct ai2LayerHeapEntry {
    int32_t layer = 0;
    int32_t cost = 0;
    int32_t x = -1;
    int32_t y = -1;
};

// What the caller asks and what the search answers (out fields marked so).
struct ai2TransportRequest {
    int32_t count = 0;  // passengers, 1..4
    // Passengers board only where the danger is below this; the landing estimate charges 15
    // for a hex at or above it.
    int32_t dangerLimit = 0;
    uint8_t aboard[kPickupSlots] = {};
    uint8_t marked[kPickupSlots] = {};  // at most one passenger
    double weight[kPickupSlots] = {};
    double estimate[kPickupSlots] = {};     // out: turns to the objective; slot 4 the transport's
    double pickupTurns[kPickupSlots] = {};  // out
    // Per passenger, its cost from each hex to its objective (up to 100000 usable).
    const XIntGrid* objective[kPickupSlots] = {};
    // Per passenger, its cost to each hex (its own hex 10; up to 1000000 reachable); slot 4: the
    // transport's start grid, kImpassable except where it may start.
    const XIntGrid* reach[kPickupSlots] = {};
    int32_t kind[kPickupSlots] = {};
    XPOS pickupHex[kPickupSlots] = {kNoPos, kNoPos, kNoPos, kNoPos, kNoPos};  // out; slot 4 the landing
    XPOS markedHex[kPickupSlots] = {kNoPos, kNoPos, kNoPos, kNoPos, kNoPos};  // out; slot 4 the start
    int32_t pickupOrder[kPickupSlots] = {};                                  // out
};
