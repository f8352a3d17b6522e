/*
 * Computes and draws the layers of the minimap: a base picture, country fills, borders, and
 * markers with the view outline. Free functions turn map data into coloured screen points, and the
 * enRenderer methods send those points to the device. Each method redirects drawing to the slot's
 * texture with beginMiniMapTarget and puts the former target back with endMiniMapTarget.
 * copyToMiniMapTarget clears the texture, so it has to come before the layers meant to lie over
 * it.
 */
#include "core/render/minimap_layers.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "core/gfx/device.h"
#include "core/base/user_data/log.h"
#include "core/render/renderer.h"
#include "core/gfx/textures/texture.h"

namespace gfx = plat::gfx;

namespace {

// The fill colours are ARGB with an alpha of 0xA6, 166 of 255 or about 65 percent.
constexpr uint32_t kHighlightFill = 0xA6FFFF00u;
constexpr uint32_t kSide1Fill = 0xA6C00000u;
constexpr uint32_t kSide2Fill = 0xA600C000u;
constexpr int32_t kBlinkingUnitType = 42;
constexpr int32_t kHiddenAbility = 4;

struct Corner {
    float x, y;
};

// Gives a flat-topped hex as offsets from its centre, clockwise on the screen from the top right
// corner. With sx = 12 and sy = 6 the half width is 8 and the half height 6, so the corners start
// (4, -6), (8, 0), (4, 6). MiniMapFillPoints relies on this order when it widens the hex.
void FillCorners(const enMiniMapPlacement& p, Corner out[6]) {
    const float cw = 2.0f / 3.0f * p.sx, ch = p.sy;
    const Corner c[6] = {{cw / 2, -ch}, {cw, 0}, {cw / 2, ch}, {-cw / 2, ch}, {-cw, 0}, {-cw / 2, -ch}};
    for (int i = 0; i < 6; ++i) out[i] = c[i];
}

// The same corners in the same order, drawn in by one pixel towards the centre: with sx = 12 and
// sy = 6 they start (3, -5), (7, 0), (3, 5). The border therefore runs just inside the hex.
void BorderCorners(const enMiniMapPlacement& p, Corner out[6]) {
    const float cw = 2.0f / 3.0f * p.sx, ch = p.sy;
    const Corner c[6] = {{cw / 2 - 1, 1 - ch}, {cw - 1, 0}, {cw / 2 - 1, ch - 1},
                         {1 - cw / 2, ch - 1}, {1 - cw, 0}, {1 - cw / 2, 1 - ch}};
    for (int i = 0; i < 6; ++i) out[i] = c[i];
}

// Even-odd test of a pixel's centre against a polygon of whole-pixel corners.
bool InPolygon(const int32_t (&xs)[6], const int32_t (&ys)[6], float px, float py) {
    bool inside = false;
    // j trails i by one corner and starts at 5, so the edge that closes the polygon is tested too.
    for (int i = 0, j = 5; i < 6; j = i++) {
        const float yi = static_cast<float>(ys[i]), yj = static_cast<float>(ys[j]);
        // Skips edges that don't cross the pixel's row. Horizontal edges fall out here as well,
        // which keeps the division below from meeting a zero.
        if ((yi > py) == (yj > py)) continue;
        const float xi = static_cast<float>(xs[i]), xj = static_cast<float>(xs[j]);
        // Where the edge meets the row. An odd number of crossings to the right of the pixel means
        // that it lies inside.
        const float cross = xi + (py - yi) * (xj - xi) / (yj - yi);
        if (px < cross) inside = !inside;
    }
    return inside;
}

// Depth and rhw are both 1, since these vertices are already in screen space and go through no
// transform.
enMiniMapPoint Point(float x, float y, uint32_t color) {
    return enMiniMapPoint{x, y, 1.0f, 1.0f, color};
}

}  // namespace

enMiniMapPlacement MiniMapPlacement(uint32_t targetWidth, uint32_t targetHeight, float x0, float y0,
                                    float w, float h, int32_t mapColumns, int32_t mapRows) {
    // The negated test also catches NaN. A width or height that isn't positive means the whole
    // map.
    if (!(w > 0)) w = static_cast<float>(mapColumns);
    if (!(h > 0)) h = static_cast<float>(mapRows);
    enMiniMapPlacement p;
    p.x0 = x0;
    p.y0 = y0;
    // Pixels per map column: a target 256 wide that shows 64 columns gives 4. An empty map gives 0
    // instead of a division by zero.
    p.sx = w > 0 ? static_cast<float>(targetWidth) / w : 0.0f;
    p.sy = h > 0 ? static_cast<float>(targetHeight) / h : 0.0f;
    return p;
}

