#pragma once
// The minimap's drawing in the renderer's mini-map targets: a picture copied into a target, the
// countries' areas, their outlines and the per-frame markers, each placed by a calibration. The
// renderer's implementation draws them; tests install a recording fake.
#include <cstdint>
#include <vector>

#include "core/render/minimap_layers.h"
#include "ingame/hud/minimap/small_map_calibration.h"

class enTexture;

class XSmallMapPainter {
public:
    virtual ~XSmallMapPainter() = default;

    // The texture of a target; null when the renderer has none.
    virtual enTexture* TargetTexture(int32_t target) = 0;
    virtual void CopyToTarget(int32_t target, enTexture* texture) = 0;
    // columns and rows: the counts a width or height of 0 or less stands for.
    virtual void FillCountries(int32_t target, const std::vector<enMiniMapCountry>& countries,
                               const XSmallMapPlacement& placement, int32_t columns, int32_t rows) = 0;
    virtual void DrawBorders(int32_t target, const std::vector<enMiniMapOutline>& outlines,
                             const XSmallMapPlacement& placement, int32_t columns, int32_t rows) = 0;
    virtual void DrawMarkers(int32_t target, const enMiniMapMarkers& markers, const XSmallMapPlacement& placement,
                             int32_t columns, int32_t rows) = 0;
};

// The installed painter; the renderer's own unless a test installed another. Null restores it.
void SetSmallMapPainter(XSmallMapPainter* painter);
XSmallMapPainter& GetSmallMapPainter();
