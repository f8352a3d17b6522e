#pragma once
// The mini-map's layers, composed on the graphics card in the renderer's small render targets:
// a background copy, country areas filled point by point, country outlines and the per-frame
// markers (units, capitals, the view's outline). The renderer knows nothing of the game: the
// caller hands over the countries' hexes, traced outlines and markers in these plain records.
#include <cstdint>
#include <vector>

// Where hex (column, row) lands in a target: ((x0 + column) x sx, (y0 + row) x sy).
struct enMiniMapPlacement {
    float x0 = 0, y0 = 0;
    float sx = 1, sy = 1;
    float pointX(float column) const { return (x0 + column) * sx; }
    float pointY(float row) const { return (y0 + row) * sy; }
};
// sx = target width / W, sy = target height / H; a W or H not above 0 is the map's column or
// row count. W and H are in hexes and need not be whole (a picture's calibration).
enMiniMapPlacement MiniMapPlacement(uint32_t targetWidth, uint32_t targetHeight, float x0, float y0,
                                    float w, float h, int32_t mapColumns, int32_t mapRows);

struct enMiniMapHex {
    int32_t column = 0, row = 0;
};

// A country as the area fill sees it: its control (-1 contested, 0 none, 1, 2), whether it is
// highlighted, and its hexes.
struct enMiniMapCountry {
    int32_t control = 0;
    bool highlighted = false;
    std::vector<enMiniMapHex> hexes;
};

// A point of a point list (x, y, z 1, rhw 1, colour), as the device draws it.
struct enMiniMapPoint {
    float x, y, z, rhw;
    uint32_t color;
};
static_assert(sizeof(enMiniMapPoint) == 20);

// The fill colour of a country at a pixel; 0 when the country is not filled.
uint32_t MiniMapFillColour(int32_t control, bool highlighted, int32_t pixelX, int32_t pixelY);
// Outline and marker colours by control or side (-1, 0, 1, 2; others black).
uint32_t MiniMapBorderColour(int32_t control);
uint32_t MiniMapSideColour(int32_t side);

// The area fill's points: every pixel of each country's hexagons inside the target, once; the
// first country drawn keeps a pixel two hexagons share.
std::vector<enMiniMapPoint> MiniMapFillPoints(uint32_t targetWidth, uint32_t targetHeight,
                                              const enMiniMapPlacement& placement,
                                              const std::vector<enMiniMapCountry>& countries);

// One traced outline entry: a hex and one of its corners 0..5; corner 6 ends a polyline.
struct enMiniMapOutlineStep {
    int32_t column = 0, row = 0, corner = 0;
};
struct enMiniMapOutline {
    int32_t control = 0;
    std::vector<enMiniMapOutlineStep> steps;
};
// The line strips of the outlines (each finished polyline of more than one point).
std::vector<std::vector<enMiniMapPoint>> MiniMapBorderStrips(const enMiniMapPlacement& placement,
                                                             const std::vector<enMiniMapOutline>& outlines);

// The strips as one line list (each strip's segments as pairs of points), so that every outline
// of the layer is one draw.
std::vector<enMiniMapPoint> MiniMapLineList(const std::vector<std::vector<enMiniMapPoint>>& strips);

// The markers of one frame.
struct enMiniMapUnit {
    int32_t column = 0, row = 0, side = 0, type = 0, ability = 0;
};
struct enMiniMapCapital {
    int32_t column = 0, row = 0, side = 0, markerKind = 0;
};
struct enMiniMapMarkers {
    std::vector<enMiniMapUnit> units;
    std::vector<enMiniMapCapital> capitals;
    // The view's four corners in hexes (column, row as floats); empty: no outline.
    std::vector<float> viewCorners;  // x0, y0, x1, y1, x2, y2, x3, y3
};
struct enMiniMapMarkerPoints {
    std::vector<enMiniMapPoint> large;
    std::vector<enMiniMapPoint> small;
    std::vector<enMiniMapPoint> outline;  // a closed strip of 5 points, or empty
};
// Units (not of movement class 4; type 42 blinks between the lists every 0.4 s of the
// application time), capitals with a marker kind and a position other than (0, 0), the outline.
enMiniMapMarkerPoints MiniMapMarkerPoints(const enMiniMapPlacement& placement,
                                          const enMiniMapMarkers& markers, float appTimeSeconds);

// Point sizes: large f x 5 x 32 / columns, small f x 2 x 48 / columns, f 1 for slots below 4
// and 2 for the others.
float MiniMapLargePointSize(int slot, int32_t mapColumns);
float MiniMapSmallPointSize(int slot, int32_t mapColumns);
