// The minimap's layers on the CPU side, as the renderer's targets receive them: the static layer
// at 256 x 256 (every country's area point by point and its traced outline) for the sample planet
// and for a generated map of 254 countries, and the per-frame layer (unit and capital dots and the
// view's frame) over the sample planet with 60 units.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "bench/bench_size.h"
#include "bench/source_root.h"
#include "core/base/streams/memory_stream.h"
#include "core/render/minimap_layers.h"
#include "ingame/hud/minimap/small_map_layers.h"
#include "model/game_data.h"
#include "model/maps/map_description.h"
#include "model/tests/game_test_support.h"

namespace {

std::unique_ptr<XGameData> SamplePlanet() {
    gametest::InstallUnitTypes();
    auto game = std::make_unique<XGameData>();
    std::ifstream in(BenchSourcePath("content/maps/sample_planet.txt"));
    std::stringstream text;
    text << in.rdbuf();
    XMapDescription map;
    std::string error;
    XMemoryStream stream;
    if (!ParseMapDescription(text.str(), map, error) || !WriteMapStream(map, stream)) return nullptr;
    stream.Seek(0, 0);
    if (!game->LoadMap("sample_planet.map", nullptr, true, &stream)) return nullptr;
    // Every other country held by a side, so that areas are painted.
    game->GetCountries().ForEachCountry([](XCountry& c) {
        c.allianceSide = 1 + c.id % 2;
        c.disclosed = c.id % 3 != 0 ? 1 : 0;
        c.capitalOwnerSide = c.allianceSide;
    });
    return game;
}

// 254 countries of 16 x 16 cells on the full 256 x 256 grid.
std::unique_ptr<XGameData> ManyCountries() {
    gametest::InstallUnitTypes();
    auto game = std::make_unique<XGameData>();
    gametest::SetUpBoard(*game, 256, 256, 3);
    for (int32_t id = 1; id <= 254; ++id) {
        const int32_t bx = (id - 1) % 16 * 16, by = (id - 1) / 16 * 16;
        XCountry* c = gametest::AddCountry(*game, id, bx, by, bx + 15, by + 15, XPOS{bx + 8, by + 8});
        c->allianceSide = 1 + id % 2;
        c->disclosed = 1;
        c->capitalOwnerSide = c->allianceSide;
    }
    gametest::RebuildHexLists(*game);
    return game;
}

void StaticLayer(benchmark::State& state, XGameData& game) {
    const uint32_t side = 256;
    const enMiniMapPlacement placement =
        MiniMapPlacement(side, side, 0, 0, 0, 0, game.GetGrid().GetWidth(), game.GetGrid().GetHeight());
    XCountryPtrList marked;
    if (XCountry* c = game.GetCountry(2)) marked.push_back(c);
    size_t points = 0;
    for (auto _ : state) {
        const std::vector<enMiniMapPoint> fill =
            MiniMapFillPoints(side, side, placement, SmallMapCountries(game, marked));
        const auto strips = MiniMapBorderStrips(placement, SmallMapOutlines(game));
        points = fill.size() + strips.size();
        benchmark::DoNotOptimize(points);
    }
    state.counters["points"] = static_cast<double>(points);
}

void BM_MinimapStaticLayerSamplePlanet(benchmark::State& state) {
    auto game = SamplePlanet();
    if (!game) {
        state.SkipWithError("the sample planet cannot be read");
        return;
    }
    StaticLayer(state, *game);
}

void BM_MinimapStaticLayer254Countries(benchmark::State& state) {
    auto game = ManyCountries();
    StaticLayer(state, *game);
}

void BM_MinimapUnitsLayer(benchmark::State& state) {
    auto game = SamplePlanet();
    if (!game) {
        state.SkipWithError("the sample planet cannot be read");
        return;
    }
    const int32_t units = static_cast<int32_t>(BenchSize(60, 6));
    for (int32_t i = 0; i < units; ++i) {
        XUnit* u = gametest::AddUnit(*game, i % 3 == 0 ? 13 : 1, 100 + i, XPOS{2 * (i % 24), i % 2 + 2 * (i / 24)},
                                     false);
        u->side = 1 + i % 2;
        u->hitPoints = 10;
    }
    const float corners[8] = {10, 4, 20, 4, 22, 14, 8, 14};
    const enMiniMapPlacement placement = MiniMapPlacement(256, 256, 0, 0, 0, 0, 48, 32);
    float time = 0.0f;
    for (auto _ : state) {
        const enMiniMapMarkerPoints points =
            MiniMapMarkerPoints(placement, SmallMapMarkers(*game, corners, 0, 0), time += 0.016f);
        benchmark::DoNotOptimize(points.small.data());
    }
}

BENCHMARK(BM_MinimapStaticLayerSamplePlanet)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MinimapStaticLayer254Countries)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MinimapUnitsLayer)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
