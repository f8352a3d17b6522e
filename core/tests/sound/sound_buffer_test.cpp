/*
 * Runs enSoundBuffer on a null output whose time moves only when a test or the sleep hook advances
 * the clock, so ends of play, cursor positions and waits are exact. A test loads bytes as one of
 * three kinds, plays them and then inspects the voice that the output made; voices come into being
 * on play, so there is nothing to inspect before it. The age of a voice comes from the global
 * gEngineTime, not from that clock. The music tests add a decoded reference track and compare the
 * ring's contents with slices of it after each refill.
 */
#include "core/sound/sound_buffer.h"

#include <gtest/gtest.h>

#include "core/base/engine_time.h"
#include "core/sound/ogg_file.h"
#include "core/base/result_codes.h"
#include "core/sound/sound_device.h"
#include "core/tests/sound/sound_test_support.h"
#include "core/tests/support/log_capture.h"
#include "platform/audio/null_audio_device.h"

namespace {

using soundtest::CountingPcm;
using soundtest::MakeOgg;
using soundtest::MakeWav;
using soundtest::SampleAt;
using soundtest::WavSpec;

class SoundBufferTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A global that outlives each test; without the reset, start times would depend on which
        // test ran before.
        gEngineTime = 0.0f;
        auto out = std::make_unique<plat::NullAudioDevice>(clock);
        // Taken before the move, since the device owns the output from create() on.
        output = out.get();
        ASSERT_EQ(device.create(std::move(out), 2, 22050, 16), 0);
        // A wait inside the buffer is time passing on the fake clock.
        SetSoundSleep([this](uint32_t ms) {
            // A refill polls the play cursor between sleeps. If the sleep did not advance the
            // clock, the cursor would stand still and the poll would never see it cross.
            clock.Advance(ms);
            sleptMs += ms;
        });
    }
    // The hook captures this fixture, so it must be gone before the fixture is destroyed.
    void TearDown() override { SetSoundSleep({}); }

    // The downcast holds because the fixture's output makes only null buffers. A voice that was
    // let go comes back as null, so check before use.
    plat::NullAudioBuffer* Voice(enSoundBuffer& b, int v) {
        return static_cast<plat::NullAudioBuffer*>(b.voiceBuffer(v));
    }
    // The first channel of each frame holds the frame's own number, which shows which source frame
    // ended up at a given place.
    static std::vector<uint8_t> Wav(uint16_t channels, uint32_t rate, uint32_t frames) {
        WavSpec s;
        s.channels = channels;
        s.rate = rate;
        s.pcm = CountingPcm(frames, channels);
        return MakeWav(s);
    }
    int32_t Load(enSoundBuffer& b, const std::vector<uint8_t>& bytes, int32_t kind) {
        return b.load(bytes.data(), bytes.size(), kind);
    }

    // Declared before device and so destroyed after it, because the output that the device owns
    // runs on this clock.
    plat::ManualClock clock{1000};
    // Sum of all waits; the refill tests read from it how long a refill polled.
    uint32_t sleptMs = 0;
    qrvtest::TempDir dir;
    qrvtest::LogCapture log{dir.str()};
    plat::NullAudioDevice* output = nullptr;
    enSoundDevice device;
};

TEST_F(SoundBufferTest, WithoutADeviceEverySoundIsSilent) {
    const std::vector<uint8_t> wav = Wav(1, 22050, 100);
    enSoundDevice unopened;  // create() never succeeded: no output
    for (enSoundDevice* d : {static_cast<enSoundDevice*>(nullptr), &unopened}) {
        enSoundBuffer b(d);
        // Loading works without an output, since only the bytes are examined; the missing device
        // shows up at play.
        EXPECT_EQ(Load(b, wav, enSoundBuffer::kPositional), 0);
        EXPECT_FALSE(b.hasVoices());
        // Starts at a value play would not choose, so the -1 below proves that play wrote it.
        int32_t voice = 7;
        EXPECT_EQ(b.play(&voice, 0, 0), CO_E_NOTINITIALIZED);
        EXPECT_EQ(voice, -1);
        EXPECT_EQ(b.stop(0), CO_E_NOTINITIALIZED);
        EXPECT_FALSE(b.isPlaying(0));
        // These two return nothing; the check is that they get through without an output.
        b.applyVolume();
        b.refillStream(0);
    }
    EXPECT_EQ(unopened.placeListener(std::array<float, 3>{}.data(), std::array<float, 3>{}.data(),
                                     std::array<float, 3>{}.data()),
              0);
}

