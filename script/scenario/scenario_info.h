#pragma once
// Scenario information for the menus, the lobby and the mini-map: properties and playability of
// scenarios, read once per run and cached by name, and the built-in scenarios the lobby treats
// specially.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "script/scenario/scenario_properties.h"

class XLuaScriptParser;

struct XScenarioInfo {
    SCENARIO_PROPERTIES properties;
    int32_t mapChecksum = 0;
    int32_t status = 0;
};

// Status codes.
inline constexpr int32_t kScenarioNotCached = 1;
inline constexpr int32_t kScenarioMapChecksumZero = 2;
inline constexpr int32_t kScenarioNoVictoryCheck = 4;
inline constexpr int32_t kScenarioNotBuiltIn = 16;
inline constexpr int32_t kScenarioPlayable = 32;

// Key: the name cut at its first '.', lower case.
extern std::map<std::string, XScenarioInfo> gScenarioInfoCache;
std::string ScenarioInfoKey(const std::string& name);

// Fills the parser with the scenario's properties ("./scenarios/net/<name>.scl", formatted into
// the caller's buffer); non-zero on success. A cached scenario is not read again.
int32_t GetScenarioInfo(XLuaScriptParser& parser, const char* name, char* path, size_t pathSize);
int32_t GetScenarioStatus(const char* name, bool requireBuiltIn);
bool IsDemoScenario(const char* name);
// The built-in scenario's game type, 0 for any other scenario.
int32_t FindBuiltInScenarioId(const char* name);
// The texture name of a mini-map kind (0 picture, 1..3 map pictures); empty when there is none.
// The caller loads it.
std::string GetScenarioMiniMapName(const char* name, int32_t kind);
