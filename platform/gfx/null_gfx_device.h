#pragma once
// A drawing device without a GPU: every buffer, texture and surface lives in memory and keeps
// what is written to it, every state is kept, Clear really fills the back buffer, and every call
// is recorded, so that the engine's device code can be tested for what it sends. Adapters,
// modes, format support and failures are configured by the test.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "platform/gfx/gfx_device.h"

namespace plat::gfx {

enum class NullCall {
    kSetRenderState,
    kSetTextureStageState,
    kSetTexture,
    kSetTransform,
    kSetViewport,
    kSetMaterial,
    kSetLight,
    kLightEnable,
    kSetStreamSource,
    kSetIndices,
    kCreateVertexShader,
    kDeleteVertexShader,
    kSetVertexShader,
    kSetVertexShaderConstant,
    kCreatePixelShader,
    kDeletePixelShader,
    kSetPixelShader,
    kSetPixelShaderConstant,
    kDrawPrimitive,
    kDrawIndexedPrimitive,
    kDrawPrimitiveUp,
    kClear,
    kBeginScene,
    kEndScene,
    kPresent,
    kReset,
    kCreateVertexBuffer,
    kCreateIndexBuffer,
    kCreateTexture,
    kCreateCubeTexture,
    kCreateImageSurface,
    kCreateDepthStencilSurface,
    kBufferUpload,   // an unlock of a vertex or index buffer
    kTextureUpload,  // an unlock of a texture level
    kSetRenderTarget,
    kCopyRects,
    kCopyTargetRect,
    kFrontBuffer,
    kSetGammaRamp,
    kSetCursorProperties,
    kShowCursor,
    kDiscardBytes,
};

// One recorded call: its kind, up to four numbers (state and value, stage, counts...) and the
// object it concerned (buffer, texture, surface), if any.
struct NullCallRecord {
    NullCall call;
    uint32_t a = 0, b = 0, c = 0, d = 0;
    const void* object = nullptr;
};

struct NullAdapterConfig {
    AdapterIdentifier identifier;
    DisplayMode desktop;
    std::vector<DisplayMode> modes;
    Caps caps;
    // Formats accepted as display and back-buffer formats.
    std::vector<Format> displayFormats;
    // Formats accepted for textures (2D and cube), render targets and depth-stencil buffers.
    std::vector<Format> textureFormats;
    std::vector<Format> renderTargetFormats;
    std::vector<Format> depthFormats;
};

// One adapter with 640 x 480, 800 x 600 and 1024 x 768 in X8R8G8B8 and R5G6B5, a 1024 x 768
// X8R8G8B8 desktop at 60 Hz, hardware transform and lighting with a pure device, vertex shaders
// 1.1 and pixel shaders 1.4, and the common texture, target and depth formats.
NullAdapterConfig DefaultNullAdapter();

class NullDevice;

struct NullSystemConfig {
    std::vector<NullAdapterConfig> adapters;
    int32_t createDeviceResult = kOk;
    // Devices keep every call in their record, for tests to read. A device that stands in for a
    // missing display in the running program keeps none: its record would grow with every frame.
    bool recordCalls = true;
};

class NullSystem : public System {
public:
    explicit NullSystem(NullSystemConfig config);
    ~NullSystem() override;

    uint32_t adapterCount() override;
    int32_t adapterIdentifier(uint32_t adapter, AdapterIdentifier* out) override;
    uint32_t adapterModeCount(uint32_t adapter) override;
    int32_t enumAdapterModes(uint32_t adapter, uint32_t mode, DisplayMode* out) override;
    int32_t adapterDisplayMode(uint32_t adapter, DisplayMode* out) override;
    int32_t checkDeviceType(uint32_t adapter, DeviceType type, Format displayFormat, Format backBufferFormat,
                            bool windowed) override;
    int32_t checkDeviceFormat(uint32_t adapter, DeviceType type, Format adapterFormat, uint32_t usage,
                              ResourceType resourceType, Format format) override;
    int32_t checkDepthStencilMatch(uint32_t adapter, DeviceType type, Format adapterFormat,
                                   Format renderTargetFormat, Format depthStencilFormat) override;
    int32_t deviceCaps(uint32_t adapter, DeviceType type, Caps* out) override;
    int32_t createDevice(uint32_t adapter, DeviceType type, void* focusWindow, uint32_t behaviorFlags,
                         PresentParameters& params, std::unique_ptr<Device>* out) override;

