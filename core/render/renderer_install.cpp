/*
 * Fills the engine's factory table with functions that build the renderer slot, the cursor sprite,
 * the statistics overlay and the quality choice. The slot owns an enRenderer and copies the
 * engine's settings into it before each frame, while the hooks it sets lead from the renderer back
 * to functions entered here. The overlay, the quality measurements and the earlier renderer
 * factory live in file-level variables shared by those functions. The factories look up the engine
 * and the device when they run, so neither has to exist at installation.
 */
#include "core/render/renderer_install.h"

#include <memory>

#include "core/render/bitmap_font.h"
#include "core/render/cursor_sprite.h"
#include "core/gfx/device.h"
#include "core/gfx/device_install.h"
#include "core/engine/engine.h"
#include "core/base/user_data/log.h"
#include "core/render/profiler.h"
#include "core/engine/quality_presets.h"
#include "core/render/renderer.h"
#include "core/render/screen_text.h"
#include "core/files/resource_manager.h"
#include "core/base/user_data/settings.h"
#include "core/render/stats_overlay.h"
#include "core/engine/system_info.h"
#include "platform/sys/clock.h"

namespace {

std::unique_ptr<enStatsOverlay> gOverlay;

// Without a resource manager the four resource counters keep their defaults, and without a device
// the overlay gets null statistics and leaves out its counter lines, so the frame rate can still
// be shown.
void DrawStats() {
    if (!gOverlay || !gEngine) return;
    enDevice* device = EngineDevice();
    enOverlayCounters counters;
    if (enResourceManager* resources = gEngine->resourceManager.get()) {
        counters.sharedCacheSize =
            static_cast<int32_t>(resources->cacheSize(enResourceManager::kSharedCache));
        counters.privateCacheSize =
            static_cast<int32_t>(resources->cacheSize(enResourceManager::kPrivateCache));
        counters.vertexBuffers = resources->countByType(22);
        counters.indexBuffers = resources->countByType(23);
    }
    counters.gameScreen = GetRendererView() != nullptr;
    counters.boxes = gEngine->boxes;
    gOverlay->draw(gEngine->showFps, device ? &device->stats : nullptr, counters, plat::TickCountMs());
}

void DrawWindows() {
    // Outside a game the overlay still shows when asked for, so the frame rate can be read in the
    // menus too. It is drawn here, within the frame, so that a frame the device skips submits
    // nothing that the next one would draw twice.
    enRendererView* view = GetRendererView();
    if (!(view && view->gameRunning()) && gEngine && (gEngine->showFps || gShowStats)) DrawStats();
    if (enWindowTreeHost* tree = GetWindowTreeHost()) tree->drawWindows();
}

// Reads and clears the engine's flag together, so a change is reported once; a second call before
// the next change returns false.
bool TakeVideoModeChange() {
    if (!gEngine || !gEngine->videoModeChanged) return false;
    gEngine->videoModeChanged = false;
    return true;
}

class RendererSlot : public enRendererSlot {
public:
    explicit RendererSlot(enDevice& device) : renderer_(device) {
        renderer_.hooks.drawStats = DrawStats;
        renderer_.hooks.drawCursor = DrawCursorSprite;
        renderer_.hooks.drawWindows = DrawWindows;
        renderer_.hooks.takeVideoModeChange = TakeVideoModeChange;
        // The settings go in first, so the renderer has the engine's screen size, camera and
        // shadow quality before it restores its device objects.
        syncSettings();
        renderer_.restoreDeviceObjects();
        renderer_.initMiniMapTargets();
    }

