// Plays a sample game by its description and writes its replay, for the replays that play behind
// the main menu:
//
//   intro_replay_writer DESCRIPTION CONTENT_DIR REPLAY
//   intro_replay_writer --check REPLAY      (run from the game folder)
//
// DESCRIPTION (content/replays/intro/*.txt) holds "key value" lines: scenario (a scenario file of
// CONTENT_DIR/scenarios), map (a map description of CONTENT_DIR/maps, without ".txt"), turns (whole
// turns of both sides, 1..50) and seed (the dealing of the countries); '#' starts a comment. The
// scenario is set up through the scripting layer as the game does, then both sides play every
// turn through commands: every unit moves towards the nearest enemy unit and fires at the nearest
// one it can reach, and the turn passes to the other side's copy. The game's own SaveReplay writes
// the file. With --check the replay is read back and built as the game would play it, and the
// number of its commands is printed.
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/random.h"
#include "core/files/file_system.h"
#include "core/files/resource_manager.h"
#include "model/commands/turns/end_phase_cmd.h"
#include "model/commands/turns/end_turn_cmd.h"
#include "model/commands/units/fire_cmd.h"
#include "model/commands/units/move_cmd.h"
#include "model/game_data.h"
#include "model/grid/hex_distance.h"
#include "model/history/replay.h"
#include "model/history/shared_command_streams.h"
#include "model/history/turn_handover.h"
#include "model/local_game.h"
#include "model/map_description.h"
#include "model/map_file.h"
#include "platform/sys/files.h"
#include "script/host/lua_vm.h"
#include "script/host/script_resources.h"
#include "script/scenario/scenario_factory.h"
#include "script/scenario/scenario_local_game_link.h"
#include "script/scenario/scenario_paths.h"
#include "script/scenario/unit_script.h"

namespace fs = std::filesystem;

namespace {

constexpr long kMaxTurns = 50;

struct IntroGame {
    std::string scenario;
    std::string map;
    long turns = 0;
    unsigned long seed = 1;
};

bool ReadDescription(const std::string& text, IntroGame& out, std::string& error) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string key, value;
        if (!(words >> key)) continue;
        if (!(words >> value)) {
            error = "no value for " + key;
            return false;
        }
        if (key == "scenario") out.scenario = value;
        else if (key == "map") out.map = value;
        else if (key == "turns") out.turns = std::strtol(value.c_str(), nullptr, 10);
        else if (key == "seed") out.seed = std::strtoul(value.c_str(), nullptr, 10);
        else {
            error = "unknown key " + key;
            return false;
        }
    }
    // Names are file names inside the content folders, never paths.
    const auto plainName = [](const std::string& n) {
        return !n.empty() && n.find('/') == std::string::npos && n.find("..") == std::string::npos;
    };
    if (!plainName(out.scenario) || !plainName(out.map)) {
        error = "scenario and map must be plain file names";
        return false;
    }
    if (out.turns < 1 || out.turns > kMaxTurns) {
        error = "turns must lie in 1.." + std::to_string(kMaxTurns);
        return false;
    }
    return true;
}

std::vector<XUnit*> UnitsOfSide(XGameData& g, int32_t side) {
    std::vector<XUnit*> units;
    for (const auto& [id, u] : g.GetUnitStore().Units())
        if (u->side == side && u->GetType() != 99) units.push_back(u.get());
    return units;
}

int32_t DistanceToNearest(XPOS p, const std::vector<XUnit*>& enemies) {
    int32_t best = INT_MAX;
    for (const XUnit* e : enemies) best = std::min(best, HexDistanceBetween(p, e->pos));
    return best;
}

// One side's turn on its copy: the phases of a turn, and in the combat phase every unit's move
// towards the enemy and its shot.
void PlaySideTurn(XGameData& g) {
    const int32_t side = g.GetLocalSide();
    XHistory& h = g.GetMainHistory();
    h.AddAndApply(std::make_unique<XEndPhaseCmd>(7, 1, side), false);
    h.AddAndApply(std::make_unique<XEndPhaseCmd>(1, 2, side), false);
    g.SetPhase(2);
    XPosList reach;
    for (XUnit* unit : UnitsOfSide(g, side)) {
        const int32_t id = unit->id;
        if (unit->carried) continue;
        const std::vector<XUnit*> enemies = UnitsOfSide(g, 3 - side);
        if (enemies.empty()) break;
        g.FindReachableHexes(reach, *unit, nullptr, 1, false);
        const XPOS from = unit->pos;
        XPOS to = from;
        int32_t best = DistanceToNearest(from, enemies);
        for (const XPOS& p : reach) {
            if (p == from || g.GetUnitAt(p) || !g.IsMoveValid(p, *unit)) continue;
            const int32_t d = DistanceToNearest(p, enemies);
            if (d < best) {
                best = d;
                to = p;
            }
        }
        if (!(to == from)) h.AddAndApply(std::make_unique<XMoveCmd>(id, from, to), false);
        XUnit* moved = g.GetUnit(id);
        if (!moved) continue;
        const XUnit* target = nullptr;
        for (const XUnit* e : UnitsOfSide(g, 3 - side)) {
            if (!g.CanFire(*moved, *e)) continue;
            if (!target || HexDistanceBetween(moved->pos, e->pos) < HexDistanceBetween(moved->pos, target->pos))
                target = e;
        }
        if (target) h.AddAndApply(std::make_unique<XFireCmd>(id, target->id), false);
    }
    h.AddAndApply(std::make_unique<XEndPhaseCmd>(2, 5, side), false);
    h.AddAndApply(std::make_unique<XEndPhaseCmd>(5, 4, side), false);
    h.AddAndApply(std::make_unique<XEndPhaseCmd>(4, 6, side), false);
    h.AddAndApply(std::make_unique<XEndTurnCmd>(side), false);
    g.SetPhase(7);
}

