// The 3D view's life, its registrations and the loading of a map.
#include <cmath>

#include "core/base/random.h"
#include "core/base/user_data/log.h"
#include "core/engine/engine.h"
#include "core/files/resource_manager.h"
#include "ingame/view/x3d_viewport.h"
#include "model/maps/map_file.h"
#include "platform/sys/clock.h"
#include "scene/camera/camera.h"
#include "scene/camera/camera_links.h"
#include "scene/camera/camera_slot.h"
#include "scene/camera/dummy_effect.h"
#include "scene/editor/editor.h"
#include "scene/effect_parameters.h"
#include "scene/effects/geometry/geometry_terrain.h"
#include "scene/links/effects_factory_link.h"
#include "scene/links/terrain_alignment.h"
#include "scene/links/view_camera.h"
#include "scene/motion/motion_terrain.h"
#include "scene/terrain/map.h"
#include "scene/terrain/terrain_links.h"
#include "scene/terrain/water_surface.h"
#include "scene/world/world.h"
#include "ui/controls/dialogs/dialog.h"
#include "ui/window_tree.h"

namespace gfx = plat::gfx;

// The view made by CreateViewport; null before the first one and after DestroyViewport, so it must
// be tested before use.
X3DViewport* gViewport = nullptr;

namespace {

// The view registered with the scene (the one a terrain calls back).
X3DViewport* gHookedViewport = nullptr;

// The terrain's own calls back into the view: a script-built land is complete, a script changed
// the light.
void FinalizeViewportLand(enMap& map) {
    // A map that is not this view's own is ignored. LoadTerrain stores map_ before it loads it, so
    // a land finished during that load passes the test.
    if (gHookedViewport && gHookedViewport->Terrain() == &map) gHookedViewport->CreateWorld();
}

void ApplyViewportMapLight(enMap& map) {
    if (gHookedViewport && gHookedViewport->Terrain() == &map) gHookedViewport->ApplyMapLight();
}

float ViewportRandomUnit() {
    return static_cast<float>(XRand()) / static_cast<float>(kRandMax);
}

}  // namespace

X3DViewport::X3DViewport() {
    const XScreenSize screen = GetScreenSize();
    rect = XRect{0, 0, screen.width, screen.height};
    SetName("X3DViewport");
    XSrand(plat::TickCountMs());
    if (!MainCamera()) {
        // Before the engine's camera exists (and in tools and tests) the view steers one of its own.
        camera_ = new enCamera();
        ownCamera_ = true;
        SetSceneCameras(camera_, nullptr);
    }
    Register(true);
}

// Unregistering comes before the teardown so that no scene link or terrain hook can reach a view
// whose world is already gone. ClearScene then drops the world before the terrain it was built
// over.
X3DViewport::~X3DViewport() {
    DestroyConsole();
    Register(false);
    ClearScene();
    map_.reset();
    editor_.reset();
    lights_.clear();
    if (camera_) {
        if (&MainSceneCamera() == static_cast<enViewCamera*>(camera_)) SetSceneCameras(nullptr, nullptr);
        camera_->Release();
        camera_ = nullptr;
    }
}

void X3DViewport::Destroy() {
    DestroyConsole();
    Register(false);
    XWin::Destroy();
}

// Turning on takes every link over from whoever holds it; turning off gives up only the links that
// still name this view. If view B registers after view A, A's later Register(false) finds B
// everywhere and leaves it in charge.
void X3DViewport::Register(bool on) {
    X3DViewport* self = on ? this : nullptr;
    if (on || GetSceneView() == static_cast<enSceneView*>(this)) SetSceneView(self);
    if (on || GetRendererView() == static_cast<enRendererView*>(this)) SetRendererView(self);
    if (on || GetBattlefieldView() == static_cast<XBattlefieldView*>(this)) SetBattlefieldView(self);
    if (on || &ScriptEngineLink() == static_cast<enScriptEngineLink*>(this)) SetScriptEngineLink(self);
    // The shader environment, the map hooks and the shared terrain are not compared one by one;
    // gHookedViewport tells who owns them all.
    if (!on && gHookedViewport != this) return;
    gHookedViewport = self;
    SetShaderEnvironment(self);
    SetMapFinalizeHook(on ? FinalizeViewportLand : nullptr);
    SetMapLightHook(on ? ApplyViewportMapLight : nullptr);
    if (!on) ShareTerrain(nullptr);
}

// The camera, motion and geometry code are given the bare address of the terrain. Call this with
// null before map_ is destroyed and with the new address after each replacement.
void X3DViewport::ShareTerrain(enMap* map) {
    SetCameraMap(map);
    SetMotionTerrainMap(map);
    SetGeometryTerrain(map);
}

void X3DViewport::AttachConsole(XDialog* console, XConsoleWriter writer) {
    if (console_ && console_ != console) DestroyConsole();
    console_ = console;
    consoleWriter_ = writer;
}

