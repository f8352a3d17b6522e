// The terrain list: the ground's patches nearest first, each with its shadow (or the halftone)
// and the filtering the rasteriser affords; in the main pass kept from frame to frame while it
// would draw the same (kept_ground.h).
#include <algorithm>

#include "core/engine/engine_slots.h"
#include "core/engine/quality_presets.h"
#include "core/files/resource_manager.h"
#include "core/gfx/device.h"
#include "core/gfx/shaders/shader_programs.h"
#include "core/gfx/shaders/vertex_shader.h"
#include "core/gfx/textures/texture.h"
#include "core/render/reflection_fingerprint.h"
#include "core/render/renderer.h"

namespace gfx = plat::gfx;

namespace {

// The most samples the ground's texture takes along the slant of the view.
constexpr uint32_t kGroundAnisotropy = 8;
// The scene light's direction, which the scene sets as it submits its items.
constexpr uint32_t kSceneLightConstant = 92;

// Terrain drawn by the patch vertex program (kinds 1 and 19) through the texture stages (no
// pixel program: kind 0, or a kind that is none, as the patches' 16): the program gives every
// vertex alpha 1 and the terrain materials pass the vertex alpha on unchanged, so such a patch
// is opaque.
bool OpaqueTerrainItem(const enRenderItem& item) {
    return ShaderKindInfo(item.pixelShader).type != enShaderKindInfo::kPixel &&
           (item.vertexShader == 1 || item.vertexShader == 19);
}
// A patch with its ground baked has the detail already in its stage-0 texture: the last stage
// (the shadow or the halftone, added signed) moves up into the detail's place, read at the
// patch's own coordinates, and nothing follows it.
void DropDetailStage(enDevice& device) {
    device.setTextureStageState(1, gfx::kTssColorOp, gfx::kTopAddSigned);
    device.setTextureStageState(1, gfx::kTssColorArg1, gfx::kTaCurrent);
    device.setTextureStageState(1, gfx::kTssColorArg2, gfx::kTaTexture);
    device.setTextureStageState(1, gfx::kTssTexCoordIndex, 2);
    device.setTextureStageState(1, gfx::kTssMipFilter, gfx::kTexfNone);
    device.setTextureStageState(2, gfx::kTssColorOp, gfx::kTopDisable);
    device.setTextureStageState(2, gfx::kTssAlphaOp, gfx::kTopDisable);
}

void AddSurface(enFingerprint& print, const gfx::Surface& surface) {
    const gfx::SurfaceDesc d = surface.desc();
    print.addValue(d.width);
    print.addValue(d.height);
    print.addValue(d.format);
}

}  // namespace

void enRenderer::drawTerrain(bool reflectionPass) {
    sortTerrainNearFirst();
    TerrainSettings settings;
    settings.fewTextures = device_.caps().maxSimultaneousTextures < 3;
    const std::vector<enAdapterInfo>& adapters = device_.adapters();
    settings.softwareRasterizer =
        device_.currentAdapter() < adapters.size() &&
        IsSoftwareRasterizer(adapters[device_.currentAdapter()].identifier.description);
    enResourceManager* resources = device_.resourceManager();
    if (!shadowsOn_ && !settings.fewTextures && resources)
        resources->getResourceAs<enTexture>("halftone.dds", &settings.halftone, 0, true);
    if (reflectionPass || !drawKeptGround(settings))
        for (enRenderItem* item : lists_[0]) drawTerrainItem(*item, reflectionPass, settings);
    if (settings.halftone) settings.halftone->Release();
}

