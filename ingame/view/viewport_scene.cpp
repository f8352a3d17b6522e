// The 3D view's scene services and the interfaces through which the scene, the renderer, the
// scripts and the playback pieces reach its world, terrain, lights and camera.
#include <algorithm>
#include <cmath>

#include "core/engine/engine.h"
#include "core/gfx/shaders/vertex_shader.h"
#include "core/render/stats_overlay.h"
#include "core/sound/sound_controller.h"
#include "ingame/view/x3d_viewport.h"
#include "scene/camera/camera.h"
#include "scene/editor/editor.h"
#include "scene/effect.h"
#include "scene/effects/lights/light_source.h"
#include "scene/effects_creation_parameters.h"
#include "scene/links/effects_factory_link.h"
#include "scene/models/mesh_instance.h"
#include "scene/motion/world_reinsert.h"
#include "scene/terrain/map.h"
#include "scene/world/world.h"

namespace gfx = plat::gfx;

// Made anew for each forwarded call, because its pointers are borrowed and go stale when a map is
// loaded or cleared. Any of them but lastCommand may be null.
XViewScene X3DViewport::Scene() {
    XViewScene scene;
    scene.map = map_.get();
    scene.world = world_.get();
    scene.grid = grid_;
    scene.countries = countries_;
    scene.camera = camera();
    scene.lastCommand = &lastCommand_;
    return scene;
}

void X3DViewport::Draw() {
    if (editor_) editor_->drawPreview();
    XWin::Draw();
}

// ---- Scene services -------------------------------------------------------------------------------

bool X3DViewport::IsAnimating(int32_t excludedClass) {
    // A paused timer counts as movement, even with no world: whoever waits for the scene to settle
    // keeps waiting until the clock runs again.
    if (Inputs().TimerPaused()) return true;
    return world_ && world_->isAnyOtherBusy(excludedClass);
}

void X3DViewport::RemoveWorldObject(int32_t uid) {
    if (world_) world_->removeByUID(uid);
}

bool X3DViewport::HasWorldObject(int32_t uid) {
    return world_ && world_->getTransformByUID(uid) != nullptr;
}

void X3DViewport::ClearObjectFlags(int32_t uid) {
    if (enTransform* node = world_ ? world_->getTransformByUID(uid) : nullptr) node->solid = 0;
}

void X3DViewport::RemoveFromTreeByUID(int32_t uid) {
    enTransform* node = world_ ? world_->getTransformByUID(uid) : nullptr;
    // Only a node filed in a cell is taken out; one that is known by its uid but has no cell is
    // left as it is.
    if (node && node->worldCell) world_->removeTransform(node);
}

// Picks the closest light whose own range reaches the point, not simply the closest. With one
// light 5 away of range 4 and another 8 away of range 10, the second wins. Without a match it
// returns null and the distance is 1e10; the distance pointer must not be null.
enLightSource* X3DViewport::FindNearestObject(const gfx::Vec3& point, float* distance) {
    enLightSource* nearest = nullptr;
    float best = 1e10f;
    for (enTransform* node : lights_) {
        // The list holds plain transforms, so entries that are not light sources are skipped.
        auto* light = dynamic_cast<enLightSource*>(node);
        if (!light) continue;
        const gfx::Vec3 d = light->getWorldPosition() - point;
        const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        if (light->range > length && length < best) {
            best = length;
            nearest = light;
        }
    }
    *distance = best;
    return nearest;
}

// Ids are appended to what the caller's list already holds; a model counts as busy while its
// current command is not 0.
void X3DViewport::CollectBusyUnitModels(std::vector<int32_t>& ids) {
    if (!world_) return;
    std::vector<enTransform*> models;
    world_->collectTransformsOfClass(models, kClassMeshInstance);
    for (enTransform* model : models)
        if (model->getCurrentCommand() != 0) ids.push_back(model->getUID());
}

void X3DViewport::RemoveDynamicGeometry() {
    if (world_) world_->removeTransformsOfClass(kClassDynamicGeometry);
}

void X3DViewport::RefreshLifeLabels() {
    if (!world_) return;
    std::vector<enTransform*> models;
    world_->collectTransformsOfClass(models, kClassMeshInstance);
    for (enTransform* model : models)
        if (auto* mesh = dynamic_cast<enMeshInstance*>(model)) mesh->updateLifeLabel();
}