uint32_t MiniMapFillColour(int32_t control, bool highlighted, int32_t px, int32_t py) {
    // The highlight wins over the controlling side, so a highlighted country is filled evenly even
    // when its control is -1.
    if (highlighted) return kHighlightFill;
    switch (control) {
        case 1:
            return kSide1Fill;
        case 2:
            return kSide2Fill;
        case -1: {
            // Adding 4 keeps the remainder within 0..3 for negative sums too: -1 becomes 3. Sums 0
            // and 1 take one colour and 2 and 3 the other, which gives diagonal stripes two pixels
            // wide.
            const int32_t m = ((px + py) % 4 + 4) % 4;
            return m <= 1 ? kSide2Fill : kSide1Fill;
        }
        default:
            return 0;
    }
}

// Opaque counterparts of the fill colours, with grey for control -1 and black for values not
// listed.
uint32_t MiniMapBorderColour(int32_t control) {
    switch (control) {
        case -1:
            return 0xFF808080u;
        case 1:
            return 0xFFFF0000u;
        case 2:
            return 0xFF00FF00u;
        default:
            return 0xFF000000u;
    }
}

// Used for units and capitals. It differs from the border colours in side -1, which is a dark
// yellow here and not grey.
uint32_t MiniMapSideColour(int32_t side) {
    switch (side) {
        case -1:
            return 0xFFA08000u;
        case 1:
            return 0xFFFF0000u;
        case 2:
            return 0xFF00FF00u;
        default:
            return 0xFF000000u;
    }
}

std::vector<enMiniMapPoint> MiniMapFillPoints(uint32_t targetWidth, uint32_t targetHeight,
                                              const enMiniMapPlacement& placement,
                                              const std::vector<enMiniMapCountry>& countries) {
    std::vector<enMiniMapPoint> points;
    // One byte for each target pixel. The widened hexes overlap, and the mark lets a pixel into
    // the list once; where countries compete for it, the earlier one in the list keeps it.
    std::vector<uint8_t> covered(static_cast<size_t>(targetWidth) * targetHeight, 0);
    Corner offsets[6];
    FillCorners(placement, offsets);
    for (const enMiniMapCountry& country : countries) {
        // A country with control 0 has no fill of its own, but it is still filled while
        // highlighted.
        if (!country.highlighted && country.control == 0) continue;
        for (const enMiniMapHex& hex : country.hexes) {
            const float cx = placement.pointX(static_cast<float>(hex.column));
            const float cy = placement.pointY(static_cast<float>(hex.row));
            int32_t xs[6], ys[6];
            for (int i = 0; i < 6; ++i) {
                // The cast cuts the fraction towards zero, so 14.7 becomes 14 and the polygon test
                // works on whole-pixel corners.
                xs[i] = static_cast<int32_t>(cx + offsets[i].x);
                ys[i] = static_cast<int32_t>(cy + offsets[i].y);
            }
            // One pixel outwards, so that neighbours meet without a gap.
            ys[0] -= 1;
            ys[5] -= 1;
            xs[1] += 1;
            ys[2] += 1;
            ys[3] += 1;
            xs[4] -= 1;
            // Walks the box around the hex: corner 5 lies on the top edge, 2 on the bottom one, 4
            // is the leftmost and 1 the rightmost.
            for (int32_t py = ys[5] - 1; py <= ys[2]; ++py) {
                // Hexes may lie partly outside the target. Skipping those pixels here and in the
                // column loop keeps the index into covered within its bounds.
                if (py < 0 || py >= static_cast<int32_t>(targetHeight)) continue;
                for (int32_t px = xs[4] - 1; px <= xs[1]; ++px) {
                    if (px < 0 || px >= static_cast<int32_t>(targetWidth)) continue;
                    uint8_t& mark = covered[static_cast<size_t>(py) * targetWidth + static_cast<size_t>(px)];
                    // The mark is tested before the polygon because it is the cheaper test.
                    if (mark ||
                        !InPolygon(xs, ys, static_cast<float>(px) + 0.5f, static_cast<float>(py) + 0.5f))
                        continue;
                    mark = 1;
                    points.push_back(Point(static_cast<float>(px), static_cast<float>(py),
                                           MiniMapFillColour(country.control, country.highlighted, px, py)));
                }
            }
        }
    }
    return points;
}

