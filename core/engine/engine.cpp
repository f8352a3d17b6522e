#include "core/engine/engine.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "core/base/engine_time.h"
#include "core/files/file_system.h"
#include "core/base/user_data/log.h"
#include "core/files/resource_manager.h"
#include "core/base/user_data/settings.h"
#include "core/base/texts/text_table.h"
#include "core/engine/frame_pacer.h"
#include "core/engine/start_up_signals.h"
#include "core/engine/window_warnings.h"
#include "core/gfx/textures/texture_ahead.h"
#include "core/sound/sound_volumes.h"
#include "platform/gfx/frame_signature.h"
#include "platform/input/scan_codes.h"
#include "platform/sys/clock.h"
#include "platform/window/window_events.h"

enEngine* gEngine = nullptr;
int gTimerPauseDepth = 0;
enEngineFactories gEngineFactories;

namespace {

enWindowTreeHost* gWindowTreeHost = nullptr;

constexpr int32_t kMinFullScreenWidth = 1024;
constexpr int32_t kMinFullScreenHeight = 720;

}  // namespace

void SetWindowTreeHost(enWindowTreeHost* host) {
    gWindowTreeHost = host;
}
enWindowTreeHost* GetWindowTreeHost() {
    return gWindowTreeHost;
}

enEngine::enEngine() {
    gEngine = this;
}

enEngine::~enEngine() {
    const enEngineFactories& f = gEngineFactories;
    if (f.releaseCursor) f.releaseCursor();
    if (f.releaseOverlay) f.releaseOverlay();
    timer.reset();
    // Pictures converted ahead and never loaded.
    DropTexturesAhead();
    effectsFactory.reset();
    renderer.reset();
    resourceManager.reset();
    fileSystem.reset();
    if (input) input->shutdown();
    input.reset();
    camera.reset();
    secondCamera.reset();
    if (f.destroyViewport) f.destroyViewport();
    device.reset();
    musicController.reset();
    if (soundDevice) soundDevice->shutdown();
    soundDevice.reset();
    luaHost.reset();
    loopFrames_.clear();
    if (window) window->destroy();
    window.reset();
    timerShutdown();
    gTimerPauseDepth = 0;
    if (gEngine == this) gEngine = nullptr;
}

void enEngine::sleep(uint32_t ms) {
    if (gEngineFactories.sleep)
        gEngineFactories.sleep(ms);
    else
        plat::SleepMs(ms);
}

void enEngine::loadSettings() {
    // A first start measures the machine instead of reading the keys; the special keys stay off.
    const bool detected = ReadEngineSettings(settings);
    specialKeys = detected ? 0 : GetSettingInt("Graphix", "SpecialKeys", 0);
    qualityToFit_ = detected;
    // A profile's first start comes with the device already made.
    if (device) fitQualityToDevice();
}

void enEngine::fitQualityToDevice() {
    if (!qualityToFit_) return;
    qualityToFit_ = false;
    if (gEngineFactories.fitQualityToDevice) gEngineFactories.fitQualityToDevice(settings);
}

void enEngine::saveSettings() {
    SaveEngineSettings(settings);
}