TEST_F(SoundBufferTest, OnlyWavAndOggBytesLoad) {
    enSoundBuffer b(&device);
    const std::vector<uint8_t> text = {'I', 'D', '3', 3, 0, 0, 0, 0};
    EXPECT_EQ(Load(b, text, enSoundBuffer::kInterface), E_FAIL);
    EXPECT_FALSE(b.hasVoices());
    int32_t voice;
    EXPECT_EQ(b.play(&voice, 0, 0), CO_E_NOTINITIALIZED);
    std::vector<uint8_t> badWav = Wav(1, 22050, 10);
    // Byte 20 is the low byte of the format tag in the WAV header, where 1 would be plain PCM.
    badWav[20] = 3;  // float samples
    EXPECT_EQ(Load(b, badWav, enSoundBuffer::kInterface), E_FAIL);
    EXPECT_FALSE(b.hasVoices());
    EXPECT_EQ(b.load(nullptr, 0, 0), E_FAIL);

    // The same buffer is loaded again after the failures, so a refused load must not spoil it.
    // Each load sets the number of voices by kind: one for interface sounds and music, three for
    // positional ones.
    EXPECT_EQ(Load(b, Wav(1, 22050, 10), enSoundBuffer::kInterface), 0);
    EXPECT_EQ(b.voiceCount(), 1);
    EXPECT_EQ(Load(b, Wav(1, 22050, 10), enSoundBuffer::kPositional), 0);
    EXPECT_EQ(b.voiceCount(), 3);
    EXPECT_EQ(Load(b, MakeOgg(100, 1, 22050), enSoundBuffer::kMusic), 0);
    EXPECT_EQ(b.voiceCount(), 1);
    EXPECT_EQ(output->createdCount(), 0) << "voices are made on the first play";
}

TEST_F(SoundBufferTest, PositionalWavAtTwiceTheDeviceRatePlaysFromHalfTheBuffer) {
    enSoundBuffer b(&device);
    ASSERT_EQ(Load(b, Wav(2, 44100, 4410), enSoundBuffer::kPositional), 0);
    int32_t voice = -1;
    ASSERT_EQ(b.play(&voice, 0, 0), 0);
    EXPECT_EQ(voice, 0);
    EXPECT_EQ(b.sampleRate(), 22050u);
    // 4410 frames of 4 bytes are 17640 bytes; dropping every second frame leaves 2205 frames, or
    // 8820 bytes.
    EXPECT_EQ(b.bufferLength(), 4410u * 4 / 2);
    plat::NullAudioBuffer* v = Voice(b, 0);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->format().samplesPerSec, 22050u);
    // The mask picks out the four flags that matter here, so other flags may be set without
    // failing the test.
    EXPECT_EQ(v->desc().flags & (plat::kAudioCtrl3D | plat::kAudioMute3DAtMaxDistance |
                                 plat::kAudioCtrlVolume | plat::kAudioLocSoftware),
              plat::kAudioCtrl3D | plat::kAudioMute3DAtMaxDistance | plat::kAudioCtrlVolume |
                  plat::kAudioLocSoftware);
    EXPECT_EQ(v->minDistance(), 150.0f);
    EXPECT_EQ(v->maxDistance(), 1500.0f);
    const std::vector<uint8_t> contents = v->contents();
    // Index f * 2 is the left sample of output frame f, and its value 2 * f names the source frame
    // it was taken from.
    for (uint32_t f = 0; f < 2205; ++f)
        ASSERT_EQ(SampleAt(contents, f * 2), static_cast<int16_t>(2 * f)) << f;
    EXPECT_TRUE(b.isPlaying(0));
    EXPECT_EQ(v->volume(), device.volumes.effectsAttenuation);

    // A rate that is no exact multiple keeps its pitch: 48000 Hz plays at 24000 Hz.
    enSoundBuffer odd(&device);
    // 48000 is more than twice 22050 but still loses only every second frame: 480 frames become
    // 240, or 480 bytes. Labelling them 22050 Hz would lower the pitch.
    ASSERT_EQ(Load(odd, Wav(1, 48000, 480), enSoundBuffer::kPositional), 0);
    ASSERT_EQ(odd.play(&voice, 0, 0), 0);
    EXPECT_EQ(odd.sampleRate(), 24000u);
    EXPECT_EQ(odd.bufferLength(), 480u);
    // Interface sounds and music keep their own rate.
    enSoundBuffer flat(&device);
    ASSERT_EQ(Load(flat, Wav(2, 44100, 441), enSoundBuffer::kInterface), 0);
    ASSERT_EQ(flat.play(&voice, 0, 0), 0);
    EXPECT_EQ(flat.sampleRate(), 44100u);
    EXPECT_EQ(Voice(flat, 0)->desc().flags & plat::kAudioCtrlPan, static_cast<uint32_t>(plat::kAudioCtrlPan));
}

