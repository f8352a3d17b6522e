// Writing and reading the replay of a 100-turn game: both histories framed into the packet, the
// scrambled container written through its temporary file, then read, unscrambled and taken apart.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/bench_size.h"
#include "model/commands/end_phase_cmd.h"
#include "model/commands/end_turn_cmd.h"
#include "model/commands/money_cmd.h"
#include "model/game_data.h"
#include "model/history/history.h"
#include "model/history/replay.h"

namespace {

// A game whose histories hold the turns: five phase changes, fourteen payments and an end of turn
// per turn, all but the last turn in the previous-turn history.
void FillGame(XGameData& game, long turns) {
    for (int32_t id = 1; id <= 12; ++id) game.GetStartCountries().Create(id);
    for (long t = 0; t < turns; ++t) {
        XHistory& h = t + 1 < turns ? game.GetPreviousHistory() : game.GetMainHistory();
        const int32_t side = t % 2 == 0 ? 1 : 2;
        for (int32_t phase = 1; phase <= 5; ++phase)
            h.Append(std::make_unique<XEndPhaseCmd>(phase, phase + 1, side));
        for (int32_t i = 0; i < 14; ++i) h.Append(std::make_unique<XMoneyCmd>(1 + i % 12, 6, i));
        h.Append(std::make_unique<XEndTurnCmd>(side));
    }
}

std::string TempReplayPath() {
    return (std::filesystem::temp_directory_path() /
            ("qrv_bench_replay_" + std::to_string(::getpid()) + ".rep"))
        .string();
}

void BM_WriteReplay(benchmark::State& state) {
    XGameData game;
    FillGame(game, BenchSize(100, 2));
    const std::string path = TempReplayPath();
    for (auto _ : state) benchmark::DoNotOptimize(SaveReplay(game, path));
    std::filesystem::remove(path);
}
BENCHMARK(BM_WriteReplay);

void BM_ReadReplay(benchmark::State& state) {
    XGameData game;
    FillGame(game, BenchSize(100, 2));
    const std::string path = TempReplayPath();
    if (!SaveReplay(game, path)) state.SkipWithError("replay not written");
    for (auto _ : state) {
        XReplayRecord record;
        benchmark::DoNotOptimize(ReadReplay(path, record));
        benchmark::DoNotOptimize(record.commands.size());
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_ReadReplay);

}  // namespace

BENCHMARK_MAIN();
