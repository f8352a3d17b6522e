/*
 * Implements a graphics system and device that render nothing: surfaces, textures and buffers live
 * in ordinary memory, and device calls are checked and noted in a call list. NullSystem answers
 * questions from its configured adapters and creates a NullDevice from a copy of one of them.
 * Colour clears, copies and presents do change bytes, so their outcome can be read back, while
 * draws are merely recorded and tested. Calls are generally recorded before their arguments are
 * checked, so refused ones appear in the list too. Buffers and textures refer back to their device
 * to record uploads, so it has to outlive their unlocks.
 */
#include "platform/gfx/null_gfx_device.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "platform/gfx/images/pixel_format.h"
#include "platform/gfx/shader_text.h"

namespace plat::gfx {
namespace {

bool Contains(const std::vector<Format>& list, Format format) {
    return std::find(list.begin(), list.end(), format) != list.end();
}

// Memory of one surface: its own bytes or a level of a texture. Its own bytes are made on first
// use, and a clear of the whole surface only notes its colour until then: a mode change makes a new
// back buffer and depth surface of the new size, every frame clears the back buffer, and most runs
// without a display (tests, fuzzing) never read them back.
class NullSurface : public Surface {
public:
    // For a level of a texture: the vector belongs to the texture and has to outlive this surface.
    NullSurface(SurfaceDesc desc, std::vector<uint8_t>* storage) : desc_(desc), storage_(storage) {}
    // For a surface of its own: storage_ points at the member own_, so a copied or moved object
    // would still point into the old one. These surfaces are therefore made in place and shared by
    // pointer.
    NullSurface(SurfaceDesc desc, size_t ownBytes) : desc_(desc), ownBytes_(ownBytes), storage_(&own_) {}

    SurfaceDesc desc() const override { return desc_; }
    int32_t lockRect(LockedRect* out, const Rect* rect, uint32_t) override {
        // Calling bytes() here also makes the surface's memory if it does not exist yet, so the
        // data pointer taken below is valid. A surface with no bytes, such as a level of a depth
        // texture, cannot be locked. The flags are ignored.
        if (!out || locked_ || bytes().empty()) return kErrInvalidCall;
        const uint32_t pitch = RowPitch(desc_.format, desc_.width);
        size_t offset = 0;
        if (rect) {
            // Right and bottom are exclusive: a rectangle may end exactly at the surface's width
            // and height, but an empty or inverted one is refused.
            if (rect->left < 0 || rect->top < 0 || rect->right > static_cast<int32_t>(desc_.width) ||
                rect->bottom > static_cast<int32_t>(desc_.height) || rect->left >= rect->right ||
                rect->top >= rect->bottom)
                return kErrInvalidCall;
            const uint32_t bpp = FormatBits(desc_.format) / 8;
            if (IsCompressedFormat(desc_.format)) {
                // Compressed formats are stored as 4 by 4 blocks, so the offset counts block rows
                // and blocks. Left 8 and top 4 give one pitch plus two blocks; a corner inside a
                // block rounds down to that block's start.
                offset =
                    static_cast<size_t>(rect->top / 4) * pitch + (rect->left / 4) * BlockBytes(desc_.format);
            } else {
                // With a pitch of 256 and 4 bytes a pixel, left 10 and top 2 give 512 + 40 = 552.
                offset = static_cast<size_t>(rect->top) * pitch + static_cast<size_t>(rect->left) * bpp;
            }
        }
        out->pitch = static_cast<int32_t>(pitch);
        out->bits = storage_->data() + offset;
        locked_ = true;
        return kOk;
    }
    int32_t unlockRect() override {
        if (!locked_) return kErrInvalidCall;
        locked_ = false;
        // The surface is already unlocked when the hook runs. Texture levels set the hook to
        // record an upload; surfaces made on their own leave it empty, so unlocking them records
        // nothing.
        if (onUnlock) onUnlock();
        return kOk;
    }
    std::vector<uint8_t>& bytes() {
        // A size other than ownBytes_ means the bytes have not been made, or were dropped by
        // fillWhole. Making them replays the noted colour, so a reader cannot tell that the clear
        // was put off.
        if (storage_ == &own_ && own_.size() != ownBytes_) {
            own_.assign(ownBytes_, 0);
            // The assign above already gives zeros, so a zero colour needs no second pass.
            if (fill_ != 0) {
                for (size_t i = 0; i + 4 <= ownBytes_; i += 4) std::memcpy(own_.data() + i, &fill_, 4);
            }
        }
        return *storage_;
    }
    // Whether anything has used the bytes yet: until then every pixel is fill().
    bool touched() const { return storage_ != &own_ || own_.size() == ownBytes_; }
    uint32_t fill() const { return fill_; }
    // Every pixel of a 32-bit surface set to argb, without making its bytes; false when the
    // surface's bytes are a texture's or are locked.
    bool fillWhole(uint32_t argb) {
        // A locked surface is refused because whoever locked it holds a pointer into the bytes,
        // which clearing the vector would invalidate. The caller then has to write the pixels
        // itself.
        if (storage_ != &own_ || locked_) return false;
        own_.clear();  // keeps the memory for when the bytes are needed
        fill_ = argb;
        return true;
    }
    std::function<void()> onUnlock;

private:
    SurfaceDesc desc_;
    size_t ownBytes_ = 0;
    std::vector<uint8_t> own_;
    std::vector<uint8_t>* storage_;
    uint32_t fill_ = 0;  // little-endian, as the bytes hold it
    bool locked_ = false;
};

// One class serves vertex and index buffers, which differ here just in the interface they
// implement. The contents stay in bytes_ for the buffer's whole life, a lock hands out a pointer
// into them, and the unlock is what records the upload.
template <typename Interface>
class NullBuffer : public Interface {
public:
    NullBuffer(BufferDesc desc, NullDevice& device) : desc_(desc), bytes_(desc.size), device_(device) {}
    BufferDesc desc() const override { return desc_; }
    int32_t lock(uint32_t offset, uint32_t size, uint8_t** out, uint32_t flags) override {
        // One lock at a time is allowed. The device's failBufferLocks switch makes each lock fail,
        // so that callers' error paths can be run.
        if (!out || locked_ || device_.failBufferLocks) return kErrInvalidCall;
        // The size is compared with what remains after the offset, so a large value cannot wrap.
        // In a buffer of 100 bytes, offset 60 with size 50 is refused because 40 remain. A size of
        // 0 skips the length test.
        if (offset > desc_.size || (size != 0 && size > desc_.size - offset)) return kErrInvalidCall;
        *out = bytes_.data() + offset;
        locked_ = true;
        // Kept until the unlock, whose upload record carries the flags the lock was made with.
        lockFlags_ = flags;
        return kOk;
    }
    int32_t unlock() override {
        if (!locked_) return kErrInvalidCall;
        locked_ = false;
        device_.record(NullCall::kBufferUpload, lockFlags_, 0, 0, 0, this);
        return kOk;
    }
    const std::vector<uint8_t>& bytes() const { return bytes_; }

private:
    BufferDesc desc_;
    std::vector<uint8_t> bytes_;
    NullDevice& device_;
    bool locked_ = false;
    uint32_t lockFlags_ = 0;
};

// A 2D or cube texture whose levels are all allocated at construction, in one list ordered by face
// and then by level. Surface objects are made when a level is first asked for and point into that
// list, so the list must not be resized afterwards. Unlocking a level records an upload on the
// device.
class NullTexture : public Texture {
public:
    NullTexture(ResourceType type, uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                Format format, Pool pool, NullDevice& device)
        : type_(type),
          width_(width),
          height_(height),
          levels_(levels),
          usage_(usage),
          format_(format),
          pool_(pool),
          device_(device) {
        const uint32_t faces = type == kRtypeCubeTexture ? 6 : 1;
        storage_.resize(static_cast<size_t>(faces) * levels);
        for (uint32_t f = 0; f < faces; ++f) {
            for (uint32_t l = 0; l < levels; ++l) {
                // Levels of depth formats get no bytes, which is also what makes locking them
                // fail.
                const uint64_t bytes =
                    IsDepthFormat(format) ? 0 : LevelBytes(format, MipSize(width, l), MipSize(height, l));
                // Levels of one face lie together: in a cube with 3 levels, face 2 level 1 is
                // entry 2 * 3 + 1 = 7.
                storage_[f * levels + l].assign(static_cast<size_t>(bytes), 0);
            }
        }
        // One empty slot for each level; surface() fills a slot on first use.
        surfaces_.resize(storage_.size());
    }
    ResourceType type() const override { return type_; }
    uint32_t levelCount() const override { return levels_; }
    int32_t levelDesc(uint32_t level, SurfaceDesc* out) const override {
        if (!out || level >= levels_) return kErrInvalidCall;
        *out = desc(level);
        return kOk;
    }
    int32_t lockRect(uint32_t face, uint32_t level, LockedRect* out, const Rect* rect,
                     uint32_t flags) override {
        if (!valid(face, level)) return kErrInvalidCall;
        // Video memory of the default pool is not the CPU's unless the texture is dynamic.
        if (pool_ == kPoolDefault && !(usage_ & kUsageDynamic)) return kErrInvalidCall;
        return surface(face, level)->lockRect(out, rect, flags);
    }
    int32_t unlockRect(uint32_t face, uint32_t level) override {
        if (!valid(face, level)) return kErrInvalidCall;
        return surface(face, level)->unlockRect();
    }
    // A level keeps one surface object, so a lock taken through it and a lock taken through the
    // texture see the same locked state and exclude each other.
    std::shared_ptr<Surface> surfaceLevel(uint32_t face, uint32_t level) override {
        if (!valid(face, level)) return nullptr;
        return surface(face, level);
    }
    // The indices are not checked here, so the caller has to pass a face and level that exist.
    const std::vector<uint8_t>& levelBytes(uint32_t face, uint32_t level) const {
        return storage_[face * levels_ + level];
    }

private:
    bool valid(uint32_t face, uint32_t level) const {
        // A 2D texture has just face 0, a cube has faces 0 to 5. This has to hold before surface()
        // is called, since that indexes the lists directly.
        return level < levels_ && face < (type_ == kRtypeCubeTexture ? 6u : 1u);
    }
    SurfaceDesc desc(uint32_t level) const {
        SurfaceDesc d;
        d.format = format_;
        d.type = kRtypeSurface;
        d.usage = usage_;
        d.pool = pool_;
        d.width = MipSize(width_, level);
        d.height = MipSize(height_, level);
        d.size = static_cast<uint32_t>(LevelBytes(format_, d.width, d.height));
        return d;
    }
    std::shared_ptr<NullSurface> surface(uint32_t face, uint32_t level) {
        auto& s = surfaces_[face * levels_ + level];
        if (!s) {
            s = std::make_shared<NullSurface>(desc(level), &storage_[face * levels_ + level]);
            NullDevice* device = &device_;
            const NullTexture* self = this;
            // The hook holds plain pointers. The texture owns the surface, so a shared pointer
            // back to the texture would form a cycle and neither would be freed. Texture and
            // device therefore both have to be alive when a level is unlocked.
            s->onUnlock = [device, self, face, level] {
                device->record(NullCall::kTextureUpload, face, level, 0, 0, self);
            };
        }
        return s;
    }

