// Writing and reading the replay of a played game: the sample hot-seat scenario, set up through
// the scripting layer as the game does, then played for N turns through commands with each turn
// handed between the two copies: every unit of the side moves towards the nearest enemy unit and
// fires at the nearest one it can (units in contact step sideways). Units keep the scenario's types and places; their hit points
// are raised once after the set-up so that both armies last all N turns and every turn has its
// fires. The game's own SaveReplay writes the file (both histories in the packet, the scrambled
// container through its temporary file); the reader takes it apart. Watching a replay costs more
// than reading it: the replay's game is built (map and start countries) and every command of the
// game redone, and the units it ends with are checked against the played game's. Counters: the
// commands in the replay, and how many moves and fires applied.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <array>
#include <climits>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_size.h"
#include "bench/source_root.h"
#include "model/commands/turns/end_phase_cmd.h"
#include "model/commands/turns/end_turn_cmd.h"
#include "model/commands/units/fire_cmd.h"
#include "model/commands/units/move_cmd.h"
#include "model/game_data.h"
#include "model/games/local_game.h"
#include "model/grid/hex_distance.h"
#include "model/history/history.h"
#include "model/history/replay.h"
#include "model/history/shared_command_streams.h"
#include "model/history/turn_handover.h"
#include "script/tests/sample_planet_game.h"

