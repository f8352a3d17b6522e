#pragma once
// The sample planet as tests and benchmarks start a game on it: the source tree's scenarios, unit
// script and planet put into a scratch folder, the scripts' files read from that folder, the unit
// types run, the scenario factory and the local-game link registered and the shared command
// streams made empty. Everything it sets is put back when it goes, in the order the games need.
// Ready() is false (with Error() naming the step) when a step failed; a gtest fixture asserts on
// it, a benchmark skips.
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "model/history/shared_command_streams.h"
#include "model/links/local_game_link.h"
#include "model/maps/map_description.h"
#include "model/maps/map_file.h"
#include "platform/sys/files.h"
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

namespace qrvtest {

class SamplePlanetGame {
public:
    // content: the source tree's content/ folder; folder: the scratch folder (it must exist).
    SamplePlanetGame(const std::filesystem::path& content, const std::filesystem::path& folder) {
        ready_ = CopyContent(content, folder) && WriteMap(content, folder);
        SetScenarioRoot(folder.string());
        SetMapsFolder((folder / "maps/").string());
        files_ = std::make_unique<ScriptFiles>(folder.string());
        enLuaVM units(false);
        if (ready_ && (units.start() != 1 || RunUnitScript(units) != 1)) Fail("the unit script did not run");
        RegisterScenarioFactory();
        RegisterLocalGameLink();
        EnsureSharedCommandStreams();
        gLocalTurnStream->Reset();
    }
    ~SamplePlanetGame() {
        SetScenarioFactory(nullptr);
        SetLocalGameLink(nullptr);
        ClearRunningScenarioScripts();
        SetScenarioRoot(".");
        SetMapsFolder("./maps/");
        gScriptGame = nullptr;
        DeleteGameLuaVM();
        files_.reset();
    }
    SamplePlanetGame(const SamplePlanetGame&) = delete;
    SamplePlanetGame& operator=(const SamplePlanetGame&) = delete;

    bool Ready() const { return ready_; }
    const std::string& Error() const { return error_; }

private:
    bool CopyContent(const std::filesystem::path& content, const std::filesystem::path& folder) {
        namespace fs = std::filesystem;
        std::error_code ec;
        fs::copy(content / "scenarios", folder / "scenarios", fs::copy_options::recursive, ec);
        if (!ec) fs::create_directories(folder / "scripts", ec);
        if (!ec) fs::create_directories(folder / "maps", ec);
        if (!ec) fs::copy_file(content / "scripts" / "units.lua", folder / "scripts" / "units.lua", ec);
        return !ec || Fail("the sample content could not be copied: " + ec.message());
    }
    bool WriteMap(const std::filesystem::path& content, const std::filesystem::path& folder) {
        const auto description = plat::ReadWholeFile((content / "maps" / "sample_planet.txt").string());
        if (!description) return Fail("the planet's description could not be read");
        XMapDescription map;
        std::string error;
        if (!ParseMapDescription(std::string(description->begin(), description->end()), map, error))
            return Fail("the planet's description was refused: " + error);
        if (!WritePlainMapFile(map, (folder / "maps/sample_planet.map").string()))
            return Fail("the planet's map could not be written");
        return true;
    }
    bool Fail(const std::string& what) {
        ready_ = false;
        if (error_.empty()) error_ = what;
        return false;
    }

    std::unique_ptr<ScriptFiles> files_;
    std::string error_;
    bool ready_ = false;
};

}  // namespace qrvtest