bool enRenderer::drawKeptGround(const TerrainSettings& settings) {
    gfx::Device* d3d = device_.d3dDevice();
    if (!keepGround || renderToggle || !d3d || lists_[0].size() == 0) return false;
    std::shared_ptr<gfx::Surface> color, depth;
    d3d->renderTarget(&color);
    d3d->depthStencilSurface(&depth);
    gfx::Viewport viewport{};
    if (!color || !depth || d3d->viewport(&viewport) < 0) return false;
    const gfx::SurfaceDesc target = color->desc();
    const gfx::Rect rect{static_cast<int32_t>(viewport.x), static_cast<int32_t>(viewport.y),
                         static_cast<int32_t>(std::min(viewport.x + viewport.width, target.width)),
                         static_cast<int32_t>(std::min(viewport.y + viewport.height, target.height))};
    if (rect.left >= rect.right || rect.top >= rect.bottom) return false;
    if (!keptGround_.fit(*d3d, *color, *depth)) return false;

    enGroundPrint now = groundPrint(*color, *depth, rect, settings);
    const enGroundPlan plan = PlanGround(keptGround_.print(), now);
    if (plan.restore && keptGround_.restore(*d3d, *color, *depth, rect)) {
        ++groundsKept;
        if (counting_) ++fragmentCounts_.groundsKept;
        if (plan.redraw.empty()) return true;
        for (size_t i : plan.redraw) drawTerrainItem(*lists_[0][i], false, settings);
        groundPatchesRedrawn += static_cast<uint32_t>(plan.redraw.size());
    } else {
        for (enRenderItem* item : lists_[0]) drawTerrainItem(*item, false, settings);
    }
    keptGround_.keep(*d3d, *color, *depth, rect, std::move(now));
    return true;
}

enGroundPrint enRenderer::groundPrint(const gfx::Surface& color, const gfx::Surface& depth,
                                      const gfx::Rect& rect, const TerrainSettings& settings) {
    enShaderEnvironment& environment = ShaderEnvironment();
    enFingerprint looks;
    // The copy stands for the target it was taken from (a panorama's strip target is another).
    looks.addValue(&color);
    looks.addValue(&depth);
    AddSurface(looks, color);
    AddSurface(looks, depth);
    looks.addValue(rect);
    looks.addValue(device_.clearFlags());
    looks.addValue(device_.clearColor());
    if (camera) {
        looks.addValue(camera->viewMatrix());
        looks.addValue(camera->projectionMatrix());
    }
    looks.add(device_.cache().vertexConstants[kSceneLightConstant], 4 * sizeof(float));
    float colour[4], ambient[4], secondAmbient[4];
    environment.lightColors(colour, ambient, secondAmbient);
    looks.addValue(colour);
    looks.addValue(ambient);
    looks.addValue(secondAmbient);
    looks.addValue(environment.cameraPosition());
    looks.addValue(shadowsOn_);
    looks.addValue(shadowLevel_);
    looks.addValue(settings.fewTextures);
    looks.addValue(settings.softwareRasterizer);
    looks.addValue(settings.halftone);
    if (settings.halftone) looks.addValue(settings.halftone->texture.get());
    float measures[4] = {1, 1, 1, 1};
    if (enRendererView* view = GetRendererView())
        view->mapMeasures(&measures[0], &measures[1], &measures[2], &measures[3]);
    looks.addValue(measures);

    enGroundPrint print;
    print.looks = looks.value();
    print.patches.reserve(lists_[0].size());
    for (const enRenderItem* item : lists_[0]) {
        enFingerprint shading;
        AddReflectedItem(shading, *item, environment);
        shading.addValue(patchShadowShading(item->patchColumn, item->patchRow));
        enFingerprint shape;
        AddItemShape(shape, *item);
        print.patches.push_back({shape.value(), shading.value(), OpaqueTerrainItem(*item)});
    }
    return print;
}

