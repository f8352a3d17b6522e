// The minimap over the sample planet at both sizes, drawn by the renderer's mini-map layers on the
// OpenGL drawing layer (SDL's offscreen driver, Mesa llvmpipe): the marked country in yellow and a
// country of each side in its side's colour over the map's picture, each outlined in its side's
// border colour, a unit dot of each side and the black frame of the camera's view. The frames are
// written to small_map_gl_pixel_test_small.png and small_map_gl_pixel_test_large.png in the test's
// folder.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/base/streams/memory_stream.h"
#include "core/tests/gfx/device_test_support.h"
#include "ingame/hud/minimap/small_map.h"
#include "ingame/hud/minimap/small_map_scene.h"
#include "ingame/tests/hud/minimap/small_map_test_support.h"
#include "model/game_data.h"
#include "model/maps/map_description.h"
#include "model/tests/game_test_support.h"
#include "platform/tests/source_tree.h"
#include "ui/looks/tiled_win.h"
#include "ui/tests/support/ui_gl_fixture.h"
#include "ui/window_tree.h"

namespace smallmap_gl {

using devtest::SolidDds;

constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;
constexpr uint32_t kClear = 0xFF000000u;
constexpr uint32_t kPicture = 0xFF204060u;
constexpr uint32_t kFrame = 0xFF707070u;
// The renderer's colours as they reach the screen: the fills' stage takes its alpha from the
// missing texture, so they cover the picture whole.
constexpr uint32_t kSide1Fill = 0xFFC00000u;
constexpr uint32_t kSide2Fill = 0xFF00C000u;
constexpr uint32_t kMarkedFill = 0xFFFFFF00u;
constexpr uint32_t kSide1 = 0xFFFF0000u;
constexpr uint32_t kSide2 = 0xFF00FF00u;

class SmallMapGlPixelTest : public uitest::UiGlPixelTest {
protected:
    void SetUp() override {
        WriteData("sample_planet.map.small_map.dds", SolidDds(128, 128, kPicture));
        WriteData("sample_planet.map.small_map_big.dds", SolidDds(256, 256, kPicture));
        for (int piece = 0; piece < 9; ++piece) WriteData(TiledPieceName(7, piece), SolidDds(16, 16, kFrame));
        WriteData("Smallmap_resize_bg.dds", SolidDds(49, 14, 0xFF102030));
        WriteBlockFonts();
        savedSettings = GetSettingsPath();
        SetSettingsPath(dataDir() + "/settings.ini");
        ClearSettingsCache();
        StartGl(kWidth, kHeight);
        renderer->initMiniMapTargets();
        SetSmallMapScene(&scene);
        scene.columns = 48;
        scene.rows = 32;
        const float corners[8] = {20, 2, 30, 2, 30, 10, 20, 10};
        std::copy(corners, corners + 8, scene.corners);
        LoadSamplePlanet();
    }
    void TearDown() override {
        SetSmallMapScene(nullptr);
        ClearSettingsCache();
        SetSettingsPath(savedSettings);
        UiGlPixelTest::TearDown();
    }

    void LoadSamplePlanet() {
        gametest::InstallUnitTypes();
        std::ifstream in(qrvtest::SourcePath("content/maps/sample_planet.txt"));
        std::stringstream text;
        text << in.rdbuf();
        XMapDescription map;
        std::string error;
        ASSERT_TRUE(ParseMapDescription(text.str(), map, error)) << error;
        XMemoryStream stream;
        ASSERT_TRUE(WriteMapStream(map, stream));
        stream.Seek(0, 0);
        ASSERT_TRUE(game.LoadMap("sample_planet.map", nullptr, true, &stream));
        auto hold = [&](int32_t id, int32_t side) {
            XCountry* c = game.GetCountries().Get(id);
            ASSERT_NE(c, nullptr) << id;
            c->allianceSide = side;
            c->disclosed = 1;
            c->capitalOwnerSide = side;
        };
        hold(1, 1);  // Vardun, side 1
        hold(7, 2);  // Nyx Coast, side 2
        marked = game.GetCountries().Get(4);  // Tavira, marked
        gametest::AddUnit(game, 0, 5, XPOS{40, 22});     // a side-1 unit in untouched Essary
        gametest::AddUnit(game, 0, 4100, XPOS{44, 10});  // a side-2 unit (by its id) in the east
    }

