// The sound effect on the null audio device: play, loop, follow the owner past 20 units, end after
// its voice, stop on destroy, stop only once, the bank's UID, fades, and the links the music
// controller drives.
#include "scene/effects/sound_effect.h"

#include <gtest/gtest.h>

#include "core/base/engine_time.h"
#include "core/sound/sound_buffer.h"
#include "core/sound/sound_device.h"
#include "core/tests/sound/sound_test_support.h"
#include "platform/audio/null_audio_device.h"
#include "scene/effects/sound_effect_links.h"
#include "scene/tests/scene_test_support.h"

namespace {

using scenetest::TestEffect;

class SoundEffectTest : public scenetest::SceneTest {
protected:
    SoundEffectTest() {
        // The engine time is a global, so it is set back here; otherwise a test would start at
        // whatever time the one before it left.
        gEngineTime = 0.0f;
        auto out = std::make_unique<plat::NullAudioDevice>(clock);
        // The raw pointer is taken before the move, because out is empty once the device has the
        // output.
        output = out.get();
        device.create(std::move(out), 2, 22050, 16);
    }

    // A buffer of a one-second mono sound (22050 frames) in the given mode.
    enSoundBuffer* Buffer(int32_t kind, uint32_t frames = 22050) {
        // The caller gets one reference, and enSoundEffect::create takes it over. A test that
        // looks at the buffer after its effect is gone must therefore call AddRef first and
        // Release at the end.
        soundtest::WavSpec spec;
        spec.channels = 1;
        spec.rate = 22050;
        // 22050 frames at 22050 a second last 1 second, the length that the clock steps in the
        // tests below are chosen around.
        spec.pcm = soundtest::CountingPcm(frames, 1);
        const std::vector<uint8_t> wav = soundtest::MakeWav(spec);
        auto* buffer = new enSoundBuffer(&device);
        EXPECT_EQ(buffer->load(wav.data(), wav.size(), kind), 0);
        return buffer;
    }
    plat::NullAudioBuffer* Voice(enSoundBuffer& b, int32_t v) {
        // The cast holds because the fixture's device was created on a NullAudioDevice, whose
        // voices are of this type.
        return static_cast<plat::NullAudioBuffer*>(b.voiceBuffer(v));
    }

