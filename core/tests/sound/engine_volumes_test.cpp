// The volumes of the engine's settings record, end to end: a record handed to the video-mode
// switch reaches the sound device and every playing sound buffer (on the null sound output), is
// silent while the mode switches, and is written to the settings file.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/engine/engine.h"
#include "core/engine/start_up.h"
#include "core/files/file_system.h"
#include "core/files/resource_manager.h"
#include "core/sound/sound_buffer.h"
#include "core/sound/sound_device.h"
#include "core/sound/sound_install.h"
#include "core/sound/sound_volumes.h"
#include "core/tests/engine/engine_test_support.h"
#include "core/tests/sound/sound_test_support.h"
#include "platform/audio/null_audio_device.h"
#include "platform/sys/files.h"

namespace {

// A device slot that looks at a sound voice while the window switches its mode.
class ListeningDevice : public qrvtest::FakeDevice {
public:
    using FakeDevice::FakeDevice;
    void modeChanged(const plat::WindowMode& mode) override {
        FakeDevice::modeChanged(mode);
        if (voice) volumesDuringSwitch.push_back(voice->volume());
    }
    plat::AudioBuffer* voice = nullptr;
    std::vector<int32_t> volumesDuringSwitch;
};

class EngineVolumesTest : public qrvtest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        soundtest::WavSpec spec;
        spec.channels = 1;
        spec.rate = 22050;
        spec.pcm = soundtest::CountingPcm(2205, 1);
        const std::vector<uint8_t> wav = soundtest::MakeWav(spec);
        std::filesystem::create_directories(dir / "data");
        ASSERT_TRUE(plat::WriteFileAtomically(dir / "data/click.wav", wav.data(), wav.size()));
        ASSERT_TRUE(plat::WriteFileAtomically(dir / "data/boom.wav", wav.data(), wav.size()));
        gEngineFactories.fileSystem = [this] {
            return std::make_unique<enFileSystemManager>(dir / "data/*.dat", dir / "data");
        };
        gEngineFactories.device = [this](plat::MainWindow&) {
            auto made = std::make_unique<ListeningDevice>(journal);
            device = made.get();
            return made;
        };
        XStartUpHooks hooks;
        InstallSound(hooks);
        SetSoundOutputMaker([this](uint32_t) {
            auto made = std::make_unique<plat::NullAudioDevice>(clock);
            output = made.get();
            return made;
        });
    }
    void TearDown() override {
        for (enSoundBuffer* b : playing) b->Release();
        playing.clear();
        SetSoundOutputMaker(nullptr);
        EngineFixture::TearDown();
    }

    // A sound of the kind, playing in a loop; its voice on the null output.
    plat::AudioBuffer* Play(const std::string& name, int32_t kind) {
        enSoundBuffer* buffer = nullptr;
        EXPECT_GE(engine->resourceManager->getResourceAs(name, &buffer, kind, true), 0) << name;
        if (!buffer) return nullptr;
        playing.push_back(buffer);
        int32_t voice = -1;
        EXPECT_EQ(buffer->play(&voice, 0, kSoundPlayLooping), 0) << name;
        return voice >= 0 ? buffer->voiceBuffer(voice) : nullptr;
    }

    plat::ManualClock clock;
    plat::NullAudioDevice* output = nullptr;
    ListeningDevice* device = nullptr;
    std::vector<enSoundBuffer*> playing;
};

TEST_F(EngineVolumesTest, AVolumeChangeInTheRecordIsHeardAndSaved) {
    WriteSettings(
        "[Graphix]\nAutoDetectSettings=0\nFullScreen=0\nWidth=1024\nHeight=768\n"
        "[Sound]\nFXVolume=1.0\nGUIVolume=1.0\nMusicVolume=1.0\nQuality=22050\n");
    MakeEngine();
    ASSERT_EQ(initResult, kInitOk);
    ASSERT_NE(gSoundDevice, nullptr);
    ASSERT_NE(output, nullptr) << "the engine's sound device plays into the null output";
    plat::AudioBuffer* click = Play("click.wav", enSoundBuffer::kInterface);
    plat::AudioBuffer* boom = Play("boom.wav", enSoundBuffer::kPositional);
    ASSERT_TRUE(click && boom);
    EXPECT_EQ(click->volume(), 0);
    EXPECT_EQ(boom->volume(), 0);

    enEngineSettings record = engine->settings;
    record.effectsVolume = 0.5f;
    record.interfaceVolume = 0.0f;
    record.musicVolume = 0.25f;
    record.width = 800;  // the window switches, so the switch can be listened to
    record.height = 600;
    device->voice = boom;
    engine->setVideoMode(record);

    ASSERT_EQ(device->volumesDuringSwitch.size(), 1u);
    EXPECT_EQ(device->volumesDuringSwitch[0], kSilentAttenuation) << "silent while the mode switches";
    EXPECT_EQ(boom->volume(), -865) << "the effects at half volume";
    EXPECT_EQ(click->volume(), kSilentAttenuation) << "the interface at no volume";
    EXPECT_EQ(gSoundDevice->volumes.effectsAttenuation, -865);
    EXPECT_EQ(gSoundDevice->volumes.musicAttenuation, VolumeToAttenuation(0.25f));
    EXPECT_EQ(engine->settings.effectsAttenuation, -865);
    EXPECT_FLOAT_EQ(engine->settings.effectsVolume, 0.5f);

    ClearSettingsCache();  // read back from the file
    EXPECT_FLOAT_EQ(GetSettingFloat("Sound", "FXVolume", -1.0f), 0.5f);
    EXPECT_FLOAT_EQ(GetSettingFloat("Sound", "GUIVolume", -1.0f), 0.0f);
    EXPECT_FLOAT_EQ(GetSettingFloat("Sound", "MusicVolume", -1.0f), 0.25f);

    // A mode switch of the same record keeps the volumes.
    engine->setVideoMode(engine->settings);
    EXPECT_EQ(boom->volume(), -865);
    EXPECT_FLOAT_EQ(GetSettingFloat("Sound", "FXVolume", -1.0f), 0.5f);
}

TEST_F(EngineVolumesTest, TheHardwareFlagGoesToTheSoundDeviceAndTheQualityIsAlwaysTaken) {
    WriteSettings("[Graphix]\nAutoDetectSettings=0\nFullScreen=0\n[Sound]\nUseHardware=0\nQuality=22050\n");
    MakeEngine();
    ASSERT_EQ(initResult, kInitOk);
    ASSERT_NE(gSoundDevice, nullptr);
    EXPECT_EQ(gSoundDevice->hardware, 0);

    // Only the quality changes: the volumes stay, the quality is saved.
    enEngineSettings record = engine->settings;
    record.soundQuality = 44100;
    engine->setSoundSettings(record);
    EXPECT_EQ(engine->settings.soundQuality, 44100);
    EXPECT_EQ(GetSettingInt("Sound", "Quality", 0), 44100);

    record.hardwareSound = true;
    engine->setVideoMode(record);
    EXPECT_EQ(gSoundDevice->hardware, 1);
    EXPECT_EQ(GetSettingInt("Sound", "UseHardware", 0), 1);
    // A voice made from now on may live in hardware.
    plat::AudioBuffer* click = Play("click.wav", enSoundBuffer::kInterface);
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(static_cast<plat::NullAudioBuffer*>(click)->desc().flags & plat::kAudioLocSoftware, 0u);
}

}  // namespace
