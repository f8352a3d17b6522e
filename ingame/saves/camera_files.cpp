/*
 * Decodes camera files from bytes into floats for the caller. Both parsers collect the numbers in
 * a local array and copy them out after the last check, so a refused file leaves the caller's
 * camera values as they were.
 */
#include "ingame/saves/camera_files.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/sys/byte_order.h"

bool ParseGameCamera(std::span<const uint8_t> bytes, float angles[3], float position[3]) {
    // Extra bytes after the first 24 are ignored.
    if (bytes.size() < kGameCameraFileBytes) return false;
    float values[6];
    for (size_t i = 0; i < 6; ++i) {
        values[i] = std::bit_cast<float>(plat::LoadLe32(bytes.data() + 4 * i));
        if (!std::isfinite(values[i])) return false;
    }
    for (int i = 0; i < 3; ++i) {
        angles[i] = values[i];
        // The second three floats are the position, so bytes 12 to 15 give position[0].
        position[i] = values[3 + i];
    }
    return true;
}

bool ParseDebugCamera(std::span<const uint8_t> bytes, float state[kDebugCameraFloats], int32_t* read) {
    *read = 0;
    if (bytes.size() > kMaxDebugCameraFileBytes) return false;
    // Terminated, and cut at a zero byte as the text would be.
    const std::string text(bytes.begin(), bytes.end());
    // Scanning stops at the first text that is no number: "1 2 x" gives 2, and an empty text gives
    // a negative result that is reported as 0.
    float values[kDebugCameraFloats] = {};
    const int got = std::sscanf(text.c_str(), "%f %f %f %f %f %f %f %f %f %f %f %f %f %f %f %f", &values[0],
                                &values[1], &values[2], &values[3], &values[4], &values[5], &values[6], &values[7],
                                &values[8], &values[9], &values[10], &values[11], &values[12], &values[13],
                                &values[14], &values[15]);
    *read = got < 0 ? 0 : got;
    if (got != kDebugCameraFloats) return false;
    for (int32_t i = 0; i < kDebugCameraFloats; ++i) {
        // The check is needed because %f also accepts "inf" and "nan".
        if (!std::isfinite(values[i])) return false;
    }
    for (int32_t i = 0; i < kDebugCameraFloats; ++i) state[i] = values[i];
    return true;
}
