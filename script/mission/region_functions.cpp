/*
 * Lets scripts add and delete event regions and ask which scenario events have fired. Changes
 * leave as commands through AddScriptCommand, while queries read gEventRegions and
 * gFiredScenarioEvents directly. InstallRegionRecorder links the model's region test to the fired
 * list, which the Find functions then search, most of them also checking the event against the
 * running game. The Lua wrappers turn a Find result into a copy owned by Lua, or nil.
 */
#include "script/mission/region_functions.h"

#include <memory>

#include "lua.hpp"
#include "model/commands/scripted/region_cmds.h"
#include "model/countries/country.h"
#include "model/game_data.h"
#include "model/scenario/event_regions.h"
#include "script/host/packages/bound_objects.h"
#include "script/host/script_number.h"
#include "script/mission/mission_screen.h"
#include "script/mission/script_commands.h"
#include "script/scenario/scenario_events.h"

namespace {

// Walks the list from its oldest record and tests each match, so a record that no longer holds is
// passed over for a later one. If a country was captured by side 1 and then by side 2, and side 2
// controls it now, the first record fails and the second is returned.
template <class Test>
std::optional<LUA_GAME_EVENT> FirstFired(int32_t event, int32_t country, Test holdsNow) {
    for (const LUA_GAME_EVENT& e : gFiredScenarioEvents) {
        if (e.event != event || e.country != country) continue;
        if (holdsNow(e)) return e;
    }
    return std::nullopt;
}

// The country as the running game has it now; null without a game or a record.
const XCountry* CountryNow(int32_t id) {
    XGameData* game = GetRunningGame();
    return game && id > 0 ? game->GetCountry(id) : nullptr;
}

// Lua numbers arrive as floats: converted without undefined behaviour, like the glue does.
int32_t IntArg(lua_State* L, int index) {
    // An argument that cannot be converted to a number raises a Lua error here, before any lookup
    // starts.
    return static_cast<int32_t>(ScriptNumber{luaL_checknumber(L, index)});
}

// Returns 1 on both paths, because nil is a result for the script as well. The type string must
// name the bound type that matches Record.
template <class Record>
int PushCopy(lua_State* L, const std::optional<Record>& record, const char* type) {
    if (!record) {
        lua_pushnil(L);
        return 1;
    }
    Record* copy = ScriptBindingAdopt(L, new Record(*record));
    ScriptBindingPush(L, copy, type);
    // Ownership is given to the value on top of the stack, so this has to follow the push
    // directly.
    ScriptBindingTakeOwnership(L, lua_gettop(L));
    return 1;
}

int LuaGetRegion(lua_State* L) {
    return PushCopy(L, FindRegionRecord(IntArg(L, 1)), "MAP_REGION");
}
int LuaIsRegionHappened(lua_State* L) {
    return PushCopy(L, FindRegionHappened(IntArg(L, 1)), "LUA_GAME_EVENT");
}
int LuaIsDisclosed(lua_State* L) {
    return PushCopy(L, FindDisclosed(IntArg(L, 1)), "LUA_GAME_EVENT");
}
int LuaIsInvaded(lua_State* L) {
    return PushCopy(L, FindInvaded(IntArg(L, 1)), "LUA_GAME_EVENT");
}
int LuaIsCaptured(lua_State* L) {
    return PushCopy(L, FindCaptured(IntArg(L, 1)), "LUA_GAME_EVENT");
}
int LuaIsCapitalCaptured(lua_State* L) {
    return PushCopy(L, FindCapitalCaptured(IntArg(L, 1)), "LUA_GAME_EVENT");
}

}  // namespace

// Takes effect only while an event is served whose commands AddScriptCommand accepts; called from
// a region handler, the new region is dropped.
void AddEventRegion(int32_t id, int32_t unit, int32_t side, int32_t column, int32_t row, int32_t radius) {
    AddScriptCommand(std::make_unique<XAddRegionCmd>(id, unit, side, column, row, radius));
}

void DeleteEventRegion(int32_t id) {
    AddScriptCommand(std::make_unique<XDeleteRegionCmd>(id));
}

