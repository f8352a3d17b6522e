/*
 * Brings up the drawing device, picks its modes and formats, and keeps it usable through mode
 * changes and losses. init runs create, which lists adapters and modes with buildDeviceList and
 * lets createDevice make the device from the chosen mode. Later changes go through
 * changeVideoMode, which rewrites presentParams_ and calls reset; checkDevice leads into the same
 * path once a lost device can be reset. presentParams_, currentMode_ and the adapter and device
 * indices are the state these steps share. Window, timer and message work is left to host_.
 */
#include "core/gfx/device.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/gfx/device_formats.h"
#include "core/gfx/null_device_host.h"
#include "core/gfx/textures/jpeg_file.h"
#include "core/base/user_data/log.h"
#include "core/files/resource_manager.h"
#include "core/base/result_codes.h"
#include "core/base/user_data/settings.h"
#include "core/base/texts/text_table.h"
#include "core/gfx/textures/texture.h"
#include "core/gfx/textures/texture_ahead.h"
#include "core/gfx/textures/texture_usage.h"
#include "core/base/user_data/user_folders.h"
#include "core/gfx/shaders/vertex_shader.h"
#include "platform/sys/files.h"

namespace gfx = plat::gfx;

// Points to the device constructed last; the destructor clears it only if it still names the
// object being destroyed.
enDevice* gDevice = nullptr;
int32_t g32BitTextures = 1;
// changeVideoMode stores 1 here when the mode asks for zero or less.
int32_t gTextureSizeDivisor = 1;
int32_t g32BitSurfaces = 0;

namespace {

// Indexed by cursor kind, so the order must follow the numbers callers pass: 0 is the pointer, 18
// the waiting cursor.
const char* const kCursorTextures[kCursorKindCount] = {
    "cursor_pointer.dds",    "cursor_attack.dds",        "cursor_attack_1.dds",   "cursor_attack_2.dds",
    "cursor_attack_3.dds",   "cursor_attack_4.dds",      "cursor_attack_5.dds",   "cursor_loadunit.dds",
    "cursor_unload.dds",     "cursor_bombattack.dds",    "cursor_changebase.dds", "cursor_move.dds",
    "cursor_selectunit.dds", "cursor_selectcountry.dds", "cursor_setunit.dds",    "cursor_greendevil.dds",
    "cursor_dropship.dds",   "cursor_text.dds",          "cursor_wait.dds",
};

bool Is16BitFormat(gfx::Format f) {
    return f == gfx::kFmtR5G6B5 || f == gfx::kFmtX1R5G5B5 || f == gfx::kFmtA1R5G5B5;
}

}  // namespace

// A kind outside the table falls back to the pointer, so the result is never null.
const char* CursorTextureName(int32_t kind) {
    if (kind < 0 || kind >= kCursorKindCount) return kCursorTextures[0];
    return kCursorTextures[kind];
}

enDevice::enDevice(std::unique_ptr<gfx::System> system, enDeviceHost* host, enResourceManager* resources)
    : system_(std::move(system)),
      defaultHost_(host ? nullptr : std::make_unique<enNullDeviceHost>()),
      host_(host ? host : defaultHost_.get()),
      resources_(resources) {
    const char* name = GetTextNarrow("app_name");
    std::snprintf(appName_, sizeof(appName_), "%s", name ? name : "");
    for (enMaterial& m : materials_) SetDefaultMaterialStates(m);
    gDevice = this;
}

// Objects made on the device go first, then the device, then the system that made it. The buffer
// manager also loses its device pointer, so a late acquire returns null instead of reaching a
// destroyed device.
enDevice::~enDevice() {
    releaseShaderSlots();
    buffersManager_.releaseAll();
    buffersManager_.setDevice(nullptr);
    screenshotSurface_.reset();
    device_.reset();
    system_.reset();
    if (gDevice == this) gDevice = nullptr;
}

// Null until buildDeviceList has found an adapter with at least one usable mode.
const enAdapterInfo* enDevice::adapter() const {
    return currentAdapter_ < adapters_.size() ? &adapters_[currentAdapter_] : nullptr;
}

const enDeviceInfo* enDevice::deviceInfo() const {
    const enAdapterInfo* a = adapter();
    return a && a->currentDevice < a->devices.size() ? &a->devices[a->currentDevice] : nullptr;
}

enDeviceInfo* enDevice::deviceInfo() {
    if (currentAdapter_ >= adapters_.size()) return nullptr;
    enAdapterInfo& a = adapters_[currentAdapter_];
    return a.currentDevice < a.devices.size() ? &a.devices[a.currentDevice] : nullptr;
}

// Null for a number out of range and for a slot whose shader could not be built. No reference is
// added for the caller.
enVertexShader* enDevice::shaderSlot(int32_t slot) const {
    return slot >= 0 && slot < kShaderSlotCount ? shaderSlots_[slot] : nullptr;
}

void enDevice::windowClientSize(uint32_t* width, uint32_t* height) const {
    // A host that answers with a zero width or height counts as having no window, and the
    // fallbacks overwrite what it stored.
    if (host_->clientSize(width, height) && *width > 0 && *height > 0) {
        return;
    } else if (presentParams_.backBufferWidth && presentParams_.backBufferHeight) {
        // Without a window the client area is whatever the device was asked for.
        *width = presentParams_.backBufferWidth;
        *height = presentParams_.backBufferHeight;
    } else {
        *width = startWidth_;
        *height = startHeight_;
    }
}

