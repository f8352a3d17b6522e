/*
 * Connects the engine with the drawing device. InstallGraphicsDevice stores factories in
 * gEngineFactories; the device factory builds an EngineDeviceSlot, which makes a drawing system,
 * owns an enDevice on it and passes itself to that device as host. Calls therefore run both ways
 * through one object: the engine drives the device through the slot half, and the device reaches
 * the window, camera, timer and settings through the host half. gEngine is tested before it is
 * used, so the slot also works without an engine.
 */
#include "core/gfx/device_install.h"

#include "core/gfx/device.h"
#include "core/gfx/device_panorama.h"
#include "core/gfx/device_resources.h"
#include "core/engine/engine.h"
#include "core/base/user_data/log.h"
#include "core/mesh/mesh_resources.h"
#include "core/render/cursor_sprite.h"
#include "core/files/resource_manager.h"
#include "core/base/user_data/settings.h"
#include "core/gfx/shaders/vertex_shader.h"
#include "platform/gfx/gl/gl_gfx_device.h"
#include "platform/gfx/null_gfx_device.h"
#include "platform/sys/clock.h"
#include "core/engine/start_up.h"

namespace gfx = plat::gfx;

namespace {

// Null means the GL system. The pointer also decides whether the window is made for OpenGl, so
// window and drawing system follow the same choice.
enDrawingSystemMaker gMaker = nullptr;

// A maker that was set does the whole job: if it returns null, GL is not tried after it. The null
// result goes to the slot's constructor, which falls back to the null system.
std::unique_ptr<gfx::System> MakeDrawingSystem(void* window, std::string* error) {
    if (gMaker) return gMaker(window, error);
    return gfx::CreateGlSystem(window, error);
}

// The scene light as the shader constants read it, until the 3D view brings its own.
class EngineShaderEnvironment : public enShaderEnvironment {
public:
    // The third output carries the light's emissive colour. Without an engine the base class gives
    // the answer.
    void lightColors(float color[4], float ambient[4], float secondAmbient[4]) override {
        if (!gEngine) return enShaderEnvironment::lightColors(color, ambient, secondAmbient);
        const enLight& l = gEngine->light;
        for (int i = 0; i < 3; ++i) {
            color[i] = l.diffuse[i];
            ambient[i] = l.ambient[i];
            secondAmbient[i] = l.emissive[i];
        }
        // The loop copies only three channels, so the fourth is fixed at 1 in all three colours.
        color[3] = ambient[3] = secondAmbient[3] = 1.0f;
    }
    // The camera's position is the translation row of its world matrix, m[3][0] to m[3][2].
    // Without an engine or a camera the result is a value-initialised vector.
    gfx::Vec3 cameraPosition() override {
        if (!gEngine || !gEngine->camera) return {};
        const gfx::Matrix eye = gEngine->camera->worldMatrix();
        return {eye.m[3][0], eye.m[3][1], eye.m[3][2]};
    }
};

// Holds the main window by reference, so the window must outlive the slot. The device, the shader
// environment and the panorama picture are its own, and the destructor takes them down in a fixed
// order.
class EngineDeviceSlot : public enDeviceSlot, public enDeviceHost {
public:
    // The enDevice receives this object as its host while the constructor is still running. That
    // is why the host half answers from window_, gEngine and global functions and does not touch
    // device_, which is not yet set while the enDevice is being built.
    explicit EngineDeviceSlot(plat::MainWindow& window) : window_(window) {
        std::string error;
        std::unique_ptr<gfx::System> system = MakeDrawingSystem(window.nativeHandle(), &error);
        if (!system) {
            // The program still runs, its frames unseen, rather than not starting at all.
            LogError("Drawing system not available (%s); drawing nothing", error.c_str());
            // One default adapter is entered by hand, and call recording is off because nothing
            // here reads the recorded calls back.
            gfx::NullSystemConfig config;
            config.adapters.push_back(gfx::DefaultNullAdapter());
            config.recordCalls = false;
            system = std::make_unique<gfx::NullSystem>(std::move(config));
        }
        // Borrowed from the engine. Without an engine it is null and the loaders are not
        // registered.
        enResourceManager* resources = gEngine ? gEngine->resourceManager.get() : nullptr;
        device_ = std::make_unique<enDevice>(std::move(system), this, resources);
        if (resources) {
            RegisterDeviceResources(*resources, *device_);
            RegisterMeshResources(*resources);
        }
        // Stores a pointer to a member of this object, which the destructor has to withdraw.
        SetShaderEnvironment(&environment_);
        device_->init(true, 640, 480);
        // The engine learns of success from the presence of a drawing device, not from init's
        // return value.
        if (gEngine) gEngine->deviceCreated = device_->d3dDevice() != nullptr;
    }
    // The order matters: first the global pointer to environment_ is withdrawn, so nobody reads a
    // member that is going away, then the picture's surfaces are let go, and last the device that
    // made them.
    ~EngineDeviceSlot() override {
        SetShaderEnvironment(nullptr);
        panorama_.release();
        device_.reset();
    }

