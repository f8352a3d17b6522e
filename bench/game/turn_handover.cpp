// Handing an N-command turn from one copy of a game to the other through the local turn stream:
// the frames written, the main history moved into the previous-turn history, and the frames read
// into the other copy's main history.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/bench_size.h"
#include "model/commands/scripted/money_cmd.h"
#include "model/commands/turns/end_phase_cmd.h"
#include "model/commands/turns/end_turn_cmd.h"
#include "model/game_data.h"
#include "model/game_phases.h"
#include "model/history/history.h"
#include "model/history/turn_handover.h"

namespace {

void FillTurn(XHistory& h, long commands) {
    for (long i = 0; i + 1 < commands; ++i) {
        if (i % 50 == 0) {
            h.Append(std::make_unique<XEndPhaseCmd>(1, 2, 1));
        } else {
            h.Append(std::make_unique<XMoneyCmd>(3, 6, static_cast<int32_t>(i)));
        }
    }
    h.Append(std::make_unique<XEndTurnCmd>(1));
}

void BM_HandOverTurn(benchmark::State& state) {
    const long n = state.range(0);
    XGameData sender;
    XGameData receiver;
    sender.SetModeFlags(kModeHotSeat);
    receiver.SetModeFlags(kModeHotSeat);
    for (auto _ : state) {
        state.PauseTiming();
        sender.GetPreviousHistory().Clear();
        receiver.GetMainHistory().Clear();
        FillTurn(sender.GetMainHistory(), n);
        state.ResumeTiming();
        SendTurn(sender);
        PullSharedCommands(receiver);
        benchmark::DoNotOptimize(receiver.GetMainHistory().Count());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_HandOverTurn)
    ->ArgName("commands")
    ->Arg(BenchSize(50, 5))
    ->Arg(BenchSize(500, 10))
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