// Returns 0 whether or not a device came out of it; on failure create has already shown the error
// and dropped system_. What follows the creation therefore has to cope with a null device_.
int32_t enDevice::init(bool windowed, int32_t width, int32_t height) {
    (void)windowed;
    // Kept at 1 or more, because windowClientSize falls back to this size while no back buffer
    // size is set.
    startWidth_ = static_cast<uint32_t>(std::max(1, width));
    startHeight_ = static_cast<uint32_t>(std::max(1, height));
    // Set before create, because findDepthStencilFormat reads these limits while the modes are
    // being listed.
    useDepthBuffer = true;
    minDepthBits = 16;
    minStencilBits = 8;
    create();
    // A created device means the adapter list is filled, so adapter() cannot be null inside this
    // block.
    if (device_ && system_) {
        BuildTextureFormatTable(*system_, currentAdapter_, gfx::kDevTypeHal, adapter()->desktop.format);
        BuildSurfaceFormatTable(*system_, currentAdapter_, gfx::kDevTypeHal, adapter()->desktop.format);
        // The formats are chosen: the pictures queued for the first frames convert meanwhile.
        StartTexturesAhead();
    }
    LogNotice("\tInstance Created");
    FillFormatBytesPerPixel();
    LogNotice("\tEngine Params are set");
    if (!device_) LogError("\tDevice is not ready");
    initStates();
    LogNotice("\tDevice Default Params are set");
    return 0;
}

// A failure in either step gives up system_, so calling this again returns kErrNoDrawingSystem
// without another error box.
int32_t enDevice::create() {
    if (!system_) return kErrNoDrawingSystem;
    int32_t result = buildDeviceList();
    if (result >= 0) {
        currentMode_.fullScreen = 0;
        result = createDevice();
        if (result >= 0) return 0;
    }
    system_.reset();
    showError(result, 1);
    return result;
}

// Vertex processing in hardware, mixed or not, needs vertex shaders of version 1.1; software
// processing passes without that test. 16-bit formats are refused whatever the behavior.
bool enDevice::confirmDevice(const gfx::Caps& caps, uint32_t behavior, gfx::Format format) const {
    if (Is16BitFormat(format)) return false;
    if (behavior & (gfx::kCreateHardwareVertexProcessing | gfx::kCreateMixedVertexProcessing)) {
        if (caps.vertexShaderVersion < gfx::VertexShaderVersion(1, 1)) return false;
    }
    return true;
}

// Takes the first candidate with enough bits that the system accepts. Stencil formats stand first,
// so the plain depth formats are a fallback. With the limits from init, 16 and 8, only D24S8 is
// left of the stencil formats: D24X4S4 has 4 stencil bits and D15S1 too little depth.
bool enDevice::findDepthStencilFormat(uint32_t adapterIndex, gfx::DeviceType type, gfx::Format format,
                                      gfx::Format* out) {
    // Two questions: whether the depth format can be used with this display format, and whether it
    // pairs with a render target of that same format.
    auto usable = [&](gfx::Format candidate) {
        return system_->checkDeviceFormat(adapterIndex, type, format, gfx::kUsageDepthStencil,
                                          gfx::kRtypeSurface, candidate) >= 0 &&
               system_->checkDepthStencilMatch(adapterIndex, type, format, format, candidate) >= 0;
    };
    const uint32_t withStencil = gfx::kClearTarget | gfx::kClearZBuffer | gfx::kClearStencil;
    const uint32_t withoutStencil = gfx::kClearTarget | gfx::kClearZBuffer;
    struct Candidate {
        gfx::Format format;
        uint32_t maxDepth, maxStencil;
        bool stencil;
    };
    const Candidate candidates[] = {
        {gfx::kFmtD24S8, 24, 8, true}, {gfx::kFmtD24X4S4, 24, 4, true}, {gfx::kFmtD15S1, 15, 1, true},
        {gfx::kFmtD32, 32, 0, false},  {gfx::kFmtD24X8, 24, 0, false},  {gfx::kFmtD16, 16, 0, false},
    };
    for (const Candidate& c : candidates) {
        if (minDepthBits > c.maxDepth) continue;
        // The stencil minimum is applied to stencil formats alone, so D32, D24X8 or D16 can still
        // be chosen when 8 stencil bits are wanted.
        if (c.stencil && minStencilBits > c.maxStencil) continue;
        if (!usable(c.format)) continue;
        *out = c.format;
        // clear passes these flags on, so the stencil is included only when the chosen format has
        // one.
        clearFlags_ = c.stencil ? withStencil : withoutStencil;
        return true;
    }
    return false;
}

