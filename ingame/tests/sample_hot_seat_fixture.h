#pragma once
// The sample hot-seat game as the screen tests play it: the source tree's scenarios, unit script
// and planet copied into the test's folder, the scenario factory and the local-game link
// registered, and the game built by StartLocalGame from "hotseat.scl". Each test makes its own
// screen from the built games.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "ingame/tests/ingame_test_support.h"
#include "model/game_data.h"
#include "model/games/local_game.h"
#include "model/history/shared_command_streams.h"
#include "platform/tests/source_tree.h"
#include "script/tests/sample_planet_game.h"

namespace ingametest {

class SampleHotSeatFixture : public ScreenFixture {
protected:
    // The content and registrations the game needs; call from SetUp before StartSampleGame.
    void PrepareSampleGame() {
        planet = std::make_unique<qrvtest::SamplePlanetGame>(qrvtest::SourcePath("content"), dir.path());
        ASSERT_TRUE(planet->Ready()) << planet->Error();
    }

    // Side 1's game and the other side's copy; game stays null when the scenario cannot be built.
    void StartSampleGame(std::unique_ptr<XGameData>& game, std::unique_ptr<XGameData>& other) {
        XLocalGameOptions options;
        options.modeFlags = kModeHotSeat;
        options.localFaction = 1;
        ASSERT_TRUE(StartLocalGame(game, other, "hotseat.scl", options));
        ASSERT_TRUE(game && game->IsReady());
    }

    // Undoes PrepareSampleGame once the screen has been closed.
    void ReleaseSampleGame() { planet.reset(); }

    std::unique_ptr<qrvtest::SamplePlanetGame> planet;
};

}  // namespace ingametest
