// A computer turn's worth of reach lists: units on a square map (200 on 128 x 128, 800 on
// 256 x 256; side and units in the name), each listing the hexes it reaches this turn around the
// others. Counter cells_per_second counts the listed hexes per second.
//
// Beside it, in the same process and on the same grid, a textbook bounded Dijkstra
// (std::priority_queue of (cost, cell), a distance per cell of the map reset for every unit,
// blocked hexes skipped, steps over the budget dropped), checked once to list the very same
// hexes. BM_ReachListsRatio prints the baseline's time over ours as "ratio".
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/bench_size.h"
#include "bench/game/textbook_dijkstra.h"
#include "core/base/random.h"
#include "model/grid/hex_grid.h"

namespace {

constexpr int32_t kReachBudget = 30;

struct ReachSetup {
    ReachSetup(int32_t side, int32_t units) : block(side, side, 0) {
        grid.Resize(side, side);
        XSrand(8);
        const int32_t land[] = {0, 2, 4, 6, 7, 9};
        for (int32_t y = 0; y < side; ++y) {
            for (int32_t x = y & 1; x < side; x += 2)
                grid.SetTerrain(x, y, XRand() % 8 == 0 ? 1 : land[XRand() % 6]);
        }
        // The units stand on the map and block each other.
        while (static_cast<int32_t>(positions.size()) < units) {
            XPOS p{XRand() % side, XRand() % side};
            if (!grid.IsValidPos(p) || block.At(p) || grid.GetMoveCost(p.x, p.y, 0) == kImpassable) continue;
            block.At(p) = 1;
            positions.push_back(p);
        }
    }
    XHexGrid grid;
    XByteGrid block;
    XPosList positions;
};

// The baseline within the budget around the other units; it lists every settled hex.
void TextbookReach(const XHexGrid& grid, const XByteGrid& block, XPOS start, std::vector<int32_t>& dist,
                   XPosList& out) {
    TextbookDijkstra(grid, start, dist, &block, kReachBudget, &out);
}

void OurReach(ReachSetup& s, XPOS p, XPosList& out) {
    s.grid.FindReachableHexes(out, 0, p, kReachBudget, kReachBudget, false, &s.block, true, false);
}

bool SameHexes(XPosList a, XPosList b) {
    const auto before = [](const XPOS& l, const XPOS& r) { return l.y != r.y ? l.y < r.y : l.x < r.x; };
    std::sort(a.begin(), a.end(), before);
    std::sort(b.begin(), b.end(), before);
    return a == b;
}

// Every unit's list from both, or the figures mean nothing.
bool SameLists(ReachSetup& s) {
    XPosList ours, theirs;
    std::vector<int32_t> dist;
    for (const XPOS& p : s.positions) {
        OurReach(s, p, ours);
        TextbookReach(s.grid, s.block, p, dist, theirs);
        if (!SameHexes(ours, theirs)) return false;
    }
    return true;
}

void BM_ReachListsOfUnits(benchmark::State& state) {
    ReachSetup s(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
    XPosList reach;
    size_t listed = 0;
    for (auto _ : state) {
        listed = 0;
        for (const XPOS& p : s.positions) {
            OurReach(s, p, reach);
            listed += reach.size();
        }
        benchmark::DoNotOptimize(reach.data());
    }
    state.counters["cells"] = static_cast<double>(listed);
    state.counters["cells_per_second"] =
        benchmark::Counter(static_cast<double>(listed), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ReachListsTextbook(benchmark::State& state) {
    ReachSetup s(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
    XPosList reach;
    std::vector<int32_t> dist;
    size_t listed = 0;
    for (auto _ : state) {
        listed = 0;
        for (const XPOS& p : s.positions) {
            TextbookReach(s.grid, s.block, p, dist, reach);
            listed += reach.size();
        }
        benchmark::DoNotOptimize(reach.data());
    }
    state.counters["cells_per_second"] =
        benchmark::Counter(static_cast<double>(listed), benchmark::Counter::kIsIterationInvariantRate);
}

// Both alternated unit by unit, so that machine load hits both alike: the time shown is ours,
// "ratio" the baseline's time over ours (above 1: ours is faster).
void BM_ReachListsRatio(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    ReachSetup s(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
    if (!SameLists(s)) {
        state.SkipWithError("the reach lists differ from the textbook search");
        return;
    }
    XPosList reach;
    std::vector<int32_t> dist;
    Clock::duration ours{}, theirs{};
    for (auto _ : state) {
        for (const XPOS& p : s.positions) {
            const auto t0 = Clock::now();
            OurReach(s, p, reach);
            benchmark::DoNotOptimize(reach.data());
            const auto t1 = Clock::now();
            TextbookReach(s.grid, s.block, p, dist, reach);
            benchmark::DoNotOptimize(reach.data());
            theirs += Clock::now() - t1;
            ours += t1 - t0;
        }
    }
    state.counters["ratio"] = ours.count() > 0 ? static_cast<double>(theirs.count()) / ours.count() : 0.0;
}

void ReachSizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"side", "units"})
        ->Args({BenchSize(128, 16), BenchSize(200, 5)})
        ->Args({BenchSize(256, 32), BenchSize(800, 10)})
        ->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_ReachListsOfUnits)->Apply(ReachSizes);
BENCHMARK(BM_ReachListsTextbook)->Apply(ReachSizes);
BENCHMARK(BM_ReachListsRatio)->Apply(ReachSizes);

}  // namespace

BENCHMARK_MAIN();
