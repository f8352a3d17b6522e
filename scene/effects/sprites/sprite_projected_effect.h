#pragma once
// enProjectedSpriteEffect: a flat textured grid laid over the terrain under its node (selection
// rings, shadows, decals): one cell per 8 units each way, draped 2.5 above the surface whenever
// the node moves, always axis-aligned and unscaled.
#include <cstdint>

#include "platform/gfx/gfx_device.h"
#include "scene/effect.h"

class enIndexBuffer;
class enTexture;
class enVertexBuffer;

class enProjectedSpriteEffect : public enEffect {
public:
    static constexpr int32_t kMaterial = 55;
    static constexpr int32_t kVertexKind = 34;
    static constexpr float kCellSize = 8.0f;
    // Cells a side at most (templates are script-writable; the grid stays within 16-bit indices).
    static constexpr int32_t kMaxCells = 255;

    enProjectedSpriteEffect();
    ~enProjectedSpriteEffect() override;

    // 0, or the negative code of the first buffer step that failed.
    int32_t init(const char* textureName, float width, float height, const plat::gfx::Material& colours);

    plat::gfx::Matrix getWorldMatrix() override;
    int32_t prepareRender() override { return 0; }
    int32_t draw() override;

    enVertexBuffer* vertexBuffer = nullptr;  // counted
    enIndexBuffer* indexBuffer = nullptr;    // counted
    enTexture* texture = nullptr;            // counted
    int32_t cellsAcross = 0;
    int32_t cellsDown = 0;
};