    ResourceType type_;
    uint32_t width_, height_, levels_, usage_;
    Format format_;
    Pool pool_;
    NullDevice& device_;
    std::vector<std::vector<uint8_t>> storage_;
    std::vector<std::shared_ptr<NullSurface>> surfaces_;
};

std::shared_ptr<NullSurface> MakeImageSurface(uint32_t width, uint32_t height, Format format, uint32_t usage,
                                              Pool pool) {
    SurfaceDesc d;
    d.format = format;
    d.usage = usage;
    d.pool = pool;
    d.width = width;
    d.height = height;
    // Depth surfaces are sized from their bits a pixel: 640 by 480 at 32 bits takes 1,228,800
    // bytes. The product is worked out in 64 bits before it is narrowed for the description.
    const uint64_t bytes = IsDepthFormat(format)
                               ? static_cast<uint64_t>(width) * height * (FormatBits(format) / 8)
                               : LevelBytes(format, width, height);
    d.size = static_cast<uint32_t>(bytes);
    return std::make_shared<NullSurface>(d, static_cast<size_t>(bytes));
}

}  // namespace

// Describes an adapter that needs no hardware. The lists matter beyond the queries: the device
// tests the textures and depth surfaces it is asked to make against them, so a format or size
// added here becomes one that can be created.
NullAdapterConfig DefaultNullAdapter() {
    NullAdapterConfig a;
    a.identifier.driver = "null";
    a.identifier.description = "Null device";
    a.identifier.driverVersionHigh = 0x00010002;
    a.identifier.driverVersionLow = 0x00030004;
    a.desktop = {1024, 768, 60, kFmtX8R8G8B8};
    // The modes are grouped by format, so indices 0 to 2 are the three sizes in kFmtX8R8G8B8 and 3
    // to 5 the same sizes in kFmtR5G6B5. The desktop mode above equals index 2.
    for (Format f : {kFmtX8R8G8B8, kFmtR5G6B5}) {
        a.modes.push_back({640, 480, 60, f});
        a.modes.push_back({800, 600, 60, f});
        a.modes.push_back({1024, 768, 60, f});
    }
    a.caps.deviceType = kDevTypeHal;
    a.caps.caps2 = kCaps2CanRenderWindowed | kCaps2FullScreenGamma;
    a.caps.devCaps = kDevCapsHwTransformAndLight | kDevCapsPureDevice;
    // Texture creation enforces these two limits, and a cube's edge is held to the width.
    a.caps.maxTextureWidth = a.caps.maxTextureHeight = 4096;
    a.caps.maxTextureBlendStages = 8;
    a.caps.maxSimultaneousTextures = 8;
    a.caps.maxActiveLights = 8;
    a.caps.maxStreams = 16;
    a.caps.maxPrimitiveCount = 0xFFFFF;
    a.caps.maxVertexIndex = 0xFFFFFF;
    a.caps.maxPointSize = 64.0f;
    a.caps.vertexShaderVersion = VertexShaderVersion(1, 1);
    // Matches the 96 registers setVertexShaderConstant accepts; the two have to change together.
    a.caps.maxVertexShaderConst = 96;
    a.caps.pixelShaderVersion = PixelShaderVersion(1, 4);
    a.displayFormats = {kFmtX8R8G8B8, kFmtR5G6B5};
    // kFmtA8R8G8B8 is the format the texture loader falls back to when a file's own format is
    // refused, so leaving it out would make that second attempt fail as well.
    a.textureFormats = {kFmtDxt1,     kFmtDxt3,   kFmtDxt5,     kFmtA8R8G8B8, kFmtX8R8G8B8,
                        kFmtR8G8B8,   kFmtR5G6B5, kFmtX1R5G5B5, kFmtA1R5G5B5, kFmtA4R4G4B4,
                        kFmtX4R4G4B4, kFmtA8,     kFmtL8,       kFmtA8L8,     kFmtV8U8};
    a.renderTargetFormats = {kFmtX8R8G8B8, kFmtA8R8G8B8, kFmtR5G6B5, kFmtX1R5G5B5};
    a.depthFormats = {kFmtD16, kFmtD24S8, kFmtD24X8, kFmtD32};
    return a;
}

NullSystem::NullSystem(NullSystemConfig config) : config_(std::move(config)) {}
NullSystem::~NullSystem() = default;

uint32_t NullSystem::adapterCount() {
    return static_cast<uint32_t>(config_.adapters.size());
}

int32_t NullSystem::adapterIdentifier(uint32_t adapter, AdapterIdentifier* out) {
    if (adapter >= config_.adapters.size() || !out) return kErrInvalidCall;
    *out = config_.adapters[adapter].identifier;
    return kOk;
}

// An adapter that does not exist has no modes, so a loop over the count does nothing rather than
// meeting an error.
uint32_t NullSystem::adapterModeCount(uint32_t adapter) {
    return adapter < config_.adapters.size() ? static_cast<uint32_t>(config_.adapters[adapter].modes.size())
                                             : 0;
}

int32_t NullSystem::enumAdapterModes(uint32_t adapter, uint32_t mode, DisplayMode* out) {
    if (adapter >= config_.adapters.size() || mode >= config_.adapters[adapter].modes.size() || !out)
        return kErrInvalidCall;
    *out = config_.adapters[adapter].modes[mode];
    return kOk;
}

int32_t NullSystem::adapterDisplayMode(uint32_t adapter, DisplayMode* out) {
    if (adapter >= config_.adapters.size() || !out) return kErrInvalidCall;
    *out = config_.adapters[adapter].desktop;
    return kOk;
}

// Both formats have to be among the adapter's display formats. The windowed flag makes no
// difference to the answer.
int32_t NullSystem::checkDeviceType(uint32_t adapter, DeviceType type, Format displayFormat,
                                    Format backBufferFormat, bool) {
    if (adapter >= config_.adapters.size() || type != kDevTypeHal) return kErrInvalidCall;
    const NullAdapterConfig& a = config_.adapters[adapter];
    return Contains(a.displayFormats, displayFormat) && Contains(a.displayFormats, backBufferFormat)
               ? kOk
               : kErrNotAvailable;
}

// The usage picks the list: depth first, then render target, then plain textures. createTexture
// uses the same order, so for 2D textures both judge a format by the same list. The adapter format
// is ignored.
int32_t NullSystem::checkDeviceFormat(uint32_t adapter, DeviceType type, Format, uint32_t usage,
                                      ResourceType resourceType, Format format) {
    if (adapter >= config_.adapters.size() || type != kDevTypeHal) return kErrInvalidCall;
    const NullAdapterConfig& a = config_.adapters[adapter];
    if (usage & kUsageDepthStencil) return Contains(a.depthFormats, format) ? kOk : kErrNotAvailable;
    if (usage & kUsageRenderTarget) return Contains(a.renderTargetFormats, format) ? kOk : kErrNotAvailable;
    if (resourceType == kRtypeSurface) return Contains(a.textureFormats, format) ? kOk : kErrNotAvailable;
    return Contains(a.textureFormats, format) ? kOk : kErrNotAvailable;
}

// The display and target formats are not looked at; a depth format matches if the adapter lists
// it.
int32_t NullSystem::checkDepthStencilMatch(uint32_t adapter, DeviceType type, Format, Format,
                                           Format depthStencilFormat) {
    if (adapter >= config_.adapters.size() || type != kDevTypeHal) return kErrInvalidCall;
    return Contains(config_.adapters[adapter].depthFormats, depthStencilFormat) ? kOk : kErrNotAvailable;
}

int32_t NullSystem::deviceCaps(uint32_t adapter, DeviceType type, Caps* out) {
    if (adapter >= config_.adapters.size() || type != kDevTypeHal || !out) return kErrInvalidCall;
    *out = config_.adapters[adapter].caps;
    // The ordinal is the index asked for, whatever the configured caps hold in that field.
    out->adapterOrdinal = adapter;
    return kOk;
}

int32_t NullSystem::createDevice(uint32_t adapter, DeviceType type, void*, uint32_t behaviorFlags,
                                 PresentParameters& params, std::unique_ptr<Device>* out) {
    if (adapter >= config_.adapters.size() || type != kDevTypeHal || !out) return kErrInvalidCall;
    // A configured failure returns before anything is noted, so the last flags and the last device
    // stay those of the previous successful call.
    if (config_.createDeviceResult < 0) return config_.createDeviceResult;
    lastBehaviorFlags_ = behaviorFlags;
    auto device = std::make_unique<NullDevice>(config_.adapters[adapter], params, this);
    // Points at a device the caller owns. The device's destructor clears it, so it does not dangle
    // once the device is gone.
    lastDevice_ = device.get();
    *out = std::move(device);
    return kOk;
}

NullDevice::NullDevice(NullAdapterConfig adapter, const PresentParameters& params, NullSystem* system)
    : adapter_(std::move(adapter)), params_(params), system_(system) {
    // A device made without a system records its calls; otherwise the system's configuration
    // decides.
    recordCalls_ = !system || system->config_.recordCalls;
    // Has to come before the viewport is set, because it replaces a width or height of 0 with 640
    // or 480 in params_.
    makeBackBuffer();
    viewport_ = {0, 0, params_.backBufferWidth, params_.backBufferHeight, 0.0f, 1.0f};
}

NullDevice::~NullDevice() {
    // Clears the pointer just when it still names this device, since a later device may have taken
    // its place. The system is read here, so it has to outlive the devices it made.
    if (system_ && system_->lastDevice_ == this) system_->lastDevice_ = nullptr;
}

// Brings the back buffer and the automatic depth surface in line with params_ and makes both
// current. The constructor and reset() call it after storing the parameters and before setting the
// viewport from them.
void NullDevice::makeBackBuffer() {
    if (params_.backBufferWidth == 0) params_.backBufferWidth = 640;
    if (params_.backBufferHeight == 0) params_.backBufferHeight = 480;
    // A reset to the same size and formats keeps the buffers: their contents are undefined after
    // a reset anyway, and allocating and zeroing a full-size buffer again made every reset (one
    // per test of an engine start) cost milliseconds.
    const auto sameAs = [this](const std::shared_ptr<Surface>& s, Format format) {
        if (!s) return false;
        const SurfaceDesc d = s->desc();
        return d.width == params_.backBufferWidth && d.height == params_.backBufferHeight &&
               d.format == format;
    };
    // The back buffer is kFmtA8R8G8B8 whatever format the parameters ask for. clear() and
    // frontBuffer() work on four-byte pixels and rely on this.
    if (!sameAs(backBuffer_, kFmtA8R8G8B8)) {
        backBuffer_ = MakeImageSurface(params_.backBufferWidth, params_.backBufferHeight, kFmtA8R8G8B8,
                                       kUsageRenderTarget, kPoolDefault);
    }
    if (!params_.enableAutoDepthStencil) {
        depthStencil_ = nullptr;
    } else if (!sameAs(depthStencil_, params_.autoDepthStencilFormat)) {
        depthStencil_ = MakeImageSurface(params_.backBufferWidth, params_.backBufferHeight,
                                         params_.autoDepthStencilFormat, kUsageDepthStencil, kPoolDefault);
    }
    // Makes the defaults current again, letting go of surfaces set through setRenderTarget.
    renderTarget_ = backBuffer_;
    currentDepth_ = depthStencil_;
}

// What the four numbers mean depends on the call. The object pointer identifies what was involved
// without keeping it alive, so a record can outlast its object and the pointer is fit for
// comparing, not for reading through.
void NullDevice::record(NullCall call, uint32_t a, uint32_t b, uint32_t c, uint32_t d, const void* object) {
    if (recordCalls_) calls.push_back({call, a, b, c, d, object});
}

size_t NullDevice::count(NullCall call) const {
    return static_cast<size_t>(std::count_if(calls.begin(), calls.end(),
                                             [call](const NullCallRecord& r) { return r.call == call; }));
}

// A stage or state out of range reads as 0 instead of reaching outside the array.
uint32_t NullDevice::stageState(uint32_t stage, uint32_t state) const {
    return stage < kMaxTextureStages && state < kStageStateCount ? stageStates_[stage][state] : 0;
}

// A transform that was not set, or was forgotten by a reset, comes back as a default Matrix.
Matrix NullDevice::transform(uint32_t state) const {
    auto it = transforms_.find(state);
    return it == transforms_.end() ? Matrix{} : it->second;
}

// Gives null for a handle that is not a created shader, which includes fixed vertex format codes.
// The pointer leads into the device's own table, so it is good no longer than the shader exists.
const std::vector<VertexElement>* NullDevice::declaration(uint32_t handle) const {
    auto it = vertexShaders_.find(handle);
    return it == vertexShaders_.end() ? nullptr : &it->second.declaration;
}

const ShaderProgram* NullDevice::vertexProgram(uint32_t handle) const {
    auto it = vertexShaders_.find(handle);
    return it == vertexShaders_.end() ? nullptr : &it->second.program;
}

const ShaderProgram* NullDevice::pixelProgram(uint32_t handle) const {
    auto it = pixelShaders_.find(handle);
    return it == pixelShaders_.end() ? nullptr : &it->second;
}

// Reports whatever cooperativeLevel was last set to, so a lost device can be played out by
// assigning an error to it. A successful reset() sets it back to kOk.
int32_t NullDevice::testCooperativeLevel() {
    return cooperativeLevel;
}

int32_t NullDevice::reset(PresentParameters& params) {
    record(NullCall::kReset, params.backBufferWidth, params.backBufferHeight, params.windowed ? 1 : 0,
           params.fullScreenRefreshRate);
    int32_t result = kOk;
    // Each reset uses up one queued result, and an empty queue means success. Queueing two errors
    // makes two resets fail and the third succeed.
    if (!resetResults.empty()) {
        result = resetResults.front();
        resetResults.pop_front();
    }
    // A failed reset stops before anything is changed, so the old parameters, states and bindings
    // remain.
    if (result < 0) return result;
    params_ = params;
    // As after a reset of a real device: nothing bound and the states forgotten, so that only
    // what the caller sends again is there.
    std::memset(renderStates_, 0, sizeof(renderStates_));
    std::memset(stageStates_, 0, sizeof(stageStates_));
    std::memset(vsConstants_, 0, sizeof(vsConstants_));
    std::memset(psConstants_, 0, sizeof(psConstants_));
    transforms_.clear();
    for (auto& t : textures_) t.reset();
    for (auto& s : streams_) s.reset();
    indices_.reset();
    // Needs the new params_ stored above, and also fills in sizes left at 0 that the viewport line
    // then reads.
    makeBackBuffer();
    viewport_ = {0, 0, params_.backBufferWidth, params_.backBufferHeight, 0.0f, 1.0f};
    cooperativeLevel = kOk;
    return kOk;
}

int32_t NullDevice::present() {
    record(NullCall::kPresent);
    // The cast holds because the back buffer is made by MakeImageSurface, which creates this
    // class.
    auto* back = static_cast<NullSurface*>(backBuffer_.get());
    // A back buffer nothing has drawn into since its clear is one colour: the front buffer
    // notes it instead of copying the bytes.
    if (back->touched()) {
        // The bytes are copied, so later drawing into the back buffer does not change what was
        // presented.
        front_ = back->bytes();
        frontFill_ = 0;
    } else {
        front_.clear();
        frontFill_ = back->fill();
    }
    // The size is kept with the picture because a reset may change the back buffer while the front
    // still holds the older one. frontBuffer() needs this width to step through the rows.
    frontWidth_ = params_.backBufferWidth;
    frontHeight_ = params_.backBufferHeight;
    return kOk;
}

// A windowed device leaves the desktop mode in place; a full-screen one reports the mode its
// parameters set.
int32_t NullDevice::displayMode(DisplayMode* out) {
    if (!out) return kErrInvalidCall;
    *out = params_.windowed ? adapter_.desktop
                            : DisplayMode{params_.backBufferWidth, params_.backBufferHeight,
                                          params_.fullScreenRefreshRate, params_.backBufferFormat};
    return kOk;
}

int32_t NullDevice::beginScene() {
    record(NullCall::kBeginScene);
    // Scenes do not nest: a second begin before the end is refused, though it has been recorded by
    // then.
    if (inScene_) return kErrInvalidCall;
    inScene_ = true;
    return kOk;
}

int32_t NullDevice::endScene() {
    record(NullCall::kEndScene);
    if (!inScene_) return kErrInvalidCall;
    inScene_ = false;
    return kOk;
}

// Fills the current viewport of the render target with one colour. Depth and stencil clears
// succeed and are recorded but change no bytes, and so do clears of targets that are not 32-bit
// colour.
int32_t NullDevice::clear(uint32_t flags, uint32_t argb, float, uint32_t) {
    record(NullCall::kClear, flags, argb);
    if (!(flags & kClearTarget) || !renderTarget_) return kOk;
    const SurfaceDesc d = renderTarget_->desc();
    if (d.format != kFmtA8R8G8B8 && d.format != kFmtX8R8G8B8) return kOk;
    auto* target = static_cast<NullSurface*>(renderTarget_.get());
    // The viewport is clipped to the target, since setViewport stores it unchecked. An x of 600
    // with width 100 on a 640-wide target clears columns 600 to 639.
    const uint32_t x1 = std::min(d.width, viewport_.x + viewport_.width);
    const uint32_t y1 = std::min(d.height, viewport_.y + viewport_.height);
    if (viewport_.x >= x1 || viewport_.y >= y1) return kOk;
    // The bytes go in as B, G, R, A, so 0xFF112233 is stored as 33 22 11 FF. Packing them through
    // memory gives fillWhole a value that copies back to those same bytes.
    const uint8_t pixel[4] = {static_cast<uint8_t>(argb), static_cast<uint8_t>(argb >> 8),
                              static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 24)};
    uint32_t packed;
    std::memcpy(&packed, pixel, 4);
    // A clear of the whole surface needs just its colour noted. When fillWhole refuses, as for a
    // level of a texture or a locked surface, the pixels are written below.
    if (viewport_.x == 0 && viewport_.y == 0 && x1 == d.width && y1 == d.height && target->fillWhole(packed))
        return kOk;
    // This makes real bytes out of an earlier noted colour, so the pixels outside the viewport
    // keep the colour of the previous clear.
    std::vector<uint8_t>& bytes = target->bytes();
    // One row filled pixel by pixel, then copied to the others.
    const size_t rowBytes = static_cast<size_t>(x1 - viewport_.x) * 4;
    uint8_t* first = bytes.data() + (static_cast<size_t>(viewport_.y) * d.width + viewport_.x) * 4;
    for (size_t i = 0; i < rowBytes; i += 4) {
        first[i] = static_cast<uint8_t>(argb), first[i + 1] = static_cast<uint8_t>(argb >> 8);
        first[i + 2] = static_cast<uint8_t>(argb >> 16), first[i + 3] = static_cast<uint8_t>(argb >> 24);
    }
    for (uint32_t y = viewport_.y + 1; y < y1; ++y) {
        std::memcpy(bytes.data() + (static_cast<size_t>(y) * d.width + viewport_.x) * 4, first, rowBytes);
    }
    return kOk;
}

