// The hover over every hex of the sample planet with its units (cursor kind, unit panel, threat
// marks with the grid shown), and the combat phase's all-units-acted test with the hint refresh
// at 200 units of the local side (target: 2 ms).
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "bench/bench_size.h"
#include "bench/counting_view.h"
#include "core/base/streams/memory_stream.h"
#include "core/base/random.h"
#include "ingame/clicks/click_panels.h"
#include "ingame/game_main.h"
#include "ingame/view/battlefield_view.h"
#include "model/countries/country.h"
#include "model/countries/country_list.h"
#include "model/game_data.h"
#include "model/grid/hex_grid.h"
#include "model/maps/map_description.h"
#include "model/tests/game_test_support.h"
#include "ui/window_tree.h"
#include "ui/window_tree_host.h"
#include "bench/source_root.h"

namespace {

// The view with nothing behind it.
using QuietView = qrvbench::CountingView;

// Panels that keep nothing: the work measured is the screen's own.
class QuietPanels : public XClickPanels {
public:
    // The answers are constants, so the screen takes the same branches on each call: chooser,
    // passengers panel, weapon chooser and chat count as closed, while the right panel counts as
    // shown with its end-phase button active.
    bool IsChooserShown() override { return false; }
    int32_t ChooserCountry() override { return 0; }
    const UNIT* ChosenType() override { return nullptr; }
    void ShowChooserTab(int32_t) override {}
    void SelectChooserType(int32_t) override {}
    void RefreshChooserItems(int32_t, int32_t) override {}
    int32_t ChooserTypeUnderMouse() override { return kNoTypeUnderMouse; }
    bool IsRightPanelShown() override { return true; }
    bool IsEndPhaseButtonActive() override { return true; }
    bool IsMouseInRightPanel() override { return false; }
    void ShowUnitInfo(const XUnit*) override {}
    void ShowUnitTypeInfo(int32_t) override {}
    void ShowCountry(int32_t) override {}
    bool IsPassengersPanelShown() override { return false; }
    void ClosePassengersPanel() override {}
    void RunPassengersPanel(int32_t) override {}
    bool IsWeaponChooserShown() override { return false; }
    void CloseWeaponChooser() override {}
    // Returns at once with the cancelled value, so no modal wait can end up in a measured time.
    int32_t RunWeaponChooser(const XUnit&) override { return kWeaponCancelled; }
    // Clearing restarts the count, so the field holds the hints added since the last clear, not a
    // total over the run.
    void ClearHints() override { hints = 0; }
    void AddHint(const std::wstring&) override { ++hints; }
    void SetHintWidth(int32_t) override {}
    void PlaceHints(int32_t, int32_t) override {}
    bool IsChatShown() override { return false; }
    void ShowUnitHelpPage(int32_t) override {}
    // No entry of the chooser under the mouse; no weapon chosen.
    static constexpr int32_t kNoTypeUnderMouse = 43;
    static constexpr int32_t kWeaponCancelled = -1;
    long hints = 0;
};

// Turns the text map into a stream in memory, loads the game from it and scatters up to the given
// number of units. Returns null when parsing, writing or loading fails; the benchmarks then find
// no game on the screen and skip.
std::unique_ptr<XGameData> SampleGame(long units) {
    // Has to come before the units are made, because the loop below dereferences the unit
    // descriptors directly.
    gametest::InstallUnitTypes();
    auto game = std::make_unique<XGameData>();
    std::ifstream in(BenchSourcePath("content/maps/sample_planet.txt"));
    std::stringstream text;
    text << in.rdbuf();
    XMapDescription map;
    std::string error;
    XMemoryStream stream;
    if (!ParseMapDescription(text.str(), map, error) || !WriteMapStream(map, stream)) return nullptr;
    // Writing leaves the position behind the map's data, so the stream is rewound before the
    // loader reads it.
    stream.Seek(0, 0);
    if (!game->LoadMap("sample_planet.map", nullptr, true, &stream)) return nullptr;
    game->SetPhase(2);
    // A fixed seed repeats the same sequence of positions, which keeps runs comparable.
    XSrand(7);
    const XHexGrid& grid = game->GetGrid();
    for (long i = 0; i < units; ++i) {
        // Every fourth unit goes to side 2: i = 0, 1, 2 get ids 1, 2, 3 on side 1, and i = 3 gets
        // id 4100 on side 2. Of 200 units, 150 are side 1's.
        const int32_t side = (i % 4 == 3) ? 2 : 1;
        const int32_t id = static_cast<int32_t>(side == 1 ? 1 + i : 4097 + i);
        auto unit = std::make_unique<XUnit>(*GetUnitDesc(side == 1 ? 0 : 13), id, game.get());
        // A unit that finds no hex in 50 tries is freed at the end of its pass, so the game may
        // hold fewer units than asked for.
        for (int tries = 0; tries < 50; ++tries) {
            const int32_t x = static_cast<int32_t>(XRand() % static_cast<uint32_t>(grid.GetWidth()));
            const int32_t y = static_cast<int32_t>(XRand() % static_cast<uint32_t>(grid.GetHeight()));
            // The validity test comes first, so the unit and terrain lookups see only valid hexes.
            // A rejected hex uses up one try.
            if (!grid.IsValidHex(x, y) || game->GetUnitAt(XPOS(x, y)) || grid.GetTerrainAt(XPOS(x, y)) == 1) continue;
            unit->side = side;
            unit->hitPoints = unit->type.HP;
            unit->movesLeft = unit->type.MP;
            // The raw pointer is taken before the move, which leaves the unique_ptr empty; the
            // unit is placed once the store owns it.
            XUnit* placed = unit.get();
            game->GetUnitStore().Add(std::move(unit));
            placed->MoveTo(x, y);
            break;
        }
    }
    return game;
}

// Sets up the window tree, view and panels before the screen that uses them.
struct BenchScreen {
    explicit BenchScreen(long units) {
        InstallWindowTree();
        SetScreenSize(1024, 768);
        SetBattlefieldView(&view);
        SetClickPanels(&panels);
        screen = new XGameMain();
        screen->SetGame(SampleGame(units));
    }
    // The screen goes first, while view and panels are still installed; both are unhooked before
    // the members they point to are destroyed.
    ~BenchScreen() {
        XGameMain::CloseCurrent();
        screen->Destroy();
        SetClickPanels(nullptr);
        SetBattlefieldView(nullptr);
        ReleaseWindowTree();
    }
    QuietView view;
    QuietPanels panels;
    XGameMain* screen = nullptr;
};

void BM_HoverEveryHex(benchmark::State& state) {
    BenchScreen bench(state.range(0));
    XGameData* game = bench.screen->GetGame();
    if (!game) {
        state.SkipWithError("sample planet not loaded");
        return;
    }
    // Id 1 is the first unit made, on side 1.
    bench.screen->SelectUnit(1, -1);
    const XHexGrid& grid = game->GetGrid();
    long hexes = 0;
    for (auto _ : state) {
        // Column and row share their parity: row 0 visits x = 0, 2, 4 and row 1 visits x = 1, 3,
        // 5. Invalid hexes are not filtered out here.
        for (int32_t y = 0; y < grid.GetHeight(); ++y)
            for (int32_t x = y & 1; x < grid.GetWidth(); x += 2) {
                bench.screen->OnMapHover(x, y);
                ++hexes;
            }
    }
    // The total over all iterations, so the report's rate is hexes hovered per second.
    state.SetItemsProcessed(hexes);
}

void BM_AllUnitsActedWithHints(benchmark::State& state) {
    BenchScreen bench(state.range(0));
    if (!bench.screen->GetGame()) {
        state.SkipWithError("sample planet not loaded");
        return;
    }
    bench.screen->SelectUnit(1, -1);
    for (auto _ : state) {
        // Keeps the compiler from dropping the call, as its result is otherwise unused.
        benchmark::DoNotOptimize(bench.screen->AllUnitsActed());
        bench.screen->OnUpdate();
    }
    state.counters["hints"] = static_cast<double>(bench.panels.hints);
}

// The second size is the smoke run's: 8 units, 6 on side 1 and 2 on side 2. These constants must
// stay above the registrations, which read them during static initialisation in the order written.
const long kHoverUnits = BenchSize(60, 8);
const long kActUnits = BenchSize(200, 8);

BENCHMARK(BM_HoverEveryHex)->ArgName("units")->Arg(kHoverUnits)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllUnitsActedWithHints)->ArgName("units")->Arg(kActUnits)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