    NullSystemConfig& config() { return config_; }
    // The device created last (owned by whoever took it), for tests.
    NullDevice* lastDevice() const { return lastDevice_; }
    uint32_t lastBehaviorFlags() const { return lastBehaviorFlags_; }

private:
    friend class NullDevice;
    NullSystemConfig config_;
    NullDevice* lastDevice_ = nullptr;
    uint32_t lastBehaviorFlags_ = 0;
};

class NullDevice : public Device {
public:
    NullDevice(NullAdapterConfig adapter, const PresentParameters& params, NullSystem* system);
    ~NullDevice() override;

    int32_t testCooperativeLevel() override;
    int32_t reset(PresentParameters& params) override;
    int32_t present() override;
    Caps caps() const override { return adapter_.caps; }
    int32_t displayMode(DisplayMode* out) override;
    int32_t beginScene() override;
    int32_t endScene() override;
    int32_t clear(uint32_t flags, uint32_t argb, float z, uint32_t stencil) override;
    int32_t setRenderState(RenderState state, uint32_t value) override;
    int32_t setTextureStageState(uint32_t stage, StageState state, uint32_t value) override;
    int32_t setTexture(uint32_t stage, std::shared_ptr<Texture> texture) override;
    int32_t setTransform(TransformState state, const Matrix& matrix) override;
    int32_t setViewport(const Viewport& viewport) override;
    int32_t viewport(Viewport* out) override;
    int32_t setMaterial(const Material& material) override;
    int32_t setLight(uint32_t index, const Light& light) override;
    int32_t lightEnable(uint32_t index, bool enable) override;
    int32_t setStreamSource(uint32_t stream, std::shared_ptr<VertexBuffer> buffer, uint32_t stride) override;
    int32_t setIndices(std::shared_ptr<IndexBuffer> buffer, uint32_t baseVertexIndex) override;
    int32_t createVertexShader(const std::vector<VertexElement>& declaration, const ShaderProgram& program,
                               uint32_t* handle) override;
    int32_t deleteVertexShader(uint32_t handle) override;
    int32_t setVertexShader(uint32_t handleOrFvf) override;
    int32_t setVertexShaderConstant(uint32_t reg, const float* data, uint32_t count) override;
    int32_t createPixelShader(const ShaderProgram& program, uint32_t* handle) override;
    int32_t deletePixelShader(uint32_t handle) override;
    int32_t setPixelShader(uint32_t handle) override;
    int32_t setPixelShaderConstant(uint32_t reg, const float* data, uint32_t count) override;
    int32_t assembleShader(const char* text, size_t size, ShaderProgram* out, std::string* errors) override;
    int32_t drawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount) override;
    int32_t drawIndexedPrimitive(PrimitiveType type, uint32_t minIndex, uint32_t vertexCount,
                                 uint32_t startIndex, uint32_t primitiveCount) override;
    int32_t drawPrimitiveUp(PrimitiveType type, uint32_t primitiveCount, const void* vertices,
                            uint32_t stride) override;
    int32_t createVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, Pool pool,
                               std::shared_ptr<VertexBuffer>* out) override;
    int32_t createIndexBuffer(uint32_t length, uint32_t usage, Format format, Pool pool,
                              std::shared_ptr<IndexBuffer>* out) override;
    int32_t createTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format,
                          Pool pool, std::shared_ptr<Texture>* out) override;
    int32_t createCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, Format format, Pool pool,
                              std::shared_ptr<Texture>* out) override;
    int32_t createImageSurface(uint32_t width, uint32_t height, Format format,
                               std::shared_ptr<Surface>* out) override;
    int32_t createDepthStencilSurface(uint32_t width, uint32_t height, Format format,
                                      MultiSampleType multiSample, std::shared_ptr<Surface>* out) override;
    int32_t backBuffer(uint32_t index, std::shared_ptr<Surface>* out) override;
    int32_t depthStencilSurface(std::shared_ptr<Surface>* out) override;
    int32_t renderTarget(std::shared_ptr<Surface>* out) override;
    int32_t setRenderTarget(std::shared_ptr<Surface> color, std::shared_ptr<Surface> depth) override;
    int32_t copyRects(Surface& source, const std::vector<Rect>& rects, Surface& destination,
                      const std::vector<Point>& points) override;
    int32_t copyTargetRect(Surface& fromColor, Surface& fromDepth, Surface& toColor, Surface& toDepth,
                           const Rect& rect) override;
    int32_t frontBuffer(Surface& destination) override;
    bool setGammaRamp(const GammaRamp& ramp) override;
    int32_t setCursorProperties(uint32_t hotX, uint32_t hotY, Surface& image) override;
    bool showCursor(bool show) override;
    int32_t resourceManagerDiscardBytes(uint32_t bytes) override;
    // Nothing is drawn, so nothing is counted.
    bool beginSampleCount(uint32_t) override { return false; }
    void endSampleCount() override {}
    bool sampleCount(uint32_t, uint64_t*) override { return false; }
    bool shadedCount(uint32_t, uint64_t*) override { return false; }

    // The record.
    std::vector<NullCallRecord> calls;
    size_t count(NullCall call) const;
    void clearCalls() { calls.clear(); }

    // Current state, as sent.
    uint32_t renderState(uint32_t state) const {
        return state < kRenderStateCount ? renderStates_[state] : 0;
    }
    uint32_t stageState(uint32_t stage, uint32_t state) const;
    Texture* texture(uint32_t stage) const { return stage < 8 ? textures_[stage].get() : nullptr; }
    VertexBuffer* stream(uint32_t index) const { return index < 16 ? streams_[index].get() : nullptr; }
    uint32_t streamStride(uint32_t index) const { return index < 16 ? strides_[index] : 0; }
    IndexBuffer* indices() const { return indices_.get(); }
    uint32_t baseVertexIndex() const { return baseVertex_; }
    uint32_t vertexShader() const { return vertexShader_; }
    uint32_t pixelShader() const { return pixelShader_; }
    const float* vertexConstant(uint32_t reg) const { return reg < 96 ? vsConstants_[reg] : nullptr; }
    const float* pixelConstant(uint32_t reg) const { return reg < 8 ? psConstants_[reg] : nullptr; }
    Matrix transform(uint32_t state) const;
    const Material& material() const { return material_; }
    const PresentParameters& presentParameters() const { return params_; }
    const GammaRamp& gammaRamp() const { return gamma_; }
    // The ramp is refused while set, as a display without gamma control does.
    bool refuseGammaRamp = false;
    bool cursorShown() const { return cursorShown_; }
    uint32_t cursorHotX() const { return cursorHotX_; }
    uint32_t cursorHotY() const { return cursorHotY_; }
    bool inScene() const { return inScene_; }
    // The declaration and program of a vertex shader handle (null when unknown).
    const std::vector<VertexElement>* declaration(uint32_t handle) const;
    const ShaderProgram* vertexProgram(uint32_t handle) const;
    const ShaderProgram* pixelProgram(uint32_t handle) const;

    // Controls.
    int32_t cooperativeLevel = kOk;
    // Results of the coming resets, in order; a reset with none queued succeeds.
    std::deque<int32_t> resetResults;
    // The next n creations of buffers (or textures, surfaces) fail with out of video memory.
    int failBufferCreations = 0;
    int failTextureCreations = 0;
    int failSurfaceCreations = 0;
    // Locks of buffers fail while set.
    bool failBufferLocks = false;

    // Adds a call to the record (buffers and textures add their uploads), unless the system keeps
    // none.
    void record(NullCall call, uint32_t a = 0, uint32_t b = 0, uint32_t c = 0, uint32_t d = 0,
                const void* object = nullptr);