TEST_F(SoundBufferTest, PositionalOggAtTwiceTheDeviceRateIsResampledNotCut) {
    const std::vector<uint8_t> ogg = MakeOgg(44100, 1, 44100);
    std::vector<uint8_t> whole;
    {
        enOggFile f;
        ASSERT_EQ(f.open(ogg.data(), static_cast<uint32_t>(ogg.size())), 0);
        whole.resize(f.dataLength);
        // The reference is read at the stream's own 44100 Hz, so no frame is dropped from it.
        f.read(whole.data(), f.dataLength, nullptr, 44100);
    }
    enSoundBuffer b(&device);
    ASSERT_EQ(Load(b, ogg, enSoundBuffer::kPositional), 0);
    int32_t voice;
    ASSERT_EQ(b.play(&voice, 0, 0), 0);
    EXPECT_EQ(b.sampleRate(), 22050u);
    // One second at 22050 Hz mono is 22050 * 2 = 44100 bytes, half of the 88200 that the stream
    // decodes to.
    EXPECT_EQ(b.bufferLength(), 44100u);
    const std::vector<uint8_t> contents = Voice(b, voice)->contents();
    // The whole second is there at half the frames, not its first half at half speed.
    for (uint32_t f = 0; f < 22050; f += 7) ASSERT_EQ(SampleAt(contents, f), SampleAt(whole, 2 * f)) << f;
}

TEST_F(SoundBufferTest, AFourthPlayReplacesTheVoiceStartedLongestAgo) {
    enSoundBuffer b(&device);
    ASSERT_EQ(Load(b, Wav(1, 22050, 22050), enSoundBuffer::kPositional), 0);
    struct Step {
        float time;
        uint32_t flags;
        int32_t voice;  // chosen
    } steps[] = {
        {1.0f, 0, 0},                  // first voice never made
        {2.0f, 0, 1},                  //
        {3.0f, 0, 2},                  //
        {4.0f, 0, 0},                  // all made: the oldest (1.0)
        {5.0f, 0, 1},                  // then 2.0
        {5.0f, kSoundPlayLooping, 2},  // oldest is 3.0
        {6.0f, 0, 2},                  // a one-shot takes the first voice that loops
        {7.0f, 0, 0},                  // none loops now: the oldest again (4.0)
    };
    // The fake clock never moves here, so no one-shot ends and the choice rests on start times and
    // looping alone. Before the last step the voices started at 4.0, 5.0 and 6.0, so voice 0 is
    // the oldest.
    for (const Step& s : steps) {
        gEngineTime = s.time;
        int32_t voice = -1;
        ASSERT_EQ(b.play(&voice, 0, s.flags), 0) << s.time;
        EXPECT_EQ(voice, s.voice) << s.time;
        EXPECT_EQ(b.startTime(voice), s.time);
    }
    // Equal start times: the later voice is taken.
    enSoundBuffer same(&device);
    ASSERT_EQ(Load(same, Wav(1, 22050, 100), enSoundBuffer::kPositional), 0);
    gEngineTime = 9.0f;
    int32_t voice = -1;
    // The three plays fill voices 0 to 2, all started at 9.0, so the fourth meets a complete tie.
    for (int i = 0; i < 3; ++i) same.play(&voice, 0, 0);
    same.play(&voice, 0, 0);
    EXPECT_EQ(voice, 2);
}

