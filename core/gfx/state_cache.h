#pragma once
// The device's shadow copy of the drawing state, so that a state is sent only when its value
// changes and the whole state can be replayed after a reset, and the counters of sent and
// avoided changes the statistics overlay shows.
#include <cstdint>

#include "core/gfx/materials.h"
#include "platform/gfx/gfx_device.h"

struct enStateCache {
    uint32_t renderStates[plat::gfx::kRenderStateCount] = {};
    uint32_t stageStates[plat::gfx::kMaxTextureStages][plat::gfx::kStageStateCount] = {};
    // The device textures bound to the stages (the device holds them while bound).
    plat::gfx::Texture* textures[plat::gfx::kMaxTextureStages] = {};
    plat::gfx::VertexBuffer* streams[2] = {nullptr, nullptr};
    uint32_t strides[2] = {0, 0};
    plat::gfx::IndexBuffer* indices = nullptr;
    uint32_t baseVertexIndex = 0;
    // A shader slot number (enDevice::setVertexShader) or a raw handle or vertex format code
    // (enDevice::setVertexShaderHandle), whichever was set last; -1 when none.
    int64_t vertexShader = -1;
    int32_t pixelShader = -1;
    int32_t material = kNoMaterial;
    float vertexConstants[96][4] = {};
    float pixelConstants[8][4] = {};
    plat::gfx::Matrix view, projection;
    plat::gfx::Matrix textureMatrices[7];  // transform states 16 to 22
    plat::gfx::Matrix world[256];          // transform states 256 to 511
    plat::gfx::Viewport viewport;
};

// Cleared by the statistics overlay each frame.
struct enDeviceStats {
    int32_t textureSwitches = 0;
    int32_t textureSwitchesAvoided = 0;
    int32_t renderStateChanges = 0;
    int32_t renderStateChangesAvoided = 0;
    int32_t stageStateChanges = 0;
    int32_t stageStateChangesAvoided = 0;
    int32_t streamChanges = 0;
    int32_t streamChangesAvoided = 0;
    int32_t indexBufferChanges = 0;
    int32_t indexBufferChangesAvoided = 0;
    int32_t shaderSwitches = 0;
    int32_t shaderSwitchesAvoided = 0;
    int32_t primitives = 0;
    // Indexed draws (the overlay's "DPs" line), and every draw of any kind.
    int32_t drawCalls = 0;
    int32_t draws = 0;
    int32_t maxPolysPerPatch = 0;
};