int enEngine::init() {
    const enEngineFactories& f = gEngineFactories;
    if (f.prepare) f.prepare();
    loadSettings();

    timer = std::make_unique<enTimer>();
    timerInit(true);
    timerStart();
    gTimeScale = gTimeScaleTarget = settings.timeScale;
    gTimeScaleTransition = 0.0f;
    LogNotice("Timer initialized");

    if (f.initCommandScripts) f.initCommandScripts();

    fileSystem = f.fileSystem ? f.fileSystem() : CreateGameFileSystem("data");
    if (fileSystem) {
        LogNotice("FileSystemManager created");
        resourceManager = std::make_unique<enResourceManager>(*fileSystem);
        // A load stalls the frame: the timer must not count it as one long frame.
        resourceManager->setLoadHook([this] {
            if (timer) timer->resetRequest = true;
        });
        LogNotice("ResourceManager created");
        if (f.loadAhead) f.loadAhead();
    }

    if (f.scriptHost) luaHost = f.scriptHost();

    // The device's window: windowed at the settings' size, so that the device is made at the
    // size it keeps; full screen comes with the settings' mode below.
    window = f.window ? f.window(inputSystem_)
                      : plat::CreateSdlMainWindow(inputSystem_, f.windowForOpenGl && f.windowForOpenGl());
    const char* title = GetTextNarrow("app_name");
    plat::WindowMode opening;
    if (settings.width > 0 && settings.height > 0) {
        opening.width = settings.width;
        opening.height = settings.height;
    }
    if (!window || !window->create(title && *title ? title : "Quorvath", opening)) {
        LogError("Main window: cannot be opened (%s)", window ? window->lastError().c_str() : "none");
        // A first start's measurement is fitted to the drawing device, which this start never
        // made: the next start measures again. (It is marked as done before measuring only so
        // that a crash does not measure on every start; this is an orderly end.)
        if (qualityToFit_) SetSettingInt("Graphix", "AutoDetectSettings", 1);
        return kInitNoWindow;
    }
    if (f.device) device = f.device(*window);
    fitQualityToDevice();

    if (settings.fullScreen &&
        (settings.width < kMinFullScreenWidth || settings.height < kMinFullScreenHeight)) {
        // The first mode big enough, then any later one smaller in both directions.
        bool found = false;
        plat::DisplayMode best;
        for (const plat::DisplayMode& m : window->displayModes()) {
            if (m.width < kMinFullScreenWidth || m.height < kMinFullScreenHeight) continue;
            if (!found || (m.width < best.width && m.height < best.height)) best = m;
            found = true;
        }
        if (!found) return kInitWrongResolution;
        settings.width = best.width;
        settings.height = best.height;
    }

    if (gWindowTreeHost) gWindowTreeHost->setScreenSize(settings.width, settings.height);
    timerRunning_ = true;

    if (f.createCursor) f.createCursor();

    input = std::make_unique<enInput>();
    input->init(&inputSystem_);

    if (f.renderer) {
        renderer = f.renderer();
        if (renderer) LogNotice("Renderer initialized");
    }
    if (f.createViewport) {
        f.createViewport();
        LogNotice("X3D");
    }
    if (f.effectsFactory) {
        effectsFactory = f.effectsFactory();
        if (effectsFactory) LogNotice("Effects");
    }
    if (f.camera) {
        camera = f.camera();
        if (camera) {
            ApplyCameraLimits(settings);
            camera->setLimits(settings.cameraMinPitch, settings.cameraMaxPitch, settings.cameraMinHeight,
                              settings.cameraMaxHeight);
            LogNotice("Camera");
            LogNotice("setLock");
        }
    }
    if (luaHost) {
        luaHost->start();
        LogNotice("Script engine initialized");
    }

    // The scene light until a map brings its own.
    const float d[3] = {1.0f, 0.8f, 0.0f};
    const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    for (int i = 0; i < 3; ++i) {
        light.direction[i] = d[i] / length;
        light.ambient[i] = 0.0f;
        light.diffuse[i] = 0.5f;
        light.emissive[i] = 0.0f;
    }
    light.color[0] = 0.0f;
    light.color[1] = 0.0f;
    light.color[2] = 0.7f;
    light.color[3] = 0.0f;
    if (gWindowTreeHost) gWindowTreeHost->releaseHover();

    if (f.soundDevice) soundDevice = f.soundDevice();
    if (f.secondCamera) secondCamera = f.secondCamera();
    if (f.music && GetSettingInt("Sound", "UseSound", 1) != 0) musicController = f.music();

    setVideoMode(settings);

    if (f.createOverlay) f.createOverlay();
    return kInitOk;
}

void enEngine::run() {
    loopFrames_.emplace_front();
    enLoopFrame& own = loopFrames_.front();
    while (!own.exit && !quit_) runFrame();
    // Nested loops end innermost first, so this loop's level is the front one.
    loopFrames_.pop_front();
}