TEST_F(SoundBufferTest, LoopingPlaysCountAndTheLastStopLetsTheVoiceGo) {
    enSoundBuffer b(&device);
    ASSERT_EQ(Load(b, Wav(1, 22050, 2205), enSoundBuffer::kInterface), 0);
    int32_t voice = -1;
    ASSERT_EQ(b.play(&voice, 0, kSoundPlayLooping), 0);
    EXPECT_EQ(b.loopCount(voice), 1);
    EXPECT_EQ(Voice(b, voice)->status(), plat::kAudioStatusPlaying | plat::kAudioStatusLooping);
    ASSERT_EQ(b.stop(voice), 0);
    EXPECT_EQ(b.loopCount(voice), 0);
    // The count went from 1 to 0, so the voice is released and not merely stopped: the output has
    // no buffer left. The next play has to make a new one.
    EXPECT_EQ(b.voiceBuffer(voice), nullptr);
    EXPECT_FALSE(b.isPlaying(voice));
    EXPECT_EQ(output->buffers().size(), 0u);

    // A one-shot plays to its end by the clock.
    ASSERT_EQ(b.play(&voice, 0, 0), 0);
    EXPECT_TRUE(b.isPlaying(voice));
    // 2205 frames at 22050 Hz last 100 ms, so 101 ms is just past the end.
    clock.Advance(101);
    EXPECT_FALSE(b.isPlaying(voice));
    // Indexes outside the voices are answered with false, so callers may pass the -1 of a failed
    // play.
    EXPECT_FALSE(b.isPlaying(-1));
    EXPECT_FALSE(b.isPlaying(5));
}

TEST_F(SoundBufferTest, AFailedVoiceLeavesTheSoundSilent) {
    enSoundBuffer b(&device);
    ASSERT_EQ(Load(b, Wav(1, 22050, 100), enSoundBuffer::kPositional), 0);
    // Makes the output refuse new buffers, so the failure comes from play, where voices are made,
    // and not from load.
    output->failCreation(true);
    int32_t voice;
    EXPECT_EQ(b.play(&voice, 0, 0), E_FAIL);
    // The first failure drops the voices for good. The second play therefore reports a sound that
    // is not initialized instead of trying the output again.
    EXPECT_FALSE(b.hasVoices());
    EXPECT_EQ(b.play(&voice, 0, 0), CO_E_NOTINITIALIZED);
}

TEST_F(SoundBufferTest, EmptySoundLogsItsNameAndPlaysFourBytes) {
    enSoundBuffer b(&device);
    // Nine characters and the terminating zero.
    b.name = std::make_unique<char[]>(10);
    std::strcpy(b.name.get(), "empty.wav");
    ASSERT_EQ(Load(b, Wav(1, 22050, 0), enSoundBuffer::kInterface), 0);
    int32_t voice;
    ASSERT_EQ(b.play(&voice, 0, 0), 0);
    // A length of zero is raised to four bytes, so the output still gets a buffer it can make and
    // play.
    EXPECT_EQ(b.bufferLength(), 4u);
    EXPECT_EQ(log.Count("0 sound length in file empty.wav - "), 1);
}