void X3DViewport::DestroyConsole() {
    XDialog* console = console_;
    // Both fields are cleared before Destroy, so a consoleWrite or a second DestroyConsole made
    // from within it finds no console.
    console_ = nullptr;
    consoleWriter_ = nullptr;
    if (console) console->Destroy();
}

void X3DViewport::consoleWrite(const std::string& text) {
    if (console_ && consoleWriter_) consoleWriter_(console_, text.c_str());
}

int X3DViewport::OnScreenResize() {
    const XScreenSize screen = GetScreenSize();
    MoveTo(0, 0);
    SetSize(screen.width, screen.height);
    return 1;
}

void X3DViewport::SetScreenSize(int32_t width, int32_t height) {
    MoveTo(0, 0);
    SetSize(width, height);
}

// ---- Maps -----------------------------------------------------------------------------------------

void X3DViewport::LoadMap(const std::string& name, bool isArchive) {
    if (enCamera* cam = camera()) {
        cam->detachAndStop();
        cam->releaseTargets();
    }
    grid_ = nullptr;
    mapName_ = name;
    LoadTerrain(isArchive);
    // A terrain hook may have built the world while the terrain loaded; a second CreateWorld would
    // throw away what was put in it.
    if (!world_) CreateWorld();
    if (map_->waterEnabled) BuildWater();
    CreateMapBackdrop();
    ApplyMapLight();
    BuildShoreSurf();
    PlaceMapEffects();
    if (gEngine && gEngine->resourceManager) gEngine->resourceManager->flush();
    if (gEngine) gEngine->setClearColor(kMapClearColour);
    const float parameters[4] = {0.0f, 40.0f - map_->waterLevel, 0.025f, 1.0f};
    for (int i = 0; i < 4; ++i) mapParameters_[i] = parameters[i];
    mapLoaded_ = 1;
}

void X3DViewport::LoadTerrain(bool isArchive) {
    // The world is filed over the old terrain: it goes with it.
    world_.reset();
    ShareTerrain(nullptr);
    map_.reset();
    map_ = std::make_unique<enMap>();
    // Shared before loading, so that anything the load calls back finds the new terrain.
    ShareTerrain(map_.get());
    if (isArchive) {
        map_->reset();
    } else {
        XMapFile file;
        std::unique_ptr<XFileStream> stream;
        if (file.Open(mapName_)) stream = file.OpenTerrainStream();
        // A map that cannot be opened or read (the map file and the terrain reader each said so
        // in the log) leaves the terrain empty: no patches, no water, nothing placed; the rest of
        // the load goes on over it.
        if (stream && !map_->load(*stream)) {
            map_ = std::make_unique<enMap>();
            // The three users still have the address of the discarded terrain, so the empty one is
            // shared in its turn.
            ShareTerrain(map_.get());
        }
    }
    LogEngineNotice("CURRENT MAP: %s", mapName_.c_str());
}

void X3DViewport::UnloadMap() {
    mapLoaded_ = 0;
    ClearScene();
}

// Leaves the view without world, terrain or grid but with its map name, country table and camera,
// ready for another LoadMap. The world goes first because it was given the terrain's address.
void X3DViewport::ClearScene() {
    mapLoaded_ = 0;
    world_.reset();
    ShareTerrain(nullptr);
    map_.reset();
    grid_ = nullptr;
    if (enCamera* cam = camera()) cam->detachAndStop();
}

// Neither object is copied: both must live as long as the view uses them. LoadMap drops the grid,
// so this belongs after the load.
void X3DViewport::SetGameData(const XHexGrid* grid, const XCountryList* countries, bool rebuild) {
    grid_ = grid;
    countries_ = countries;
    if (rebuild) RebuildCountryOverlays();
}

void X3DViewport::CreateWorld() {
    world_.reset();
    world_ = std::make_unique<enWorld>();
    if (map_) world_->setMap(map_.get());
}

void X3DViewport::BuildWater() {
    if (map_ && world_) BuildMapWater(*map_, *world_);
}

void X3DViewport::CreateMapBackdrop() {
    enSceneEffectsFactory* factory = GetSceneEffectsFactory();
    if (!factory || !map_ || !world_) return;
    // The holder is only a parent for the creation; the backdrop is taken out of it before it is
    // filed in the world, and the holder is released at the end.
    auto* holder = new enDummyEffect();
    enTransform* backdrop = factory->createEffect(kBackdropKind, holder, nullptr);
    if (backdrop) {
        enEffectParameters block{};
        block.setFloat(enEffectParameters::kSpeed, 0.01f);
        if (enTransform* child = factory->createEffect(kBackdropChildKind, backdrop, &block)) child->Release();
        backdrop->item.textures[1] = map_->environment[2];
        holder->removeEffect(backdrop);
        // The centre of the map, one unit under the water. Depth runs towards negative z: a map
        // 200 wide and 100 deep puts it at x 100, z -50.
        backdrop->setLocalPosition(map_->getWorldWidth() / 2.0f, map_->waterLevel - 1.0f,
                                   -map_->getWorldDepth() / 2.0f);
        // Drawn behind everything else.
        backdrop->item.sortDistance = 10000.0f;
        world_->addLooseTransform(backdrop);
        backdrop->Release();
    }
    holder->Release();
}