// The other copy takes the turn and plays it, then keeps it as the previous turn.
bool ReceiveTurn(XGameData& g) {
    if (PullSharedCommands(g) != 1) return false;
    g.GetMainHistory().RedoToEnd(false);
    g.GetMainHistory().AppendTo(g.GetPreviousHistory(), false, false);
    return true;
}

// A scratch game folder: the scenarios, the units script and the map written from its
// description.
bool PrepareFolder(const fs::path& folder, const fs::path& content, const std::string& mapName, std::string& error) {
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder / "scripts", ec);
    fs::create_directories(folder / "maps", ec);
    fs::copy(content / "scenarios", folder / "scenarios", fs::copy_options::recursive, ec);
    if (!ec) fs::copy_file(content / "scripts" / "units.lua", folder / "scripts" / "units.lua", ec);
    if (ec) {
        error = "cannot copy the content: " + ec.message();
        return false;
    }
    const auto description = plat::ReadWholeFile((content / "maps" / (mapName + ".txt")).string());
    if (!description) {
        error = "cannot read the map description " + mapName;
        return false;
    }
    XMapDescription map;
    if (!ParseMapDescription(std::string(description->begin(), description->end()), map, error)) return false;
    if (!WritePlainMapFile(map, (folder / "maps" / (mapName + ".map")).string())) {
        error = "cannot write the map " + mapName;
        return false;
    }
    return true;
}

int Run(const IntroGame& intro, const fs::path& content, const std::string& out, const fs::path& folder) {
    std::string error;
    if (!PrepareFolder(folder, content, intro.map, error)) {
        std::fprintf(stderr, "intro_replay_writer: %s\n", error.c_str());
        return 1;
    }
    SetScenarioRoot(folder.string());
    SetMapsFolder(folder.string() + "/maps/");
    enFileSystemManager files(folder.string() + "/*.dat", folder.string());
    enResourceManager resources(files);
    SetScriptResourceManager(&resources);
    enLuaVM units(false);
    if (units.start() != 1 || RunUnitScript(units) != 1) {
        std::fprintf(stderr, "intro_replay_writer: the unit script does not run\n");
        return 1;
    }
    RegisterScenarioFactory();
    RegisterLocalGameLink();
    EnsureSharedCommandStreams();
    gLocalTurnStream->Reset();
    XSrand(static_cast<uint32_t>(intro.seed));

    std::unique_ptr<XGameData> game;
    std::unique_ptr<XGameData> copy;
    XLocalGameOptions options;
    options.modeFlags = kModeHotSeat;
    options.localFaction = 1;
    if (!StartLocalGame(game, copy, intro.scenario, options) || !game || !copy || !game->IsReady() ||
        !copy->IsReady()) {
        std::fprintf(stderr, "intro_replay_writer: %s cannot be set up\n", intro.scenario.c_str());
        return 1;
    }
    for (long t = 0; t < intro.turns; ++t) {
        PlaySideTurn(*game);
        if (SendTurn(*game) != 1 || !ReceiveTurn(*copy)) break;
        PlaySideTurn(*copy);
        if (SendTurn(*copy) != 1 || !ReceiveTurn(*game)) break;
    }
    const bool written = SaveReplay(*game, out);
    game.reset();
    copy.reset();
    SetScriptResourceManager(nullptr);
    if (!written) {
        std::fprintf(stderr, "intro_replay_writer: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}

// Reads the replay and builds its playback game over the game folder's maps.
int Check(const std::string& path) {
    XReplayRecord record;
    if (!ReadReplay(path, record)) {
        std::fprintf(stderr, "intro_replay_writer: %s cannot be read\n", path.c_str());
        return 1;
    }
    SetMapsFolder("./maps/");
    std::unique_ptr<XGameData> game = BuildReplayGame(record);
    if (!game) {
        std::fprintf(stderr, "intro_replay_writer: %s cannot be played\n", path.c_str());
        return 1;
    }
    std::printf("%s: map %s, %d commands to play\n", path.c_str(), record.mapName.c_str(),
                game->GetMainHistory().Count());
    return game->GetMainHistory().Count() > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--check") return Check(argv[2]);
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s DESCRIPTION CONTENT_DIR REPLAY\n", argv[0]);
        return 2;
    }
    const auto text = plat::ReadWholeFile(argv[1]);
    if (!text) {
        std::fprintf(stderr, "intro_replay_writer: cannot read %s\n", argv[1]);
        return 1;
    }
    IntroGame intro;
    std::string error;
    if (!ReadDescription(std::string(text->begin(), text->end()), intro, error)) {
        std::fprintf(stderr, "intro_replay_writer: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    const fs::path folder =
        fs::temp_directory_path() / ("qrv_intro_replay_" + std::to_string(::getpid()));
    const int result = Run(intro, argv[2], argv[3], folder);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return result;
}
