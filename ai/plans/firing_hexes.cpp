/*
 * Turns distances and money into numbers that plans can compare: a discounted rating for reaching
 * a set of hexes, a cost field toward them, and the turn by which enough money is ready.
 */
#include "ai/plans/firing_hexes.h"

#include <algorithm>

#include "ai/base/ai_constants.h"
#include "ai/base/kind_tables.h"
#include "ai/base/resources.h"
#include "ai/base/turn_discount.h"
#include "model/grid/hex_grid.h"

double ai2RateFiringHexes(const XPosList& hexes, const XDoubleGrid& turns, double offset) {
    double x = 1000.0;
    for (XPOS h : hexes)
        if (turns.Contains(h.x, h.y)) x = std::min(x, turns.At(h));
    return ai2TurnDiscount(x + offset);
}

std::array<int32_t, 15> ai2CountMoneyByTurn(const std::vector<ai2Resource*>& money) {
    // Ready turns 0, 2, 2 and 20 give 1, 1, 3, then 3 up to index 13 and 4 at index 14.
    std::array<int32_t, 15> c{};
    for (const ai2Resource* m : money) ++c[static_cast<size_t>(std::clamp(m->GetReadyTurn(), 0, 14))];
    for (size_t i = 1; i < c.size(); ++i) c[i] += c[i - 1];
    return c;
}

int32_t ai2FirstTurnWith(const std::array<int32_t, 15>& counts, double price) {
    int32_t i = 0;
    while (i < 14 && counts[static_cast<size_t>(i)] < price) ++i;
    return i;
}

void ai2CostToward(XHexGrid& map, ai2Grid& out, const XPosList& hexes, int32_t kind, const XByteGrid& mask,
                   const XIntGrid* extraCost) {
    // An extra-cost grid that does not match the map's size is ignored.
    const XIntGrid* extra = extraCost && extraCost->HasSize(map.GetWidth(), map.GetHeight()) ? extraCost : nullptr;
    map.ComputeCostMap(out, ai2KindMovementClass(kind), XPosSpan(hexes.data(), hexes.size()), ai2KindMovePoints(kind),
                       kAiUnreached, true, &mask, kAiUnreached, extra);
}