// The music stream at 22050 Hz: two seconds of ring, gain 0 when its voice is made.
class MusicBufferTest : public SoundBufferTest {
protected:
    // Leaves the track playing with its first two seconds already taken from the decoder, so the
    // next refill goes on at second 2. The same track is decoded separately at full gain into
    // decoded, the reference for the ring.
    void Start(enSoundBuffer& b, uint16_t channels, uint32_t seconds) {
        ogg = MakeOgg(22050 * seconds, channels, 22050, 300.0);
        enOggFile f;
        ASSERT_EQ(f.open(ogg.data(), static_cast<uint32_t>(ogg.size())), 0);
        decoded.resize(f.dataLength);
        f.read(decoded.data(), f.dataLength, nullptr, 22050);
        ASSERT_EQ(Load(b, ogg, enSoundBuffer::kMusic), 0);
        ASSERT_EQ(b.play(&voice, 0, kSoundPlayLooping), 0);
    }
    // Offsets are in bytes, 44100 to a second of mono. The range must lie inside the decoded
    // track, as it is not checked.
    std::vector<uint8_t> Slice(uint32_t from, uint32_t size) {
        return std::vector<uint8_t>(decoded.begin() + from, decoded.begin() + from + size);
    }
    std::vector<uint8_t> ogg;
    std::vector<uint8_t> decoded;
    int32_t voice = -1;
};

TEST_F(MusicBufferTest, RefillWritesTheHalfThePlayCursorLeft) {
    enSoundBuffer b(&device);
    Start(b, 1, 4);
    // Two seconds of mono: 2 * 22050 * 2 bytes. One half of the ring is therefore 44100 bytes, or
    // one second.
    ASSERT_EQ(b.bufferLength(), 88200u);
    plat::NullAudioBuffer* v = Voice(b, voice);
    EXPECT_EQ(v->desc().flags & plat::kAudioCtrlPositionNotify,
              static_cast<uint32_t>(plat::kAudioCtrlPositionNotify));
    EXPECT_EQ(v->status(), plat::kAudioStatusPlaying | plat::kAudioStatusLooping);
    EXPECT_FLOAT_EQ(b.secondsQueued(), 2.0f);
    // Made at gain 0: the first two seconds are silent until the controller's fade-in.
    EXPECT_EQ(v->contents(), std::vector<uint8_t>(88200, 0));

    // Gain is applied as samples are written into the ring, so at 1 the refilled half must match
    // the decoded track byte for byte, while the half already there stays silent.
    b.setGain(1.0f);
    b.refillStream(voice);
    // It polled until the cursor crossed into the second half (one second), then waited 100 ms.
    EXPECT_EQ(sleptMs, 1100u);
    // The count grows by the second just written and does not shrink as sound is played.
    EXPECT_FLOAT_EQ(b.secondsQueued(), 3.0f);
    std::vector<uint8_t> contents = v->contents();
    EXPECT_EQ(std::vector<uint8_t>(contents.begin(), contents.begin() + 44100), Slice(88200, 44100))
        << "seconds 2 to 3 of the track in the first half";

    b.refillStream(voice);
    EXPECT_FLOAT_EQ(b.secondsQueued(), 4.0f);
    contents = v->contents();
    // The cursor has returned to the first half, so second 3 of the track, from byte 3 * 44100 =
    // 132300, goes into the other one.
    EXPECT_EQ(std::vector<uint8_t>(contents.begin() + 44100, contents.end()), Slice(132300, 44100));

    // A looping track starts over at its end, so its repeats are heard.
    b.refillStream(voice);
    // Four seconds are used up by now: two in the first fill and one in each refill. This refill
    // must take its data from the start of the track.
    contents = v->contents();
    EXPECT_EQ(std::vector<uint8_t>(contents.begin(), contents.begin() + 44100), Slice(0, 44100));
}

TEST_F(MusicBufferTest, RefillOfAStoppedOrMissingVoiceReturnsAtOnce) {
    enSoundBuffer b(&device);
    Start(b, 1, 4);
    device.volumes.musicAttenuation = -10000;
    // Full silence stops a music voice, which is how the refill below comes to find it stopped.
    b.applyVolume();
    const float queued = b.secondsQueued();
    b.refillStream(voice);
    EXPECT_EQ(sleptMs, 100u) << "one poll finds the voice stopped";
    EXPECT_EQ(b.secondsQueued(), queued);
    // Music has a single voice, so index 3 does not exist; the call still waits its 100 ms once
    // before it returns.
    b.refillStream(3);
    EXPECT_EQ(sleptMs, 200u);
    // Not a music stream: nothing to refill.
    enSoundBuffer effect(&device);
    ASSERT_EQ(Load(effect, Wav(1, 22050, 100), enSoundBuffer::kInterface), 0);
    // The kind is checked before any wait, so the total stays at 200.
    effect.refillStream(0);
    EXPECT_EQ(sleptMs, 200u);
}

