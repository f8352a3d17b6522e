// The map overview of F4: the camera looks straight down on the whole map from high above, the
// unit models and their markers brightened so that they stand out at that distance, until the
// player presses a key or clicks; Enter also takes a screenshot of the overview.
#include <algorithm>
#include <vector>

#include "core/base/ref_counted.h"
#include "core/base/user_data/log.h"
#include "core/engine/engine.h"
#include "core/render/renderer.h"
#include "ingame/view/viewport_overview.h"
#include "ingame/view/x3d_viewport.h"
#include "ingame/invisible_wait_key_dialog.h"
#include "scene/camera/camera.h"
#include "scene/effect.h"
#include "scene/world/world.h"

namespace gfx = plat::gfx;

namespace {

// The overview's camera: this many times half the map's width above it.
constexpr float kOverviewHeightFactor = 1.75f;

gfx::ColorValue Scaled(const gfx::ColorValue& c, float factor) {
    return {c.r * factor, c.g * factor, c.b * factor, c.a};
}

}  // namespace

float OverviewBrightening(int32_t effectKind) {
    if (effectKind >= 81 && effectKind <= 93) return 2.0f;
    if ((effectKind >= 135 && effectKind <= 147) || effectKind == 157) return 3.5f;
    return 1.0f;
}

std::vector<int32_t> OverviewBrightenedKinds() {
    std::vector<int32_t> kinds;
    for (int32_t kind = 0; kind <= 157; ++kind)
        if (OverviewBrightening(kind) != 1.0f) kinds.push_back(kind);
    return kinds;
}

bool X3DViewport::BeginMapOverview(XMapOverview* overview) {
    enCamera* cam = camera();
    if (!world_ || !cam || !map_) return false;
    // The models brighten; each keeps a reference until its colours are back.
    for (int32_t kind : OverviewBrightenedKinds()) {
        std::vector<enTransform*> nodes;
        world_->collectEffectsOfKind(nodes, kind);
        const float factor = OverviewBrightening(kind);
        for (enTransform* node : nodes) {
            enEffect* effect = node->asEffect();
            if (!effect) continue;
            effect->AddRef();
            const gfx::Material before = effect->item.d3dMaterial;
            overview->brightened.push_back({effect, before});
            gfx::Material bright = before;
            bright.diffuse = Scaled(before.diffuse, factor);
            bright.ambient = Scaled(before.ambient, factor);
            bright.specular = Scaled(before.specular, factor);
            bright.emissive = Scaled(before.emissive, factor);
            effect->setMaterialColors(bright);
        }
    }
    // Straight down on the middle of the map.
    overview->camera = cam->getLocalMatrix();
    const float halfWidth = WorldWidth() / 2;
    const float top[16] = {1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0,
                           halfWidth, kOverviewHeightFactor * halfWidth, -WorldDepth() / 2, 1};
    gfx::Matrix matrix;
    std::copy(top, top + 16, matrix.data());
    cam->setLocalMatrixUnclamped(matrix);
    cam->update(0.0f);
    LogNotice("map overview shown (%d models brightened)", static_cast<int32_t>(overview->brightened.size()));
    return true;
}

void X3DViewport::EndMapOverview(XMapOverview* overview) {
    if (enCamera* cam = camera()) {
        cam->setLocalMatrixUnclamped(overview->camera);
        cam->update(0.0f);
    }
    for (XMapOverview::XBrightened& e : overview->brightened) {
        e.effect->setMaterialColors(e.material);
        e.effect->Release();
    }
    overview->brightened.clear();
    LogNotice("map overview closed");
}

void X3DViewport::ShowMapOverview() {
    XMapOverview overview;
    if (!BeginMapOverview(&overview)) return;
    // Until a key; Enter keeps a picture of it.
    if (WaitForKeyPress() && gEngine) {
        gEngine->pauseTimer(true);
        if (gRenderer) gRenderer->clearDrawLists();
        gEngine->renderFrame();
        if (gEngine->device) gEngine->device->takeScreenshot();
        gEngine->pauseTimer(false);
        LogNotice("map overview: screenshot taken");
    }
    EndMapOverview(&overview);
}
