// The device's state cache, materials and draw calls: every state change and draw of the program
// passes here, and only real changes reach the drawing device.
#include <cstring>

#include "core/gfx/device.h"
#include "core/gfx/buffers/index_buffer.h"
#include "core/base/user_data/log.h"
#include "core/base/result_codes.h"
#include "core/base/user_data/settings.h"
#include "core/gfx/textures/texture.h"
#include "core/gfx/buffers/vertex_buffer.h"
#include "core/gfx/shaders/vertex_shader.h"

namespace gfx = plat::gfx;

// The pattern the cached setters share: check the index, compare with the cache, then store and
// send. The cache is written before the device is asked, so without a device the value is kept
// although E_FAIL is returned, and restoreStates can send it later.
int32_t enDevice::setRenderState(gfx::RenderState state, uint32_t value) {
    if (state >= gfx::kRenderStateCount) return E_INVALIDARG;
    // Setting a state to 1 twice counts one change and one avoided change; the second call returns
    // success without reaching the device.
    if (cache_.renderStates[state] == value) {
        ++stats.renderStateChangesAvoided;
        return 0;
    }
    ++stats.renderStateChanges;
    cache_.renderStates[state] = value;
    return device_ ? device_->setRenderState(state, value) : E_FAIL;
}

int32_t enDevice::setTextureStageState(uint32_t stage, gfx::StageState state, uint32_t value) {
    // Both numbers index the cache array, so both are checked before the comparison.
    if (stage >= gfx::kMaxTextureStages || state >= gfx::kStageStateCount) return E_INVALIDARG;
    if (cache_.stageStates[stage][state] == value) {
        ++stats.stageStateChangesAvoided;
        return 0;
    }
    ++stats.stageStateChanges;
    cache_.stageStates[stage][state] = value;
    return device_ ? device_->setTextureStageState(stage, state, value) : E_FAIL;
}

// The cache keeps a plain pointer for comparison only; the shared pointer itself goes on to the
// device.
int32_t enDevice::setTextureRaw(uint32_t stage, std::shared_ptr<gfx::Texture> texture) {
    if (stage >= gfx::kMaxTextureStages) return E_INVALIDARG;
    if (cache_.textures[stage] == texture.get()) {
        ++stats.textureSwitchesAvoided;
        return 0;
    }
    ++stats.textureSwitches;
    // Must be read before the std::move below, which leaves the parameter empty.
    cache_.textures[stage] = texture.get();
    return device_ ? device_->setTexture(stage, std::move(texture)) : E_FAIL;
}

int32_t enDevice::setTexture(uint32_t stage, enTexture* texture) {
    if (stage >= gfx::kMaxTextureStages) return E_INVALIDARG;
    // A missing texture object and one without a drawing texture are treated alike: the stage is
    // emptied. An already empty stage costs no device call, and this path leaves the switch
    // counters alone.
    if (!texture || !texture->texture) {
        if (!cache_.textures[stage]) return 0;
        cache_.textures[stage] = nullptr;
        return device_ ? device_->setTexture(stage, nullptr) : E_FAIL;
    }
    return setTextureRaw(stage, texture->texture);
}

// Unlike setTexture with null, this tells the device even when the cache already holds an empty
// stage.
int32_t enDevice::clearTexture(uint32_t stage) {
    if (stage >= gfx::kMaxTextureStages) return E_INVALIDARG;
    cache_.textures[stage] = nullptr;
    return device_ ? device_->setTexture(stage, nullptr) : E_FAIL;
}

int32_t enDevice::setStreamSource(uint32_t stream, enVertexBuffer* buffer) {
    if (stream >= 2) return E_INVALIDARG;
    gfx::VertexBuffer* raw = buffer ? buffer->buffer.get() : nullptr;
    const uint32_t stride = buffer ? buffer->stride() : 0;
    // The stride belongs to the comparison: the same buffer read with another stride is a real
    // change and has to reach the device.
    if (cache_.streams[stream] == raw && cache_.strides[stream] == stride) {
        ++stats.streamChangesAvoided;
        return 0;
    }
    ++stats.streamChanges;
    cache_.streams[stream] = raw;
    cache_.strides[stream] = stride;
    return device_ ? device_->setStreamSource(stream, buffer ? buffer->buffer : nullptr, stride) : E_FAIL;
}