    // The engine's slot.
    void setClearColor(uint32_t argb) override { device_->setClearColorArgb(argb); }
    void setCursorKind(int32_t kind) override { device_->setCursorKind(kind); }
    void setCursorPosition(int32_t, int32_t) override {}
    // Joins the window's mode with the settings the window knows nothing of: vertical sync,
    // texture resolution and software cursor. Without an engine these become 0, 1 and 0.
    void modeChanged(const plat::WindowMode& mode) override {
        enVideoMode video;
        video.fullScreen = mode.fullScreen ? 1 : 0;
        video.width = mode.width;
        video.height = mode.height;
        video.bitsPerPixel = 32;
        video.refreshRate = mode.refreshRate;
        video.vSync = gEngine ? gEngine->settings.vSync : 0;
        // Textures are always asked for in 32 bits; their resolution is the settings record's.
        video.textureColorDepth = 32;
        video.textureResolution = gEngine ? gEngine->settings.texturesResolution : 1;
        // The lowest resolution passed on is 1, so a stored 0 or -3 becomes 1.
        if (video.textureResolution < 1) video.textureResolution = 1;
        video.softwareCursor = gEngine ? gEngine->settings.softwareCursor : 0;
        if (device_->changeVideoMode(&video) < 0)
            LogError("Video mode %dx%d not applied", mode.width, mode.height);
        // Runs after the mode change and also when that failed, so the gamma setting is applied
        // either way.
        if (gEngine) device_->setGamma(gEngine->settings.gamma);
    }
    bool setGamma(float gamma) override { return device_->setGamma(gamma); }
    // Replaces the caller's list instead of adding to it; if the device names no modes, the list
    // ends empty.
    void enumModes(std::vector<plat::DisplayMode>& list) override {
        std::vector<enModeListEntry> modes;
        device_->enumModes(modes);
        list.clear();
        for (const enModeListEntry& m : modes) list.push_back({m.width, m.height, m.refreshRate});
    }
    plat::DisplayMode currentMode() override {
        const enVideoMode& mode = device_->currentMode();
        return {static_cast<int32_t>(mode.width), static_cast<int32_t>(mode.height),
                static_cast<int32_t>(mode.refreshRate)};
    }
    void takeScreenshot() override { device_->takeScreenshot(); }
    // Lets go of the drawing device but keeps the enDevice object, which lives until the
    // destructor. The panorama's surfaces go first because they were made by that drawing device.
    void release() override {
        panorama_.release();
        device_->releaseDevice();
    }
    // Writes the outputs only on success; on false the caller's values stand unchanged.
    bool viewportSize(int32_t* width, int32_t* height) override {
        plat::gfx::Viewport viewport;
        if (!device_->d3dDevice() || device_->d3dDevice()->viewport(&viewport) < 0) return false;
        *width = static_cast<int32_t>(viewport.width);
        *height = static_cast<int32_t>(viewport.height);
        return true;
    }
    // The sign is tested before the casts, since -1 would turn into 4294967295 as an unsigned
    // size. savePanorama guards its width in the same way.
    bool createPanoramaTarget(int32_t width, int32_t height) override {
        return width > 0 && height > 0 &&
               panorama_.create(*device_, static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    }
    bool copyPanoramaStrip(int32_t sourceX, int32_t stripWidth, int32_t column) override {
        return panorama_.copyStrip(*device_, sourceX, stripWidth, column);
    }
    bool savePanorama(const std::string& path, int32_t width) override {
        return width > 0 && panorama_.save(path, static_cast<uint32_t>(width));
    }
    void releasePanoramaTarget() override { panorama_.release(); }

    // What the device asks of the engine.
    bool isWindowed() override { return !window_.exists() || !window_.mode().fullScreen; }
    void invalidateDeviceObjects() override {
        if (gEngine) gEngine->invalidateDeviceObjects();
    }
    void restoreDeviceObjects() override {
        if (gEngine) gEngine->restoreDeviceObjects();
    }
    void pauseTimer(bool pause) override {
        if (gEngine) gEngine->pauseTimer(pause);
    }
    void pumpMessages() override {
        if (gEngine) gEngine->pumpMessages();
    }
    // A sleep function entered in gEngineFactories takes the place of the real wait.
    void sleep(uint32_t ms) override {
        if (gEngineFactories.sleep)
            gEngineFactories.sleep(ms);
        else
            plat::SleepMs(ms);
    }
    void reacquireInput() override {
        if (gEngine) gEngine->setInputActive(true);
    }
    // Only raises a flag, so no engine work runs inside the device's own mode change.
    void videoModeChanged() override {
        if (gEngine) gEngine->videoModeChanged = true;
    }
    void setCameraViewport(const gfx::Viewport& viewport, float fov, float nearPlane, float farPlane) override {
        if (gEngine && gEngine->camera) gEngine->camera->setViewport(viewport, fov, nearPlane, farPlane);
    }
    // Both sides are given or neither: a missing camera, a failed query or a side that is not
    // positive gives 0 x 0. A camera reporting 800 x 0 therefore also ends as 0 x 0.
    void cameraViewportSize(uint32_t* width, uint32_t* height) override {
        int32_t w = 0, h = 0;
        if (gEngine && gEngine->camera && gEngine->camera->viewportSize(&w, &h) && w > 0 && h > 0) {
            *width = static_cast<uint32_t>(w);
            *height = static_cast<uint32_t>(h);
        } else {
            *width = *height = 0;
        }
    }
    void setScreenSize(int32_t width, int32_t height) override {
        if (enWindowTreeHost* tree = GetWindowTreeHost()) tree->setScreenSize(width, height);
    }
    // Like the mode change notice, this leaves a request in the timer and does nothing else at
    // once.
    void resetFrameHistory() override {
        if (gEngine && gEngine->timer) gEngine->timer->resetRequest = true;
    }
    void reloadTextures() override {
        if (gEngine && gEngine->resourceManager) gEngine->resourceManager->reloadTextures();
    }
    // Packs two things into one four-float constant: the light's direction in the first three
    // places and the first channel of its ambient colour in the fourth. Without an engine all four
    // are 0.
    void lightConstant(float out[4]) override {
        if (!gEngine) {
            for (int i = 0; i < 4; ++i) out[i] = 0.0f;
            return;
        }
        const enLight& l = gEngine->light;
        out[0] = l.direction[0];
        out[1] = l.direction[1];
        out[2] = l.direction[2];
        out[3] = l.ambient[0];
    }
    bool softwareCursor() override { return gEngine && gEngine->settings.softwareCursor != 0; }
    void setCursorSpriteTexture(enTexture* texture) override { SetCursorSpriteTexture(texture); }
    // Changes the mode only when the engine's full-screen state differs from the setting, so a
    // call with both in agreement causes no mode switch.
    void restoreSettingsVideoMode() override {
        if (gEngine && gEngine->isFullScreen() != gEngine->settings.fullScreen)
            gEngine->setVideoMode(gEngine->settings);
    }
    // Where no system box can be shown, the game's own window says it.
    void showErrorBox(const std::string& text, const std::string& caption) override {
        ShowMessageBox(text, caption);
    }
    // Hands the engine a close message instead of destroying the window here, so the engine's
    // message handler decides how the program ends.
    void closeMainWindow() override {
        if (gEngine) gEngine->windowProc(plat::WindowMessage{plat::WindowMessageType::kClose, 0});
    }
    bool windowExists() override { return window_.exists(); }
    void* nativeWindow() override { return window_.nativeHandle(); }
    // A side of zero or less is reported as 1, so 0 x 600 gives 1 x 600 and the caller never
    // receives an empty size. Without a window the outputs are left alone.
    bool clientSize(uint32_t* width, uint32_t* height) override {
        if (!window_.exists()) return false;
        const plat::WindowMode mode = window_.mode();
        *width = static_cast<uint32_t>(mode.width > 0 ? mode.width : 1);
        *height = static_cast<uint32_t>(mode.height > 0 ? mode.height : 1);
        return true;
    }
    void applyWindowMode(bool fullScreen, uint32_t width, uint32_t height, uint32_t refreshRate) override {
        const plat::WindowMode current = window_.mode();
        // A request for the mode the window already has ends here, so a change that began at the
        // window is not sent back to it if the device asks for it again. The refresh rate takes no
        // part in the comparison: a request differing only in that leaves the window as it is.
        if (current.fullScreen == fullScreen && current.width == static_cast<int32_t>(width) &&
            current.height == static_cast<int32_t>(height))
            return;
        int32_t w = static_cast<int32_t>(width), h = static_cast<int32_t>(height);
        // Takes w and h by address too; whatever it leaves in them is not used afterwards.
        window_.setMode(plat::WindowMode{fullScreen, w, h, static_cast<int32_t>(refreshRate)}, &w, &h);
    }
    void showWindow() override { window_.show(plat::ShowCommand::kShow); }
    void warpCursor(int32_t x, int32_t y) override { window_.setCursorPosition(x, y); }

private:
    plat::MainWindow& window_;
    std::unique_ptr<enDevice> device_;
    EngineShaderEnvironment environment_;
    enPanoramaTarget panorama_;
};

// Until the renderer draws the frames: the clear colour, the window tree, present.
class PlainFrame : public enRendererSlot {
public:
    // A negative answer from checkDevice skips the whole frame, and the next call tries again. The
    // windows are drawn between beginScene and endScene, and present comes last, once the scene is
    // closed. Without a window tree the frame is just the clear colour.
    void renderFrame() override {
        enDevice* device = EngineDevice();
        if (!device || device->checkDevice() < 0) return;
        device->clear();
        device->beginScene();
        if (enWindowTreeHost* tree = GetWindowTreeHost()) tree->drawWindows();
        device->endScene();
        device->present();
    }
    // This renderer holds no device objects of its own, so there is nothing to drop here or to
    // rebuild in restoreDeviceObjects.
    void invalidateDeviceObjects() override {}
    void restoreDeviceObjects() override {}
};

}  // namespace

// The maker is read when the window's kind is asked for and again when a slot is built, so it has
// to be set before both. Null brings back the GL system.
void SetDrawingSystemMaker(enDrawingSystemMaker maker) {
    gMaker = maker;
}

// A borrowed pointer that can be null, so callers test it each time, as PlainFrame does, and do
// not keep it.
enDevice* EngineDevice() {
    return gDevice;
}

void InstallGraphicsDevice() {
    // Only stores the function; no device or drawing system is made until the engine calls it with
    // its window.
    gEngineFactories.device = [](plat::MainWindow& window) -> std::unique_ptr<enDeviceSlot> {
        return std::make_unique<EngineDeviceSlot>(window);
    };
    // Only the program's own GL drawing asks for a GL window: a run on another drawing system (the
    // null device of the benches and tests) never loads the GL driver.
    gEngineFactories.windowForOpenGl = [] { return gMaker == nullptr; };
    // A renderer entered before this call is kept; the plain frame only fills an empty place.
    if (!gEngineFactories.renderer)
        gEngineFactories.renderer = []() -> std::unique_ptr<enRendererSlot> {
            return std::make_unique<PlainFrame>();
        };
}