int32_t NullDevice::setRenderState(RenderState state, uint32_t value) {
    record(NullCall::kSetRenderState, state, value);
    // Refused after being recorded, so an out-of-range state shows in the call list but does not
    // reach the array.
    if (state >= kRenderStateCount) return kErrInvalidCall;
    renderStates_[state] = value;
    return kOk;
}

int32_t NullDevice::setTextureStageState(uint32_t stage, StageState state, uint32_t value) {
    record(NullCall::kSetTextureStageState, stage, state, value);
    if (stage >= kMaxTextureStages || state >= kStageStateCount) return kErrInvalidCall;
    stageStates_[stage][state] = value;
    return kOk;
}

// The pointer is recorded before the shared pointer is moved away. The slot shares ownership, so a
// bound texture lives on after the caller lets go of it, until it is replaced or a reset clears
// it.
int32_t NullDevice::setTexture(uint32_t stage, std::shared_ptr<Texture> texture) {
    record(NullCall::kSetTexture, stage, 0, 0, 0, texture.get());
    if (stage >= kMaxTextureStages) return kErrInvalidCall;
    textures_[stage] = std::move(texture);
    return kOk;
}

int32_t NullDevice::setTransform(TransformState state, const Matrix& matrix) {
    record(NullCall::kSetTransform, state);
    transforms_[state] = matrix;
    return kOk;
}

