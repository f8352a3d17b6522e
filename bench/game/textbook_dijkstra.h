#pragma once
// The benchmarks' plain baseline for the hex searches: what anyone would write first. A
// std::priority_queue of (cost, cell), a distance per cell of the map reset for every search,
// bounds tested per neighbour, class 0's step costs; blocked hexes are not entered and steps past
// the budget are dropped. Every settled hex goes to settled (when given), cheapest first.
#include <cstdint>
#include <functional>
#include <queue>
#include <utility>
#include <vector>

#include "model/grid/hex_grid.h"
#include "model/grid/hex_neighbours.h"

inline void TextbookDijkstra(const XHexGrid& grid, XPOS start, std::vector<int32_t>& dist,
                             const XByteGrid* block = nullptr, int32_t budget = kImpassable,
                             XPosList* settled = nullptr) {
    const int32_t w = grid.GetWidth();
    const int32_t h = grid.GetHeight();
    if (settled) settled->clear();
    dist.assign(static_cast<size_t>(w) * static_cast<size_t>(h), kImpassable);
    using Entry = std::pair<int32_t, int32_t>;  // cost, cell index
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;
    dist[static_cast<size_t>(start.x + start.y * w)] = 0;
    queue.push({0, start.x + start.y * w});
    while (!queue.empty()) {
        const auto [g, index] = queue.top();
        queue.pop();
        if (g > dist[static_cast<size_t>(index)]) continue;
        const int32_t x = index % w;
        const int32_t y = index / w;
        if (settled) settled->push_back(XPOS{x, y});
        for (const XPOS& o : gHexNeighbourOffsets) {
            if (o.x == 0 && o.y == 0) continue;
            const int32_t nx = x + o.x;
            const int32_t ny = y + o.y;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
            if (block && block->At(XPOS{nx, ny})) continue;
            const int32_t step = grid.GetMoveCost(nx, ny, 0);
            if (step == kImpassable) continue;
            const int32_t next = g + step;
            if (next > budget) continue;
            const auto n = static_cast<size_t>(nx + ny * w);
            if (next < dist[n]) {
                dist[n] = next;
                queue.push({next, nx + ny * w});
            }
        }
    }
}
