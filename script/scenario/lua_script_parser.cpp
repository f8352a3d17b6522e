/*
 * Turns a scenario file into a property record, deals its secret allies and starts its set-up
 * events. Load keeps the bytes and ReadProperties executes them, after which the script's writes
 * to gScriptProperties are copied into the parser's own properties; Run executes the same bytes
 * again in the game host. gGameParsers tells whether a game is running, and so whether a parser
 * may use the shared host and tables or must read in a private host and put the globals back
 * afterwards.
 */
#include "script/scenario/lua_script_parser.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>

#include "core/base/texts/string_helpers.h"
#include "core/base/texts/text_table.h"
#include "core/base/user_data/log.h"
#include "model/countries/country.h"
#include "model/countries/country_list.h"
#include "model/game_data.h"
#include "model/maps/map_file.h"
#include "model/player.h"
#include "platform/sys/files.h"
#include "script/host/lua_vm.h"
#include "script/host/script_hosts.h"
#include "script/scenario/running_scenario_scripts.h"
#include "script/scenario/scenario_events.h"
#include "script/scenario/scenario_paths.h"

std::array<XRandomAllyCounts, kRandomAllyEntries> gRandomAllyTable{};
XGameData* gScriptGame = nullptr;

namespace {

// Live parsers with events on, oldest first: a game, and possibly a copy of it made for the
// computer player. A game runs while any of them lives.
std::vector<XLuaScriptParser*> gGameParsers;

// Reading a scenario for a list must end: a script from a server that loops forever fails instead.
constexpr uint64_t kScratchInstructionLimit = 100000000;

// Keeps the text up to the end of the first match, case-sensitively: in "a.scl.bak", ".scl" is
// found at 1, so 1 + 4 = 5 characters stay, "a.scl".
std::string CutAfter(const std::string& name, const char* extension) {
    const size_t at = name.find(extension);
    return at == std::string::npos ? name : name.substr(0, at + std::strlen(extension));
}

}  // namespace

void SetAllies(int32_t level, int32_t density, int32_t ownSmall, int32_t ownMedium, int32_t ownLarge,
               int32_t otherSmall, int32_t otherMedium, int32_t otherLarge) {
    if (level < 0 || level > 4 || density < 0 || density > 4) {
        LogError("SetAllies: level %d and density %d must be 0..4", level, density);
        return;
    }
    // Five densities per level: level 3 with density 1 goes to 3 * 5 + 1 = 16, and 4 with 4 to 24,
    // the last entry.
    gRandomAllyTable[static_cast<size_t>(level * 5 + density)] = {ownSmall,   ownMedium,   ownLarge,
                                                                  otherSmall, otherMedium, otherLarge};
}

bool IsMapFileName(const std::string& name) {
    const std::string lower = StrLower(name.substr(0, 63));
    for (const char* extension : {".dat", ".map"}) {
        // The length is tested first because size() - 4 would wrap for a shorter name and compare
        // would throw.
        if (lower.size() >= 4 && lower.compare(lower.size() - 4, 4, extension) == 0) return true;
    }
    return false;
}

XLuaScriptParser* GetGameScenarioParser() {
    return gGameParsers.empty() ? nullptr : gGameParsers.back();
}

XLuaScriptParser::XLuaScriptParser(int32_t runEventsFlag) : runEvents(runEventsFlag) {
    // A parser made only to read a scenario while a game runs must not touch the game's state.
    if (runEvents || gGameParsers.empty()) {
        // Decided once: UsesScratchHost answers false for this parser from now on.
        ownsSharedState_ = true;
        if (runEvents) gGameParsers.push_back(this);
        ResetScriptState();
    }
}

XLuaScriptParser::~XLuaScriptParser() {
    // The list holds plain pointers, so a parser must leave it before it dies; for one made with
    // events off nothing matches and the list stays as it is.
    gGameParsers.erase(std::remove(gGameParsers.begin(), gGameParsers.end(), this), gGameParsers.end());
}

bool XLuaScriptParser::UsesScratchHost() const {
    return !ownsSharedState_ && !gGameParsers.empty();
}

