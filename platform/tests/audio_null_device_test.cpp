/*
 * Checks the null audio device against a clock that moves only when a test advances it, so
 * expected play positions are exact byte counts and no test waits. Each device test makes a device
 * on its own clock, creates buffers from Desc and drives them through play, write or loss. The
 * last test checks the conversion from attenuation to gain by itself.
 */
#include "platform/audio/null_audio_device.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

plat::AudioBufferDesc Desc(uint32_t bytes, uint16_t channels = 2, uint32_t rate = 1000, uint32_t flags = 0) {
    plat::AudioBufferDesc d;
    d.bytes = bytes;
    d.flags = flags;
    d.format.channels = channels;
    d.format.samplesPerSec = rate;
    d.format.bitsPerSample = 16;
    return d;
}

TEST(AudioNullDevice, CursorFollowsTheClockAtTheByteRate) {
    plat::ManualClock clock(5000);
    plat::NullAudioDevice device(clock);
    // 1000 frames a second of 4 bytes: 4 bytes per millisecond; 400 bytes last 100 ms.
    auto buffer = device.createBuffer(Desc(400));
    ASSERT_TRUE(buffer);
    buffer->play(true);
    clock.Advance(30);
    // 30 ms at 4 bytes each gives 120.
    EXPECT_EQ(buffer->playPosition(), 120u);
    clock.Advance(80);  // 110 ms: wrapped once
    // 110 ms is 440 bytes, which is 40 past the end of the 400-byte ring.
    EXPECT_EQ(buffer->playPosition(), 40u);
    EXPECT_EQ(buffer->status(), plat::kAudioStatusPlaying | plat::kAudioStatusLooping);

    buffer->stop();
    clock.Advance(50);
    EXPECT_EQ(buffer->playPosition(), 40u) << "a stopped buffer keeps its position";
    EXPECT_EQ(buffer->status(), 0u);
}

TEST(AudioNullDevice, BufferPlayedOnceStopsAtItsEnd) {
    plat::ManualClock clock;
    plat::NullAudioDevice device(clock);
    auto buffer = device.createBuffer(Desc(400));
    // Starting at byte 200 leaves 50 ms of sound, so after 49 ms the cursor is at 200 + 196 = 396,
    // one frame before the end.
    buffer->setPlayPosition(200);
    buffer->play(false);
    clock.Advance(49);
    EXPECT_TRUE(buffer->status() & plat::kAudioStatusPlaying);
    EXPECT_EQ(buffer->playPosition(), 396u);
    clock.Advance(1);
    // Status is asked first after the clock moves, so it must notice the end without a position
    // query before it.
    EXPECT_EQ(buffer->status(), 0u);
    EXPECT_EQ(buffer->playPosition(), 0u);
}

TEST(AudioNullDevice, FractionsOfFramesAreCarriedOver) {
    plat::ManualClock clock;
    plat::NullAudioDevice device(clock);
    // 22050 frames a second: 22.05 frames per millisecond.
    auto buffer = device.createBuffer(Desc(22050 * 4, 2, 22050));
    buffer->play(true);
    // Reading every millisecond forces a fractional step each time. Dropping the 0.05 frame at
    // each read would give 22000 frames, leaving the cursor at byte 88000 instead of 0.
    for (int i = 0; i < 1000; ++i) {
        clock.Advance(1);
        buffer->playPosition();
    }
    EXPECT_EQ(buffer->playPosition(), 0u) << "one whole second wraps the one-second ring exactly";
}

TEST(AudioNullDevice, WritesOutsideTheBufferAreRefused) {
    plat::ManualClock clock;
    plat::NullAudioDevice device(clock);
    auto buffer = device.createBuffer(Desc(8));
    const uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_TRUE(buffer->write(4, bytes, 4));
    EXPECT_FALSE(buffer->write(6, bytes, 4));
    // An offset past the end is refused even for zero bytes.
    EXPECT_FALSE(buffer->write(9, bytes, 0));
    // The refused write at 6 must not store even the two bytes that would fit.
    EXPECT_EQ(static_cast<plat::NullAudioBuffer*>(buffer.get())->contents(),
              (std::vector<uint8_t>{0, 0, 0, 0, 1, 2, 3, 4}));
}

TEST(AudioNullDevice, KeepsWhatItIsToldAndForgetsBuffersThatGo) {
    plat::ManualClock clock;
    plat::NullAudioDevice device(clock);
    auto a = device.createBuffer(Desc(16));
    {
        auto b = device.createBuffer(Desc(16, 1, 1000, plat::kAudioCtrl3D));
        EXPECT_EQ(device.buffers().size(), 2u);
        b->setVolume(-20000);
        EXPECT_EQ(b->volume(), plat::kAudioVolumeMin);
    }
    // Leaving the scope destroys b, which drops it from the device's list, while createdCount
    // still includes it.
    EXPECT_EQ(device.buffers().size(), 1u);
    EXPECT_EQ(device.createdCount(), 2);
    EXPECT_FALSE(device.createBuffer(Desc(0)));
    device.failCreation(true);
    EXPECT_FALSE(device.createBuffer(Desc(16)));

    auto* lost = static_cast<plat::NullAudioBuffer*>(a.get());
    lost->loseContents();
    EXPECT_TRUE(a->status() & plat::kAudioStatusBufferLost);
    // A lost buffer refuses to play until it is restored.
    EXPECT_FALSE(a->play(false));
    EXPECT_TRUE(a->restore());
    EXPECT_TRUE(a->play(false));
}

TEST(AudioGain, AttenuationInHundredthsOfADecibel) {
    EXPECT_FLOAT_EQ(plat::AttenuationToGain(0), 1.0f);
    // -2000 is -20 dB, and 10^(-20/20) = 0.1.
    EXPECT_NEAR(plat::AttenuationToGain(-2000), 0.1f, 1e-6);
    EXPECT_NEAR(plat::AttenuationToGain(-600), 0.501187f, 1e-5);
    // The bottom of the range is exact silence, not the 0.00001 the formula would give; positive
    // values are held at full gain.
    EXPECT_EQ(plat::AttenuationToGain(-10000), 0.0f);
    EXPECT_EQ(plat::AttenuationToGain(-12000), 0.0f);
    EXPECT_EQ(plat::AttenuationToGain(500), 1.0f);
}

}  // namespace