// Builds one HAL device entry per adapter in three passes: collect the distinct display modes and
// their formats, settle vertex processing and depth format for each pixel format, then keep the
// modes whose format was accepted. An adapter left without modes is skipped, and
// kErrNoCompatibleDevice is returned when no adapter remains.
int32_t enDevice::buildDeviceList() {
    adapters_.clear();
    const uint32_t count = system_->adapterCount();
    for (uint32_t a = 0; a < count && adapters_.size() < kMaxAdapters; ++a) {
        enAdapterInfo info;
        system_->adapterIdentifier(a, &info.identifier);
        system_->adapterDisplayMode(a, &info.desktop);

        std::vector<gfx::DisplayMode> kept;
        std::vector<gfx::Format> formats;
        const uint32_t modeCount = system_->adapterModeCount(a);
        for (uint32_t i = 0; i < modeCount; ++i) {
            gfx::DisplayMode m;
            if (system_->enumAdapterModes(a, i, &m) < 0) continue;
            // Anything narrower than 640 or lower than 480 is left out.
            if (m.width <= 639 || m.height <= 479) continue;
            auto same = std::find_if(kept.begin(), kept.end(), [&](const gfx::DisplayMode& k) {
                return k.width == m.width && k.height == m.height && k.format == m.format;
            });
            // A repeat of size and format adds no entry but gives the kept one a refresh rate. On
            // a 1024 x 768 desktop at 75 Hz, a repeated 800 x 600 gets 75, while a repeated 1280 x
            // 1024 is larger than the desktop and gets 60.
            if (same != kept.end()) {
                same->refreshRate = (info.desktop.width < m.width || info.desktop.height < m.height)
                                        ? 60
                                        : info.desktop.refreshRate;
                continue;
            }
            const bool knownFormat = std::find(formats.begin(), formats.end(), m.format) != formats.end();
            // Tested before the format is recorded, so that no format enters the list on account
            // of a mode that is dropped here.
            if (kept.size() >= kMaxDistinctModes) continue;
            if (!knownFormat) {
                if (formats.size() >= kMaxDistinctFormats) continue;
                formats.push_back(m.format);
            }
            // Stays 0 unless the same size and format is listed again.
            m.refreshRate = 0;
            kept.push_back(m);
        }
        // Groups the modes by format and orders them by rising size. Both the search for the
        // default mode and the list from enumModes depend on this order.
        std::stable_sort(kept.begin(), kept.end(), [](const gfx::DisplayMode& x, const gfx::DisplayMode& y) {
            if (x.format != y.format) return x.format < y.format;
            if (x.width != y.width) return x.width < y.width;
            return x.height < y.height;
        });

        enDeviceInfo device;
        device.type = gfx::kDevTypeHal;
        system_->deviceCaps(a, gfx::kDevTypeHal, &device.caps);

        struct Accepted {
            gfx::Format format;
            uint32_t behavior;
            gfx::Format depth;
        };
        std::vector<Accepted> accepted;
        for (gfx::Format f : formats) {
            if (system_->checkDeviceType(a, gfx::kDevTypeHal, f, f, false) < 0) continue;
            // Ordered from the most work in hardware to none, and the first entry confirmDevice
            // accepts wins. A card with hardware transform but shaders below 1.1 fails the
            // hardware and mixed entries and ends up with software processing.
            std::vector<uint32_t> tries;
            if (device.caps.devCaps & gfx::kDevCapsHwTransformAndLight) {
                if (device.caps.devCaps & gfx::kDevCapsPureDevice)
                    tries.push_back(gfx::kCreateHardwareVertexProcessing | gfx::kCreatePureDevice);
                tries.push_back(gfx::kCreateHardwareVertexProcessing);
                tries.push_back(gfx::kCreateMixedVertexProcessing);
            }
            tries.push_back(gfx::kCreateSoftwareVertexProcessing);
            bool found = false;
            uint32_t behavior = 0;
            for (uint32_t b : tries) {
                if (confirmDevice(device.caps, b, f)) {
                    behavior = b;
                    found = true;
                    break;
                }
            }
            if (!found) continue;
            gfx::Format depth = gfx::kFmtUnknown;
            // A format with no matching depth buffer is dropped along with its modes, but only
            // while a depth buffer is wanted at all.
            if (useDepthBuffer && !findDepthStencilFormat(a, gfx::kDevTypeHal, f, &depth)) continue;
            accepted.push_back({f, behavior, depth});
        }
        for (const gfx::DisplayMode& m : kept) {
            // Each mode inherits behavior and depth format from its pixel format, so createDevice
            // needs no further queries.
            auto it = std::find_if(accepted.begin(), accepted.end(),
                                   [&](const Accepted& x) { return x.format == m.format; });
            if (it == accepted.end() || device.modes.size() >= kMaxModesPerDevice) continue;
            device.modes.push_back({m.width, m.height, m.format, it->behavior, it->depth, m.refreshRate});
        }
        // The default mode: the first 800 x 600 mode of a 16-bit format, else the last 800 x 600
        // mode, else the first mode.
        device.currentMode = 0;
        bool chosen = false;
        for (size_t i = 0; i < device.modes.size() && !chosen; ++i) {
            const enDeviceMode& m = device.modes[i];
            if (m.width == 800 && m.height == 600 && Is16BitFormat(m.format)) {
                device.currentMode = static_cast<uint32_t>(i);
                chosen = true;
            }
        }
        // chosen is not set in this loop, so each hit replaces the one before and the last in sort
        // order remains.
        for (size_t i = 0; i < device.modes.size() && !chosen; ++i) {
            const enDeviceMode& m = device.modes[i];
            if (m.width == 800 && m.height == 600) device.currentMode = static_cast<uint32_t>(i);
        }
        // A windowed back buffer takes the desktop's format, so windowed rendering needs that very
        // format to be among the accepted ones.
        const bool desktopAccepted = std::any_of(accepted.begin(), accepted.end(), [&](const Accepted& x) {
            return x.format == info.desktop.format;
        });
        if (desktopAccepted && (device.caps.caps2 & gfx::kCaps2CanRenderWindowed)) {
            device.canRenderWindowed = true;
            device.windowed = true;
        }
        // Checked before the moves below, since device and info are emptied into the lists by
        // them.
        if (device.modes.empty()) continue;
        info.devices.push_back(std::move(device));
        info.currentDevice = 0;
        adapters_.push_back(std::move(info));
    }
    if (adapters_.empty()) return kErrNoCompatibleDevice;
    currentAdapter_ = 0;
    return 0;
}

