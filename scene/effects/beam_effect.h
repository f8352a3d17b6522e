#pragma once
// enDirectFireEffect: the beam of a direct-fire weapon: a textured box stretched from the firing
// unit (its owner) to the target of the scene command that drives it, rebuilt every frame so that
// it follows both ends while the command runs. Without a current command it neither updates nor
// draws. The effects bank builds it for effect kind 5 with "Laser_Beam.dds" and script set 24.
#include <cstdint>

#include "platform/gfx/gfx_math.h"
#include "scene/effect.h"

class enTexture;
class enVertexBuffer;

class enDirectFireEffect : public enEffect {
public:
    static constexpr int32_t kKind = 5;
    static constexpr int32_t kScriptSet = 24;
    static constexpr const char* kTextureName = "Laser_Beam.dds";
    static constexpr int32_t kVertexFormat = 1;
    static constexpr int32_t kVertexCount = 36;
    static constexpr int32_t kMaterial = 8;
    // The program of 32-byte vertices (position, normal, coordinates); the beam leaves the normal
    // zero, and its material takes the texture's colour alone.
    static constexpr int32_t kVertexKind = 4;

    enDirectFireEffect() = default;
    // Releases the vertex buffer and the texture.
    ~enDirectFireEffect() override;

    // Keeps the texture (a reference taken), makes the vertex buffer and sets up the render item.
    // 0, or the negative code when the buffer cannot be made.
    int32_t setBeam(enTexture* newTexture);
    uint32_t update(float dt) override;
    int32_t prepareRender() override { return 0; }
    int32_t draw() override;

    // The eight corners: 0..3 around the owner, 4..7 around the target's centre.
    void computeCorners(plat::gfx::Vec3 out[8]);

    enVertexBuffer* vertexBuffer = nullptr;  // counted
    enTexture* texture = nullptr;            // counted
};
