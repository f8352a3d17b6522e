// A saved game from the user's folder loaded whole, as the in-game screen loads one: the record,
// its country table, a game of the sample hot-seat scenario built on that table, and every command
// of both histories read and made again on it. The scenario is always the sample one (a save names
// its scenario, and a fuzzed name would only fail to be found); the map and the scenario come from
// the source tree's content into a folder of the target's own.
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/base/streams/memory_stream.h"
#include "core/files/file_system.h"
#include "core/files/resource_manager.h"
#include "fuzz/fuzz_scratch.h"
#include "ingame/saves/saved_game_record.h"
#include "model/countries/country_list.h"
#include "model/game_data.h"
#include "model/game_phases.h"
#include "model/games/local_game.h"
#include "model/history/history.h"
#include "model/history/shared_command_streams.h"
#include "model/links/local_game_link.h"
#include "model/maps/map_description.h"
#include "model/maps/map_file.h"
#include "platform/sys/files.h"
#include "script/host/lua_vm.h"
#include "script/host/script_resources.h"
#include "script/scenario/running_scenario_scripts.h"
#include "script/scenario/scenario_events.h"
#include "script/scenario/scenario_factory.h"
#include "script/scenario/scenario_local_game_link.h"
#include "script/scenario/scenario_paths.h"
#include "script/scenario/unit_script.h"

namespace {

namespace fs = std::filesystem;

// The source tree: QRV_SOURCE_DIR when the build sets it, else the working folder (scripts/fuzz
// runs from the root).
fs::path SourceRoot() {
    const char* root = std::getenv("QRV_SOURCE_DIR");
    return root ? fs::path(root) : fs::current_path();
}

struct LoadScratch {
    LoadScratch() {
        const fs::path folder = fuzzsupport::MakeScratchFolder("load");
        const fs::path content = SourceRoot() / "content";
        fs::create_directories(folder / "game" / "data" / "scripts");
        fs::create_directories(folder / "scenarios");
        fs::create_directories(folder / "maps");
        fs::copy_file(content / "scripts" / "units.lua", folder / "game" / "data" / "scripts" / "units.lua");
        fs::copy_file(content / "scenarios" / "hotseat.scl", folder / "scenarios" / "hotseat.scl");
        const auto description = plat::ReadWholeFile((content / "maps" / "sample_planet.txt").string());
        if (!description) std::abort();
        XMapDescription map;
        std::string error;
        if (!ParseMapDescription(std::string(description->begin(), description->end()), map, error)) std::abort();
        if (!WritePlainMapFile(map, (folder / "maps" / "sample_planet.map").string())) std::abort();
        SetScenarioRoot(folder.string());
        SetMapsFolder((folder / "maps").string() + "/");
        const std::string data = (folder / "game" / "data").string();
        files = std::make_unique<enFileSystemManager>(data + "/*.dat", data);
        resources = std::make_unique<enResourceManager>(*files);
        SetScriptResourceManager(resources.get());
        enLuaVM units(false);
        if (!units.start() || RunUnitScript(units) != 1) std::abort();
        RegisterScenarioFactory();
        RegisterLocalGameLink();
        EnsureSharedCommandStreams();
    }
    std::unique_ptr<enFileSystemManager> files;
    std::unique_ptr<enResourceManager> resources;
};

bool ReadsInto(XCountryList& countries, const std::vector<uint8_t>& bytes) {
    XMemoryStream stream(kDefaultMemoryBlockSize);
    if (!bytes.empty()) stream.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    stream.Seek(0, 0);
    return countries.Read(stream);
}

void Redo(XHistory& history, const std::vector<uint8_t>& bytes) {
    XMemoryStream stream(kDefaultMemoryBlockSize);
    if (!bytes.empty()) stream.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    stream.Seek(0, 0);
    history.Read(stream, false);
    history.RedoAll(false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static LoadScratch scratch;
    XSavedGameRecord record;
    if (!ReadSavedGame(std::span<const uint8_t>(data, size), &record)) return 0;
    XCountryList countries;
    if (!ReadsInto(countries, record.countries)) return 0;
    XLocalGameOptions options;
    // The hot seat builds no computer player's copy: one game to redo the commands on.
    options.modeFlags = kModeHotSeat;
    options.localFaction = record.sideOneFlag;
    options.runScript = false;
    options.countries = &countries;
    std::unique_ptr<XGameData> game;
    std::unique_ptr<XGameData> copy;
    if (!StartLocalGame(game, copy, "hotseat.scl", options) || !game || !game->IsReady()) return 0;
    Redo(game->GetMainHistory(), record.previousHistory);
    game->GetMainHistory().AppendTo(game->GetPreviousHistory(), false, false);
    Redo(game->GetMainHistory(), record.currentHistory);
    ClearRunningScenarioScripts();
    return 0;
}
