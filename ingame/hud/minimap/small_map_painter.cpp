/*
 * Passes each minimap drawing request on to the renderer, spreading the placement into its origin
 * and size, and picks the painter that callers get. The built-in painter keeps no state: it looks
 * at gRenderer on each call, so a renderer may appear or go between two calls. An installed
 * painter takes precedence over the built-in one.
 */
#include "ingame/hud/minimap/small_map_painter.h"

#include "core/base/engine_time.h"
#include "core/render/renderer.h"

namespace {

// The renderer's mini-map layers; nothing without a renderer.
class XRendererSmallMapPainter : public XSmallMapPainter {
public:
    enTexture* TargetTexture(int32_t target) override {
        // A target outside 0 to kMiniMapSlots - 1 gives null before the renderer is asked.
        if (!gRenderer || target < 0 || target >= enRenderer::kMiniMapSlots) return nullptr;
        return gRenderer->miniMapTarget(target);
    }
    void CopyToTarget(int32_t target, enTexture* texture) override {
        if (gRenderer) gRenderer->copyToMiniMapTarget(target, texture);
    }
    void FillCountries(int32_t target, const std::vector<enMiniMapCountry>& countries, const XSmallMapPlacement& p,
                       int32_t columns, int32_t rows) override {
        if (gRenderer) gRenderer->fillMiniMapCountries(target, countries, p.x0, p.y0, p.width, p.height, columns, rows);
    }
    void DrawBorders(int32_t target, const std::vector<enMiniMapOutline>& outlines, const XSmallMapPlacement& p,
                     int32_t columns, int32_t rows) override {
        if (gRenderer) gRenderer->drawMiniMapBorders(target, outlines, p.x0, p.y0, p.width, p.height, columns, rows);
    }
    void DrawMarkers(int32_t target, const enMiniMapMarkers& markers, const XSmallMapPlacement& p, int32_t columns,
                     int32_t rows) override {
        if (gRenderer)
            gRenderer->drawMiniMapMarkers(target, markers, p.x0, p.y0, p.width, p.height, columns, rows, gEngineTime);
    }
};

XRendererSmallMapPainter gRendererSmallMapPainter;
XSmallMapPainter* gSmallMapPainter = nullptr;

}  // namespace

void SetSmallMapPainter(XSmallMapPainter* painter) {
    // Only the pointer is kept, so the caller owns the painter and has to install null before
    // destroying it.
    gSmallMapPainter = painter;
}

XSmallMapPainter& GetSmallMapPainter() {
    return gSmallMapPainter ? *gSmallMapPainter : gRendererSmallMapPainter;
}
