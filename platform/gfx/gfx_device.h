#pragma once
// The drawing device the engine talks to, with the semantics it was written against: a system
// object that lists adapters, display modes and supported formats and creates a device; the
// device with its render and texture-stage states, streams, shaders with constant registers,
// transforms, lights, draws, surfaces, render targets, gamma ramp and cursor; vertex and index
// buffers, textures and surfaces that are locked for the CPU and unlocked to upload.
//
// Backends: OpenGL 4.5 compatibility profile through SDL (gl_gfx_device.h) and a null device
// that keeps every resource in memory and records every call (null_gfx_device.h).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/gfx_math.h"
#include "platform/gfx/gfx_types.h"

namespace plat::gfx {

struct Rect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct Point {
    int32_t x = 0, y = 0;
};

struct DisplayMode {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t refreshRate = 0;
    Format format = kFmtUnknown;
    bool operator==(const DisplayMode&) const = default;
};

struct AdapterIdentifier {
    std::string driver;
    std::string description;
    uint32_t driverVersionHigh = 0;
    uint32_t driverVersionLow = 0;
    uint32_t vendorId = 0;
    uint32_t deviceId = 0;
};

// The capabilities the engine reads.
struct Caps {
    DeviceType deviceType = kDevTypeHal;
    uint32_t adapterOrdinal = 0;
    uint32_t caps2 = 0;
    uint32_t devCaps = 0;
    uint32_t maxTextureWidth = 0;
    uint32_t maxTextureHeight = 0;
    uint32_t maxTextureBlendStages = 0;
    uint32_t maxSimultaneousTextures = 0;
    uint32_t maxActiveLights = 0;
    uint32_t maxStreams = 0;
    uint32_t maxPrimitiveCount = 0;
    uint32_t maxVertexIndex = 0;
    float maxPointSize = 0;
    uint32_t vertexShaderVersion = 0;
    uint32_t maxVertexShaderConst = 0;
    uint32_t pixelShaderVersion = 0;
};

struct PresentParameters {
    uint32_t backBufferWidth = 0;
    uint32_t backBufferHeight = 0;
    Format backBufferFormat = kFmtUnknown;
    uint32_t backBufferCount = 0;
    MultiSampleType multiSampleType = kMultiSampleNone;
    SwapEffect swapEffect = kSwapDiscard;
    void* deviceWindow = nullptr;
    bool windowed = true;
    bool enableAutoDepthStencil = false;
    Format autoDepthStencilFormat = kFmtUnknown;
    uint32_t flags = 0;
    uint32_t fullScreenRefreshRate = 0;
    uint32_t presentationInterval = kPresentIntervalDefault;
    bool lockableBackBuffer() const { return (flags & 1) != 0; }
};

struct SurfaceDesc {
    Format format = kFmtUnknown;
    ResourceType type = kRtypeSurface;
    uint32_t usage = 0;
    Pool pool = kPoolDefault;
    uint32_t size = 0;
    MultiSampleType multiSampleType = kMultiSampleNone;
    uint32_t width = 0;
    uint32_t height = 0;
};

struct BufferDesc {
    Format format = kFmtUnknown;  // kFmtVertexData, kFmtIndex16 or kFmtIndex32
    ResourceType type = kRtypeVertexBuffer;
    uint32_t usage = 0;
    Pool pool = kPoolDefault;
    uint32_t size = 0;
    uint32_t fvf = 0;
};

struct LockedRect {
    int32_t pitch = 0;
    uint8_t* bits = nullptr;
};

struct Viewport {
    uint32_t x = 0, y = 0, width = 0, height = 0;
    float minZ = 0.0f, maxZ = 1.0f;
    bool operator==(const Viewport&) const = default;
};

struct Material {
    ColorValue diffuse, ambient, specular, emissive;
    float power = 0.0f;
    bool operator==(const Material&) const = default;
};

struct Light {
    LightType type = kLightDirectional;
    ColorValue diffuse, specular, ambient;
    Vec3 position, direction;
    float range = 0, falloff = 0, attenuation0 = 0, attenuation1 = 0, attenuation2 = 0, theta = 0, phi = 0;
};

struct GammaRamp {
    uint16_t red[256] = {};
    uint16_t green[256] = {};
    uint16_t blue[256] = {};
};

// One register of a vertex declaration: which stream it comes from, its register vN and its type.
// A stream's registers follow each other in declaration order.
struct VertexElement {
    uint8_t stream = 0;
    uint8_t reg = 0;
    DeclType type = kDeclFloat3;
};

// A shader program in the layer's own language (see shader_language.h): its text, and whether it
// is a vertex or a pixel program.
struct ShaderProgram {
    enum Kind { kVertex, kPixel } kind = kVertex;
    std::string source;
};

// Bytes of one element of a declaration type.
uint32_t DeclTypeSize(DeclType type);
// Bytes of one vertex of a flexible vertex format.
uint32_t FvfVertexSize(uint32_t fvf);
// Vertices that a draw of count primitives of a type uses (0 for an unknown type).
uint32_t VertexCountOfPrimitives(PrimitiveType type, uint32_t primitiveCount);

class Surface {
public:
    virtual ~Surface() = default;
    virtual SurfaceDesc desc() const = 0;
    // The whole surface when rect is null.
    virtual int32_t lockRect(LockedRect* out, const Rect* rect, uint32_t flags) = 0;
    virtual int32_t unlockRect() = 0;
};

class VertexBuffer {
public:
    virtual ~VertexBuffer() = default;
    virtual BufferDesc desc() const = 0;
    // size 0 locks from offset to the end.
    virtual int32_t lock(uint32_t offset, uint32_t size, uint8_t** out, uint32_t flags) = 0;
    virtual int32_t unlock() = 0;
};

class IndexBuffer {
public:
    virtual ~IndexBuffer() = default;
    virtual BufferDesc desc() const = 0;
    virtual int32_t lock(uint32_t offset, uint32_t size, uint8_t** out, uint32_t flags) = 0;
    virtual int32_t unlock() = 0;
};

// A 2D texture (one face) or a cube texture (six faces), each face with its mip levels.
class Texture {
public:
    virtual ~Texture() = default;
    virtual ResourceType type() const = 0;  // kRtypeTexture or kRtypeCubeTexture
    virtual uint32_t levelCount() const = 0;
    virtual int32_t levelDesc(uint32_t level, SurfaceDesc* out) const = 0;
    virtual int32_t lockRect(uint32_t face, uint32_t level, LockedRect* out, const Rect* rect,
                             uint32_t flags) = 0;
    virtual int32_t unlockRect(uint32_t face, uint32_t level) = 0;
    // The surface of one level (render targets draw into it; copies read and write it).
    virtual std::shared_ptr<Surface> surfaceLevel(uint32_t face, uint32_t level) = 0;
};

class Device {
public:
    virtual ~Device() = default;

