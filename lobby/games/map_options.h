#pragma once
// Options remembered per scenario under [maps] (keys from MapSettingKey) and their defaults.
#include <cstdint>

#include "ingame/hud/minimap/map_setting_key.h"

// Map sizes 4 and 5 are the large ones, which get twice the time for a turn.
inline constexpr int32_t kLargeMapSizeFirst = 4;
inline constexpr int32_t kLargeMapSizeLast = 5;

// The default in-game turn limit in minutes for a scenario of that map size.
int32_t DefaultIngameTurnLimit(int32_t mapSize);
