// The transport pickup search: which passengers the transport takes aboard where and in which
// order, and towards which landing place it then sails.
#include <algorithm>
#include <cmath>

#include "ai/analysis/path_finder.h"
#include "ai/base/ai_constants.h"
#include "ai/base/kind_tables.h"
#include "model/game_data.h"
#include "model/grid/hex_neighbours.h"

namespace {

// SearchFrom stops at a popped cost of this size, and ConsiderRoute takes a bound still at this
// value to mean that no route has lowered it yet.
constexpr int32_t kBoundStart = 10000000;
constexpr int32_t kNoEstimate = 1000000;
constexpr int32_t kReachable = 1000000;
constexpr int32_t kUsableObjective = 100000;
constexpr int32_t kUnvisitedBoarding = 100000;
// Coverage is a sum of weights in doubles, so it is tested slightly below 1: three weights of one
// third need not add up to exactly 1. The landing test expects the passengers' weights to sum to
// 1.
constexpr double kFullCoverage = 0.99999;
constexpr int32_t kDangerDetour = 15;

// Cells outside the mask count as open, so an empty mask bars nothing; WriteRoute likewise passes
// no mask when its size is not the map's.
bool PickupMasked(const XByteGrid& mask, int32_t x, int32_t y) {
    return mask.Contains(x, y) && mask.At(x, y) != 0;
}

// An unvisited state (cleared: cost -1) counts as unreached with boarding values 100000.
int32_t CostOf(const ai2PickupState& s) {
    return s.cost < 0 ? kAiUnreached : s.cost;
}
int32_t BoardingOf(const ai2PickupState& s, int32_t i) {
    return s.cost < 0 ? kUnvisitedBoarding : s.boarding[i];
}

// Every boarding value of a no higher than b's, and one lower.
bool BoardsEarlier(const ai2PickupState& a, const ai2PickupState& b, int32_t n) {
    // Breaks ties between states of equal cost in one layer. {10, 25} beats {10, 30}, while {10,
    // 30} and {12, 25} beat each other in neither direction and the stored state stays. Passengers
    // not yet aboard hold -1 on both sides and decide nothing.
    bool lower = false;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t va = BoardingOf(a, i);
        const int32_t vb = BoardingOf(b, i);
        if (va > vb) return false;
        if (va < vb) lower = true;
    }
    return lower;
}

}  // namespace

// The best complete route so far. The defaults are what WriteRoute hands back when no route was
// accepted: no hexes, order -1 and estimates of 1000000.
struct ai2PathFinder::Route {
    int32_t bound = kBoundStart;
    int32_t boarding[kPickupSlots] = {kNoEstimate, kNoEstimate, kNoEstimate, kNoEstimate, kNoEstimate};
    int32_t order[kPickupSlots] = {-1, -1, -1, -1, -1};
    XPOS pickup[kPickupSlots] = {kNoPos, kNoPos, kNoPos, kNoPos, kNoPos};
    double estimate[kPickupSlots] = {kNoEstimate, kNoEstimate, kNoEstimate, kNoEstimate, kNoEstimate};
    double secondary[kPickupSlots] = {kNoEstimate, kNoEstimate, kNoEstimate, kNoEstimate, kNoEstimate};
    XPOS landing = kNoPos;
    XPOS start = kNoPos;
    XPOS end = kNoPos;
    int32_t completion = 0;

    void Take(const ai2PickupState& s, int32_t n) {
        for (int32_t i = 0; i < n; ++i) {
            boarding[i] = s.boarding[i];
            order[i] = s.pickupOrder[i];
            pickup[i] = s.pickupHex[i];
        }
    }
};

// The sifts write heap slots through here, so that a cell's heapIndex and the slot of its entry
// stay in step; StoreState finds a queued entry by that index.
void ai2PathFinder::PlaceState(int32_t index, const ai2LayerHeapEntry& entry) {
    stateHeap_[static_cast<size_t>(index)] = entry;
    layers_[static_cast<size_t>(entry.layer)].At({entry.x, entry.y}).heapIndex = index;
}

// Slot 1 is the root and stateNext_ the first free slot, so a heapIndex of 0 or below means not
// queued. When the heap is full the entry is dropped: its state stays in the layer, but this push
// does not get it expanded.
void ai2PathFinder::PushState(const ai2LayerHeapEntry& entry) {
    if (stateNext_ >= static_cast<int32_t>(stateHeap_.size())) return;
    SiftStateUp(stateNext_++, entry);
}