// Taken as given, without a check against the render target; clear() does the clipping.
int32_t NullDevice::setViewport(const Viewport& viewport) {
    record(NullCall::kSetViewport, viewport.x, viewport.y, viewport.width, viewport.height);
    viewport_ = viewport;
    return kOk;
}

int32_t NullDevice::viewport(Viewport* out) {
    if (!out) return kErrInvalidCall;
    *out = viewport_;
    return kOk;
}

int32_t NullDevice::setMaterial(const Material& material) {
    record(NullCall::kSetMaterial);
    material_ = material;
    return kOk;
}

// Lights are stored by index, and setting one does not enable it; lightEnable() keeps that apart.
int32_t NullDevice::setLight(uint32_t index, const Light& light) {
    record(NullCall::kSetLight, index);
    lights_[index] = light;
    return kOk;
}

int32_t NullDevice::lightEnable(uint32_t index, bool enable) {
    record(NullCall::kLightEnable, index, enable ? 1 : 0);
    lightEnabled_[index] = enable;
    return kOk;
}

int32_t NullDevice::setStreamSource(uint32_t stream, std::shared_ptr<VertexBuffer> buffer, uint32_t stride) {
    record(NullCall::kSetStreamSource, stream, stride, 0, 0, buffer.get());
    // The 16 streams agree with maxStreams in the default caps and with the stream limit
    // createVertexShader puts on declarations.
    if (stream >= 16) return kErrInvalidCall;
    streams_[stream] = std::move(buffer);
    strides_[stream] = stride;
    return kOk;
}