    void renderFrame() override {
        syncSettings();
        renderer_.drawFrame();
    }
    void invalidateDeviceObjects() override { renderer_.invalidateDeviceObjects(); }
    void restoreDeviceObjects() override {
        syncSettings();
        renderer_.restoreDeviceObjects();
    }

private:
    // The settings record is the engine's; the renderer follows it at each frame.
    void syncSettings() {
        if (!gEngine) return;
        const enEngineSettings& s = gEngine->settings;
        renderer_.renderToggle = gEngine->renderToggle;
        // The engine keeps ownership of the camera; the plain pointer is fetched again at each
        // sync, so a replaced camera is followed from the next frame.
        renderer_.camera = gEngine->camera.get();
        renderer_.panorama = gEngine->panorama;
        renderer_.waterShading = s.waterShading != 0;
        renderer_.screenWidth = s.width;
        renderer_.screenHeight = s.height;
        renderer_.treesShadows = s.treesShadows;
        const bool shadows = s.drawShadows != 0;
        const int32_t level = ClampShadowsLevel(s.shadowsLevel);
        // Shadow quality is passed on only when the clamped values differ from the last ones
        // applied, not at each frame. The separate flag forces the first call: shadows off at
        // level 0 would equal the initial fields and otherwise not reach the renderer.
        if (!shadowsApplied_ || shadows != appliedShadows_ || level != appliedLevel_) {
            renderer_.setShadowQuality(shadows, level);
            shadowsApplied_ = true;
            appliedShadows_ = shadows;
            appliedLevel_ = level;
        }
    }

    enRenderer renderer_;
    bool shadowsApplied_ = false;
    bool appliedShadows_ = false;
    int32_t appliedLevel_ = 0;
};

// What the first start measured, until its drawing device tells its renderer.
enQualityDetection gDetection;

// Until a device exists the frame is the plain one the device slot installed.
std::function<std::unique_ptr<enRendererSlot>()> gFallback;

}  // namespace

enStatsOverlay* EngineStatsOverlay() {
    return gOverlay.get();
}

void InstallRenderer() {
    // Call this once: the saved factory is the fallback for a missing device, and a second call
    // would save the lambda below as its own fallback, which would then call itself without end.
    gFallback = gEngineFactories.renderer;
    gEngineFactories.renderer = []() -> std::unique_ptr<enRendererSlot> {
        if (gEngine && gEngine->resourceManager) {
            RegisterFontResources(*gEngine->resourceManager);
            RegisterScreenTextPass(*gEngine->resourceManager);
        }
        enDevice* device = EngineDevice();
        if (!device || !device->d3dDevice()) return gFallback ? gFallback() : nullptr;
        return std::make_unique<RendererSlot>(*device);
    };
    gEngineFactories.createCursor = CreateCursorSprite;
    gEngineFactories.releaseCursor = ReleaseCursorSprite;
    gEngineFactories.createOverlay = [] {
        gOverlay = std::make_unique<enStatsOverlay>();
        if (!gProfiler) gProfiler = new enProfiler();  // deleted with the overlay
        gProfiler->enabled = GetSettingInt("misc", "Profiler", 0) != 0;
        // The setting can turn the frame rate display on but not off: a value of 0 leaves showFps
        // as it is.
        if (gEngine && GetSettingInt("misc", "ShowFPS", 0) != 0) gEngine->showFps = true;
        if (!gEngine || !gEngine->resourceManager) return;
        enFont* font = nullptr;
        if (gEngine->resourceManager->getResourceAs<enFont>("systemfont10.fnt", &font, 0, true) >= 0 &&
            font) {
            gOverlay->setFont(font);
            gProfiler->font = font;
            font->Release();  // the overlay and the cache hold it
        }
    };
    gEngineFactories.releaseOverlay = [] {
        delete gProfiler;
        gProfiler = nullptr;
        gOverlay.reset();
    };
    gEngineFactories.autoDetectQuality = [](enEngineSettings& record) {
        AutoDetectQuality(record, DefaultSystemProbe(), plat::SystemClock(), &gDetection);
    };
    gEngineFactories.fitQualityToDevice = [](enEngineSettings& record) {
        const enDevice* device = EngineDevice();
        // With one adapter, index 0 passes and index 1 returns here, leaving the record unchanged
        // instead of reading past the list.
        if (!device || device->currentAdapter() >= device->adapters().size()) return;
        FitQualityToRenderer(record, gDetection,
                             device->adapters()[device->currentAdapter()].identifier.description);
    };
}