// Fills presentParams_ from the current mode and the window, creates the device and records its
// capabilities, description and back buffer. Needs the lists from buildDeviceList. When creation
// fails device_ is null again and the result is negative.
int32_t enDevice::createDevice() {
    const enAdapterInfo* a = adapter();
    enDeviceInfo* d = deviceInfo();
    if (!a || !d || d->modes.empty()) return kErrNoCompatibleDevice;
    const enDeviceMode& mode = d->modes[d->currentMode];

    presentParams_ = gfx::PresentParameters{};
    presentParams_.backBufferCount = 1;
    // Set for a full-screen host as well; changeVideoMode later derives this from the mode's
    // fullScreen field.
    presentParams_.windowed = true;
    presentParams_.multiSampleType = d->windowed ? d->windowedMultiSample : d->fullScreenMultiSample;
    presentParams_.swapEffect = gfx::kSwapDiscard;
    presentParams_.deviceWindow = host_->nativeWindow();
    presentParams_.enableAutoDepthStencil = useDepthBuffer;
    presentParams_.autoDepthStencilFormat = mode.depthStencilFormat;
    // In a window the back buffer follows the client area and the desktop's format; otherwise it
    // covers the desktop in the mode's own format.
    if (host_->isWindowed()) {
        windowClientSize(&presentParams_.backBufferWidth, &presentParams_.backBufferHeight);
        presentParams_.backBufferFormat = a->desktop.format;
    } else {
        presentParams_.backBufferWidth = a->desktop.width;
        presentParams_.backBufferHeight = a->desktop.height;
        presentParams_.backBufferFormat = mode.format;
        presentParams_.fullScreenRefreshRate = a->desktop.refreshRate;
    }

    const int32_t result =
        system_->createDevice(currentAdapter_, gfx::kDevTypeHal, presentParams_.deviceWindow,
                              mode.behaviorFlags, presentParams_, &device_);
    LogNotice("Creation flags:");
    const struct {
        uint32_t flag;
        const char* text;
    } flags[] = {
        {gfx::kCreateFpuPreserve, "\t\tFPU_PRESERVE"},
        {gfx::kCreateHardwareVertexProcessing, "\t\tHARDWARE_VERTEXPROCESSING"},
        {gfx::kCreateMixedVertexProcessing, "\t\tMIXED_VERTEXPROCESSING "},
        {gfx::kCreateMultithreaded, "\t\tMULTITHREADED"},
        {gfx::kCreatePureDevice, "\t\tPUREDEVICE"},
        {gfx::kCreateSoftwareVertexProcessing, "\t\tSOFTWARE_VERTEXPROCESSING "},
        {gfx::kCreateDisableDriverManagement, "\t\tDISABLE_DRIVER_MANAGEMENT"},
    };
    // Logged before the result is examined, so a failed creation leaves its flags in the log too.
    for (const auto& f : flags) {
        if (mode.behaviorFlags & f.flag) LogNotice("%s", f.text);
    }
    // A success code without a device counts as a failure, and E_FAIL then replaces it so that
    // create does not take the result for a success.
    if (result < 0 || !device_) {
        device_.reset();
        LogError("DEVICE CREATION FAILURE");
        return result < 0 ? result : E_FAIL;
    }
    // A mixed device can switch between both kinds of vertex processing; this starts it on the
    // software side.
    if (mode.behaviorFlags & gfx::kCreateMixedVertexProcessing)
        device_->setRenderState(gfx::kRsSoftwareVertexProcessing, 1);

    caps_ = device_->caps();
    behaviorFlags_ = mode.behaviorFlags;
    description_ = "HAL";
    // The pure case is tested first because such a device carries the hardware flag too and would
    // match the next branch.
    if ((behaviorFlags_ & gfx::kCreateHardwareVertexProcessing) && (behaviorFlags_ & gfx::kCreatePureDevice))
        description_ += " (pure hw vp)";
    else if (behaviorFlags_ & gfx::kCreateHardwareVertexProcessing)
        description_ += " (hw vp)";
    else if (behaviorFlags_ & gfx::kCreateMixedVertexProcessing)
        description_ += " (mixed vp)";
    else
        description_ += " (sw vp)";
    description_ += ": " + a->identifier.description;
    readBackBufferDesc();
    // From here on the manager can create buffers; before this an acquire with an empty free list
    // returns null.
    buffersManager_.setDevice(device_.get());
    LogNotice("DEVICE CREATED:");
    logPresentParameters();
    return 0;
}

// Asks the device for what it really made instead of trusting presentParams_. If the query fails,
// the earlier description stays.
void enDevice::readBackBufferDesc() {
    std::shared_ptr<gfx::Surface> back;
    if (device_ && device_->backBuffer(0, &back) >= 0 && back) backBufferDesc_ = back->desc();
}

void enDevice::logPresentParameters() {
    // Kept in a local because the member is cleared at once, while the closing line of dashes
    // still has to know whether this was the first call.
    const bool first = firstPresentLog_;
    firstPresentLog_ = false;
    const char* dashes = "----------------------------------------------------";
    if (!first) {
        LogNotice("%s", dashes);
        LogNotice("Resetting device");
    }
    const enAdapterInfo* a = adapter();
    LogNotice("     {%s}", description_.c_str());
    LogNotice("     {driver - %s}", a ? a->identifier.driver.c_str() : "");
    LogNotice("     {driver - %x}", a ? a->identifier.driverVersionHigh : 0u);
    LogNotice("%s", presentParams_.windowed ? "Windowed" : "Fullscreen");
    LogNotice("BackBuffer:");
    LogNotice("    format: %s", FormatName(presentParams_.backBufferFormat));
    LogNotice("    width: %d", static_cast<int>(presentParams_.backBufferWidth));
    LogNotice("    height: %d", static_cast<int>(presentParams_.backBufferHeight));
    LogNotice("RefreshRate: %d", static_cast<int>(presentParams_.fullScreenRefreshRate));
    switch (presentParams_.presentationInterval) {
        case gfx::kPresentIntervalDefault:
            LogNotice("PresentationInterval: default");
            break;
        case gfx::kPresentIntervalOne:
            LogNotice("PresentationInterval: synchronized");
            break;
        case gfx::kPresentIntervalTwo:
            LogNotice("PresentationInterval: every 2 retrace");
            break;
        case gfx::kPresentIntervalThree:
            LogNotice("PresentationInterval: every 3 retrace");
            break;
        case gfx::kPresentIntervalFour:
            LogNotice("PresentationInterval: every 4 retrace");
            break;
        case gfx::kPresentIntervalImmediate:
            LogNotice("PresentationInterval: immediate");
            break;
        default:
            LogNotice("PresentationInterval: UNKNOWN");
            break;
    }
    LogNotice("DepthStencilFormat: %s", FormatName(presentParams_.autoDepthStencilFormat));
    LogNotice("**********************");
    LogNotice("BB count: %d", static_cast<int>(presentParams_.backBufferCount));
    LogNotice("auto depth: %d", presentParams_.enableAutoDepthStencil ? 1 : 0);
    LogNotice("lockable depth: %d", presentParams_.autoDepthStencilFormat == gfx::kFmtD16Lockable ? 1 : 0);
    LogNotice("Presentation effect:");
    switch (presentParams_.swapEffect) {
        case gfx::kSwapDiscard:
            LogNotice("\t\tDISCARD");
            break;
        case gfx::kSwapFlip:
            LogNotice("\t\tFLIP");
            break;
        case gfx::kSwapCopy:
            LogNotice("\t\tCOPY");
            break;
        case gfx::kSwapCopyVsync:
            LogNotice("\t\tCOPY_VSYNC");
            break;
    }
    LogNotice("Sampling type: %d", static_cast<int>(presentParams_.multiSampleType));
    LogNotice("**********************");
    if (!first) LogNotice("%s", dashes);
}