int32_t NullDevice::setIndices(std::shared_ptr<IndexBuffer> buffer, uint32_t baseVertexIndex) {
    record(NullCall::kSetIndices, baseVertexIndex, 0, 0, 0, buffer.get());
    indices_ = std::move(buffer);
    baseVertex_ = baseVertexIndex;
    return kOk;
}

int32_t NullDevice::createVertexShader(const std::vector<VertexElement>& declaration,
                                       const ShaderProgram& program, uint32_t* handle) {
    record(NullCall::kCreateVertexShader, static_cast<uint32_t>(declaration.size()));
    if (!handle || program.kind != ShaderProgram::kVertex) return kErrInvalidCall;
    // Each element has to name a stream and a register below 16 and a type no higher than
    // kDeclShort4. One bad element refuses the shader before a handle is used up.
    for (const VertexElement& e : declaration) {
        if (e.stream >= 16 || e.reg >= 16 || e.type > kDeclShort4) return kErrInvalidCall;
    }
    // Vertex shader handles are odd, so a counter of 5 gives 11. The low bit is how
    // setVertexShader() tells a handle from a vertex format code.
    const uint32_t h = (nextVertexShader_++ << 1) | 1;
    vertexShaders_[h] = {declaration, program};
    *handle = h;
    return kOk;
}