int32_t enDevice::setIndices(enIndexBuffer* buffer, uint32_t baseVertexIndex) {
    gfx::IndexBuffer* raw = buffer ? buffer->buffer.get() : nullptr;
    // The base index is compared as well, since the same buffer with another base addresses other
    // vertices.
    if (cache_.indices == raw && cache_.baseVertexIndex == baseVertexIndex) {
        ++stats.indexBufferChangesAvoided;
        return 0;
    }
    ++stats.indexBufferChanges;
    cache_.indices = raw;
    cache_.baseVertexIndex = baseVertexIndex;
    return device_ ? device_->setIndices(buffer ? buffer->buffer : nullptr, baseVertexIndex) : E_FAIL;
}

int32_t enDevice::setVertexShaderHandle(uint32_t handleOrFvf) {
    // The cached number is 64 bits wide, so any 32-bit handle fits beside -1, which stands for no
    // selection: 0xFFFFFFFF compares as 4294967295 and not as -1.
    if (cache_.vertexShader == static_cast<int64_t>(handleOrFvf)) {
        ++stats.shaderSwitchesAvoided;
        return 0;
    }
    ++stats.shaderSwitches;
    cache_.vertexShader = handleOrFvf;
    return device_ ? device_->setVertexShader(handleOrFvf) : E_FAIL;
}

// Here the number is a shader slot, not a device handle; the handle comes from the object in the
// slot. The vertex constants are applied only on a switch, so items in a row with the same slot
// skip that work.
void enDevice::setVertexShader(const enRenderItem& item) {
    if (cache_.vertexShader == item.vertexShader) {
        ++stats.shaderSwitchesAvoided;
        return;
    }
    ++stats.shaderSwitches;
    // Stored before the slot is looked up, so a number without a shader is remembered too and not
    // looked up again for the next item.
    cache_.vertexShader = item.vertexShader;
    enVertexShader* shader = shaderSlot(item.vertexShader);
    if (!shader) return;
    // A pixel-shader slot or the empty kind has no vertex shader to select.
    if (device_ && shader->handle != 0 && !shader->isPixelShader()) device_->setVertexShader(shader->handle);
    shader->applyVertexConstants();
}

// The pixel shader is handled only when its slot number changes, but the material is passed on for
// every item, because two items can share a shader and differ in material.
void enDevice::setShaders(const enRenderItem& item) {
    if (cache_.pixelShader == item.pixelShader) {
        ++stats.shaderSwitchesAvoided;
    } else {
        ++stats.shaderSwitches;
        cache_.pixelShader = item.pixelShader;
        enVertexShader* shader = shaderSlot(item.pixelShader);
        // Anything but a pixel shader gives handle 0, which switches off the pixel shader left by
        // the item before.
        const uint32_t handle = shader && shader->isPixelShader() ? shader->handle : 0;
        if (device_) device_->setPixelShader(handle);
        if (shader) shader->applyPixelConstants();
    }
    setMaterial(item.material);
}

// Prepares everything an item needs apart from its constants, streams and indices, which drawItem
// sets. The four textures are set even when null, so an item without a texture on a stage clears
// what the previous one left there.
void enDevice::setItemStates(const enRenderItem& item) {
    for (uint32_t stage = 0; stage < 4; ++stage) setTexture(stage, item.textures[stage]);
    setVertexShader(item);
    setShaders(item);
}

void enDevice::setMaterial(int32_t number) {
    // The same number returns at once, so states changed by hand since then stay changed. Code
    // that alters them calls forgetMaterial to have the material applied again.
    if (number == cache_.material) return;
    // A number out of range leaves the current material selected, both on the device and in the
    // cache.
    if (number < 0 || number >= kMaterialCount) {
        LogError("setMaterial: no material %d", number);
        return;
    }
    cache_.material = number;
    const enMaterial& m = materials_[number];
    // Goes through the caching setter, so changing between two materials sends only the states in
    // which they differ from what is set now.
    for (gfx::RenderState state : kCachedRenderStates) setRenderState(state, m.renderStates[state]);
    const uint32_t stages = static_cast<uint32_t>(m.stageCount);
    for (uint32_t stage = 0; stage < stages && stage < gfx::kMaxTextureStages; ++stage) {
        for (gfx::StageState state : kCachedStageStates)
            setTextureStageState(stage, state, m.stages[stage][state]);
    }
    // A disabled colour operation ends the chain of texture stages. With a stage count of 2,
    // stages 0 and 1 are set and stage 2 is disabled; with all stages in use there is none left to
    // disable.
    if (stages < gfx::kMaxTextureStages) setTextureStageState(stages, gfx::kTssColorOp, gfx::kTopDisable);
}

