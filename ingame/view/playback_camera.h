#pragma once
// The camera flights the playback of commands and the view room ask for, and what they ask of the
// camera about a point of the battlefield. A flight is a scene command on the engine camera; the
// camera's own scripts fly it. The engine's answer is registered by default; tests register a
// recording fake.
#include <cstdint>
#include <vector>

#include "model/grid/xpos.h"

struct XCameraFlight {
    // Flight kinds of the playback.
    static constexpr int32_t kLookAt = 1;
    static constexpr int32_t kToStored = 3;
    static constexpr int32_t kFollow = 12;
    static constexpr int32_t kFrameTwo = 14;
    static constexpr int32_t kFlyClose = 18;

    int32_t kind = 0;
    float speed = 0.0f;
    // Kinds 1 and 18 without an object: the point; kind 3: the stored position.
    float point[3] = {0.0f, 0.0f, 0.0f};
    // Kind 3: the stored angles (yaw, pitch, roll).
    float angles[3] = {0.0f, 0.0f, 0.0f};
    // Kinds 12, 14 and 18: the object flown to (a unit id or a country's UID); kind 14: the second.
    int32_t object = 0;
    int32_t secondObject = 0;
    // Kind 14: the side from which both are framed; kind 18: set in replays.
    int32_t flag = 0;
    // Kind 18 in replays: the near and far heights as a one-point path.
    std::vector<float> path;
};

class XPlaybackCamera {
public:
    virtual ~XPlaybackCamera() = default;
    // The world point of a hex's centre; false without a terrain.
    virtual bool HexToWorld(XPOS hex, float out[3]) = 0;
    virtual void StartFlight(const XCameraFlight& flight) = 0;
    // Whether the point projects inside the view.
    virtual bool IsPointInView(const float point[3]) = 0;
    // The camera's height above the point.
    virtual float HeightAbove(const float point[3]) = 0;
    // The camera's position and its angles (yaw, pitch, roll) as the stored flight takes them.
    virtual void GetPositionAndAngles(float position[3], float angles[3]) = 0;
};

// Null puts the engine's camera back.
void SetPlaybackCamera(XPlaybackCamera* camera);
XPlaybackCamera& GetPlaybackCamera();