// Also empties this parser's text and file name, so a Load must follow before anything can run;
// properties keeps its values.
void XLuaScriptParser::ResetScriptState() {
    text.clear();
    ClearRunningScenarioScripts();
    gEventRegions.clear();
    gScriptProperties.ResetForScript();
    gRandomAllyTable = {};
    EnsureGameLuaVM();
    textSize = 0;
    fileName.clear();
    propertiesRead = 0;
}

bool XLuaScriptParser::Load(const std::string& nameIn) {
    propertiesRead = 0;
    std::string name = CutAfter(CutAfter(nameIn, ".scl"), ".msl");
    if (name.empty()) {
        LogError("Nothing to parse. No name.");
        return false;
    }
    const std::string path = ResolveScenarioFile(name);
    std::optional<std::vector<uint8_t>> data;
    // An unresolved path leaves data without a value, so it ends in the same failure as an
    // unreadable file.
    if (!path.empty()) data = plat::ReadWholeFile(path);
    if (!data) {
        LogError("Failed to open %s", name.c_str());
        return false;
    }
    if (data->empty()) {
        LogError("Empty file: %s", name.c_str());
        return false;
    }
    // textSize is an int32_t; a larger file would not fit the cast below.
    if (data->size() > static_cast<size_t>(INT32_MAX)) {
        LogError("Failed to open %s", name.c_str());
        return false;
    }
    // The stored file changes only from here on: after a failed Load the earlier text and name
    // remain, though propertiesRead is already 0.
    fileName = name.substr(0, 255);
    text = std::move(*data);
    textSize = static_cast<int32_t>(text.size());
    ReadProperties();
    return true;
}

void XLuaScriptParser::ReadProperties() {
    if (text.empty()) {
        LogError("No data to parse in scenario %s", fileName.c_str());
        return;
    }
    if (UsesScratchHost()) {
        // The running game's scripts use gScriptProperties and the ally table: keep them.
        const SCENARIO_PROPERTIES saved = gScriptProperties;
        const auto savedAllies = gRandomAllyTable;
        gScriptProperties.ResetForScript();
        gRandomAllyTable = {};
        {
            // The inner block destroys the private host before the saved globals return. If the
            // host does not start, the properties are the plain reset values.
            enLuaVM scratch(false);
            scratch.setInstructionLimit(kScratchInstructionLimit);
            if (scratch.start()) scratch.executeScript(fileName.c_str(), text.data(), text.size());
        }
        properties = gScriptProperties;
        gScriptProperties = saved;
        gRandomAllyTable = savedAllies;
        propertiesRead = 1;
        return;
    }
    enLuaVM* host = EnsureGameLuaVM();
    if (host) {
        // Restarted so that functions of an earlier script are not left for hasFunction to find.
        host->close();
        host->start();
        host->executeScript(fileName.c_str(), text.data(), text.size());
    }
    // Replaces the whole record: a value set only in properties beforehand, such as cl, is lost
    // unless gScriptProperties holds it too.
    properties = gScriptProperties;
    propertiesRead = 1;
}

bool XLuaScriptParser::Run() {
    enLuaVM* host = EnsureGameLuaVM();
    // The host is not restarted here; the text runs on top of what it already holds.
    if (host && !text.empty()) host->executeScript(fileName.c_str(), text.data(), text.size());
    if (!runEvents) return true;
    if (!IsScenarioEventRefused(*this)) {
        // Each event is started and stepped in turn, so InitialSetup runs until it finishes or
        // yields before OnCommonInit starts. Only a missing InitialSetup is logged.
        StepNewScenarioEvent(StartScenarioEvent(kEventInitialSetup, true), 0);
        StepNewScenarioEvent(StartScenarioEvent(kEventCommonInit, false), 0);
    }
    // Done after a refusal too, so nothing recorded up to here is carried further.
    gFiredScenarioEvents.clear();
    return true;
}

