#pragma once
// The script layer's camera (script/presentation/script_camera.h) over the engine's main camera:
// flights become scene commands of the camera node, played by the command scripts of its script
// set. The scene's install registers one; while the engine has no main camera every operation does
// nothing (the queries answer the identity matrix, no flight, and no terrain).
#include "script/presentation/script_camera.h"

struct enSceneCommand;

class enScriptedCamera : public enScriptCamera {
public:
    void getWorldMatrix(float key[16]) override;
    void setMatrix(const float key[16]) override;
    void startFlight(const enFlightParams& flight) override;
    void stopCommand() override;
    bool isExecutingCommand() override;
    void getCenterPointAtHeight(const float point[3], float out[3]) override;
    bool hexToWorld(int32_t column, int32_t row, float out[3]) override;
    void projectToScreen(const float point[3], float out[3]) override;
};

// The scene command a flight starts on the camera: target as position, orientation angles as
// second position, duration as time, positions as path and directions as its second points (the
// start point is the path's first).
enSceneCommand FlightCommand(const enFlightParams& flight);

// Registers the one scripted camera with the script layer.
void InstallScriptedCamera();
