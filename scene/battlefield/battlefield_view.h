#pragma once
// enBattlefieldView: the battlefield as the renderer sees it, before the in-game screen exists:
// a planet's terrain read from its map, the world partition built over it with its water, and
// the main camera steered over it. The battlefield picture tool, its pixel test and the frame
// benchmark draw through it: aim the camera at a hex, then let the renderer draw a frame. With the
// map's hex grid it also lays the territory borders, coloured by side, and the surf along the
// shores. While it lives it is the scene's main camera, the camera's map and the shader constants'
// light.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/engine/engine_slots.h"
#include "core/gfx/shaders/vertex_shader.h"
#include "core/render/renderer.h"
#include "platform/gfx/gfx_math.h"
#include "scene/terrain/map.h"
#include "scene/world/world.h"

class XHexGrid;
class XStream;
class enCamera;
class enCameraSlotAdapter;
class enMeshInstance;

class enBattlefieldView : public enRendererView, public enShaderEnvironment {
public:
    enBattlefieldView();
    ~enBattlefieldView() override;
    enBattlefieldView(const enBattlefieldView&) = delete;
    enBattlefieldView& operator=(const enBattlefieldView&) = delete;

    // A terrain section: the map, the world over it and its water. False (one log line) when the
    // section is refused.
    bool loadTerrain(const uint8_t* data, size_t size);
    // The terrain section of a plain map file of the maps folder, and the hex grid of its map
    // stream (a map without a readable grid still shows its terrain: one log line).
    bool loadMapFile(const std::string& name);
    // The hex grid from a map stream (the grid section first). False, with one log line and no
    // grid kept, when the section is refused.
    bool loadHexGrid(XStream& mapStream);
    const XHexGrid* hexGrid() const { return grid_.get(); }

    // The territory borders of the grid's countries, each in the colour of its side
    // (sideOfCountry[n] for country n: 0 neutral, 1 the first side, 2 the second), filed in the
    // world. Answers how many borders were laid; none without a grid or a loaded terrain.
    int32_t showTerritoryBorders(const std::vector<int32_t>& sideOfCountry);
    // Three surf strips along every shore line, the first starting its wave at firstStart
    // seconds. Answers how many strips were laid.
    int32_t showSurf(float firstStart);

    // The camera at `height` over the hex's surface, turned by yaw and looking down by pitch, with
    // the hex in the middle of the picture.
    void aimAtHex(int32_t col, int32_t row, float height, float pitch, float yaw);
    // The same with any world point in the middle of the picture.
    void aimAt(const plat::gfx::Vec3& target, float height, float pitch, float yaw);
    // A unit model (a mesh of the game folder) standing on the hex in the side's colours (1 the
    // first side, 2 the second), filed in the world; the world holds it. Null when the mesh
    // cannot be loaded.
    enMeshInstance* placeUnit(const std::string& meshName, int32_t col, int32_t row, int32_t nation,
                              int32_t uid);
    // The map's background colour as the device's clear colour (A8R8G8B8, opaque).
    uint32_t backgroundColor() const;
    // Where a world point lands in the picture (pixels and depth).
    plat::gfx::Vec3 pixelOf(const plat::gfx::Vec3& point);
    plat::gfx::Vec3 hexCentre(int32_t col, int32_t row) const;

    // The main camera as the renderer drives it.
    enCameraSlot& cameraSlot();
    enCamera& camera() { return *camera_; }

    // ---- enRendererView ------------------------------------------------------------------------
    bool gameRunning() override { return loaded_; }
    bool viewShown() override { return loaded_; }
    // The camera's step, then the world's update and draw.
    void drawScene(bool advance) override;
    void mapMeasures(float* patchColumns, float* patchRows, float* width, float* depth) override;
    float groundHeight(float x, float z) override { return map.getGroundHeight(x, z); }
    float surfaceHeight(float x, float z) override { return map.getHeight(x, z); }
    float waterLevel() override { return map.waterLevel; }

    // ---- enShaderEnvironment --------------------------------------------------------------------
    void lightColors(float color[4], float ambient[4], float secondAmbient[4]) override;
    plat::gfx::Vec3 cameraPosition() override;

    enMap map;
    enWorld world;
    // Seconds each advancing draw moves the scene on.
    float frameStep = 0.0f;

private:
    // The patch camera where the map's light stands.
    void placeLight();

    enCamera* camera_ = nullptr;
    enCamera* patchCamera_ = nullptr;
    std::unique_ptr<enCameraSlotAdapter> slot_;
    std::unique_ptr<XHexGrid> grid_;
    bool loaded_ = false;
};
