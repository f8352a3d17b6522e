#pragma once
// The camera functions of scripts: store and restore the camera, set it at once, fly it to a key,
// to a hex or along a list of keys, and set the flight speed. Flights go to the registered camera
// (script/presentation/script_camera.h) and nothing waits for them. While a scripted scene is skipped
// (gMobSkip) nothing moves: the final key is kept in gPendingCameraKey instead, and the
// scripted-scene dialog puts the camera there when the scene ends.
#include <array>
#include <cstdint>
#include <vector>

using XCameraKey = std::array<float, 16>;

// Key flights last gCameraSpeed x this; flights along points last their time x kPointsFlightUnit.
constexpr float kKeyFlightUnit = 600.0f;
constexpr float kPointsFlightUnit = 400.0f;

extern XCameraKey gCameraKey;
extern XCameraKey gStoredCameraKey;
extern XCameraKey gPendingCameraKey;
extern uint8_t gPendingCameraKeySet;
extern std::vector<XCameraKey> gCameraPoints;

void StoreCamera();
void RestoreCamera(bool animate = true);
void SetCamera(const float key[16]);
void _FlyCamera(const float key[16]);
void MoveCamera(int32_t column, int32_t row);
void SetCameraSpeed(float speed);
void SetInitialCamera(const float key[16]);
void InitCameraPointsList();
void AddCameraPoint(const float key[16]);
void FlyCameraByPoints(float time);

// The end of a scene: a skipped one puts the camera at the pending key when one is set; every end
// clears the flag.
void ApplyPendingCameraKey();
