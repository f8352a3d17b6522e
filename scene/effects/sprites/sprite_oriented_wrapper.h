#pragma once
// enOrientedGeometryWrapper: the base of everything that turns towards the camera (sprites, and
// the text objects). It replaces the node's world matrix by a camera-facing one: mode 0 faces the
// main camera squarely, mode 1 turns about the orientation axis towards the camera, mode 2 is
// fixed to the owner's flattened heading by the orientation and bind axes.
#include <cstdint>

#include "platform/gfx/gfx_math.h"
#include "scene/effect.h"

class enOrientedGeometryWrapper : public enEffect {
public:
    enum Mode : int32_t { kFaceCamera = 0, kAboutAxis = 1, kFixedToOwner = 2 };

    enOrientedGeometryWrapper() = default;
    ~enOrientedGeometryWrapper() override = default;

    plat::gfx::Matrix getWorldMatrix() override;

    plat::gfx::Vec3 orientationAxis{0, 1, 0};
    plat::gfx::Vec3 bindAxis{0, 0, 1};
    int32_t orientationMode = kFaceCamera;
    int32_t axisInLocalSpace = 0;
};

// The main camera's position in the world (the translation of its inverse view matrix).
plat::gfx::Vec3 SpriteCameraPosition();
