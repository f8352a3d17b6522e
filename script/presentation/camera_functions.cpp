#include "script/presentation/camera_functions.h"

#include <cmath>
#include <cstring>

#include "script/presentation/camera_speed.h"
#include "script/presentation/mob_state.h"
#include "script/presentation/script_camera.h"
#include "script/scenario/scenario_properties.h"

XCameraKey gCameraKey{};
XCameraKey gStoredCameraKey{};
XCameraKey gPendingCameraKey{};
uint8_t gPendingCameraKeySet = 0;
std::vector<XCameraKey> gCameraPoints;

namespace {

XCameraKey CameraKeyOf(const float key[16]) {
    XCameraKey copy;
    std::memcpy(copy.data(), key, sizeof(float) * 16);
    return copy;
}

// The camera's orientation as the flight command takes it: (atan2(-m32, m22), atan2(-m13, m11), 0),
// mij being row i, column j from 1 (the scene's matrixToAngles).
void CameraKeyAngles(const XCameraKey& key, float out[3]) {
    out[0] = std::atan2(-key[9], key[5]);
    out[1] = std::atan2(-key[2], key[0]);
    out[2] = 0.0f;
}

void FlyToKey(const XCameraKey& key) {
    enScriptCamera* camera = GetScriptCamera();
    if (!camera) return;
    enFlightParams flight;
    flight.command = enFlightParams::kFlyToKey;
    flight.target[0] = key[12];
    flight.target[1] = key[13];
    flight.target[2] = key[14];
    CameraKeyAngles(key, flight.angles);
    flight.duration = gCameraSpeed * kKeyFlightUnit;
    camera->startFlight(flight);
}

void KeepPending(const XCameraKey& key) {
    gPendingCameraKey = key;
    gPendingCameraKeySet = 1;
}

}  // namespace

void StoreCamera() {
    if (gMobSkip) return;
    if (enScriptCamera* camera = GetScriptCamera()) camera->getWorldMatrix(gStoredCameraKey.data());
}

void RestoreCamera(bool animate) {
    if (gMobSkip) return;
    if (animate) {
        gCameraKey = gStoredCameraKey;
        FlyToKey(gCameraKey);
        return;
    }
    if (enScriptCamera* camera = GetScriptCamera()) camera->setMatrix(gStoredCameraKey.data());
}

void SetCamera(const float key[16]) {
    gCameraKey = CameraKeyOf(key);
    if (gMobSkip) {
        KeepPending(gCameraKey);
        return;
    }
    if (enScriptCamera* camera = GetScriptCamera()) camera->setMatrix(gCameraKey.data());
}

void _FlyCamera(const float key[16]) {
    gCameraKey = CameraKeyOf(key);
    if (gMobSkip) {
        KeepPending(gCameraKey);
        return;
    }
    FlyToKey(gCameraKey);
}

void MoveCamera(int32_t column, int32_t row) {
    enScriptCamera* camera = GetScriptCamera();
    if (!camera) return;
    float point[3] = {0.0f, 0.0f, 0.0f};
    camera->hexToWorld(column, row, point);
    if (gMobSkip) {
        // The flag is left as it is: a key already pending takes this position.
        camera->getWorldMatrix(gPendingCameraKey.data());
        float centre[3];
        camera->getCenterPointAtHeight(point, centre);
        gPendingCameraKey[12] = centre[0];
        gPendingCameraKey[13] = centre[1];
        gPendingCameraKey[14] = centre[2];
        return;
    }
    enFlightParams flight;
    flight.command = enFlightParams::kLookAt;
    std::memcpy(flight.target, point, sizeof(point));
    camera->startFlight(flight);
}

void SetCameraSpeed(float speed) {
    gCameraSpeed = speed;
}

void SetInitialCamera(const float key[16]) {
    std::memcpy(gScriptProperties.InitialCamera, key, sizeof(gScriptProperties.InitialCamera));
}

void InitCameraPointsList() {
    gCameraPoints.clear();
}

void AddCameraPoint(const float key[16]) {
    gCameraPoints.push_back(CameraKeyOf(key));
}

void FlyCameraByPoints(float time) {
    if (gMobSkip) {
        if (!gCameraPoints.empty()) KeepPending(gCameraPoints.back());
        return;
    }
    if (gCameraPoints.empty()) return;
    if (gCameraPoints.size() == 1) {
        _FlyCamera(gCameraPoints.front().data());
        return;
    }
    enScriptCamera* camera = GetScriptCamera();
    if (!camera) return;
    enFlightParams flight;
    flight.command = enFlightParams::kFlyByPoints;
    const XCameraKey& first = gCameraPoints.front();
    for (int i = 0; i < 3; ++i) {
        flight.target[i] = first[12 + static_cast<size_t>(i)];
        flight.start[i] = first[12 + static_cast<size_t>(i)];
    }
    flight.pointCount = static_cast<int32_t>(gCameraPoints.size());
    flight.positions.reserve(gCameraPoints.size() * 3);
    flight.directions.reserve(gCameraPoints.size() * 3);
    for (const XCameraKey& key : gCameraPoints) {
        flight.positions.insert(flight.positions.end(), key.begin() + 12, key.begin() + 15);
        flight.directions.insert(flight.directions.end(), key.begin() + 8, key.begin() + 11);
    }
    flight.duration = time * kPointsFlightUnit;
    camera->startFlight(flight);
}

void ApplyPendingCameraKey() {
    if (gMobSkip && gPendingCameraKeySet) {
        if (enScriptCamera* camera = GetScriptCamera()) camera->setMatrix(gPendingCameraKey.data());
    }
    gPendingCameraKeySet = 0;
}
