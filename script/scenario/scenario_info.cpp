/*
 * Answers menu and lobby questions about scenarios from a cache that GetScenarioInfo fills on the
 * first successful load. The status query only reads that cache, so a scenario must have been
 * loaded before it can report anything but kScenarioNotCached. The built-in lookups use a fixed
 * table and need no load.
 */
#include "script/scenario/scenario_info.h"

#include <cstdio>
#include <cstring>

#include "core/base/texts/string_helpers.h"
#include "core/base/user_data/log.h"
#include "script/scenario/lua_script_parser.h"

std::map<std::string, XScenarioInfo> gScenarioInfoCache;

namespace {

struct BuiltInScenario {
    const char* name;
    int32_t gameType;
};
constexpr BuiltInScenario kBuiltIn[] = {{"v6 demo", 2}, {"demoland", 8}};

const BuiltInScenario* FindBuiltIn(const char* name) {
    if (!name) return nullptr;
    std::string lower = StrLower(name);
    // Only a name longer than the extension is cut: "Demoland.SCL" becomes "demoland" and finds
    // game type 8.
    if (lower.size() > 4 && lower.compare(lower.size() - 4, 4, ".scl") == 0) lower.resize(lower.size() - 4);
    for (const BuiltInScenario& entry : kBuiltIn)
        if (lower == entry.name) return &entry;
    return nullptr;
}

}  // namespace

// Without a dot, find returns npos and substr keeps the whole name, so "Demoland.scl" and
// "demoland" share one entry.
std::string ScenarioInfoKey(const std::string& name) {
    return StrLower(name.substr(0, name.find('.')));
}

int32_t GetScenarioInfo(XLuaScriptParser& parser, const char* name, char* path, size_t pathSize) {
    if (!name || !path || pathSize == 0) return 0;
    const int written = std::snprintf(path, pathSize, "./scenarios/net/%s.scl", name);
    // snprintf returns the length it needed, so a value of pathSize or more means the path was cut
    // short.
    if (written < 0 || static_cast<size_t>(written) >= pathSize) return 0;
    const std::string key = ScenarioInfoKey(name);
    auto found = gScenarioInfoCache.find(key);
    if (found != gScenarioInfoCache.end()) {
        parser.SetCachedProperties(found->second.properties);
        return 1;
    }
    // A failed load stores nothing, so the next call tries the file again.
    if (!parser.Load(path)) return 0;
    XScenarioInfo info;
    info.status = parser.CheckMap(info.mapChecksum);
    info.properties = parser.properties;
    gScenarioInfoCache[key] = info;
    return 1;
}

int32_t GetScenarioStatus(const char* name, bool requireBuiltIn) {
    if (!name) return kScenarioNotCached;
    auto found = gScenarioInfoCache.find(ScenarioInfoKey(name));
    if (found == gScenarioInfoCache.end()) return kScenarioNotCached;
    const int32_t status = found->second.status;
    // These stored results win over the built-in test below.
    if (status == kScenarioNotCached || status == kScenarioMapChecksumZero ||
        status == kScenarioNoVictoryCheck)
        return status;
    if (requireBuiltIn && !FindBuiltIn(name)) return kScenarioNotBuiltIn;
    return kScenarioPlayable;
}

bool IsDemoScenario(const char* name) {
    return FindBuiltIn(name) != nullptr;
}

int32_t FindBuiltInScenarioId(const char* name) {
    const BuiltInScenario* entry = FindBuiltIn(name);
    return entry ? entry->gameType : 0;
}

std::string GetScenarioMiniMapName(const char* nameIn, int32_t kind) {
    if (!nameIn || !*nameIn || kind < 0 || kind > 3) return {};
    std::string name = std::string(nameIn).substr(0, 63);
    std::string stem;
    // Kind 0 needs the scenario's Picture, so even a map file name goes through the parser; for
    // kinds 1 to 3 a map name is itself the stem.
    if (!IsMapFileName(name) || kind == 0) {
        // GetScenarioInfo appends ".scl" itself, so the last extension is dropped first.
        const size_t dot = name.rfind('.');
        if (dot != std::string::npos) name.resize(dot);
        XLuaScriptParser parser(0);
        char path[300];
        if (!GetScenarioInfo(parser, name.c_str(), path, sizeof(path))) return {};
        stem = kind == 0 ? parser.properties.Picture : parser.properties.Map;
        if (stem.empty()) return {};
    } else {
        stem = name;
    }
    static const char* const kSuffix[] = {"", ".small_map_big.dds", ".mini_map_big_new.dds",
                                          ".mini_map_big.dds"};
    return stem + kSuffix[kind];
}
