// The two camera files of a player's folder (the network game's per-game camera and the developer
// camera "camera.tmp") over hostile bytes: whatever the file holds, an accepted camera has only
// finite numbers, and a refused one leaves the camera as it was.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "ingame/saves/camera_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    float angles[3] = {7, 7, 7};
    float position[3] = {7, 7, 7};
    if (ParseGameCamera(bytes, angles, position)) {
        for (int i = 0; i < 3; ++i)
            if (!std::isfinite(angles[i]) || !std::isfinite(position[i])) std::abort();
    } else {
        for (int i = 0; i < 3; ++i)
            if (angles[i] != 7 || position[i] != 7) std::abort();
    }
    float state[kDebugCameraFloats];
    for (float& v : state) v = 7;
    int32_t read = -1;
    const bool accepted = ParseDebugCamera(bytes, state, &read);
    if (read < 0 || read > kDebugCameraFloats || (accepted && read != kDebugCameraFloats)) std::abort();
    for (float v : state)
        if (accepted ? !std::isfinite(v) : v != 7) std::abort();
    return 0;
}
