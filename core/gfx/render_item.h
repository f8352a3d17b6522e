#pragma once
// The draw record every drawable hands the renderer, with the fields the device reads to set
// the item's textures, shaders, material and constants and to draw it. The renderer's own fields
// (sort distance, shadow grey, terrain patch) sit beside them, and so do the fields the scene's
// effect classes keep for their own drawing (stage offsets and scales, texture matrix, blend of
// two frames, shader parameters, per-axis scale). The item is copied freely (the renderer copies
// items into its passes), so what it owns is shared by its copies.
#include <cstdint>
#include <memory>

#include "platform/gfx/gfx_device.h"

class enTexture;
class enVertexBuffer;
class enIndexBuffer;

// Whatever holds a render item and has children to draw with it (an effect of the scene).
class enRenderItemOwner {
public:
    virtual ~enRenderItemOwner() = default;
    // Each child effect's draw.
    virtual void drawChildren() = 0;
};

struct enRenderItem {
    static constexpr int kStageCount = 8;

    // Stage textures 0 to 7 (may be empty); the device binds stages 0 to 3, the scene's effects
    // keep their extra maps in the others.
    enTexture* textures[kStageCount] = {};
    enVertexBuffer* vertexBuffer = nullptr;        // stream 0
    enVertexBuffer* secondVertexBuffer = nullptr;  // stream 1, optional
    enIndexBuffer* indexBuffer = nullptr;          // none: a non-indexed draw
    // A flat grid may also list the same rectangle in fewer, larger triangles over the same
    // vertices (coarsePrimitiveCount of them, from index 0), keeping every vertex its neighbours
    // share on its edges: a program whose every output changes linearly across the grid draws the
    // same picture from them, and a software rasteriser sets up each triangle one by one. None:
    // the grid alone.
    enIndexBuffer* coarseIndexBuffer = nullptr;
    uint32_t coarsePrimitiveCount = 0;
    int32_t material = 0;      // 0..60
    int32_t vertexShader = 0;  // shader slot 0..35
    int32_t pixelShader = 0;   // shader slot 0..35

    plat::gfx::PrimitiveType primitiveType = plat::gfx::kPtTriangleList;
    uint32_t firstVertex = 0;  // the minimum index of an indexed draw
    uint32_t vertexCount = 0;
    uint32_t firstIndex = 0;
    uint32_t primitiveCount = 0;

    // The item's matrix, stored transposed (translation in the fourth column), and its position.
    plat::gfx::Matrix matrix;
    plat::gfx::Vec3 position;
    float sortDistance = 0.0f;
    float distanceBias = 0.0f;
    float shadowGrey[3] = {0, 0, 0};
    int32_t patchColumn = 0;
    int32_t patchRow = 0;
    // A terrain patch whose stage-0 texture already holds the detail stage's texels (its ground
    // baked): the renderer draws it without the detail stage.
    bool groundBaked = false;
    // Asked to draw its children when the item is listed with them; may be empty.
    enRenderItemOwner* owner = nullptr;

    // What the shader constants read: the item's material colours, its three transforms (M1, M2,
    // M3), optional bones, the texture transform of stage 0 (u scale, u offset, v scale, v offset)
    // and an optional block of extra vectors.
    plat::gfx::Material d3dMaterial;
    plat::gfx::Matrix transforms[3];
    uint32_t boneCount = 0;
    const plat::gfx::Matrix* bones = nullptr;
    float textureTransform[4] = {1, 0, 1, 0};
    const float* extra = nullptr;  // floats, read in fours
    uint32_t extraCount = 0;       // floats in the extra block

    // The scene's fields. Texture offsets and scales: u of stages 0 to 3, then v of stages 0 to 3.
    float textureOffsets[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    float textureScales[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    plat::gfx::Matrix textureMatrix;
    // The skinning palette the item owns; allocatePalette points bones at it.
    std::shared_ptr<plat::gfx::Matrix[]> palette;
    uint32_t paletteCount = 0;
    // The share of the second vertex buffer's frame in a blend of two frames, and 1 - that share.
    float blendFactor = 0.0f;
    float secondBlendWeight = 0.0f;
    // Free values some effect classes pass to their shaders.
    float shaderParameters[4] = {1, 1, 1, 1};
    // Per-axis scale of the owner's geometry.
    float scale[3] = {1, 1, 1};

    // count matrices, each the identity; count 0 frees the palette.
    void allocatePalette(uint32_t count) {
        if (count == 0) {
            palette.reset();
        } else {
            palette = std::shared_ptr<plat::gfx::Matrix[]>(new plat::gfx::Matrix[count]);
        }
        paletteCount = count;
        bones = palette.get();
        boneCount = count;
    }
};