// Writes both records, because the next ReadProperties copies the global one over the parser's. A
// null game clears the pointers.
void XLuaScriptParser::SetGameData(XGameData* game) {
    properties.pGameData = game;
    properties.cl = game ? &game->GetCountries() : nullptr;
    gScriptProperties.pGameData = game;
    gScriptProperties.cl = properties.cl;
    gScriptGame = game;
}

void ResetCountriesToDefaults(XLuaScriptParser& parser, XCountryList& countries) {
    parser.properties.cl = &countries;
    for (int32_t id = 1; id <= 254; ++id) {
        XCountry* country = countries.Get(id);
        if (!country) continue;
        country->allianceSide = 0;
        // The size class is an input and stays unchanged; the money values are derived from it.
        const XMoneyParameters values = DefaultMoneyParameters(country->sizeClass);
        country->resources = values.resources;
        country->totalRevenue = values.totalRevenue;
        country->revenueDose = values.revenueDose;
        country->contribution = values.contribution;
        country->guerillaMoney = values.guerillaMoney;
        country->disclosureMoney = values.disclosureMoney;
        country->disclosed = 0;
        country->invaderSide = 0;
        country->bank = 0;
    }
}

int32_t XLuaScriptParser::AssignRandomCountries(XCountryList& countries, int32_t ownSide, int32_t level,
                                                const XPlayer* playerA, const XPlayer* playerB,
                                                int32_t density, int32_t revenueTurns) {
    // Both records need the list before the read, which overwrites properties from the global one.
    properties.cl = &countries;
    gScriptProperties.cl = &countries;
    ReadProperties();

    // -1 means the script's own count, which the read above has just refreshed.
    const int32_t turns = revenueTurns == -1 ? properties.RevenueTurnsCount : revenueTurns;
    int32_t counts[3] = {0, 0, 0};
    ResetCountriesToDefaults(*this, countries);
    for (int32_t id = 1; id <= 254; ++id) {
        XCountry* country = countries.Get(id);
        if (!country) continue;
        // The check keeps an odd size class from indexing outside counts, which serves only the
        // log.
        if (IsValidSizeClass(country->sizeClass)) ++counts[country->sizeClass];
        // Must follow the reset, which stored the default total: 10 turns at a dose of 3 give 30.
        country->totalRevenue = turns * country->revenueDose;
        LogDebug("%s", country->GetAsciiName().c_str());
    }
    LogDebug("--------------------------");
    LogDebug("Small Countries: %d", counts[0]);
    LogDebug("Medium Countries: %d", counts[1]);
    LogDebug("Large Countries: %d", counts[2]);
    LogDebug("--------------------------");

    for (int32_t side = 1; side <= 2; ++side) {
        // Falls back to playerA even when that player is on the other side, or null; the side is
        // therefore tested again before the flags are used.
        const XPlayer* player = playerB && playerB->GetSide() == side ? playerB : playerA;
        int32_t wanted[3] = {0, 0, 0};
        if (level == -1) {
            wanted[0] = properties.SmallSecAllies;
            wanted[1] = properties.MediumSecAllies;
            wanted[2] = properties.LargeSecAllies;
            if (player && player->GetSide() == side) {
                const int32_t flags = player->flags;
                // Flags shift the script's counts by one: 2 small and 1 medium with flags 0x11
                // become 3 small and 0 medium. A count that drops to -1 simply gives no picks.
                if (flags & 0x01) ++wanted[0];
                if (flags & 0x08) --wanted[0];
                if (flags & 0x02) ++wanted[1];
                if (flags & 0x10) --wanted[1];
                if (flags & 0x04) ++wanted[2];
            }
        } else if (level >= 0 && level <= 4) {
            // A density of -1 takes the middle column: level 3 gives 3 * 5 + 2 = 17.
            const int32_t k = level * 5 + (density == -1 ? 2 : density);
            if (k >= 0 && k < kRandomAllyEntries) {
                const XRandomAllyCounts& entry = gRandomAllyTable[static_cast<size_t>(k)];
                // An entry holds the own side's three counts first, then the opponent's, so the
                // other side reads positions 3 to 5.
                const size_t first = ownSide == side ? 0 : 3;
                for (size_t i = 0; i < 3; ++i) wanted[i] = entry[first + i];
            } else {
                LogError("AssignRandomCountries: density %d out of range", density);
            }
        } else {
            LogError("AssignRandomCountries: level %d out of range", level);
        }
        for (int32_t sizeClass = 0; sizeClass < 3; ++sizeClass) {
            // Never more picks than countries: a script's count is outside input.
            const int32_t picks = std::min(wanted[sizeClass], 254);
            for (int32_t i = 0; i < picks; ++i) {
                XCountry* picked = countries.PickRandom(sizeClass, 0);
                if (!picked) {
                    LogError("!!! COULD NOT GET RANDOM COUNTRY");
                    // A failed pick uses up its turn, so a side can end with fewer allies than
                    // wanted.
                    continue;
                }
                picked->allianceSide = side;
            }
        }
    }
    return 1;
}

