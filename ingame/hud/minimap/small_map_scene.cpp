/*
 * Answers the minimap's questions from the live camera, the map behind it and the battlefield
 * view, and chooses between this engine scene and an installed one. Nothing is cached: each call
 * fetches the map, camera or view again, so a battlefield that is loaded or closed later needs no
 * registration here. Where one of them is absent the call falls back to a neutral result.
 */
#include "ingame/hud/minimap/small_map_scene.h"

#include "ingame/view/battlefield_view.h"
#include "platform/gfx/gfx_math.h"
#include "scene/camera/camera.h"
#include "scene/camera/camera_links.h"
#include "scene/camera/camera_slot.h"
#include "scene/commands/scene_command.h"
#include "scene/terrain/map.h"

namespace {

// The engine's side: the terrain the view handed to the camera, the engine camera and the view.
class XEngineSmallMapScene : public XSmallMapScene {
public:
    int32_t TerrainColumns() override {
        const enMap* map = CameraMap();
        return map ? static_cast<int32_t>(map->hexColumns) : 0;
    }
    int32_t TerrainRows() override {
        const enMap* map = CameraMap();
        return map ? static_cast<int32_t>(map->hexRows) : 0;
    }
    float WorldWidth() override { return CameraMap() ? CameraMap()->getWorldWidth() : 0.0f; }
    float WorldDepth() override { return CameraMap() ? CameraMap()->getWorldDepth() : 0.0f; }
    float TerrainHeight(float x, float z) override { return CameraMap() ? CameraMap()->getHeight(x, z) : 0.0f; }

    // When this returns false, out has not been written, so the caller must not read it.
    bool ViewCornersInHexes(float out[8]) override {
        const enMap* map = CameraMap();
        enCamera* camera = MainCamera();
        if (!map || !camera) return false;
        // The corner rays are refreshed first; the loop would otherwise cast the rays of an
        // earlier camera position.
        camera->updateViewCorners();
        const plat::gfx::Vec3 origin = camera->getWorldPosition();
        for (int i = 0; i < 4; ++i) {
            // A ray that never meets the ground keeps the camera's own point, as the view does.
            plat::gfx::Vec3 hit = origin;
            map->intersectRay(&hit, camera->cornerRays[i], origin);
            enHexCoord hex;
            map->worldToHex(&hex, hit);
            // Corner i fills the pair at 2i and 2i + 1, so corner 3 ends in out[6] and out[7].
            out[2 * i] = static_cast<float>(hex.col);
            out[2 * i + 1] = static_cast<float>(hex.row);
        }
        return true;
    }

    void CenterPointAtHeight(const float point[3], float out[3]) override {
        enCamera* camera = MainCamera();
        // Without a camera the point comes back unchanged, height included, so out is filled on
        // either path.
        if (!camera) {
            for (int i = 0; i < 3; ++i) out[i] = point[i];
            return;
        }
        plat::gfx::Vec3 result;
        camera->getCenterPointAtHeight(&result, {point[0], point[1], point[2]});
        out[0] = result.x;
        out[1] = result.y;
        out[2] = result.z;
    }

    void StartCameraFlight(int32_t kind, const float target[3]) override {
        enCamera* camera = MainCamera();
        if (!camera) return;
        enSceneCommand record;
        record.command = kind;
        record.position = {target[0], target[1], target[2]};
        camera->startCommand(record, false, false);
    }

    int ForwardMouseMove(XPoint point, XPoint delta) override {
        XBattlefieldView* view = GetBattlefieldView();
        return view ? view->OnMouseMove(point, delta) : 0;
    }
    int ForwardMouseWheel(XPoint point) override {
        XBattlefieldView* view = GetBattlefieldView();
        return view ? view->OnMouseWheel(point) : 0;
    }
};

XEngineSmallMapScene gEngineSmallMapScene;
XSmallMapScene* gSmallMapScene = nullptr;

}  // namespace

void SetSmallMapScene(XSmallMapScene* scene) {
    // The scene stays the caller's; it must outlive its installation.
    gSmallMapScene = scene;
}

XSmallMapScene& GetSmallMapScene() {
    return gSmallMapScene ? *gSmallMapScene : gEngineSmallMapScene;
}
