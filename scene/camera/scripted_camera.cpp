/*
 * Translates the script layer's plain float arrays into calls on the engine's main camera and the
 * terrain map. The object has no state of its own: each call looks up MainCamera or CameraMap
 * again, so it keeps working when the camera is replaced or goes away. A flight passes through
 * FlightCommand, which builds a scene command, and then startCommand on the camera; stopCommand
 * and isExecutingCommand act on whatever command the camera has at that moment, not just on
 * flights.
 */
#include "scene/camera/scripted_camera.h"

#include <cstring>

#include "scene/camera/camera.h"
#include "scene/camera/camera_links.h"
#include "scene/camera/camera_slot.h"
#include "scene/commands/scene_command.h"
#include "scene/terrain/map.h"

namespace {

plat::gfx::Vec3 PointOf(const float p[3]) {
    return {p[0], p[1], p[2]};
}

void Store(const plat::gfx::Vec3& v, float out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

// Stops at the first incomplete triple, so a count larger than the data is harmless: 8 floats with
// count 3 give 2 points. A negative count gives none.
std::vector<plat::gfx::Vec3> Points(const std::vector<float>& values, int32_t count) {
    std::vector<plat::gfx::Vec3> points;
    for (int32_t i = 0; i < count && static_cast<size_t>(i) * 3 + 2 < values.size(); ++i) {
        const size_t at = static_cast<size_t>(i) * 3;
        points.push_back({values[at], values[at + 1], values[at + 2]});
    }
    return points;
}

}  // namespace

enSceneCommand FlightCommand(const enFlightParams& flight) {
    enSceneCommand record;
    record.command = flight.command;
    record.position = PointOf(flight.target);
    record.secondPosition = PointOf(flight.angles);
    record.time = flight.duration;
    record.setPath(Points(flight.positions, flight.pointCount));
    const std::vector<plat::gfx::Vec3> directions = Points(flight.directions, flight.pointCount);
    // Directions are kept only when there is one for each path point, as the record requires;
    // otherwise the flight goes ahead without them.
    if (directions.size() == record.path.size()) record.secondPoints = directions;
    return record;
}

void enScriptedCamera::getWorldMatrix(float key[16]) {
    const plat::gfx::Matrix m = MainCamera() ? MainCamera()->getWorldMatrix() : plat::gfx::Matrix{};
    // Copies the 16 floats in the matrix's own memory order; setMatrix reads them back the same
    // way, so a key taken here can be handed back unchanged.
    std::memcpy(key, m.data(), sizeof(float) * 16);
}

void enScriptedCamera::setMatrix(const float key[16]) {
    enCamera* camera = MainCamera();
    if (!camera) return;
    plat::gfx::Matrix m;
    std::memcpy(m.data(), key, sizeof(float) * 16);
    camera->setLocalMatrix(m);
}

void enScriptedCamera::startFlight(const enFlightParams& flight) {
    enCamera* camera = MainCamera();
    if (!camera) return;
    enSceneCommand record = FlightCommand(flight);
    camera->startCommand(record, false, false);
}

void enScriptedCamera::stopCommand() {
    if (enCamera* camera = MainCamera()) camera->detachAndStop();
}

bool enScriptedCamera::isExecutingCommand() {
    enCamera* camera = MainCamera();
    return camera && camera->getCurrentCommand() != 0;
}

void enScriptedCamera::getCenterPointAtHeight(const float point[3], float out[3]) {
    enCamera* camera = MainCamera();
    if (!camera) {
        // Without a camera the point itself is the answer, so out is filled in either case.
        std::memcpy(out, point, sizeof(float) * 3);
        return;
    }
    plat::gfx::Vec3 centre;
    camera->getCenterPointAtHeight(&centre, PointOf(point));
    Store(centre, out);
}

bool enScriptedCamera::hexToWorld(int32_t column, int32_t row, float out[3]) {
    enMap* map = CameraMap();
    // out is left as it was when there is no map, so callers must check the result.
    if (!map) return false;
    plat::gfx::Vec3 world;
    map->hexToWorld(&world, enHexCoord{column, row});
    Store(world, out);
    return true;
}

void enScriptedCamera::projectToScreen(const float point[3], float out[3]) {
    plat::gfx::Vec3 screen;
    if (enCamera* camera = MainCamera()) camera->projectToScreen(&screen, PointOf(point));
    Store(screen, out);
}

void InstallScriptedCamera() {
    // Static because the script layer is given only its address, which has to stay valid after
    // this function returns.
    static enScriptedCamera camera;
    SetScriptCamera(&camera);
}