// Needs a queued entry, that is stateNext_ above 1. The popped cell's index returns to -1, so a
// later improvement of its state is pushed anew rather than taken for still queued.
ai2LayerHeapEntry ai2PathFinder::PopState() {
    const ai2LayerHeapEntry top = stateHeap_[1];
    layers_[static_cast<size_t>(top.layer)].At({top.x, top.y}).heapIndex = -1;
    --stateNext_;
    if (stateNext_ > 1) SiftStateDown(1, stateHeap_[static_cast<size_t>(stateNext_)]);
    return top;
}

// Moves a hole down and writes the entry once, at the end. PopState passes a reference into the
// heap itself; that slot lies just past the live range, so the moves here do not overwrite it.
void ai2PathFinder::SiftStateDown(int32_t slot, const ai2LayerHeapEntry& entry) {
    // The child that precedes the other (the left when neither) moves up while it strictly
    // precedes the moving entry.
    while (true) {
        const int32_t left = 2 * slot;
        if (left >= stateNext_) break;
        int32_t child = left;
        if (left + 1 < stateNext_ &&
            Precedes(stateHeap_[static_cast<size_t>(left + 1)], stateHeap_[static_cast<size_t>(left)])) {
            child = left + 1;
        }
        if (!Precedes(stateHeap_[static_cast<size_t>(child)], entry)) break;
        PlaceState(slot, stateHeap_[static_cast<size_t>(child)]);
        slot = child;
    }
    PlaceState(slot, entry);
}

void ai2PathFinder::SiftStateUp(int32_t slot, const ai2LayerHeapEntry& entry) {
    while (slot > 1 && Precedes(entry, stateHeap_[static_cast<size_t>(slot / 2)])) {
        PlaceState(slot, stateHeap_[static_cast<size_t>(slot / 2)]);
        slot /= 2;
    }
    PlaceState(slot, entry);
}

// The slot still holds the entry with the old key, and comparing it with the new one tells in
// which direction the heap order may be broken. The comparison must come before the sift, which
// overwrites the slot.
void ai2PathFinder::UpdateState(int32_t index, const ai2LayerHeapEntry& entry) {
    if (Precedes(stateHeap_[static_cast<size_t>(index)], entry)) {
        SiftStateDown(index, entry);
    } else {
        SiftStateUp(index, entry);
    }
}

void ai2PathFinder::StoreState(int32_t layer, XPOS hex, const ai2PickupState& state) {
    ai2PickupState& cell = layers_[static_cast<size_t>(layer)].At(hex);
    // The incoming state is copied from another cell and carries that cell's heapIndex. Keeping
    // this cell's own index prevents a second entry for a state that is already queued.
    const int32_t index = cell.heapIndex;
    cell = state;
    cell.heapIndex = index;
    const ai2LayerHeapEntry entry{layer, state.cost, hex.x, hex.y};
    if (index > 0) {
        UpdateState(index, entry);
    } else {
        PushState(entry);
    }
}