std::vector<std::vector<enMiniMapPoint>> MiniMapBorderStrips(const enMiniMapPlacement& placement,
                                                             const std::vector<enMiniMapOutline>& outlines) {
    std::vector<std::vector<enMiniMapPoint>> strips;
    Corner offsets[6];
    BorderCorners(placement, offsets);
    for (const enMiniMapOutline& outline : outlines) {
        const uint32_t color = MiniMapBorderColour(outline.control);
        std::vector<enMiniMapPoint> current;
        for (const enMiniMapOutlineStep& step : outline.steps) {
            // A corner outside 0..5 is a break in the outline: the strip so far is stored and a
            // new one begins. Corners 0, 1, 2, -1, 3, 4 give one strip of three points and one of
            // two.
            if (step.corner < 0 || step.corner >= 6) {
                // A single point makes no line, so such a strip is dropped.
                if (current.size() > 1) strips.push_back(current);
                current.clear();
                continue;
            }
            current.push_back(
                Point(placement.pointX(static_cast<float>(step.column)) + offsets[step.corner].x,
                      placement.pointY(static_cast<float>(step.row)) + offsets[step.corner].y, color));
        }
        // The last strip has no break after it and is stored here.
        if (current.size() > 1) strips.push_back(current);
    }
    return strips;
}

// Turns strips into separate segments so that one draw call can take them together. Inner points
// appear twice: strips of three and two points give three segments, six points.
std::vector<enMiniMapPoint> MiniMapLineList(const std::vector<std::vector<enMiniMapPoint>>& strips) {
    std::vector<enMiniMapPoint> lines;
    size_t segments = 0;
    // An empty strip is counted apart, because size() - 1 is unsigned and would wrap to a huge
    // number.
    for (const std::vector<enMiniMapPoint>& strip : strips) segments += strip.empty() ? 0 : strip.size() - 1;
    lines.reserve(segments * 2);
    for (const std::vector<enMiniMapPoint>& strip : strips) {
        for (size_t i = 1; i < strip.size(); ++i) {
            lines.push_back(strip[i - 1]);
            lines.push_back(strip[i]);
        }
    }
    return lines;
}

enMiniMapMarkerPoints MiniMapMarkerPoints(const enMiniMapPlacement& placement,
                                          const enMiniMapMarkers& markers, float appTime) {
    enMiniMapMarkerPoints out;
    // Time is cut into intervals of 0.4: at 0.5 the quotient is 1.25 and the interval 1, an odd
    // one. Units of the blinking type are large in even intervals and small in odd ones.
    const bool oddInterval = static_cast<int64_t>(std::floor(appTime / 0.4f)) % 2 != 0;
    for (const enMiniMapUnit& unit : markers.units) {
        // Units with this ability get no point at all, whatever their type or side.
        if (unit.ability == kHiddenAbility) continue;
        const enMiniMapPoint p =
            Point(placement.pointX(static_cast<float>(unit.column)),
                  placement.pointY(static_cast<float>(unit.row)), MiniMapSideColour(unit.side));
        if (unit.type == kBlinkingUnitType && !oddInterval)
            out.large.push_back(p);
        else
            out.small.push_back(p);
    }
    for (const enMiniMapCapital& capital : markers.capitals) {
        // A capital at column 0, row 0 or with marker kind 0 gets no marker.
        if ((capital.column == 0 && capital.row == 0) || capital.markerKind == 0) continue;
        out.large.push_back(Point(placement.pointX(static_cast<float>(capital.column)),
                                  placement.pointY(static_cast<float>(capital.row)),
                                  MiniMapSideColour(capital.side)));
    }
    // Eight numbers are four corners as x, y pairs; with another count the outline stays empty.
    if (markers.viewCorners.size() == 8) {
        for (int i = 0; i <= 4; ++i) {
            // k runs 0, 2, 4, 6, 0, so the fifth point repeats the first and closes the outline.
            const int k = (i % 4) * 2;
            out.outline.push_back(Point(placement.pointX(markers.viewCorners[k]),
                                        placement.pointY(markers.viewCorners[k + 1]), 0xFF000000u));
        }
    }
    return out;
}

