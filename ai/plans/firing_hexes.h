#pragma once
// What the naval and the support plan share: per naval kind the hexes from which a ship of the
// kind can fire at what the plan is about, the cost field toward them, the rating of a ship by the
// turns it needs to get there, and the money counted by the turn it is ready.
#include <array>
#include <cstdint>
#include <vector>

#include "ai/plans/plan_grid.h"
#include "model/grid/value_grid.h"

class XHexGrid;
class ai2Resource;

// e^(-(x + offset) / 4) with x the least turns of the grid over the hexes (1000 for none).
double ai2RateFiringHexes(const XPosList& hexes, const XDoubleGrid& turns, double offset);
// Money available within i turns, i = 0..14 (ready turns beyond count in the last).
std::array<int32_t, 15> ai2CountMoneyByTurn(const std::vector<ai2Resource*>& money);
// The first i with at least price money (14 when none).
int32_t ai2FirstTurnWith(const std::array<int32_t, 15>& counts, double price);
// The kind's cost toward the hexes: the cost for a ship standing on each hex to reach the
// nearest of them, through the mask, with the extra cost per hex when given.
void ai2CostToward(XHexGrid& map, ai2Grid& out, const XPosList& hexes, int32_t kind, const XByteGrid& mask,
                   const XIntGrid* extraCost);
