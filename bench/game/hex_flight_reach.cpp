// An aircraft's reach in flights: 60 points a turn over a number of turns (the points in all are
// in the name), on an open 256 x 256 map with a few hostile aura zones. Counter cells_per_second
// counts the listed hexes per second.
#include <benchmark/benchmark.h>

#include "bench/bench_size.h"
#include "core/base/random.h"
#include "model/grid/hex_grid.h"

namespace {

void BM_FlightReach(benchmark::State& state) {
    const auto side = static_cast<int32_t>(BenchSize(256, 32));
    const auto points = static_cast<int32_t>(state.range(0));
    XHexGrid grid;
    grid.Resize(side, side);
    XSrand(6);
    for (int32_t y = 0; y < side; ++y) {
        for (int32_t x = y & 1; x < side; x += 2) grid.SetTerrain(x, y, XRand() % 4 == 0 ? 1 : 2);
    }
    for (int i = 0; i < side / 4; ++i) grid.AddAura(XRand() % side, XRand() % side, 2);
    const XPosList start{{side / 2, side / 2}};
    XPathStepList reach;
    size_t listed = 0;
    for (auto _ : state) {
        grid.ComputeReachableCosts(reach, 6, start, 60, points, false, nullptr, true, false);
        listed = reach.size();
        benchmark::DoNotOptimize(reach.data());
    }
    state.counters["cells"] = static_cast<double>(listed);
    state.counters["cells_per_second"] =
        benchmark::Counter(static_cast<double>(listed), benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_FlightReach)
    ->ArgName("points")
    ->Arg(BenchSize(180, 60))
    ->Arg(BenchSize(720, 120))
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
