// A computer turn's worth of reach lists: units on a square map (200 on 128 x 128, 800 on
// 256 x 256; side and units in the name), each listing the hexes it reaches this turn around the
// others. Counter cells_per_second counts the listed hexes per second.
#include <benchmark/benchmark.h>

#include "bench/bench_size.h"
#include "core/base/random.h"
#include "model/grid/hex_grid.h"

namespace {

void BM_ReachListsOfUnits(benchmark::State& state) {
    const auto side = static_cast<int32_t>(state.range(0));
    const auto units = static_cast<int32_t>(state.range(1));
    XHexGrid grid;
    grid.Resize(side, side);
    XSrand(8);
    const int32_t land[] = {0, 2, 4, 6, 7, 9};
    for (int32_t y = 0; y < side; ++y) {
        for (int32_t x = y & 1; x < side; x += 2)
            grid.SetTerrain(x, y, XRand() % 8 == 0 ? 1 : land[XRand() % 6]);
    }
    // The units stand on the map and block each other.
    XByteGrid block(side, side, 0);
    XPosList positions;
    while (static_cast<int32_t>(positions.size()) < units) {
        XPOS p{XRand() % side, XRand() % side};
        if (!grid.IsValidPos(p) || block.At(p) || grid.GetMoveCost(p.x, p.y, 0) == kImpassable) continue;
        block.At(p) = 1;
        positions.push_back(p);
    }
    XPosList reach;
    size_t listed = 0;
    for (auto _ : state) {
        listed = 0;
        for (const XPOS& p : positions) {
            grid.FindReachableHexes(reach, 0, p, 30, 30, false, &block, true, false);
            listed += reach.size();
        }
        benchmark::DoNotOptimize(reach.data());
    }
    state.counters["cells"] = static_cast<double>(listed);
    state.counters["cells_per_second"] =
        benchmark::Counter(static_cast<double>(listed), benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_ReachListsOfUnits)
    ->ArgNames({"side", "units"})
    ->Args({BenchSize(128, 16), BenchSize(200, 5)})
    ->Args({BenchSize(256, 32), BenchSize(800, 10)})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
