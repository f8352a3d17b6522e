// The grids of the transport planning: how long a unit needs to reach a carrier's hexes, how
// long it then rides, and how long existing and newly bought carriers need to get anywhere.
#include <algorithm>

#include "ai/analysis/map_helpers.h"
#include "ai/analysis/situation.h"
#include "ai/base/kind_tables.h"
#include "model/countries/country.h"
#include "model/game_data.h"
#include "model/grid/hex_neighbours.h"
#include "model/units/unit.h"

namespace {

// Turns from a cost grid: cost / move points (raw costs for a kind that cannot move) plus the
// offset; unreached cells keep kAiUnreached / move points, which no plan mistakes for a route.
void ToTurns(XDoubleGrid& out, const XIntGrid& costs, int32_t movePoints, double offset) {
    out.Resize(costs.GetWidth(), costs.GetHeight(), 0.0);
    const double divisor = movePoints > 0 ? movePoints : 1.0;
    // With 30 move points and an offset of 1, a cost of 45 becomes 45 / 30 + 1 = 2.5 turns.
    for (size_t i = 0; i < costs.Count(); ++i) out.Data()[i] = costs.Data()[i] / divisor + offset;
}

// Testing Contains first keeps an empty or smaller mask from being read out of bounds; cells it
// does not cover count as open.
bool CarrierMasked(const XByteGrid& mask, int32_t x, int32_t y) {
    return mask.Contains(x, y) && mask.At(x, y) != 0;
}

}  // namespace

void ai2Situation::BuildTransportTurns(const ai2GenericUnit& unit, const XByteGrid& mask) {
    XPosList sources;
    if (const ai2MyVirtualUnit* planned = unit.AsMyVirtualUnit()) {
        // A planned unit is measured from its whole candidate list, even once its position is
        // valid; BuildResourceReachMaps switches to the position in that case.
        sources = planned->GetCandidates();
    } else {
        sources.push_back(unit.GetPosition());
    }
    XIntGrid costs;
    // The ready turn is already handed to this call, which is why ToTurns adds no offset here,
    // unlike in BuildUnitTurns.
    helpers_.ComputeReachTurns(costs, unit.GetKind(), sources, unit.GetReadyTurn(), mask);
    ToTurns(transportTurns_[&unit], costs, unit.GetTypeMP(), 0.0);
}

// Joins the unit's approach to the ride: each hex the carrier could stand on is seeded with the
// cheapest approach through a neighbouring hex, and the ride is measured from those seeds. Kinds
// that are not transports keep an empty grid.
void ai2Situation::BuildCarrierLegs(const ai2GenericUnit& unit, const XIntGrid& costs, const XByteGrid& mask) {
    const int32_t width = grid_.GetWidth();
    const int32_t height = grid_.GetHeight();
    KindGrids& legs = carrierLegs_[&unit];
    legs.assign(kAiKindCount, XDoubleGrid());
    const int32_t ownClass = unit.GetMovementClass();
    const int64_t ownPoints = unit.GetTypeMP();
    const XByteGrid* block = mask.HasSize(width, height) ? &mask : nullptr;
    XIntGrid seeds;
    XIntGrid rides;
    for (int32_t kind = 0; kind < kAiKindCount; ++kind) {
        if (!ai2KindIsTransport(kind)) continue;
        const int32_t carrierClass = ai2KindMovementClass(kind);
        const int32_t carrierPoints = ai2KindMovePoints(kind);
        seeds.Resize(width, height, kAiUnreached);
        for (int32_t y = 0; y < height; ++y) {
            // Only cells whose x and y have the same parity are visited, so row 3 takes x = 1, 3,
            // 5.
            for (int32_t x = (y & 1); x < width; x += 2) {
                if (CarrierMasked(mask, x, y)) continue;
                const int32_t step = grid_.GetMoveCost(x, y, ownClass);
                if (step == kAiUnreached) continue;
                // Summed in 64 bits, because kAiUnreached plus a step, later multiplied by the
                // carrier's points, may not fit an int32_t.
                const int64_t spent = static_cast<int64_t>(step) + (costs.Contains(x, y) ? costs.At(x, y) : kAiUnreached);
                // The unit's cost in the carrier's move points; a unit that cannot move keeps its raw cost.
                int64_t w = spent * carrierPoints;
                // Multiplying before dividing keeps the fraction of a turn: 45 spent at 30 points
                // is 45 * 60 / 30 = 90 for a carrier with 60 points, while 45 / 30 * 60 would give
                // 60.
                if (ownPoints > 0) w /= ownPoints;
                // The cap guarantees that the cast to int32_t below cannot overflow.
                w = std::min<int64_t>(w, kAiUnreached);
                for (int d = 0; d < kHexDirections; ++d) {
                    const XPOS n = HexNeighbour({x, y}, d);
                    if (!grid_.IsValidPos(n) || CarrierMasked(mask, n.x, n.y)) continue;
                    if (grid_.GetMoveCost(n.x, n.y, carrierClass) >= kAiUnreached) continue;
                    seeds.At(n) = std::min(seeds.At(n), static_cast<int32_t>(w));
                }
            }
        }
        grid_.ComputeCostMap2(rides, carrierClass, seeds, carrierPoints, kAiUnreached, false, block);
        ToTurns(legs[static_cast<size_t>(kind)], rides, carrierPoints, 0.0);
    }
}

void ai2Situation::BuildUnitTurns(const ai2RealUnit& unit, const XByteGrid& mask) {
    const XUnit* u = unit.GetUnit();
    if (!u) return;
    const int32_t points = unit.GetTypeMP();
    const XByteGrid* block = mask.HasSize(grid_.GetWidth(), grid_.GetHeight()) ? &mask : nullptr;
    XIntGrid costs;
    // The value 20 * points is twenty turns of movement, for example 600 for a unit with 30
    // points.
    grid_.ComputeUnitCostMap(costs, *u, 20 * points, false, block);
    ToTurns(unitTurns_[&unit], costs, points, unit.GetReadyTurn());
}

void ai2Situation::BuildNewCarrierTurns(const XByteGrid& mask) {
    // One grid per kind, country id and ready turn, at kind * kCarrierSlots + 2 * id + ready. Ids
    // run to 254, so kCarrierSlots must be at least 510 or the kinds would overlap. Combinations
    // skipped below keep an empty grid.
    newCarrierTurns_.assign(static_cast<size_t>(kAiKindCount) * kCarrierSlots, XDoubleGrid());
    const XByteGrid* block = mask.HasSize(grid_.GetWidth(), grid_.GetHeight()) ? &mask : nullptr;
    XPosList hexes;
    XIntGrid costs;
    for (int32_t id = 1; id <= 254; ++id) {
        const XCountry* z = Present(id);
        if (!z) continue;
        for (int32_t kind = 0; kind < kAiKindCount; ++kind) {
            if (!ai2KindIsTransport(kind)) continue;
            const int32_t moveClass = ai2KindMovementClass(kind);
            const int32_t points = ai2KindMovePoints(kind);
            hexes.clear();
            game_.CollectEnterableHexes(hexes, *z, moveClass);
            grid_.ComputeCostMap(costs, moveClass, hexes, points, kAiUnreached, false, block);
            // The ready turn only shifts the result, so one cost map serves both values.
            for (int32_t ready = 0; ready <= 1; ++ready) {
                const size_t index = static_cast<size_t>(kind) * kCarrierSlots + 2 * static_cast<size_t>(id) + ready;
                ToTurns(newCarrierTurns_[index], costs, points, ready);
            }
        }
    }
}
