/*
 * Owns a map, the world over it and two cameras, and offers them to the renderer and the shader
 * constants. The constructor enters the view's objects in global slots that other scene code
 * reads, and the destructor takes them out again. A load must succeed before anything is drawn or
 * marked: it fills the map, builds the world and water over it, moves the patch camera to the
 * light and only then sets loaded_. After that the caller aims the camera and places units, and
 * drawScene renders the result.
 */
#include "scene/battlefield/battlefield_view.h"

#include <cmath>

#include "core/base/user_data/log.h"
#include "core/files/resource_manager.h"
#include "core/gfx/device.h"
#include "core/gfx/textures/texture.h"
#include "core/mesh/rigid_skinned_mesh.h"
#include "model/grid/hex_grid.h"
#include "model/maps/map_file.h"
#include "scene/battlefield/battlefield_marks.h"
#include "scene/camera/camera.h"
#include "scene/camera/camera_links.h"
#include "scene/camera/camera_slot.h"
#include "scene/links/view_camera.h"
#include "scene/models/mesh_instance.h"
#include "scene/models/model_links.h"
#include "scene/motion/motion_terrain.h"
#include "scene/terrain/terrain_links.h"
#include "scene/terrain/water_surface.h"

namespace gfx = plat::gfx;

namespace {

// Unit models and their textures come from the resources the terrain's come from.
enRigidSkinnedMesh* BattlefieldMesh(const std::string& name) {
    // The pointer stays null when no resource manager is set, and placeUnit then reports the model
    // as not loaded.
    enRigidSkinnedMesh* mesh = nullptr;
    if (enResourceManager* resources = TerrainResourceManager())
        resources->getResourceAs(name, &mesh, 0, true);
    return mesh;
}

enTexture* BattlefieldTexture(const std::string& name) {
    enTexture* texture = nullptr;
    if (enResourceManager* resources = TerrainResourceManager())
        resources->getResourceAs(name, &texture, 0, true);
    return texture;
}

}  // namespace

// The slots receive plain addresses of this object's members, which is why the view cannot be
// copied and why the destructor has to clear them.
enBattlefieldView::enBattlefieldView() {
    camera_ = new enCamera();  // the slot and this view hold it
    slot_ = std::make_unique<enCameraSlotAdapter>(camera_);
    // The second camera looks from the map's light onto one terrain patch at a time: what casts a
    // shadow is drawn through it into the patch's shadow texture.
    patchCamera_ = new enCamera();
    patchCamera_->patchCamera = true;
    SetCameraMap(&map);
    SetMotionTerrainMap(&map);
    SetSceneCameras(camera_, patchCamera_);
    SetCurrentSceneCamera(nullptr);
    SetShaderEnvironment(this);
    SetModelLoaders(BattlefieldMesh, BattlefieldTexture);
}

enBattlefieldView::~enBattlefieldView() {
    // The renderer view and the two map slots are cleared only while they still point here, so an
    // owner that registered later keeps its entry.
    if (GetRendererView() == this) SetRendererView(nullptr);
    SetShaderEnvironment(nullptr);
    SetModelLoaders(nullptr, nullptr);
    SetSceneCameras(nullptr, nullptr);
    if (CameraMap() == &map) SetCameraMap(nullptr);
    if (MotionTerrainMap() == &map) SetMotionTerrainMap(nullptr);
    // The world is emptied while the map and cameras still exist. The slot adapter goes before the
    // view gives up its camera reference, because it was built on that camera.
    world.clear();
    slot_.reset();
    camera_->Release();
    patchCamera_->Release();
}

enCameraSlot& enBattlefieldView::cameraSlot() {
    return *slot_;
}

