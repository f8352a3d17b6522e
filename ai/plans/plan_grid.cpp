/*
 * Sizes and fills the per-hex grids the plans work on, gathers the hexes within a range of a
 * position, tests whether a movement class can enter a hex, and turns a turn estimate into a cell
 * cost.
 */
#include "ai/plans/plan_grid.h"

#include "model/grid/hex_grid.h"

void ai2SizeToMap(ai2Grid& grid, const XHexGrid& map, int32_t value) {
    if (grid.HasSize(map.GetWidth(), map.GetHeight())) {
        grid.Fill(value);
    } else {
        grid.Resize(map.GetWidth(), map.GetHeight(), value);
    }
}

void ai2SizeToMap(XByteGrid& grid, const XHexGrid& map, uint8_t value) {
    if (grid.HasSize(map.GetWidth(), map.GetHeight())) {
        grid.Fill(value);
    } else {
        grid.Resize(map.GetWidth(), map.GetHeight(), value);
    }
}

void ai2ResizeArray(ai2GridArray& grids, int32_t n, const XHexGrid& map, int32_t value) {
    grids.resize(static_cast<size_t>(n));
    for (ai2Grid& grid : grids) ai2SizeToMap(grid, map, value);
}

#include <algorithm>

#include "ai/analysis/situation.h"
#include "ai/base/ai_constants.h"

void ai2CollectRangeHexes(XHexGrid& map, const ai2Situation& situation, XPOS p, int32_t range, XPosList& out) {
    if (!map.IsValidPos(p)) return;
    // The search budget is ten per step, so a range of 3 gives 30. A budget of zero or less skips
    // the search and yields p alone.
    const int32_t limit = 10 * range;
    if (limit <= 0) {
        out.push_back(p);
        return;
    }
    XPosList hexes;
    map.ComputeReachableList(hexes, 4, XPosSpan(&p, 1), limit, limit, false, &situation.GetOpenMask(), true, false);
    out.insert(out.end(), hexes.begin(), hexes.end());
}

bool ai2CanEnter(const XHexGrid& map, XPOS p, int32_t moveClass) {
    return map.GetMoveCost(p.x, p.y, moveClass) < kAiUnreached;
}

int32_t ai2TurnsToCell(double turns, int32_t movePoints) {
    // With 6 move points, 2.5 turns give 15. The cap is applied while the value is still a double,
    // because converting a double too large for int32_t is undefined.
    const double cell = static_cast<double>(movePoints) * turns;
    return static_cast<int32_t>(std::min(cell, static_cast<double>(kAiUnreached - 1)));
}
