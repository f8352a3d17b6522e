// The mini-map layers' geometry: placement, area fill with stripes and shared pixels, outlines,
// markers and point sizes.
#include <gtest/gtest.h>

#include <map>

#include "core/render/minimap_layers.h"

namespace {

// A size of 0 stands for the whole map: 128 pixels over 64 columns and 32 rows give 2 and 4 pixels
// per hex. With an explicit size of 16 by 16 the scale is 256 / 16 = 16, and the offset is added
// before scaling, so pointX(1) is (1 + 2) * 16 = 48 and pointY(1) is (1 + 3) * 16 = 64.
TEST(MiniMapLayers, ZeroSizeFitsTheWholeMap) {
    const enMiniMapPlacement p = MiniMapPlacement(128, 128, 0, 0, 0, 0, 64, 32);
    EXPECT_FLOAT_EQ(p.sx, 2.0f);
    EXPECT_FLOAT_EQ(p.sy, 4.0f);
    const enMiniMapPlacement q = MiniMapPlacement(256, 256, 2, 3, 16, 16, 64, 32);
    EXPECT_FLOAT_EQ(q.pointX(1), 48.0f);
    EXPECT_FLOAT_EQ(q.pointY(1), 64.0f);
}

// Control -1 mixes the two sides' colours in diagonal bands two pixels wide, chosen by (x + y) %
// 4. Pixel (32, 33) sums to 65, remainder 1, and is green; (33, 33) sums to 66, remainder 2, and
// is red.
TEST(MiniMapLayers, AContestedCountryIsStriped) {
    enMiniMapCountry contested;
    contested.control = -1;
    contested.hexes = {{4, 4}};
    const enMiniMapPlacement p = MiniMapPlacement(64, 64, 0, 0, 8, 8, 8, 8);
    const std::vector<enMiniMapPoint> points = MiniMapFillPoints(64, 64, p, {contested});
    // Without this the loop below would pass on an empty list.
    ASSERT_FALSE(points.empty());
    for (const enMiniMapPoint& pt : points) {
        const int sum = static_cast<int>(pt.x) + static_cast<int>(pt.y);
        EXPECT_EQ(pt.color, sum % 4 <= 1 ? 0xA600C000u : 0xA6C00000u);
    }
    EXPECT_EQ(MiniMapFillColour(1, false, 0, 0), 0xA6C00000u);
    EXPECT_EQ(MiniMapFillColour(2, false, 0, 0), 0xA600C000u);
    EXPECT_EQ(MiniMapFillColour(0, true, 0, 0), 0xA6FFFF00u);
    // A result of 0 means no fill, which is why a country with control 0 claims no pixels in the
    // next test.
    EXPECT_EQ(MiniMapFillColour(0, false, 0, 0), 0u);
}

// The uncontrolled country comes first and lies on the same hex as the red one, so red keeps its
// full area only if a country without a colour leaves its pixels free.
TEST(MiniMapLayers, TheFirstCountryKeepsSharedPixels) {
    enMiniMapCountry red, green, none;
    red.control = 1;
    red.hexes = {{2, 2}};
    green.control = 2;
    green.hexes = {{3, 3}};
    none.control = 0;
    none.hexes = {{2, 2}};
    const enMiniMapPlacement p = MiniMapPlacement(64, 64, 0, 0, 8, 8, 8, 8);
    const std::vector<enMiniMapPoint> points = MiniMapFillPoints(64, 64, p, {none, red, green});
    std::map<std::pair<int, int>, int> seen;
    int redCount = 0;
    for (const enMiniMapPoint& pt : points) {
        const std::pair<int, int> pixel(static_cast<int>(pt.x), static_cast<int>(pt.y));
        // A new map entry starts at 0, so the first visit to a pixel gives 1 and a second visit
        // would give 2 and fail.
        EXPECT_EQ(++seen[pixel], 1);
        redCount += pt.color == 0xA6C00000u;
    }
    const std::vector<enMiniMapPoint> alone = MiniMapFillPoints(64, 64, p, {red});
    EXPECT_EQ(redCount, static_cast<int>(alone.size()));
    EXPECT_LT(points.size(), alone.size() * 2);  // the neighbours shared some pixels
    // Hexes beyond the target stay out of it.
    enMiniMapCountry far = red;
    // At 8 pixels per hex this one lies near pixel 800, far outside the 64 pixel target.
    far.hexes = {{100, 100}};
    EXPECT_TRUE(MiniMapFillPoints(64, 64, p, {far}).empty());
}

TEST(MiniMapLayers, OutlinesBreakAtCornerSix) {
    enMiniMapOutline outline;
    outline.control = 2;
    // A step with corner 6 ends the current strip and adds no point itself, so its hex is ignored.
    // The runs here hold 3, 1 and 2 points, and the run of one is dropped.
    outline.steps = {{1, 1, 0}, {1, 1, 1}, {1, 1, 2}, {0, 0, 6}, {2, 2, 3}, {0, 0, 6}, {3, 3, 4}, {3, 3, 5}};
    const enMiniMapPlacement p = MiniMapPlacement(64, 64, 0, 0, 8, 8, 8, 8);
    const auto strips = MiniMapBorderStrips(p, {outline});
    ASSERT_EQ(strips.size(), 2u);  // the single point is no strip
    EXPECT_EQ(strips[0].size(), 3u);
    EXPECT_EQ(strips[1].size(), 2u);
    EXPECT_EQ(strips[0][0].color, 0xFF00FF00u);
    // Corner 1 of hex (1, 1): one pixel in from (cw, 0).
    EXPECT_FLOAT_EQ(strips[0][1].x, 8.0f + 2.0f / 3.0f * 8.0f - 1.0f);
    EXPECT_FLOAT_EQ(strips[0][1].y, 8.0f);
}

// A strip of n points becomes n - 1 separate segments, so inner points appear twice: 1, 2, 3 turns
// into 1-2 and 2-3. The empty strip and the single point have no segment and must add nothing.
TEST(MiniMapLayers, TheLineListHoldsEverySegmentOfEveryStrip) {
    const auto point = [](float x) { return enMiniMapPoint{x, 0, 0, 1, 0}; };
    const std::vector<std::vector<enMiniMapPoint>> strips = {
        {point(1), point(2), point(3)}, {}, {point(7)}, {point(10), point(11)}};
    const std::vector<enMiniMapPoint> lines = MiniMapLineList(strips);
    std::vector<float> xs;
    for (const enMiniMapPoint& p : lines) xs.push_back(p.x);
    EXPECT_EQ(xs, (std::vector<float>{1, 2, 2, 3, 10, 11}));
    EXPECT_TRUE(MiniMapLineList({}).empty());
}

TEST(MiniMapLayers, MarkersAndPointSizes) {
    enMiniMapMarkers markers;
    // One of these three units gives no point in either phase; the blinking one moves between the
    // large and the small list.
    markers.units = {{1, 1, 1, 7, 0}, {2, 2, 2, 42, 0}, {3, 3, 1, 7, 4}};
    // Of the capitals, just the green one at (5, 5) gives a point. The one at (0, 0) and the one
    // whose last value is 0 are left out.
    markers.capitals = {{5, 5, 2, 1}, {0, 0, 1, 1}, {6, 6, 1, 0}};
    markers.viewCorners = {0, 0, 4, 0, 4, 4, 0, 4};
    const enMiniMapPlacement p = MiniMapPlacement(64, 64, 0, 0, 8, 8, 8, 8);
    const enMiniMapMarkerPoints even = MiniMapMarkerPoints(p, markers, 0.1f);
    EXPECT_EQ(even.small.size(), 1u);
    EXPECT_EQ(even.large.size(), 2u);  // the blinking unit and one capital
    // The four view corners become five points, because the first is repeated to close the line
    // strip.
    EXPECT_EQ(even.outline.size(), 5u);
    EXPECT_EQ(even.outline[4].x, even.outline[0].x);
    const enMiniMapMarkerPoints odd = MiniMapMarkerPoints(p, markers, 0.5f);
    EXPECT_EQ(odd.small.size(), 2u);
    // The blinking unit has gone over to the small points, so the capital is the large point left.
    EXPECT_EQ(odd.large.size(), 1u);
    EXPECT_EQ(odd.large[0].color, 0xFF00FF00u);

    EXPECT_FLOAT_EQ(MiniMapLargePointSize(0, 64), 2.5f);
    EXPECT_FLOAT_EQ(MiniMapSmallPointSize(0, 64), 1.5f);
    EXPECT_FLOAT_EQ(MiniMapLargePointSize(4, 64), 5.0f);
    EXPECT_FLOAT_EQ(MiniMapSmallPointSize(4, 64), 3.0f);
}

}  // namespace
