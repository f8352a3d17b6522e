/*
 * A caller sets the fields, gives Run its starts with their first costs, then reads the answer
 * through Recorded, G or MapValue. The class decides how Run spreads: a flight may land on hexes
 * within a radius and begins at a cost rounded up to a multiple of a, while a step goes to a
 * neighbour and pays for the hex entered. With the leave flag the short flight comes last instead
 * of first, and step costs are read as the cost of leaving. CheckPath needs no Run before it,
 * since it works out each cost from the fields and the path alone.
 */
#pragma once
// A plain reference for the searches: relaxes every recorded hex again and again until nothing
// improves (Bellman-Ford), over the same step and flight rules. It shares no code with the
// grid's heap-ordered searches, so it catches wrong costs on shapes nobody draws by hand.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "model/grid/hex_distance.h"
#include "model/grid/hex_grid.h"
#include "model/grid/hex_neighbours.h"
#include "model/grid/movement_costs.h"

namespace reftest {

inline constexpr int64_t X = kImpassable;

struct RefSearch {
    const XHexGrid& grid;
    int32_t cls = 0;
    // Partial and RoundUp divide by this, so it must not be zero for a flight class; steps do not
    // read it.
    int64_t a = 0;
    int64_t b = 0;
    bool leave = false;
    const XByteGrid* block = nullptr;
    // kImpassable here means that no flat water cost is set.
    int32_t flat = kImpassable;
    const XIntGrid* extra = nullptr;
    bool flatInFlights = false;
    // Further condition on taking a new cost for a hex.
    std::function<bool(XPOS, int64_t)> accept;

    std::vector<int64_t> g;  // path cost, X when never recorded
    std::vector<char> recorded;

    explicit RefSearch(const XHexGrid& grid_) : grid(grid_) {}

    bool Flights() const { return IsFlightClass(cls); }
    // One slot for each x and y, though only slots where x and y are both even or both odd are
    // hexes; the others stay at X. The position must be on the map.
    size_t Idx(XPOS p) const { return static_cast<size_t>(p.x + p.y * grid.GetWidth()); }
    bool Blocked(XPOS p) const { return block && block->At(p) != 0; }
    // A flat cost replaces the table's value on water, even where the table says impassable.
    int64_t Own(XPOS p) const {
        const int32_t t = grid.GetTerrainAt(p);
        return (t == kTerrainWater && flat != kImpassable) ? flat : gMoveCostTable[t][cls];
    }
    int64_t Enter(XPOS p) const { return Own(p) + (extra ? extra->At(p) : 0); }
    bool FreeOfAura(XPOS p) const { return grid.IsFreeOfAura(p.x, p.y, cls); }
    bool StartAllowed(XPOS p) const { return grid.IsValidPos(p) && (!Flights() || FreeOfAura(p)); }
    // What is left of b after whole multiples of a: 15 for a = 30 and b = 75. An exact multiple or
    // an unlimited b gives a full a, and the min keeps a small b from being exceeded.
    int64_t Partial() const {
        int64_t f = b % a;
        if (f == 0 || b == X) f = a;
        return std::min(f, b);
    }
    // With a = 30, 35 becomes 60, 60 stays and -10 becomes 0. The remainder of a negative number
    // is negative in C++, hence the correction before it is used.
    static int64_t RoundUp(int64_t t, int64_t a) {
        int64_t r = t % a;
        if (r < 0) r += a;
        return r ? t + a - r : t;
    }
    // A flight from a hex recorded at t: its rounded start and its radius.
    std::pair<int64_t, int64_t> Flight(int64_t t) const {
        const int64_t f = Partial();
        // Without the flag the short flight is the first one: with a = 30 and b = 75, cost 0 gives
        // radius 1, and a hex recorded at 10 starts again at 30 with radius 3.
        if (!leave) {
            if (t == 0) return {0, f / 10};
            return {RoundUp(t, a), a / 10};
        }
        // With the flag the short flight is the last one: for the same numbers starts at 0 and 30
        // have radius 3, and only the start at 60 has radius 1.
        const int64_t start = RoundUp(t, a);
        return {start, start == b - f ? f / 10 : a / 10};
    }
    // The first cost to seed a start with. For steps with the flag it is the start's own cost,
    // which MapValue takes off again, so the start reads 0.
    int64_t StepValue(XPOS p) const { return (leave && !Flights()) ? Own(p) : 0; }

