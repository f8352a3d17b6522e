#pragma once
// The seventeen scenario events: their function names, the record of fired events that the
// mission API queries, and the queue of event instances that wait. The event regions are the
// game model's list (model/scenario/event_regions.h).
#include <cstdint>
#include <functional>
#include <vector>

#include "model/scenario/event_regions.h"
#include "script/scenario/scenario_properties.h"

class enLuaScriptInstance;
class XLuaScriptParser;

inline constexpr int32_t kScenarioEventCount = 17;
enum XScenarioEvent : int32_t {
    kEventUnitDead = 0,
    kEventCapitalCaptured = 1,
    kEventCountryCaptured = 2,
    kEventCountryInvaded = 3,
    kEventCountryControl = 4,
    kEventCountryDisclosed = 5,
    kEventCheckForVictory = 6,
    kEventInitialMOB = 7,
    kEventBeginPhase = 8,
    kEventEndPhase = 9,
    kEventEndTurn = 10,
    kEventEndAITurn = 11,
    kEventInitialSetup = 12,
    kEventRegion = 13,
    kEventCommonInit = 14,
    kEventHexClicked = 15,
    kEventMouseOverUnit = 16,
};

// The function name of events 0..16, null otherwise.
const char* GetScriptEventName(int32_t number);

extern std::vector<LUA_GAME_EVENT> gFiredScenarioEvents;

// The in-game screen decides whether a parser's events are refused (the computer player's copy
// of the game, or a game shown with mode bit 0x10). Without a guard nothing is refused.
void SetScenarioEventGuard(std::function<bool(const XLuaScriptParser&)> guard);
bool IsScenarioEventRefused(const XLuaScriptParser& parser);
// The in-game screen's modal wait that ends once no queued instance serves "OnEndTurn".
void SetEndTurnWait(std::function<void()> wait);

// Once per frame: steps the queued instances; returns the one whose scripted scene may start.
enLuaScriptInstance* ResumeScenarioScripts();
// True while a scripted scene plays or a queued instance waits to play one.
bool IsScenarioScriptBusy();
std::vector<enLuaScriptInstance*>& GetPendingScriptHandlers();
// Deletes every queued instance.
void ClearRunningScenarioScripts();

// Prepares the event's function as an instance of the game host (logged "%s started"); null when
// the function does not exist (logged for the start-up events only, when asked).
enLuaScriptInstance* StartScenarioEvent(int32_t number, bool logMissing);
// First step with the pushed arguments: a finished instance is deleted, else it is queued.
void StepNewScenarioEvent(enLuaScriptInstance* instance, int32_t argumentCount);