    virtual int32_t testCooperativeLevel() = 0;
    virtual int32_t reset(PresentParameters& params) = 0;
    virtual int32_t present() = 0;
    virtual Caps caps() const = 0;
    virtual int32_t displayMode(DisplayMode* out) = 0;

    virtual int32_t beginScene() = 0;
    virtual int32_t endScene() = 0;
    // Clears the viewport's rectangle of the render target; render states do not apply.
    virtual int32_t clear(uint32_t flags, uint32_t argb, float z, uint32_t stencil) = 0;

    virtual int32_t setRenderState(RenderState state, uint32_t value) = 0;
    virtual int32_t setTextureStageState(uint32_t stage, StageState state, uint32_t value) = 0;
    virtual int32_t setTexture(uint32_t stage, std::shared_ptr<Texture> texture) = 0;
    virtual int32_t setTransform(TransformState state, const Matrix& matrix) = 0;
    virtual int32_t setViewport(const Viewport& viewport) = 0;
    virtual int32_t viewport(Viewport* out) = 0;
    virtual int32_t setMaterial(const Material& material) = 0;
    virtual int32_t setLight(uint32_t index, const Light& light) = 0;
    virtual int32_t lightEnable(uint32_t index, bool enable) = 0;

    virtual int32_t setStreamSource(uint32_t stream, std::shared_ptr<VertexBuffer> buffer,
                                    uint32_t stride) = 0;
    virtual int32_t setIndices(std::shared_ptr<IndexBuffer> buffer, uint32_t baseVertexIndex) = 0;

    // A vertex shader of a declaration and a program; handles are odd so that they never equal
    // a flexible vertex format code, which setVertexShader also takes.
    virtual int32_t createVertexShader(const std::vector<VertexElement>& declaration,
                                       const ShaderProgram& program, uint32_t* handle) = 0;
    virtual int32_t deleteVertexShader(uint32_t handle) = 0;
    virtual int32_t setVertexShader(uint32_t handleOrFvf) = 0;
    virtual int32_t setVertexShaderConstant(uint32_t reg, const float* data, uint32_t count) = 0;
    // Handle 0 is no pixel shader.
    virtual int32_t createPixelShader(const ShaderProgram& program, uint32_t* handle) = 0;
    virtual int32_t deletePixelShader(uint32_t handle) = 0;
    virtual int32_t setPixelShader(uint32_t handle) = 0;
    virtual int32_t setPixelShaderConstant(uint32_t reg, const float* data, uint32_t count) = 0;
    // Turns a shader text into a program; on failure *errors holds the compiler's message.
    virtual int32_t assembleShader(const char* text, size_t size, ShaderProgram* out,
                                   std::string* errors) = 0;

    virtual int32_t drawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount) = 0;
    virtual int32_t drawIndexedPrimitive(PrimitiveType type, uint32_t minIndex, uint32_t vertexCount,
                                         uint32_t startIndex, uint32_t primitiveCount) = 0;
    // Vertices from the caller's memory, read through stream 0's layout.
    virtual int32_t drawPrimitiveUp(PrimitiveType type, uint32_t primitiveCount, const void* vertices,
                                    uint32_t stride) = 0;

