#pragma once
// XBattlefieldOverlays: what the 3D view draws over the terrain besides the units. Border strips
// outline every country in the colours of the sides that hold it (UID 111000 + country); territory
// markers stand along the edges where a country meets others (UID 112000 + country), hidden until
// the screen shows them; the movement highlight covers the hexes a unit can reach; surf rolls
// along the shores. All of them live in the view's world. Main thread only.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gfx/gfx_math.h"

class XViewHooks;
class enGeometryEffect;
class enTransform;
struct XViewScene;

inline constexpr int32_t kBorderStripUidBase = 111000;
inline constexpr int32_t kTerritoryMarkerUidBase = 112000;
inline constexpr int32_t kBorderStripKind = 125;
inline constexpr int32_t kTerritoryMarkerKind = 226;
inline constexpr int32_t kMovementHighlightKind = 409;
inline constexpr int32_t kSurfStripKind = 303;
// Materials (the renderer's numbered render states).
inline constexpr int32_t kBorderStripMaterial = 17;
inline constexpr int32_t kTerritoryMarkerMaterial = 48;
inline constexpr int32_t kMovementHighlightMaterial = 48;
inline constexpr int32_t kSurfStripMaterial = 21;
// A pulsing border glows from full to none and back in this many seconds.
inline constexpr float kBorderPulsePeriod = 0.4f;

// One hex of the movement highlight: its vertex colour and the world point of its centre.
struct XHighlightMark {
    float colour[4] = {0, 0, 0, 0};
    plat::gfx::Vec3 point;
};

// One stretch of a shore line that gets its own three surf strips: points [first, last].
struct XSurfChunk {
    size_t first = 0;
    size_t last = 0;
};
// How a shore line of that many points is cut: up to 8 points left make the last chunk, else a
// chunk of 5; neighbouring chunks share their end point. A line under two points has none.
std::vector<XSurfChunk> CutShoreLine(size_t pointCount);
// The random start of a chunk's first strip on its wave: 0 to 11 seconds.
float RandomSurfPhase();

class XBattlefieldOverlays {
public:
    // Null hooks: the defaults (globals).
    explicit XBattlefieldOverlays(XViewHooks* hooks = nullptr);

    // Every border strip and territory marker made again from the country table, the hex grid and
    // the terrain (nothing without all three and a world).
    void RebuildCountryOverlays(XViewScene& scene);
    // Colours the country's border strip (or territory marker) by two side codes, then the
    // minimap is redrawn; a missing strip is not coloured.
    void SetBorderSides(XViewScene& scene, int32_t country, int32_t sideA, int32_t sideB);
    void SetTerritoryMarkerSides(XViewScene& scene, int32_t country, int32_t sideA, int32_t sideB);
    // Shows or hides the country's territory marker; the marker, or null when it does not exist.
    // In developer mode with the right-hand panel detached the marker stays hidden.
    enTransform* ShowTerritoryMarker(XViewScene& scene, int32_t country, bool show);
    // Makes the country's border strip pulse, or stops it (its glow keeps its last values).
    void ShowMarker(XViewScene& scene, bool show, int32_t country);
    // Adds one highlight for a non-empty list (an earlier one stays); an empty list removes every
    // highlight.
    void ShowMovementHighlight(XViewScene& scene, const std::vector<XHighlightMark>& marks);
    // Three surf strips per chunk of every shore line; nothing unless the first line has two
    // points or more. Answers how many strips were made.
    int32_t BuildShoreSurf(XViewScene& scene);

private:
    void ColourStrip(XViewScene& scene, int32_t uid, int32_t sideA, int32_t sideB);
    XViewHooks* hooks_;
};
