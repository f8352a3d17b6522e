/*
 * Connects the sound library to the engine. InstallSound only stores functions; the engine later
 * calls them to build the two wrappers, whose constructors read the settings, open the output and
 * make the controller. The replaceable makers are consulted only in those constructors, so they
 * must be set before the engine creates its components.
 */
#include "core/sound/sound_install.h"

#include "core/sound/buffer_sound_effects.h"
#include "core/base/user_data/log.h"
#include "core/engine/engine.h"
#include "core/files/resource_manager.h"
#include "core/base/user_data/settings.h"
#include "core/sound/sound_controller.h"
#include "core/sound/sound_device.h"
#include "core/sound/sound_resources.h"
#include "core/engine/start_up.h"
#include "core/sound/unit_sound_decoder.h"
#include "platform/audio/openal_audio_device.h"

namespace {

// Being local to the function, the static is built on first use, so a maker can be entered even
// during another file's static initialisation. It stays empty until one is set.
std::function<std::unique_ptr<enSoundEffectFactory>()>& FactoryMaker() {
    static std::function<std::unique_ptr<enSoundEffectFactory>()> maker;
    return maker;
}

enSoundOutputMaker& OutputMaker() {
    static enSoundOutputMaker maker;
    return maker;
}

// Looked up anew at each call, because the engine or its manager may not exist; then the result is
// null.
enResourceManager* EngineResources() {
    return gEngine ? gEngine->resourceManager.get() : nullptr;
}

// The sound device as the engine owns it.
class EngineSoundDevice : public enSoundDeviceSlot {
public:
    // The hardware flag, volumes and algorithm go into the device before the output does, so that
    // create can apply the algorithm to the new output.
    EngineSoundDevice() {
        device_.hardware = GetSettingInt("Sound", "UseHardware", 0);
        device_.volumes = ReadSoundVolumes();
        const std::string quality = GetSettingString("Sound", "3DQuality", "STEREO");
        device_.setAlgorithm(Sound3DAlgorithmFromSetting(quality.substr(0, 255)));
        // Without an output (no sound card, no sound server) the game goes on silent, and says
        // so once. Tests put their own output in place of OpenAL.
        const int32_t rate = GetSettingInt("Sound", "Quality", 22050);
        // The fallback serves the opening alone; create gets the setting unchanged. With "Quality"
        // 0 the output opens at 22050, the primary format is refused and logged, and the device
        // keeps a rate of 0.
        const uint32_t outputRate = rate > 0 ? static_cast<uint32_t>(rate) : 22050u;
        std::string why;
        std::unique_ptr<plat::AudioDevice> output =
            OutputMaker() ? OutputMaker()(outputRate) : plat::OpenOpenAlDevice(outputRate, &why);
        if (output)
            device_.create(std::move(output), 2, rate, 16);
        else
            LogNotice("No sound output (%s): the game runs without sound", why.c_str());
        // Done with or without an output, so sound files still load as buffers. By now device_ is
        // constructed and gSoundDevice is set for them.
        if (enResourceManager* resources = EngineResources()) RegisterSoundResources(*resources);
    }
    void commitDeferredSettings() override { device_.commitDeferredSettings(); }
    // Drops the output only; the device object, and gSoundDevice with it, remain until the slot is
    // destroyed.
    void shutdown() override { device_.release(); }
    void setHardware(bool hardware) override { device_.hardware = hardware ? 1 : 0; }
    // Only stores the numbers. Buffers already loaded take them up when the manager's volume pass
    // runs.
    void setVolumes(const enSoundVolumes& volumes) override { device_.volumes = volumes; }

private:
    enSoundDevice device_;
};

// The music controller as the engine owns it.
class EngineMusic : public enMusicSlot {
public:
    EngineMusic() {
        std::unique_ptr<enSoundEffectFactory> effects =
            FactoryMaker() ? FactoryMaker()() : std::make_unique<enBufferSoundEffects>(EngineResources);
        enSoundController::Hooks hooks;
        // The hook captures no manager pointer but asks for the current one each time, so it does
        // nothing once the manager is gone.
        hooks.refreshSoundBuffers = [] {
            if (enResourceManager* resources = EngineResources()) resources->refreshSoundBuffers();
        };
        controller_ = std::make_unique<enSoundController>(std::move(effects), std::move(hooks));
    }
    void update(float seconds) override { controller_->update(seconds); }
    void beginRefresh() override { controller_->beginRefresh(); }

private:
    std::unique_ptr<enSoundController> controller_;
};

}  // namespace

void InstallSound(XStartUpHooks& hooks) {
    hooks.checkUnitSounds = [](std::string* problem) { return CheckGameUnitSounds(problem); };
    gEngineFactories.soundDevice = [] { return std::make_unique<EngineSoundDevice>(); };
    gEngineFactories.music = [] { return std::make_unique<EngineMusic>(); };
}

void SetSoundOutputMaker(enSoundOutputMaker maker) {
    OutputMaker() = std::move(maker);
}

void SetSoundEffectFactoryMaker(std::function<std::unique_ptr<enSoundEffectFactory>()> maker) {
    FactoryMaker() = std::move(maker);
}

void PlayMenuMusic() {
    if (!gSoundController) return;
    // Clearing comes first: the new entry then lands in an empty playlist and is the next to play,
    // after the current track has been faded out or stopped.
    gSoundController->clearPlaylist();
    gSoundController->appendEntry("intro.ogg", 1000000);
}