// Clears only the material number. The next setMaterial walks through all its states again, and
// the state cache still holds back those that already match.
void enDevice::forgetMaterial() {
    cache_.material = kNoMaterial;
}

void enDevice::setItemConstants(const enRenderItem& item) {
    // The cached value can also be -1 or a handle from setVertexShaderHandle. Anything outside the
    // slot range becomes -1 before the narrowing cast, so a large handle cannot be cut down to a
    // wrong slot number.
    if (enVertexShader* shader = shaderSlot(cache_.vertexShader >= 0 && cache_.vertexShader < kShaderSlotCount
                                                ? static_cast<int32_t>(cache_.vertexShader)
                                                : -1))
        shader->setConstants(item);
}

// Draws from the caller's memory and does not go through setStreamSource, so the cached stream
// entries stay as they are.
int32_t enDevice::drawItemUP(const enRenderItem& item, gfx::PrimitiveType type, uint32_t primitiveCount,
                             const void* vertices, uint32_t stride) {
    setItemConstants(item);
    return drawPrimitiveUP(type, primitiveCount, vertices, stride);
}

// Expects setItemStates to have run for the item: the constants go to the shader that is selected
// at this moment.
int32_t enDevice::drawItem(const enRenderItem& item) {
    setItemConstants(item);
    setStreamSource(0, item.vertexBuffer);
    // An item with a single buffer leaves stream 1 bound as it was.
    if (item.secondVertexBuffer) setStreamSource(1, item.secondVertexBuffer);
    if (item.indexBuffer) {
        // With base 0 the indices count from the start of the vertex buffer; firstVertex serves
        // below only as the lowest index of the range used.
        setIndices(item.indexBuffer, 0);
        return drawIndexedPrimitive(item.primitiveType, item.firstVertex, item.vertexCount, item.firstIndex,
                                    item.primitiveCount);
    }
    return drawPrimitive(item.primitiveType, item.firstVertex, item.primitiveCount);
}

// A count of 0 is reported as success. The flag for the message is shared by the three draw
// functions, so one message covers them all.
int32_t enDevice::drawPrimitive(gfx::PrimitiveType type, uint32_t firstVertex, uint32_t primitiveCount) {
    if (primitiveCount == 0) {
        // Nothing to draw: said once, then skipped without a word.
        if (!zeroCountLogged_) LogError("Invalid primitive count for DP: 0 primitives, draw skipped");
        zeroCountLogged_ = true;
        return 0;
    }
    // The counters go up before the device is tested, so draws without a device are counted as
    // well.
    stats.primitives += static_cast<int32_t>(primitiveCount);
    ++stats.draws;
    ++drawsMade_;
    return device_ ? device_->drawPrimitive(type, firstVertex, primitiveCount) : E_FAIL;
}

int32_t enDevice::drawPrimitiveUP(gfx::PrimitiveType type, uint32_t primitiveCount, const void* vertices,
                                  uint32_t stride) {
    if (primitiveCount == 0) {
        if (!zeroCountLogged_) LogError("Invalid primitive count for DP: 0 primitives, draw skipped");
        zeroCountLogged_ = true;
        return 0;
    }
    // Counted exactly as in drawPrimitive, so the totals do not depend on where the vertices come
    // from.
    stats.primitives += static_cast<int32_t>(primitiveCount);
    ++stats.draws;
    ++drawsMade_;
    return device_ ? device_->drawPrimitiveUp(type, primitiveCount, vertices, stride) : E_FAIL;
}

int32_t enDevice::drawIndexedPrimitive(gfx::PrimitiveType type, uint32_t minIndex, uint32_t vertexCount,
                                       uint32_t firstIndex, uint32_t primitiveCount) {
    if (primitiveCount == 0) {
        if (!zeroCountLogged_) LogError("Invalid primitive count for DP: 0 primitives, draw skipped");
        zeroCountLogged_ = true;
        return 0;
    }
    stats.primitives += static_cast<int32_t>(primitiveCount);
    ++stats.draws;
    ++drawsMade_;
    // Only indexed draws raise this counter, while stats.draws counts all three kinds.
    ++stats.drawCalls;
    return device_ ? device_->drawIndexedPrimitive(type, minIndex, vertexCount, firstIndex, primitiveCount)
                   : E_FAIL;
}

