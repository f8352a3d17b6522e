#pragma once
// The two camera files a player's folder holds, read from bytes so that each can be fuzzed:
// - the per-game camera file of network games (where the camera stood when the local side ended
//   its turn): 24 bytes, the camera's three angles then its position, little-endian floats;
// - the developer camera file "camera.tmp": one line of the 16 floats of the camera's state as
//   "%f" texts separated by spaces.
// A file that is too short or holds a number that is not finite is refused whole, so the camera
// is never set half or to a place it cannot be drawn from.
#include <cstddef>
#include <cstdint>
#include <span>

inline constexpr size_t kGameCameraFileBytes = 24;
inline constexpr int32_t kDebugCameraFloats = 16;
// Sixteen numbers of at most a few dozen characters each and their spaces.
inline constexpr size_t kMaxDebugCameraFileBytes = 4096;

bool ParseGameCamera(std::span<const uint8_t> bytes, float angles[3], float position[3]);
// The numbers read before the first fault in *read (for the log line).
bool ParseDebugCamera(std::span<const uint8_t> bytes, float state[kDebugCameraFloats], int32_t* read);
