// The sample hot-seat game through the in-game screen's own playback, on the null window with a
// view that only counts:
// - one whole hot-seat turn: side 1's display of nothing, its phases begun by the playback (the
//   empty ones skipped), N commands played in the combat phase, the obliged first disclosure with
//   its purchases, the phases ended as the player ends them, the end of the turn with the
//   automatic save and the swap of the two sides' games, and side 2's display of the turn, frame
//   by frame, up to the start of side 2's own turn;
// - the skip of side 2's display of a turn of N commands (onSkipMovement).
// Each iteration starts a new game from the scenario (not timed).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/bench_size.h"
#include "bench/counting_view.h"
#include "bench/sample_hot_seat.h"
#include "core/base/engine_time.h"
#include "core/base/user_data/user_folders.h"
#include "ingame/game_main.h"
#include "ingame/pipeline/pipeline_room.h"
#include "ingame/tests/disclosure_purchase.h"
#include "ingame/view/battlefield_view.h"
#include "model/commands/scripted/money_cmd.h"
#include "model/commands/turns/disclose_country_cmd.h"
#include "model/game_data.h"
#include "ui/window_tree.h"
#include "ui/window_tree_host.h"

namespace {

using CycleView = qrvbench::CountingView;

bool gBenchFailed = false;
void Fail(benchmark::State& state, const char* why) {
    gBenchFailed = true;
    state.SkipWithError(why);
}

// Engine time of one frame: long enough that the display's pauses never hold a command back.
constexpr float kFrameSeconds = 1.0f;
constexpr int kMaxFrames = 5000;

// The screen over a new game of the scenario, as the game start hands it over. The user data
// folder is the scratch folder, so that the automatic save goes there.
struct CycleBench {
    CycleBench() {
        InstallWindowTree();
        SetScreenSize(1024, 768);
        SetBattlefieldView(&view);
        savedUserDataDir = gUserDataDir;
        gUserDataDir = sample.Folder().string();
    }
    ~CycleBench() {
        Close();
        gUserDataDir = savedUserDataDir;
        SetBattlefieldView(nullptr);
        ReleaseWindowTree();
    }

    bool NewGame() {
        Close();
        std::unique_ptr<XGameData> game, other;
        if (!sample.Start(game, other)) return false;
        screen = new XGameMain();
        first = game.get();
        second = other.get();
        screen->StartGame(std::move(game), std::move(other));
        return true;
    }
    void Close() {
        if (!screen) return;
        XGameMain::CloseCurrent();
        screen->Destroy();
        screen = nullptr;
    }