// Works backwards from the landing places, so that SearchFrom need not sail the last leg.
// Afterwards landingCost_ holds the remaining cost from a hex to the objectives, landingHex_ the
// landing place it leads to and passengerCost_ the share that lies beyond the landing. Passenger
// turns are converted to transport move points so that all parts add up in one number.
void ai2PathFinder::PrepareLanding(const ai2TransportRequest& request, const XByteGrid& mask) {
    const int32_t width = grid_.GetWidth();
    const int32_t height = grid_.GetHeight();
    const int32_t n = request.count;
    const int32_t transportClass = ai2KindMovementClass(request.kind[kPickupTransportSlot]);
    landingCost_.Fill(kAiUnreached);
    landingValue_.Fill(kAiUnreached);
    stepCost_.Fill(0);
    passengerCost_.Fill(0);
    landingHex_.Fill(kNoPos);
    spreadHeap_.Clear();
    auto open = [&](int32_t x, int32_t y) { return grid_.IsValidHex(x, y) && !PickupMasked(mask, x, y); };
    auto enterable = [&](XPOS p) {
        return open(p.x, p.y) && grid_.GetMoveCost(p.x, p.y, transportClass) < kAiUnreached;
    };
    // The passengers' tables, read once: this runs for every hex of the map in every search.
    int32_t points[kPickupMaxPassengers];
    int32_t classes[kPickupMaxPassengers];
    // The divisions below rest on AcceptsRequest having refused passengers without move points.
    for (int32_t i = 0; i < n; ++i) {
        points[i] = ai2KindMovePoints(request.kind[i]);
        classes[i] = ai2KindMovementClass(request.kind[i]);
    }
    // Only the cells of a hex's parity exist; the column order of the walks below is kept, since
    // ties between equal costs go to the hex met first.
    for (int32_t x = 0; x < width; ++x) {
        for (int32_t y = x & 1; y < height; y += 2) {
            if (!open(x, y)) continue;
            double covered = 0.0;
            double step = 0.0;
            double objective = 0.0;
            for (int32_t i = 0; i < n; ++i) {
                const int32_t cost = grid_.GetMoveCost(x, y, classes[i]);
                // The integer division counts whole turns: cost 25 at 10 points is 2 turns, which
                // at a transport pace of 30 and a weight of 0.5 adds 30.
                if (cost < kAiUnreached) step += static_cast<double>(cost / points[i]) * transportPoints_ * request.weight[i];
                const int32_t goal = request.objective[i]->At(x, y);
                if (goal <= kUsableObjective) {
                    objective += static_cast<double>(goal / points[i]) * transportPoints_ * request.weight[i];
                    covered += request.weight[i];
                }
            }
            coverage_.At(x, y) = covered;
            stepCost_.At(x, y) = static_cast<int32_t>(step);
            // Every passenger can go on from here: a landing place.
            if (coverage_.At(x, y) > kFullCoverage) {
                landingValue_.At(x, y) = static_cast<int32_t>(objective + stepCost_.At(x, y));
                landingCost_.At(x, y) = landingValue_.At(x, y);
            }
        }
    }
    // Hands each landing place's value to the neighbours the transport can enter, the cheapest
    // landing winning. The value is read from landingValue_ because landingCost_ changes during
    // this walk: a landing place lowered by its neighbour would otherwise pass on that neighbour's
    // value as its own.
    for (int32_t x = 0; x < width; ++x) {
        for (int32_t y = x & 1; y < height; y += 2) {
            if (!open(x, y) || coverage_.At(x, y) < kFullCoverage) continue;
            for (int d = 0; d < kHexDirections; ++d) {
                const XPOS nb = HexNeighbour({x, y}, d);
                if (!enterable(nb) || landingValue_.At(x, y) >= landingCost_.At(nb)) continue;
                landingCost_.At(nb) = landingValue_.At(x, y);
                // Without the step ashore this is the cost from the landing place onwards. The two
                // are kept apart because EstimateTurns counts each passenger's step itself.
                passengerCost_.At(nb) = landingValue_.At(x, y) - stepCost_.At(x, y);
                landingHex_.At(nb) = {x, y};
            }
        }
    }
    for (int32_t x = 0; x < width; ++x) {
        for (int32_t y = x & 1; y < height; y += 2) {
            if (open(x, y) && landingCost_.At(x, y) < kAiUnreached) spreadHeap_.Push({x, y, landingCost_.At(x, y)});
        }
    }
    // Lazy deletion: an entry whose hex has meanwhile become cheaper is skipped.
    while (!spreadHeap_.IsEmpty()) {
        const XHexHeapEntry e = spreadHeap_.Pop();
        if (landingCost_.At(e.x, e.y) < e.cost) continue;
        // The spread runs against the sailing direction: a transport going from nb to e pays for
        // entering e, so the move cost and the danger of e are charged here. The sum is 64 bits
        // wide so that adding an unreached move cost cannot overflow.
        int64_t d = static_cast<int64_t>(e.cost) + grid_.GetMoveCost(e.x, e.y, transportClass);
        if (DangerAt(e.x, e.y) >= request.dangerLimit) d += kDangerDetour;
        for (int dir = 0; dir < kHexDirections; ++dir) {
            const XPOS nb = HexNeighbour({e.x, e.y}, dir);
            if (!enterable(nb) || d >= landingCost_.At(nb)) continue;
            landingCost_.At(nb) = static_cast<int32_t>(d);
            passengerCost_.At(nb) = passengerCost_.At(e.x, e.y);
            landingHex_.At(nb) = landingHex_.At(e.x, e.y);
            spreadHeap_.Push({nb.x, nb.y, static_cast<int32_t>(d)});
        }
    }
}