    // Declared before the device so that it is destroyed after it: the null output reads its time
    // from this clock. Advance counts in milliseconds.
    plat::ManualClock clock{1000};
    plat::NullAudioDevice* output = nullptr;
    enSoundDevice device;
};

TEST_F(SoundEffectTest, CreationPlaysTheVoiceAndCarriesTheBanksUid) {
    enSoundBuffer* buffer = Buffer(enSoundBuffer::kInterface);
    buffer->AddRef();
    enSoundEffect* sound = enSoundEffect::create(buffer, enSoundBuffer::kInterface, nullptr, 0, 0, 412);
    EXPECT_EQ(sound->uid, -65281);
    EXPECT_EQ(sound->effectKind, 412);
    EXPECT_EQ(sound->playing, 1);
    EXPECT_EQ(sound->loop, 0);
    EXPECT_TRUE(buffer->isPlaying(sound->voice));
    EXPECT_TRUE(sound->isPlaying());
    // An update answers 0 while the voice still plays; kFinished is the answer that ends the
    // effect.
    EXPECT_EQ(sound->update(0.1f), 0u);
    sound->Release();
    // A one-shot without the stop-on-destroy flag plays on after its effect is gone.
    EXPECT_TRUE(buffer->isPlaying(0));
    buffer->Release();
}

TEST_F(SoundEffectTest, AOneShotSampleEndsItsEffectOnTheFirstUpdateAfterTheVoice) {
    enSoundEffect* sound = enSoundEffect::create(Buffer(enSoundBuffer::kInterface), 1, nullptr, 0, 0, 1);
    // The voice runs on the manual clock. At 900 ms it has 100 ms left; 200 ms more makes 1100,
    // past its 1000. isPlaying turns false on the clock alone, before the update that reports the
    // end.
    clock.Advance(900);
    EXPECT_EQ(sound->update(0.9f), 0u);
    clock.Advance(200);
    EXPECT_FALSE(sound->isPlaying());
    EXPECT_EQ(sound->update(0.2f), enTransform::kFinished);
    sound->Release();
}

TEST_F(SoundEffectTest, LoopFlagsAndStopOnDestroy) {
    struct Case {
        int32_t stopOnDestroy;
        int32_t loopValue;
        bool voiceLoops;
        bool stoppedOnDestroy;
    };
    const Case cases[] = {
        {0, 0, false, false},  // a one-shot plays to its end
        {1, 0, false, true},   // the stop-on-destroy flag
        {0, 1, true, true},    // the loop flag alone suffices
        {0, 2, false, true},   // a loop value without bit 0: flagged, the voice does not loop
    };
    for (const Case& c : cases) {
        // Names the failing row as two digits: loop value 2 with stop flag 0 shows as 20.
        SCOPED_TRACE(c.loopValue * 10 + c.stopOnDestroy);
        enSoundBuffer* buffer = Buffer(enSoundBuffer::kInterface);
        buffer->AddRef();
        enSoundEffect* sound = enSoundEffect::create(buffer, enSoundBuffer::kInterface, nullptr,
                                                     c.stopOnDestroy, c.loopValue, 5);
        // A loop value other than 0 is stored as 1, so value 2 sets the effect's loop field
        // although its voice does not loop.
        EXPECT_EQ(sound->loop, c.loopValue != 0 ? 1 : 0);
        // A looping voice wraps and plays on past its one second; a one-shot has ended.
        clock.Advance(1500);
        EXPECT_EQ(buffer->isPlaying(sound->voice), c.voiceLoops);
        EXPECT_EQ(sound->update(1.5f), c.voiceLoops ? 0u : enTransform::kFinished);
        sound->Release();
        buffer->Release();

        // Destroyed while its voice plays.
        buffer = Buffer(enSoundBuffer::kInterface);
        buffer->AddRef();
        sound = enSoundEffect::create(buffer, enSoundBuffer::kInterface, nullptr, c.stopOnDestroy,
                                      c.loopValue, 5);
        // Without a playing voice the check after the release would pass for the wrong reason, so
        // the test ends here if there is none.
        ASSERT_TRUE(buffer->isPlaying(sound->voice));
        sound->Release();
        // The effect may be gone, so its voice field cannot be read; a fresh buffer's first voice
        // is number 0.
        EXPECT_EQ(buffer->isPlaying(0), !c.stoppedOnDestroy);
        buffer->Release();
    }
}

TEST_F(SoundEffectTest, StopSoundEndsTheEffectAndDestructionDoesNotStopAgain) {
    for (int32_t kind : {enSoundBuffer::kPositional, enSoundBuffer::kInterface}) {
        SCOPED_TRACE(kind);
        enSoundBuffer* buffer = Buffer(kind);
        buffer->AddRef();
        enSoundEffect* sound = enSoundEffect::create(buffer, kind, nullptr, 1, 1, 5);
        // Kept apart because the effect is released before the last check on this voice.
        const int32_t voice = sound->voice;
        sound->stopSound();
        EXPECT_EQ(sound->playing, 0);
        EXPECT_FALSE(sound->isPlaying());
        // Both flags are 1, so destruction would normally stop the voice. The count taken after
        // stopSound must be the same after the release, which shows that the cleared playing field
        // holds back a second stop.
        const int32_t loopsAfterStop = buffer->loopCount(voice);
        EXPECT_EQ(sound->update(0.1f), enTransform::kFinished);
        sound->Release();
        EXPECT_EQ(buffer->loopCount(voice), loopsAfterStop);
        buffer->Release();
    }
}

TEST_F(SoundEffectTest, TheVoiceFollowsItsOwnerOnlyPastTwentyUnits) {
    auto* owner = new TestEffect(1);
    owner->setLocalPosition(100, 0, 0);
    enSoundBuffer* buffer = Buffer(enSoundBuffer::kPositional);
    buffer->AddRef();
    enSoundEffect* sound = enSoundEffect::create(buffer, enSoundBuffer::kPositional, owner, 0, 1, 7);
    plat::NullAudioBuffer* voice = Voice(*buffer, sound->voice);
    ASSERT_NE(voice, nullptr);
    EXPECT_FLOAT_EQ(voice->position().x, 100.0f);

    // The distance is measured from the position last given to the voice, not from the last
    // update. Moves to 115 and 120 are 15 and 20 from 100 and leave it alone; (121, 0, 5) is about
    // 21.6 away and is passed on, though it is a short step from 120.
    owner->setLocalPosition(115, 0, 0);
    EXPECT_EQ(sound->update(0.1f), 0u);
    EXPECT_FLOAT_EQ(voice->position().x, 100.0f);
    owner->setLocalPosition(120, 0, 0);  // exactly 20: not more than 20
    sound->update(0.1f);
    EXPECT_FLOAT_EQ(voice->position().x, 100.0f);
    owner->setLocalPosition(121, 0, 5);
    sound->update(0.1f);
    EXPECT_FLOAT_EQ(voice->position().x, 121.0f);
    EXPECT_FLOAT_EQ(voice->position().z, 5.0f);
    scenetest::ExpectVecNear(sound->lastPosition, {121, 0, 5});

    sound->Release();
    owner->Release();
    buffer->Release();
}

TEST_F(SoundEffectTest, WithoutABufferTheEffectIsSilentAndFinishes) {
    // With a null buffer there is no voice: the first update finishes the effect, and the fade and
    // refill calls must return without touching a buffer.
    enSoundEffect* sound = enSoundEffect::create(nullptr, 1, nullptr, 1, 1, 5);
    EXPECT_EQ(sound->update(0.1f), enTransform::kFinished);
    sound->fadeVolume(0.0f, 1.0f);
    sound->refillVoiceStream();
    sound->Release();
}

TEST_F(SoundEffectTest, LinksFadeAndReportThroughTheEffect) {
    enSoundBuffer* buffer = Buffer(enSoundBuffer::kInterface);
    buffer->AddRef();
    enSoundEffect* sound = enSoundEffect::create(buffer, 1, nullptr, 1, 0, 797);
    // The link takes over one reference and releases it at the end of its scope. The count goes
    // from 1 to 2 here and back to 1 there, so the effect can still be read afterwards.
    sound->AddRef();
    {
        enSoundEffectHandle link(sound);
        EXPECT_TRUE(link.isPlaying());
        EXPECT_TRUE(link.hasVoices());
        EXPECT_NEAR(link.duration(), 1.0f, 1e-3f);
        EXPECT_EQ(link.kind(), 797);
        link.setKind(798);
        EXPECT_EQ(sound->effectKind, 798);
        link.fadeVolume(0.25f, 2.0f);
        // The fade is kept in the buffer, with the effect entered as its owner.
        EXPECT_TRUE(buffer->fading());
        EXPECT_FLOAT_EQ(buffer->fadeTarget(), 0.25f);
        EXPECT_EQ(buffer->fadeOwner(), sound);
    }
    // The link gave its reference back; the test's own is the last.
    EXPECT_EQ(sound->refCount, 1u);
    sound->Release();
    // The stop flag was 1, so the last release also stopped the voice.
    EXPECT_FALSE(buffer->isPlaying(0));
    buffer->Release();
}

TEST_F(SoundEffectTest, TheFactoryMakesLinksOnlyOfSounds) {
    enSceneSoundEffects effects;
    // The fake bank makes plain effects, which are no sounds.
    EXPECT_EQ(effects.createEffect(412), nullptr);
    EXPECT_EQ(effects.createFromTemplate(798, "music.ogg"), nullptr);
    // With no factory set, the answer is the same null as for an effect of the wrong type.
    SetSceneEffectsFactory(nullptr);
    EXPECT_EQ(effects.createEffect(412), nullptr);
}

}  // namespace