namespace {

// The program's own run paces its frames (EnableFramePacing); tests and benchmarks that drive
// frames themselves run them as fast as they go.
bool gFramePacing = false;
enFramePacer gFramePacer;

double SteadyMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Processor time of the whole program when the current frame's work began (after the last wait).
double gFrameWorkBeganCpuMs = -1.0;

// After a drawn frame: the rest of the frame interval, then, while nobody acts or the picture
// stands still, the calm or the slow loop's wait, ended early by input.
void PaceFrame(plat::MainWindow* window, bool playerActing) {
    if (!gFramePacing) return;
    auto sleep = [](uint32_t ms) {
        if (gEngineFactories.sleep)
            gEngineFactories.sleep(ms);
        else
            plat::SleepMs(ms);
    };
    void* native = window ? window->nativeHandle() : nullptr;
    gFramePacer.setRate(plat::DisplayRefreshRate(native));
    const double now = SteadyMs();
    if (playerActing) gFramePacer.playerActed(now);
    const double cpu = plat::ProcessCpuMs();
    if (gFrameWorkBeganCpuMs >= 0.0 && cpu > 0.0) gFramePacer.frameCost(cpu - gFrameWorkBeganCpuMs);
    const enFramePacer::Wait wait = gFramePacer.afterFrame(now, plat::gfx::LastPresentedFrameSignature());
    // Whole milliseconds, never more than asked: the pacer's slots keep the rate.
    if (wait.capMs >= 1.0) sleep(static_cast<uint32_t>(wait.capMs));
    if (wait.idleMs >= 1.0) {
        if (plat::WaitForWindowEvent(native, static_cast<uint32_t>(wait.idleMs))) gFramePacer.wake();
        gFramePacer.resumed(SteadyMs());
    }
    gFrameWorkBeganCpuMs = plat::ProcessCpuMs();
}

}  // namespace

void EnableFramePacing(bool on) { gFramePacing = on; }

void RequestGentleFrames(double intervalMs) { gFramePacer.gentleMotion(intervalMs); }

double GentleFramesAskedMs() { return gFramePacer.gentleMotionMs(); }

void enEngine::runFrame() {
    bool inactive = false;
    if (inactive_) {
        sleep(100);
        inactive = true;
    }
    if (input) {
        input->keyboard.poll();
        handleKeys();
        input->mouse.poll();
        // The system cursor is the truth for the position; the device's motion only says
        // how it moved.
        input->refreshCursor();
        if (device) device->setCursorPosition(input->mouse.posX, input->mouse.posY);
    }
    dispatchMouse(false);
    if (gWindowTreeHost) {
        gWindowTreeHost->tickWindows();
        gWindowTreeHost->processPostedWindows();
        // A warning another thread could not show in a system box.
        ShowQueuedWarnings();
    }
    if (luaHost) luaHost->update();
    if (!inactive) {
        if (effectsFactory) effectsFactory->update();
        renderFrame();
    }
    if (musicController) {
        const float cap = timer ? timer->frameStepCap : 0.2f;
        musicController->update(gFrameTime < cap ? gFrameTime : cap);
    }
    if (resourceManager) resourceManager->update();
    if (settings.cpuSharing >= 0) sleep(static_cast<uint32_t>(settings.cpuSharing));
    pumpMessages();
    if (!inactive) PaceFrame(window.get(), input && input->playerActing());
}


void enEngine::dropPendingInput() {
    if (window) window->dropQueuedCharacters();
    if (input) input->keyboard.settle();
}

void enEngine::exitLoop(int depth) {
    if (depth < 1) return;
    int level = 1;
    for (enLoopFrame& frame : loopFrames_) {
        if (level++ == depth) {
            frame.exit = true;
            return;
        }
    }
}

void enEngine::pumpMessages() {
    // A termination signal is the desktop asking to close, as the close button does.
    if (!closeRequested_ && CloseSignalled()) windowProc({plat::WindowMessageType::kClose, 0});
    if (!window) return;
    plat::WindowMessage message;
    while (window->peekMessage(&message)) {
        if (message.type == plat::WindowMessageType::kQuit) {
            quit_ = true;
            for (enLoopFrame& frame : loopFrames_) frame.exit = true;
            continue;
        }
        if (message.type == plat::WindowMessageType::kChar && suppressChars_) continue;
        windowProc(message);
    }
}

