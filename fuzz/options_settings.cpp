// A settings file as the graphics and audio options find it: the engine reads it, the options
// show what it holds and hand it back unchanged, as opening them and confirming does, on an engine
// without a display device or sound. Every value shown and every value the engine then stores
// must lie within its options, whatever the file held (no numbers, huge ones, NaN, nothing).
// Input: the bytes of settings.ini.
#include <stdlib.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/base/settings.h"
#include "core/engine/engine.h"
#include "core/sound/sound_volumes.h"
#include "frontend/options/option_values.h"
#include "platform/window/null_main_window.h"

namespace {

struct OptionsEngine {
    std::unique_ptr<enEngine> engine;
    std::string path;
};

OptionsEngine& TheOptionsEngine() {
    static OptionsEngine* made = [] {
        auto* e = new OptionsEngine();
        char folder[] = "/tmp/qrv_fuzz_options_XXXXXX";
        const std::string root = mkdtemp(folder) ? folder : "/tmp";
        e->path = root + "/settings.ini";
        SetSettingsPath(e->path);
        gEngineFactories = enEngineFactories{};
        gEngineFactories.sleep = [](uint32_t) {};
        e->engine = std::make_unique<enEngine>();
        auto window = std::make_unique<plat::NullMainWindow>(&e->engine->inputSystem());
        window->create("fuzz", plat::WindowMode{});
        e->engine->window = std::move(window);
        return e;
    }();
    return *made;
}

void Check(bool ok) {
    if (!ok) std::abort();
}

bool InSlider(int32_t v) {
    return v >= 0 && v <= 100;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    OptionsEngine& e = TheOptionsEngine();
    if (FILE* f = std::fopen(e.path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    ClearSettingsCache();
    enEngine& engine = *e.engine;
    engine.loadSettings();
    const enEngineSettings& s = engine.settings;

    // What the options show.
    const int32_t gamma = GammaSliderValue(s.gamma);
    const int32_t volumes[3] = {VolumeSliderValue(s.musicVolume), VolumeSliderValue(s.effectsVolume),
                                VolumeSliderValue(s.interfaceVolume)};
    const int32_t textures = TexturesResolutionIndex(s.texturesResolution);
    const int32_t cap = ParticleCapIndex(s.psCap);
    const int32_t shadows = ShadowsLevelIndex(s.shadowsLevel);
    const int32_t quality = SoundQualityIndex(s.soundQuality);
    Check(InSlider(gamma));
    for (int32_t v : volumes) Check(InSlider(v));
    Check(textures >= 0 && textures <= 2);
    Check(cap >= 0 && cap <= 3);
    Check(shadows >= 0 && shadows <= 4);
    Check(quality == 0 || quality == 1);
    std::vector<plat::DisplayMode> modes;
    engine.enumModes(modes);
    const std::vector<plat::DisplayMode> offered = OfferedDisplayModes(modes, false);
    const int32_t current = CurrentDisplayModeIndex(offered, engine.currentMode());
    Check(current >= -1 && current < static_cast<int32_t>(offered.size()));

    // Handed back as shown.
    const int32_t textureValues[] = {1, 2, 4};
    enEngineSettings record = s;
    record.texturesResolution = textureValues[textures];
    record.psCap = static_cast<float>(kParticleCapOptions[cap]) / 100.0f;
    record.shadowsLevel = shadows;
    record.drawShadows = shadows == 4 ? 0 : 1;
    record.vSync = s.vSync == 0 ? 0 : 1;
    record.softwareCursor = s.softwareCursor != 0 ? 1 : 0;
    record.waterShading = s.waterShading != 0 ? 1 : 0;
    record.gamma = GammaOfSliderValue(gamma);
    enSoundVolumes v;
    v.setMusic(VolumeOfSliderValue(volumes[0]));
    v.setEffects(VolumeOfSliderValue(volumes[1]));
    v.setInterface(VolumeOfSliderValue(volumes[2]));
    record.musicVolume = v.music;
    record.effectsVolume = v.effects;
    record.interfaceVolume = v.interface;
    record.soundQuality = quality == 1 ? 11025 : 22050;
    int32_t width = 0;
    int32_t height = 0;
    if (current >= 0 &&
        ParseDisplayModeText(DisplayModeText(offered[static_cast<size_t>(current)].width,
                                             offered[static_cast<size_t>(current)].height),
                             &width, &height)) {
        record.width = width;
        record.height = height;
    }
    engine.setVideoMode(record);
    engine.setGamma(record.gamma);

    // What is stored now lies within the options.
    ClearSettingsCache();
    const float storedGamma = GetSettingFloat("Graphix", "Gamma", -1.0f);
    Check(storedGamma >= 0.5f && storedGamma <= 1.5f);
    const int32_t storedTextures = GetSettingInt("Graphix", "TexturesResolution", 0);
    Check(storedTextures == 1 || storedTextures == 2 || storedTextures == 4);
    const int32_t storedLevel = GetSettingInt("Graphix", "ShadowsLevel", -1);
    Check(storedLevel >= 0 && storedLevel <= 4);
    const float storedCap = GetSettingFloat("Graphix", "PSCap", -1.0f);
    Check(storedCap >= 0.1f - 1e-6f && storedCap <= 1.0f + 1e-6f);
    for (const char* key : {"MusicVolume", "FXVolume", "GUIVolume"}) {
        const float volume = GetSettingFloat("Sound", key, -1.0f);
        Check(!std::isnan(volume) && volume >= 0.0f && volume <= 1.0f);
    }
    const int32_t storedQuality = GetSettingInt("Sound", "Quality", 0);
    Check(storedQuality == 22050 || storedQuality == 11025);
    return 0;
}
