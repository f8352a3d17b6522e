/*
 * Loads sounds through the resource manager and checks the buffers that come back. SetUp writes a
 * WAV, an Ogg and a file that is no sound into a temporary data folder, creates the device on a
 * null output and registers the sound resources with the manager. The tests then ask for files by
 * name with flags for the kind of sound, and check that the manager's volume and refresh passes
 * reach the loaded buffers.
 */
#include "core/sound/sound_resources.h"

#include <gtest/gtest.h>

#include "core/files/file_system.h"
#include "core/files/resource_manager.h"
#include "core/sound/sound_buffer.h"
#include "core/sound/sound_device.h"
#include "core/tests/sound/sound_test_support.h"
#include "core/tests/support/log_capture.h"
#include "platform/audio/null_audio_device.h"
#include "platform/sys/files.h"

namespace {

class SoundResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        soundtest::WavSpec spec;
        spec.channels = 1;
        spec.rate = 22050;
        spec.pcm = soundtest::CountingPcm(2205, 1);
        const std::vector<uint8_t> wav = soundtest::MakeWav(spec);
        const std::vector<uint8_t> ogg = soundtest::MakeOgg(22050, 1, 22050);
        const std::string text = "not a sound";
        std::filesystem::create_directories(dir / "data");
        ASSERT_TRUE(plat::WriteFileAtomically(dir / "data/click.wav", wav.data(), wav.size()));
        ASSERT_TRUE(plat::WriteFileAtomically(dir / "data/intro.ogg", ogg.data(), ogg.size()));
        ASSERT_TRUE(plat::WriteFileAtomically(dir / "data/broken.wav", text.data(), text.size()));
        auto out = std::make_unique<plat::NullAudioDevice>(clock);
        output = out.get();
        ASSERT_EQ(device.create(std::move(out), 2, 22050, 16), 0);
        files = std::make_unique<enFileSystemManager>(dir / "data/*.dat", dir / "data");
        manager = std::make_unique<enResourceManager>(*files);
        RegisterSoundResources(*manager);
    }
    void TearDown() override {
        // The manager was built on a reference to the file system, so it has to go first.
        manager.reset();
        files.reset();
    }
    // The caller gets a reference and must give it back with Release(). On failure the check is
    // recorded and the pointer stays null, so tests assert it before they use it.
    enSoundBuffer* Get(const std::string& name, int32_t flags) {
        enSoundBuffer* b = nullptr;
        EXPECT_GE(manager->getResourceAs(name, &b, flags, true), 0) << name;
        return b;
    }

    qrvtest::TempDir dir;
    qrvtest::LogCapture log{dir.str()};
    plat::ManualClock clock;
    plat::NullAudioDevice* output = nullptr;
    enSoundDevice device;
    std::unique_ptr<enFileSystemManager> files;
    std::unique_ptr<enResourceManager> manager;
};

TEST_F(SoundResourcesTest, SoundFilesBecomeBuffersOfTheKindTheirFlagsName) {
    // The file on disk is click.wav: the lookup ignores case, while the resource keeps the name as
    // it was asked for.
    enSoundBuffer* click = Get("CLICK.WAV", enSoundBuffer::kInterface);
    ASSERT_TRUE(click);
    EXPECT_EQ(click->typeCode, 16);
    EXPECT_STREQ(ResourceName(*click), "CLICK.WAV");
    EXPECT_EQ(click->kind(), enSoundBuffer::kInterface);
    EXPECT_EQ(click->voiceCount(), 1);
    enSoundBuffer* intro = Get("intro.ogg", enSoundBuffer::kMusic);
    ASSERT_TRUE(intro);
    EXPECT_EQ(intro->kind(), enSoundBuffer::kMusic);
    // 22050 frames at 22050 Hz make one second.
    EXPECT_NEAR(intro->duration(), 1.0f, 1e-6);
    // Flags that name no kind give a positional effect; a file that decodes to nothing is a
    // silent buffer, not a missing resource.
    enSoundBuffer* broken = Get("broken.wav", 7);
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->kind(), enSoundBuffer::kPositional);
    EXPECT_FALSE(broken->hasVoices());
    for (enSoundBuffer* b : {click, intro, broken}) b->Release();
}

TEST_F(SoundResourcesTest, VolumeAndRefreshPassesReachEverySharedSoundBuffer) {
    enSoundBuffer* click = Get("click.wav", enSoundBuffer::kInterface);
    enSoundBuffer* intro = Get("intro.ogg", enSoundBuffer::kMusic);
    int32_t voice;
    ASSERT_EQ(click->play(&voice, 0, kSoundPlayLooping), 0);
    ASSERT_EQ(intro->play(&voice, 0, kSoundPlayLooping), 0);
    device.volumes.interfaceAttenuation = -500;
    device.volumes.musicAttenuation = -10000;
    // The new attenuations sit in the device until this pass hands them to the buffers, each by
    // its kind: -500 to the interface sound, -10000 to the music, whose voice stops.
    manager->applySoundVolumes();
    EXPECT_EQ(click->voiceBuffer(0)->volume(), -500);
    EXPECT_EQ(intro->voiceBuffer(0)->volume(), -10000);
    EXPECT_FALSE(intro->isPlaying(0));
    manager->refreshSoundBuffers();
    // The refresh pass leaves the volume one step off the set value, so -500 reads -499
    // afterwards.
    EXPECT_EQ(click->voiceBuffer(0)->volume(), -499);
    click->Release();
    intro->Release();
}

}  // namespace