// Matrices are sent every time, without a comparison; the copies in the cache are there for
// restoreStates. A state outside the ranges tested here still goes to the device but is not
// remembered.
int32_t enDevice::setTransform(gfx::TransformState state, const gfx::Matrix& matrix) {
    if (state == gfx::kTsView) {
        cache_.view = matrix;
    } else if (state == gfx::kTsProjection) {
        cache_.projection = matrix;
    } else if (state >= gfx::kTsTexture0 && state <= gfx::kTsTexture0 + 6) {
        // Seven texture matrices are kept, indices 0 to 6.
        cache_.textureMatrices[state - gfx::kTsTexture0] = matrix;
    } else if (state >= gfx::kTsWorld && state < gfx::kTsWorld + 256) {
        // The offset from the first world state is the index: kTsWorld + 5 is stored in world[5].
        cache_.world[state - gfx::kTsWorld] = matrix;
    }
    return device_ ? device_->setTransform(state, matrix) : E_FAIL;
}

int32_t enDevice::setViewport(const gfx::Viewport& viewport) {
    cache_.viewport = viewport;
    return device_ ? device_->setViewport(viewport) : E_FAIL;
}

int32_t enDevice::setVertexShaderConstant(uint32_t reg, const float* data, uint32_t count) {
    // Written as 96 - reg so that a huge count cannot overflow a sum; the test of reg before it
    // keeps the subtraction from wrapping. From register 90, a count of 6 is accepted and 7
    // refused.
    if (!data || reg >= 96 || count > 96 - reg) return E_INVALIDARG;
    // A register is four floats, so 6 registers copy 96 bytes.
    std::memcpy(cache_.vertexConstants[reg], data, sizeof(float) * 4 * count);
    return device_ ? device_->setVertexShaderConstant(reg, data, count) : E_FAIL;
}

int32_t enDevice::setPixelShaderConstant(uint32_t reg, const float* data, uint32_t count) {
    // The same test for 8 registers: from register 6 at most 2 can be set.
    if (!data || reg >= 8 || count > 8 - reg) return E_INVALIDARG;
    std::memcpy(cache_.pixelConstants[reg], data, sizeof(float) * 4 * count);
    return device_ ? device_->setPixelShaderConstant(reg, data, count) : E_FAIL;
}

int32_t enDevice::getDepthStencilSurface(std::shared_ptr<gfx::Surface>* out) {
    return device_ ? device_->depthStencilSurface(out) : E_FAIL;
}

int32_t enDevice::getBackBuffer(std::shared_ptr<gfx::Surface>* out) {
    return device_ ? device_->backBuffer(0, out) : E_FAIL;
}

// Render targets are not cached, so setting the same pair again reaches the device again.
int32_t enDevice::setRenderTarget(std::shared_ptr<gfx::Surface> color, std::shared_ptr<gfx::Surface> depth) {
    return device_ ? device_->setRenderTarget(std::move(color), std::move(depth)) : E_FAIL;
}

// Goes past the cache, which still names the earlier shader. A caller must bring that shader back
// itself, because setVertexShader skips an item whose slot matches the cached number.
int32_t enDevice::setVertexShaderRaw(uint32_t handleOrFvf) {
    return device_ ? device_->setVertexShader(handleOrFvf) : E_FAIL;
}

int32_t enDevice::endScene() {
    return device_ ? device_->endScene() : E_FAIL;
}

int32_t enDevice::present() {
    return device_ ? device_->present() : E_FAIL;
}

int32_t enDevice::discardManagedResources() {
    return device_ ? device_->resourceManagerDiscardBytes(0) : E_FAIL;
}