int64_t enEngine::windowProc(const plat::WindowMessage& message) {
    switch (message.type) {
        case plat::WindowMessageType::kActivate:
        case plat::WindowMessageType::kSetFocus: {
            const bool active = message.type == plat::WindowMessageType::kSetFocus || message.param != 0;
            active_ = active;
            inactive_ = !active;
            if (settings.fullScreen && window)
                window->show(active ? plat::ShowCommand::kShow : plat::ShowCommand::kMinimize);
            if (input) {
                input->setActive(active, isWindowed());
                input->reset();
            }
            if (active && musicController) musicController->beginRefresh();
            if (soundDevice) soundDevice->commitDeferredSettings();
            return 0;
        }
        case plat::WindowMessageType::kClose:
            closeRequested_ = true;
            if (window) window->postQuit();
            return 0;
        case plat::WindowMessageType::kChar:
            if (gWindowTreeHost) gWindowTreeHost->charTyped(message.param);
            return 0;
        case plat::WindowMessageType::kSize:
            return 1;
        case plat::WindowMessageType::kQuit:
            return 0;
    }
    return 0;
}

void enEngine::handleKeys() {
    if (!input) return;
    const enKeyboard& kb = input->keyboard;
    const bool alt = kb.isDown(plat::kScanLeftAlt) || kb.isDown(plat::kScanRightAlt);
    if (alt && kb.isPressed(plat::kScanReturn)) {
        enEngineSettings record = settings;
        record.fullScreen = !record.fullScreen;
        setVideoMode(record);
        return;
    }
    if (alt && kb.isPressed(plat::kScanTab)) return;
    if (kb.firstPressed() < 0) return;
    if (gWindowTreeHost) gWindowTreeHost->keyPressed(kb.isDown(plat::kScanTab));
}

void enEngine::dispatchMouse(bool hoverOnly) {
    if (!gWindowTreeHost || !gWindowTreeHost->hasDesktop()) return;
    const int32_t kind = gWindowTreeHost->dispatchMouse(hoverOnly);
    if (kind >= 0 && device) device->setCursorKind(kind);
}

namespace {
uint32_t gStartUpBeganMs = 0;
}  // namespace

uint32_t StartUpBeganMs() {
    return gStartUpBeganMs;
}

void MarkStartUpBegan() {
    gStartUpBeganMs = plat::TickCountMs();
}

void enEngine::renderFrame() {
    // The clock steps once per rendered frame, before anything reads the frame's time.
    if (timer) timer->update();
    if (renderer) {
        renderer->renderFrame();
    } else {
        if (gWindowTreeHost) gWindowTreeHost->drawWindows();
        if (window) window->presentClear(clearColor_);
    }
    if (renderToggleRequest) {
        renderToggle = !renderToggle;
        renderToggleRequest = false;
    }
    if (!firstFrameLogged_) {
        firstFrameLogged_ = true;
        LogDebug("Start-up to the first frame: %u ms", plat::TickCountMs() - StartUpBeganMs());
    }
    if (captureCount != 0 && !panorama) {
        pauseTimer(true);
        --captureCount;
        if (device) device->takeScreenshot();
        pauseTimer(false);
    } else if (captureCount != 0) {
        capturePanoramaStrip();
    }
}

bool enEngine::captureViewport(int32_t* width, int32_t* height) const {
    *width = *height = 0;
    if (camera && camera->viewportSize(width, height) && *width > 0 && *height > 0) return true;
    return device && device->viewportSize(width, height) && *width > 0 && *height > 0;
}

int32_t enEngine::stripPixels() const {
    return stripWidth >= 1.0f && stripWidth <= static_cast<float>(kPanoramaWidth)
               ? static_cast<int32_t>(stripWidth)
               : 1;
}

void enEngine::beginPanorama() {
    if (panorama) return;
    int32_t width = 0, height = 0;
    if (!captureViewport(&width, &height)) {
        LogWarning("Panorama: there is no view to take it from");
        return;
    }
    const int32_t strips = 6 * height / stripPixels();
    if (strips <= 0) return;
    pauseTimer(true);
    panoramaPaused_ = true;
    panorama = true;
    drawAll = true;
    captureCount = strips;
    panoramaStep = 360.0f / static_cast<float>(strips) * 3.14159265f / 180.0f;
    ++captureCount;
    if (timer) timer->frameStepCap = 0.04f;
    panoramaTarget_ = device && device->createPanoramaTarget(kPanoramaWidth, height);
    // The first frame's strip falls outside the picture: the frame before the turn starts.
    stripIndex = -1;
}

