// The sample hot-seat game started on a screen whose battlefield view is the real 3D view, drawn
// through OpenGL under SDL's offscreen driver at 1024 x 768: the units the scenario sets up stand
// on their hexes in their sides' colours and the border strips of Vardun (side 1) and Osterlin
// (side 2) run in their owners' colours, and the surf rolls along both seas' shores: the same
// frame of held time drawn without its surf strips changes along the shore lines. The frame is
// written to started_hot_seat_game.png in the test's folder (and to $QRV_TEST_PICTURES when set)
// to be looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ingame/tests/view/hot_seat_gl_fixture.h"
#include "ingame/view/battlefield_overlays.h"
#include "model/game_data.h"
#include "model/grid/hex_grid.h"
#include "scene/terrain/map.h"
#include "scene/world/world.h"

namespace startedgl {

using hotseatgl::kHeight;
using hotseatgl::kWidth;
namespace gfx = plat::gfx;

// A screen box, edges included, clipped to the frame.
struct Window {
    int32_t left, top, right, bottom;
};

int Channel(uint32_t argb, int shift) {
    return static_cast<int>((argb >> shift) & 0xFF);
}
// The aliens' skin: side 1's red, as the minimap and the borders show the side; red far above
// green and blue (no ground's colour has red that far above its green).
bool IsAlienSkin(uint32_t p) {
    const int r = Channel(p, 16), g = Channel(p, 8), b = Channel(p, 0);
    return r > g + 40 && r > b + 40;
}
// The humans' skin: side 2's green, as the minimap and the borders show the side; a cool green,
// green far above red and above blue, with more blue than red (the land's greens carry more red
// than blue).
bool IsHumanSkin(uint32_t p) {
    const int r = Channel(p, 16), g = Channel(p, 8), b = Channel(p, 0);
    return g > r + 40 && g > b + 15 && b > r + 8;
}
// The border strips' side colours, lit: side 1 red, side 2 green.
bool IsStripRed(uint32_t p) {
    return Channel(p, 16) > 150 && Channel(p, 8) < 90 && Channel(p, 0) < 90;
}
bool IsStripGreen(uint32_t p) {
    return Channel(p, 8) > 150 && Channel(p, 16) < 90 && Channel(p, 0) < 90;
}

// How far from a shore line's point on screen its surf may reach, in pixels.
constexpr int32_t kShoreReach = 40;

int Count(const std::vector<uint32_t>& pixels, const Window& box, bool (*test)(uint32_t)) {
    int n = 0;
    for (int32_t y = std::max(box.top, 0); y <= std::min(box.bottom, kHeight - 1); ++y)
        for (int32_t x = std::max(box.left, 0); x <= std::min(box.right, kWidth - 1); ++x)
            n += test(pixels[static_cast<size_t>(y) * kWidth + x]) ? 1 : 0;
    return n;
}

class StartedGameGlTest : public hotseatgl::HotSeatGlFixture {};

TEST_F(StartedGameGlTest, TheSampleHotSeatGameShowsItsUnitsAndBordersInTheSidesColours) {
    auto* screen = StartSampleGame();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(viewport_->IsMapLoaded());

    XGameData& started = *screen->GetGame();
    const XHexGrid& grid = started.GetGrid();

    // Over the land between Vardun's and Osterlin's capitals, looking north.
    AimCameraAt(10, 8);
    std::vector<uint32_t> pixels;
    for (int frame = 0; frame < 2; ++frame) pixels = DrawFrame();
    ASSERT_EQ(pixels.size(), static_cast<size_t>(kWidth) * kHeight);
    WritePicture("started_hot_seat_game.png", pixels);

    // Every unit of the scenario stands on its hex in its side's skin: side 1 the aliens' red,
    // side 2 the humans' green, the sides' colours of the minimap, both unlike the land around them.
    int units = 0;
    for (const auto& [id, unit] : started.GetUnitStore().Units()) {
        if (!unit || unit->GetType() == 99) continue;
        ++units;
        const gfx::Vec3 at = HexOnScreen(unit->pos.x, unit->pos.y);
        SCOPED_TRACE(testing::Message() << "unit " << id << " of side " << unit->side << " at " << unit->pos.x
                                        << "," << unit->pos.y << " on screen " << at.x << "," << at.y);
        ASSERT_TRUE(at.x > 24 && at.x < kWidth - 24 && at.y > 60 && at.y < kHeight - 8);
        const Window box{static_cast<int32_t>(at.x) - 24, static_cast<int32_t>(at.y) - 50,
                         static_cast<int32_t>(at.x) + 24, static_cast<int32_t>(at.y) + 8};
        const int own = Count(pixels, box, unit->side == 1 ? IsAlienSkin : IsHumanSkin);
        const int other = Count(pixels, box, unit->side == 1 ? IsHumanSkin : IsAlienSkin);
        EXPECT_GE(own, 20);
        EXPECT_GT(own, 3 * other);
    }
    EXPECT_EQ(units, 8);

    // Along the edges where Vardun (1) meets Osterlin (2): both owners' colours.
    ASSERT_EQ(grid.GetCountryId(6, 8), 1);
    ASSERT_EQ(grid.GetCountryId(14, 6), 2);
    int red = 0, green = 0, edges = 0;
    const XPOS around[6] = {{0, -2}, {1, -1}, {1, 1}, {0, 2}, {-1, 1}, {-1, -1}};
    for (int32_t y = 0; y < grid.GetHeight(); ++y)
        for (int32_t x = 0; x < grid.GetWidth(); ++x) {
            if (!grid.IsValidHex(x, y) || grid.GetCountryId(x, y) != 1) continue;
            for (const XPOS& d : around) {
                if (!grid.IsValidHex(x + d.x, y + d.y) || grid.GetCountryId(x + d.x, y + d.y) != 2) continue;
                const gfx::Vec3 a = HexOnScreen(x, y), b = HexOnScreen(x + d.x, y + d.y);
                const int32_t mx = static_cast<int32_t>((a.x + b.x) / 2),
                              my = static_cast<int32_t>((a.y + b.y) / 2);
                const Window box{mx - 16, my - 10, mx + 16, my + 10};
                ++edges;
                red += Count(pixels, box, IsStripRed);
                green += Count(pixels, box, IsStripGreen);
            }
        }
    EXPECT_GT(edges, 2);
    EXPECT_GE(red, 20) << "side 1's red along the border";
    EXPECT_GE(green, 20) << "side 2's green along the border";

    // The surf along both seas' shores: with the world's time held the frame is drawn again the
    // same; without the surf strips it changes, and around the shore lines' points on screen.
    std::vector<enTransform*> surf;
    viewport_->World()->collectEffectsOfKind(surf, kSurfStripKind);
    EXPECT_GT(surf.size(), 0u);
    std::vector<XPoint> shore;
    for (const enMap::PointLine& line : viewport_->Terrain()->shoreLines)
        for (const gfx::Vec3& p : line) {
            gfx::Vec3 at;
            viewport_->Camera()->projectToScreen(&at, p);
            if (at.z > 0.0f && at.z < 1.0f && at.x >= 0.0f && at.x < kWidth && at.y >= 0.0f && at.y < kHeight)
                shore.push_back({static_cast<int32_t>(at.x), static_cast<int32_t>(at.y)});
        }
    ASSERT_GE(shore.size(), 10u) << "shore lines in the frame";
    SetWorldFrameSources(hotseatgl::HotSeatGlStep, [] { return true; });
    const std::vector<uint32_t> held = DrawFrame();
    const std::vector<uint32_t> again = DrawFrame();
    ASSERT_EQ(again.size(), held.size());
    EXPECT_EQ(std::mismatch(held.begin(), held.end(), again.begin()).first, held.end())
        << "a frame of held time drawn again";
    viewport_->World()->removeEffectsOfKind(kSurfStripKind);
    const std::vector<uint32_t> bare = DrawFrame();
    SetWorldFrameSources(hotseatgl::HotSeatGlStep, hotseatgl::HotSeatGlPaused);
    ASSERT_EQ(bare.size(), held.size());
    int surfPixels = 0, nearShore = 0;
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x) {
            const size_t at = static_cast<size_t>(y) * kWidth + x;
            if (((held[at] ^ bare[at]) & 0xFFFFFFu) == 0) continue;
            ++surfPixels;
            const bool near = std::any_of(shore.begin(), shore.end(), [&](const XPoint& p) {
                return std::abs(p.x - x) <= kShoreReach && std::abs(p.y - y) <= kShoreReach;
            });
            nearShore += near ? 1 : 0;
        }
    EXPECT_GE(surfPixels, 2000) << "the surf's share of the frame";
    EXPECT_GE(nearShore * 10, surfPixels * 9) << "the surf lies along the shore lines";
}

}  // namespace startedgl
