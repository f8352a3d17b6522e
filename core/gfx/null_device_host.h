#pragma once
// enNullDeviceHost: the engine around a drawing device that runs without one. The tools that
// render pictures at build time, the benchmarks and the tests of the layers above the device have
// no main window, no camera and no cursor sprite, so each request does nothing and each question
// gets the answer of an engine that has none of these.
#include <cstdint>
#include <string>

#include "core/gfx/device.h"

class enNullDeviceHost : public enDeviceHost {
public:
    bool isWindowed() override { return true; }
    void invalidateDeviceObjects() override {}
    void restoreDeviceObjects() override {}
    void pauseTimer(bool) override {}
    void pumpMessages() override {}
    void sleep(uint32_t) override {}
    void reacquireInput() override {}
    void setCameraViewport(const plat::gfx::Viewport&, float, float, float) override {}
    void videoModeChanged() override {}
    void setScreenSize(int32_t, int32_t) override {}
    void resetFrameHistory() override {}
    void reloadTextures() override {}
    bool softwareCursor() override { return false; }
    void setCursorSpriteTexture(enTexture*) override {}
    void lightConstant(float out[4]) override {
        for (int i = 0; i < 4; ++i) out[i] = 0.0f;
    }
    void cameraViewportSize(uint32_t* width, uint32_t* height) override { *width = *height = 0; }
    void restoreSettingsVideoMode() override {}
    void showErrorBox(const std::string&, const std::string&) override {}
    void closeMainWindow() override {}
    bool windowExists() override { return false; }
    void* nativeWindow() override { return nullptr; }
    bool clientSize(uint32_t*, uint32_t*) override { return false; }
    void applyWindowMode(bool, uint32_t, uint32_t, uint32_t) override {}
    void showWindow() override {}
    void warpCursor(int32_t, int32_t) override {}
};
