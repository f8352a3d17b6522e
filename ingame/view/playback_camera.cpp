// The engine's answer to the camera questions: flights are scene commands on the main camera,
// points are projected through it, hexes are placed on the 3D view's terrain.
#include "ingame/view/playback_camera.h"

#include "ingame/view/x3d_viewport.h"
#include "scene/camera/camera.h"
#include "scene/camera/camera_slot.h"
#include "scene/commands/scene_command.h"
#include "scene/terrain/map.h"
#include "scene/transform.h"

namespace {

// Keeps no state: each call looks up the camera or the viewport again, so either may be absent at
// any time, and each method has its own answer for that.
class XEnginePlaybackCamera : public XPlaybackCamera {
public:
    // On false the output array is left untouched.
    bool HexToWorld(XPOS hex, float out[3]) override {
        enMap* map = gViewport ? gViewport->Terrain() : nullptr;
        if (!map) return false;
        plat::gfx::Vec3 p;
        map->hexToWorld(&p, enHexCoord{hex.x, hex.y});
        out[0] = p.x;
        out[1] = p.y;
        out[2] = p.z;
        return true;
    }

    // Copies the flight into one scene command and starts it on the main camera. Without a camera
    // the flight is dropped silently, so a caller that waits finds nothing flying.
    void StartFlight(const XCameraFlight& flight) override {
        enCamera* camera = MainCamera();
        if (!camera) return;
        enSceneCommand record;
        record.command = flight.kind;
        // The camera's flight scripts read the speed from the command's life.
        record.life = flight.speed;
        record.number = flight.flag;
        record.position = {flight.point[0], flight.point[1], flight.point[2]};
        record.secondPosition = {flight.angles[0], flight.angles[1], flight.angles[2]};
        if (gViewport) {
            // UID 0 stands for no object, so the command's node is then left as it was
            // constructed.
            if (flight.object != 0) record.target = gViewport->getTransformByUID(flight.object);
            if (flight.secondObject != 0) record.secondNode = gViewport->getTransformByUID(flight.secondObject);
        }
        // Framing two objects looks at the middle of them.
        if (record.target && record.secondNode) {
            // The midpoint replaces the flight's own point, and only when both objects were found:
            // (0,0,0) and (10,4,20) give (5,2,10).
            const plat::gfx::Vec3 a = record.target->getWorldPosition();
            const plat::gfx::Vec3 b = record.secondNode->getWorldPosition();
            record.position = {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f};
        }
        // Three or more floats are read as x, y, z triples and a remainder is dropped, so seven
        // floats make two points. A path of one float or none sets nothing.
        if (flight.path.size() >= 3) {
            std::vector<plat::gfx::Vec3> points;
            for (size_t i = 0; i + 2 < flight.path.size(); i += 3)
                points.push_back({flight.path[i], flight.path[i + 1], flight.path[i + 2]});
            record.setPath(points);
        } else if (flight.path.size() == 2) {
            // The two heights travel as x and y of a single point. Their mean is cut to a whole
            // number: 20 and 35 give 27.5, stored as 27.
            record.setPath({{flight.path[0], flight.path[1], 0.0f}});
            // The flight script ends halfway between the near and far heights.
            record.hitPoints = static_cast<int32_t>((flight.path[0] + flight.path[1]) * 0.5f);
        }
        camera->startCommand(record, false, false);
    }

    // Without a camera every point counts as in view.
    bool IsPointInView(const float point[3]) override {
        enCamera* camera = MainCamera();
        if (!camera) return true;
        plat::gfx::Vec3 screen;
        camera->projectToScreen(&screen, {point[0], point[1], point[2]});
        // Depth must lie strictly between 0 and 1; this is tested first because x and y mean
        // nothing for a point outside the depth range.
        if (screen.z <= 0.0f || screen.z >= 1.0f) return false;
        // The left and top edges are inside, the right and bottom ones outside: in a view 800
        // wide, x = 0 passes and x = 800 fails.
        return screen.x >= 0.0f && screen.y >= 0.0f && screen.x < camera->viewportWidth() &&
               screen.y < camera->viewportHeight();
    }

    // Compares heights only, not distance, and is negative when the camera is below the point.
    float HeightAbove(const float point[3]) override {
        enCamera* camera = MainCamera();
        if (!camera) return 0.0f;
        return camera->getWorldPosition().y - point[1];
    }

    // Without a camera both arrays keep what the caller put in them. Position and angles come from
    // one matrix, so they belong to the same moment; the position is its fourth row.
    void GetPositionAndAngles(float position[3], float angles[3]) override {
        enCamera* camera = MainCamera();
        if (!camera) return;
        const plat::gfx::Matrix m = camera->getWorldMatrix();
        const plat::gfx::Vec3 a = matrixToAngles(m);
        position[0] = m.m[3][0];
        position[1] = m.m[3][1];
        position[2] = m.m[3][2];
        angles[0] = a.x;
        angles[1] = a.y;
        angles[2] = a.z;
    }
};

XEnginePlaybackCamera gEnginePlaybackCamera;
XPlaybackCamera* gPlaybackCamera = nullptr;

}  // namespace

// Only the pointer is kept, so the camera must outlive its registration; pass null before
// destroying it.
void SetPlaybackCamera(XPlaybackCamera* camera) {
    gPlaybackCamera = camera;
}

XPlaybackCamera& GetPlaybackCamera() {
    return gPlaybackCamera ? *gPlaybackCamera : gEnginePlaybackCamera;
}
