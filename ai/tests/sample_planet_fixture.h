#pragma once
// The sample content as the computer player meets it: the source tree's scenarios, unit script and
// planet copied into the test's folder, the scenario factory, the local-game link and the real
// computer player registered, the computer-against-computer run rooted in the folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ai/strategy/ai_install.h"
#include "core/base/texts/text_table.h"
#include "core/base/user_data/settings.h"
#include "core/tests/support/log_capture.h"
#include "model/games/ai_vs_ai.h"
#include "model/history/shared_command_streams.h"
#include "model/links/local_game_link.h"
#include "model/maps/map_description.h"
#include "model/maps/map_file.h"
#include "model/units/unit_desc.h"
#include "platform/sys/files.h"
#include "platform/tests/source_tree.h"
#include "script/host/lua_vm.h"
#include "script/host/script_hosts.h"
#include "script/scenario/running_scenario_scripts.h"
#include "script/scenario/scenario_events.h"
#include "script/scenario/scenario_factory.h"
#include "script/scenario/scenario_local_game_link.h"
#include "script/scenario/scenario_paths.h"
#include "script/scenario/unit_script.h"
#include "script/tests/script_test_support.h"

namespace aitest {

// The computer-against-computer scenario of the sample content (a deathmatch on the planet).
inline constexpr const char* kDeathmatch = "scenarios/net/deathmatch.scl";
inline constexpr int32_t kDeathmatchMode = 4;

class SamplePlanet {
public:
    explicit SamplePlanet(const qrvtest::TempDir& dir) : dir_(dir), savedSettings_(GetSettingsPath()) {
        const std::filesystem::path content = qrvtest::SourcePath("content/scripts") / "..";
        std::filesystem::copy(content / "scenarios", dir.path() / "scenarios",
                              std::filesystem::copy_options::recursive);
        std::filesystem::create_directories(dir.path() / "scripts");
        std::filesystem::copy_file(content / "scripts" / "units.lua", dir.path() / "scripts" / "units.lua");
        std::filesystem::create_directories(dir.path() / "maps");
        SetSettingsPath(dir.str() + "/settings.ini");
        ClearSettingsCache();
        SetScenarioRoot(dir.str());
        SetMapsFolder(dir / "maps/");
        const auto description = plat::ReadWholeFile((content / "maps" / "sample_planet.txt").string());
        XMapDescription map;
        std::string error;
        ready = description &&
                ParseMapDescription(std::string(description->begin(), description->end()), map, error) &&
                WritePlainMapFile(map, dir / "maps/sample_planet.map");
        files_ = std::make_unique<ScriptFiles>(dir.str());
        enLuaVM units(false);
        ready = ready && units.start() == 1 && RunUnitScript(units) == 1;
        gTextTable["ai"] = L"Computer";
        gTextTable["default_pl1name"] = L"Red player";
        gTextTable["default_pl2name"] = L"Green player";
        RegisterScenarioFactory();
        RegisterLocalGameLink();
        InstallComputerPlayer();
        SetAiVsAiRoot(dir.str());
        EnsureSharedCommandStreams();
        gLocalTurnStream->Reset();
    }
    ~SamplePlanet() {
        SetAiVsAiRoot(".");
        UninstallComputerPlayer();
        SetScenarioFactory(nullptr);
        SetLocalGameLink(nullptr);
        ClearRunningScenarioScripts();
        DeleteGameLuaVM();
        files_.reset();
        SetScenarioRoot(".");
        SetMapsFolder("./maps/");
        gTextTable.erase("ai");
        gTextTable.erase("default_pl1name");
        gTextTable.erase("default_pl2name");
        ResetUnitDescs();
        SetSettingsPath(savedSettings_);
        ClearSettingsCache();
    }
    SamplePlanet(const SamplePlanet&) = delete;
    SamplePlanet& operator=(const SamplePlanet&) = delete;

    bool ready = false;

private:
    const qrvtest::TempDir& dir_;
    std::string savedSettings_;
    std::unique_ptr<ScriptFiles> files_;
};

// A test on the sample planet in a folder of its own, its log captured there.
class SamplePlanetTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(planet.ready); }
    qrvtest::TempDir dir;
    qrvtest::LogCapture log{dir.str()};
    SamplePlanet planet{dir};
};

}  // namespace aitest
