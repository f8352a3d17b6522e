#pragma once
// enDevice: the program's drawing device in its main window. It lists adapters and display
// modes, creates the device, switches between windowed and full-screen modes by resetting it,
// recovers a lost device, sets the gamma ramp, the clear colour and the cursor images, takes
// screenshots, and carries every state change and draw call through its state cache, its 61
// materials and its 36 shader slots.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/gfx/buffers/vertex_buffers_manager.h"
#include "core/gfx/materials.h"
#include "core/gfx/render_item.h"
#include "core/gfx/state_cache.h"
#include "core/gfx/video_mode.h"
#include "platform/gfx/gfx_device.h"

class enResourceManager;
class enTexture;
class enVertexBuffer;
class enIndexBuffer;
class enVertexShader;

// What the device asks of the engine around it; the engine's own answer is its device slot, and
// a device run on its own (tools, benchmarks, tests) has enNullDeviceHost.
class enDeviceHost {
public:
    virtual ~enDeviceHost() = default;
    // Whether the engine runs windowed (the device is created for it).
    virtual bool isWindowed() = 0;
    // The resource manager's invalidate and restore passes (with the renderer's own objects).
    virtual void invalidateDeviceObjects() = 0;
    virtual void restoreDeviceObjects() = 0;
    virtual void pauseTimer(bool pause) = 0;
    virtual void pumpMessages() = 0;
    virtual void sleep(uint32_t ms) = 0;
    virtual void reacquireInput() = 0;
    // The camera's viewport after a mode change.
    virtual void setCameraViewport(const plat::gfx::Viewport& viewport, float fov, float nearPlane,
                                   float farPlane) = 0;
    // The video mode changed: text objects rebuild their glyphs on the next frame.
    virtual void videoModeChanged() = 0;
    virtual void setScreenSize(int32_t width, int32_t height) = 0;
    virtual void resetFrameHistory() = 0;
    // The texture settings changed: every texture is read again from its file.
    virtual void reloadTextures() = 0;
    // The engine's software-cursor setting: on, the cursor is the engine's sprite and the
    // hardware cursor is hidden.
    virtual bool softwareCursor() = 0;
    // The texture of the engine's cursor sprite.
    virtual void setCursorSpriteTexture(enTexture* texture) = 0;
    // The first four floats of the scene light record.
    virtual void lightConstant(float out[4]) = 0;
    // The camera viewport's size (0: the back buffer's).
    virtual void cameraViewportSize(uint32_t* width, uint32_t* height) = 0;
    // After a screenshot: a full-screen state that differs from the settings record is applied.
    virtual void restoreSettingsVideoMode() = 0;
    // The error box of a failed creation (caption: the application name).
    virtual void showErrorBox(const std::string& text, const std::string& caption) = 0;
    virtual void closeMainWindow() = 0;

    // The main window: whether it exists, the drawing system's handle of it, its client size
    // (false when there is no window), a switch to windowed or full screen at a size, showing it
    // in front, and moving the cursor.
    virtual bool windowExists() = 0;
    virtual void* nativeWindow() = 0;
    virtual bool clientSize(uint32_t* width, uint32_t* height) = 0;
    virtual void applyWindowMode(bool fullScreen, uint32_t width, uint32_t height, uint32_t refreshRate) = 0;
    virtual void showWindow() = 0;
    virtual void warpCursor(int32_t x, int32_t y) = 0;
};

struct enDeviceMode {
    uint32_t width = 0;
    uint32_t height = 0;
    plat::gfx::Format format = plat::gfx::kFmtUnknown;
    uint32_t behaviorFlags = 0;
    plat::gfx::Format depthStencilFormat = plat::gfx::kFmtUnknown;
    uint32_t refreshRate = 0;
};

struct enDeviceInfo {
    plat::gfx::DeviceType type = plat::gfx::kDevTypeHal;
    plat::gfx::Caps caps;
    bool canRenderWindowed = false;
    std::vector<enDeviceMode> modes;
    uint32_t currentMode = 0;
    bool windowed = false;
    plat::gfx::MultiSampleType windowedMultiSample = plat::gfx::kMultiSampleNone;
    plat::gfx::MultiSampleType fullScreenMultiSample = plat::gfx::kMultiSampleNone;
};

struct enAdapterInfo {
    plat::gfx::AdapterIdentifier identifier;
    plat::gfx::DisplayMode desktop;
    std::vector<enDeviceInfo> devices;
    uint32_t currentDevice = 0;
};

// One entry of enDevice::enumModes.
struct enModeListEntry {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitsPerPixel = 0;
    int32_t refreshRate = 0;
};

// Bounds of the device list.
constexpr size_t kMaxAdapters = 10;
constexpr size_t kMaxDevicesPerAdapter = 5;
constexpr size_t kMaxModesPerDevice = 150;
constexpr size_t kMaxDistinctModes = 100;
constexpr size_t kMaxDistinctFormats = 20;
constexpr int kShaderSlotCount = 36;
constexpr int kCursorKindCount = 19;
constexpr uint32_t kDefaultClearColor = 0x00253564;
constexpr int32_t kLargePrimitiveCount = 60000;

