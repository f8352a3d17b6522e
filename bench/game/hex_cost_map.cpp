// A land unit's cost map over a whole map without a budget: every hex is settled once. Beside it,
// in the same process and on the same grid, a textbook Dijkstra (std::priority_queue of
// (cost, cell), a distance per cell, bounds tested per neighbour) over the same costs, checked
// once to give the very same map. Figures are per map; hexes_per_second counts hexes (cells of
// equal parity), and BM_LandCostMapRatio prints baseline time / our time as "ratio".
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "bench/bench_size.h"
#include "bench/game/textbook_dijkstra.h"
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

struct Setup {
    explicit Setup(int32_t side) : start{{side / 2, side / 2}} {
        grid.Resize(side, side);
        FillLand(grid);
    }
    XHexGrid grid;
    XPosList start;
    int64_t hexes() const { return static_cast<int64_t>(grid.GetWidth()) * grid.GetHeight() / 2; }
};

// The baseline over the whole map, without a budget.
void TextbookCostMap(const XHexGrid& grid, XPOS start, std::vector<int32_t>& dist) {
    TextbookDijkstra(grid, start, dist);
}

// Same map from both, or the figures mean nothing.
bool SameMap(Setup& s) {
    XIntGrid ours;
    std::vector<int32_t> theirs;
    s.grid.ComputeCostMap(ours, 0, s.start, 30, kImpassable, false, nullptr);
    TextbookCostMap(s.grid, s.start[0], theirs);
    return std::equal(theirs.begin(), theirs.end(), ours.Data());
}

void BM_LandCostMap(benchmark::State& state) {
    Setup s(static_cast<int32_t>(state.range(0)));
    if (!SameMap(s)) {
        state.SkipWithError("the cost map differs from the textbook search");
        return;
    }
    XIntGrid map;
    for (auto _ : state) {
        s.grid.ComputeCostMap(map, 0, s.start, 30, kImpassable, false, nullptr);
        benchmark::DoNotOptimize(map.Data());
    }
    state.counters["hexes_per_second"] =
        benchmark::Counter(static_cast<double>(s.hexes()), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_LandCostMapTextbook(benchmark::State& state) {
    Setup s(static_cast<int32_t>(state.range(0)));
    std::vector<int32_t> dist;
    for (auto _ : state) {
        TextbookCostMap(s.grid, s.start[0], dist);
        benchmark::DoNotOptimize(dist.data());
    }
    state.counters["hexes_per_second"] =
        benchmark::Counter(static_cast<double>(s.hexes()), benchmark::Counter::kIsIterationInvariantRate);
}

// Both searches alternated map by map, so that machine load hits both alike: the time shown is
// ours, "ratio" the baseline's time over ours (above 1: ours is faster).
void BM_LandCostMapRatio(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Setup s(static_cast<int32_t>(state.range(0)));
    if (!SameMap(s)) {
        state.SkipWithError("the cost map differs from the textbook search");
        return;
    }
    XIntGrid map;
    std::vector<int32_t> dist;
    Clock::duration ours{}, theirs{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        s.grid.ComputeCostMap(map, 0, s.start, 30, kImpassable, false, nullptr);
        benchmark::DoNotOptimize(map.Data());
        const auto t1 = Clock::now();
        state.PauseTiming();
        TextbookCostMap(s.grid, s.start[0], dist);
        benchmark::DoNotOptimize(dist.data());
        theirs += Clock::now() - t1;
        state.ResumeTiming();
        ours += t1 - t0;
    }
    state.counters["ratio"] = ours.count() > 0 ? static_cast<double>(theirs.count()) / ours.count() : 0.0;
}

const long kSmall = BenchSize(128, 8);
const long kLarge = BenchSize(256, 16);

BENCHMARK(BM_LandCostMap)->ArgName("side")->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LandCostMapTextbook)->ArgName("side")->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LandCostMapRatio)->ArgName("side")->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
