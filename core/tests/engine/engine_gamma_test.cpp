// The engine's display gamma and display modes as the options read and set them: the gamma is
// stored, applied and saved, a display that refuses gamma ramps is logged once; the modes come
// from the device with their refresh rates, else from the window; the current mode's refresh rate
// is the device's when it tells one; the display aids are saved alone.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/base/user_data/settings.h"
#include "core/tests/engine/engine_test_support.h"
#include "core/tests/support/log_capture.h"

namespace {

class GammaModesDevice : public enDeviceSlot {
public:
    void setClearColor(uint32_t) override {}
    void setCursorKind(int32_t) override {}
    void setCursorPosition(int32_t, int32_t) override {}
    void modeChanged(const plat::WindowMode&) override {}
    void takeScreenshot() override {}
    void release() override {}
    bool setGamma(float gamma) override {
        gammas.push_back(gamma);
        return !refuse;
    }
    void enumModes(std::vector<plat::DisplayMode>& list) override { list = modes; }
    plat::DisplayMode currentMode() override { return current; }

    bool refuse = false;
    std::vector<float> gammas;
    std::vector<plat::DisplayMode> modes;
    plat::DisplayMode current;
};

class EngineGammaTest : public qrvtest::EngineFixture {};

TEST_F(EngineGammaTest, GammaStoredAppliedAndRefusalLoggedOnce) {
    qrvtest::LogCapture log(dir.str());
    enEngine& e = MakeEngine();
    ASSERT_EQ(initResult, kInitOk);
    e.setGamma(1.25f);
    EXPECT_FLOAT_EQ(e.settings.gamma, 1.25f);
    ClearSettingsCache();
    EXPECT_FLOAT_EQ(GetSettingFloat("Graphix", "Gamma", 0.0f), 1.25f) << "saved without a device too";

    auto device = std::make_unique<GammaModesDevice>();
    GammaModesDevice* d = device.get();
    e.device = std::move(device);
    e.setGamma(0.5f);
    EXPECT_EQ(d->gammas, (std::vector<float>{0.5f}));
    EXPECT_EQ(log.Count("refuses gamma"), 0);
    d->refuse = true;
    e.setGamma(0.75f);
    e.setGamma(1.5f);
    EXPECT_EQ(log.Count("refuses gamma"), 1) << "logged once";
    EXPECT_FLOAT_EQ(e.settings.gamma, 1.5f) << "kept even when the display refuses it";
    ClearSettingsCache();
    EXPECT_FLOAT_EQ(GetSettingFloat("Graphix", "Gamma", 0.0f), 1.5f);
}

// The gameplay preferences store the display aids through the engine: its two flags and nothing
// else of its record.
TEST_F(EngineGammaTest, HudFlagsAloneAreSaved) {
    enEngine& e = MakeEngine();
    ASSERT_EQ(initResult, kInitOk);
    const std::string before = "[Graphix]\nDrawFireArrows=1\nDrawHitpoints=1\nGamma=1.25\n[Sound]\nMusicVolume=0.7\n";
    std::ofstream(GetSettingsPath(), std::ios::binary | std::ios::trunc) << before;
    ClearSettingsCache();
    e.settings.drawFireArrows = 0;
    e.settings.drawHitpoints = 1;
    e.settings.gamma = 0.5f;
    e.settings.musicVolume = 0.1f;
    e.saveHudFlags();
    ClearSettingsCache();
    EXPECT_EQ(GetSettingInt("Graphix", "DrawFireArrows", -1), 0);
    EXPECT_EQ(GetSettingInt("Graphix", "DrawHitpoints", -1), 1);
    EXPECT_FLOAT_EQ(GetSettingFloat("Graphix", "Gamma", 0.0f), 1.25f);
    EXPECT_FLOAT_EQ(GetSettingFloat("Sound", "MusicVolume", 0.0f), 0.7f);
}

TEST_F(EngineGammaTest, ModesWithTheirRefreshRates) {
    onWindow = [](plat::NullMainWindow& w) { w.setDisplayModes({{1024, 768, 60}, {1280, 1024, 75}}); };
    enEngine& e = MakeEngine();
    ASSERT_EQ(initResult, kInitOk);
    std::vector<plat::DisplayMode> modes;
    e.enumModes(modes);
    ASSERT_EQ(modes.size(), 2u) << "the window's without a device";
    EXPECT_EQ(modes[1].refreshRate, 75);
    EXPECT_EQ(e.currentMode().refreshRate, e.settings.refreshRate);

    auto device = std::make_unique<GammaModesDevice>();
    device->modes = {{1920, 1080, 144}};
    device->current = {1024, 768, 85};
    e.device = std::move(device);
    e.enumModes(modes);
    ASSERT_EQ(modes.size(), 1u);
    EXPECT_EQ(modes[0].refreshRate, 144);
    const plat::DisplayMode current = e.currentMode();
    EXPECT_EQ(current.width, e.settings.width);
    EXPECT_EQ(current.refreshRate, 85);
}

}  // namespace
