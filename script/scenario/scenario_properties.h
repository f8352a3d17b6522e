#pragma once
// The scenario's property record that a scenario script fills while it runs (through
// GetProperties), and the program-wide copy scripts write into (gScriptProperties). Event
// arguments travel in the same record: callers fill them before firing an event.
#include <array>
#include <cstdint>
#include <string>

class XPlayer;
class XCountryList;
class XGameData;

inline constexpr int32_t kCampaignStepCount = 30;
inline constexpr int32_t kDialogKindCount = 56;

struct SCENARIO_PROPERTIES {
    std::string Title;
    std::string Description;
    std::string Map;
    std::string Picture;
    std::string Wallpaper;
    std::string Congrats;
    std::string CampaignStep[kCampaignStepCount];
    int32_t CampaignStepsTotal = 0;
    int32_t ScenarioType = 0;
    int32_t iSortOrder = 0;
    XPlayer* player1 = nullptr;
    XPlayer* player2 = nullptr;
    XCountryList* cl = nullptr;
    XGameData* pGameData = nullptr;
    int32_t DeadUnitID = 0;
    int32_t country = 0;
    int32_t color = 0;
    int32_t nRegion = 0;
    int32_t UnitID = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t MapSize = 0;
    int32_t SmallSecAllies = 0;
    int32_t MediumSecAllies = 0;
    int32_t LargeSecAllies = 0;
    bool bIsFirstDisclosureObliged = false;
    int32_t FirstDisclose = 2;
    int32_t FurtherDisclose = 1;
    int32_t RevenueTurnsCount = 0;
    int32_t iVictoryCondition = 0;
    bool vShowMessageBoxes[kDialogKindCount];
    float InitialCamera[16] = {};

    SCENARIO_PROPERTIES();
    ~SCENARIO_PROPERTIES();
    SCENARIO_PROPERTIES(const SCENARIO_PROPERTIES&) = default;
    SCENARIO_PROPERTIES& operator=(const SCENARIO_PROPERTIES&) = default;

    // All zeros and empty, every dialog kind shown, both disclosure values 1: the state a new
    // scenario script starts from.
    void ResetForScript();
};

// An event number as scripts see it: a handle that points at the number.
using SCL_EVENT = int32_t;

// A recorded game event, as scenario scripts query them.
struct LUA_GAME_EVENT {
    SCL_EVENT event = 0;
    int32_t country = 0;
    int32_t color = 0;
    int32_t unit = 0;
    int32_t x = 0;
    int32_t y = 0;
    // Scripts may hold one through a query's result: a destroyed record no longer reaches them.
    ~LUA_GAME_EVENT();
};

// An event region on the map.
struct MAP_REGION {
    int32_t nID = 0;
    int32_t nUnitID = 0;
    int32_t nColor = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t radius = 0;
    ~MAP_REGION();
};

extern SCENARIO_PROPERTIES gScriptProperties;

// The record the running scenario script fills.
SCENARIO_PROPERTIES* GetProperties();