int32_t XLuaScriptParser::CheckMap(int32_t& checksum) {
    if (properties.Map.empty()) return 1;
    XMapFile map;
    if (!map.Open(properties.Map)) return 1;
    // Written only once the map has opened; with result 1 the caller's value is untouched.
    checksum = map.Checksum();
    if (checksum == 0) return 2;
    enLuaVM* host = UsesScratchHost() ? nullptr : EnsureGameLuaVM();
    // The shared host answers for the scripts it has run, so this parser's text must have been
    // read there before.
    if (host) return host->hasFunction("CheckForVictory") ? 32 : 4;
    // A scratch read: run the text again in a private host to look for the function.
    const SCENARIO_PROPERTIES saved = gScriptProperties;
    const auto savedAllies = gRandomAllyTable;
    bool found = false;
    {
        enLuaVM scratch(false);
        scratch.setInstructionLimit(kScratchInstructionLimit);
        if (scratch.start()) {
            scratch.executeScript(fileName.c_str(), text.data(), text.size());
            found = scratch.hasFunction("CheckForVictory");
        }
    }
    // Running the text wrote to the globals again; this time the result is dropped and properties
    // stays as read.
    gScriptProperties = saved;
    gRandomAllyTable = savedAllies;
    return found ? 32 : 4;
}

std::wstring XLuaScriptParser::GetMapSizeText() const {
    const std::string key = "map_size_" + std::to_string(properties.MapSize);
    return GetText(key.c_str());
}

// Scenario type 2 answers 2 without looking at the players. Otherwise player1 counts unless it is
// a computer, then player2, whoever plays it; no player gives 0.
int32_t XLuaScriptParser::GetPlayerFaction() const {
    if (properties.ScenarioType == 2) return 2;
    const XPlayer* player = properties.player1;
    if (player && player->IsComputer()) player = properties.player2;
    return player ? player->GetFaction() : 0;
}

void XLuaScriptParser::GetInitialCamera(float out[16]) const {
    for (int i = 0; i < 16; ++i) out[i] = properties.InitialCamera[i];
}

// The pointer belongs to properties.Wallpaper and holds only until that string changes.
const char* XLuaScriptParser::GetWallpaper() const {
    return properties.Wallpaper.empty() ? nullptr : properties.Wallpaper.c_str();
}

std::wstring XLuaScriptParser::GetTitle() const {
    titleText = TextOfKeyOrValue(properties.Title);
    return titleText;
}

std::wstring XLuaScriptParser::GetDescription() const {
    descriptionText = TextOfKeyOrValue(properties.Description);
    return descriptionText;
}

// The arguments are the leading values of InitialCamera, as many as out has room for.
void XLuaScriptParser::CopyEventArgs(XScenarioEventArgs& out) const {
    for (size_t i = 0; i < out.size(); ++i) out[i] = properties.InitialCamera[i];
}

// Leaves text alone: on a parser that loaded no file, ReadProperties then logs and returns, and
// these values stay.
void XLuaScriptParser::SetCachedProperties(const SCENARIO_PROPERTIES& cached) {
    properties = cached;
    propertiesRead = 1;
}