// The point size shrinks as the map grows: 64 columns give 2.5 in slots below 4 and 5 in the
// others. A map without columns gives 0.
float MiniMapLargePointSize(int slot, int32_t mapColumns) {
    const float f = slot < 4 ? 1.0f : 2.0f;
    return mapColumns > 0 ? f * 5.0f * 32.0f / static_cast<float>(mapColumns) : 0.0f;
}

// Follows the same rule with smaller numbers: 64 columns give 1.5, or 3 from slot 4 on.
float MiniMapSmallPointSize(int slot, int32_t mapColumns) {
    const float f = slot < 4 ? 1.0f : 2.0f;
    return mapColumns > 0 ? f * 2.0f * 48.0f / static_cast<float>(mapColumns) : 0.0f;
}

namespace {

constexpr int32_t kMiniMapCopyMaterial = 15;
constexpr int32_t kMiniMapFillMaterial = 30;

// Hold the former target and depth surface between begin and end. There is one pair for all slots,
// so begin and end must alternate; a second begin would overwrite what the first one saved.
std::shared_ptr<gfx::Surface> gMiniMapSavedTarget;
std::shared_ptr<gfx::Surface> gMiniMapSavedDepth;

// The field order must match the vertex format set before the draw: transformed position, then one
// pair of texture coordinates. Its size is also the stride passed to the device.
struct TexturedVertex {
    float x, y, z, rhw, u, v;
};
static_assert(sizeof(TexturedVertex) == 24);

}  // namespace

// On false nothing has been saved or redirected, so callers return at once without
// endMiniMapTarget.
bool enRenderer::beginMiniMapTarget(int slot) {
    gfx::Device* d3d = device_.d3dDevice();
    if (!d3d || slot < 0 || slot >= kMiniMapSlots || !miniMap_[slot]) return false;
    // Saving has to come before the new target is set, or the minimap's own surface would be
    // stored as the one to return to.
    d3d->renderTarget(&gMiniMapSavedTarget);
    d3d->depthStencilSurface(&gMiniMapSavedDepth);
    device_.setRenderTarget(miniMap_[slot]->topSurface(), nullptr);
    return true;
}

void enRenderer::endMiniMapTarget() {
    // The surfaces are set again before the shared pointers let go of them; the resets then keep
    // this file from holding on to them between minimap draws.
    device_.setRenderTarget(gMiniMapSavedTarget, gMiniMapSavedDepth);
    gMiniMapSavedTarget.reset();
    gMiniMapSavedDepth.reset();
}

void enRenderer::copyToMiniMapTarget(int slot, enTexture* texture) {
    if (!beginMiniMapTarget(slot)) return;
    device_.d3dDevice()->clear(gfx::kClearTarget, 0x00FF0000u, 1.0f, 0);
    device_.setMaterial(kMiniMapCopyMaterial);
    enRenderItem none;
    none.pixelShader = 0;
    device_.setShaders(none);  // no pixel shader; the next item sets its own again
    device_.setMaterial(kMiniMapCopyMaterial);
    device_.setTexture(1, nullptr);
    device_.setTexture(0, texture);
    device_.setVertexShaderHandle(gfx::kFvfXyzRhw | gfx::kFvfTex1);
    const float w = static_cast<float>(miniMap_[slot]->getWidth());
    const float h = static_cast<float>(miniMap_[slot]->getHeight());
    // The quad covers the whole target, moved by half a pixel for the same texel alignment as the
    // sprites. The order is top left, bottom left, top right, bottom right, as the strip needs.
    const TexturedVertex quad[4] = {{-0.5f, -0.5f, 0, 0.5f, 0, 0},
                                    {-0.5f, h - 0.5f, 0, 0.5f, 0, 1},
                                    {w - 0.5f, -0.5f, 0, 0.5f, 1, 0},
                                    {w - 0.5f, h - 0.5f, 0, 0.5f, 1, 1}};
    device_.drawPrimitiveUP(gfx::kPtTriangleStrip, 2, quad, sizeof(TexturedVertex));
    endMiniMapTarget();
}

