#pragma once
// The two small objects scripts make for the engine functions: a list of points (rivers, surf
// lines, path moves) and a holder that keeps a scene node alive for as long as the script keeps
// the holder, doing on its way in and out what its kind says.
#include <cstdint>
#include <vector>

#include "platform/gfx/gfx_math.h"

class enTransform;

class enPointsList {
public:
    virtual ~enPointsList() = default;
    void addPoint(float x, float y, float z) { points.push_back({x, y, z}); }
    std::vector<plat::gfx::Vec3> points;
};

// Kind 0 holds a reference; kind 1 also reserves one unit of the node's cargo space; kind 2 also
// kills the node and takes it out of the world when the holder goes. Any other kind holds nothing.
class enHolder {
public:
    enHolder(enTransform* node, int32_t kind = 0);
    virtual ~enHolder();
    enHolder(const enHolder&) = delete;
    enHolder& operator=(const enHolder&) = delete;

    enTransform* node = nullptr;
    int32_t kind = 0;
};
