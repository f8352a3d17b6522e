// Reading and redoing long histories: a history as a saved game holds it, and the rebuild after an
// undo in one phase, where failing commands are dropped; and a history holding a command of every
// kind the factory makes, as read from frames, redone.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <set>
#include <string>

#include "bench/bench_size.h"
#include "core/base/streams/memory_stream.h"
#include "model/commands/command_types.h"
#include "model/commands/scripted/add_hex_to_country_cmd.h"
#include "model/commands/scripted/alliance_cmd.h"
#include "model/commands/scripted/capital_cmd.h"
#include "model/commands/scripted/change_cap_color_cmd.h"
#include "model/commands/scripted/dumb_setup_cmd.h"
#include "model/commands/scripted/money_cmd.h"
#include "model/commands/scripted/ponton_cmd.h"
#include "model/commands/scripted/power_cmd.h"
#include "model/commands/scripted/region_cmds.h"
#include "model/commands/scripted/reinforcement_cmd.h"
#include "model/commands/scripted/restrict_purchase_cmd.h"
#include "model/commands/scripted/set_unit_name_cmd.h"
#include "model/commands/scripted/strip_countries_cmd.h"
#include "model/commands/scripted/super_weapon_cmd.h"
#include "model/commands/turns/disclose_country_cmd.h"
#include "model/commands/turns/end_phase_cmd.h"
#include "model/commands/turns/end_turn_cmd.h"
#include "model/commands/turns/message_cmd.h"
#include "model/commands/turns/surrender_cmd.h"
#include "model/commands/turns/undo_cmd.h"
#include "model/commands/units/bomb_cmd.h"
#include "model/commands/units/fire_cmd.h"
#include "model/commands/units/move_cmd.h"
#include "model/commands/units/setup_cmd.h"
#include "model/commands/units/transfer_cmd.h"
#include "model/commands/units/transport_cmds.h"
#include "model/game_data.h"
#include "model/history/history.h"
#include "model/tests/game_test_support.h"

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

// The every-kind history plays on a small board of one land country (side 1) with a tank, an
// infantry, a truck and a fighter, facing an enemy infantry and a fighter that do not fall.
constexpr int32_t kTank = 11, kInfantry = 12, kTruck = 13, kFighter = 14, kEnemy = 4201, kEnemyFighter = 4202;

void SetUpKindsGame(XGameData& game) {
    gametest::SetUpBoard(game, 24, 24, 2);
    XCountry* c = gametest::AddCountry(game, 3, 0, 0, 11, 11, {4, 4});
    gametest::AddCountry(game, 4, 12, 0, 23, 11, {16, 4});
    gametest::RebuildHexLists(game);
    c->allianceSide = c->capitalOwnerSide = 1;
    c->disclosed = 1;
    c->bank = 100000;
    const struct {
        int32_t type, id, side;
        XPOS at;
    } units[] = {{1, kTank, 1, {2, 2}},    {0, kInfantry, 1, {6, 6}},       {6, kTruck, 1, {7, 7}},
                 {11, kFighter, 1, {8, 2}}, {13, kEnemy, 2, {2, 10}}, {24, kEnemyFighter, 2, {10, 2}}};
    for (const auto& u : units) {
        XUnit* unit = gametest::AddUnit(game, u.type, u.id, u.at);
        unit->side = u.side;
        unit->hitPoints = 30000;
    }
    game.SetPhase(2);
}

