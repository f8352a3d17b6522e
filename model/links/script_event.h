#pragma once
// A request from a command to fire a scenario event (a country invaded, a unit dead, a region
// entered...). The in-game screen queues it and the scenario script sees it.
#include <cstdint>

inline constexpr int32_t kScriptEventControlChanged = 0;
inline constexpr int32_t kScriptEventCountryInvaded = 1;
inline constexpr int32_t kScriptEventCountryLeft = 2;
inline constexpr int32_t kScriptEventCapitalCaptured = 3;
inline constexpr int32_t kScriptEventCountryCaptured = 4;
inline constexpr int32_t kScriptEventCountryDisclosed = 5;
inline constexpr int32_t kScriptEventLossChangedControl = 6;
inline constexpr int32_t kScriptEventUnitDead = 7;
inline constexpr int32_t kScriptEventRegion = 8;
inline constexpr int32_t kScriptEventDisclosedEntered = 9;

struct XScriptEvent {
    int32_t kind = 0;
    int32_t id = 0;  // a country, unit or region id
    uint8_t firstOption = 0;
    uint8_t show = 0;
    uint8_t replay = 0;
    uint8_t lastOption = 0;
};
