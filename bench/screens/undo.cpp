// Taking moves back with many units: an interactive unit undo and a rewind of the whole phase, each
// a restore of the phase snapshot, a replay of the turn's commands and the view's reconciliation,
// with 200 units (a rewind that does not leave only the entry into the phase, with every unit back
// home, fails the case):
// - on a bare board with a view that only counts events (the screen's own work);
// - in the sample hot-seat game run by the whole program on the null drawing device, filled up to
//   200 units, where the reconciliation rebuilds the changed units' models in the 3D view.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_size.h"
#include "bench/counting_view.h"
#include "bench/screens/ingame_program.h"
#include "ingame/board/board_room.h"
#include "ingame/game_main.h"
#include "ingame/tests/undo/pass_through_partners.h"
#include "ingame/undo/undo_partners.h"
#include "ingame/undo/undo_room.h"
#include "ingame/view/battlefield_view.h"
#include "model/commands/turns/end_phase_cmd.h"
#include "model/commands/units/move_cmd.h"
#include "model/game_data.h"
#include "model/grid/hex_neighbours.h"
#include "model/tests/game_test_support.h"
#include "ui/window_tree.h"
#include "ui/window_tree_host.h"

namespace {

using UndoBenchView = qrvbench::CountingView;

// A case that could not run, or whose rewind left the phase half taken back, fails the process, so
// that the test suite's smoke run sees it.
bool gCaseFailed = false;

void Fail(benchmark::State& state, const std::string& why) {
    gCaseFailed = true;
    state.SkipWithError(why.c_str());
}

// After a rewind of the whole phase only the entry into the phase is left, and every unit that
// stepped stands at home again.
template <typename Units>
bool RewoundToPhaseStart(XGameData& game, const Units& units) {
    if (game.GetMainHistory().Count() != 1) return false;
    for (const auto& [id, home] : units) {
        const XUnit* unit = game.GetUnit(id);
        if (!unit || !(unit->pos == home)) return false;
    }
    return true;
}

// No camera flights or pauses: only the work of the undo is timed.
class UndoBenchPartners : public undotest::PassThroughPartners {
public:
    void WaitForCamera(XUndoPanels&) override {}
    void Delay(XUndoPanels&, uint32_t) override {}
    bool IsObjectInView(int32_t) override { return true; }
    int32_t ModelOwnerUid(int32_t) override { return 0; }
    bool ModelHex(int32_t, XPOS*) override { return false; }
    void CollectBusyUnitModels(std::vector<int32_t>&) override {}
    void RemoveDynamicGeometry() override {}
};

constexpr long kUndoBenchUnits = 200;

XPOS UndoBenchHome(long i) {
    return XPOS(static_cast<int32_t>(2 * (i % 30)), static_cast<int32_t>(2 * (i / 30)));
}

// 200 units of both sides in even rows of a 64 x 64 board.
std::unique_ptr<XGameData> UndoBenchGame() {
    gametest::InstallUnitTypes();
    auto game = std::make_unique<XGameData>();
    game->SetPhase(kPhaseCombat);
    gametest::SetUpBoard(*game, 64, 64, 2);
    for (long i = 0; i < kUndoBenchUnits; ++i) {
        const int32_t side = (i % 2) ? 2 : 1;
        XUnit* unit = gametest::AddUnit(*game, side == 1 ? 0 : 13, static_cast<int32_t>(i + 1), UndoBenchHome(i));
        unit->side = side;
    }
    return game;
}

// The turn: the entry into combat, then N scripted moves that step units to the odd row below
// their home and back.
void UndoBenchFillTurn(XGameMain& screen, long commands) {
    XGameData& game = *screen.GetGame();
    XHistory& history = game.GetMainHistory();
    history.Clear();
    screen.Undo().RestorePhaseSnapshot();
    history.AddAndApply(std::make_unique<XEndPhaseCmd>(1, kPhaseCombat, 1), false);
    for (long k = 0; k < commands; ++k) {
        const long i = k % kUndoBenchUnits;
        const XPOS home = UndoBenchHome(i);
        const XPOS away(home.x + 1, home.y + 1);
        const bool out = (k / kUndoBenchUnits) % 2 == 0;
        history.AddAndApply(std::make_unique<XDumbMoveCmd>(static_cast<int32_t>(i + 1), out ? home : away,
                                                           out ? away : home),
                            false);
    }
}

template <bool kRewind>
void BM_Undo(benchmark::State& state) {
    InstallWindowTree();
    SetScreenSize(1024, 768);
    UndoBenchView view;
    SetBattlefieldView(&view);
    UndoBenchPartners partners;
    auto* screen = new XGameMain();
    screen->Undo().SetPartners(&partners);
    screen->SetGame(UndoBenchGame());
    screen->TakePhaseSnapshot();
    const long commands = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        UndoBenchFillTurn(*screen, commands);
        const int32_t lastUnit = static_cast<int32_t>((commands - 1) % kUndoBenchUnits + 1);
        state.ResumeTiming();
        if (kRewind) {
            screen->RewindPhase(-1, true, true);
        } else {
            screen->UndoUnit(lastUnit, nullptr, nullptr, true, true);
        }
        if (kRewind) {
            state.PauseTiming();
            std::vector<std::pair<int32_t, XPOS>> homes;
            for (long i = 0; i < std::min(commands, kUndoBenchUnits); ++i)
                homes.emplace_back(static_cast<int32_t>(i + 1), UndoBenchHome(i));
            const bool rewound = RewoundToPhaseStart(*screen->GetGame(), homes);
            state.ResumeTiming();
            if (!rewound) {
                Fail(state, "the rewind did not take the whole phase back");
                break;
            }
        }
    }
    state.counters["commands_left"] = static_cast<double>(screen->GetGame()->GetMainHistory().Count());
    state.counters["events_per_undo"] = static_cast<double>(view.events) / static_cast<double>(state.iterations());
    XGameMain::CloseCurrent();
    screen->Destroy();
    SetBattlefieldView(nullptr);
    ReleaseWindowTree();
}