void enEngine::capturePanoramaStrip() {
    int32_t width = 0, height = 0;
    captureViewport(&width, &height);
    if (!panoramaTarget_ && device && height > 0) {
        // A panorama started without its set-up: a fresh picture from its first column.
        panoramaTarget_ = device->createPanoramaTarget(kPanoramaWidth, height);
        if (panoramaTarget_) stripIndex = 0;
    }
    const int32_t strip = stripPixels();
    const int64_t column = static_cast<int64_t>(stripIndex) * strip;
    // A strip beyond the picture's width (a view taller than 8192 / 6 pixels) is left out.
    if (panoramaTarget_ && column >= 0 && column + strip <= kPanoramaWidth) {
        const int32_t sourceX = std::max(0, std::min(width / 2, width - strip));
        device->copyPanoramaStrip(sourceX, strip, static_cast<int32_t>(column));
    }
    ++stripIndex;
    if (camera) camera->rotateYaw(panoramaStep);
    --captureCount;
    if (captureCount == 0) finishPanorama();
}

void enEngine::finishPanorama() {
    if (panoramaTarget_) {
        const int64_t columns = static_cast<int64_t>(stripIndex) * stripPixels();
        const int32_t width = static_cast<int32_t>(std::min<int64_t>(columns, kPanoramaWidth));
        if (width > 0 && !device->savePanorama(panoramaFile, width))
            LogError("Panorama: %s not written", panoramaFile.c_str());
        device->releasePanoramaTarget();
        panoramaTarget_ = false;
    }
    panorama = false;
    if (panoramaPaused_) {
        panoramaPaused_ = false;
        pauseTimer(false);
    }
}

void enEngine::setVideoMode(const enEngineSettings& asked) {
    // A copy: the caller may hand in this engine's own record, which the muting below changes.
    const enEngineSettings record = asked;

    // No sound while the mode switches.
    settings.musicVolume = settings.effectsVolume = settings.interfaceVolume = 0.0f;
    settings.musicAttenuation = settings.effectsAttenuation = settings.interfaceAttenuation =
        kSilentAttenuation;
    applySoundVolumes();
    if (soundDevice) soundDevice->commitDeferredSettings();

    // What the device holds beyond the window's mode: a change of any of these switches the
    // device even when the window keeps its size.
    const bool deviceChange = record.vSync != settings.vSync || record.gamma != settings.gamma ||
                              record.softwareCursor != settings.softwareCursor;
    // Shadows, refresh rate (60 when the size grows), size, colour depth, vertical sync, gamma,
    // textures resolution, full screen, hit points and particle cap, as one record.
    const bool resolutionChanged = MergeVideoModeRecord(settings, record);
    settings.cpuSharing = record.cpuSharing;
    applyWindowMode(deviceChange || resolutionChanged);

    settings.fixedCamera = record.fixedCamera;
    ApplyCameraLimits(settings);
    if (camera)
        camera->setLimits(settings.cameraMinPitch, settings.cameraMaxPitch, settings.cameraMinHeight,
                          settings.cameraMaxHeight);

    // The volumes of the record differ from the muted ones, so this restores them.
    setSoundSettings(record);
    settings.timeScale = record.timeScale;
    gTimeScale = gTimeScaleTarget = settings.timeScale;
    gTimeScaleTransition = 0.0f;
    saveSettings();
}

void enEngine::setSoundSettings(const enEngineSettings& record) {
    if (record.effectsVolume != settings.effectsVolume || record.musicVolume != settings.musicVolume ||
        record.interfaceVolume != settings.interfaceVolume ||
        record.hardwareSound != settings.hardwareSound) {
        if (record.hardwareSound != settings.hardwareSound && soundDevice)
            soundDevice->setHardware(record.hardwareSound);
        settings.musicVolume = record.musicVolume;
        settings.effectsVolume = record.effectsVolume;
        settings.interfaceVolume = record.interfaceVolume;
        settings.soundQuality = record.soundQuality;
        settings.hardwareSound = record.hardwareSound;
        settings.musicAttenuation = VolumeToAttenuation(settings.musicVolume);
        settings.effectsAttenuation = VolumeToAttenuation(settings.effectsVolume);
        settings.interfaceAttenuation = VolumeToAttenuation(settings.interfaceVolume);
        applySoundVolumes();
    }
    settings.soundQuality = record.soundQuality;
    saveSettings();
}

