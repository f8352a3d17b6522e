#pragma once
// enOrientedSpriteEffect: a textured quad that turns towards the camera (explosions, flashes,
// markers, fire arrows) or, targeted, stretches from its node to a point of its target's box
// (beams). Graphix "DrawFireArrows" 0 hides the fire arrows (kind 106).
#include <cstdint>

#include "platform/gfx/gfx_device.h"
#include "scene/effects/sprites/sprite_oriented_wrapper.h"

class enIndexBuffer;
class enTexture;
class enVertexBuffer;

class enOrientedSpriteEffect : public enOrientedGeometryWrapper {
public:
    // Where the node's origin sits on the quad.
    enum Centering : int32_t { kCentre = 0, kTopLeft = 1, kTopCentre = 3, kBottomCentre = 4, kTopRight = 5 };
    static constexpr int32_t kKindFireArrow = 106;
    static constexpr int32_t kVertexFormat = 10;
    static constexpr int32_t kVertexKind = 7;
    static constexpr int32_t kInitialMaterial = 13;

    enOrientedSpriteEffect();
    // Releases the buffers and the texture.
    ~enOrientedSpriteEffect() override;

    // See the sprite's set-up: texture, quad, colour, orientation, box. 0, or the negative code of
    // a buffer that could not be made (the sprite then has no quad).
    int32_t init(const char* textureName, float xSize, float ySize, const plat::gfx::Material& colours,
                 const plat::gfx::Vec3* axis, const plat::gfx::Vec3* bind, int32_t centering, enTransform* target,
                 bool targeted, int32_t targetPointCode, int32_t axisInLocal);
    // Targeted: mode 1 along the direction to the target's point, y size = its distance. Else mode
    // 0, 1 with an axis, 2 with both axes.
    void setOrientation(const plat::gfx::Vec3* axis, const plat::gfx::Vec3* bind, enTransform* target,
                        bool targeted, int32_t targetPointCode, int32_t axisInLocal);
    // The four vertices by centering (values other than 0, 1, 3, 4 and 5 centre the quad), the
    // local box around them.
    void buildQuad();
    void refreshRenderItem();

    int32_t prepareRender() override { return 0; }
    int32_t draw() override;
    bool hasOrientationTarget() override { return targeted_; }

    float xSize = 1.0f;
    float ySize = 1.0f;
    enVertexBuffer* vertexBuffer = nullptr;  // counted
    enIndexBuffer* indexBuffer = nullptr;    // counted
    enTexture* texture = nullptr;            // counted
    int32_t centering = kCentre;
    float uRepeat = 1.0f;
    float vRepeat = 1.0f;

private:
    bool targeted_ = false;
};
