// A land unit's cost map over a whole map without a budget: every hex is settled once. Counter
// cells_per_second counts the grid's cells (both parities) per second.
#include <benchmark/benchmark.h>

#include "bench/bench_size.h"
#include "core/base/random.h"
#include "model/grid/hex_grid.h"

namespace {

// Land of the terrains a land unit crosses, with a tenth of the hexes water.
void FillLand(XHexGrid& grid) {
    const int32_t land[] = {0, 2, 3, 4, 6, 7, 8, 9, 12};
    XSrand(4);
    for (int32_t y = 0; y < grid.GetHeight(); ++y) {
        for (int32_t x = y & 1; x < grid.GetWidth(); x += 2) {
            grid.SetTerrain(x, y, XRand() % 10 == 0 ? 1 : land[XRand() % 9]);
        }
    }
}

void BM_LandCostMap(benchmark::State& state) {
    const auto side = static_cast<int32_t>(state.range(0));
    XHexGrid grid;
    grid.Resize(side, side);
    FillLand(grid);
    const XPosList start{{side / 2, side / 2}};
    XIntGrid map;
    for (auto _ : state) {
        grid.ComputeCostMap(map, 0, start, 30, kImpassable, false, nullptr);
        benchmark::DoNotOptimize(map.Data());
    }
    state.counters["cells_per_second"] =
        benchmark::Counter(static_cast<double>(side) * side, benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_LandCostMap)->Arg(BenchSize(128, 16))->Arg(BenchSize(256, 16))->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
