#pragma once
// The script functions of event regions and the queries of fired scenario events. Regions are
// added and deleted through commands; the queries answer copies, so that a record a script keeps
// never points into a list the game empties under it.
#include <cstdint>
#include <optional>

#include "script/scenario/scenario_properties.h"

struct lua_State;

void AddEventRegion(int32_t id, int32_t unit, int32_t side, int32_t column, int32_t row, int32_t radius);
// An id below 0 deletes every region.
void DeleteEventRegion(int32_t id);

std::optional<MAP_REGION> FindRegionRecord(int32_t id);
// The first fired "OnRegion" record of the region.
std::optional<LUA_GAME_EVENT> FindRegionHappened(int32_t regionId);
// The first fired record of the country whose event still holds in the running game.
std::optional<LUA_GAME_EVENT> FindDisclosed(int32_t country);
std::optional<LUA_GAME_EVENT> FindInvaded(int32_t country);
std::optional<LUA_GAME_EVENT> FindCaptured(int32_t country);
std::optional<LUA_GAME_EVENT> FindCapitalCaptured(int32_t country);
// A recorded death of a unit that is not in the running game now.
bool IsKilled(int32_t unit);

// Records a region that fired in the list of fired events (the model's region test calls it).
void RecordRegionEntered(int32_t regionId, int32_t side, int32_t unitId, int32_t column, int32_t row);
// Registers RecordRegionEntered with the model's region test.
void InstallRegionRecorder();

// Registers the record-returning queries (GetRegion, IsRegionHappened, IsDisclosed, IsInvaded,
// IsCaptured, IsCapitalCaptured): each answers a new record that Lua owns, or nil.
void RegisterRegionQueries(lua_State* L);
