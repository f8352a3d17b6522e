#pragma once
// The option values a player last chose for a scenario on the challenge pages, remembered under
// [maps] with the keys of MapSettingKey, and their defaults for a scenario never played. The page
// stores them every frame, so a value is written only when it differs from the stored one: a
// write goes through to the settings file at once.
#include <cstdint>
#include <string>

// A value the page has no list for.
inline constexpr int32_t kNoOptionList = -1;

struct XScenarioOptionValues {
    int32_t turnLimitDays = 7;
    int32_t ingameMinutes = 15;
    int32_t alliesDensity = 1;
    int32_t revenueRounds = 10;
    int32_t weeksPerPlayer = 1;
    // Only the turn limit was loaded (a name without '.'): the other lists keep their selection.
    bool turnLimitOnly = false;
};

// The remembered values of the scenario file, with the defaults for what was never stored; the
// in-game default follows the map size (0 when the scenario's properties cannot be read).
XScenarioOptionValues LoadScenarioOptionValues(const std::string& fileName, int32_t mapSize);
// Writes the values whose lists exist (not kNoOptionList) under the scenario's keys, each only
// when it differs from the stored value; the AI page has no turn-limit list.
void StoreScenarioOptionValues(const std::string& fileName, const XScenarioOptionValues& values, bool aiPage);