void X3DViewport::ApplyMapLight() {
    if (!map_) return;
    const gfx::Vec3 position = map_->lightPosition;
    if (enCamera* second = PatchCamera()) second->setLocalPosition(position.x, position.y, position.z);
    const float length = std::sqrt(position.x * position.x + position.y * position.y + position.z * position.z);
    // A light at the origin has no direction, and the zero vector avoids a division by zero. A
    // position of (0, 3, 4) has length 5 and gives (0, 0.6, 0.8).
    mapLight_.direction = length > 0.0f ? gfx::Vec3{position.x / length, position.y / length, position.z / length}
                                        : gfx::Vec3{0, 0, 0};
    const gfx::Material& m = map_->lightMaterial;
    auto scaled = [](float out[4], const gfx::ColorValue& c) {
        out[0] = c.r * kMapLightScale;
        out[1] = c.g * kMapLightScale;
        out[2] = c.b * kMapLightScale;
        out[3] = c.a * kMapLightScale;
    };
    scaled(mapLight_.diffuse, m.diffuse);
    scaled(mapLight_.ambient, m.ambient);
    scaled(mapLight_.specular, m.specular);
    scaled(mapLight_.emissive, m.emissive);
    mapLight_.power = m.power;
    for (int i = 0; i < 4; ++i) mapLight_.colour[i] = map_->diffuseLight[i] * kMapLightScale;
    // mapLight_ is complete without an engine, since lightColors reads it. The engine's light
    // takes three components of each material colour but all four of the separate colour, and no
    // specular or power.
    if (gEngine) {
        enLight& light = gEngine->light;
        light.direction[0] = mapLight_.direction.x;
        light.direction[1] = mapLight_.direction.y;
        light.direction[2] = mapLight_.direction.z;
        for (int i = 0; i < 3; ++i) {
            light.diffuse[i] = mapLight_.diffuse[i];
            light.ambient[i] = mapLight_.ambient[i];
            light.emissive[i] = mapLight_.emissive[i];
        }
        for (int i = 0; i < 4; ++i) light.color[i] = mapLight_.colour[i];
    }
}

void X3DViewport::PlaceMapEffects() {
    enSceneEffectsFactory* factory = GetSceneEffectsFactory();
    if (!factory || !map_ || !world_) return;
    for (const enMapPlacement& placement : map_->placements) {
        const int32_t kind = placement.kind;
        if (kind == kSkippedPlacementA || kind == kSkippedPlacementB) continue;
        // Kinds come from the map's data, so they are checked before the factory sees them; a bad
        // one is logged and the remaining placements go on.
        if (kind < 0 || kind > kLastEffectKind) {
            LogError("PlaceMapEffects: effect kind %d of map %s is outside the bank", kind, mapName_.c_str());
            continue;
        }
        enTransform* effect = factory->createEffect(kind, nullptr, nullptr);
        if (!effect) continue;
        const gfx::Vec3 at = placement.position;
        effect->setLocalPosition(at.x, at.y, at.z);
        effect->update(0.0001f);
        const float dx = ViewportRandomUnit();
        const float dy = ViewportRandomUnit();
        const float dz = ViewportRandomUnit();
        // The point to face lies up to one unit further along each axis, so that effects do not
        // all turn the same way. An effect at (10, 0, -20) with draws 0.5, 0.2 and 1 faces (10.5,
        // 0.2, -19).
        const gfx::Vec3 facing{at.x + dx, at.y + dy, at.z + dz};
        AlignToTerrain(*effect, &facing);
        world_->addTransform(effect);
        effect->Release();
    }
}

void X3DViewport::ReloadMapTextures() {
    // The test matches .dat anywhere in the name, not just at its end. A failed open leaves the
    // present textures alone.
    if (!map_ || mapName_.find(".dat") != std::string::npos) return;
    XMapFile file;
    if (!file.Open(mapName_)) return;
    std::unique_ptr<XFileStream> stream = file.OpenTerrainStream();
    if (stream) map_->reloadTextures(*stream);
}

// ---- The engine's factories ------------------------------------------------------------------------

void DestroyViewport() {
    X3DViewport* old = gViewport;
    if (!old) return;
    // Cleared before the teardown, so code that runs during it already finds no view.
    gViewport = nullptr;
    old->DestroyConsole();
    old->Destroy();
}

void CreateViewport() {
    DestroyViewport();
    gViewport = new X3DViewport();
}

void InstallViewportFactories() {
    gEngineFactories.createViewport = CreateViewport;
    gEngineFactories.destroyViewport = DestroyViewport;
}