// The result of a creation without any usable adapter.
constexpr int32_t kErrNoCompatibleDevice = static_cast<int32_t>(0x82000003u);
// The result when the drawing system itself cannot be started.
constexpr int32_t kErrNoDrawingSystem = static_cast<int32_t>(0x82000001u);

// The texture file of a cursor kind ("cursor_pointer.dds" for 0 and any unknown kind).
const char* CursorTextureName(int32_t kind);

class enDevice {
public:
    // The drawing system, the engine around the device with its main window (null: defaults,
    // no window) and the resource manager that holds the device's resources (null: they are kept
    // by the device alone).
    enDevice(std::unique_ptr<plat::gfx::System> system, enDeviceHost* host, enResourceManager* resources);
    ~enDevice();
    enDevice(const enDevice&) = delete;
    enDevice& operator=(const enDevice&) = delete;

    // Start-up: windowed flag and client size of the start record; always 0.
    int32_t init(bool windowed, int32_t width, int32_t height);
    int32_t create();
    // Switches to the mode (null: the current one) by a reset; 0 or E_FAIL.
    int32_t changeVideoMode(const enVideoMode* mode = nullptr);
    // Once per frame before drawing: 0 to draw, negative to skip the frame.
    int32_t checkDevice();
    void enumModes(std::vector<enModeListEntry>& list) const;
    // Returns the previous kind.
    int32_t setCursorKind(int32_t kind);
    // The engine's software-cursor setting becomes the device's: the sprite drawn and the hardware
    // cursor hidden, or the hardware cursor shown.
    void applyCursorMode();
    // Whether the engine's cursor sprite is drawn, until the next applyCursorMode (the intro
    // switches it off while its pictures show).
    void setSoftwareCursor(bool on);
    bool softwareCursor() const { return softwareCursor_; }
    void showHardwareCursor(bool show);
    // False when the display refuses the ramp or there is no device.
    bool setGamma(float gamma);
    void setClearColor(float red, float green, float blue, float alpha);
    // The same from an 0xAARRGGBB word, exactly.
    void setClearColorArgb(uint32_t argb) { clearColor_ = argb; }
    int32_t clear();
    int32_t beginScene();
    // Writes "screen%04d.jpg" in the user data folder; a negative result when the picture could
    // not be taken or written (the flag stays clear then).
    int32_t takeScreenshot();
    void releaseDevice();
    void setModeSize(int32_t width, int32_t height, int32_t bits);
    void setModeTextureColorDepth(int32_t depth);
    void setModeTextureResolution(int32_t resolution);
    void showError(int32_t code, int kind);

    // The state cache: each setter compares first and calls the device only on a change.
    int32_t setRenderState(plat::gfx::RenderState state, uint32_t value);
    int32_t setTextureStageState(uint32_t stage, plat::gfx::StageState state, uint32_t value);
    // A texture resource or none; none clears the stage only when it is not already empty, and
    // without counting.
    int32_t setTexture(uint32_t stage, enTexture* texture);
    int32_t setTextureRaw(uint32_t stage, std::shared_ptr<plat::gfx::Texture> texture);
    // Always sets the stage to none.
    int32_t clearTexture(uint32_t stage);
    int32_t setStreamSource(uint32_t stream, enVertexBuffer* buffer);
    int32_t setIndices(enIndexBuffer* buffer, uint32_t baseVertexIndex);
    int32_t setVertexShaderHandle(uint32_t handleOrFvf);
    void setVertexShader(const enRenderItem& item);
    void setShaders(const enRenderItem& item);
    void setItemStates(const enRenderItem& item);
    void setMaterial(int32_t material);
    // The next item's material is applied whole again, even the same one: after a draw that
    // changed some of its material's states itself.
    void forgetMaterial();
    int32_t drawItem(const enRenderItem& item);
    // The item's constants as drawItem sets them, then vertices from memory in place of the
    // item's buffers (a batch of items that share every state the item sets).
    int32_t drawItemUP(const enRenderItem& item, plat::gfx::PrimitiveType type, uint32_t primitiveCount,
                       const void* vertices, uint32_t stride);
    int32_t drawPrimitive(plat::gfx::PrimitiveType type, uint32_t firstVertex, uint32_t primitiveCount);
    int32_t drawPrimitiveUP(plat::gfx::PrimitiveType type, uint32_t primitiveCount, const void* vertices,
                            uint32_t stride);
    int32_t drawIndexedPrimitive(plat::gfx::PrimitiveType type, uint32_t minIndex, uint32_t vertexCount,
                                 uint32_t firstIndex, uint32_t primitiveCount);
    // Transforms and the viewport: kept in the cache for the replay after a reset.
    int32_t setTransform(plat::gfx::TransformState state, const plat::gfx::Matrix& matrix);
    int32_t setViewport(const plat::gfx::Viewport& viewport);