void enRenderer::drawTerrainItem(enRenderItem& item, bool reflectionPass, const TerrainSettings& settings) {
    enTexture* shadow = shadowsOn_ ? renderPatchShadow(item.patchColumn, item.patchRow, true) : nullptr;
    device_.setItemStates(item);
    if (reflectionPass) device_.setRenderState(gfx::kRsCullMode, gfx::kCullNone);
    // The ground is seen at a slant: filtered along it, its texture stays sharp across the
    // screen instead of taking the blurred level the steep direction asks for. Its mirror
    // image shows only through the water's moving bumps, where that sharpness is lost: the
    // reflection keeps the material's own filter, at a fraction of the cost on a software
    // rasteriser.
    // A software rasterizer takes every one of those samples on the processor: a quarter of
    // a calm frame's processor time went to them there, so there the ground keeps the
    // material's filter too.
    if (reflectionPass || settings.softwareRasterizer) {
        device_.setTextureStageState(0, gfx::kTssMinFilter, gfx::kTexfLinear);
        device_.setTextureStageState(0, gfx::kTssMaxAnisotropy, 1);
        // There each level blended with the next doubles the texture's cost in every pixel
        // of the ground; the nearest level alone shows only where one level gives way to the
        // next.
        if (settings.softwareRasterizer) device_.setTextureStageState(0, gfx::kTssMipFilter, gfx::kTexfPoint);
    } else {
        device_.setTextureStageState(0, gfx::kTssMinFilter, gfx::kTexfAnisotropic);
        device_.setTextureStageState(0, gfx::kTssMaxAnisotropy, kGroundAnisotropy);
    }
    // The patch programs light every vertex with alpha 1 and the patch materials take that
    // alpha: the ground covers what lies behind it, and blending it would only make every
    // pixel read and weigh the colour beneath it by nothing (a tenth of a calm frame on a
    // software rasteriser).
    if (OpaqueTerrainItem(item)) device_.setRenderState(gfx::kRsAlphaBlendEnable, 0);
    if (enRendererView* view = GetRendererView()) {
        float columns = 1, rows = 1, width = 1, depth = 1;
        view->mapMeasures(&columns, &rows, &width, &depth);
        const float column = static_cast<float>(item.patchColumn), row = static_cast<float>(item.patchRow);
        const float c50[4] = {width != 0 ? columns / width : 0.0f, depth != 0 ? rows / depth : 0.0f, -column,
                              -row};
        const float c51[4] = {kGroundDetailScale, kGroundDetailScale, -column, -row};
        device_.setVertexShaderConstant(50, c50, 1);
        device_.setVertexShaderConstant(51, c51, 1);
    }
    if (item.groundBaked && !settings.fewTextures) {
        DropDetailStage(device_);
        device_.setTexture(1, shadowsOn_ ? shadow : settings.halftone);
        device_.setTexture(2, nullptr);
    } else if (shadowsOn_) {
        if (settings.fewTextures) {
            device_.setTexture(1, shadow);
        } else {
            device_.setTexture(1, item.textures[2]);
            device_.setTexture(2, shadow);
        }
    } else if (settings.fewTextures) {
        device_.setTextureStageState(1, gfx::kTssColorOp, gfx::kTopDisable);
        device_.setTextureStageState(1, gfx::kTssAlphaOp, gfx::kTopDisable);
    } else {
        device_.setTexture(1, item.textures[2]);
        device_.setTexture(2, settings.halftone);
    }
    device_.drawItem(item);
    if (static_cast<int32_t>(item.primitiveCount) > device_.stats.maxPolysPerPatch)
        device_.stats.maxPolysPerPatch = static_cast<int32_t>(item.primitiveCount);
    if (item.groundBaked) device_.forgetMaterial();
}

void enRenderer::sortTerrainNearFirst() {
    enRendererView* view = GetRendererView();
    if (!camera || !view || lists_[0].size() < 2) return;
    float columns = 1, rows = 1, width = 1, depth = 1;
    view->mapMeasures(&columns, &rows, &width, &depth);
    if (columns <= 0 || rows <= 0) return;
    // The mirrored camera of the reflection stands over the same point of the map.
    const gfx::Matrix eye = camera->worldMatrix();
    const float patchWidth = width / columns, patchDepth = depth / rows;
    for (enRenderItem* item : lists_[0]) {
        const float dx = (static_cast<float>(item->patchColumn) + 0.5f) * patchWidth - eye.m[3][0];
        const float dz = -(static_cast<float>(item->patchRow) + 0.5f) * patchDepth - eye.m[3][2];
        item->sortDistance = dx * dx + dz * dz;
    }
    lists_[0].sort(enDrawListOrder::kNearFirst);
}
