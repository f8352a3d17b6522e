// One whole hot-seat turn through the in-game screen's phase flow, on a view that only counts:
// the phase requests run into their begin handlers (the combat phase entered, the empty phases
// skipped), N commands played in the combat phase, the end of the turn with its hand-over, the
// swap of the two sides' games, and the other side's display of the turn applied at once.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/bench_size.h"
#include "bench/counting_view.h"
#include "ingame/game_main.h"
#include "ingame/view/battlefield_view.h"
#include "model/commands/end_phase_cmd.h"
#include "model/commands/money_cmd.h"
#include "model/game_data.h"
#include "model/history/shared_command_streams.h"
#include "model/tests/game_test_support.h"
#include "ui/window_tree.h"
#include "ui/window_tree_host.h"

namespace {

using CycleView = qrvbench::CountingView;

// The screen with the combat phase's begin handler of the playback.
class CycleScreen : public XGameMain {
public:
    int BeginCombatPhase() override {
        EnterPhase(kPhaseCombat);
        AnnouncePhase(kPhaseCombat);
        return 0;
    }
};

// One side of a hot-seat game on a board of four countries, every one neutral.
std::unique_ptr<XGameData> SideGame(int32_t side) {
    auto game = std::make_unique<XGameData>();
    game->SetModeFlags(kModeHotSeat);
    game->SetPhase(kPhaseShowMovement);
    if (side == 2) game->SwapPlayers();
    gametest::SetUpBoard(*game, 40, 20, 3);
    for (int32_t id = 1; id <= 4; ++id) {
        XCountry* c = gametest::AddCountry(*game, id, (id - 1) * 10, 0, id * 10 - 1, 19, XPOS{(id - 1) * 10 + 4, 8});
        c->allianceSide = 0;
        c->bank = 0;
        c->totalRevenue = 0;
        c->guerillaMoney = 0;
    }
    gametest::RebuildHexLists(*game);
    return game;
}

// The phase requests pending in the running game, into their begin handlers.
void RunRequests(XGameMain& screen) {
    for (int guard = 0; guard < 20; ++guard) {
        XGameData* game = screen.GetGame();
        auto* request = game ? dynamic_cast<XEndPhaseCmd*>(game->GetMainHistory().GetCurrent()) : nullptr;
        if (!request || request->PhaseLeft() != 0) return;
        const int32_t target = request->PhaseEntered();
        game->GetMainHistory().DropCurrent();
        switch (target) {
            case kPhaseGuerilla:
                screen.BeginGuerillaPhase();
                break;
            case kPhaseCombat:
                screen.BeginCombatPhase();
                break;
            case kPhaseDisclose:
                screen.BeginDisclosePhase();
                break;
            case kPhaseDeployment:
                screen.OnBeginDeployment();
                break;
            case kPhaseEndTurn:
                screen.onBeginEndTurn();
                break;
            default:
                return;
        }
    }
}

void BM_HotSeatTurnCycle(benchmark::State& state) {
    const long commands = state.range(0);
    InstallWindowTree();
    SetScreenSize(1024, 768);
    gametest::InstallUnitTypes();
    EnsureSharedCommandStreams();
    CycleView view;
    SetBattlefieldView(&view);
    auto* screen = new CycleScreen();
    screen->StartGame(SideGame(1), SideGame(2));
    long turns = 0;
    for (auto _ : state) {
        XGameData* game = screen->GetGame();
        state.PauseTiming();
        game->GetPreviousHistory().Clear();
        if (XGameData* other = screen->GetAIGame()) other->GetPreviousHistory().Clear();
        state.ResumeTiming();
        // The side's turn begins after the other side's display.
        game->GetMainHistory().Append(std::make_unique<XEndPhaseCmd>(0, kPhaseGuerilla, game->GetLocalSide()));
        RunRequests(*screen);
        for (long i = 0; i < commands; ++i) {
            screen->AddCommand(std::make_unique<XMoneyCmd>(1, 6, static_cast<int32_t>(i)));
            screen->ApplyPendingCommand();
        }
        screen->OnEndCombat();
        RunRequests(*screen);
        // The other side's display, at once: then its own turn comes.
        XGameData* next = screen->GetGame();
        while (next->GetMainHistory().GetCurrent()) screen->ApplyPendingCommand();
        next->GetMainHistory().AppendTo(next->GetPreviousHistory(), false, false);
        ++turns;
    }
    state.SetItemsProcessed(turns);
    state.counters["view_events_per_turn"] = static_cast<double>(view.events) / static_cast<double>(turns ? turns : 1);
    XGameMain::CloseCurrent();
    screen->Destroy();
    SetBattlefieldView(nullptr);
    ReleaseWindowTree();
}

const long kFewCommands = BenchSize(20, 2);
const long kManyCommands = BenchSize(500, 4);

BENCHMARK(BM_HotSeatTurnCycle)->ArgName("commands")->Arg(kFewCommands)->Arg(kManyCommands)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