    // Whether the running game waits for its player to end the phase.
    bool WaitsForPlayer() const {
        XGameData* game = screen->GetGame();
        if (!game || game->GetMainHistory().GetCurrent()) return false;
        const int32_t phase = game->GetPhase();
        return phase == kPhaseGuerilla || phase == kPhaseCombat || phase == kPhaseDeployment ||
               phase == kPhaseDisclose;
    }
    // Frames of the playback until the game waits for its player; false when it never does.
    bool RunUntilPlayerMoves() {
        for (int frame = 0; frame < kMaxFrames; ++frame) {
            if (WaitsForPlayer()) return true;
            if (!screen->GetGame()) return false;
            gEngineTime += kFrameSeconds;
            screen->Pipeline().PlayReceivedTurn();
        }
        return false;
    }
    void Frames(int n) {
        for (int frame = 0; frame < n; ++frame) {
            gEngineTime += kFrameSeconds;
            screen->Pipeline().PlayReceivedTurn();
        }
    }
    // The obliged first disclosure, as the player's click makes it, and its money spent.
    bool DiscloseAndSpend() {
        XGameData& game = *screen->GetGame();
        XCountryPtrList allies;
        game.CollectSecretAllies(allies);
        if (allies.empty() || game.GetObligedDisclosures() == 0) return true;
        XCountry& ally = *allies.front();
        screen->AddCommand(std::make_unique<XDiscloseCountryCmd>(ally.id, game.GetLocalSide()));
        Frames(2);
        return ingametest::SpendDisclosureMoney(*screen, ally, [this] { Frames(2); });
    }
    int EndPhase() {
        switch (screen->GetGame()->GetPhase()) {
            case kPhaseGuerilla:
                return screen->EndGuerillaPhase();
            case kPhaseCombat:
                return screen->OnEndCombat();
            case kPhaseDeployment:
                return screen->EndDeploymentPhase();
            case kPhaseDisclose:
                return screen->EndDisclosePhase();
            default:
                return 0;
        }
    }
    // Side 1's turn up to the swap, with the commands played in its combat phase; false when the
    // game got stuck.
    bool PlaySideOne(long commands) {
        if (!RunUntilPlayerMoves()) return false;
        for (int guard = 0; guard < 10 && screen->GetGame() == first; ++guard) {
            if (first->GetPhase() == kPhaseCombat) {
                for (long i = 0; i < commands; ++i) {
                    screen->AddCommand(std::make_unique<XMoneyCmd>(1, 6, static_cast<int32_t>(i)));
                    screen->Pipeline().PlayReceivedTurn();
                }
            }
            if (first->GetPhase() == kPhaseDisclose && !DiscloseAndSpend()) return false;
            if (EndPhase() != 1) return false;
            for (int frame = 0; frame < kMaxFrames && screen->GetGame() == first && !WaitsForPlayer();
                 ++frame) {
                gEngineTime += kFrameSeconds;
                screen->Pipeline().PlayReceivedTurn();
            }
        }
        return screen->GetGame() == second;
    }

    qrvbench::SampleHotSeat sample;
    CycleView view;
    XGameMain* screen = nullptr;
    std::string savedUserDataDir;
    XGameData* first = nullptr;
    XGameData* second = nullptr;
};

void BM_HotSeatTurnCycle(benchmark::State& state) {
    const long commands = state.range(0);
    CycleBench bench;
    if (!bench.sample.Ready()) {
        Fail(state, "the sample hot-seat game cannot be built");
        return;
    }
    long turns = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const bool started = bench.NewGame();
        state.ResumeTiming();
        if (!started || !bench.PlaySideOne(commands) || !bench.RunUntilPlayerMoves()) {
            Fail(state, "the turn did not reach the other side's own turn");
            break;
        }
        ++turns;
    }
    state.SetItemsProcessed(turns);
    state.counters["view_events_per_turn"] =
        static_cast<double>(bench.view.events) / static_cast<double>(turns ? turns : 1);
}

void BM_SkipMovement(benchmark::State& state) {
    const long commands = state.range(0);
    CycleBench bench;
    if (!bench.sample.Ready()) {
        Fail(state, "the sample hot-seat game cannot be built");
        return;
    }
    long skipped = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const bool ready = bench.NewGame() && bench.PlaySideOne(commands);
        const int32_t pending = ready ? bench.second->GetMainHistory().Count() : 0;
        state.ResumeTiming();
        if (!ready || pending < commands) {
            Fail(state, "side 1's turn was not handed to side 2");
            break;
        }
        bench.screen->onSkipMovement();
        if (bench.second->GetMainHistory().GetCurrent()) {
            Fail(state, "the skip left commands unapplied");
            break;
        }
        skipped += pending;
    }
    state.SetItemsProcessed(skipped);
}

const long kFewCommands = BenchSize(20, 2);
const long kManyCommands = BenchSize(500, 4);
// Each iteration builds a new game from the scenario, which takes far longer than what is timed.
const long kIterations = BenchSize(20, 1);

BENCHMARK(BM_HotSeatTurnCycle)
    ->ArgName("commands")
    ->Arg(kFewCommands)
    ->Arg(kManyCommands)
    ->Iterations(kIterations)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SkipMovement)
    ->ArgName("commands")
    ->Arg(kManyCommands)
    ->Iterations(kIterations)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

// The test suite's smoke run fails when a benchmark could not play its game.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return gBenchFailed ? 1 : 0;
}
