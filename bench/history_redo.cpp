// Reading and redoing long histories: a 10,000-command history as a saved game holds it, and the
// rebuild after an undo in a 500-command phase, where failing commands are dropped.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/bench_size.h"
#include "core/base/memory_stream.h"
#include "model/commands/end_phase_cmd.h"
#include "model/commands/end_turn_cmd.h"
#include "model/commands/money_cmd.h"
#include "model/game_data.h"
#include "model/history/history.h"

namespace {

XGameData& Game() {
    static XGameData* game = [] {
        auto* g = new XGameData();
        g->GetGrid().Resize(16, 16);
        g->GetCountries().Create(3);
        return g;
    }();
    return *game;
}

void Fill(XHistory& h, long n) {
    for (long i = 0; i < n; ++i) {
        switch (i % 4) {
            case 0:
                h.Append(std::make_unique<XMoneyCmd>(3, 6, static_cast<int32_t>(i)));
                break;
            case 1:
                h.Append(std::make_unique<XMoneyCmd>(4, 6, 1));
                break;  // no such country: fails
            case 2:
                h.Append(std::make_unique<XEndPhaseCmd>(1, 3, 1));
                break;
            default:
                h.Append(std::make_unique<XEndTurnCmd>(1));
                break;
        }
    }
}

void BM_ReadAndRedo(benchmark::State& state) {
    const long n = BenchSize(10000, 40);
    XHistory source(Game());
    Fill(source, n);
    XMemoryStream frames;
    source.Write(frames);
    for (auto _ : state) {
        frames.Seek(0, 0);
        XHistory h(Game());
        h.Read(frames, false);
        h.RedoAll(false);
        benchmark::DoNotOptimize(h.Count());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ReadAndRedo);

void BM_ReplayDroppingFailures(benchmark::State& state) {
    const long n = BenchSize(500, 20);
    for (auto _ : state) {
        state.PauseTiming();
        XHistory h(Game());
        Fill(h, n);
        h.MoveToEnd();
        state.ResumeTiming();
        h.ReplayDroppingFailures();
        benchmark::DoNotOptimize(h.Count());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ReplayDroppingFailures);

}  // namespace

BENCHMARK_MAIN();
