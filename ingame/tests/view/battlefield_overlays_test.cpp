// The battlefield overlays on the sample planet: the border strips and territory markers of the
// map's countries, their colours, visibility and pulse, the movement highlight and the surf cut
// into chunks along the shores.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/base/random.h"
#include "ingame/tests/view/view_test_support.h"
#include "ingame/view/battlefield_overlays.h"
#include "model/grid/hex_grid.h"
#include "scene/curves/field_selectors.h"
#include "scene/effects/geometry/geometry_effect.h"
#include "scene/world/object_table.h"

namespace {

using namespace viewtest;
namespace gfx = plat::gfx;

// Adds the map's countries and the overlays under test to the scene of the base fixture. The scene
// holds only a pointer to the countries table, which is a member here and so lives as long as the
// test.
class BattlefieldOverlaysTest : public ViewSceneTest {
protected:
    BattlefieldOverlaysTest() {
        // The result is kept in a field because GoogleTest's ASSERT macros cannot be used in a
        // constructor. Tests that need the countries assert it first.
        countriesLoaded = countries.LoadFromMap("sample_planet.map");
        scene.countries = &countries;
    }
    std::vector<enTransform*> OfKind(int32_t kind) {
        std::vector<enTransform*> found;
        battlefield.world.collectEffectsOfKind(found, kind);
        return found;
    }
    bool InLooseTable(enTransform* node) {
        enObjectTable& loose = battlefield.world.looseTable();
        for (int32_t i = 0; i < loose.count(); ++i) {
            // The table may have holes between its entries, so a slot is checked for one before
            // its node is compared.
            if (!loose.isHole(i) && loose.at(i) == node) return true;
        }
        return false;
    }
    // The countries of the table that have hexes on the grid.
    std::vector<int32_t> CountriesWithHexes() {
        std::vector<int32_t> ids;
        const XHexGrid& grid = *scene.grid;
        // Ids are tried in rising order, so front() of the result is the lowest country that owns
        // a hex.
        for (int32_t id = 1; id <= 254; ++id) {
            if (!countries.Get(id)) continue;
            bool any = false;
            // Only columns with the same parity as the row are hexes: row 3 is read at columns 1,
            // 3, 5 and row 16 at 0, 2, 4. Testing any in both loops ends the scan at the first hex
            // found.
            for (int32_t y = 0; y < grid.GetHeight() && !any; ++y)
                for (int32_t x = y & 1; x < grid.GetWidth() && !any; x += 2) any = grid.GetCountryId(x, y) == id;
            if (any) ids.push_back(id);
        }
        return ids;
    }
    XHighlightMark Mark(int32_t col, int32_t row) {
        XHighlightMark mark;
        // Opaque red, which the highlight test later looks for in the material.
        mark.colour[0] = mark.colour[3] = 1.0f;
        mark.point = HexCentre(col, row);
        return mark;
    }

