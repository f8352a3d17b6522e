/*
 * Exercises the sound device in two ways: against a null output whose settings the test can read
 * back, and through OpenAL Soft with its null driver. The first checks what creation, the listener
 * calls and release pass on or return. The second loads a short WAV and a longer Ogg into buffers
 * tied to the device, then plays, mutes and stops them.
 */
#include "core/sound/sound_device.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/base/result_codes.h"
#include "core/sound/sound_buffer.h"
#include "core/tests/sound/sound_test_support.h"
#include "core/tests/support/log_capture.h"
#include "platform/audio/null_audio_device.h"

namespace {

// OpenAL Soft reads its driver list once, when it first opens a device: the null driver mixes
// in real time to nowhere.
const bool kOpenAlNullDriver = (::setenv("ALSOFT_DRIVERS", "null", 1), true);

TEST(SoundDevice, ThreeDQualityPicksTheAlgorithm) {
    struct Case {
        const char* text;
        plat::Audio3DAlgorithm algorithm;
    } cases[] = {
        {"STEREO", plat::Audio3DAlgorithm::kNoVirtualization},
        {"FULL_HRTF", plat::Audio3DAlgorithm::kHrtfFull},
        {"LIGHT_HRTF", plat::Audio3DAlgorithm::kHrtfLight},
        {"full_hrtf", plat::Audio3DAlgorithm::kNoVirtualization},
        {"", plat::Audio3DAlgorithm::kNoVirtualization},
    };
    // The match is exact and case-sensitive: "full_hrtf" falls back to no virtualization, as the
    // empty text does.
    for (const Case& c : cases) EXPECT_EQ(Sound3DAlgorithmFromSetting(c.text), c.algorithm) << c.text;
}

TEST(SoundDevice, CreationSetsThePrimaryFormatAndTheListener) {
    plat::ManualClock clock;
    auto out = std::make_unique<plat::NullAudioDevice>(clock);
    plat::NullAudioDevice* output = out.get();
    enSoundDevice device;
    EXPECT_EQ(gSoundDevice, &device);
    device.setAlgorithm(plat::Audio3DAlgorithm::kHrtfFull);
    // The algorithm was chosen before there was an output, so create has to apply it. The device
    // now owns the output, and the raw pointer is good only until release().
    ASSERT_EQ(device.create(std::move(out), 2, 22050, 16), 0);
    EXPECT_EQ(output->primaryFormat(), (plat::PcmFormat{2, 22050, 16}));
    EXPECT_EQ(output->rolloffFactor(), 1.0f);
    EXPECT_EQ(output->algorithm(), plat::Audio3DAlgorithm::kHrtfFull);
    EXPECT_TRUE(device.hasListener());
    EXPECT_EQ(device.sampleRate(), 22050u);

    const float position[3] = {1, 2, 3}, front[3] = {0, 0, 1}, top[3] = {0, 1, 0};
    EXPECT_EQ(device.placeListener(position, front, top), 0);
    EXPECT_EQ(output->listenerPosition().y, 2.0f);
    EXPECT_EQ(output->listenerFront().z, 1.0f);
    device.commitDeferredSettings();
    EXPECT_EQ(output->commitCount(), 1);
    EXPECT_EQ(device.setPrimaryFormat(2, 22050, 24), E_FAIL);

    device.release();
    EXPECT_EQ(device.output(), nullptr);
    // After release the calls differ: setting the format reports the missing output, while placing
    // the listener still returns 0.
    EXPECT_EQ(device.setPrimaryFormat(2, 22050, 16), CO_E_NOTINITIALIZED);
    EXPECT_EQ(device.placeListener(position, front, top), 0);
    EXPECT_EQ(device.create(std::unique_ptr<plat::AudioDevice>(), 2, 22050, 16), E_FAIL);
}

// The engine's path through OpenAL Soft: a sound plays, loops and stops on a real device.
TEST(SoundDevice, SoundsPlayAndStopThroughOpenAl) {
    // The variable is set during static initialisation, so it is in place before the device below
    // opens.
    ASSERT_TRUE(kOpenAlNullDriver);
    qrvtest::TempDir dir;
    qrvtest::LogCapture log(dir.str());
    enSoundDevice device;
    // This longer form opens an OpenAL device itself, whereas the form that takes a ready output
    // refuses an empty pointer.
    ASSERT_EQ(device.create(nullptr, kSoundPriorityLevel, 2, 22050, 16), 0) << "no OpenAL device";
    ASSERT_NE(device.output(), nullptr);

    soundtest::WavSpec spec;
    spec.channels = 1;
    spec.rate = 44100;
    spec.pcm = soundtest::CountingPcm(4410, 1);
    const std::vector<uint8_t> wav = soundtest::MakeWav(spec);
    enSoundBuffer effect(&device);
    ASSERT_EQ(effect.load(wav.data(), wav.size(), enSoundBuffer::kPositional), 0);
    int32_t voice = -1;
    // The sound is 4410 / 44100 = 0.1 seconds long; looping keeps it from running out before the
    // checks.
    ASSERT_EQ(effect.play(&voice, 0, kSoundPlayLooping), 0);
    EXPECT_TRUE(effect.isPlaying(voice));
    EXPECT_EQ(effect.sampleRate(), 22050u);
    effect.setVoicePosition(voice, {10.0f, 0.0f, 2000.0f});
    ASSERT_EQ(effect.stop(voice), 0);
    EXPECT_FALSE(effect.isPlaying(voice));

    const std::vector<uint8_t> ogg = soundtest::MakeOgg(22050 * 3, 2, 22050);
    enSoundBuffer music(&device);
    ASSERT_EQ(music.load(ogg.data(), ogg.size(), enSoundBuffer::kMusic), 0);
    ASSERT_EQ(music.play(&voice, 0, kSoundPlayLooping), 0);
    EXPECT_TRUE(music.isPlaying(voice));
    // Changing the attenuation reaches the voice only through applyVolume. At -10000 the music
    // voice stops, and raising the value again restarts it without another play call.
    device.volumes.musicAttenuation = -10000;
    music.applyVolume();
    EXPECT_FALSE(music.isPlaying(voice));
    device.volumes.musicAttenuation = 0;
    music.applyVolume();
    EXPECT_TRUE(music.isPlaying(voice));
    music.stopAll();
    EXPECT_FALSE(music.isPlaying(voice));
    EXPECT_EQ(log.Count("ERROR"), 0);
}

}  // namespace