void enDevice::applyWindowStyle() {
    if (!host_->windowExists()) return;
    if (presentParams_.windowed)
        LogDebug("AdjustWindowRect top: %d, bottom = %d, left = %d, right = %d", 0,
                 static_cast<int>(presentParams_.backBufferHeight), 0,
                 static_cast<int>(presentParams_.backBufferWidth));
    // The engine has usually switched the window already; the host moves it only when it differs.
    host_->applyWindowMode(!presentParams_.windowed, presentParams_.backBufferWidth,
                           presentParams_.backBufferHeight, presentParams_.fullScreenRefreshRate);
}

// Resets the device with presentParams_ as they stand. invalidate makes the host drop its device
// objects first and restore makes it rebuild them afterwards; the two can be spread over separate
// calls, so a caller that invalidates has to see to the restore. A negative result means both
// attempts failed and nothing was restored.
int32_t enDevice::reset(bool invalidate, bool restore, bool heightFromClient) {
    if (!device_) return E_FAIL;
    // Must come before the device's own reset, so that borrowed buffers are given back in time.
    if (invalidate) host_->invalidateDeviceObjects();
    LogNotice("Current BackBuffer Height : %d", static_cast<int>(presentParams_.backBufferHeight));
    // Looks for the listed mode with this size and format to get the depth format that was checked
    // for it. With no match, as for a window of an unlisted size, the earlier depth format stays.
    if (enDeviceInfo* d = deviceInfo()) {
        for (size_t i = 0; i < d->modes.size(); ++i) {
            const enDeviceMode& m = d->modes[i];
            if (m.width == presentParams_.backBufferWidth && m.height == presentParams_.backBufferHeight &&
                m.format == presentParams_.backBufferFormat) {
                d->currentMode = static_cast<uint32_t>(i);
                presentParams_.autoDepthStencilFormat = m.depthStencilFormat;
                break;
            }
        }
    }
    logPresentParameters();
    // Raised while the window and the device change, and lowered again on the failure path as well
    // as on success.
    resetting_ = true;
    // Replaces the height alone; the width stays as requested.
    if (heightFromClient) {
        uint32_t w = 0, h = 0;
        windowClientSize(&w, &h);
        presentParams_.backBufferHeight = h;
    }
    // The middle of the new picture: 800 x 600 gives 400, 300.
    host_->warpCursor(static_cast<int32_t>(presentParams_.backBufferWidth / 2),
                      static_cast<int32_t>(presentParams_.backBufferHeight / 2));
    applyWindowStyle();

    int32_t result = device_->reset(presentParams_);
    if (result < 0) {
        LogError("RESET FAILURE");
        // A second attempt is made only if a refresh rate was asked for, this time with 0 for the
        // default. The 0 stays in presentParams_ when it helps, so later resets do not run into
        // the refused rate again.
        if (presentParams_.fullScreenRefreshRate != 0) {
            presentParams_.fullScreenRefreshRate = 0;
            result = device_->reset(presentParams_);
            if (result >= 0) LogNotice("FIXED BY SETTING REFRESH TO DEFAULT");
        }
        if (result < 0) {
            resetting_ = false;
            return result;
        }
    }
    resetting_ = false;
    if (system_ && adapter()) {
        BuildTextureFormatTable(*system_, currentAdapter_, gfx::kDevTypeHal, adapter()->desktop.format);
        BuildSurfaceFormatTable(*system_, currentAdapter_, gfx::kDevTypeHal, adapter()->desktop.format);
    }
    readBackBufferDesc();
    // States are set before the host rebuilds its objects, and the cursor comes last because it
    // loads textures.
    restoreStates();
    if (restore) host_->restoreDeviceObjects();
    reloadCursor();
    // Runs once per device object, at the first successful full-screen reset. The flag is set even
    // if there is no window, so the error is not logged at each later reset.
    if (!presentParams_.windowed && !foregroundDone_) {
        if (host_->windowExists()) {
            host_->showWindow();
            LogNotice("SetForegroundWindow succeeded");
        } else {
            LogError("SetForegroundWindow failed");
        }
        foregroundDone_ = true;
        host_->reacquireInput();
    }
    applyWindowStyle();
    return 0;
}

// setCursorKind does nothing for the kind already set, so passing through 2 forces kind 0 to be
// loaded anew. Whatever cursor was shown before, it is 0 afterwards.
void enDevice::reloadCursor() {
    if (cursorKind_ != 2) setCursorKind(2);
    setCursorKind(0);
}

namespace {

// Whether two sets of present parameters give the same back buffer on the same screen.
bool SameBackBuffer(const gfx::PresentParameters& a, const gfx::PresentParameters& b) {
    // Depth format, buffer count and multisampling are not compared; changeVideoMode leaves them
    // alone up to the point where it asks.
    return a.windowed == b.windowed && a.backBufferWidth == b.backBufferWidth &&
           a.backBufferHeight == b.backBufferHeight && a.backBufferFormat == b.backBufferFormat &&
           a.fullScreenRefreshRate == b.fullScreenRefreshRate &&
           a.presentationInterval == b.presentationInterval;
}

}  // namespace

