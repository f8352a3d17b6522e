#pragma once
// The one engine object (gEngine): it owns every engine component, creates them in a fixed
// order, runs the main loop that every screen and every modal dialog lives in, receives the main
// window's messages and switches video modes. Every other subsystem reaches the components
// through it.
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "core/engine/engine_settings.h"
#include "core/engine/engine_slots.h"
#include "core/engine/frame_timer.h"
#include "core/engine/input.h"
#include "platform/input/input_system.h"
#include "platform/window/main_window.h"

class enFileSystemManager;
class enResourceManager;

// One level of the main loop; a modal dialog's nested loop adds one.
struct enLoopFrame {
    bool exit = false;
};

// The scene light the renderer's shader constants read.
struct enLight {
    float direction[3] = {0, 0, 0};
    float ambient[3] = {0, 0, 0};
    float diffuse[3] = {0, 0, 0};
    float emissive[3] = {0, 0, 0};
    float color[4] = {0, 0, 0, 0};
};

// Results of enEngine::init.
enum enInitResult {
    kInitOk = 0,
    kInitWrongResolution = 1,  // full screen asked for and no display mode of 1024 x 720 or more
    kInitNoWindow = 2,         // the main window could not be opened
};

// When the program's start-up began (the tick count at WinMain's entry; 0 until then): the first
// frame's log line tells how long start-up took.
uint32_t StartUpBeganMs();
void MarkStartUpBegan();

class enEngine {
public:
    enEngine();
    virtual int64_t windowProc(const plat::WindowMessage& message);
    virtual ~enEngine();
    enEngine(const enEngine&) = delete;
    enEngine& operator=(const enEngine&) = delete;

    // Creates every component in order (enInitResult).
    int init();

    // The main loop: runs frames until its own loop level is told to end or the program quits.
    void run();
    void runMainLoop() { run(); }
    // One pass of the main loop: input, the windows' tick, scripts, effects, the rendered frame,
    // music, resources, messages. The frame benchmark drives the running game through it.
    void runFrame();
    // Ends the loop level at depth (1 the innermost); a depth beyond the levels does nothing.
    void exitLoop(int depth);
    int loopDepth() const { return static_cast<int>(loopFrames_.size()); }

    // One frame's steps.
    void pumpMessages();
    void handleKeys();
    void dispatchMouse(bool hoverOnly);
    void renderFrame();

    // The panorama's set-up (the 3D view's key): the timer pauses, the frame-step cap becomes
    // 0.04 s, and one strip per frame is taken from the middle of the view while the camera turns,
    // 6 x the view's height in pixels in all, one full turn; the first frame's strip is not kept.
    // Nothing while a panorama runs.
    void beginPanorama();

    // Reads the settings record; a first start (Graphix "AutoDetectSettings") measures the machine
    // instead, and its preset is fitted to the drawing device once one exists.
    void loadSettings();
    void saveSettings();
    // Applies an edited copy of the settings record as a whole (start-up, Alt+Enter, the options
    // dialogs); the sound is muted while the mode switches.
    void setVideoMode(const enEngineSettings& record);
    // The record's sound part: when a volume or the hardware flag differs, the hardware flag goes
    // to the sound device and the volumes with their attenuations to every sound buffer; the
    // quality is taken in any case; then the settings are saved.
    void setSoundSettings(const enEngineSettings& record);
    // Stores the display gamma, applies it to the device and writes the settings back. A display
    // that refuses the ramp (a virtual X server) is logged once.
    void setGamma(float gamma);
    // Writes the record's fire-arrow and hit-point display flags (Graphix "DrawFireArrows" and
    // "DrawHitpoints"), and only these.
    void saveHudFlags();
    // The display modes on offer with their refresh rates: the device's, else the window's.
    void enumModes(std::vector<plat::DisplayMode>& list);
    // The current mode: the settings' size, and the device's refresh rate when it tells one, else
    // the settings'.
    plat::DisplayMode currentMode();

    // Pauses nest: the clock stops at the first pause and runs again when the last one ends.
    void pauseTimer(bool pause);
    bool isTimerPaused() const { return !timerRunning_; }