    virtual int32_t createVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, Pool pool,
                                       std::shared_ptr<VertexBuffer>* out) = 0;
    virtual int32_t createIndexBuffer(uint32_t length, uint32_t usage, Format format, Pool pool,
                                      std::shared_ptr<IndexBuffer>* out) = 0;
    // levels 0: the full chain down to 1 x 1.
    virtual int32_t createTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                  Format format, Pool pool, std::shared_ptr<Texture>* out) = 0;
    virtual int32_t createCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, Format format,
                                      Pool pool, std::shared_ptr<Texture>* out) = 0;
    virtual int32_t createImageSurface(uint32_t width, uint32_t height, Format format,
                                       std::shared_ptr<Surface>* out) = 0;
    virtual int32_t createDepthStencilSurface(uint32_t width, uint32_t height, Format format,
                                              MultiSampleType multiSample, std::shared_ptr<Surface>* out) = 0;

    virtual int32_t backBuffer(uint32_t index, std::shared_ptr<Surface>* out) = 0;
    virtual int32_t depthStencilSurface(std::shared_ptr<Surface>* out) = 0;
    virtual int32_t renderTarget(std::shared_ptr<Surface>* out) = 0;
    // A null colour surface keeps the current one; a null depth surface draws without depth.
    virtual int32_t setRenderTarget(std::shared_ptr<Surface> color, std::shared_ptr<Surface> depth) = 0;
    // Copies rectangles (the whole source when rects is empty) to points of the destination.
    virtual int32_t copyRects(Surface& source, const std::vector<Rect>& rects, Surface& destination,
                              const std::vector<Point>& points) = 0;
    // Copies a rectangle of one render target's colour, depth and stencil to the same place of
    // another, in the device's own memory: the two colour surfaces and the two depth surfaces
    // must match in size and format, and the colour in size the depth it is paired with.
    virtual int32_t copyTargetRect(Surface& fromColor, Surface& fromDepth, Surface& toColor, Surface& toDepth,
                                   const Rect& rect) = 0;
    // The last presented picture into an A8R8G8B8 image surface, from its top-left corner.
    virtual int32_t frontBuffer(Surface& destination) = 0;

    // False when the display refuses the ramp (a virtual X server does); the picture keeps its gamma.
    virtual bool setGammaRamp(const GammaRamp& ramp) = 0;
    virtual int32_t setCursorProperties(uint32_t hotX, uint32_t hotY, Surface& image) = 0;
    virtual bool showCursor(bool show) = 0;
    virtual int32_t resourceManagerDiscardBytes(uint32_t bytes) = 0;

    // Counting what is drawn: the samples that pass the depth and stencil tests between a begin
    // and its end (an occlusion query), one count at a time, into numbered slots. False where the
    // device cannot count (the null device: it draws nothing).
    virtual bool beginSampleCount(uint32_t slot) = 0;
    virtual void endSampleCount() = 0;
    // The count of the slot's last begin and end, waiting for the driver to finish it; false when
    // the slot never counted.
    virtual bool sampleCount(uint32_t slot, uint64_t* samples) = 0;
    // The fragments shaded between the slot's last begin and end, those the tests then threw
    // away included; false where the device cannot tell.
    virtual bool shadedCount(uint32_t slot, uint64_t* fragments) = 0;
};

// Adapters, their modes and format support, and device creation.
class System {
public:
    virtual ~System() = default;
    virtual uint32_t adapterCount() = 0;
    virtual int32_t adapterIdentifier(uint32_t adapter, AdapterIdentifier* out) = 0;
    virtual uint32_t adapterModeCount(uint32_t adapter) = 0;
    virtual int32_t enumAdapterModes(uint32_t adapter, uint32_t mode, DisplayMode* out) = 0;
    virtual int32_t adapterDisplayMode(uint32_t adapter, DisplayMode* out) = 0;
    virtual int32_t checkDeviceType(uint32_t adapter, DeviceType type, Format displayFormat,
                                    Format backBufferFormat, bool windowed) = 0;
    virtual int32_t checkDeviceFormat(uint32_t adapter, DeviceType type, Format adapterFormat, uint32_t usage,
                                      ResourceType resourceType, Format format) = 0;
    virtual int32_t checkDepthStencilMatch(uint32_t adapter, DeviceType type, Format adapterFormat,
                                           Format renderTargetFormat, Format depthStencilFormat) = 0;
    virtual int32_t deviceCaps(uint32_t adapter, DeviceType type, Caps* out) = 0;
    virtual int32_t createDevice(uint32_t adapter, DeviceType type, void* focusWindow, uint32_t behaviorFlags,
                                 PresentParameters& params, std::unique_ptr<Device>* out) = 0;
};

}  // namespace plat::gfx