TEST_F(MusicBufferTest, SilenceStopsTheMusicVoiceAndARaiseRestartsItLooping) {
    enSoundBuffer b(&device);
    Start(b, 2, 3);
    plat::NullAudioBuffer* v = Voice(b, voice);
    device.volumes.musicAttenuation = -10000;
    b.applyVolume();
    EXPECT_EQ(v->status(), 0u);
    EXPECT_EQ(v->volume(), -10000);
    // Half volume becomes an attenuation of -865, and leaving full silence is what starts the
    // voice again.
    device.volumes.setMusic(0.5f);
    b.applyVolume();
    EXPECT_EQ(v->status(), plat::kAudioStatusPlaying | plat::kAudioStatusLooping);
    EXPECT_EQ(v->volume(), -865);
    // Other kinds take their own attenuation and are not started by it.
    enSoundBuffer flat(&device);
    ASSERT_EQ(Load(flat, Wav(1, 22050, 100), enSoundBuffer::kInterface), 0);
    ASSERT_EQ(flat.play(&voice, 0, 0), 0);
    // Stops the voice but keeps it, unlike the last stop of a looping one, so its volume can still
    // be read below.
    flat.stopAll();
    device.volumes.interfaceAttenuation = -300;
    flat.applyVolume();
    EXPECT_EQ(Voice(flat, 0)->volume(), -300);
    EXPECT_EQ(Voice(flat, 0)->status(), 0u);
    // The refresh writes each volume back with its lowest bit flipped.
    flat.refresh();
    // -300 is even, so setting its lowest bit gives -299, and the next refresh clears it again.
    // Repeated refreshes thus never drift more than one step away.
    EXPECT_EQ(Voice(flat, 0)->volume(), -299);
    flat.refresh();
    EXPECT_EQ(Voice(flat, 0)->volume(), -300);
}

// A second holds rate * channels * 2 / 4 groups of four bytes: 11025 in mono, 22050 in stereo. The
// step is the change of gain divided by the groups in the fade, so a mono fade from 1 to 0 over 4
// s moves by -1 / 44100.
struct FadeCase {
    uint16_t channels;
    float from;
    float target;
    float seconds;
    float step;        // per four bytes written
    uint32_t reached;  // four-byte groups written until the gain is the target
};

// GoogleTest finds this by its name and argument type, so it must stay in the namespace of
// FadeCase; otherwise a failed case is shown as raw bytes.
void PrintTo(const FadeCase& c, std::ostream* os) {
    *os << c.channels << " channel(s), " << c.from << " to " << c.target << " over " << c.seconds << " s";
}

// The base fixture is already a Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class MusicFadeTest : public MusicBufferTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(MusicFadeTest, GainMovesPerFourBytesAndEndsExactlyAtTheTarget) {
    const FadeCase c = GetParam();
    enSoundBuffer b(&device);
    Start(b, c.channels, 4);
    // The voice was made at gain 0, so the starting gain has to be set before the fade, which
    // measures its step from the current gain.
    b.setGain(c.from);
    b.startFade(this, c.target, c.seconds);
    EXPECT_NEAR(b.fadeStep(), c.step, 1e-9);
    // The owner is only compared as an address here; any distinct pointer would serve.
    EXPECT_EQ(b.fadeOwner(), this);
    EXPECT_TRUE(b.fading());
    b.refillStream(voice);
    // One refill writes one second.
    const uint32_t groups = 22050 * c.channels * 2 / 4;
    if (c.reached <= groups) {
        EXPECT_FALSE(b.fading());
        // Compared exactly, because the last step has to land on the target itself and not on a
        // sum of rounded steps.
        EXPECT_EQ(b.gain(), c.target);
    } else {
        EXPECT_TRUE(b.fading());
        // The mono fade-out has done 11025 of its 44100 groups and stands near 0.75. The tolerance
        // covers the rounding of thousands of added steps.
        EXPECT_NEAR(b.gain(), c.from + c.step * groups, 1e-3);
    }
    // The samples follow the gain: the first group is at the starting gain, truncated to zero.
    const std::vector<uint8_t> contents = Voice(b, voice)->contents();
    // The refill wrote the track's third second (after the ring's first two) into the first half.
    const int16_t first = SampleAt(decoded, b.bufferLength() / 2);
    EXPECT_EQ(SampleAt(contents, 0), static_cast<int16_t>(static_cast<float>(first) * c.from));
}

