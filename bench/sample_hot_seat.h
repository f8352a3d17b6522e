#pragma once
// The sample hot-seat game for the benchmarks that play turns: the source tree's scenarios, unit
// script and planet put into a scratch folder, the scenario factory and the local-game link
// registered, and each game pair built by the model's own StartLocalGame from "hotseat.scl", as
// the program starts a hot-seat game.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "bench/source_root.h"
#include "model/game_data.h"
#include "model/games/local_game.h"
#include "model/history/shared_command_streams.h"
#include "model/links/local_game_link.h"
#include "model/links/scenario_link.h"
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

namespace qrvbench {

class SampleHotSeat {
public:
    SampleHotSeat() {
        folder_ =
            std::filesystem::temp_directory_path() / ("qrv_bench_hotseat_" + std::to_string(::getpid()));
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
        const std::filesystem::path content = BenchSourcePath("content");
        std::filesystem::create_directories(folder_ / "scripts");
        std::filesystem::create_directories(folder_ / "maps");
        std::filesystem::copy(content / "scenarios", folder_ / "scenarios",
                              std::filesystem::copy_options::recursive, ec);
        if (ec) return;
        std::filesystem::copy_file(content / "scripts" / "units.lua", folder_ / "scripts" / "units.lua", ec);
        if (ec) return;
        const auto description = plat::ReadWholeFile((content / "maps" / "sample_planet.txt").string());
        if (!description) return;
        XMapDescription map;
        std::string error;
        if (!ParseMapDescription(std::string(description->begin(), description->end()), map, error)) return;
        if (!WritePlainMapFile(map, (folder_ / "maps/sample_planet.map").string())) return;
        SetScenarioRoot(folder_.string());
        SetMapsFolder((folder_ / "maps/").string());
        files_ = std::make_unique<ScriptFiles>(folder_.string());
        enLuaVM units(false);
        if (units.start() != 1 || RunUnitScript(units) != 1) return;
        RegisterScenarioFactory();
        RegisterLocalGameLink();
        EnsureSharedCommandStreams();
        ready_ = true;
    }
    ~SampleHotSeat() {
        SetScenarioFactory(nullptr);
        SetLocalGameLink(nullptr);
        ClearRunningScenarioScripts();
        SetScenarioRoot(".");
        SetMapsFolder("./maps/");
        gScriptGame = nullptr;
        DeleteGameLuaVM();
        files_.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    SampleHotSeat(const SampleHotSeat&) = delete;
    SampleHotSeat& operator=(const SampleHotSeat&) = delete;

    bool Ready() const { return ready_; }
    const std::filesystem::path& Folder() const { return folder_; }

    // Side 1's game and side 2's copy, as a new hot-seat game starts them; false when the
    // scenario cannot be built.
    bool Start(std::unique_ptr<XGameData>& game, std::unique_ptr<XGameData>& other) {
        if (!ready_) return false;
        gLocalTurnStream->Reset();
        XLocalGameOptions options;
        options.modeFlags = kModeHotSeat;
        options.localFaction = 1;
        return StartLocalGame(game, other, "hotseat.scl", options) && game && game->IsReady() && other;
    }

private:
    std::filesystem::path folder_;
    std::unique_ptr<ScriptFiles> files_;
    bool ready_ = false;
};

}  // namespace qrvbench
