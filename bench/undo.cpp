// Taking moves back with many units: an interactive unit undo and a rewind, each a restore of the
// phase snapshot, a replay of the turn's N commands and the view's reconciliation, with 200 units
// on the board and a view that only counts events.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/bench_size.h"
#include "bench/counting_view.h"
#include "ingame/game_main.h"
#include "ingame/undo_partners.h"
#include "ingame/view/battlefield_view.h"
#include "model/commands/end_phase_cmd.h"
#include "model/commands/move_cmd.h"
#include "model/game_data.h"
#include "model/tests/game_test_support.h"
#include "ui/window_tree.h"
#include "ui/window_tree_host.h"

namespace {

using UndoBenchView = qrvbench::CountingView;

// No camera flights or pauses: only the work of the undo is timed.
class UndoBenchPartners : public XUndoPartners {
public:
    void WaitForCamera(XGameMain&) override {}
    void Delay(XGameMain&, uint32_t) override {}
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
    screen.RestorePhaseSnapshot();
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
    screen->SetUndoPartners(&partners);
    screen->SetGame(UndoBenchGame());
    screen->TakePhaseSnapshot();
    const long commands = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        UndoBenchFillTurn(*screen, commands);
        const int32_t lastUnit = static_cast<int32_t>((commands - 1) % kUndoBenchUnits + 1);
        state.ResumeTiming();
        if (kRewind) {
            screen->RewindPhase(0, true, true);
        } else {
            screen->UndoUnit(lastUnit, nullptr, nullptr, true, true);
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

BENCHMARK(BM_UnitUndo)->ArgName("commands")->Arg(kFew)->Arg(kSome)->Arg(kMany)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rewind)->ArgName("commands")->Arg(kFew)->Arg(kSome)->Arg(kMany)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