    XCountryList countries;
    bool countriesLoaded = false;
    XBattlefieldOverlays overlays{&hooks};
};

// first and last are inclusive point indices, and a chunk begins on the point where the one before
// it ended, so the surf has no gap. A chunk spans four segments and the last one takes the rest.
// With 20 points there are 19 segments: chunks start at 0, 4, 8 and 12, and the last runs seven
// segments to 19 instead of leaving a short piece of three.
TEST(SurfChunks, ShoreLinesAreCutInChunksSharingTheirEnds) {
    struct Case {
        size_t points;
        std::vector<std::pair<size_t, size_t>> chunks;
    };
    const std::vector<Case> cases = {
        {0, {}},
        {1, {}},
        {2, {{0, 1}}},
        {8, {{0, 7}}},
        {9, {{0, 4}, {4, 8}}},
        {10, {{0, 4}, {4, 9}}},
        {13, {{0, 4}, {4, 8}, {8, 12}}},
        {20, {{0, 4}, {4, 8}, {8, 12}, {12, 19}}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<size_t, size_t>> got;
        for (const XSurfChunk& chunk : CutShoreLine(c.points)) got.emplace_back(chunk.first, chunk.last);
        EXPECT_EQ(got, c.chunks) << c.points << " points";
    }
}

TEST(SurfChunks, ThePhaseIsDrawnOverOneWave) {
    // A fixed seed makes each run draw the same 200 phases.
    XSrand(1);
    for (int i = 0; i < 200; ++i) {
        const float p = RandomSurfPhase();
        ASSERT_GE(p, 0.0f);
        ASSERT_LE(p, 11.0f);
    }
}

TEST_F(BattlefieldOverlaysTest, EveryCountryGetsABorderStripAndAHiddenMarker) {
    ASSERT_TRUE(loaded);
    ASSERT_TRUE(countriesLoaded);
    overlays.RebuildCountryOverlays(scene);
    const std::vector<enTransform*> borders = OfKind(kBorderStripKind);
    const std::vector<enTransform*> markers = OfKind(kTerritoryMarkerKind);
    ASSERT_FALSE(borders.empty());
    // No strip was coloured before this first build, so the count of invalidations must match the
    // strips exactly.
    EXPECT_EQ(hooks.minimapInvalidations, static_cast<int>(borders.size())) << "once per coloured strip";
    EXPECT_EQ(markers.size(), CountriesWithHexes().size());
    for (int32_t id : CountriesWithHexes()) {
        SCOPED_TRACE(id);
        // An overlay is found by its kind's uid base plus the country id.
        auto* marker = dynamic_cast<enGeometryEffect*>(Object(kTerritoryMarkerUidBase + id));
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->effectKind, kTerritoryMarkerKind);
        EXPECT_EQ(marker->item.material, kTerritoryMarkerMaterial);
        // Bit 0 of visibility is the shown flag. A border strip starts with it set, a territory
        // marker with it clear.
        EXPECT_EQ(marker->visibility & 1, 0) << "hidden until shown";
        EXPECT_TRUE(InLooseTable(marker));
        // A country with hexes has a marker for certain, but its strip is optional, so the strip
        // is checked only where one exists.
        if (auto* strip = dynamic_cast<enGeometryEffect*>(Object(kBorderStripUidBase + id))) {
            EXPECT_EQ(strip->effectKind, kBorderStripKind);
            EXPECT_EQ(strip->item.material, kBorderStripMaterial);
            EXPECT_EQ(strip->worldLayer, 2);
            EXPECT_EQ(strip->visibility & 1, 1);
            EXPECT_TRUE(InLooseTable(strip));
        }
    }
    // A rebuild replaces them: no duplicates.
    overlays.RebuildCountryOverlays(scene);
    // The counts of the first build are the measure: a rebuild that left the old objects in place
    // would double them.
    EXPECT_EQ(OfKind(kBorderStripKind).size(), borders.size());
    EXPECT_EQ(OfKind(kTerritoryMarkerKind).size(), markers.size());
    // Without a table nothing is made or removed.
    scene.countries = nullptr;
    // With a null table the rebuild must leave early, before it removes the old overlays.
    overlays.RebuildCountryOverlays(scene);
    EXPECT_EQ(OfKind(kBorderStripKind).size(), borders.size());
}

TEST_F(BattlefieldOverlaysTest, SidesColourTheStripsAndTheMinimapFollows) {
    ASSERT_TRUE(countriesLoaded);
    overlays.RebuildCountryOverlays(scene);
    const int32_t id = CountriesWithHexes().front();
    auto* strip = dynamic_cast<enGeometryEffect*>(Object(kBorderStripUidBase + id));
    ASSERT_NE(strip, nullptr);
    // Read after the rebuild, because the rebuild itself invalidates the minimap. From here each
    // call that sets sides adds exactly one.
    const int before = hooks.minimapInvalidations;
    overlays.SetBorderSides(scene, id, 1, 2);
    EXPECT_EQ(hooks.minimapInvalidations, before + 1);
    overlays.SetTerritoryMarkerSides(scene, id, 2, 2);
    EXPECT_EQ(hooks.minimapInvalidations, before + 2);
    // A country without overlays: nothing coloured, the minimap still told.
    overlays.SetBorderSides(scene, 250, 1, 1);
    EXPECT_EQ(hooks.minimapInvalidations, before + 3);
}

TEST_F(BattlefieldOverlaysTest, MarkersShowExceptForADeveloperWithoutThePanel) {
    ASSERT_TRUE(countriesLoaded);
    overlays.RebuildCountryOverlays(scene);
    const int32_t id = CountriesWithHexes().front();
    enTransform* marker = overlays.ShowTerritoryMarker(scene, id, true);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->visibility & 1, 1);
    // The marker is returned when hiding as well as when showing. Null comes back only for a
    // country that has none, as for 250 below.
    EXPECT_EQ(overlays.ShowTerritoryMarker(scene, id, false), marker);
    EXPECT_EQ(marker->visibility & 1, 0);
    // Both conditions are needed to suppress the marker: attaching the panel again, still in
    // developer mode, lets it show.
    hooks.developerMode = true;
    hooks.rightPanelAttached = false;
    overlays.ShowTerritoryMarker(scene, id, true);
    EXPECT_EQ(marker->visibility & 1, 0) << "developer mode with the panel detached";
    hooks.rightPanelAttached = true;
    overlays.ShowTerritoryMarker(scene, id, true);
    EXPECT_EQ(marker->visibility & 1, 1);
    EXPECT_EQ(overlays.ShowTerritoryMarker(scene, 250, true), nullptr);
}

