#pragma once
// The sample hot-seat game as the screen tests play it: the source tree's scenarios, unit script
// and planet copied into the test's folder, the scenario factory and the local-game link
// registered, and the game built by StartLocalGame from "hotseat.scl". Each test makes its own
// screen from the built games.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ingame/tests/ingame_test_support.h"
#include "model/game_data.h"
#include "model/games/local_game.h"
#include "model/history/shared_command_streams.h"
#include "model/links/local_game_link.h"
#include "model/maps/map_description.h"
#include "model/maps/map_file.h"
#include "platform/sys/files.h"
#include "platform/tests/source_tree.h"
#include "script/host/lua_vm.h"
#include "script/host/script_hosts.h"
#include "script/scenario/lua_script_parser.h"
#include "script/scenario/running_scenario_scripts.h"
#include "script/scenario/scenario_events.h"
#include "script/scenario/scenario_factory.h"
#include "script/scenario/scenario_local_game_link.h"
#include "script/scenario/scenario_paths.h"
#include "script/scenario/unit_script.h"
#include "script/tests/script_test_support.h"

namespace ingametest {

class SampleHotSeatFixture : public ScreenFixture {
protected:
    // The content and registrations the game needs; call from SetUp before StartSampleGame.
    void PrepareSampleGame() {
        const std::filesystem::path content = qrvtest::SourcePath("content/scripts") / "..";
        std::filesystem::copy(content / "scenarios", dir.path() / "scenarios",
                              std::filesystem::copy_options::recursive);
        std::filesystem::create_directories(dir.path() / "scripts");
        std::filesystem::copy_file(content / "scripts" / "units.lua", dir.path() / "scripts" / "units.lua");
        std::filesystem::create_directories(dir.path() / "maps");
        SetScenarioRoot(dir.str());
        SetMapsFolder(dir / "maps/");
        const auto description = plat::ReadWholeFile((content / "maps" / "sample_planet.txt").string());
        ASSERT_TRUE(description);
        XMapDescription map;
        std::string error;
        ASSERT_TRUE(ParseMapDescription(std::string(description->begin(), description->end()), map, error))
            << error;
        ASSERT_TRUE(WritePlainMapFile(map, dir / "maps/sample_planet.map"));
        files = std::make_unique<ScriptFiles>(dir.str());
        enLuaVM units(false);
        ASSERT_EQ(units.start(), 1);
        ASSERT_EQ(RunUnitScript(units), 1);
        RegisterScenarioFactory();
        RegisterLocalGameLink();
        EnsureSharedCommandStreams();
        gLocalTurnStream->Reset();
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
    void ReleaseSampleGame() {
        SetScenarioFactory(nullptr);
        SetLocalGameLink(nullptr);
        ClearRunningScenarioScripts();
        SetScenarioRoot(".");
        SetMapsFolder("./maps/");
        gScriptGame = nullptr;
        DeleteGameLuaVM();
        files.reset();
    }

    std::unique_ptr<ScriptFiles> files;
};

}  // namespace ingametest
