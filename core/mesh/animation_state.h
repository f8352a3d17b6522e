#pragma once
// The play state of one animation on a mesh, kept by the model instance that plays it and
// advanced by the mesh: which animation, how far into it, and how many loops remain.
#include <cstdint>

// One key or frame lasts this long (24 a second).
constexpr float kAnimationKeySeconds = 0.041666001081466675f;
// Animation numbers are 0..31.
constexpr int32_t kAnimationCount = 32;

struct enAnimationState {
    int32_t animation = 0;
    float time = 0.0f;  // seconds into the current loop
    // Loops still to play: 1 holds the last key at the end, 0 (or below) repeats without end.
    int32_t loops = 0;
    float key = 0.0f;  // the key last posed (written by the rigid skinned mesh)
};
