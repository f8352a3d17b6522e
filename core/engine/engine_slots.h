#pragma once
// What the engine object calls on the components it owns but that other libraries build (the
// graphics device, renderer, script host, effects, cameras, sound) and on the window toolkit,
// which sits above the engine. Each library implements its interface and enters a factory in
// gEngineFactories before the engine is initialised; a component without a factory is simply
// absent, and the engine runs without it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/sound/sound_volumes.h"
#include "platform/gfx/gfx_device.h"
#include "platform/gfx/gfx_math.h"
#include "platform/window/main_window.h"

class enFileSystemManager;
struct enEngineSettings;

// The window toolkit as the frame sees it (implemented by the ui library).
class enWindowTreeHost {
public:
    virtual ~enWindowTreeHost() = default;
    virtual bool hasDesktop() = 0;
    // A key was newly pressed this frame: the quick tools menu, then the focus window unless
    // Tab is held.
    virtual void keyPressed(bool tabHeld) = 0;
    // A typed character: the quick tools menu, then the focus window.
    virtual void charTyped(uint32_t character) = 0;
    // The frame's mouse dispatch; returns the cursor kind of the window under the mouse, or -1
    // when there is none.
    virtual int32_t dispatchMouse(bool hoverOnly) = 0;
    virtual void tickWindows() = 0;
    virtual void processPostedWindows() = 0;
    // Stores the screen size and tells every live window.
    virtual void setScreenSize(int32_t width, int32_t height) = 0;
    // Forgets the window under the mouse.
    virtual void releaseHover() = 0;
    // The window pass of a frame: the desktop, then the loading screen or the front modal
    // window, the quick tools menu and the front overlay.
    virtual void drawWindows() = 0;
};
void SetWindowTreeHost(enWindowTreeHost* host);
enWindowTreeHost* GetWindowTreeHost();

// The graphics device drawing into the main window.
class enDeviceSlot {
public:
    virtual ~enDeviceSlot() = default;
    virtual void setClearColor(uint32_t argb) = 0;
    virtual void setCursorKind(int32_t kind) = 0;
    virtual void setCursorPosition(int32_t x, int32_t y) = 0;
    // After the main window switched mode (the device resets to the new size).
    virtual void modeChanged(const plat::WindowMode& mode) = 0;
    virtual void takeScreenshot() = 0;
    // Releases the 3D objects (before the window goes).
    virtual void release() = 0;
    // The size of the back buffer's viewport; false when there is none.
    virtual bool viewportSize(int32_t* width, int32_t* height) { return false; }
    // The panorama's picture: a target of width x height is made; a vertical strip of the back
    // buffer (stripWidth columns from sourceX, full height) is copied into it at a column,
    // unfiltered; its first width columns are written as a BMP file; it is let go. Each step
    // answers false when it cannot be done.
    virtual bool createPanoramaTarget(int32_t width, int32_t height) { return false; }
    virtual bool copyPanoramaStrip(int32_t sourceX, int32_t stripWidth, int32_t column) { return false; }
    virtual bool savePanorama(const std::string& path, int32_t width) { return false; }
    virtual void releasePanoramaTarget() {}
    // The display gamma (1 leaves the picture as it is); false when the display refuses it.
    virtual bool setGamma(float gamma) { return false; }
    // The display modes the device offers, with their refresh rates; none when it cannot tell.
    virtual void enumModes(std::vector<plat::DisplayMode>& list) { list.clear(); }
    // The device's current mode; a zero size when it cannot tell.
    virtual plat::DisplayMode currentMode() { return {}; }
};

// The renderer's frame: draws the 3D view and the window tree and presents.
class enRendererSlot {
public:
    virtual ~enRendererSlot() = default;
    virtual void renderFrame() = 0;
    virtual void invalidateDeviceObjects() = 0;
    virtual void restoreDeviceObjects() = 0;
};

// The engine's script host.
class enScriptHostSlot {
public:
    virtual ~enScriptHostSlot() = default;
    // Opens the state and runs the engine start-up scripts.
    virtual void start() = 0;
    // Per-frame housekeeping (a requested garbage collection).
    virtual void update() = 0;
};

// The effects factory: the first update of effects created since the previous frame.
class enEffectsSlot {
public:
    virtual ~enEffectsSlot() = default;
    virtual void update() = 0;
};

