// The minimap's drawing into the renderer's targets (the static layer only when dirty, the
// calibration of the size, nothing without a terrain), its camera jump and the input it passes on
// to the view, and the calibration table.
#include <gtest/gtest.h>

#include "ingame/hud/minimap/small_map_calibration.h"
#include "ingame/hud/minimap/small_map_layers.h"
#include "ingame/tests/hud/minimap/small_map_test_support.h"

namespace {

using smallmaptest::SmallMapFixture;

// Adds nothing to the fixture. The calibration tests below use plain TEST instead, because the
// table lookup needs no window, scene or painter.
class SmallMapTest : public SmallMapFixture {};

// The extension is part of the key: "ridavezu.dat" finds its row in either case, while plain
// "ridavezu" falls to the default row. A named row may hold zeros too, as aurora.dat does, so the
// row's name is compared as well as its numbers.
TEST(SmallMapCalibrationTest, RowsByNameWithoutCaseAndTheDefaultRow) {
    const struct {
        const char* name;
        const char* row;
        float largeX0, largeWidth, smallX0, smallWidth;
    } cases[] = {
        {"ridavezu.dat", "ridavezu.dat", 1.24972f, 33.60358f, -0.1772f, 31.2145f},
        {"RIDAVEZU.DAT", "ridavezu.dat", 1.24972f, 33.60358f, -0.1772f, 31.2145f},
        {"Lions Eye.dat", "lions eye.dat", 0.79487f, 32.58974f, 0.79487f, 32.58974f},
        {"anubis.map", "anubis.map", 2.16767f, 53.20153f, -0.5f, 0.0f},
        {"newmap5.dat", "newmap5.dat", 0.77938f, 28.53093f, 0.77938f, 28.53093f},
        {"aurora.dat", "aurora.dat", 0, 0, 0, 0},
        {"ridavezu", "", 0, 0, 0, 0},
        {"sample_planet.map", "", 0, 0, 0, 0},
        {"", "", 0, 0, 0, 0},
    };
    for (const auto& tc : cases) {
        const XSmallMapCalibration& row = FindSmallMapCalibration(tc.name);
        EXPECT_STREQ(row.mapName, tc.row) << tc.name;
        EXPECT_FLOAT_EQ(row.large.x0, tc.largeX0) << tc.name;
        EXPECT_FLOAT_EQ(row.large.width, tc.largeWidth) << tc.name;
        EXPECT_FLOAT_EQ(row.small.x0, tc.smallX0) << tc.name;
        EXPECT_FLOAT_EQ(row.small.width, tc.smallWidth) << tc.name;
    }
    // Compares addresses: an unknown name must give the default row itself, not another row with
    // equal values.
    EXPECT_EQ(&FindSmallMapCalibration("no such map"), &DefaultSmallMapCalibration());
}

TEST(SmallMapCalibrationTest, ZeroOrLessMeansTheGridsCountsAndFractionsStay) {
    const XSmallMapPlacement ridavezu = FindSmallMapCalibration("ridavezu.dat").large;
    const enMiniMapPlacement p =
        MiniMapPlacement(256, 256, ridavezu.x0, ridavezu.y0, ridavezu.width, ridavezu.height, 48, 32);
    EXPECT_FLOAT_EQ(p.sx, 256.0f / 33.60358f);
    EXPECT_FLOAT_EQ(p.sy, 256.0f / 59.48603f);
    EXPECT_FLOAT_EQ(p.pointX(2), (2 + 1.24972f) * 256.0f / 33.60358f);
    const XSmallMapPlacement anubis = FindSmallMapCalibration("anubis.map").small;
    // Covers both fallbacks in one call: the row's small width is 0 and the height is passed as
    // -1, so the 48 columns and 32 rows take their place. The offset still applies: pointY(0) is
    // -0.5 * 4 = -2.
    const enMiniMapPlacement q = MiniMapPlacement(128, 128, anubis.x0, anubis.y0, anubis.width, -1.0f, 48, 32);
    EXPECT_FLOAT_EQ(q.sx, 128.0f / 48.0f);
    EXPECT_FLOAT_EQ(q.sy, 128.0f / 32.0f);
    EXPECT_FLOAT_EQ(q.pointY(0), -0.5f * 4.0f);
}

// At zoom 1 the static layer is built in target 5 (picture, countries, borders) and copied to
// target 4, where the markers go on top. A clean Draw repeats just that copy and the markers.
TEST_F(SmallMapTest, TheStaticLayerIsRedrawnOnlyWhenDirty) {
    XSmallMap* minimap = Make(768, "ridavezu.dat");
    ASSERT_EQ(minimap->GetZoom(), 1);
    minimap->Draw();
    const std::vector<std::string> first = {
        "copy 5 large",
        "countries 5 0 at 1.24972,2.27374 size 33.6036,59.486 grid 30x20",
        "borders 5 at 1.24972,2.27374 size 33.6036,59.486 grid 30x20",
        "copy 4 target5",
        "markers 4 at 1.24972,2.27374 size 33.6036,59.486 terrain 30x20",
    };
    EXPECT_EQ(painter.calls, first);
    EXPECT_FALSE(minimap->IsDirty());
    painter.calls.clear();
    minimap->Draw();
    EXPECT_EQ(painter.calls, (std::vector<std::string>{"copy 4 target5", first.back()}));

    // A clean Draw makes two calls with the markers at index 1, so "countries" at index 1 proves
    // that the layer was rebuilt. ToggleZoom comes last because the checks after the loop read the
    // calls it leaves behind.
    for (int step = 0; step < 3; ++step) {
        painter.calls.clear();
        if (step == 0) minimap->Invalidate();
        if (step == 1) minimap->SetMarkedHexes({});
        if (step == 2) minimap->ToggleZoom();
        minimap->Draw();
        ASSERT_GE(painter.calls.size(), 3u) << step;
        EXPECT_EQ(painter.calls[1].substr(0, 10), "countries ") << step;
    }
    // Small: targets 1 and 0, the small calibration.
    EXPECT_EQ(painter.calls.front(), "copy 1 small");
    EXPECT_EQ(painter.calls[1], "countries 1 0 at -0.1772,-0.3111 size 31.2145,56.0447 grid 30x20");
    EXPECT_EQ(painter.calls[3], "copy 0 target1");
    minimap->Destroy();
}

TEST_F(SmallMapTest, WithoutTerrainOrGameOnlyTheFrameIsDrawn) {
    XSmallMap* minimap = Make(768);
    scene.columns = 0;
    minimap->Draw();
    EXPECT_TRUE(painter.calls.empty());
    EXPECT_TRUE(minimap->IsDirty()) << "the layer is still to be made";
    // Columns are put back so that the zero rows alone stop the drawing.
    scene.columns = 30;
    scene.rows = 0;
    minimap->Draw();
    EXPECT_TRUE(painter.calls.empty());
    // The terrain is whole again, which leaves the missing game as the one reason to draw nothing.
    scene.rows = 20;
    minimap->SetGame(nullptr);
    minimap->Draw();
    EXPECT_TRUE(painter.calls.empty()) << "no in-game screen, no game";
    minimap->Destroy();
}

TEST_F(SmallMapTest, LayersCarryControlMarksUnitsCapitalsAndTheView) {
    XCountry* held = gametest::AddCountry(game, 1, 0, 0, 9, 9, XPOS{4, 4});
    // Disclosed with alliance side 1, this country must be reported with control 1; the third
    // country sets none of these fields and must come out as 0.
    held->capitalOwnerSide = 1;
    held->disclosed = 1;
    held->allianceSide = 1;
    XCountry* marked = gametest::AddCountry(game, 2, 10, 0, 19, 9, XPOS{14, 4});
    marked->capitalOwnerSide = 2;
    gametest::AddCountry(game, 3, 20, 0, 29, 9, XPOS{0, 0});  // no capital dot at (0, 0)
    // The fill's hex count is compared with landHexes and waterHexes below, so the lists are
    // rebuilt once all three countries exist.
    gametest::RebuildHexLists(game);
    gametest::AddUnit(game, 0, 5, XPOS{2, 2});
    gametest::AddUnit(game, 11, 6, XPOS{4, 2});  // an aircraft: the renderer leaves it out
    XUnit* dead = gametest::AddUnit(game, 1, 7, XPOS{6, 2});
    // At zero hit points the unit stays in the game but must not reach the markers.
    dead->hitPoints = 0;

    XSmallMap* minimap = Make(768);
    // The list takes countries, not single hexes.
    minimap->SetMarkedHexes({marked});
    minimap->Draw();
    ASSERT_EQ(painter.lastCountries.size(), 3u);
    EXPECT_EQ(painter.lastCountries[0].control, 1);
    EXPECT_FALSE(painter.lastCountries[0].highlighted);
    EXPECT_TRUE(painter.lastCountries[1].highlighted);
    EXPECT_EQ(painter.lastCountries[2].control, 0);
    EXPECT_EQ(painter.lastCountries[0].hexes.size(), held->landHexes.size() + held->waterHexes.size());
    EXPECT_EQ(painter.lastOutlines.size(), 3u);
    // A side takes three steps: a corner, the next corner round the hex (after 5 comes 0) and a
    // step with corner 6, outside the range 0 to 5, that ends the line.
    for (const enMiniMapOutline& o : painter.lastOutlines) {
        ASSERT_FALSE(o.steps.empty());
        EXPECT_EQ(o.steps.size() % 3, 0u) << "each side a line of its own";
        EXPECT_EQ(o.steps[2].corner, 6);
        EXPECT_EQ(o.steps[1].corner, (o.steps[0].corner + 1) % 6);
    }
    const enMiniMapMarkers& m = painter.lastMarkers;
    ASSERT_EQ(m.capitals.size(), 2u);
    EXPECT_EQ(m.capitals[0].side, 1);
    EXPECT_EQ(m.capitals[1].side, 2);
    // Two living units and the two capitals' small dots.
    ASSERT_EQ(m.units.size(), 4u);
    EXPECT_EQ(m.units[0].ability, 0);
    EXPECT_EQ(m.units[1].ability, 4);
    const std::vector<float> corners = {1, 1, 9, 1, 9, 6, 1, 6};
    EXPECT_EQ(m.viewCorners, corners) << "the default row has no offset";

    // The view frame is scaled without the calibration's offset.
    const enMiniMapMarkers shifted = SmallMapMarkers(game, scene.corners, -0.5f, 2.0f);
    // The placement adds its offset to each hex position, so the frame's corners have it
    // subtracted first: 1 - (-0.5) = 1.5 and 1 - 2 = -1. Adding -0.5 and 2 again gives the
    // original 1 and 1.
    EXPECT_FLOAT_EQ(shifted.viewCorners[0], 1.5f);
    EXPECT_FLOAT_EQ(shifted.viewCorners[1], -1.0f);
    // The scene still fills in the corners when it returns false, so this passes only if the
    // return value is obeyed.
    scene.haveCorners = false;
    minimap->Draw();
    EXPECT_TRUE(painter.lastMarkers.viewCorners.empty());
    minimap->Destroy();
}

// A press is turned into picture pixels, then world units, then a flight. Pixels 0 to 255 fly and
// 256 or -1 do not, yet the press returns 1 either way. The case (-16, -8) is the window's own
// corner, on the frame around the picture.
TEST_F(SmallMapTest, CameraJumpCases) {
    XSmallMap* minimap = Make(768);  // large: a picture of 256 at (16, 8)
    const int32_t left = minimap->rect.left + 16, top = minimap->rect.top + 8;
    const struct {
        int32_t px, py;
        bool flies;
    } cases[] = {{0, 0, true},    {128, 64, true}, {255, 255, true}, {256, 10, false}, {10, 256, false},
                 {-1, 10, false}, {10, -1, false}, {-16, -8, false}};
    for (const auto& tc : cases) {
        SCOPED_TRACE(std::to_string(tc.px) + "," + std::to_string(tc.py));
        scene.flights.clear();
        scene.centred.clear();
        EXPECT_EQ(minimap->OnLButtonDown(XPoint{left + tc.px, top + tc.py}), 1);
        ASSERT_EQ(scene.flights.size(), tc.flies ? 1u : 0u);
        if (!tc.flies) continue;
        // Pixel (128, 64) gives x = 128 * 1280 / 256 = 640 and z = -64 * 640 / 256 = -160; z is
        // negated because it falls as the picture runs down.
        const float x = static_cast<float>(tc.px) * 1280.0f / 256.0f;
        const float z = -static_cast<float>(tc.py) * 640.0f / 256.0f;
        ASSERT_EQ(scene.centred.size(), 1u);
        EXPECT_FLOAT_EQ(scene.centred[0][0], x);
        EXPECT_FLOAT_EQ(scene.centred[0][1], 7.0f) << "the terrain's height there";
        EXPECT_FLOAT_EQ(scene.centred[0][2], z);
        EXPECT_EQ(scene.flights[0], (std::vector<float>{1.0f, x + 1.0f, 500.0f, z + 2.0f}));
    }
    // Small: the last column is 127.
    minimap->SetZoom(0);
    // Read from the rect again, since the earlier left and top were taken for the large window.
    const int32_t smallLeft = minimap->rect.left + 16;
    scene.flights.clear();
    minimap->OnLButtonDown(XPoint{smallLeft + 127, minimap->rect.top + 8});
    minimap->OnLButtonDown(XPoint{smallLeft + 128, minimap->rect.top + 8});
    // Two presses but one flight: 127 is inside and 128 outside. The flight's x is 127 * 1280 /
    // 128 = 1270, plus the scene's shift of 1.
    ASSERT_EQ(scene.flights.size(), 1u);
    EXPECT_FLOAT_EQ(scene.flights[0][1], 127.0f * 1280.0f / 128.0f + 1.0f);
    minimap->Destroy();
}

TEST_F(SmallMapTest, NoJumpWithoutTerrainGridOrPicture) {
    XSmallMap* minimap = Make(768);
    // With the picture at (16, 8) this is its pixel (24, 32), well inside, so the position cannot
    // be what prevents a flight.
    const XPoint inside{minimap->rect.left + 40, minimap->rect.top + 40};
    scene.columns = 0;
    minimap->OnLButtonDown(inside);
    scene.columns = 30;
    scene.width = 0;
    minimap->OnLButtonDown(inside);
    scene.width = 1280;
    minimap->SetGame(nullptr);
    minimap->OnLButtonDown(inside);
    EXPECT_TRUE(scene.flights.empty());
    // The counter-check: once everything is restored the same point does fly, so the silence above
    // came from the missing inputs.
    minimap->SetGame(&game);
    minimap->OnLButtonDown(inside);
    EXPECT_EQ(scene.flights.size(), 1u);
    minimap->Destroy();

    // Must be set before Make, because the sprite loader consults it when a picture is requested.
    // The small picture alone is withheld; the loader would still supply the large one.
    missing = {"Sample Planet.map.small_map.dds"};
    XSmallMap* bare = Make(768);
    scene.flights.clear();
    bare->OnLButtonDown(XPoint{bare->rect.left + 40, bare->rect.top + 40});
    EXPECT_TRUE(scene.flights.empty());
    bare->Destroy();
}

TEST_F(SmallMapTest, MouseMovesAndTheWheelGoToTheView) {
    XSmallMap* minimap = Make(768);
    EXPECT_EQ(minimap->OnMouseMove(XPoint{900, 50}, XPoint{1, 0}), 1);
    EXPECT_EQ(minimap->OnMouseWheel(XPoint{901, 51}), 1);
    EXPECT_EQ(scene.input, (std::vector<std::string>{"move 900,50", "wheel 901,51"}));
    minimap->Destroy();
}

}  // namespace