// Writes for each passenger the turns to its objective if the transport sails on from this state.
// The hex must lead to a landing place; ConsiderRoute returns before this call when landingHex_ is
// kNoPos.
void ai2PathFinder::EstimateTurns(const ai2TransportRequest& request, const ai2LayerHeapEntry& entry,
                                  const ai2PickupState& state, double* out) const {
    const XPOS at{entry.x, entry.y};
    const XPOS p = landingHex_.At(at);
    const int32_t c = entry.cost;
    const int32_t mpt = transportPoints_;
    // Taking the step ashore and the passengers' share off landingCost_ leaves the sailing, danger
    // surcharges included. With c at 25, 10 still to sail and a pace of 30, arrive is (24 + 10) /
    // 30 = 1 against a current turn of 24 / 30 = 0, so the landing falls in the next turn.
    const int64_t remaining =
        static_cast<int64_t>(landingCost_.At(at)) - stepCost_.At(p) - passengerCost_.At(at);
    const int64_t arrive = (c - 1 + remaining) / mpt;
    for (int32_t i = 0; i < request.count; ++i) {
        const int32_t points = ai2KindMovePoints(request.kind[i]);
        const int64_t v = state.boarding[i];
        // The step ashore fits if it ends in the turn of boarding. At 10 points, with a boarding
        // value of 8 and a step of 5, (7 + 5) / 10 = 1 exceeds 7 / 10 = 0, and a turn is added.
        const int64_t g = grid_.GetMoveCost(p.x, p.y, ai2KindMovementClass(request.kind[i]));
        double est = 0.0;
        if (arrive > (c - 1) / mpt) {
            est = static_cast<double>(arrive) + static_cast<double>(g) / points;
        } else if ((v - 1 + g) / points > (v - 1) / points) {
            // The step ashore does not fit in the passenger's turn.
            est = static_cast<double>(arrive) + 1 + static_cast<double>(g) / points;
        } else {
            est = static_cast<double>(v) / points + static_cast<double>(v + g) / points;
        }
        // passengerCost_ is in transport move points and weighted over all passengers, so it is
        // divided by the transport's pace and adds the same amount to each estimate.
        out[i] = est + static_cast<double>(passengerCost_.At(at)) / mpt;
    }
}

// A popped state is turned into pickups, which add a bit to the layer, and steps, which stay
// within it; a state with everyone aboard is judged and not expanded. PrepareLanding must run
// before the loop, since complete loads are judged by its grids. A refused request leaves the
// estimates at 1000000, but a count outside 1..4 returns before they are touched.
void ai2PathFinder::SearchFrom(ai2TransportRequest& request, const XByteGrid& mask) {
    ++searchCount_;
    const int32_t n = request.count;
    if (n < 1 || n > kPickupMaxPassengers) return;
    for (double& e : request.estimate) e = kNoEstimate;
    if (!AcceptsRequest(request)) return;
    if (!landingCost_.HasSize(grid_.GetWidth(), grid_.GetHeight())) SizePickupGrids();
    const int32_t mpt = ai2KindMovePoints(request.kind[kPickupTransportSlot]);
    // PrepareLanding and the helpers of the loop read this member, so it is set before them.
    transportPoints_ = mpt;
    const int32_t transportClass = ai2KindMovementClass(request.kind[kPickupTransportSlot]);
    Route best;
    PrepareLanding(request, mask);
    if (!SeedPickupStates(request, mask)) return;

    // One bit per passenger: with three of them, layer 7 has all aboard and layer 5 has passengers
    // 0 and 2.
    const int32_t full = (1 << n) - 1;
    while (stateNext_ > 1) {
        const ai2LayerHeapEntry top = PopState();
        const int32_t c = top.cost;
        // Stopping at the first such state is enough, because neither a step nor a wait leads to a
        // cost below that of the state it starts from.
        if (c >= kBoundStart || c >= best.bound) {
            // Nothing cheaper is left than the best complete route.
            stateNext_ = 1;
            break;
        }
        const XPOS here{top.x, top.y};
        const ai2PickupState cur = layers_[static_cast<size_t>(top.layer)].At(here);
        if (top.layer == full) {
            ConsiderRoute(request, top, cur, best);
            continue;
        }
        // Pickups, where it is safe enough and the transport can stand.
        if (DangerAt(here.x, here.y) < request.dangerLimit &&
            grid_.GetMoveCost(here.x, here.y, transportClass) < kAiUnreached)
            ExpandPickups(request, top, cur);
        ExpandSteps(request, top, cur, mask, transportClass);
    }
    WriteRoute(request, best, mask, transportClass);
}