void enRenderer::fillMiniMapCountries(int slot, const std::vector<enMiniMapCountry>& countries, float x0,
                                      float y0, float w, float h, int32_t mapColumns, int32_t mapRows) {
    if (!beginMiniMapTarget(slot)) return;
    const uint32_t tw = miniMap_[slot]->getWidth(), th = miniMap_[slot]->getHeight();
    const enMiniMapPlacement placement = MiniMapPlacement(tw, th, x0, y0, w, h, mapColumns, mapRows);
    // The points are laid out with the same width and height as the placement, so one point stands
    // for one target pixel.
    const std::vector<enMiniMapPoint> points = MiniMapFillPoints(tw, th, placement, countries);
    device_.setMaterial(kMiniMapFillMaterial);
    // The vertices carry a position and a colour but no texture coordinates, so both texture
    // stages are emptied.
    device_.setTexture(0, nullptr);
    device_.setTexture(1, nullptr);
    device_.setVertexShaderHandle(gfx::kFvfXyzRhw | gfx::kFvfDiffuse);
    // A map with nothing to fill makes no draw call, but the target still has to be put back
    // below.
    if (!points.empty())
        device_.drawPrimitiveUP(gfx::kPtPointList, static_cast<uint32_t>(points.size()), points.data(),
                                sizeof(enMiniMapPoint));
    endMiniMapTarget();
}

void enRenderer::drawMiniMapBorders(int slot, const std::vector<enMiniMapOutline>& outlines, float x0,
                                    float y0, float w, float h, int32_t mapColumns, int32_t mapRows) {
    if (!beginMiniMapTarget(slot)) return;
    const enMiniMapPlacement placement = MiniMapPlacement(
        miniMap_[slot]->getWidth(), miniMap_[slot]->getHeight(), x0, y0, w, h, mapColumns, mapRows);
    device_.setMaterial(kMiniMapCopyMaterial);
    device_.setTexture(0, nullptr);
    device_.setTexture(1, nullptr);
    device_.setVertexShaderHandle(gfx::kFvfXyzRhw | gfx::kFvfDiffuse);
    // Segments of a list light the same pixels as the strips they come from: each leaves out its
    // last pixel, which the next segment of the strip begins with.
    const std::vector<enMiniMapPoint> lines = MiniMapLineList(MiniMapBorderStrips(placement, outlines));
    // The device counts primitives and not vertices, and each line takes two points, hence the
    // halving.
    if (!lines.empty())
        device_.drawPrimitiveUP(gfx::kPtLineList, static_cast<uint32_t>(lines.size() / 2), lines.data(),
                                sizeof(enMiniMapPoint));
    endMiniMapTarget();
}

void enRenderer::drawMiniMapMarkers(int slot, const enMiniMapMarkers& markers, float x0, float y0, float w,
                                    float h, int32_t mapColumns, int32_t mapRows, float appTime) {
    if (!beginMiniMapTarget(slot)) return;
    const enMiniMapPlacement placement = MiniMapPlacement(
        miniMap_[slot]->getWidth(), miniMap_[slot]->getHeight(), x0, y0, w, h, mapColumns, mapRows);
    // Sorts the markers into large and small points first, because the point size is a device
    // state and each size needs its own draw call.
    const enMiniMapMarkerPoints points = MiniMapMarkerPoints(placement, markers, appTime);
    device_.setMaterial(kMiniMapCopyMaterial);
    device_.setTexture(0, nullptr);
    device_.setTexture(1, nullptr);
    device_.setVertexShaderHandle(gfx::kFvfXyzRhw | gfx::kFvfDiffuse);
    // The render state takes a 32-bit integer that carries the bits of the float, not its rounded
    // value: 1.0 is passed as 0x3F800000. memcpy does this without breaking the aliasing rules.
    auto bits = [](float f) {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        return u;
    };
    if (!points.large.empty()) {
        device_.setRenderState(gfx::kRsPointSize, bits(MiniMapLargePointSize(slot, mapColumns)));
        device_.drawPrimitiveUP(gfx::kPtPointList, static_cast<uint32_t>(points.large.size()),
                                points.large.data(), sizeof(enMiniMapPoint));
    }
    // Small points are drawn after the large ones and the view outline last, so where they overlap
    // the later layer is drawn over the earlier.
    if (!points.small.empty()) {
        device_.setRenderState(gfx::kRsPointSize, bits(MiniMapSmallPointSize(slot, mapColumns)));
        device_.drawPrimitiveUP(gfx::kPtPointList, static_cast<uint32_t>(points.small.size()),
                                points.small.data(), sizeof(enMiniMapPoint));
    }
    // A line strip has one segment fewer than points: the five outline points make four lines.
    if (points.outline.size() > 1)
        device_.drawPrimitiveUP(gfx::kPtLineStrip, static_cast<uint32_t>(points.outline.size() - 1),
                                points.outline.data(), sizeof(enMiniMapPoint));
    endMiniMapTarget();
}
