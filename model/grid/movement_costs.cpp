/*
 * Finds a terrain's cost row, checking the index first.
 */
#include "model/grid/movement_costs.h"

namespace {
// Needs static lifetime: GetMoveCostRow returns a reference to it, for example for kTerrainNone.
constexpr XMoveCostRow kImpassableRow = {kImpassable, kImpassable, kImpassable, kImpassable, kImpassable,
                                         kImpassable, kImpassable, kImpassable, kImpassable};
}  // namespace

const XMoveCostRow& GetMoveCostRow(int32_t terrain) {
    return IsValidTerrain(terrain) ? gMoveCostTable[terrain] : kImpassableRow;
}