// With duplicate ids the first region in the list wins. The fields are copied one by one because
// the script's record names them differently from the model's region.
std::optional<MAP_REGION> FindRegionRecord(int32_t id) {
    for (const XEventRegion& r : gEventRegions) {
        if (r.id != id) continue;
        MAP_REGION record;
        record.nID = r.id;
        record.nUnitID = r.unit;
        record.nColor = r.side;
        record.x = r.x;
        record.y = r.y;
        record.radius = r.radius;
        return record;
    }
    return std::nullopt;
}

std::optional<LUA_GAME_EVENT> FindRegionHappened(int32_t regionId) {
    // A region's firing has no lasting state to check against, so once recorded it counts for as
    // long as the record stays in the list.
    return FirstFired(kEventRegion, regionId, [](const LUA_GAME_EVENT&) { return true; });
}

std::optional<LUA_GAME_EVENT> FindDisclosed(int32_t country) {
    return FirstFired(kEventCountryDisclosed, country, [country](const LUA_GAME_EVENT&) {
        const XCountry* c = CountryNow(country);
        return c && c->IsDisclosed();
    });
}

std::optional<LUA_GAME_EVENT> FindInvaded(int32_t country) {
    return FirstFired(kEventCountryInvaded, country, [country](const LUA_GAME_EVENT&) {
        const XCountry* c = CountryNow(country);
        return c && c->HasInvader();
    });
}

std::optional<LUA_GAME_EVENT> FindCaptured(int32_t country) {
    return FirstFired(kEventCountryCaptured, country, [country](const LUA_GAME_EVENT& e) {
        const XCountry* c = CountryNow(country);
        // CountryNow gives a country only when a game is running, so the grid can be reached
        // without another check, provided c is tested first. The capture holds while the recorded
        // side still controls the country and its contribution is 0; a record of side 1 fails once
        // control is 2.
        return c && c->GetCountryControl(GetRunningGame()->GetGrid()) == e.color && c->contribution == 0;
    });
}

std::optional<LUA_GAME_EVENT> FindCapitalCaptured(int32_t country) {
    return FirstFired(kEventCapitalCaptured, country, [country](const LUA_GAME_EVENT& e) {
        const XCountry* c = CountryNow(country);
        // Only the capital's present owner is compared here; control over the rest of the country
        // plays no part.
        return c && c->capitalOwnerSide == e.color;
    });
}

// The death record alone is not enough: a unit that exists again under the same id counts as
// alive. Without a running game that cannot be checked, so the answer is false.
bool IsKilled(int32_t unit) {
    XGameData* game = GetRunningGame();
    if (!game) return false;
    for (const LUA_GAME_EVENT& e : gFiredScenarioEvents) {
        if (e.event == kEventUnitDead && e.unit == unit && !game->GetUnit(unit)) return true;
    }
    return false;
}

void RecordRegionEntered(int32_t regionId, int32_t side, int32_t unitId, int32_t column, int32_t row) {
    LUA_GAME_EVENT record;
    record.event = kEventRegion;
    // The region id travels in the country field, which is where FindRegionHappened looks for it;
    // the event number keeps it apart from real country ids.
    record.country = regionId;
    record.color = side;
    record.unit = unitId;
    record.x = column;
    record.y = row;
    gFiredScenarioEvents.push_back(record);
}

void InstallRegionRecorder() {
    // The lambda captures nothing and only splits the hex into the column and row that the record
    // stores.
    SetRegionEnteredRecorder([](int32_t regionId, int32_t side, int32_t unitId, XPOS hex) {
        RecordRegionEntered(regionId, side, unitId, hex.x, hex.y);
    });
}

void RegisterRegionQueries(lua_State* L) {
    lua_register(L, "GetRegion", LuaGetRegion);
    lua_register(L, "IsRegionHappened", LuaIsRegionHappened);
    lua_register(L, "IsDisclosed", LuaIsDisclosed);
    lua_register(L, "IsInvaded", LuaIsInvaded);
    lua_register(L, "IsCaptured", LuaIsCaptured);
    lua_register(L, "IsCapitalCaptured", LuaIsCapitalCaptured);
}
