// Prints what a saved game holds, for the play-through's checks of the game's end state: the save
// is read with the game's own reader and the game rebuilt the way loading rebuilds it (the
// scenario without its set-up, the saved start countries, then every command of the previous
// turns and of the current turn redone), in the game folder it runs in. One fact a line:
//   phase P
//   names SIDE1 SIDE2
//   unit ID type T side S at X Y hp H
//   country ID ally A disclosed D capital-owner O
//   previous|current TYPE unit U target T
// Usage: saved_game_facts SAVE.svg (run in the game folder)
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/base/streams/memory_stream.h"
#include "core/files/file_system.h"
#include "core/files/resource_manager.h"
#include "ingame/saves/saved_game_record.h"
#include "model/commands/basic_cmd.h"
#include "model/countries/country.h"
#include "model/countries/country_list.h"
#include "model/game_data.h"
#include "model/games/local_game.h"
#include "model/history/history.h"
#include "model/history/shared_command_streams.h"
#include "model/units/unit.h"
#include "script/host/lua_vm.h"
#include "script/host/script_resources.h"
#include "script/scenario/scenario_factory.h"
#include "script/scenario/scenario_local_game_link.h"
#include "script/scenario/unit_script.h"

namespace {

void FillStream(XMemoryStream& stream, const std::vector<uint8_t>& bytes) {
    if (!bytes.empty()) stream.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    stream.Seek(0, 0);
}

void Redo(XHistory& history, const std::vector<uint8_t>& bytes) {
    XMemoryStream stream(kDefaultMemoryBlockSize);
    FillStream(stream, bytes);
    history.Read(stream, false);
    history.RedoAll(false);
}

std::string Narrow(const std::wstring& wide) {
    std::string out;
    for (wchar_t c : wide) out += c > 0x20 && c < 0x7F ? static_cast<char>(c) : '_';
    return out.empty() ? "-" : out;
}

void PrintCommands(const char* which, const XHistory& history) {
    for (const auto& command : history.Commands())
        std::printf("%s %d unit %d target %d\n", which, command->GetTypeId(), command->GetActiveUnit(),
                    command->GetPassiveUnit());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SAVE.svg (run in the game folder)\n", argv[0]);
        return 2;
    }
    XSavedGameRecord record;
    if (!ReadSavedGameFile(argv[1], &record)) {
        std::fprintf(stderr, "saved_game_facts: %s does not read as a saved game\n", argv[1]);
        return 1;
    }
    XCountryList countries;
    XMemoryStream countryStream(kDefaultMemoryBlockSize);
    FillStream(countryStream, record.countries);
    if (!countries.Read(countryStream)) {
        std::fprintf(stderr, "saved_game_facts: the country table does not read\n");
        return 1;
    }
    enFileSystemManager files("./*.dat", ".");
    enResourceManager resources(files);
    SetScriptResourceManager(&resources);
    enLuaVM units(false);
    if (units.start() != 1 || RunUnitScript(units) != 1) {
        std::fprintf(stderr, "saved_game_facts: the unit script does not run\n");
        return 1;
    }
    RegisterScenarioFactory();
    RegisterLocalGameLink();
    EnsureSharedCommandStreams();

    XLocalGameOptions options;
    options.modeFlags = static_cast<int32_t>(record.flags);
    options.localFaction = record.sideOneFlag;
    options.runScript = false;
    options.countries = &countries;
    std::unique_ptr<XGameData> game;
    std::unique_ptr<XGameData> second;
    if (!StartLocalGame(game, second, record.scenarioFile, options) || !game || !game->IsReady()) {
        std::fprintf(stderr, "saved_game_facts: %s cannot be built\n", record.scenarioFile.c_str());
        return 1;
    }
    Redo(game->GetMainHistory(), record.previousHistory);
    game->GetMainHistory().AppendTo(game->GetPreviousHistory(), false, false);
    Redo(game->GetMainHistory(), record.currentHistory);

    std::printf("phase %d\n", record.phase);
    std::printf("names %s %s\n", Narrow(record.playerNames[0]).c_str(), Narrow(record.playerNames[1]).c_str());
    for (const auto& [id, unit] : game->GetUnitStore().Units())
        std::printf("unit %d type %d side %d at %d %d hp %d\n", id, unit->GetType(), unit->side, unit->pos.x,
                    unit->pos.y, unit->hitPoints);
    game->GetCountries().ForEachCountry([](XCountry& c) {
        std::printf("country %d ally %d disclosed %d capital-owner %d\n", c.id, c.allianceSide, c.disclosed ? 1 : 0,
                    c.capitalOwnerSide);
    });
    PrintCommands("previous", game->GetPreviousHistory());
    PrintCommands("current", game->GetMainHistory());
    game.reset();
    second.reset();
    SetScriptResourceManager(nullptr);
    return 0;
}