    void suppressCharInput(bool on) { suppressChars_ = on; }
    // Input given before now reaches no window opened now: the characters still queued are
    // dropped and the keyboard's buffered events become its state without a press.
    void dropPendingInput();
    void setInputActive(bool active);
    void invalidateDeviceObjects();
    void restoreDeviceObjects();
    bool isFullScreen() const;
    bool isWindowed() const { return !isFullScreen(); }
    void releaseDevice();
    // Destroys the main window (start-up's shutdown, after releaseDevice).
    void destroyWindow();
    void setClearColor(uint32_t argb);

    bool isActive() const { return active_; }
    bool isInactive() const { return inactive_; }
    bool closeRequested() const { return closeRequested_; }
    bool quitRequested() const { return quit_; }
    plat::InputSystem& inputSystem() { return inputSystem_; }

    // The current settings record.
    enEngineSettings settings;
    int32_t specialKeys = 0;

    // Frame-level flags read by other parts.
    bool renderToggleRequest = false;
    bool renderToggle = false;
    // Set by the device after each change of the video mode; the next frame builds the glyphs of
    // every text object again and clears it.
    bool videoModeChanged = false;
    // Pictures still to take: screenshots, or the panorama's strips while the panorama flag is
    // set. Each rendered frame takes one and counts down.
    int32_t captureCount = 0;
    bool panorama = false;
    // World patches then draw every object; the panorama sets it for good.
    bool drawAll = false;
    // The camera's turn per panorama strip, in radians.
    float panoramaStep = 2.0f * 3.14159265f / 1024.0f;
    // Width in pixels of each panorama strip, and the column (in strips) the next one goes to.
    float stripWidth = 1.0f;
    int32_t stripIndex = 0;
    // Where the finished panorama is written.
    std::string panoramaFile = "composed.bmp";
    static constexpr int32_t kPanoramaWidth = 8192;
    bool moverFlag = true;
    bool showFps = false;
    bool boxes = true;
    bool deviceCreated = false;

    // Owned components; null until created, and null for good when no library supplies one.
    std::unique_ptr<enTimer> timer;
    std::unique_ptr<enFileSystemManager> fileSystem;
    std::unique_ptr<enResourceManager> resourceManager;
    std::unique_ptr<enScriptHostSlot> luaHost;
    std::unique_ptr<plat::MainWindow> window;
    std::unique_ptr<enDeviceSlot> device;
    std::unique_ptr<enInput> input;
    std::unique_ptr<enRendererSlot> renderer;
    std::unique_ptr<enEffectsSlot> effectsFactory;
    std::unique_ptr<enCameraSlot> camera;
    std::unique_ptr<enSoundDeviceSlot> soundDevice;
    std::unique_ptr<enCameraSlot> secondCamera;
    std::unique_ptr<enMusicSlot> musicController;
    enLight light;

private:
    void sleep(uint32_t ms);
    // The settings' volumes to the sound device and every sound buffer.
    void applySoundVolumes();
    // The size the captures read: the camera's viewport, else the device's.
    bool captureViewport(int32_t* width, int32_t* height) const;
    int32_t stripPixels() const;
    void capturePanoramaStrip();
    void finishPanorama();
    // Switches the window (and the device) to the settings; deviceChange forces the device to
    // switch even when the window keeps its mode.
    void applyWindowMode(bool deviceChange = false);
    // A detecting load's preset fitted to the drawing device's renderer, once.
    void fitQualityToDevice();

    plat::InputSystem inputSystem_;
    std::list<enLoopFrame> loopFrames_;
    bool suppressChars_ = false;
    bool timerRunning_ = false;
    bool inactive_ = false;
    bool active_ = false;
    bool firstFrameLogged_ = false;
    bool closeRequested_ = false;
    bool quit_ = false;
    uint32_t clearColor_ = 0;
    // The mode last applied to the window, as asked (a full-screen window may have got another
    // size from the display).
    plat::WindowMode appliedMode_;
    bool modeApplied_ = false;
    // The panorama's target exists; the timer pause its set-up took.
    bool panoramaTarget_ = false;
    bool panoramaPaused_ = false;
    bool gammaRefusalLogged_ = false;
    // The last load detected the preset, and the drawing device has not yet been asked about it.
    bool qualityToFit_ = false;
};

extern enEngine* gEngine;
extern int gTimerPauseDepth;