bool enBattlefieldView::loadTerrain(const uint8_t* data, size_t size) {
    // Clearing the flag first means a refused section leaves the view not loaded: drawScene draws
    // nothing and the border and surf calls answer 0, instead of working on a half-replaced map.
    loaded_ = false;
    if (!map.loadFromBytes(data, size)) return false;
    if (!world.setMap(&map)) return false;
    // Water needs both the filled map and the world built over it, and placeLight reads the light
    // position that the load has just set.
    BuildMapWater(map, world);
    placeLight();
    loaded_ = true;
    return true;
}

bool enBattlefieldView::loadMapFile(const std::string& name) {
    XMapFile file;
    if (!file.Open(name)) {
        LogError("Battlefield: map %s not found", name.c_str());
        return false;
    }
    std::unique_ptr<XFileStream> stream = file.OpenTerrainStream();
    if (!stream) {
        LogError("Battlefield: map %s has no terrain section", name.c_str());
        return false;
    }
    // The flag falls only after the file and its terrain stream were found, so a wrong map name
    // leaves the terrain shown before in place.
    loaded_ = false;
    if (!map.load(*stream) || !world.setMap(&map)) return false;
    BuildMapWater(map, world);
    placeLight();
    loaded_ = true;
    std::unique_ptr<XStream> mapStream = file.OpenMapStream();
    if (!mapStream || !loadHexGrid(*mapStream)) LogError("Battlefield: map %s has no hex grid", name.c_str());
    return true;
}

void enBattlefieldView::placeLight() {
    const gfx::Vec3 light = map.lightPosition;
    patchCamera_->setLocalPosition(light.x, light.y, light.z);
}

bool enBattlefieldView::loadHexGrid(XStream& mapStream) {
    // The grid is read into a local object and moved into grid_ only when complete, so hexGrid()
    // does not hand out a partly read one. The move also invalidates pointers that hexGrid() gave
    // out earlier.
    auto grid = std::make_unique<XHexGrid>(XHexGrid::SizedLater{});
    if (!grid->Read(mapStream)) {
        // The previous grid goes too. Otherwise showTerritoryBorders would lay the borders of an
        // earlier map.
        grid_.reset();
        return false;
    }
    grid_ = std::move(grid);
    return true;
}

int32_t enBattlefieldView::showTerritoryBorders(const std::vector<int32_t>& sideOfCountry) {
    if (!loaded_ || !grid_) return 0;
    return BuildTerritoryBorders(map, world, *grid_, sideOfCountry);
}

int32_t enBattlefieldView::showSurf(float firstStart) {
    if (!loaded_) return 0;
    return BuildShoreSurf(map, world, firstStart);
}

gfx::Vec3 enBattlefieldView::hexCentre(int32_t col, int32_t row) const {
    gfx::Vec3 centre;
    map.hexToWorld(&centre, {col, row});
    return centre;
}

void enBattlefieldView::aimAtHex(int32_t col, int32_t row, float height, float pitch, float yaw) {
    aimAt(hexCentre(col, row), height, pitch, yaw);
}

// Works in two passes. The camera is first put straight above the target with its final turn, and
// getCenterPointAtHeight works out the eye position from that pose. The second matrix keeps the
// same turn but stands at that eye, which brings the target to the middle of the picture.
void enBattlefieldView::aimAt(const gfx::Vec3& target, float height, float pitch, float yaw) {
    gfx::Matrix m = gfx::MatrixRotationYawPitchRoll(yaw, pitch, 0.0f);
    // The fourth row of the matrix holds the translation.
    m.m[3][0] = target.x;
    m.m[3][1] = target.y + height;
    m.m[3][2] = target.z;
    camera_->setLocalMatrixUnclamped(m);
    gfx::Vec3 eye;
    camera_->getCenterPointAtHeight(&eye, target);
    camera_->setLocalMatrixUnclamped(gfx::MatrixMultiply(gfx::MatrixRotationYawPitchRoll(yaw, pitch, 0.0f),
                                                         gfx::MatrixTranslation(eye.x, eye.y, eye.z)));
    // A step of zero time brings the camera up to date with its new matrix without moving the
    // scene on.
    camera_->update(0.0f);
}

