// The in-game sounds as the product plays them through the engine's music controller: one track
// repeated replaces the whole playlist and keeps its repeat count; without a controller nothing
// is played and nothing breaks.
#include "ingame/pipeline/ingame_sounds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/sound/sound_controller.h"
#include "core/tests/sound/quiet_music_controller.h"

namespace {

TEST(IngameSoundsTest, ARepeatedTrackReplacesThePlaylistWithItsRepeatCount) {
    SetIngameSounds(nullptr);
    enSoundController controller(std::make_unique<soundtest::NoEffects>(), soundtest::EndingHooks());
    ASSERT_EQ(gSoundController, &controller);
    XIngameSounds& sounds = GetIngameSounds();
    ASSERT_TRUE(sounds.HasController());
    for (const int32_t repeats : {1, 3, 1000000}) {
        SCOPED_TRACE(repeats);
        sounds.SetPlaylist({"a.ogg", "b.ogg", "c.ogg"}, false);
        ASSERT_EQ(controller.playlist().size(), 3u);
        sounds.PlayRepeatedTrack("intro.ogg", repeats);
        ASSERT_EQ(controller.playlist().size(), 1u);
        EXPECT_EQ(controller.playlist()[0].name, "intro.ogg");
        EXPECT_EQ(controller.playlist()[0].repeatCount, repeats);
        EXPECT_EQ(controller.cursor(), 0u);
    }
    // A playlist's own tracks play once each.
    sounds.SetPlaylist({"a.ogg", "b.ogg"}, false);
    for (const enPlaylistEntry& entry : controller.playlist()) EXPECT_EQ(entry.repeatCount, 1) << entry.name;
}

TEST(IngameSoundsTest, WithoutAControllerNothingPlays) {
    SetIngameSounds(nullptr);
    ASSERT_EQ(gSoundController, nullptr);
    XIngameSounds& sounds = GetIngameSounds();
    EXPECT_FALSE(sounds.HasController());
    sounds.PlayRepeatedTrack("intro.ogg", 3);
    sounds.SetPlaylist({"a.ogg"}, true);
    EXPECT_FALSE(sounds.IsQueued(1));
    EXPECT_EQ(gSoundController, nullptr);
}

}  // namespace