private:
    void makeBackBuffer();

    NullAdapterConfig adapter_;
    bool recordCalls_ = true;
    PresentParameters params_;
    NullSystem* system_;
    uint32_t renderStates_[kRenderStateCount] = {};
    uint32_t stageStates_[kMaxTextureStages][kStageStateCount] = {};
    std::shared_ptr<Texture> textures_[kMaxTextureStages];
    std::shared_ptr<VertexBuffer> streams_[16];
    uint32_t strides_[16] = {};
    std::shared_ptr<IndexBuffer> indices_;
    uint32_t baseVertex_ = 0;
    uint32_t vertexShader_ = 0;
    uint32_t pixelShader_ = 0;
    float vsConstants_[96][4] = {};
    float psConstants_[8][4] = {};
    std::map<uint32_t, Matrix> transforms_;
    Viewport viewport_;
    Material material_;
    std::map<uint32_t, Light> lights_;
    std::map<uint32_t, bool> lightEnabled_;
    struct VertexShaderRecord {
        std::vector<VertexElement> declaration;
        ShaderProgram program;
    };
    std::map<uint32_t, VertexShaderRecord> vertexShaders_;
    std::map<uint32_t, ShaderProgram> pixelShaders_;
    uint32_t nextVertexShader_ = 1;
    uint32_t nextPixelShader_ = 1;
    std::shared_ptr<Surface> backBuffer_;
    std::shared_ptr<Surface> depthStencil_;
    std::shared_ptr<Surface> renderTarget_;
    std::shared_ptr<Surface> currentDepth_;
    std::vector<uint8_t> front_;
    uint32_t frontWidth_ = 0, frontHeight_ = 0;
    uint32_t frontFill_ = 0;  // the colour of every pixel when front_ is empty
    GammaRamp gamma_;
    bool cursorShown_ = false;
    uint32_t cursorHotX_ = 0, cursorHotY_ = 0;
    bool inScene_ = false;
};

}  // namespace plat::gfx