void enEngine::saveHudFlags() {
    SaveHudFlags(settings);
}

void enEngine::setGamma(float gamma) {
    settings.gamma = gamma;
    const bool applied = device && device->setGamma(gamma);
    if (device && !applied && !gammaRefusalLogged_) {
        gammaRefusalLogged_ = true;
        LogWarning("Gamma %.2f: the display refuses gamma ramps", static_cast<double>(gamma));
    }
    saveSettings();
}

void enEngine::enumModes(std::vector<plat::DisplayMode>& list) {
    list.clear();
    if (device) device->enumModes(list);
    if (list.empty() && window) list = window->displayModes();
}

plat::DisplayMode enEngine::currentMode() {
    plat::DisplayMode mode{settings.width, settings.height, settings.refreshRate};
    if (device) {
        const plat::DisplayMode deviceMode = device->currentMode();
        if (deviceMode.refreshRate > 0) mode.refreshRate = deviceMode.refreshRate;
    }
    return mode;
}

void enEngine::applySoundVolumes() {
    if (soundDevice) {
        enSoundVolumes volumes;
        volumes.music = settings.musicVolume;
        volumes.effects = settings.effectsVolume;
        volumes.interface = settings.interfaceVolume;
        volumes.musicAttenuation = settings.musicAttenuation;
        volumes.effectsAttenuation = settings.effectsAttenuation;
        volumes.interfaceAttenuation = settings.interfaceAttenuation;
        soundDevice->setVolumes(volumes);
    }
    if (resourceManager) resourceManager->applySoundVolumes();
}

void enEngine::applyWindowMode(bool deviceChange) {
    if (!window || !window->exists()) return;
    const plat::WindowMode wanted{settings.fullScreen, settings.width, settings.height, settings.refreshRate};
    if (!deviceChange && modeApplied_ && wanted.fullScreen == appliedMode_.fullScreen &&
        wanted.width == appliedMode_.width && wanted.height == appliedMode_.height &&
        wanted.refreshRate == appliedMode_.refreshRate)
        return;
    int32_t width = wanted.width;
    int32_t height = wanted.height;
    if (!window->setMode(wanted, &width, &height))
        LogWarning("Video mode %dx%d%s: %s", wanted.width, wanted.height,
                   wanted.fullScreen ? " full screen" : "", window->lastError().c_str());
    appliedMode_ = wanted;
    modeApplied_ = true;
    if (device) device->modeChanged(window->mode());
    // The device may have fitted the window to the back buffer it could make (a windowed mode
    // larger than the desktop gets the desktop's size): the screen is the window as it is now.
    const plat::WindowMode got = window->mode();
    width = got.width;
    height = got.height;
    if (input) {
        input->mouse.clampToScreen = got.fullScreen;
        input->mouse.screenWidth = width;
        input->mouse.screenHeight = height;
    }
    if (gWindowTreeHost) gWindowTreeHost->setScreenSize(width, height);
    // Switching modes stalls the frame.
    if (timer) timer->resetRequest = true;
}

void enEngine::pauseTimer(bool pause) {
    gTimerPauseDepth += pause ? 1 : -1;
    timerRunning_ = gTimerPauseDepth == 0;
    if (gTimerPauseDepth == 0)
        timerStart();
    else
        timerStop();
}

void enEngine::setInputActive(bool active) {
    if (!input) return;
    input->setActive(active, isWindowed());
    input->reset();
}

void enEngine::invalidateDeviceObjects() {
    if (renderer) renderer->invalidateDeviceObjects();
    if (resourceManager) resourceManager->invalidateDeviceObjects();
}

void enEngine::restoreDeviceObjects() {
    if (renderer) renderer->restoreDeviceObjects();
    if (resourceManager) resourceManager->restoreDeviceObjects();
}

bool enEngine::isFullScreen() const {
    return window && window->exists() && window->mode().fullScreen;
}

void enEngine::releaseDevice() {
    deviceCreated = false;
    timerRunning_ = false;
    if (device) device->release();
}

void enEngine::destroyWindow() {
    if (window) window->destroy();
}

void enEngine::setClearColor(uint32_t argb) {
    clearColor_ = argb;
    if (device) device->setClearColor(argb);
}
