/*
 * Builds a Lua scenario script in memory and stores it as one file. ExportScenarioScript puts the
 * script of the main history first and an InitialSetup function with the country lines after it.
 * The file is touched only once the whole text has been collected.
 */
#include "model/history/script_export.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "core/base/streams/memory_stream.h"
#include "core/base/user_data/log.h"
#include "model/commands/basic_cmd.h"
#include "model/countries/country_list.h"
#include "model/game_data.h"
#include "model/history/history.h"
#include "platform/sys/files.h"

namespace {

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
    // vsnprintf cuts the result to 255 characters, so this helper suits only short lines such as
    // those built here.
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    return line;
}

}  // namespace

int WriteScriptText(XStream& out, const std::string& text) {
    // Zero stands for failure here, so an empty text returns 1 without asking the stream.
    return text.empty() ? 1 : out.Write(text.data(), static_cast<int32_t>(text.size()));
}

std::string LuaQuoted(const std::string& text) {
    std::string quoted = "\"";
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        // The escape has three digits because Lua reads up to three: a newline before the digit 5
        // becomes \0105, whereas \105 would be read as the letter i.
        if (byte < 32 || byte > 126 || ch == '"' || ch == '\\') {
            quoted += Format("\\%03u", static_cast<unsigned>(byte));
        } else {
            quoted += ch;
        }
    }
    return quoted + "\"";
}

int WriteCountriesScript(const XCountryList& countries, const XGameData& game, XStream& out) {
    const int32_t localSide = game.GetLocalSide();
    int result = 1;
    for (int32_t id = 1; id < XCountryList::kSlots; ++id) {
        const XCountry* c = countries.Get(id);
        if (!c) continue;
        // Only countries allied to the local side are named as allies. With local side 1,
        // allianceSide 1 gives ALLIANCE_FL_SECRET_ALLY and allianceSide 2 stays neutral.
        const char* alliance = "ALLIANCE_NEUTRAL";
        if (c->allianceSide == localSide && localSide == 1) alliance = "ALLIANCE_FL_SECRET_ALLY";
        if (c->allianceSide == localSide && localSide == 2) alliance = "ALLIANCE_FNU_SECRET_ALLY";
        result = WriteScriptText(out, Format("Country(%d, %s)\r\n", id, alliance));
    }
    return result;
}

bool ExportScenarioScript(XGameData& game, const std::string& path) {
    XMemoryStream text(kDefaultMemoryBlockSize);
    game.GetMainHistory().ExportScript(text, game.GetMapName());
    WriteScriptText(text, "\r\nfunction InitialSetup()\r\n");
    WriteCountriesScript(game.GetCountries(), game, text);
    WriteScriptText(text, "\r\nend\r\n");
    std::vector<uint8_t> bytes(static_cast<size_t>(text.Size()));
    text.Seek(0, 0);
    if (!bytes.empty()) text.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    if (!plat::WriteFileAtomically(path, bytes.data(), bytes.size())) {
        LogError("ExportScenarioScript: cannot write %s", path.c_str());
        return false;
    }
    return true;
}