// Puts the cache and the device into the same known state, then builds the materials and the
// shader slots. Without a device the cache is still filled.
void enDevice::initStates() {
    enMaterial defaults;
    SetDefaultMaterialStates(defaults);
    // Copies whole arrays by the cache's size, so the arrays in enMaterial must keep the same
    // dimensions as those in the cache.
    std::memcpy(cache_.renderStates, defaults.renderStates, sizeof(cache_.renderStates));
    std::memcpy(cache_.stageStates, defaults.stages, sizeof(cache_.stageStates));
    for (auto& t : cache_.textures) t = nullptr;
    cache_.streams[0] = cache_.streams[1] = nullptr;
    cache_.strides[0] = cache_.strides[1] = 0;
    cache_.indices = nullptr;
    cache_.baseVertexIndex = 0;
    // No slot or handle equals -1, so the first item always selects its shaders.
    cache_.vertexShader = -1;
    cache_.pixelShader = -1;
    cache_.material = kNoMaterial;
    if (device_) {
        // The device starts from the same values the cache now holds.
        for (gfx::RenderState state : kCachedRenderStates)
            device_->setRenderState(state, cache_.renderStates[state]);
        // Sent straight to the device: the caching setter would find its own value in the cache
        // and send nothing.
        for (uint32_t stage = 0; stage < gfx::kMaxTextureStages; ++stage) {
            for (gfx::StageState state : kCachedStageStates)
                device_->setTextureStageState(stage, state, cache_.stageStates[stage][state]);
        }
    }
    std::memset(cache_.vertexConstants, 0, sizeof(cache_.vertexConstants));
    std::memset(cache_.pixelConstants, 0, sizeof(cache_.pixelConstants));
    if (device_) {
        // All 96 registers go in one call, starting at the first row of the cached array.
        device_->setVertexShaderConstant(0, cache_.vertexConstants[0], 96);
        device_->setPixelShaderConstant(0, cache_.pixelConstants[0], 8);
    }
    const gfx::Matrix identity;
    // setTransform can be used here because it does not compare; it fills the cache and the device
    // together.
    for (uint32_t i = 0; i < 256; ++i) setTransform(gfx::WorldMatrix(i), identity);
    for (uint32_t i = 0; i < 7; ++i)
        setTransform(static_cast<gfx::TransformState>(gfx::kTsTexture0 + i), identity);
    setTransform(gfx::kTsView, identity);
    setTransform(gfx::kTsProjection, identity);
    // The whole back buffer with the full depth range from 0 to 1.
    setViewport({0, 0, backBufferDesc_.width, backBufferDesc_.height, 0.0f, 1.0f});
    // No material is selected at this point, so the first setMaterial after this applies its
    // states from the new table.
    BuildMaterials(materials_, GetSettingBool("Graphix", "solidTrees", false));
    LogNotice("\tMaterials are initialized");
    createShaderSlots();
    LogNotice("\tVertex Shaders are initialized");
    g32BitTextures = 1;
    g32BitSurfaces = 1;
}

// Sends the cached values again after a device reset. It calls the device directly because the
// setters would take each value as already set. The material number is kept, since the render and
// stage states sent here are the ones in force before the reset.
void enDevice::restoreStates() {
    if (!device_) return;
    for (gfx::RenderState state : kCachedRenderStates)
        device_->setRenderState(state, cache_.renderStates[state]);
    for (uint32_t stage = 0; stage < gfx::kMaxTextureStages; ++stage) {
        for (gfx::StageState state : kCachedStageStates)
            device_->setTextureStageState(stage, state, cache_.stageStates[stage][state]);
    }
    // A reset leaves the device without textures, streams and indices; the shaders are selected
    // again by the next item.
    for (auto& t : cache_.textures) t = nullptr;
    // These entries must be emptied: if they kept their old pointers, setting the same buffer
    // again would count as no change and the device would draw without it.
    cache_.streams[0] = cache_.streams[1] = nullptr;
    cache_.strides[0] = cache_.strides[1] = 0;
    cache_.indices = nullptr;
    cache_.baseVertexIndex = 0;
    cache_.vertexShader = -1;
    cache_.pixelShader = -1;
    // Constants survive in the cache, so shaders find the values last set and need not compute
    // them again.
    device_->setVertexShaderConstant(0, cache_.vertexConstants[0], 96);
    device_->setPixelShaderConstant(0, cache_.pixelConstants[0], 8);
    // The matrices come from the cache unchanged, so there is no need to store them a second time
    // through setTransform.
    for (uint32_t i = 0; i < 256; ++i) device_->setTransform(gfx::WorldMatrix(i), cache_.world[i]);
    for (uint32_t i = 0; i < 7; ++i)
        device_->setTransform(static_cast<gfx::TransformState>(gfx::kTsTexture0 + i),
                              cache_.textureMatrices[i]);
    device_->setTransform(gfx::kTsView, cache_.view);
    device_->setTransform(gfx::kTsProjection, cache_.projection);
    // The viewport is the exception: it is set to the full back buffer and not to its cached
    // value, because the back buffer's size can differ after a reset.
    cache_.viewport = {0, 0, backBufferDesc_.width, backBufferDesc_.height, 0.0f, 1.0f};
    device_->setViewport(cache_.viewport);
}