void BM_UnitUndo(benchmark::State& state) { BM_Undo<false>(state); }
void BM_Rewind(benchmark::State& state) { BM_Undo<true>(state); }

const long kFew = BenchSize(10, 2);
const long kSome = BenchSize(100, 4);
const long kMany = BenchSize(500, 8);

// Turns of 10, 100 and 500 commands, timed in milliseconds.
void TurnSizes(benchmark::internal::Benchmark* b) {
    b->ArgName("commands")->Arg(kFew)->Arg(kSome)->Arg(kMany)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_UnitUndo)->Apply(TurnSizes);
BENCHMARK(BM_Rewind)->Apply(TurnSizes);

// ---- The sample game on the null drawing device ---------------------------------------------------

// The real view is asked about its models; only the camera's flights and the pauses are skipped.
class NoWaitPartners : public undotest::PassThroughPartners {
public:
    void WaitForCamera(XUndoPanels&) override {}
    void Delay(XUndoPanels&, uint32_t) override {}
    bool IsObjectInView(int32_t) override { return true; }
};

// A unit that steps between its hex and a free neighbour reserved for it.
struct Stepper {
    int32_t id = 0;
    XPOS home, away;
};

using HexSet = std::set<std::pair<int32_t, int32_t>>;

bool IsFreeFor(const XGameData& game, const UNIT& type, XPOS hex, const HexSet& taken) {
    const XHexGrid& grid = game.GetGrid();
    return grid.IsValidHex(hex.x, hex.y) && !grid.GetUnitAt(hex.x, hex.y) && !taken.count({hex.x, hex.y}) &&
           XHexGrid::IsPassable(type, grid, hex.x, hex.y);
}

bool IsLandUnitOnTheMap(const XGameData& game, const XUnit& unit) {
    return !unit.carried && unit.GetType() != 99 && unit.GetMoveClass() != 4 && unit.type.transport == 0 &&
           game.GetGrid().IsValidHex(unit.pos.x, unit.pos.y);
}

// Fills the game up to the unit count with land units of both sides in turn, each set up through
// the game's own set-up command on the free hex nearest the middle of the board.
void FillWithUnits(XGameMain& screen, int32_t units, qrvbench::IngameProgram& program) {
    XGameData& game = *screen.GetGame();
    const XHexGrid& grid = game.GetGrid();
    int32_t typeOf[3] = {-1, -1, -1};
    for (const auto& [id, unit] : game.GetUnitStore().Units()) {
        if (!unit || !IsLandUnitOnTheMap(game, *unit) || unit->side < 1 || unit->side > 2) continue;
        if (typeOf[unit->side] < 0) typeOf[unit->side] = unit->GetType();
    }
    const XPOS middle{grid.GetWidth() / 2, grid.GetHeight() / 2};
    for (int32_t side = 1; program.Units() < units; side = 3 - side) {
        if (typeOf[side] < 0) return;
        const UNIT& type = *GetUnitDesc(typeOf[side]);
        XPOS hex{-1, -1};
        int32_t best = 1 << 30;
        for (int32_t y = 0; y < grid.GetHeight(); ++y)
            for (int32_t x = 0; x < grid.GetWidth(); ++x) {
                if (!IsFreeFor(game, type, XPOS{x, y}, {})) continue;
                const int32_t d = HexDistance(x, y, middle.x, middle.y);
                if (d < best) best = d, hex = XPOS{x, y};
            }
        if (!grid.IsValidHex(hex.x, hex.y)) return;
        const int32_t country = game.GetSetupCountry(hex.x, hex.y);
        screen.AddCommand(
            std::make_unique<XDumbSetupCmd>(typeOf[side], country, hex.x, hex.y, -1, game.NextUnitId(side)));
        screen.ApplyPendingCommand();
    }
}

// Land units that stand on a hex with a free neighbour, each given a neighbour of its own.
std::vector<Stepper> FindSteppers(const XGameData& game) {
    std::vector<Stepper> steppers;
    HexSet taken;
    for (const auto& [id, unit] : game.GetUnitStore().Units()) {
        if (!unit || !IsLandUnitOnTheMap(game, *unit)) continue;
        for (int d = 0; d < kHexDirections; ++d) {
            const XPOS n = HexNeighbour(unit->pos, d);
            if (!IsFreeFor(game, unit->type, n, taken)) continue;
            taken.insert({n.x, n.y});
            steppers.push_back(Stepper{id, unit->pos, n});
            break;
        }
    }
    return steppers;
}

