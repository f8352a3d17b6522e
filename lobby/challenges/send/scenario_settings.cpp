/*
 * Loads and stores the option values remembered for each scenario file. Both directions build
 * their keys with MapSettingKey from the file name and a setting kind, so a value stored for one
 * scenario does not show up for another. Loading fills gaps with defaults, and storing skips
 * whatever has no list, no key or no change.
 */
#include "lobby/challenges/send/scenario_settings.h"

#include <climits>

#include "core/base/user_data/settings.h"
#include "ingame/hud/minimap/map_setting_key.h"
#include "lobby/games/map_options.h"

namespace {

int32_t Remembered(const std::string& fileName, int32_t kind, int32_t fallback) {
    return GetSettingInt(kMapSettingsSection, MapSettingKey(fileName, kind).c_str(), fallback);
}

void StoreIfChanged(const std::string& fileName, int32_t kind, int32_t value) {
    if (value == kNoOptionList) return;
    const std::string key = MapSettingKey(fileName, kind);
    if (key.empty()) return;
    // INT_MIN is never a list value: an absent key always counts as changed.
    if (GetSettingInt(kMapSettingsSection, key.c_str(), INT_MIN) == value) return;
    SetSettingInt(kMapSettingsSection, key.c_str(), value);
}

}  // namespace

XScenarioOptionValues LoadScenarioOptionValues(const std::string& fileName, int32_t mapSize) {
    XScenarioOptionValues values;
    // The struct's initial value doubles as the fallback, so a scenario without a stored limit
    // gets 7 days.
    values.turnLimitDays = Remembered(fileName, kMapSettingTurnLimit, values.turnLimitDays);
    // The remaining fields keep their plain defaults here; turnLimitOnly tells the caller not to
    // apply them.
    if (fileName.find('.') == std::string::npos) {
        values.turnLimitOnly = true;
        return values;
    }
    // The fallback comes from the map size, not from the struct's 15 minutes.
    values.ingameMinutes = Remembered(fileName, kMapSettingIngameTurnLimit, DefaultIngameTurnLimit(mapSize));
    values.alliesDensity = Remembered(fileName, kMapSettingAlliesDensity, values.alliesDensity);
    values.revenueRounds = Remembered(fileName, kMapSettingRevenueRounds, values.revenueRounds);
    values.weeksPerPlayer = Remembered(fileName, kMapSettingGameLimit, values.weeksPerPlayer);
    return values;
}

void StoreScenarioOptionValues(const std::string& fileName, const XScenarioOptionValues& values, bool aiPage) {
    if (fileName.empty()) return;
    StoreIfChanged(fileName, kMapSettingAlliesDensity, values.alliesDensity);
    // Skipped on the AI page, so the limit remembered from the challenge dialog survives whatever
    // values holds.
    if (!aiPage) StoreIfChanged(fileName, kMapSettingTurnLimit, values.turnLimitDays);
    StoreIfChanged(fileName, kMapSettingIngameTurnLimit, values.ingameMinutes);
    StoreIfChanged(fileName, kMapSettingRevenueRounds, values.revenueRounds);
    StoreIfChanged(fileName, kMapSettingGameLimit, values.weeksPerPlayer);
}