TEST_F(BattlefieldOverlaysTest, APulsingBorderGlowsEveryFourTenthsOfASecond) {
    ASSERT_TRUE(countriesLoaded);
    overlays.RebuildCountryOverlays(scene);
    const int32_t id = CountriesWithHexes().front();
    enTransform* strip = Object(kBorderStripUidBase + id);
    ASSERT_NE(strip, nullptr);
    overlays.ShowMarker(scene, true, id);
    // One interpolator for each of red, green and blue.
    ASSERT_EQ(strip->interpolators.size(), 3u);
    // A reference, so the checks below see the strip's colour as update() changes it.
    const gfx::ColorValue& glow = strip->item.d3dMaterial.emissive;
    EXPECT_NEAR(glow.r, 1.0f, 0.01f);
    // The glow falls evenly from 1 to 0 in 0.2 seconds and climbs back in the next 0.2. After 0.3
    // seconds in all it is therefore at 0.5.
    strip->update(0.2f);
    EXPECT_NEAR(glow.r, 0.0f, 0.01f);
    EXPECT_NEAR(glow.g, 0.0f, 0.01f);
    EXPECT_NEAR(glow.b, 0.0f, 0.01f);
    strip->update(0.1f);
    EXPECT_NEAR(glow.r, 0.5f, 0.01f);
    strip->update(0.1f);
    EXPECT_NEAR(glow.b, 1.0f, 0.01f) << "a whole period";
    // Moves into the next period, so the pulse is switched off halfway and not at a point of rest.
    strip->update(0.1f);
    overlays.ShowMarker(scene, false, id);
    EXPECT_TRUE(strip->interpolators.empty());
    // Missing strip: nothing.
    overlays.ShowMarker(scene, true, 250);
}

TEST_F(BattlefieldOverlaysTest, HighlightsAddUpUntilAnEmptyList) {
    overlays.ShowMovementHighlight(scene, {Mark(18, 16), Mark(20, 16)});
    overlays.ShowMovementHighlight(scene, {Mark(22, 16)});
    std::vector<enTransform*> highlights = OfKind(kMovementHighlightKind);
    // Each call makes one object for its whole list: the two marks and then the single mark give
    // two objects, not three.
    ASSERT_EQ(highlights.size(), 2u);
    auto* first = dynamic_cast<enGeometryEffect*>(highlights.front());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->item.material, kMovementHighlightMaterial);
    EXPECT_EQ(first->item.d3dMaterial.emissive.r, 1.0f);
    EXPECT_EQ(first->item.d3dMaterial.diffuse.g, 0.0f);
    EXPECT_EQ(first->visibility & 1, 1);
    // An empty list is the request to clear, and it takes the highlights of both earlier calls.
    overlays.ShowMovementHighlight(scene, {});
    EXPECT_TRUE(OfKind(kMovementHighlightKind).empty());
    hooks.developerMode = true;
    hooks.rightPanelAttached = false;
    overlays.ShowMovementHighlight(scene, {Mark(18, 16)});
    EXPECT_TRUE(OfKind(kMovementHighlightKind).empty()) << "a developer without the panel sees none";
}

TEST_F(BattlefieldOverlaysTest, SurfRollsInThreeStripsPerChunk) {
    ASSERT_TRUE(loaded);
    ASSERT_FALSE(battlefield.map.shoreLines.empty());
    size_t chunks = 0;
    // The expected number comes from the same cutter the overlays use, summed over the shore
    // lines, with three strips for each chunk.
    for (const auto& line : battlefield.map.shoreLines) chunks += CutShoreLine(line.size()).size();
    EXPECT_EQ(overlays.BuildShoreSurf(scene), static_cast<int32_t>(3 * chunks));
    const std::vector<enTransform*> strips = OfKind(kSurfStripKind);
    ASSERT_EQ(strips.size(), 3 * chunks);
    for (enTransform* strip : strips) EXPECT_EQ(strip->item.material, kSurfStripMaterial);
    // The strips of the whole map are removed first, since the next part collects by kind and
    // expects only the three new ones.
    battlefield.world.removeEffectsOfKind(kSurfStripKind);

    // One chunk: its three strips start p, p + 3 and p + 5.5 seconds into their waves.
    const std::vector<enMap::PointLine> saved = battlefield.map.shoreLines;
    // Two points are the shortest line that yields a chunk, namely {0, 1}.
    battlefield.map.shoreLines = {std::vector<gfx::Vec3>(saved.front().begin(), saved.front().begin() + 2)};
    ASSERT_EQ(overlays.BuildShoreSurf(scene), 3);
    std::vector<float> starts;
    for (enTransform* strip : OfKind(kSurfStripKind)) {
        ASSERT_FALSE(strip->interpolators.empty());
        starts.push_back(strip->interpolators.front().time);
    }
    // The order in which the world returns the strips is not relied on. Sorting puts the earliest
    // start p first, and p is random, so only the differences are fixed.
    std::sort(starts.begin(), starts.end());
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_NEAR(starts[1] - starts[0], 3.0f, 0.01f);
    EXPECT_NEAR(starts[2] - starts[0], 5.5f, 0.01f);
    // p is at most 11, the top of the drawn phase range, with a little room for rounding.
    EXPECT_LE(starts[0], 11.01f);
    battlefield.world.removeEffectsOfKind(kSurfStripKind);

    // A first line of a single point: no surf at all.
    battlefield.map.shoreLines = saved;
    // The valid lines still follow the single point, yet nothing is built: a first line too short
    // for a chunk stops the whole job.
    battlefield.map.shoreLines.insert(battlefield.map.shoreLines.begin(), {saved.front().front()});
    EXPECT_EQ(overlays.BuildShoreSurf(scene), 0);
    EXPECT_TRUE(OfKind(kSurfStripKind).empty());
    battlefield.map.shoreLines = saved;
}

}  // namespace