    // The first pixel along the row of `from`, stepping by `step`, that is not `fill`: where a
    // filled country's outline is met.
    static uint32_t FirstPixelPast(const std::vector<uint32_t>& pixels, XPoint from, int step, uint32_t fill) {
        for (int32_t x = from.x; x >= 0 && x < kWidth; x += step) {
            const uint32_t seen = pixels[static_cast<size_t>(from.y) * kWidth + x];
            if ((seen & 0xFFFFFFu) != (fill & 0xFFFFFFu)) return seen;
        }
        return 0;
    }

    // The pixel of hex (x, y) in the picture of the size, on the screen.
    XPoint HexPixel(const XSmallMap& minimap, float x, float y) const {
        const float size = static_cast<float>(minimap.GetPictureSize());
        return XPoint{minimap.rect.left + 16 + static_cast<int32_t>(x * size / 48.0f),
                      minimap.rect.top + 8 + static_cast<int32_t>(y * size / 32.0f)};
    }

    smallmaptest::RecordingScene scene;
    XGameData game;
    XCountry* marked = nullptr;
    std::string savedSettings;
};

TEST_F(SmallMapGlPixelTest, BothSizesOverTheSamplePlanet) {
    auto* minimap = new XSmallMap();
    minimap->SetGame(&game);
    minimap->SetMap("sample_planet.map");
    minimap->SetMarkedHexes({marked});
    ASSERT_EQ(game.GetGrid().GetWidth(), 48);
    ASSERT_EQ(minimap->GetZoom(), 1);

    for (int32_t zoom : {0, 1}) {
        SCOPED_TRACE(zoom);
        minimap->SetZoom(zoom);
        const char* png = zoom == 0 ? "small_map_gl_pixel_test_small.png" : "small_map_gl_pixel_test_large.png";
        const std::vector<uint32_t> pixels = DrawFrame(*minimap, kClear, png);
        const XPoint vardun = HexPixel(*minimap, 6, 10);
        const XPoint nyx = HexPixel(*minimap, 31, 7);
        const XPoint tavira = HexPixel(*minimap, 13, 18);
        const XPoint sea = HexPixel(*minimap, 22, 16);
        const XPoint frameTop = HexPixel(*minimap, 25, 2);
        const XPoint unit1 = HexPixel(*minimap, 40, 22);
        const XPoint unit2 = HexPixel(*minimap, 44, 10);
        const uitest::PixelProbe probes[] = {
            {sea.x, sea.y, kPicture, "the picture where no country lies"},
            {frameTop.x, frameTop.y, 0xFF000000u, "the view frame's top line"},
            {minimap->rect.left + 4, minimap->rect.top + 40, kFrame, "the skinned frame"},
            {vardun.x, vardun.y, kSide1Fill, "Vardun filled in side 1's red"},
            {nyx.x, nyx.y, kSide2Fill, "Nyx Coast filled in side 2's green"},
            {tavira.x, tavira.y, kMarkedFill, "the marked Tavira in yellow"},
            {unit1.x, unit1.y, kSide1, "the side-1 unit's dot"},
            {unit2.x, unit2.y, kSide2, "the side-2 unit's dot"},
        };
        ExpectPixels(pixels, probes, 4);
        // Each side's country is outlined in its border colour: going out of the fill along a
        // row, the outline comes before anything else.
        EXPECT_EQ(FirstPixelPast(pixels, vardun, 1, kSide1Fill), kSide1) << "Vardun's east outline";
        EXPECT_EQ(FirstPixelPast(pixels, nyx, 1, kSide2Fill), kSide2) << "Nyx Coast's east outline";
    }
    minimap->Destroy();
}

}  // namespace smallmap_gl
