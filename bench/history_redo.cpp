// Reading and redoing long histories: a history as a saved game holds it, and the rebuild after an
// undo in one phase, where failing commands are dropped; and a history holding every command kind
// the factory makes, as read from frames, redone.
#include <benchmark/benchmark.h>

#include <iterator>
#include <memory>

#include "bench/bench_size.h"
#include "core/base/memory_stream.h"
#include "model/commands/command_types.h"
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
    const long n = state.range(0);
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
BENCHMARK(BM_ReadAndRedo)
    ->ArgName("commands")
    ->Arg(BenchSize(1000, 20))
    ->Arg(BenchSize(10000, 40))
    ->Unit(benchmark::kMicrosecond);

void BM_ReplayDroppingFailures(benchmark::State& state) {
    const long n = state.range(0);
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
BENCHMARK(BM_ReplayDroppingFailures)
    ->ArgName("commands")
    ->Arg(BenchSize(100, 10))
    ->Arg(BenchSize(500, 20))
    ->Unit(benchmark::kMicrosecond);

// Rounds of one command of every kind the factory knows, each as a frame read gives it (fields at
// their defaults), written and read back so that the redo meets what a saved game holds.
void BM_RedoEveryKind(benchmark::State& state) {
    const long rounds = state.range(0);
    XHistory source(Game());
    for (long r = 0; r < rounds; ++r) {
        for (int32_t type : cmdtype::kAll) source.Append(CreateCommand(type));
    }
    const long n = source.Count();
    XMemoryStream frames;
    source.Write(frames);
    int32_t redone = 0;
    for (auto _ : state) {
        state.PauseTiming();
        frames.Seek(0, 0);
        XHistory h(Game());
        h.Read(frames, false);
        state.ResumeTiming();
        h.RedoAll(false);
        redone = h.CountApplied();
        benchmark::DoNotOptimize(redone);
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["kinds"] = static_cast<double>(std::size(cmdtype::kAll));
    // Commands the redo stepped over (an undo is consumed by its redo, so one fewer per round).
    state.counters["redone"] = redone;
}
BENCHMARK(BM_RedoEveryKind)
    ->ArgName("rounds")
    ->Arg(BenchSize(10, 1))
    ->Arg(BenchSize(100, 2))
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
