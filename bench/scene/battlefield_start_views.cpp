// The rebuild of every unit model when a game starts or a view is corrected: N units of both
// sides, a quarter of them carried by transports that fired in the combat phase, queued with what
// depends on them, sorted, merged and played into a view that counts the events (no scene).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/bench_size.h"
#include "bench/counting_view.h"
#include "core/base/random.h"
#include "ingame/board/board_room.h"
#include "ingame/game_main.h"
#include "ingame/view/battlefield_view.h"
#include "model/commands/turns/end_phase_cmd.h"
#include "model/commands/units/fire_cmd.h"
#include "model/game_data.h"
#include "model/tests/game_test_support.h"
#include "ui/window_tree.h"
#include "ui/window_tree_host.h"

namespace {

// The screen's view with nothing behind it: the events are only counted.
using CountingView = qrvbench::CountingView;

// N units on the 256 x 256 grid of a bare game; every fourth rides a transport of its side, and
// the transports' passengers fired at units of the other side.
std::unique_ptr<XGameData> ArmyGame(long units) {
    gametest::InstallUnitTypes();
    auto game = std::make_unique<XGameData>();
    XHistory& history = game->GetMainHistory();
    history.Append(std::make_unique<XEndPhaseCmd>(1, 2, 1));
    XSrand(31);
    XUnit* transport = nullptr;
    for (long i = 0; i < units; ++i) {
        const int32_t side = (i % 2) ? 2 : 1;
        const int32_t id = static_cast<int32_t>(side == 1 ? 1 + i / 2 : 4097 + i / 2);
        const int32_t type = (i % 8 == 0) ? 6 : (side == 1 ? 0 : 13);
        auto unit = std::make_unique<XUnit>(*GetUnitDesc(type), id, game.get());
        unit->side = side;
        unit->hitPoints = unit->type.HP;
        unit->SetPosition(XRand() % 256, XRand() % 256);
        XUnit* placed = unit.get();
        game->GetUnitStore().Add(std::move(unit));
        if (type == 6) {
            transport = placed;
        } else if (transport && i % 4 == 1 && transport->HasFreeCargoSlot()) {
            transport->AddCargo(placed->id);
            placed->baseId = transport->id;
            placed->carried = 1;
            history.Append(std::make_unique<XFireCmd>(placed->id, side == 1 ? 4097 : 1));
        }
    }
    history.MoveToEnd();
    return game;
}

void BM_RefreshAllUnitViews(benchmark::State& state) {
    InstallWindowTree();
    SetScreenSize(1024, 768);
    CountingView view;
    SetBattlefieldView(&view);
    auto* screen = new XGameMain();
    screen->SetGame(ArmyGame(state.range(0)));
    for (auto _ : state) screen->Board().RefreshAllUnitViews();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["events_per_rebuild"] = static_cast<double>(view.events) / static_cast<double>(state.iterations());
    // The screen has no parent that would let it go.
    XGameMain::CloseCurrent();
    screen->Destroy();
    SetBattlefieldView(nullptr);
    ReleaseWindowTree();
}

const long kSmall = BenchSize(200, 8);
const long kLarge = BenchSize(4000, 16);

BENCHMARK(BM_RefreshAllUnitViews)->ArgName("units")->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
