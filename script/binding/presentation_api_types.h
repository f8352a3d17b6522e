#pragma once
// The native functions behind the presentation package: the camera functions take a camera key
// as 16 numbers, which these wrappers gather into the key the camera functions read.
#include "script/presentation/camera_functions.h"
#include "script/presentation/presentation_functions.h"

inline void ScriptSetCamera(float k0, float k1, float k2, float k3, float k4, float k5, float k6, float k7,
                            float k8, float k9, float k10, float k11, float k12, float k13, float k14,
                            float k15) {
    const float key[16] = {k0, k1, k2, k3, k4, k5, k6, k7, k8, k9, k10, k11, k12, k13, k14, k15};
    SetCamera(key);
}
inline void ScriptFlyCamera(float k0, float k1, float k2, float k3, float k4, float k5, float k6, float k7,
                            float k8, float k9, float k10, float k11, float k12, float k13, float k14,
                            float k15) {
    const float key[16] = {k0, k1, k2, k3, k4, k5, k6, k7, k8, k9, k10, k11, k12, k13, k14, k15};
    _FlyCamera(key);
}
inline void ScriptSetInitialCamera(float k0, float k1, float k2, float k3, float k4, float k5, float k6,
                                   float k7, float k8, float k9, float k10, float k11, float k12, float k13,
                                   float k14, float k15) {
    const float key[16] = {k0, k1, k2, k3, k4, k5, k6, k7, k8, k9, k10, k11, k12, k13, k14, k15};
    SetInitialCamera(key);
}
inline void ScriptAddCameraPoint(float k0, float k1, float k2, float k3, float k4, float k5, float k6,
                                 float k7, float k8, float k9, float k10, float k11, float k12, float k13,
                                 float k14, float k15) {
    const float key[16] = {k0, k1, k2, k3, k4, k5, k6, k7, k8, k9, k10, k11, k12, k13, k14, k15};
    AddCameraPoint(key);
}
// RestoreCamera's argument is a number: 0 jumps, anything else flies.
inline void ScriptRestoreCamera(float animate) {
    RestoreCamera(animate != 0.0f);
}