// Two cases end with the very last group of the refill, one ends halfway through it and one is
// still fading, so both branches of the test and the exact boundary are covered.
INSTANTIATE_TEST_SUITE_P(
    Fades, MusicFadeTest,
    ::testing::Values(
        // 0 to 1 over 1 s of mono 22050 Hz: 2 / 22050 = 0.0000907 per four bytes, done after the
        // 11025 groups of that second.
        FadeCase{1, 0.0f, 1.0f, 1.0f, 2.0f / 22050.0f, 11025},
        // The same second of stereo holds twice the groups: half the step, still one second.
        FadeCase{2, 0.0f, 1.0f, 1.0f, 1.0f / 22050.0f, 22050},
        // Fade-out over four seconds: not done after one.
        FadeCase{1, 1.0f, 0.0f, 4.0f, -2.0f / (4.0f * 22050.0f), 44100},
        FadeCase{2, 0.8f, 0.2f, 0.5f, -0.6f / (0.5f * 22050.0f), 11025}));

TEST_F(MusicBufferTest, FadesWithoutTimeOrChangeSetTheGainAtOnce) {
    enSoundBuffer b(&device);
    Start(b, 1, 3);
    // A fade of no length has no groups to spread the change over, so the gain jumps straight to
    // the target.
    b.startFade(nullptr, 0.7f, 0.0f);
    EXPECT_FALSE(b.fading());
    EXPECT_EQ(b.gain(), 0.7f);
    // The gain already is 0.7, so there is nothing to fade, however long the time given.
    b.startFade(nullptr, 0.7f, 2.0f);
    EXPECT_FALSE(b.fading());
    b.startFade(nullptr, 0.2f, 2.0f);
    // Setting the gain directly cancels the fade just begun; otherwise the next refill would go on
    // moving it towards 0.2.
    b.setGain(0.5f);
    EXPECT_FALSE(b.fading());
    EXPECT_EQ(b.gain(), 0.5f);
}

TEST_F(SoundBufferTest, KindChangeKeepsTheBytes) {
    enSoundBuffer b(&device);
    // The byte vector is a temporary that is gone after this line, so the change of kind must work
    // from what the buffer itself holds.
    ASSERT_EQ(Load(b, MakeOgg(2205, 1, 22050), enSoundBuffer::kPositional), 0);
    ASSERT_EQ(b.setKind(enSoundBuffer::kMusic), 0);
    EXPECT_EQ(b.kind(), enSoundBuffer::kMusic);
    EXPECT_EQ(b.voiceCount(), 1);
    // 2205 frames at 22050 Hz are a tenth of a second, unchanged by the new kind.
    EXPECT_NEAR(b.duration(), 0.1f, 1e-6);
}

TEST_F(SoundBufferTest, RewindAllAndPositions) {
    enSoundBuffer b(&device);
    ASSERT_EQ(Load(b, Wav(1, 22050, 22050), enSoundBuffer::kPositional), 0);
    int32_t voice;
    ASSERT_EQ(b.play(&voice, 0, 0), 0);
    // A tenth of the one-second sound, so the voice is still playing and its cursor has left zero
    // before the rewind.
    clock.Advance(100);
    EXPECT_GT(Voice(b, voice)->playPosition(), 0u);
    b.rewindAll();
    EXPECT_EQ(Voice(b, voice)->playPosition(), 0u);
    b.setVoicePosition(voice, {1.0f, 2.0f, 3.0f});
    EXPECT_EQ(Voice(b, voice)->position().z, 3.0f);
    b.stopAll();
    EXPECT_FALSE(b.isPlaying(voice));
}

}  // namespace
