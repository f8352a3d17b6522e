#pragma once
// The integer field every plan gives the tactics per unit kind: for each hex (cells of equal
// column and row parity only) a cost, lower values attracting; kAiUnreached where nothing leads.
// Grids take the hex grid's size; an array holds one per kind.
#include <cstdint>
#include <vector>

#include "model/grid/value_grid.h"

class XHexGrid;

using ai2Grid = XIntGrid;
using ai2GridArray = std::vector<ai2Grid>;

// Gives the grid the map's size (keeping the buffer when it already has it) and fills it.
void ai2SizeToMap(ai2Grid& grid, const XHexGrid& map, int32_t value);
void ai2SizeToMap(XByteGrid& grid, const XHexGrid& map, uint8_t value);
// Makes n grids of the map's size, each filled with value (grids already sized keep their buffers).
void ai2ResizeArray(ai2GridArray& grids, int32_t n, const XHexGrid& map, int32_t value);

class ai2Situation;
// Appends the hexes within range steps of p (every step costing the same, through the
// situation's range-search mask); p alone for a range of 0. Nothing for a position off the map.
void ai2CollectRangeHexes(XHexGrid& map, const ai2Situation& situation, XPOS p, int32_t range, XPosList& out);
// Whether the movement class can enter the hex.
bool ai2CanEnter(const XHexGrid& map, XPOS p, int32_t moveClass);
// The cell value of a turn estimate in the kind's move points: MP x turns, truncated, capped
// below the unreached cost.
int32_t ai2TurnsToCell(double turns, int32_t movePoints);
