#pragma once
// What the camera reads beyond its own fields: the 3D view's terrain map (its clamps and floors
// follow the map; without one there is nothing to hold the camera over), the engine's
// "DisableShake" setting and the engine's panorama strip angle. The 3D view sets the map when it
// loads one; tests set all three.
#include <cstdint>

class enMap;

// Null: no map (the camera keeps to its height limits only).
void SetCameraMap(enMap* map);
enMap* CameraMap();

// Below 0: the engine's setting (off without an engine).
void SetCameraShakeDisabled(int32_t disabled);
bool CameraShakeDisabled();

// Radians the panorama turns per strip: the engine's, or the value set here when it is above 0.
void SetCameraStripAngle(float radians);
float CameraStripAngle();