void X3DViewport::AddSceneEffect(const gfx::Vec3 segment[2], float width, uint32_t colour, int32_t uid) {
    enSceneEffectsFactory* factory = GetSceneEffectsFactory();
    if (!factory || !world_) return;
    enEffectsCreationParameters line;
    // Works on a copy of the line's template, so the changes below touch only this effect.
    if (!factory->getTemplate(kLineKind, line)) return;
    const gfx::Vec3 along = segment[1] - segment[0];
    const float length = std::sqrt(along.x * along.x + along.y * along.y + along.z * along.z);
    // A segment with equal ends has no direction, and the x axis stands in for it to avoid a
    // division by zero. From (0, 0, 0) to (0, 0, 4) the axis is (0, 0, 1) and the sprite is 4
    // long.
    line.OrientedSprite.OrientAxis = length > 0.0f ? along * (1.0f / length) : gfx::Vec3{1, 0, 0};
    line.OrientedSprite.ysize = length;
    line.OrientedSprite.xsize = width;
    line.LocalPosition = segment[0];
    enTransform* effect = factory->createEffectFromParameters(line, nullptr, nullptr);
    if (!effect) return;
    effect->update(0.0001f);
    // Set before the effect is filed, so the caller can find or remove the line later by the same
    // uid.
    effect->uid = uid;
    if (enEffect* drawn = effect->asEffect()) {
        gfx::Material look;
        // The colour is packed as 0xRRGGBB and divided by 256, so 0x80 becomes 0.5 and 0xFF stays
        // just under 1. The top byte is not used.
        initMaterial(look, 0, 0, 0, 0, 0, 0, static_cast<float>((colour >> 16) & 0xFF) / 256.0f,
                     static_cast<float>((colour >> 8) & 0xFF) / 256.0f, static_cast<float>(colour & 0xFF) / 256.0f);
        drawn->setMaterialColors(look);
    }
    world_->addTransform(effect);
    effect->Release();
}

void X3DViewport::CreateEditor() {
    // The old editor is destroyed before the new one is constructed; the assignment alone would
    // let both exist for a moment.
    editor_.reset();
    editor_ = std::make_unique<enEditor>();
}

void X3DViewport::DestroyEditor() {
    editor_.reset();
}

bool X3DViewport::IsPointInView(const gfx::Vec3& point) {
    enCamera* cam = camera();
    if (!cam) return false;
    // The point is taken through view and projection and must lie strictly inside the view box; on
    // its edge it counts as outside.
    const gfx::Vec3 p = gfx::Vec3TransformCoord(point, gfx::MatrixMultiply(cam->view, cam->projection));
    return p.x > viewBoxMin_.x && p.x < viewBoxMax_.x && p.y > viewBoxMin_.y && p.y < viewBoxMax_.y &&
           p.z > viewBoxMin_.z && p.z < viewBoxMax_.z;
}

bool X3DViewport::IsObjectInView(int32_t uid) {
    enTransform* node = world_ ? world_->getTransformByUID(uid) : nullptr;
    // Only the object's position is tested, not its extent, so a large model partly on the screen
    // can count as not in view.
    return node && IsPointInView(node->getWorldPosition());
}

void X3DViewport::SetDrawSwitches(bool hitPoints, bool fireArrows) {
    // The view keeps its own copy of the arrow switch, which is set even without an engine.
    fireArrows_ = fireArrows;
    if (gEngine) {
        gEngine->settings.drawHitpoints = hitPoints ? 1 : 0;
        gEngine->settings.drawFireArrows = fireArrows ? 1 : 0;
    }
}

float X3DViewport::WorldWidth() {
    return map_ ? map_->getWorldWidth() : 0.0f;
}

float X3DViewport::WorldDepth() {
    return map_ ? map_->getWorldDepth() : 0.0f;
}

// ---- The pieces' members ----------------------------------------------------------------------------

namespace {
// Pieces for views that have none of their own; null means the default ones. Not owned, so whoever
// installs them takes them out before they go.
XViewPieces* gViewportPieces = nullptr;
}

void SetViewportPieces(XViewPieces* pieces) {
    gViewportPieces = pieces;
}

// The view's own pieces come first, then the installed ones, then the defaults, which makes the
// result never null.
XViewPieces* X3DViewport::Pieces() {
    if (pieces_) return pieces_;
    return gViewportPieces ? gViewportPieces : &DefaultViewportPieces();
}

void X3DViewport::PlayEvent(const XViewEvent& event) {
    if (XViewPieces* pieces = Pieces()) pieces->PlayEvent(Scene(), event);
}

void X3DViewport::RebuildCountryOverlays() {
    if (XViewPieces* pieces = Pieces()) pieces->RebuildCountryOverlays(Scene());
}

void X3DViewport::SetBorderSides(int32_t country, int32_t sideA, int32_t sideB) {
    if (XViewPieces* pieces = Pieces()) pieces->SetBorderSides(Scene(), country, sideA, sideB);
}

void X3DViewport::SetTerritoryMarkerSides(int32_t country, int32_t sideA, int32_t sideB) {
    if (XViewPieces* pieces = Pieces()) pieces->SetTerritoryMarkerSides(Scene(), country, sideA, sideB);
}

bool X3DViewport::ShowTerritoryMarker(int32_t country, bool show) {
    XViewPieces* pieces = Pieces();
    // True says that the country has a marker, also when the call was to hide it.
    return pieces && pieces->ShowTerritoryMarker(Scene(), country, show) != nullptr;
}