int32_t NullDevice::deleteVertexShader(uint32_t handle) {
    record(NullCall::kDeleteVertexShader, handle);
    // Erasing an unknown handle removes nothing, so deleting the same shader twice fails the
    // second time.
    return vertexShaders_.erase(handle) ? kOk : kErrInvalidCall;
}

int32_t NullDevice::setVertexShader(uint32_t handleOrFvf) {
    record(NullCall::kSetVertexShader, handleOrFvf);
    // An odd value has to be a shader that exists. An even one is taken as a vertex format code
    // and stored without a check.
    if ((handleOrFvf & 1) && !vertexShaders_.count(handleOrFvf)) return kErrInvalidCall;
    vertexShader_ = handleOrFvf;
    return kOk;
}

int32_t NullDevice::setVertexShaderConstant(uint32_t reg, const float* data, uint32_t count) {
    record(NullCall::kSetVertexShaderConstant, reg, count);
    // Each register holds four floats. The count is compared with the registers left, which cannot
    // wrap: from register 90, 6 fit and 7 are refused. A count of 0 copies nothing and succeeds.
    if (!data || reg >= 96 || count > 96 - reg) return kErrInvalidCall;
    std::memcpy(vsConstants_[reg], data, sizeof(float) * 4 * count);
    return kOk;
}

int32_t NullDevice::createPixelShader(const ShaderProgram& program, uint32_t* handle) {
    record(NullCall::kCreatePixelShader);
    if (!handle || program.kind != ShaderProgram::kPixel) return kErrInvalidCall;
    // Unlike vertex shaders these share no number space with format codes, so the plain counter
    // serves as the handle.
    const uint32_t h = nextPixelShader_++;
    pixelShaders_[h] = program;
    *handle = h;
    return kOk;
}

int32_t NullDevice::deletePixelShader(uint32_t handle) {
    record(NullCall::kDeletePixelShader, handle);
    return pixelShaders_.erase(handle) ? kOk : kErrInvalidCall;
}

int32_t NullDevice::setPixelShader(uint32_t handle) {
    record(NullCall::kSetPixelShader, handle);
    // Handle 0 selects no pixel shader and is accepted; any other has to exist.
    if (handle != 0 && !pixelShaders_.count(handle)) return kErrInvalidCall;
    pixelShader_ = handle;
    return kOk;
}

int32_t NullDevice::setPixelShaderConstant(uint32_t reg, const float* data, uint32_t count) {
    record(NullCall::kSetPixelShaderConstant, reg, count);
    // There are 8 registers here, so starting at 6 at most 2 can be set.
    if (!data || reg >= 8 || count > 8 - reg) return kErrInvalidCall;
    std::memcpy(psConstants_[reg], data, sizeof(float) * 4 * count);
    return kOk;
}

// Parses the text into a program without creating a shader, so no handle is made and nothing is
// recorded. The program then goes to createVertexShader() or createPixelShader(), which check its
// kind.
int32_t NullDevice::assembleShader(const char* text, size_t size, ShaderProgram* out, std::string* errors) {
    return ParseShaderText(text, size, out, errors) ? kOk : kErrInvalidCall;
}

int32_t NullDevice::drawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount) {
    record(NullCall::kDrawPrimitive, type, startVertex, primitiveCount);
    // Drawing zero primitives succeeds. For other counts a result of 0 from
    // VertexCountOfPrimitives refuses the draw.
    return VertexCountOfPrimitives(type, primitiveCount) || primitiveCount == 0 ? kOk : kErrInvalidCall;
}

// An index buffer has to be bound, but the index and vertex ranges are not compared with the
// buffers, and the vertex count is not kept in the record.
int32_t NullDevice::drawIndexedPrimitive(PrimitiveType type, uint32_t minIndex, uint32_t vertexCount,
                                         uint32_t startIndex, uint32_t primitiveCount) {
    record(NullCall::kDrawIndexedPrimitive, type, minIndex, startIndex, primitiveCount);
    (void)vertexCount;
    if (!indices_) return kErrInvalidCall;
    return kOk;
}

// The vertices are not read, so a non-null pointer is enough for the draw to succeed.
int32_t NullDevice::drawPrimitiveUp(PrimitiveType type, uint32_t primitiveCount, const void* vertices,
                                    uint32_t stride) {
    record(NullCall::kDrawPrimitiveUp, type, primitiveCount, stride);
    return vertices ? kOk : kErrInvalidCall;
}

int32_t NullDevice::createVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, Pool pool,
                                       std::shared_ptr<VertexBuffer>* out) {
    record(NullCall::kCreateVertexBuffer, length, usage, fvf, pool);
    if (!out || length == 0) return kErrInvalidCall;
    // The next failBufferCreations valid requests report that video memory ran out, counting down
    // to 0. Vertex and index buffers share the counter, and requests with bad arguments do not use
    // it up.
    if (failBufferCreations > 0) {
        --failBufferCreations;
        return kErrOutOfVideoMemory;
    }
    BufferDesc d{kFmtVertexData, kRtypeVertexBuffer, usage, pool, length, fvf};
    *out = std::make_shared<NullBuffer<VertexBuffer>>(d, *this);
    return kOk;
}

int32_t NullDevice::createIndexBuffer(uint32_t length, uint32_t usage, Format format, Pool pool,
                                      std::shared_ptr<IndexBuffer>* out) {
    record(NullCall::kCreateIndexBuffer, length, usage, format, pool);
    // An index buffer takes one of the two index formats; a length of 0 is refused as for vertex
    // buffers.
    if (!out || length == 0 || (format != kFmtIndex16 && format != kFmtIndex32)) return kErrInvalidCall;
    if (failBufferCreations > 0) {
        --failBufferCreations;
        return kErrOutOfVideoMemory;
    }
    BufferDesc d{format, kRtypeIndexBuffer, usage, pool, length, 0};
    *out = std::make_shared<NullBuffer<IndexBuffer>>(d, *this);
    return kOk;
}