    // Uncached wrappers (no counting); the constants are kept for the replay after a reset.
    int32_t setVertexShaderConstant(uint32_t reg, const float* data, uint32_t count);
    int32_t setPixelShaderConstant(uint32_t reg, const float* data, uint32_t count);
    int32_t getDepthStencilSurface(std::shared_ptr<plat::gfx::Surface>* out);
    int32_t getBackBuffer(std::shared_ptr<plat::gfx::Surface>* out);
    int32_t setRenderTarget(std::shared_ptr<plat::gfx::Surface> color,
                            std::shared_ptr<plat::gfx::Surface> depth);
    int32_t setVertexShaderRaw(uint32_t handleOrFvf);
    int32_t endScene();
    int32_t present();
    int32_t discardManagedResources();

    void initStates();
    void restoreStates();

    // Access.
    plat::gfx::System* system() const { return system_.get(); }
    plat::gfx::Device* d3dDevice() const { return device_.get(); }
    enVertexBuffersManager& buffersManager() { return buffersManager_; }
    enResourceManager* resourceManager() const { return resources_; }
    enDeviceHost& host() { return *host_; }
    const enStateCache& cache() const { return cache_; }
    const enMaterial& material(int32_t number) const { return materials_[number]; }
    enVertexShader* shaderSlot(int32_t slot) const;
    const std::vector<enAdapterInfo>& adapters() const { return adapters_; }
    uint32_t currentAdapter() const { return currentAdapter_; }
    const plat::gfx::PresentParameters& presentParameters() const { return presentParams_; }
    const plat::gfx::SurfaceDesc& backBufferDesc() const { return backBufferDesc_; }
    const plat::gfx::Caps& caps() const { return caps_; }
    const std::string& description() const { return description_; }
    const enVideoMode& currentMode() const { return currentMode_; }
    bool modeChanged() const { return modeChanged_; }
    bool isResetting() const { return resetting_; }
    uint32_t clearFlags() const { return clearFlags_; }
    uint32_t clearColor() const { return clearColor_; }
    int32_t cursorKind() const { return cursorKind_; }
    bool hardwareCursorShown() const { return hardwareCursorShown_; }
    const char* appName() const { return appName_; }

    enDeviceStats stats;
    // Draws of any kind since the device was made: the statistics are cleared every frame, the
    // benchmarks count over many.
    uint64_t drawsMade() const { return drawsMade_; }
    // Read and cleared by the quick tools menu.
    bool screenshotTaken = false;
    std::string screenshotFileName;

    // Requirements of the depth buffer.
    bool useDepthBuffer = true;
    uint32_t minDepthBits = 16;
    uint32_t minStencilBits = 8;

private:
    uint64_t drawsMade_ = 0;
    // The selected vertex shader's constants for an item.
    void setItemConstants(const enRenderItem& item);
    int32_t buildDeviceList();
    bool confirmDevice(const plat::gfx::Caps& caps, uint32_t behavior, plat::gfx::Format format) const;
    bool findDepthStencilFormat(uint32_t adapter, plat::gfx::DeviceType type, plat::gfx::Format format,
                                plat::gfx::Format* out);
    int32_t createDevice();
    void logPresentParameters();
    void applyWindowStyle();
    int32_t reset(bool invalidate, bool restore, bool heightFromClient);
    void readBackBufferDesc();
    void windowClientSize(uint32_t* width, uint32_t* height) const;
    void createShaderSlots();
    void releaseShaderSlots();
    void reloadCursor();
    const enAdapterInfo* adapter() const;
    const enDeviceInfo* deviceInfo() const;
    enDeviceInfo* deviceInfo();

    std::unique_ptr<plat::gfx::System> system_;
    std::unique_ptr<plat::gfx::Device> device_;
    std::unique_ptr<enDeviceHost> defaultHost_;
    enDeviceHost* host_;
    enResourceManager* resources_;
    enVertexBuffersManager buffersManager_;

    plat::gfx::PresentParameters presentParams_;
    uint32_t startWidth_ = 640;
    uint32_t startHeight_ = 480;
    uint32_t clearFlags_ = plat::gfx::kClearTarget | plat::gfx::kClearZBuffer;
    uint32_t clearColor_ = kDefaultClearColor;
    char appName_[256] = {};
    std::string description_;
    plat::gfx::Caps caps_;
    plat::gfx::SurfaceDesc backBufferDesc_;
    uint32_t behaviorFlags_ = 0;

    std::vector<enAdapterInfo> adapters_;
    uint32_t currentAdapter_ = 0;
    enVideoMode currentMode_;
    bool modeChanged_ = false;
    bool resetting_ = false;
    bool firstPresentLog_ = true;
    bool firstModeChange_ = true;
    bool foregroundDone_ = false;

    int32_t cursorKind_ = 2;
    bool hardwareCursorShown_ = true;
    bool softwareCursor_ = false;

    int32_t nextScreenshot_ = -1;
    std::shared_ptr<plat::gfx::Surface> screenshotSurface_;

    enStateCache cache_;
    enMaterial materials_[kMaterialCount];
    enVertexShader* shaderSlots_[kShaderSlotCount] = {};
    bool zeroCountLogged_ = false;
};

// The device of the running engine, set while one exists; the texture, buffer and shader
// resources reach the drawing device through it.
extern enDevice* gDevice;