// Makes the later reads by hex and the divisions by move points valid. The count must already be
// within 1..4, since it bounds the loop over the slots.
bool ai2PathFinder::AcceptsRequest(const ai2TransportRequest& request) const {
    const int32_t width = grid_.GetWidth();
    const int32_t height = grid_.GetHeight();
    auto sized = [&](const XIntGrid* g) { return g && g->HasSize(width, height); };
    int32_t markedCount = 0;
    for (int32_t i = 0; i < request.count; ++i) {
        if (ai2KindMovePoints(request.kind[i]) <= 0) return false;
        if (!sized(request.reach[i]) || !sized(request.objective[i])) return false;
        if (request.marked[i]) ++markedCount;
    }
    // The transport's pace divides every turn count: one that cannot move is refused like a
    // passenger that cannot.
    const int32_t mpt = ai2KindMovePoints(request.kind[kPickupTransportSlot]);
    return markedCount <= 1 && mpt > 0 && sized(request.reach[kPickupTransportSlot]);
}

bool ai2PathFinder::PickupOpen(const XByteGrid& mask, int32_t x, int32_t y) const {
    return grid_.IsValidHex(x, y) && !PickupMasked(mask, x, y);
}

// Queues each open start hex with its cost from the start grid, in the layer of the passengers
// already aboard. Returns false when there is none, and the estimates then stay at 1000000.
bool ai2PathFinder::SeedPickupStates(const ai2TransportRequest& request, const XByteGrid& mask) {
    const int32_t n = request.count;
    const int32_t width = grid_.GetWidth();
    const int32_t height = grid_.GetHeight();
    const XIntGrid& startGrid = *request.reach[kPickupTransportSlot];
    // With several start hexes, the last one met stands as the pickup hex of those already aboard;
    // each seed still records its own hex in slot 4.
    XPOS start = kNoPos;
    for (int32_t x = 0; x < width; ++x) {
        for (int32_t y = 0; y < height; ++y) {
            if (PickupOpen(mask, x, y) && startGrid.At(x, y) < kAiUnreached) start = {x, y};
        }
    }
    int32_t startLayer = 0;
    ai2PickupState templ;
    // Counting from 0 gives the first passenger taken aboard the number 1.
    templ.pickupCount = 0;
    for (int32_t i = 0; i < n; ++i) {
        if (!request.aboard[i]) continue;
        startLayer |= 1 << i;
        templ.boarding[i] = -1;
        templ.pickupHex[i] = start;
        templ.pickupOrder[i] = -2 - i;
    }
    const int32_t full = (1 << n) - 1;
    // The search adds bits and removes none, so it stays in layers that contain the start layer:
    // with startLayer 5 and three passengers these are 5 and 7. The other layers may keep old
    // states, as this search does not read them.
    for (int32_t layer = 0; layer <= full; ++layer) {
        if ((layer & startLayer) == startLayer) layers_[static_cast<size_t>(layer)].Clear();
    }
    stateNext_ = 1;
    bool seeded = false;
    for (int32_t x = 0; x < width; ++x) {
        for (int32_t y = 0; y < height; ++y) {
            if (!PickupOpen(mask, x, y) || startGrid.At(x, y) >= kAiUnreached) continue;
            ai2PickupState seed = templ;
            seed.cost = startGrid.At(x, y);
            seed.pickupHex[kPickupTransportSlot] = {x, y};
            StoreState(startLayer, {x, y}, seed);
            seeded = true;
        }
    }
    return seeded;
}