// The units on the battlefield; the smoke run keeps to the scenario's own and a few more.
const long kBattlefieldUnits = BenchSize(kUndoBenchUnits, 24);

// The program is brought up once for all the cases on the battlefield and taken down at the end.
struct Battlefield {
    // Frames until nothing is left to play (the models' own scene commands included).
    void Settle() {
        for (int frame = 0; frame < qrvbench::IngameProgram::kSettleFrameLimit && !program.Settled(); ++frame)
            program.Frame();
    }

    qrvbench::IngameProgram program;
    std::vector<Stepper> steppers;
    NoWaitPartners partners;
    std::string error;
    bool started = false;
};

Battlefield* gBattlefield = nullptr;

Battlefield* StartBattlefield() {
    if (gBattlefield) return gBattlefield->started ? gBattlefield : nullptr;
    gBattlefield = new Battlefield();
    Battlefield& b = *gBattlefield;
    if (!b.program.Start(true, &b.error)) return nullptr;
    XGameMain& screen = *gGameMain;
    FillWithUnits(screen, static_cast<int32_t>(kBattlefieldUnits), b.program);
    b.Settle();
    XGameData& game = *screen.GetGame();
    b.steppers = FindSteppers(game);
    if (b.program.Units() < kBattlefieldUnits || b.steppers.empty()) {
        b.error = "the game could not be filled with movable units";
        return nullptr;
    }
    screen.Undo().SetPartners(&b.partners);
    // The set-ups go where a finished turn's commands go, so that each turn starts with an empty
    // main history (a set-up command deleted takes its unit with it).
    game.GetMainHistory().AppendTo(game.GetPreviousHistory(), false, true);
    screen.TakePhaseSnapshot();
    b.started = true;
    return gBattlefield;
}

void StopBattlefield() {
    if (!gBattlefield) return;
    if (gGameMain) gGameMain->Undo().SetPartners(nullptr);
    gBattlefield->program.Stop();
    delete gBattlefield;
    gBattlefield = nullptr;
}

template <bool kRewind>
void BM_UndoOnTheBattlefield(benchmark::State& state) {
    Battlefield* b = StartBattlefield();
    if (!b) {
        Fail(state, gBattlefield ? gBattlefield->error : std::string("no battlefield"));
        return;
    }
    XGameMain& screen = *gGameMain;
    XGameData& game = *screen.GetGame();
    XHistory& history = game.GetMainHistory();
    const long commands = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        // The turn: the entry into combat, then N scripted steps out and back; the view is
        // rebuilt to show it, as it stands once the moves have been played.
        history.Clear();
        screen.Undo().RestorePhaseSnapshot();
        history.AddAndApply(std::make_unique<XEndPhaseCmd>(1, kPhaseCombat, 1), false);
        int32_t lastUnit = 0;
        for (long k = 0; k < commands; ++k) {
            const size_t n = b->steppers.size();
            const Stepper& s = b->steppers[static_cast<size_t>(k) % n];
            const bool out = (static_cast<size_t>(k) / n) % 2 == 0;
            const XPOS from = out ? s.home : s.away;
            const XPOS to = out ? s.away : s.home;
            history.AddAndApply(std::make_unique<XDumbMoveCmd>(s.id, from, to), false);
            lastUnit = s.id;
        }
        screen.Board().RefreshAllUnitViews();
        // The models' own scene commands (their set-up) play out, as they have by the time a
        // player takes a move back.
        b->Settle();
        state.ResumeTiming();
        if (kRewind) {
            screen.RewindPhase(-1, true, true);
        } else {
            screen.UndoUnit(lastUnit, nullptr, nullptr, true, true);
        }
        if (kRewind) {
            state.PauseTiming();
            std::vector<std::pair<int32_t, XPOS>> homes;
            for (size_t i = 0; i < b->steppers.size() && static_cast<long>(i) < commands; ++i)
                homes.emplace_back(b->steppers[i].id, b->steppers[i].home);
            const bool rewound = RewoundToPhaseStart(game, homes);
            state.ResumeTiming();
            if (!rewound) {
                Fail(state, "the rewind did not take the whole phase back");
                break;
            }
        }
    }
    state.counters["units"] = static_cast<double>(b->program.Units());
    state.counters["commands_left"] = static_cast<double>(history.Count());
}

void BM_UnitUndoNullDevice(benchmark::State& state) { BM_UndoOnTheBattlefield<false>(state); }
void BM_RewindNullDevice(benchmark::State& state) { BM_UndoOnTheBattlefield<true>(state); }

BENCHMARK(BM_UnitUndoNullDevice)->Apply(TurnSizes);
BENCHMARK(BM_RewindNullDevice)->Apply(TurnSizes);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    StopBattlefield();
    qrvbench::IngameProgram::ProcessExit();
    return gCaseFailed ? 1 : 0;
}