void X3DViewport::ResetCountryView(int32_t country) {
    // The game is being left: no highlight stays, and the outline takes no side's colours.
    ShowTerritoryMarker(country, false);
    SetTerritoryMarkerSides(country, 0, 0);
    SetBorderSides(country, 0, 0);
}

void X3DViewport::ShowMarker(bool show, int32_t country) {
    if (XViewPieces* pieces = Pieces()) pieces->ShowMarker(Scene(), show, country);
}

void X3DViewport::ShowMovementHighlight(const std::vector<XHighlightMark>& marks) {
    if (XViewPieces* pieces = Pieces()) pieces->ShowMovementHighlight(Scene(), marks);
}

void X3DViewport::BuildShoreSurf() {
    if (XViewPieces* pieces = Pieces()) pieces->BuildShoreSurf(Scene());
}

// ---- enRendererView -------------------------------------------------------------------------------

bool X3DViewport::gameRunning() {
    return Screen().GameRunning();
}

void X3DViewport::mapMeasures(float* patchColumns, float* patchRows, float* width, float* depth) {
    if (!map_) {
        // Without a terrain the interface's own defaults are the answer.
        enRendererView::mapMeasures(patchColumns, patchRows, width, depth);
        return;
    }
    *patchColumns = static_cast<float>(map_->patchColumns);
    *patchRows = static_cast<float>(map_->patchRows);
    *width = map_->getWorldWidth();
    *depth = map_->getWorldDepth();
}

float X3DViewport::groundHeight(float x, float z) {
    return map_ ? map_->getGroundHeight(x, z) : 0.0f;
}

float X3DViewport::surfaceHeight(float x, float z) {
    return map_ ? map_->getHeight(x, z) : 0.0f;
}

float X3DViewport::waterLevel() {
    return map_ ? map_->waterLevel : 0.0f;
}

// ---- enSceneView ------------------------------------------------------------------------------------

void X3DViewport::addTransform(enTransform* node) {
    if (world_) world_->addTransform(node);
}

void X3DViewport::removeTransform(enTransform* node) {
    if (world_) world_->removeTransform(node);
}

void X3DViewport::removeFromCell(enTransform* node) {
    if (world_) world_->removeTransform(node);
}

void X3DViewport::reinsertTransform(enTransform* node) {
    // Both are dereferenced for the call, so both must exist.
    if (world_ && node) ReinsertIntoWorld(*world_, *node);
}

void X3DViewport::addLight(enTransform* light) {
    // Duplicates are not checked: a light added twice stands in the list twice, and one
    // removeLight takes out both entries.
    if (light) lights_.push_back(light);
}

void X3DViewport::removeLight(enTransform* light) {
    lights_.erase(std::remove(lights_.begin(), lights_.end(), light), lights_.end());
}

// ---- enScriptEngineLink -------------------------------------------------------------------------------

enTransform* X3DViewport::getTransformByUID(int32_t uid) {
    return world_ ? world_->getTransformByUID(uid) : nullptr;
}

void X3DViewport::collectEffectsOfKind(std::vector<enTransform*>& out, int32_t kind) {
    if (world_) world_->collectEffectsOfKind(out, kind);
}

bool X3DViewport::isSoundQueued(int32_t kind) {
    return gSoundController && gSoundController->isQueued(kind);
}

// The engine's statistics: the frame rate line and the draw counters beneath it.
void X3DViewport::showStatistics(bool on) {
    if (gEngine) gEngine->showFps = on;
    gShowStats = on;
}

// ---- enShaderEnvironment ------------------------------------------------------------------------------

void X3DViewport::lightColors(float color[4], float ambient[4], float secondAmbient[4]) {
    // The ambient output comes from the map's separate diffuse-light colour, not from
    // mapLight_.ambient; the second ambient is black and each alpha is 1.
    for (int i = 0; i < 3; ++i) {
        color[i] = mapLight_.diffuse[i];
        ambient[i] = mapLight_.colour[i];
        secondAmbient[i] = 0.0f;
    }
    color[3] = ambient[3] = secondAmbient[3] = 1.0f;
}

bool X3DViewport::nearestObject(const gfx::Vec3& point, float* distance, gfx::Vec3* position, float attenuation[3],
                                float color[4]) {
    enLightSource* light = FindNearestObject(point, distance);
    // With no light in reach the distance is already 1e10, while position, attenuation and colour
    // keep the caller's values.
    if (!light) return false;
    *position = light->getWorldPosition();
    attenuation[0] = light->constantAttenuation;
    attenuation[1] = light->linearAttenuation;
    attenuation[2] = light->quadraticAttenuation;
    const gfx::ColorValue c = light->lightAt(0.0f);
    color[0] = c.r;
    color[1] = c.g;
    color[2] = c.b;
    color[3] = c.a;
    return true;
}

gfx::Vec3 X3DViewport::cameraPosition() {
    enCamera* cam = camera();
    return cam ? cam->getWorldPosition() : gfx::Vec3{};
}
