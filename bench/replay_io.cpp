// Writing and reading the replay of a played game: two sides of eight units on a 40 x 20 board,
// each side in its turn moving every unit a step forward or back and firing at the unit across, for
// N turns (every command played through the history, so the frames are what a real game leaves:
// moves with their paths, fires, phase ends and turn ends). Both histories go into the packet, the
// scrambled container is written through its temporary file, then read, unscrambled and taken
// apart. Counters: the commands in the replay, and how many moves and fires applied.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "bench/bench_size.h"
#include "core/base/memory_stream.h"
#include "model/commands/end_phase_cmd.h"
#include "model/commands/end_turn_cmd.h"
#include "model/commands/fire_cmd.h"
#include "model/commands/move_cmd.h"
#include "model/game_data.h"
#include "model/history/history.h"
#include "model/history/replay.h"
#include "model/tests/game_test_support.h"

namespace {

constexpr int32_t kUnitsPerSide = 8;
constexpr int32_t kSide1Type = 1;   // tank
constexpr int32_t kSide2Type = 13;  // infantry of the other faction

struct PlayedGame {
    XGameData game;
    long commands = 0, moves = 0, fires = 0;
};

int32_t UnitId(int32_t side, int32_t i) { return side * 1000 + i + 1; }
int32_t Column(int32_t i) { return 4 * i + 2; }

// The rows a side's units stand on: home row and forward row, alternating turn by turn.
int32_t RowOf(int32_t side, bool forward) {
    if (side == 1) return forward ? 6 : 4;
    return forward ? 8 : 10;
}

void SetUpReplayGame(XGameData& game) {
    gametest::InstallUnitTypes();
    gametest::SetUpBoard(game, 40, 20, 2);
    XCountry* red = gametest::AddCountry(game, 3, 0, 0, 39, 7, {0, 0});
    XCountry* green = gametest::AddCountry(game, 4, 0, 8, 39, 19, {0, 18});
    gametest::RebuildHexLists(game);
    red->allianceSide = red->capitalOwnerSide = 1;
    green->allianceSide = green->capitalOwnerSide = 2;
    red->disclosed = green->disclosed = 1;
    red->bank = green->bank = 500;
    for (int32_t id : {3, 4}) game.GetStartCountries().Create(id);
    for (int32_t side = 1; side <= 2; ++side) {
        for (int32_t i = 0; i < kUnitsPerSide; ++i) {
            XUnit* u = gametest::AddUnit(game, side == 1 ? kSide1Type : kSide2Type, UnitId(side, i),
                                         {Column(i), RowOf(side, false)});
            u->side = side;
            u->hitPoints = 30000;  // nobody falls, so every turn has its fires
        }
    }
}

void PlayReplayGame(PlayedGame& played, long turns) {
    XGameData& game = played.game;
    SetUpReplayGame(game);
    XHistory& main = game.GetMainHistory();
    for (long t = 0; t < turns; ++t) {
        for (int32_t side = 1; side <= 2; ++side) {
            const int32_t enemy = 3 - side;
            const bool forward = t % 2 == 0;
            game.SetPhase(2);
            for (int32_t i = 0; i < kUnitsPerSide; ++i) {
                const XPOS from{Column(i), RowOf(side, !forward)};
                const XPOS to{Column(i), RowOf(side, forward)};
                auto move = std::make_unique<XMoveCmd>(UnitId(side, i), from, to);
                auto fire = std::make_unique<XFireCmd>(UnitId(side, i), UnitId(enemy, i));
                // Going forward a unit fires from the front row; going back, before it leaves it.
                if (forward) played.moves += main.AddAndApply(std::move(move), false) == 1;
                played.fires += main.AddAndApply(std::move(fire), false) == 1;
                if (!forward) played.moves += main.AddAndApply(std::move(move), false) == 1;
            }
            main.AddAndApply(std::make_unique<XEndPhaseCmd>(2, 5, side), false);
            main.AddAndApply(std::make_unique<XEndTurnCmd>(side), false);
        }
        // Finished turns move to the previous-turn history, as the turn hand-over leaves them.
        if (t + 1 < turns) main.AppendTo(game.GetPreviousHistory(), false, true);
    }
    played.commands = game.GetPreviousHistory().Count() + main.Count();
}

PlayedGame& Played(long turns) {
    // One game per size, played once: playing is not what is timed.
    static std::map<long, std::unique_ptr<PlayedGame>> games;
    auto& slot = games[turns];
    if (!slot) {
        slot = std::make_unique<PlayedGame>();
        PlayReplayGame(*slot, turns);
    }
    return *slot;
}

void Report(benchmark::State& state, const PlayedGame& played) {
    state.SetItemsProcessed(state.iterations() * played.commands);
    state.counters["commands"] = static_cast<double>(played.commands);
    state.counters["moves"] = static_cast<double>(played.moves);
    state.counters["fires"] = static_cast<double>(played.fires);
}

// What SaveReplay writes for the running game, with the map's name the played game lacks (a
// replay without one is refused when read). Both histories are framed inside the timing.
bool SaveBenchReplay(XGameData& game, const std::string& path) {
    XMemoryStream countries(kDefaultMemoryBlockSize);
    game.GetStartCountries().Write(countries);
    XMemoryStream commands(kDefaultMemoryBlockSize);
    game.GetPreviousHistory().Write(commands);
    game.GetMainHistory().Write(commands);
    return WriteReplay(path, "Twin Capitals", 0, "sample_planet.map", 1, 1, 0, 1, countries, commands, L"Red",
                       L"Green", game.GetModeFlags(), game.GetGameType());
}

std::string TempReplayPath() {
    return (std::filesystem::temp_directory_path() /
            ("qrv_bench_replay_" + std::to_string(::getpid()) + ".rep"))
        .string();
}

void BM_WriteReplay(benchmark::State& state) {
    PlayedGame& played = Played(state.range(0));
    const std::string path = TempReplayPath();
    for (auto _ : state) benchmark::DoNotOptimize(SaveBenchReplay(played.game, path));
    std::filesystem::remove(path);
    Report(state, played);
}

void BM_ReadReplay(benchmark::State& state) {
    PlayedGame& played = Played(state.range(0));
    const std::string path = TempReplayPath();
    if (!SaveBenchReplay(played.game, path)) {
        state.SkipWithError("replay not written");
        return;
    }
    size_t commandBytes = 0;
    for (auto _ : state) {
        XReplayRecord record;
        if (!ReadReplay(path, record)) {
            state.SkipWithError("replay not read");
            break;
        }
        commandBytes = record.commands.size();
        benchmark::DoNotOptimize(record.commands.data());
    }
    std::filesystem::remove(path);
    Report(state, played);
    state.counters["command_bytes"] = static_cast<double>(commandBytes);
}

const long kShort = BenchSize(25, 1);
const long kLong = BenchSize(100, 2);

BENCHMARK(BM_WriteReplay)->ArgName("turns")->Arg(kShort)->Arg(kLong)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadReplay)->ArgName("turns")->Arg(kShort)->Arg(kLong)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