enMeshInstance* enBattlefieldView::placeUnit(const std::string& meshName, int32_t col, int32_t row,
                                             int32_t nation, int32_t uid) {
    // The position comes from the loaded map, so terrain has to be loaded before units are placed.
    const gfx::Vec3 at = hexCentre(col, row);
    auto* unit = new enMeshInstance(meshName, at, uid, 0);
    if (!unit->mesh) {
        LogError("Battlefield: unit model %s not loaded", meshName.c_str());
        unit->Release();
        return nullptr;
    }
    unit->setNation(nation);
    // The effects bank gives a model its template's colours; a plain lit look stands in here.
    gfx::Material look;
    initMaterial(look, 0.6f, 0.6f, 0.6f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f);
    unit->setMaterialColors(look);
    unit->setLocalPosition(at.x, at.y, at.z);
    unit->update(0.0f);
    world.addTransform(unit);
    // The returned pointer carries no reference of its own: a caller who wants to keep the unit
    // beyond its time in the world must take one.
    unit->Release();  // the world holds it
    return unit;
}

uint32_t enBattlefieldView::backgroundColor() const {
    auto channel = [](float v) {
        // Values are clamped before the cast, since converting a negative float to an unsigned
        // integer is undefined. The fraction is cut off, so 0.5 becomes 127, and a background of
        // (0.5, 1, 0) gives 0xFF7FFF00.
        return v <= 0.0f ? 0u : v >= 1.0f ? 255u : static_cast<uint32_t>(v * 255.0f);
    };
    const float* bg = map.backgroundColour;
    return 0xFF000000u | channel(bg[0]) << 16 | channel(bg[1]) << 8 | channel(bg[2]);
}

gfx::Vec3 enBattlefieldView::pixelOf(const gfx::Vec3& point) {
    gfx::Vec3 out;
    camera_->projectToScreen(&out, point);
    return out;
}

void enBattlefieldView::drawScene(bool advance) {
    if (!loaded_) return;
    // Without advance the camera is not stepped, but the frame is still drawn, so a picture can be
    // repeated unchanged in time.
    if (advance) camera_->update(frameStep);
    // The light comes from the map's light position, over the middle of the map.
    if (gRenderer) {
        // The map extends towards negative z: a width of 200 and a depth of 100 put the middle at
        // (100, 0, -50).
        const gfx::Vec3 middle{map.getWorldWidth() * 0.5f, 0.0f, -map.getWorldDepth() * 0.5f};
        const gfx::Vec3 towards = gfx::Vec3Normalize(map.lightPosition - middle);
        // The vector points from the middle of the map to the light, and its fourth component 0
        // marks a direction rather than a point.
        const float light[4] = {towards.x, towards.y, towards.z, 0.0f};
        SetLightConstant(gRenderer->device(), light);
    }
    // The camera is rendered before the world draws, so the world is drawn with this frame's view.
    camera_->render();
    world.updateAndDraw(advance);
}

void enBattlefieldView::mapMeasures(float* patchColumns, float* patchRows, float* width, float* depth) {
    *patchColumns = static_cast<float>(map.patchColumns);
    *patchRows = static_cast<float>(map.patchRows);
    *width = map.getWorldWidth();
    *depth = map.getWorldDepth();
}

void enBattlefieldView::lightColors(float color[4], float ambient[4], float secondAmbient[4]) {
    // The engine's sun (half white) with a little of the map's diffuse light as the ambient.
    for (int i = 0; i < 3; ++i) {
        // A diffuse channel of 0.8 gives an ambient of 0.24. The second ambient stays black, and
        // the fourth component of each colour is 1.
        color[i] = 0.5f;
        ambient[i] = map.diffuseLight[i] * 0.3f;
        secondAmbient[i] = 0.0f;
    }
    color[3] = ambient[3] = secondAmbient[3] = 1.0f;
}

gfx::Vec3 enBattlefieldView::cameraPosition() {
    return camera_->getWorldPosition();
}