// Switches to the requested mode, or applies currentMode_ again when given null. It works out
// presentParams_, reloads textures if their settings differ, resets the device and then informs
// the host. currentMode_ is replaced only after success; a failure goes back to the saved
// parameters and returns E_FAIL.
int32_t enDevice::changeVideoMode(const enVideoMode* requested) {
    if (!device_) return E_FAIL;
    const enVideoMode mode = requested ? *requested : currentMode_;
    // Each way out below has to resume the timer, the failure path included.
    host_->pauseTimer(true);
    // Serves twice: to tell whether the back buffer really changes, and to go back if the reset
    // fails.
    const gfx::PresentParameters saved = presentParams_;
    const enAdapterInfo* a = adapter();

    presentParams_.backBufferWidth = static_cast<uint32_t>(std::max(1, mode.width));
    presentParams_.backBufferHeight = static_cast<uint32_t>(std::max(1, mode.height));
    presentParams_.windowed = mode.fullScreen == 0;
    if (presentParams_.windowed) {
        presentParams_.backBufferFormat = a ? a->desktop.format : presentParams_.backBufferFormat;
        uint32_t cw = 0, ch = 0;
        windowClientSize(&cw, &ch);
        LogDebug("m_rcWindowBounds : top = %d, bottom = %d\nm_rcWindowClient bounds: top = %d, bottom = %d",
                 0, static_cast<int>(ch), 0, static_cast<int>(ch));
        presentParams_.fullScreenRefreshRate = 0;
        presentParams_.presentationInterval = gfx::kPresentIntervalDefault;
    } else {
        if (const enDeviceInfo* d = deviceInfo()) {
            // Looks for a mode of the right size and depth, where a format of 4 bytes per pixel
            // matches 32 bits. The loop does not stop at a hit, so the last match decides; without
            // one, format and refresh rate keep their earlier values.
            for (const enDeviceMode& m : d->modes) {
                if (m.width == presentParams_.backBufferWidth &&
                    m.height == presentParams_.backBufferHeight &&
                    FormatBytesPerPixel(m.format) * 8 == mode.bitsPerPixel) {
                    presentParams_.backBufferFormat = m.format;
                    presentParams_.fullScreenRefreshRate =
                        static_cast<uint32_t>(std::max(0, mode.refreshRate));
                }
            }
        }
        presentParams_.presentationInterval =
            mode.vSync == 1 ? gfx::kPresentIntervalOne : gfx::kPresentIntervalImmediate;
    }

    // Any depth other than 16 counts as 32-bit.
    const int32_t want32 = mode.textureColorDepth != 16 ? 1 : 0;
    if (mode.textureResolution != gTextureSizeDivisor || want32 != g32BitTextures) {
        // Both globals are updated before the reload, so that the textures come back with the new
        // size and depth.
        gTextureSizeDivisor = mode.textureResolution > 0 ? mode.textureResolution : 1;
        g32BitTextures = want32;
        host_->reloadTextures();
    }

    if (presentParams_.windowed && a) {
        // One side too large is enough to replace both: a request for 1600 x 900 on a 1280 x 1024
        // desktop becomes 1280 x 1024.
        if (a->desktop.height < presentParams_.backBufferHeight ||
            a->desktop.width < presentParams_.backBufferWidth) {
            presentParams_.backBufferWidth = a->desktop.width;
            presentParams_.backBufferHeight = a->desktop.height;
        }
    }

    int32_t result;
    if (firstModeChange_ && SameBackBuffer(saved, presentParams_)) {
        // The window was opened at the mode's size: nothing moves on the screen, so one reset
        // applies the mode without the pause a window change needs to settle, and what was made
        // for this back buffer stays as it is (making every render target and default-pool
        // texture again was a tenth of the start-up).
        firstModeChange_ = false;
        result = reset(false, false, false);
    } else if (firstModeChange_) {
        firstModeChange_ = false;
        // Objects are dropped in the first reset and rebuilt in the second. In between, the
        // messages caused by the window change are handled and 100 ms pass, so the rebuild meets a
        // settled window.
        result = reset(true, false, false);
        if (result >= 0) {
            host_->pumpMessages();
            host_->sleep(100);
            result = reset(false, true, false);
        }
    } else {
        result = reset(true, true, false);
    }
    // Returns E_FAIL even when the reset to the saved parameters works, because the requested mode
    // is not in force. The screen size is reported again so the host matches the old back buffer.
    if (result < 0) {
        presentParams_ = saved;
        reset(false, true, false);
        host_->pauseTimer(false);
        host_->setScreenSize(static_cast<int32_t>(saved.backBufferWidth),
                             static_cast<int32_t>(saved.backBufferHeight));
        return E_FAIL;
    }

    if (presentParams_.windowed && a) {
        uint32_t cw = 0, ch = 0;
        windowClientSize(&cw, &ch);
        const uint32_t desktopHeight = a->desktop.height;
        LogNotice("nDesktopHeight = %d", static_cast<int>(desktopHeight));
        // A window as high as the desktop can lose part of its client area to its frame. With a
        // desktop height of 1080 and a client height of 1040, one more reset takes 1040 from the
        // window, so that the back buffer matches what is visible.
        if (presentParams_.backBufferHeight == desktopHeight && ch < presentParams_.backBufferHeight) {
            LogNotice("BackBufferHeight corrected: old = %d, current = %d",
                      static_cast<int>(presentParams_.backBufferHeight), static_cast<int>(ch));
            reset(true, true, true);
        }
    }

    softwareCursor_ = mode.softwareCursor != 0;
    applyCursorMode();
    // mode is a copy, so this also holds when the request was null. Clearing the flag below marks
    // the changes made through the setModeSize group as applied.
    currentMode_ = mode;
    modeChanged_ = false;

    // Built after the last possible reset, because the height correction above may have altered
    // the back buffer. The camera and the screen size depend on the same final values.
    gfx::Viewport viewport{0, 0, presentParams_.backBufferWidth, presentParams_.backBufferHeight, 0.0f, 1.0f};
    device_->viewport(&viewport);
    host_->setCameraViewport(viewport, 1.0471976f, 9.9f, 10000.0f);
    host_->videoModeChanged();
    host_->pauseTimer(false);
    host_->setScreenSize(static_cast<int32_t>(presentParams_.backBufferWidth),
                         static_cast<int32_t>(presentParams_.backBufferHeight));
    host_->resetFrameHistory();
    return 0;
}