// Judges a state with all passengers aboard as a complete route. It replaces the best one if its
// total is lower, or if its estimates are no worse for any passenger and better for at least one.
void ai2PathFinder::ConsiderRoute(const ai2TransportRequest& request, const ai2LayerHeapEntry& top,
                                  const ai2PickupState& cur, Route& best) const {
    const int32_t n = request.count;
    const int32_t mpt = transportPoints_;
    const int32_t c = top.cost;
    const int32_t turn = (c - 1) / mpt;
    const XPOS here{top.x, top.y};
    // The bound stays at kBoundStart and end at kNoPos, so a cheaper complete route can still
    // replace this answer and WriteRoute computes no trip for it.
    if (c == 0 && best.bound == kBoundStart && landingCost_.At(here) > kReachable) {
        // Loaded from the start and no landing place within reach: stay put.
        best.landing = here;
        best.start = cur.pickupHex[kPickupTransportSlot];
        best.completion = 100000;
        best.Take(cur, n);
        for (int32_t i = 0; i < n; ++i) best.estimate[i] = best.secondary[i] = 10000.0;
    }
    const XPOS p = landingHex_.At(here);
    if (p == kNoPos) return;
    double extra = 0.0;
    // When the landing falls in the current turn, late boarding is charged. At a pace of 30 in
    // turn 0, two passengers of 10 points boarding at 5 and 8 have a mean of 0.65 turns, which
    // makes extra 19.5. For a later landing extra stays 0.
    if (static_cast<int64_t>(landingCost_.At(here)) - landingCost_.At(p) + c <= static_cast<int64_t>(turn + 1) * mpt) {
        double mean = 0.0;
        for (int32_t i = 0; i < n; ++i) {
            const double boards = static_cast<double>(cur.boarding[i]) / ai2KindMovePoints(request.kind[i]);
            mean += std::max(boards, static_cast<double>(turn));
        }
        extra = (mean / n - turn) * mpt;
    }
    double est[kPickupSlots] = {};
    double secondary[kPickupSlots] = {};
    EstimateTurns(request, top, cur, est);
    for (int32_t i = 0; i < n; ++i) {
        const int32_t boards = cur.boarding[i] / ai2KindMovePoints(request.kind[i]);
        // Favours boarding within the first turn: at 10 points a boarding value of 8 adds 0, while
        // 25 adds 1, as does anything later.
        secondary[i] = std::min(boards, 1) + est[i];
    }
    const double total = static_cast<double>(c) + landingCost_.At(here) - stepCost_.At(p);
    bool accept = false;
    if (total + extra < best.bound) {
        best.bound = static_cast<int32_t>(total + extra);
        accept = true;
    } else {
        auto dominates = [&](const double* mine, const double* theirs) {
            bool lower = false;
            for (int32_t i = 0; i < n; ++i) {
                if (mine[i] > theirs[i]) return false;
                if (mine[i] < theirs[i]) lower = true;
            }
            return lower;
        };
        // A route accepted this way may have a higher total. The bound is left as it is, so the
        // point where the search stops does not move.
        accept = dominates(est, best.estimate) || dominates(secondary, best.secondary);
    }
    if (!accept) return;
    best.landing = p;
    best.start = cur.pickupHex[kPickupTransportSlot];
    best.completion = c;
    best.end = here;
    best.Take(cur, n);
    for (int32_t i = 0; i < n; ++i) {
        best.secondary[i] = secondary[i];
        best.estimate[i] = est[i];
    }
}

// Takes each missing passenger aboard on the transport's hex, giving a state on the same hex in a
// higher layer. Two passengers boarding on one hex come about when that state is popped and
// expanded in turn.
void ai2PathFinder::ExpandPickups(const ai2TransportRequest& request, const ai2LayerHeapEntry& top,
                                  const ai2PickupState& cur) {
    const int32_t n = request.count;
    const int32_t mpt = transportPoints_;
    const int32_t c = top.cost;
    const int32_t turn = (c - 1) / mpt;
    const XPOS here{top.x, top.y};
    for (int32_t i = 0; i < n; ++i) {
        if (top.layer & (1 << i)) continue;
        const int32_t a = request.reach[i]->At(here);
        if (a > kReachable) continue;
        const int32_t points = ai2KindMovePoints(request.kind[i]);
        // At 10 points a cost of 10 gives turn 0 and a cost of 11 gives turn 1. The transport's
        // turn is counted in the same way, which makes the two comparable.
        const int32_t t = (a - 1) / points;
        const int32_t layer = top.layer | (1 << i);
        ai2PickupState cand = cur;
        int32_t cost = c;
        // At a pace of 30 and cost 12, a passenger of 10 points that needs 25 has t = 2 against
        // turn 0. The cost rises to 60, so turns 0 and 1 are used up and the next step counts for
        // turn 2.
        if (t > turn) {
            // The transport waits for the passenger's turn.
            cost = mpt * t;
            cand.boarding[i] = a;
        } else {
            // A passenger that got there in an earlier turn boards at the start of the transport's
            // turn: at 40 points in turn 2 the value is 90, from which WriteRoute gets (90 - 10) /
            // 40 = 2 turns.
            cand.boarding[i] = t == turn ? a : points * turn + 10;
        }
        const ai2PickupState& there = layers_[static_cast<size_t>(layer)].At(here);
        cand.cost = cost;
        if (cost < CostOf(there) || (cost == CostOf(there) && BoardsEarlier(cand, there, n))) {
            cand.pickupCount = cur.pickupCount + 1;
            cand.pickupHex[i] = here;
            cand.pickupOrder[i] = cand.pickupCount;
            StoreState(layer, here, cand);
        }
    }
}