    void Run(const std::vector<std::pair<XPOS, int64_t>>& seeds) {
        const size_t n = static_cast<size_t>(grid.GetWidth()) * grid.GetHeight();
        g.assign(n, X);
        recorded.assign(n, 0);
        for (const auto& [p, v] : seeds) {
            if (!StartAllowed(p)) continue;
            // A start given twice keeps its lower cost.
            g[Idx(p)] = recorded[Idx(p)] ? std::min(g[Idx(p)], v) : v;
            recorded[Idx(p)] = 1;
        }
        const std::vector<XPOS> hexes = Hexes();
        // Costs change in place, so a pass may already use what it has just improved. The loop
        // ends after a pass without improvement, which a cycle of negative total cost would never
        // allow.
        for (bool changed = true; changed;) {
            changed = false;
            for (const XPOS& u : hexes) {
                if (!recorded[Idx(u)]) continue;
                const int64_t gu = g[Idx(u)];
                if (Flights()) {
                    const auto [t, radius] = Flight(gu);
                    if (t > b) continue;
                    for (const XPOS& v : hexes) {
                        const int64_t d = HexDistanceBetween(u, v);
                        if (d < 1 || d > radius || Blocked(v)) continue;
                        const int32_t terrain = grid.GetTerrainAt(v);
                        // Only the landing hex is tested, not those flown over. The table is asked
                        // directly, so a flat cost does not open water to a class that may not
                        // land there.
                        if (gMoveCostTable[terrain][cls] == kImpassable || !FreeOfAura(v)) continue;
                        // The flat cost is charged once, whatever the distance; otherwise a flight
                        // pays 10 for each hex.
                        int64_t nw =
                            t + ((flatInFlights && flat != kImpassable && terrain == kTerrainWater) ? flat
                                                                                                    : 10 * d);
                        if (extra) nw += extra->At(v);
                        if (nw > b || (accept && !accept(v, nw))) continue;
                        changed |= Relax(v, nw);
                    }
                } else {
                    // With the flag the budget limits which hexes are left, not which are entered.
                    // With b = 7, a start seeded with 3 and a neighbour costing 5, the neighbour
                    // is recorded at 8 but not expanded.
                    if (leave && gu > b) continue;
                    for (int d = 0; d < kHexDirections; ++d) {
                        const XPOS v = HexNeighbour(u, d);
                        if (!grid.IsValidPos(v) || (Blocked(v) && cls != kMoveClassPassBlock)) continue;
                        const int64_t nw = gu + Enter(v);
                        if ((!leave && nw > b) || (accept && !accept(v, nw))) continue;
                        changed |= Relax(v, nw);
                    }
                }
            }
        }
    }

    bool Relax(XPOS v, int64_t nw) {
        // Unrecorded hexes hold X, so this also turns away impassable ones: X plus costs that are
        // not negative is never below X.
        if (nw >= g[Idx(v)]) return false;
        g[Idx(v)] = nw;
        recorded[Idx(v)] = 1;
        return true;
    }

    bool Recorded(XPOS p) const { return recorded[Idx(p)] != 0; }
    int64_t G(XPOS p) const { return g[Idx(p)]; }

    // What a cost map holds: X unreached; with the leave flag in steps, what leaving costs;
    // class 8 never ends on a blocked hex.
    int64_t MapValue(XPOS p) const {
        if (!Recorded(p)) return X;
        if (cls == kMoveClassPassBlock && Blocked(p)) return X;
        // In the example of 3 and 5, the neighbour's 8 less its own 5 gives 3, the price of
        // leaving the start.
        return (leave && !Flights()) ? G(p) - Own(p) : G(p);
    }

    std::vector<XPOS> Hexes() const {
        std::vector<XPOS> hexes;
        for (int32_t y = 0; y < grid.GetHeight(); ++y) {
            for (int32_t x = y & 1; x < grid.GetWidth(); x += 2) hexes.push_back(XPOS{x, y});
        }
        return hexes;
    }

    // Checks a path given with its start: each hex follows from the one before by the rules.
    // Empty when it holds, else what is wrong.
    std::string CheckPath(const XPathStepList& path) const {
        if (path.empty()) return "empty path";
        if (!StartAllowed(path[0].pos) || path[0].cost != 0) return "does not begin at a start with cost 0";
        for (size_t i = 1; i < path.size(); ++i) {
            const XPOS from = path[i - 1].pos;
            const XPOS to = path[i].pos;
            const int64_t before = path[i - 1].cost;
            // Must come before the terrain, block and aura lookups, which take the position as
            // given.
            if (!grid.IsValidPos(to)) return "leaves the map at step " + std::to_string(i);
            int64_t expected;
            if (Flights()) {
                const auto [t, radius] = Flight(before);
                const int64_t d = HexDistanceBetween(from, to);
                if (d < 1 || d > radius) return "flight too long at step " + std::to_string(i);
                if (Blocked(to) || gMoveCostTable[grid.GetTerrainAt(to)][cls] == kImpassable ||
                    !FreeOfAura(to)) {
                    return "lands where it may not at step " + std::to_string(i);
                }
                const bool flatHere =
                    flatInFlights && flat != kImpassable && grid.GetTerrainAt(to) == kTerrainWater;
                expected = t + (flatHere ? flat : 10 * d);
            } else {
                if (!IsAdjacentHex(from, to)) return "not a step at step " + std::to_string(i);
                if (Blocked(to) && cls != kMoveClassPassBlock)
                    return "enters a blocked hex at step " + std::to_string(i);
                expected = before + Enter(to);
            }
            if (path[i].cost != expected) {
                return "cost " + std::to_string(path[i].cost) + " instead of " + std::to_string(expected) +
                       " at step " + std::to_string(i);
            }
            // Tested on every hex, with or without the leave flag. Neither accept nor whether a
            // cheaper path exists is looked at.
            if (expected > b) return "over the budget at step " + std::to_string(i);
        }
        return "";
    }
};

}  // namespace reftest
