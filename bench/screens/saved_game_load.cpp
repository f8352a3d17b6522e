// Loading a saved game of the sample scenario into the in-game screen (on the toolkit's
// display-less engine): the save read and checked, the games built from the scenario and the
// start countries, every command of the previous turns and of the current turn redone, the
// screen started on the loaded game. Saves of 10, 50 and 100 turns, with the computer player's
// copy of the game (redone as well) and without one.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/bench_size.h"
#include "ingame/tests/saves/saves_test_support.h"

namespace {

// The tests' sample-game set-up, opened and closed by hand around each benchmark.
class SavedGameLoadBench : public savestest::SampleGameFixture {
public:
    void TestBody() override {}
    void Open() { SetUp(); }
    void Close() { TearDown(); }

    // A save of the given number of turns (each side's phases and end of turn) in the mode.
    std::string MakeSave(long turns, int32_t mode) {
        XGameMain* screen = Start("versus_ai.scl", mode, 1);
        if (!screen || !screen->GetGame()) return {};
        XGameData& game = *screen->GetGame();
        XHistory& history = game.GetMainHistory();
        for (long t = 0; t < turns; ++t) {
            const int32_t side = 1 + static_cast<int32_t>(t % 2);
            history.AddAndApply(std::make_unique<XEndPhaseCmd>(7, 1, side), false);
            history.AddAndApply(std::make_unique<XEndPhaseCmd>(1, 2, side), false);
            history.AddAndApply(std::make_unique<XEndPhaseCmd>(2, 6, side), false);
            history.AddAndApply(std::make_unique<XEndTurnCmd>(side), false);
            if (t + 1 < turns) history.AppendTo(game.GetPreviousHistory(), false, false);
        }
        const std::string path = SavePath("bench.svg");
        return screen->WriteSaveGameFile(path) ? path : std::string();
    }

    XGameMain* Screen() const { return gGameMain; }
};

void BM_LoadSavedGame(benchmark::State& state) {
    SavedGameLoadBench bench;
    bench.Open();
    const int32_t mode = state.range(1) != 0 ? kModeSingle : kModeHotSeatNoCopy;
    const std::string path = bench.MakeSave(state.range(0), mode);
    if (path.empty() || !bench.Screen()) {
        state.SkipWithError("the sample game cannot be saved");
        bench.Close();
        return;
    }
    for (auto _ : state) {
        if (!bench.Screen()->LoadSavedGame(path)) {
            state.SkipWithError("the save does not load");
            break;
        }
        benchmark::DoNotOptimize(bench.Screen()->GetGame());
    }
    state.counters["copy"] = bench.Screen()->GetAIGame() ? 1 : 0;
    bench.Close();
}
BENCHMARK(BM_LoadSavedGame)
    ->ArgNames({"turns", "computer"})
    ->Args({BenchSize(10, 2), 0})
    ->Args({BenchSize(50, 2), 0})
    ->Args({BenchSize(100, 2), 0})
    ->Args({BenchSize(10, 2), 1})
    ->Args({BenchSize(50, 2), 1})
    ->Args({BenchSize(100, 2), 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
