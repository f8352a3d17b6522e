// The victory screen's music as the engine plays it: the victory or defeat track replaces the whole
// playlist and is the one played; the playlist can be cleared; without a controller nothing plays
// and nothing breaks.
#include "frontend/game_end/game_end_engine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/sound/sound_controller.h"
#include "core/tests/sound/quiet_music_controller.h"

namespace {

TEST(GameEndEngineTest, TheTrackReplacesThePlaylistAndClearingEmptiesIt) {
    SetGameEndEngine(nullptr);
    enSoundController controller(std::make_unique<soundtest::NoEffects>(), soundtest::EndingHooks());
    ASSERT_EQ(gSoundController, &controller);
    XGameEndEngine& engine = GetGameEndEngine();
    for (const char* track : {"victory.ogg", "defeat.ogg"}) {
        SCOPED_TRACE(track);
        controller.appendEntry("a.ogg", 1);
        controller.appendEntry("b.ogg", 2);
        engine.PlayOnlyTrack(track);
        ASSERT_EQ(controller.playlist().size(), 1u);
        EXPECT_EQ(controller.playlist()[0].name, track);
        EXPECT_EQ(controller.playlist()[0].repeatCount, 1);
        EXPECT_EQ(controller.cursor(), 0u);
        engine.ClearPlaylist();
        EXPECT_TRUE(controller.playlist().empty());
    }
}

TEST(GameEndEngineTest, WithoutAControllerNothingPlays) {
    SetGameEndEngine(nullptr);
    ASSERT_EQ(gSoundController, nullptr);
    XGameEndEngine& engine = GetGameEndEngine();
    engine.PlayOnlyTrack("victory.ogg");
    engine.ClearPlaylist();
    EXPECT_EQ(gSoundController, nullptr);
}

}  // namespace