// Returns 0 when drawing may go on. A lost device can only be waited for, so the call sleeps 100
// ms and reports the loss; once the device says it can be reset, changeVideoMode puts the current
// mode back.
int32_t enDevice::checkDevice() {
    if (!device_) return -1;
    const int32_t result = device_->testCooperativeLevel();
    if (result >= 0) return 0;
    if (result == gfx::kErrDeviceLost) {
        host_->sleep(100);
        return result;
    }
    if (result == gfx::kErrDeviceNotReset) return changeVideoMode(nullptr);
    return result;
}

// Keeps the order of the device's mode list and gives depth in bits, so a 4-byte format appears as
// 32. The list comes back empty when no device is known.
void enDevice::enumModes(std::vector<enModeListEntry>& list) const {
    list.clear();
    const enDeviceInfo* d = deviceInfo();
    if (!d) return;
    for (const enDeviceMode& m : d->modes)
        list.push_back({static_cast<int32_t>(m.width), static_cast<int32_t>(m.height),
                        FormatBytesPerPixel(m.format) * 8, static_cast<int32_t>(m.refreshRate)});
}

// Returns the kind that was set before, so a caller can put it back later. The new kind is
// remembered even without a device or resource manager, in which case no picture is loaded.
int32_t enDevice::setCursorKind(int32_t kind) {
    const int32_t previous = cursorKind_;
    if (kind == cursorKind_) return previous;
    cursorKind_ = kind;
    if (!resources_ || !device_) return previous;
    const std::string name = CursorTextureName(kind);
    enResource* hardware = nullptr;
    // The picture is requested twice, here for the device's cursor and below for the sprite the
    // host draws. Each successful request is matched by a Release once the picture has been handed
    // over.
    if (resources_->getResource(name, &hardware, 7, true) >= 0 && hardware) {
        // The manager returns a general resource; one that is not a texture is released without
        // touching the device's cursor.
        if (auto* texture = dynamic_cast<enTexture*>(hardware)) {
            if (std::shared_ptr<gfx::Surface> top = texture->topSurface())
                device_->setCursorProperties(0, 0, *top);
        }
        hardware->Release();
    }
    enResource* sprite = nullptr;
    if (resources_->getResource(name, &sprite, 0, true) >= 0 && sprite) {
        host_->setCursorSpriteTexture(dynamic_cast<enTexture*>(sprite));
        sprite->Release();
    }
    return previous;
}

void enDevice::applyCursorMode() {
    // The engine's setting decides: the intro switches the device's own flag off while its
    // pictures show, and this brings the setting's mode back after them.
    softwareCursor_ = host_->softwareCursor();
    if (!device_) return;
    // The two cursors exclude each other: the device shows its own only while the software one is
    // off.
    hardwareCursorShown_ = !softwareCursor_;
    device_->showCursor(hardwareCursorShown_);
}

// Changes the flag alone. The device's cursor stays as it is until showHardwareCursor or
// applyCursorMode is called, and the latter overwrites this flag with the host's setting.
void enDevice::setSoftwareCursor(bool on) {
    softwareCursor_ = on;
}

// The wish is stored even without a device, but it reaches the screen only if there is one.
void enDevice::showHardwareCursor(bool show) {
    hardwareCursorShown_ = show;
    if (device_) device_->showCursor(show);
}

// Raises each of the 256 levels, scaled to 0..1, to the given power and stretches it to 16 bits
// for all three channels. With gamma 2, level 128 becomes (128 / 255)^2 x 65535, stored as 16512.
// False without a device or when the device refuses the ramp.
bool enDevice::setGamma(float gamma) {
    if (!device_) return false;
    gfx::GammaRamp ramp;
    // A gamma that is no number would make every level no number, whose conversion is undefined:
    // the plain ramp instead.
    const double exponent = std::isnan(gamma) ? 1.0 : static_cast<double>(gamma);
    for (int i = 0; i < 256; ++i) {
        const double v = std::pow(i / 255.0, exponent) * 65535.0;
        // Clamped before the conversion, since a double outside the integer's range has no defined
        // result. A negative gamma makes level 0 infinite, for example, and it ends up as 65535.
        const uint16_t value = static_cast<uint16_t>(static_cast<uint32_t>(!(v > 0.0)     ? 0.0
                                                                           : v > 65535.0 ? 65535.0
                                                                                         : v));
        ramp.red[i] = ramp.green[i] = ramp.blue[i] = value;
    }
    return device_->setGammaRamp(ramp);
}

void enDevice::setClearColor(float red, float green, float blue, float alpha) {
    auto channel = [](float v) {
        const float scaled = v * 255.0f;
        return static_cast<uint32_t>(scaled < 0.0f ? 0.0f : scaled > 255.0f ? 255.0f : scaled);
    };
    clearColor_ = (channel(alpha) << 24) | (channel(red) << 16) | (channel(green) << 8) | channel(blue);
}

// Which buffers are cleared was settled by findDepthStencilFormat; depth goes to 1.0 and stencil
// to 0.
int32_t enDevice::clear() {
    if (!device_) return E_FAIL;
    return device_->clear(clearFlags_, clearColor_, 1.0f, 0);
}

// The light constant is fetched from the host and sent for each scene, whatever beginScene
// answered; the caller gets the device's answer.
int32_t enDevice::beginScene() {
    if (!device_) return E_FAIL;
    const int32_t result = device_->beginScene();
    float light[4];
    host_->lightConstant(light);
    SetLightConstant(*this, light);
    return result;
}