int32_t NullDevice::createTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                  Format format, Pool pool, std::shared_ptr<Texture>* out) {
    record(NullCall::kCreateTexture, width, height, levels, format);
    if (!out || width == 0 || height == 0 || width > adapter_.caps.maxTextureWidth ||
        height > adapter_.caps.maxTextureHeight)
        return kErrInvalidCall;
    const bool depth = (usage & kUsageDepthStencil) != 0;
    const bool target = (usage & kUsageRenderTarget) != 0;
    // Depth usage wins over render target usage when both are set, as in checkDeviceFormat().
    const std::vector<Format>& allowed = depth    ? adapter_.depthFormats
                                         : target ? adapter_.renderTargetFormats
                                                  : adapter_.textureFormats;
    if (!Contains(allowed, format)) return kErrInvalidCall;
    // Textures that are drawn into have to live in the default pool.
    if ((depth || target) && pool != kPoolDefault) return kErrInvalidCall;
    // Counts down over 2D and cube textures together, after the arguments have passed.
    if (failTextureCreations > 0) {
        --failTextureCreations;
        return kErrOutOfVideoMemory;
    }
    const uint32_t full = FullMipCount(width, height);
    // Asking for 0 levels or for more than the chain holds both give the full chain, so the
    // texture may have fewer levels than requested.
    const uint32_t count = levels == 0 || levels > full ? full : levels;
    *out = std::make_shared<NullTexture>(kRtypeTexture, width, height, count, usage, format, pool, *this);
    return kOk;
}

// Every face is edge by edge. The format is checked against the plain texture list whatever the
// usage says, unlike in createTexture().
int32_t NullDevice::createCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, Format format,
                                      Pool pool, std::shared_ptr<Texture>* out) {
    record(NullCall::kCreateCubeTexture, edge, levels, format);
    if (!out || edge == 0 || edge > adapter_.caps.maxTextureWidth ||
        !Contains(adapter_.textureFormats, format))
        return kErrInvalidCall;
    if (failTextureCreations > 0) {
        --failTextureCreations;
        return kErrOutOfVideoMemory;
    }
    const uint32_t full = FullMipCount(edge, edge);
    const uint32_t count = levels == 0 || levels > full ? full : levels;
    *out = std::make_shared<NullTexture>(kRtypeCubeTexture, edge, edge, count, usage, format, pool, *this);
    return kOk;
}

int32_t NullDevice::createImageSurface(uint32_t width, uint32_t height, Format format,
                                       std::shared_ptr<Surface>* out) {
    record(NullCall::kCreateImageSurface, width, height, format);
    // These surfaces live in system memory, so the test is whether the format can be converted,
    // not whether the adapter lists it.
    if (!out || width == 0 || height == 0 || !IsConvertibleFormat(format)) return kErrInvalidCall;
    if (failSurfaceCreations > 0) {
        --failSurfaceCreations;
        return kErrOutOfVideoMemory;
    }
    *out = MakeImageSurface(width, height, format, 0, kPoolSystemMem);
    return kOk;
}

int32_t NullDevice::createDepthStencilSurface(uint32_t width, uint32_t height, Format format, MultiSampleType,
                                              std::shared_ptr<Surface>* out) {
    record(NullCall::kCreateDepthStencilSurface, width, height, format);
    if (!out || width == 0 || height == 0 || !Contains(adapter_.depthFormats, format)) return kErrInvalidCall;
    // Shares its counter with createImageSurface(), so a failure set up for one kind can be taken
    // by the other.
    if (failSurfaceCreations > 0) {
        --failSurfaceCreations;
        return kErrOutOfVideoMemory;
    }
    *out = MakeImageSurface(width, height, format, kUsageDepthStencil, kPoolDefault);
    return kOk;
}

int32_t NullDevice::backBuffer(uint32_t index, std::shared_ptr<Surface>* out) {
    // There is a single back buffer, so index 0 is the one accepted.
    if (!out || index != 0) return kErrInvalidCall;
    *out = backBuffer_;
    return kOk;
}

// With no depth surface current, *out is set to null and the result says so too.
int32_t NullDevice::depthStencilSurface(std::shared_ptr<Surface>* out) {
    if (!out) return kErrInvalidCall;
    *out = currentDepth_;
    return currentDepth_ ? kOk : kErrNotAvailable;
}

int32_t NullDevice::renderTarget(std::shared_ptr<Surface>* out) {
    if (!out) return kErrInvalidCall;
    *out = renderTarget_;
    return kOk;
}

// A null colour surface keeps the current target and viewport, but the depth surface is replaced
// in either case, with null meaning none. A colour surface without render target usage is refused
// before anything changes.
int32_t NullDevice::setRenderTarget(std::shared_ptr<Surface> color, std::shared_ptr<Surface> depth) {
    record(NullCall::kSetRenderTarget, 0, 0, 0, 0, color.get());
    if (color) {
        if (!(color->desc().usage & kUsageRenderTarget)) return kErrInvalidCall;
        renderTarget_ = std::move(color);
        const SurfaceDesc d = renderTarget_->desc();
        // A new target brings a viewport covering all of it, so a caller that wants a smaller one
        // has to set it after this call.
        viewport_ = {0, 0, d.width, d.height, 0.0f, 1.0f};
    }
    currentDepth_ = std::move(depth);
    return kOk;
}