// A camera of the scene (the main camera, or the patch camera that frames terrain patches), as the
// engine, the device and the renderer drive it.
class enCameraSlot {
public:
    virtual ~enCameraSlot() = default;
    virtual void setLimits(float minPitch, float maxPitch, float minHeight, float maxHeight) = 0;
    // Turns the camera about the vertical axis (the panorama's step).
    virtual void rotateYaw(float radians) {}
    // The camera viewport's size; false when the camera has none yet.
    virtual bool viewportSize(int32_t* width, int32_t* height) { return false; }
    // Every rendered frame: the renderer's viewport and a perspective of that aspect (vertical
    // field of view in radians, near and far planes).
    virtual void setViewport(const plat::gfx::Viewport& viewport, float fov, float nearPlane, float farPlane) {}
    // While the panorama's strips are taken: the same with the aspect of one strip (the engine's
    // strip angle over the field of view).
    virtual void setStripProjection(const plat::gfx::Viewport& viewport, float fov, float nearPlane,
                                    float farPlane) {}
    // World to view, and the projection (which the reflection pass replaces for its draw).
    virtual plat::gfx::Matrix viewMatrix() { return {}; }
    virtual plat::gfx::Matrix projectionMatrix() { return {}; }
    virtual void setProjectionMatrix(const plat::gfx::Matrix& projection) {}
    // The eye: the camera's world matrix.
    virtual plat::gfx::Matrix worldMatrix() { return {}; }
    // Puts a matrix in place with no clamp and no floor, and refreshes the side planes (the
    // reflection pass mirrors the camera in the water and puts it back).
    virtual void setWorldMatrixUnclamped(const plat::gfx::Matrix& world) {}
};

class enSoundDeviceSlot {
public:
    virtual ~enSoundDeviceSlot() = default;
    // The 3D listener applies its deferred settings.
    virtual void commitDeferredSettings() = 0;
    virtual void shutdown() = 0;
    // Sound "UseHardware" changed: buffers made from now on may live in hardware.
    virtual void setHardware(bool hardware) {}
    // The volumes and attenuations every sound buffer plays at from its next volume update.
    virtual void setVolumes(const enSoundVolumes& volumes) {}
};

class enMusicSlot {
public:
    virtual ~enMusicSlot() = default;
    virtual void update(float seconds) = 0;
    // The window became active again: sound buffers are restored over the next second.
    virtual void beginRefresh() = 0;
};

// The factories, in the order enEngine::init calls them. Every member may stay empty.
struct enEngineFactories {
    // Called first of all: starts work that the later steps take up (on threads of its own, so
    // that it runs while the window and the drawing device start).
    std::function<void()> prepare;
    // The main window; empty: the SDL window.
    std::function<std::unique_ptr<plat::MainWindow>(plat::InputSystem&)> window;
    // The file system; empty: the game folder's ("data\*.dat", then "data\lang.dat").
    std::function<std::unique_ptr<enFileSystemManager>()> fileSystem;
    std::function<void()> initCommandScripts;
    // Called once the file system and the resource manager exist: queues what the first frames
    // show, to be converted on a thread of its own while the window and the device start.
    std::function<void()> loadAhead;
    std::function<std::unique_ptr<enScriptHostSlot>()> scriptHost;
    std::function<std::unique_ptr<enDeviceSlot>(plat::MainWindow&)> device;
    // Whether the device will draw through OpenGL on the SDL window, which is then made for it at
    // once; empty: a plain window.
    std::function<bool()> windowForOpenGl;
    std::function<void()> createCursor;
    std::function<void()> releaseCursor;
    std::function<std::unique_ptr<enRendererSlot>()> renderer;
    std::function<void()> createViewport;
    std::function<void()> destroyViewport;
    std::function<std::unique_ptr<enEffectsSlot>()> effectsFactory;
    std::function<std::unique_ptr<enCameraSlot>()> camera;
    std::function<std::unique_ptr<enSoundDeviceSlot>()> soundDevice;
    std::function<std::unique_ptr<enCameraSlot>()> secondCamera;
    std::function<std::unique_ptr<enMusicSlot>()> music;
    // The statistics overlay's font and lines.
    std::function<void()> createOverlay;
    std::function<void()> releaseOverlay;
    // A first start measures the machine and fills the settings record from a quality preset
    // (Graphix "AutoDetectSettings"); empty: the keys are always read.
    std::function<void(enEngineSettings& record)> autoDetectQuality;
    // Once the drawing device of a detecting start exists: the preset may change to fit its
    // renderer (a software rasteriser); empty: the detected preset stays.
    std::function<void(enEngineSettings& record)> fitQualityToDevice;
    // How the loop sleeps (inactive frames, CPU sharing); empty: the thread really sleeps.
    std::function<void(uint32_t ms)> sleep;
};
extern enEngineFactories gEngineFactories;