// Copies the front buffer to a surface and writes it as a numbered JPEG file. The number is
// searched on disk at the first call and merely counted up after that.
int32_t enDevice::takeScreenshot() {
    if (!device_) return E_FAIL;
    const std::string pathTemplate =
        gUserPaths.screenshot.empty() ? gUserDataDir + "/screen%04d.jpg" : gUserPaths.screenshot;
    // A negative value means no search has been made yet. With files 0 to 2 present the loop stops
    // at 3, and it gives up searching at 9999.
    if (nextScreenshot_ < 0) {
        int32_t n = 0;
        while (n < 9999 && plat::FileExists(FillUserPath(pathTemplate, "", n))) ++n;
        nextScreenshot_ = n;
    }
    const std::string path = FillUserPath(pathTemplate, "", nextScreenshot_);
    // Counted up before the picture is taken, so a failed attempt uses up its number too.
    ++nextScreenshot_;

    uint32_t width = 0, height = 0;
    host_->cameraViewportSize(&width, &height);
    // Without a camera viewport the picture takes the size of the back buffer.
    if (width == 0 || height == 0) {
        width = presentParams_.backBufferWidth;
        height = presentParams_.backBufferHeight;
    }
    // The surface is kept from one screenshot to the next and made again only when the size has
    // changed.
    if (screenshotSurface_) {
        const gfx::SurfaceDesc d = screenshotSurface_->desc();
        if (d.width != width || d.height != height) screenshotSurface_.reset();
    }
    if (!screenshotSurface_ &&
        device_->createImageSurface(width, height, gfx::kFmtA8R8G8B8, &screenshotSurface_) < 0) {
        LogError("Screenshot: no %ux%u picture surface", width, height);
        return E_FAIL;
    }
    int32_t result = device_->frontBuffer(*screenshotSurface_);
    if (result < 0) {
        LogError("Screenshot: the picture cannot be read (%08x)", static_cast<uint32_t>(result));
    } else {
        result = WriteJpegFile(*screenshotSurface_, path, GetSettingInt("Misc", "screenshotsQuality", 70));
    }
    // Flag and file name change together and only after the file was written, so the name belongs
    // to the last successful picture.
    if (result >= 0) {
        screenshotTaken = true;
        screenshotFileName = path;
    }
    host_->restoreSettingsVideoMode();
    return result;
}

// Takes the device down while this object lives on. Unlike the destructor it also empties the
// cache, whose pointers would otherwise outlive the textures and buffers they name. system_ goes
// as well, so create cannot bring the device back afterwards.
void enDevice::releaseDevice() {
    releaseShaderSlots();
    buffersManager_.releaseAll();
    buffersManager_.setDevice(nullptr);
    screenshotSurface_.reset();
    for (auto& t : cache_.textures) t = nullptr;
    cache_.streams[0] = cache_.streams[1] = nullptr;
    cache_.indices = nullptr;
    device_.reset();
    system_.reset();
}

// Only records the size; it takes effect when changeVideoMode is called with null. modeChanged_
// stays set even if the old values are put back, until a mode change succeeds.
void enDevice::setModeSize(int32_t width, int32_t height, int32_t bits) {
    if (currentMode_.width != width || currentMode_.height != height || currentMode_.bitsPerPixel != bits)
        modeChanged_ = true;
    currentMode_.width = width;
    currentMode_.height = height;
    currentMode_.bitsPerPixel = bits;
}

// Textures are not touched here: changeVideoMode compares the depth with g32BitTextures and
// reloads them if it differs.
void enDevice::setModeTextureColorDepth(int32_t depth) {
    if (currentMode_.textureColorDepth != depth) modeChanged_ = true;
    currentMode_.textureColorDepth = depth;
}

// Works like the color depth, with gTextureSizeDivisor as the value changeVideoMode compares
// against.
void enDevice::setModeTextureResolution(int32_t resolution) {
    if (currentMode_.textureResolution != resolution) modeChanged_ = true;
    currentMode_.textureResolution = resolution;
}

// Shows a message and closes the main window, but only for kind 1, which create passes; other
// kinds are ignored without a log line.
void enDevice::showError(int32_t code, int kind) {
    if (kind != 1) return;
    std::string text;
    // Compared as unsigned, because these codes have their top bit set and are negative as
    // int32_t.
    switch (static_cast<uint32_t>(code)) {
        case 0x8007000Eu:
            text = "Not enough memory.";
            break;
        case 0x82000003u:
            // Says what the player has to provide: the graphics this program draws with.
            text = "Could not find a display this program can use: it needs OpenGL 4.5 with 32-bit colour at "
                   "640 x 480 or more.";
            break;
        case 0x8876017Cu:
            text = "Not enough video memory.";
            break;
        default:
            text = "Generic application error.";
            break;
    }
    text += "\n\nApplication must exit...";
    LogError("%s", text.c_str());
    // The box comes before the window is closed, so the player is told the reason first.
    host_->showErrorBox(text, appName_);
    if (host_->windowExists()) host_->closeMainWindow();
}

// Builds one shader per kind, the slot number being the kind. The slots are emptied first, so a
// kind that fails to build leaves null in its slot and the loop goes on with the next.
void enDevice::createShaderSlots() {
    releaseShaderSlots();
    for (int kind = 0; kind < kShaderSlotCount; ++kind) {
        auto* shader = new enVertexShader(*this);  // owned by its reference count from here
        const int32_t built = shader->create(kind);
        // With a manager the build result is passed along and a refused shader is not released
        // here. Without one this method holds the only reference and has to give up a failed
        // shader itself.
        if (resources_) {
            enResource* out = nullptr;
            if (resources_->createResource(shader, built, &out) < 0) continue;
        } else if (built < 0) {
            shader->Release();
            continue;
        }
        // The slot keeps the reference that releaseShaderSlots gives back later.
        shaderSlots_[kind] = shader;
    }
}

// Setting each slot to null lets this run repeatedly, which it does: createShaderSlots,
// releaseDevice and the destructor all call it. Has to run before device_ is reset, because the
// shaders were made for this device.
void enDevice::releaseShaderSlots() {
    for (enVertexShader*& slot : shaderSlots_) {
        if (slot) slot->Release();
        slot = nullptr;
    }
}
