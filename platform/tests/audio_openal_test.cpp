// The OpenAL Soft path on its null driver, which mixes in real time to nowhere: buffers are
// made, play, loop, stop and report their state as the engine expects. Nothing here waits for
// sound to be heard.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/audio/openal_audio_device.h"

namespace {

// OpenAL Soft reads its driver list once, when it first opens a device.
const bool kNullDriver = (::setenv("ALSOFT_DRIVERS", "null", 1), true);

// Describes a 16-bit buffer at 22050 Hz lasting the given hundredths of a second, with volume
// control always on. Dividing and multiplying by the block size rounds down to whole frames: 5
// hundredths of mono are 44100 x 5 / 100 = 2205 bytes, which becomes 2204.
plat::AudioBufferDesc TimedDesc(uint32_t seconds100ths, uint16_t channels, uint32_t flags) {
    plat::AudioBufferDesc d;
    d.flags = flags | plat::kAudioCtrlVolume;
    d.format.channels = channels;
    d.format.samplesPerSec = 22050;
    d.format.bitsPerSample = 16;
    d.bytes = d.format.bytesPerSec() * seconds100ths / 100 / d.format.blockAlign() * d.format.blockAlign();
    return d;
}

// Each test opens a device of its own. Buffers are locals of the test body, so they are gone
// before the fixture releases the device.
class AudioOpenAl : public ::testing::Test {
protected:
    void SetUp() override {
        // The driver variable is set while the constant is initialised, before any test runs and
        // so before the first device is opened.
        ASSERT_TRUE(kNullDriver);
        std::string why;
        device = plat::OpenOpenAlDevice(22050, &why);
        ASSERT_TRUE(device) << why;
    }
    std::unique_ptr<plat::AudioDevice> device;
};

TEST_F(AudioOpenAl, StaticBufferPlaysLoopsAndStops) {
    auto buffer = device->createBuffer(TimedDesc(50, 1, plat::kAudioCtrlPan));
    ASSERT_TRUE(buffer);
    std::vector<uint8_t> pcm(buffer->size(), 0x11);
    ASSERT_TRUE(buffer->write(0, pcm.data(), static_cast<uint32_t>(pcm.size())));
    // Four bytes starting two before the end would cross it: the write is refused, neither cut
    // short nor wrapped round.
    EXPECT_FALSE(buffer->write(buffer->size() - 2, pcm.data(), 4));
    EXPECT_EQ(buffer->status(), 0u);

    ASSERT_TRUE(buffer->play(true));
    EXPECT_EQ(buffer->status(), plat::kAudioStatusPlaying | plat::kAudioStatusLooping);
    // Pan and volume are changed while the buffer plays; only the volume is read back.
    buffer->setPan(-5000);
    buffer->setVolume(-600);
    EXPECT_EQ(buffer->volume(), -600);

    buffer->stop();
    EXPECT_EQ(buffer->status(), 0u);
    const uint32_t kept = buffer->playPosition();
    // Looping wraps the position, so it stays below the size however long the buffer played.
    EXPECT_LT(kept, buffer->size());
    EXPECT_EQ(buffer->playPosition(), kept) << "a stopped buffer stays where it stopped";

    buffer->setPlayPosition(1000);
    EXPECT_EQ(buffer->playPosition(), 1000u);
    ASSERT_TRUE(buffer->play(false));
    EXPECT_EQ(buffer->status(), plat::kAudioStatusPlaying);
    // The null driver mixes in real time, so the position may already have moved on. About 21050
    // of 22050 bytes remained, nearly half a second, which is why the status above still says
    // playing.
    EXPECT_GE(buffer->playPosition(), 1000u);
}

// The first play and stop matter: the buffer has already been used with its old contents when the
// new ones are written. The test checks that the calls succeed and that it plays, not which
// samples are heard.
TEST_F(AudioOpenAl, NewContentsOfAStoppedBufferAreTakenOnItsNextPlay) {
    auto buffer = device->createBuffer(TimedDesc(20, 2, 0));
    ASSERT_TRUE(buffer);
    ASSERT_TRUE(buffer->play(false));
    buffer->stop();
    std::vector<uint8_t> pcm(buffer->size(), 0x22);
    ASSERT_TRUE(buffer->write(0, pcm.data(), static_cast<uint32_t>(pcm.size())));
    buffer->setPlayPosition(0);
    ASSERT_TRUE(buffer->play(true));
    EXPECT_TRUE(buffer->status() & plat::kAudioStatusPlaying);
}

// Two seconds of stereo make a ring of 176400 bytes, filled here in two halves of 88200, so
// neither write has to wrap.
TEST_F(AudioOpenAl, StreamCyclesThroughItsRingUntilStopped) {
    auto stream = device->createBuffer(TimedDesc(200, 2, plat::kAudioCtrlPositionNotify));
    ASSERT_TRUE(stream);
    std::vector<uint8_t> half(stream->size() / 2, 0x33);
    ASSERT_TRUE(stream->write(0, half.data(), static_cast<uint32_t>(half.size())));
    ASSERT_TRUE(stream->write(stream->size() / 2, half.data(), static_cast<uint32_t>(half.size())));

    ASSERT_TRUE(stream->play(true));
    EXPECT_EQ(stream->status(), plat::kAudioStatusPlaying | plat::kAudioStatusLooping);
    const uint32_t at = stream->playPosition();
    EXPECT_LT(at, stream->size());
    // A stereo 16-bit frame is 4 bytes, and a position inside a frame would swap or split channels
    // for a writer that follows it.
    EXPECT_EQ(at % 4, 0u);
    // Writing while it plays, as the music thread does.
    ASSERT_TRUE(stream->write(0, half.data(), static_cast<uint32_t>(half.size())));

    stream->stop();
    EXPECT_EQ(stream->status(), 0u);
    const uint32_t kept = stream->playPosition();
    EXPECT_EQ(stream->playPosition(), kept);
    // Byte 8 is the start of the third frame, so the position needs no rounding and reads back
    // exactly.
    stream->setPlayPosition(8);
    EXPECT_EQ(stream->playPosition(), 8u);
    ASSERT_TRUE(stream->play(true));
    EXPECT_TRUE(stream->status() & plat::kAudioStatusPlaying);
    // Destroyed while playing: the feeder thread must let go of it first.
    stream.reset();
}

// The buffer is mono because OpenAL places only mono sounds in space.
TEST_F(AudioOpenAl, PositionalBufferAndListener) {
    auto buffer = device->createBuffer(TimedDesc(20, 1, plat::kAudioCtrl3D | plat::kAudioMute3DAtMaxDistance));
    ASSERT_TRUE(buffer);
    buffer->setDistances(150.0f, 1500.0f);
    // The distance to the listener is about 2002, beyond the maximum of 1500, so the mute flag
    // applies. The buffer must still report that it is playing.
    buffer->setPosition({100.0f, 0.0f, 2000.0f});
    device->setListenerPosition({0.0f, 0.0f, 0.0f});
    device->setListenerOrientation({0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f});
    device->setRolloffFactor(1.0f);
    // Both algorithms are set in turn to show that switching is accepted; nothing here measures
    // their effect.
    device->setAlgorithm(plat::Audio3DAlgorithm::kHrtfLight);
    device->setAlgorithm(plat::Audio3DAlgorithm::kNoVirtualization);
    device->commitDeferredSettings();
    ASSERT_TRUE(buffer->play(true));
    EXPECT_TRUE(buffer->status() & plat::kAudioStatusPlaying);
    EXPECT_TRUE(device->setPrimaryFormat({2, 44100, 16}));
    // A sample rate of zero is refused.
    EXPECT_FALSE(device->setPrimaryFormat({2, 0, 16}));
}

// Each case starts from a fresh valid description and spoils one field, so a refusal can only come
// from that field.
TEST_F(AudioOpenAl, FormatsOpenAlCannotPlayAreRefused) {
    plat::AudioBufferDesc d = TimedDesc(10, 2, 0);
    // The size was worked out for 16 bits, but 8820 bytes are also whole 6-byte frames, so the
    // size is not what gets this refused.
    d.format.bitsPerSample = 24;
    EXPECT_FALSE(device->createBuffer(d));
    d = TimedDesc(10, 6, 0);
    EXPECT_FALSE(device->createBuffer(d));
    d = TimedDesc(10, 2, 0);
    d.bytes = 0;
    EXPECT_FALSE(device->createBuffer(d));
}

}  // namespace
