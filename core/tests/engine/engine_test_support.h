#pragma once
// Recording fakes of the engine's components and of the window tree, and a fixture that builds
// an engine on the null window with them. Header-only, for every library's tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/engine/engine.h"
#include "core/files/file_system.h"
#include "core/engine/frame_timer.h"
#include "core/base/user_data/settings.h"
#include "core/tests/support/log_capture.h"
#include "platform/window/null_main_window.h"

namespace qrvtest {

struct Journal {
    std::vector<std::string> events;
    void Add(const std::string& event) { events.push_back(event); }
    int Count(const std::string& event) const {
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }
    // Position of the first occurrence, -1 when absent.
    int IndexOf(const std::string& event) const {
        auto it = std::find(events.begin(), events.end(), event);
        return it == events.end() ? -1 : static_cast<int>(it - events.begin());
    }
};

// A counter that moves a fixed step each time it is read, so frames take time without sleeping.
class SteppingCounter : public enPerformanceCounter {
public:
    bool frequency(int64_t* ticksPerSecond) override {
        *ticksPerSecond = 1000000;
        return true;
    }
    int64_t now() override { return ticks += stepMicroseconds; }
    int64_t ticks = 0;
    int64_t stepMicroseconds = 4000;
};

class FakeWindowTreeHost : public enWindowTreeHost {
public:
    explicit FakeWindowTreeHost(Journal& journal) : journal_(journal) {}
    bool hasDesktop() override { return desktop; }
    void keyPressed(bool tabHeld) override { journal_.Add(tabHeld ? "key with tab" : "key"); }
    void charTyped(uint32_t character) override { chars.push_back(character); }
    int32_t dispatchMouse(bool hoverOnly) override {
        journal_.Add(hoverOnly ? "hover" : "mouse");
        return cursorKind;
    }
    void tickWindows() override {
        ++ticks;
        journal_.Add("tick");
        if (onTick) onTick(ticks);
    }
    void processPostedWindows() override { journal_.Add("posted"); }
    void setScreenSize(int32_t width, int32_t height) override {
        journal_.Add("screen " + std::to_string(width) + "x" + std::to_string(height));
    }
    void releaseHover() override { journal_.Add("release hover"); }
    void drawWindows() override { journal_.Add("draw"); }

    bool desktop = true;
    int32_t cursorKind = -1;
    int ticks = 0;
    std::vector<uint32_t> chars;
    // Runs inside the tick of every frame, with the number of the tick from 1.
    std::function<void(int tick)> onTick;

private:
    Journal& journal_;
};

class FakeDevice : public enDeviceSlot {
public:
    explicit FakeDevice(Journal& journal) : journal_(journal) {}
    ~FakeDevice() override { journal_.Add("~device"); }
    void setClearColor(uint32_t argb) override { journal_.Add("clear colour " + std::to_string(argb)); }
    void setCursorKind(int32_t kind) override { journal_.Add("cursor kind " + std::to_string(kind)); }
    void setCursorPosition(int32_t, int32_t) override {}
    void modeChanged(const plat::WindowMode& mode) override {
        journal_.Add(mode.fullScreen ? "device full screen" : "device windowed");
    }
    void takeScreenshot() override { journal_.Add("screenshot"); }
    void release() override { journal_.Add("release device"); }
    bool viewportSize(int32_t* width, int32_t* height) override {
        *width = viewportWidth;
        *height = viewportHeight;
        return viewportWidth > 0;
    }
    bool createPanoramaTarget(int32_t width, int32_t height) override {
        journal_.Add("panorama target " + std::to_string(width) + "x" + std::to_string(height));
        return true;
    }
    bool copyPanoramaStrip(int32_t sourceX, int32_t stripWidth, int32_t column) override {
        strips.push_back({sourceX, stripWidth, column});
        return true;
    }
    bool savePanorama(const std::string& path, int32_t width) override {
        journal_.Add("panorama " + path + " " + std::to_string(width));
        return true;
    }
    void releasePanoramaTarget() override { journal_.Add("panorama released"); }

