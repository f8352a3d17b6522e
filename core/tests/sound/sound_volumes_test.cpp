/*
 * Checks how volumes from 0 to 1 become attenuations and that the setters store both.
 */
#include "core/sound/sound_volumes.h"

#include <gtest/gtest.h>

#include "core/tests/support/log_capture.h"

namespace {

TEST(SoundVolumes, VolumeToAttenuation) {
    struct Case {
        float volume;
        int32_t attenuation;
    } cases[] = {
        {1.0f, 0}, {0.5f, -865}, {0.0f, -10000}, {-0.5f, -10000}, {2.0f, 0}, {0.4f, -1124}, {0.6f, -646},
    };
    for (const Case& c : cases) EXPECT_EQ(VolumeToAttenuation(c.volume), c.attenuation) << c.volume;
}

TEST(SoundVolumes, SettersKeepVolumeAndAttenuationTogether) {
    qrvtest::TempDir dir;
    qrvtest::LogCapture log(dir.str(), 1 | 2 | 4 | 8);
    enSoundVolumes v;
    EXPECT_EQ(v.musicAttenuation, VolumeToAttenuation(0.4f));
    v.setMusic(0.5f);
    v.setEffects(0.0f);
    v.setInterface(1.0f);
    EXPECT_EQ(v.music, 0.5f);
    EXPECT_EQ(v.musicAttenuation, -865);
    EXPECT_EQ(v.effectsAttenuation, -10000);
    EXPECT_EQ(v.interfaceAttenuation, 0);
    // The log shows the volume as a percentage, so 0.5 appears as 50.
    EXPECT_EQ(log.Count("SetfMusicVolume(50)"), 1);
}

}  // namespace