int32_t NullDevice::copyRects(Surface& source, const std::vector<Rect>& rects, Surface& destination,
                              const std::vector<Point>& points) {
    record(NullCall::kCopyRects, static_cast<uint32_t>(rects.size()));
    const SurfaceDesc s = source.desc(), d = destination.desc();
    // Rows are copied as raw bytes, so the formats have to be equal and each pixel has to have a
    // size of its own, which rules out compressed blocks.
    if (s.format != d.format || IsCompressedFormat(s.format) || FormatBits(s.format) == 0)
        return kErrInvalidCall;
    std::vector<Rect> list = rects;
    std::vector<Point> at = points;
    // No rectangles means the whole source goes to the destination's top left corner, and points
    // passed along with an empty list are dropped.
    if (list.empty()) {
        list.push_back({0, 0, static_cast<int32_t>(s.width), static_cast<int32_t>(s.height)});
        at.assign(1, Point{});
    }
    // Points are either left out, so each rectangle lands at its own left and top, or given one
    // for each rectangle.
    if (!at.empty() && at.size() != list.size()) return kErrInvalidCall;
    const uint32_t bpp = FormatBits(s.format) / 8;
    LockedRect src, dst;
    // Works on the bytes directly instead of locking, so no upload is recorded for a texture's
    // level. Asking for the bytes also turns a noted clear colour into real pixels before they are
    // copied.
    auto& sb = static_cast<NullSurface&>(source).bytes();
    auto& db = static_cast<NullSurface&>(destination).bytes();
    src.bits = sb.data(), src.pitch = static_cast<int32_t>(RowPitch(s.format, s.width));
    dst.bits = db.data(), dst.pitch = static_cast<int32_t>(RowPitch(d.format, d.width));
    for (size_t i = 0; i < list.size(); ++i) {
        const Rect& r = list[i];
        const Point p = at.empty() ? Point{r.left, r.top} : at[i];
        // Each rectangle is checked just before it is copied, against the source and, moved to its
        // point, against the destination. A bad one ends the call with the earlier rectangles
        // already copied.
        if (r.left < 0 || r.top < 0 || r.right > static_cast<int32_t>(s.width) ||
            r.bottom > static_cast<int32_t>(s.height) || r.left >= r.right || r.top >= r.bottom || p.x < 0 ||
            p.y < 0 || p.x + (r.right - r.left) > static_cast<int32_t>(d.width) ||
            p.y + (r.bottom - r.top) > static_cast<int32_t>(d.height))
            return kErrInvalidCall;
        for (int32_t y = 0; y < r.bottom - r.top; ++y) {
            std::memcpy(
                dst.bits + static_cast<size_t>(p.y + y) * dst.pitch + static_cast<size_t>(p.x) * bpp,
                src.bits + static_cast<size_t>(r.top + y) * src.pitch + static_cast<size_t>(r.left) * bpp,
                static_cast<size_t>(r.right - r.left) * bpp);
        }
    }
    return kOk;
}

// Copies one rectangle between two pairs of colour and depth surfaces, at the same place in both.
// The colours have to match each other in size and format, the depths likewise, and colour and
// depth have to be of equal size, so one bounds check covers all four.
int32_t NullDevice::copyTargetRect(Surface& fromColor, Surface& fromDepth, Surface& toColor, Surface& toDepth,
                                   const Rect& rect) {
    record(NullCall::kCopyTargetRect);
    const SurfaceDesc fc = fromColor.desc(), fd = fromDepth.desc(), tc = toColor.desc(), td = toDepth.desc();
    const auto same = [](const SurfaceDesc& a, const SurfaceDesc& b) {
        return a.width == b.width && a.height == b.height && a.format == b.format;
    };
    if (!(fc.usage & kUsageRenderTarget) || !(tc.usage & kUsageRenderTarget) ||
        !(fd.usage & kUsageDepthStencil) || !(td.usage & kUsageDepthStencil) || !same(fc, tc) ||
        !same(fd, td) || fc.width != fd.width || fc.height != fd.height || rect.left < 0 || rect.top < 0 ||
        rect.left >= rect.right || rect.top >= rect.bottom || rect.right > static_cast<int32_t>(fc.width) ||
        rect.bottom > static_cast<int32_t>(fc.height))
        return kErrInvalidCall;
    const auto copy = [&rect](Surface& from, Surface& to) {
        const SurfaceDesc d = from.desc();
        const uint32_t bpp = FormatBits(d.format) / 8;
        auto& source = static_cast<NullSurface&>(from).bytes();
        auto& destination = static_cast<NullSurface&>(to).bytes();
        const size_t pitch = RowPitch(d.format, d.width);
        // A surface with no bytes behind it, such as a level of a depth texture, is skipped and
        // the call still succeeds.
        if (bpp == 0 || source.size() < pitch * d.height || destination.size() < pitch * d.height) return;
        for (int32_t y = rect.top; y < rect.bottom; ++y) {
            const size_t at = static_cast<size_t>(y) * pitch + static_cast<size_t>(rect.left) * bpp;
            std::memcpy(destination.data() + at, source.data() + at,
                        static_cast<size_t>(rect.right - rect.left) * bpp);
        }
    };
    copy(fromColor, toColor);
    copy(fromDepth, toDepth);
    return kOk;
}

// Copies the last presented picture into a surface of the caller's. present() left it either as
// bytes in front_ or, with front_ empty, as the one colour in frontFill_, and the two loops below
// handle one case each.
int32_t NullDevice::frontBuffer(Surface& destination) {
    record(NullCall::kFrontBuffer);
    const SurfaceDesc d = destination.desc();
    if (d.format != kFmtA8R8G8B8) return kErrInvalidCall;
    auto& db = static_cast<NullSurface&>(destination).bytes();
    // A destination larger than the front picture would otherwise keep old pixels: with 800
    // columns and a front 640 wide, columns 640 to 799 become 0.
    std::fill(db.begin(), db.end(), 0);
    const uint32_t w = std::min(d.width, frontWidth_), h = std::min(d.height, frontHeight_);
    // The two sides step by their own widths, since the destination need not be as wide as the
    // front picture.
    for (uint32_t y = 0; y < h && !front_.empty(); ++y)
        std::memcpy(db.data() + static_cast<size_t>(y) * d.width * 4,
                    front_.data() + static_cast<size_t>(y) * frontWidth_ * 4, static_cast<size_t>(w) * 4);
    for (uint32_t y = 0; y < h && front_.empty() && frontFill_ != 0; ++y) {
        for (uint32_t x = 0; x < w; ++x)
            std::memcpy(db.data() + (static_cast<size_t>(y) * d.width + x) * 4, &frontFill_, 4);
    }
    return kOk;
}

bool NullDevice::setGammaRamp(const GammaRamp& ramp) {
    record(NullCall::kSetGammaRamp);
    // A refused ramp is recorded, but the stored one stays as it was.
    if (refuseGammaRamp) return false;
    gamma_ = ramp;
    return true;
}

// The image's format is checked and its address recorded. Its pixels are not kept, just the hot
// spot.
int32_t NullDevice::setCursorProperties(uint32_t hotX, uint32_t hotY, Surface& image) {
    record(NullCall::kSetCursorProperties, hotX, hotY, 0, 0, &image);
    if (image.desc().format != kFmtA8R8G8B8) return kErrInvalidCall;
    cursorHotX_ = hotX;
    cursorHotY_ = hotY;
    return kOk;
}

// Returns whether the cursor was shown before the call, so a caller can put the earlier state
// back.
bool NullDevice::showCursor(bool show) {
    record(NullCall::kShowCursor, show ? 1 : 0);
    const bool previous = cursorShown_;
    cursorShown_ = show;
    return previous;
}

// No memory is released here; the call is recorded and succeeds.
int32_t NullDevice::resourceManagerDiscardBytes(uint32_t bytes) {
    record(NullCall::kDiscardBytes, bytes);
    return kOk;
}

}  // namespace plat::gfx
