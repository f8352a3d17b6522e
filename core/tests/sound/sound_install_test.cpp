#include "core/sound/sound_install.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/engine/engine_slots.h"
#include "core/sound/sound_controller.h"
#include "core/sound/sound_device.h"
#include "core/engine/start_up.h"
#include "core/tests/support/log_capture.h"

namespace {

const bool kNullDriver = (::setenv("ALSOFT_DRIVERS", "null", 1), true);

// The engine's sound components as the engine makes them, without an engine: no resource
// manager to register with, and sounds played from buffers.
TEST(SoundInstall, FillsTheStartUpCheckAndTheEngineFactories) {
    ASSERT_TRUE(kNullDriver);
    qrvtest::TempDir dir;
    qrvtest::LogCapture log(dir.str());
    const enEngineFactories saved = gEngineFactories;
    XStartUpHooks hooks;
    InstallSound(hooks);
    ASSERT_TRUE(hooks.checkUnitSounds);
    ASSERT_TRUE(gEngineFactories.soundDevice);
    ASSERT_TRUE(gEngineFactories.music);

    std::unique_ptr<enSoundDeviceSlot> device = gEngineFactories.soundDevice();
    ASSERT_TRUE(device);
    ASSERT_NE(gSoundDevice, nullptr);
    EXPECT_NE(gSoundDevice->output(), nullptr) << "OpenAL's null driver opens";
    EXPECT_EQ(gSoundDevice->sampleRate(), 22050u);
    EXPECT_EQ(gSoundDevice->volumes.music, 0.4f);
    device->commitDeferredSettings();

    std::unique_ptr<enMusicSlot> music = gEngineFactories.music();
    ASSERT_NE(gSoundController, nullptr);
    PlayMenuMusic();
    ASSERT_EQ(gSoundController->playlist().size(), 1u);
    EXPECT_EQ(gSoundController->playlist()[0].name, "intro.ogg");
    EXPECT_EQ(gSoundController->playlist()[0].repeatCount, 1000000);
    music->beginRefresh();
    music->update(0.016f);
    // No resource manager here: the track is a silent effect, and the playlist stays.
    ASSERT_NE(gSoundController->musicEffect(), nullptr);
    EXPECT_FALSE(gSoundController->musicEffect()->hasVoices());

    music.reset();
    EXPECT_EQ(gSoundController, nullptr);
    PlayMenuMusic();  // nothing without a controller
    device->shutdown();
    device.reset();
    EXPECT_EQ(gSoundDevice, nullptr);
    gEngineFactories = saved;
}

}  // namespace