// One command of each kind, with fields a game of this board would send; even and odd rounds go
// back and forth so that moves start where the last round left the units.
void AppendEveryKind(XHistory& h, long round) {
    const bool out = round % 2 == 0;
    const XPOS home{2, 2}, away{2, 6};
    const XPOS from = out ? home : away, to = out ? away : home;
    const int32_t region = 100 + static_cast<int32_t>(round);
    h.Append(std::make_unique<XMoveCmd>(kTank, from, to));
    h.Append(std::make_unique<XFireCmd>(kTank, kEnemy));
    h.Append(std::make_unique<XFire2Cmd>(kInfantry, kEnemy, 0));
    h.Append(std::make_unique<XDumbFireCmd>(kTank, kEnemy, -1));
    h.Append(std::make_unique<XDumbMoveCmd>(kTank, to, from));
    h.Append(std::make_unique<XLoadCmd>(kTruck, kInfantry));
    h.Append(std::make_unique<XReloadCmd>(kTruck, kTruck, kInfantry));
    h.Append(std::make_unique<XUnloadCmd>(kTruck, kInfantry, 6, 6));
    h.Append(std::make_unique<XPowerCmd>(kTank, 1, -1));
    h.Append(std::make_unique<XBombCmd>(kFighter, kEnemyFighter));
    h.Append(std::make_unique<XTransferCmd>(kTruck, kFighter));
    h.Append(std::make_unique<XSetupCmd>(1, 3, 4, 8, 2));
    h.Append(std::make_unique<XDumbSetupCmd>(0, 3, 6, 8, -1, 5000 + static_cast<int32_t>(round)));
    h.Append(std::make_unique<XReinforcementCmd>(8, 8));
    h.Append(std::make_unique<XPontonCmd>(kTruck, XPOS{6, 6}, XPOS{8, 6}, XPOS{10, 6}));
    h.Append(std::make_unique<XSuperWeaponCmd>(2, 10, 2));
    h.Append(std::make_unique<XAddRegionCmd>(region, kTank, 1, 4, 4, 2));
    h.Append(std::make_unique<XDeleteRegionCmd>(region));
    h.Append(std::make_unique<XMoneyCmd>(3, 6, 25));
    h.Append(std::make_unique<XAllianceCmd>(4, 1));
    h.Append(std::make_unique<XDiscloseCountryCmd>(4, 1));
    h.Append(std::make_unique<XChangeCapColorCmd>(3, 1));
    h.Append(std::make_unique<XCmdAddHexToCountry>(3, 12, 12));
    h.Append(std::make_unique<XCmdCapital>(3, 4, 4));
    h.Append(std::make_unique<XCmdRestrictPurchase>(1, 1, 0, 3));
    h.Append(std::make_unique<XCmdSetUnitName>(kTank, "Round " + std::to_string(round), ""));
    h.Append(std::make_unique<XMessageCmd>());
    h.Append(std::make_unique<XMessageCmd2>(std::array<uint8_t, 64>{}, "message " + std::to_string(round)));
    h.Append(CreateCommand(cmdtype::kMessage2Old));
    h.Append(std::make_unique<XCmdStripCountries>());
    h.Append(std::make_unique<XCmdUndo>(kTank, -1));
    h.Append(std::make_unique<XEndPhaseCmd>(2, 5, 1));
    h.Append(std::make_unique<XSurrenderCmd>(3));  // a side nobody plays: the game goes on
    h.Append(std::make_unique<XEndTurnCmd>(1));
}

// Rounds of one command of every kind the factory knows, written and read back so that the redo
// meets what a saved game holds; each redo starts from a fresh copy of the board (not timed).
// Counters: the kinds held (checked against the factory's table) and how many commands applied.
void BM_RedoEveryKind(benchmark::State& state) {
    const long rounds = state.range(0);
    gametest::InstallUnitTypes();
    XGameData sourceGame;
    SetUpKindsGame(sourceGame);
    XHistory source(sourceGame);
    for (long r = 0; r < rounds; ++r) AppendEveryKind(source, r);
    std::set<int32_t> kinds;
    for (const auto& c : source.Commands()) kinds.insert(c->GetTypeId());
    for (int32_t type : cmdtype::kAll) {
        // The old message id is read into the current message command, which holds the new id.
        if (type != cmdtype::kMessage2Old && !kinds.count(type)) {
            state.SkipWithError(("no command of kind " + std::to_string(type)).c_str());
            return;
        }
    }
    const long n = source.Count();
    XMemoryStream frames;
    source.Write(frames);
    // How many apply, counted once on a fresh board.
    long applied = 0;
    {
        XGameData game;
        SetUpKindsGame(game);
        frames.Seek(0, 0);
        game.GetMainHistory().Read(frames, false);
        game.GetMainHistory().MoveToStart();
        while (game.GetMainHistory().GetCurrent()) applied += game.GetMainHistory().RedoNext(false) != 0;
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<XGameData>();
        SetUpKindsGame(*game);
        frames.Seek(0, 0);
        XHistory& h = game->GetMainHistory();
        h.Read(frames, false);
        state.ResumeTiming();
        h.RedoAll(false);
        benchmark::DoNotOptimize(h.Count());
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["kinds"] = static_cast<double>(kinds.size());
    state.counters["applied"] = static_cast<double>(applied);
    state.counters["commands"] = static_cast<double>(n);
}
BENCHMARK(BM_RedoEveryKind)
    ->ArgName("rounds")
    ->Arg(BenchSize(10, 1))
    ->Arg(BenchSize(100, 2))
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