    // The viewport the captures read (0: none).
    int32_t viewportWidth = 0;
    int32_t viewportHeight = 0;
    struct Strip {
        int32_t sourceX, width, column;
    };
    std::vector<Strip> strips;

private:
    Journal& journal_;
};

// One fake for the remaining slots: it records its construction (by the factory), its calls and
// its destruction under its name.
class FakeComponent : public enRendererSlot,
                      public enScriptHostSlot,
                      public enEffectsSlot,
                      public enCameraSlot,
                      public enSoundDeviceSlot,
                      public enMusicSlot {
public:
    FakeComponent(Journal& journal, std::string name) : journal_(journal), name_(std::move(name)) {
        journal_.Add(name_);
    }
    ~FakeComponent() override { journal_.Add("~" + name_); }
    void renderFrame() override { journal_.Add("render"); }
    void invalidateDeviceObjects() override {}
    void restoreDeviceObjects() override {}
    void start() override { journal_.Add(name_ + " start"); }
    void update() override { journal_.Add(name_ + " update"); }
    void setLimits(float minPitch, float, float, float maxHeight) override {
        journal_.Add(name_ + " limits " + std::to_string(static_cast<int>(minPitch * 100)) + " " +
                     std::to_string(static_cast<int>(maxHeight)));
    }
    void commitDeferredSettings() override { journal_.Add(name_ + " commit"); }
    void shutdown() override { journal_.Add(name_ + " shutdown"); }
    void update(float) override { journal_.Add(name_ + " update"); }
    void beginRefresh() override { journal_.Add(name_ + " refresh"); }

private:
    Journal& journal_;
    std::string name_;
};

// An engine over the null window, with the settings file, the clock and the sleeps of the test.
class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        savedSettingsPath_ = GetSettingsPath();
        SetSettingsPath(dir / "settings.ini");
        ClearSettingsCache();
        WriteSettings("[Graphix]\nFullScreen=0\n");
        SetPerformanceCounter(&counter);
        timerShutdown();
        gEngineFactories = enEngineFactories{};
        gEngineFactories.window = [this](plat::InputSystem& input) {
            auto made = std::make_unique<plat::NullMainWindow>(&input);
            window = made.get();
            if (onWindow) onWindow(*window);
            return made;
        };
        gEngineFactories.fileSystem = [] { return std::unique_ptr<enFileSystemManager>(); };
        gEngineFactories.sleep = [this](uint32_t ms) {
            sleeps.push_back(ms);
            journal.Add("sleep " + std::to_string(ms));
        };
        SetWindowTreeHost(&host);
    }

    void TearDown() override {
        engine.reset();
        SetWindowTreeHost(nullptr);
        gEngineFactories = enEngineFactories{};
        SetPerformanceCounter(nullptr);
        ClearSettingsCache();
        SetSettingsPath(savedSettingsPath_);
    }

    void WriteSettings(const std::string& text) {
        std::ofstream(dir / "settings.ini", std::ios::trunc) << text;
        ClearSettingsCache();
    }

    // A new engine, initialised, with the new window's activation already delivered (pump
    // numbers count from 1 again afterwards); the result of init is kept in initResult.
    enEngine& MakeEngine() {
        engine = std::make_unique<enEngine>();
        initResult = engine->init();
        if (initResult == kInitOk) {
            engine->pumpMessages();
            window->pumps = 0;
        }
        return *engine;
    }

    // Frames of the main loop until the pump of the given number, where the window is closed.
    void RunUntilPump(int closingPump) {
        auto previous = window->onPump;
        window->onPump = [this, closingPump, previous](int pump) {
            if (previous) previous(pump);
            if (pump == closingPump) window->queue(plat::WindowMessageType::kClose);
        };
        engine->run();
    }

    TempDir dir;
    Journal journal;
    FakeWindowTreeHost host{journal};
    SteppingCounter counter;
    std::vector<uint32_t> sleeps;
    std::unique_ptr<enEngine> engine;
    plat::NullMainWindow* window = nullptr;
    std::function<void(plat::NullMainWindow&)> onWindow;
    int initResult = -1;

private:
    std::string savedSettingsPath_;
};

}  // namespace qrvtest