void ai2PathFinder::ExpandSteps(const ai2TransportRequest& request, const ai2LayerHeapEntry& top,
                                const ai2PickupState& cur, const XByteGrid& mask, int32_t transportClass) {
    const int32_t mpt = transportPoints_;
    const int32_t c = top.cost;
    const XPOS here{top.x, top.y};
    for (int d = 0; d < kHexDirections; ++d) {
        const XPOS nb = HexNeighbour(here, d);
        if (!PickupOpen(mask, nb.x, nb.y)) continue;
        const int32_t step = grid_.GetMoveCost(nb.x, nb.y, transportClass);
        if (step == kAiUnreached) continue;
        const ai2PickupState& there = layers_[static_cast<size_t>(top.layer)].At(nb);
        // Carrying a step over to the next turn does not lower its cost, so a neighbour already as
        // cheap as the plain sum cannot gain. The tie test below therefore matters for steps that
        // were carried over.
        if (c + step >= CostOf(there)) continue;
        // At a pace of 30, a step of 10 from cost 25 becomes (0 + 1) * 30 + 10 = 40; the 5 points
        // left in the turn are lost.
        int32_t cost = c + step;
        // A step that does not fit in the current turn is made at the start of the next.
        if (c / mpt != (c + step) / mpt) cost = ((c - 1) / mpt + 1) * mpt + step;
        ai2PickupState moved = cur;
        moved.cost = cost;
        if (cost < CostOf(there) || (cost == CostOf(there) && BoardsEarlier(cur, there, request.count))) {
            StoreState(top.layer, nb, moved);
        }
    }
}

// Runs even when no route was accepted; the caller then finds kNoPos hexes and estimates of
// 1000000.
void ai2PathFinder::WriteRoute(ai2TransportRequest& request, const Route& best, const XByteGrid& mask,
                               int32_t transportClass) const {
    const int32_t n = request.count;
    const int32_t mpt = transportPoints_;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t points = ai2KindMovePoints(request.kind[i]);
        request.pickupHex[i] = best.pickup[i];
        request.estimate[i] = best.estimate[i];
        request.pickupOrder[i] = best.order[i];
        // A passenger's own hex costs 10, so boarding there counts as 0 turns. Those aboard from
        // the start hold -1 and get a negative number.
        request.pickupTurns[i] = static_cast<double>(best.boarding[i] - 10) / points;
        if (request.marked[i]) request.markedHex[i] = best.pickup[i];
    }
    request.pickupHex[kPickupTransportSlot] = best.landing;
    request.markedHex[kPickupTransportSlot] = best.start;
    // On this return the transport's estimate keeps the 1000000 set by SearchFrom. The limit of
    // 900 also catches the stay-put answer with its 10000.
    if (request.estimate[0] >= 900.0 || !grid_.IsValidPos(best.landing) || !grid_.IsValidPos(best.end)) return;
    XPosList ring;
    grid_.CollectRings(best.landing, 0, 1, ring);
    XIntGrid costs;
    const XByteGrid* block = mask.HasSize(grid_.GetWidth(), grid_.GetHeight()) ? &mask : nullptr;
    grid_.ComputeCostMap(costs, transportClass, ring, mpt, 10000, true, block);
    // A trip within one turn is charged as a full turn: at a pace of 30 and completion 45, a trip
    // of 12 gives (30 + 45) / 30 = 2.5 and one of 60 gives 3.5.
    const int64_t trip = costs.At(best.end);
    request.estimate[kPickupTransportSlot] =
        trip <= mpt ? static_cast<double>(mpt + best.completion) / mpt : static_cast<double>(trip + best.completion) / mpt;
}
