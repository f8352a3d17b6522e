#pragma once
// The engine camera as the camera functions of scripts steer it. The camera is a scene node above
// the script layer: the scene registers its implementation at start-up (and drops it at
// shutdown); without one the functions keep their keys and move nothing.
//
// Camera keys are 16 floats, the camera's 4 x 4 world matrix in row order: floats 8 to 10 (the
// third row) are its forward axis, floats 12 to 14 (the fourth row) its position.
#include <cstdint>
#include <vector>

// A flight of the camera: a scene command on the camera node, moved by its command script.
struct enFlightParams {
    static constexpr int32_t kLookAt = 1;        // turn towards target
    static constexpr int32_t kFlyToKey = 2;      // fly to target, ending at the orientation angles
    static constexpr int32_t kFlyByPoints = 20;  // fly along positions, facing directions

    int32_t command = 0;
    float target[3] = {0.0f, 0.0f, 0.0f};
    // In the flight command's own unit.
    float duration = 0.0f;
    // Yaw, pitch, roll (roll is always 0).
    float angles[3] = {0.0f, 0.0f, 0.0f};
    int32_t pointCount = 0;
    // Three floats per point.
    std::vector<float> positions;
    std::vector<float> directions;
    float start[3] = {0.0f, 0.0f, 0.0f};
};

class enScriptCamera {
public:
    virtual ~enScriptCamera() = default;
    virtual void getWorldMatrix(float key[16]) = 0;
    // Puts the camera at the key at once.
    virtual void setMatrix(const float key[16]) = 0;
    // Starts the flight as the camera's scene command; nothing waits for it.
    virtual void startFlight(const enFlightParams& flight) = 0;
    // Ends the camera's current command (a flight in progress stops where it is).
    virtual void stopCommand() = 0;
    // Whether the camera runs a scene command (a flight).
    virtual bool isExecutingCommand() = 0;
    // The position at the camera's height whose centre ray passes through the point.
    virtual void getCenterPointAtHeight(const float point[3], float out[3]) = 0;
    // The world point of the hex's centre; false without a terrain (out is then left alone).
    virtual bool hexToWorld(int32_t column, int32_t row, float out[3]) = 0;
    // Pixel x, y and depth of a world point.
    virtual void projectToScreen(const float point[3], float out[3]) = 0;
};

void SetScriptCamera(enScriptCamera* camera);
enScriptCamera* GetScriptCamera();