namespace {

// A case that could not run, or whose replay did not end where the game did, fails the process,
// so that the test suite's smoke run sees it.
bool gCaseFailed = false;

void Fail(benchmark::State& state, const char* why) {
    gCaseFailed = true;
    state.SkipWithError(why);
}

struct PlayedGame {
    std::unique_ptr<XGameData> game;
    std::unique_ptr<XGameData> copy;
    long commands = 0, moves = 0, fires = 0;
    // The commands of the set-up, after which the hit points were raised.
    long setupCommands = 0;
    bool ok = false;
};

// The game folder the scenario is read from: the sample scenarios, the units script and the
// sample planet's map, written below a scratch folder once per process.
class ScenarioFolder {
public:
    ScenarioFolder()
        : dir_(std::filesystem::temp_directory_path() / ("qrv_bench_scenario_" + std::to_string(::getpid()))) {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
        std::filesystem::create_directories(dir_, ec);
        planet_ = std::make_unique<qrvtest::SamplePlanetGame>(BenchSourcePath("content"), dir_);
    }
    ~ScenarioFolder() {
        planet_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    bool ok() const { return planet_->Ready(); }

private:
    std::filesystem::path dir_;
    std::unique_ptr<qrvtest::SamplePlanetGame> planet_;
};

ScenarioFolder& Folder() {
    static ScenarioFolder folder;
    return folder;
}

std::vector<XUnit*> UnitsOfSide(XGameData& g, int32_t side) {
    std::vector<XUnit*> units;
    for (const auto& [id, u] : g.GetUnitStore().Units()) {
        if (u->side == side) units.push_back(u.get());
    }
    return units;
}

int32_t DistanceToNearest(XPOS p, const std::vector<XUnit*>& enemies) {
    int32_t best = INT_MAX;
    for (const XUnit* e : enemies) best = std::min(best, HexDistanceBetween(p, e->pos));
    return best;
}

// One side's turn on its copy: the phases of a turn, and in the combat phase every unit's move
// and fire.
void PlaySideTurn(XGameData& g, PlayedGame& played) {
    const int32_t side = g.GetLocalSide();
    XHistory& h = g.GetMainHistory();
    h.AddAndApply(std::make_unique<XEndPhaseCmd>(7, 1, side), false);
    h.AddAndApply(std::make_unique<XEndPhaseCmd>(1, 2, side), false);
    g.SetPhase(2);
    const std::vector<XUnit*> enemies = UnitsOfSide(g, 3 - side);
    XPosList reach;
    for (XUnit* unit : UnitsOfSide(g, side)) {
        const int32_t id = unit->id;
        g.FindReachableHexes(reach, *unit, nullptr, 1, false);
        const XPOS from = unit->pos;
        // The hex nearest the enemy; a unit already as near as it can get steps sideways to a
        // hex just as near, as units in contact jockey for position.
        XPOS to = from;
        int32_t best = INT_MAX;
        for (const XPOS& p : reach) {
            if (p == from || g.GetUnitAt(p) || !g.IsMoveValid(p, *unit)) continue;
            const int32_t d = DistanceToNearest(p, enemies);
            if (d < best) {
                best = d;
                to = p;
            }
        }
        if (best > DistanceToNearest(from, enemies)) to = from;
        if (!(to == from)) played.moves += h.AddAndApply(std::make_unique<XMoveCmd>(id, from, to), false) == 1;
        XUnit* moved = g.GetUnit(id);
        if (!moved) continue;
        const XUnit* target = nullptr;
        for (const XUnit* e : enemies) {
            if (!g.CanFire(*moved, *e)) continue;
            if (!target || HexDistanceBetween(moved->pos, e->pos) < HexDistanceBetween(moved->pos, target->pos))
                target = e;
        }
        if (target) played.fires += h.AddAndApply(std::make_unique<XFireCmd>(id, target->id), false) == 1;
    }
    h.AddAndApply(std::make_unique<XEndPhaseCmd>(2, 5, side), false);
    h.AddAndApply(std::make_unique<XEndPhaseCmd>(5, 4, side), false);
    h.AddAndApply(std::make_unique<XEndPhaseCmd>(4, 6, side), false);
    h.AddAndApply(std::make_unique<XEndTurnCmd>(side), false);
    g.SetPhase(7);
}

// The other copy takes the turn and plays it, then keeps it as the previous turn.
bool ReceiveTurn(XGameData& g) {
    if (PullSharedCommands(g) != 1) return false;
    g.GetMainHistory().RedoToEnd(false);
    g.GetMainHistory().AppendTo(g.GetPreviousHistory(), false, false);
    return true;
}

void RaiseHitPoints(XGameData& g) {
    for (const auto& [id, u] : g.GetUnitStore().Units()) u->hitPoints = 30000;
}

// Every unit's place, hit points and side by id.
std::map<int32_t, std::array<int32_t, 4>> UnitsOf(const XGameData& g) {
    std::map<int32_t, std::array<int32_t, 4>> units;
    for (const auto& [id, u] : g.GetUnitStore().Units()) units[id] = {u->pos.x, u->pos.y, u->hitPoints, u->side};
    return units;
}

void PlayReplayGame(PlayedGame& played, long turns) {
    if (!Folder().ok()) return;
    XLocalGameOptions options;
    options.modeFlags = kModeHotSeat;
    options.localFaction = 1;
    options.runScript = true;
    if (!StartLocalGame(played.game, played.copy, "hotseat.scl", options) || !played.game || !played.copy ||
        !played.game->IsReady() || !played.copy->IsReady())
        return;
    played.setupCommands = played.game->GetPreviousHistory().Count() + played.game->GetMainHistory().Count();
    for (XGameData* g : {played.game.get(), played.copy.get()}) RaiseHitPoints(*g);
    for (long t = 0; t < turns; ++t) {
        PlaySideTurn(*played.game, played);
        if (SendTurn(*played.game) != 1 || !ReceiveTurn(*played.copy)) return;
        PlaySideTurn(*played.copy, played);
        if (SendTurn(*played.copy) != 1 || !ReceiveTurn(*played.game)) return;
    }
    played.commands = played.game->GetPreviousHistory().Count() + played.game->GetMainHistory().Count();
    played.ok = true;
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

std::string TempReplayPath() {
    return (std::filesystem::temp_directory_path() /
            ("qrv_bench_replay_" + std::to_string(::getpid()) + ".rep"))
        .string();
}

void BM_WriteReplay(benchmark::State& state) {
    PlayedGame& played = Played(state.range(0));
    if (!played.ok) {
        Fail(state, "the sample scenario could not be played");
        return;
    }
    const std::string path = TempReplayPath();
    for (auto _ : state) benchmark::DoNotOptimize(SaveReplay(*played.game, path));
    std::filesystem::remove(path);
    Report(state, played);
}

void BM_ReadReplay(benchmark::State& state) {
    PlayedGame& played = Played(state.range(0));
    if (!played.ok) {
        Fail(state, "the sample scenario could not be played");
        return;
    }
    const std::string path = TempReplayPath();
    if (!SaveReplay(*played.game, path)) {
        Fail(state, "replay not written");
        return;
    }
    size_t commandBytes = 0;
    for (auto _ : state) {
        XReplayRecord record;
        if (!ReadReplay(path, record)) {
            Fail(state, "replay not read");
            break;
        }
        commandBytes = record.commands.size();
        benchmark::DoNotOptimize(record.commands.data());
    }
    std::filesystem::remove(path);
    Report(state, played);
    state.counters["command_bytes"] = static_cast<double>(commandBytes);
}

// What watching the replay does before its first frame and while it runs: the file read, the game
// built from it and every command redone (the hit points raised after the set-up as the played
// game raised them).
void BM_WatchReplay(benchmark::State& state) {
    PlayedGame& played = Played(state.range(0));
    if (!played.ok) {
        Fail(state, "the sample scenario could not be played");
        return;
    }
    const std::string path = TempReplayPath();
    if (!SaveReplay(*played.game, path)) {
        Fail(state, "replay not written");
        return;
    }
    std::unique_ptr<XGameData> replayed;
    for (auto _ : state) {
        XReplayRecord record;
        if (!ReadReplay(path, record)) {
            Fail(state, "replay not read");
            break;
        }
        replayed = BuildReplayGame(record);
        if (!replayed) {
            Fail(state, "the replay's game could not be built");
            break;
        }
        XHistory& history = replayed->GetMainHistory();
        for (long i = 0; i < played.setupCommands; ++i) history.RedoNext(false);
        RaiseHitPoints(*replayed);
        history.RedoToEnd(false);
    }
    std::filesystem::remove(path);
    if (replayed && UnitsOf(*replayed) != UnitsOf(*played.game))
        Fail(state, "the replay did not end with the played game's units");
    Report(state, played);
}

const long kShort = BenchSize(25, 1);
const long kLong = BenchSize(100, 2);

BENCHMARK(BM_WriteReplay)->ArgName("turns")->Arg(kShort)->Arg(kLong)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadReplay)->ArgName("turns")->Arg(kShort)->Arg(kLong)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WatchReplay)->ArgName("turns")->Arg(kShort)->Arg(kLong)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return gCaseFailed ? 1 : 0;
}
