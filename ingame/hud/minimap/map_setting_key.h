#pragma once
// The settings key of a per-map option under [maps]: the map name up to its first '.', blanks
// replaced by '_', upper-cased, followed by the option's suffix. The minimap keeps its size this
// way; the lobby reads the same keys.
#include <cstdint>
#include <string>

// The option kinds with a suffix; any other kind gives an empty key. The lobby keeps the options of
// a new challenge or game against a built-in opponent under the first four and the last.
inline constexpr int32_t kMapSettingTurnLimit = 0;
inline constexpr int32_t kMapSettingIngameTurnLimit = 1;
inline constexpr int32_t kMapSettingRevenueRounds = 2;
inline constexpr int32_t kMapSettingAlliesDensity = 3;
inline constexpr int32_t kMapSettingSmallMapSize = 4;
inline constexpr int32_t kMapSettingGameLimit = 5;
inline constexpr const char* kMapSettingsSection = "maps";

// Empty for an empty name or an unknown kind.
std::string MapSettingKey(const std::string& mapName, int32_t kind);
