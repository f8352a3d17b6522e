/*
 * Answers the rules' questions about a scenario from two sources. The victory check calls a Lua
 * function in the global game host and does not use owner_, while the disclosure rules read the
 * owner's parser and the unit test reads its unit store.
 */
#include "script/scenario/victory_check.h"

#include <cmath>
#include <mutex>

#include "core/base/user_data/log.h"
#include "lua.hpp"
#include "model/game_data.h"
#include "model/sides.h"
#include "model/units/unit.h"
#include "model/units/unit_store.h"
#include "script/host/lua_vm.h"
#include "script/scenario/lua_script_parser.h"
#include "script/scenario/scenario_events.h"

int32_t XScenario::CheckForVictory() {
    const char* name = GetScriptEventName(kEventCheckForVictory);
    enLuaVM* host = gGameLuaVM;
    if (!host || !host->state()) {
        LogError("no CheckForVictory() function in the scenario!!!");
        return 0;
    }
    // Held until return, so the stack work and the call run as one unit under the host's lock.
    std::lock_guard<XCriticalSection> guard(host->lock());
    lua_State* L = host->state();
    // Every path after this restores the saved height, so repeated checks leave nothing on the Lua
    // stack.
    const int top = lua_gettop(L);
    lua_getglobal(L, name);
    if (lua_isnil(L, -1)) {
        lua_settop(L, top);
        LogError("no CheckForVictory() function in the scenario!!!");
        return 0;
    }
    // Protected: a failing check must not unwind into the in-game screen; the game goes on.
    host->enterCall();
    const int status = lua_pcall(L, 0, 1, 0);
    host->leaveCall();
    if (status != 0) {
        // The text belongs to Lua, so it must be used before lua_settop drops it from the stack.
        const char* message = lua_tostring(L, -1);
        if (!host->reportStopped(nullptr, name))
            LogError("CheckForVictory failed: %s", message ? message : "?");
        lua_settop(L, top);
        return 0;
    }
    // lua_type is strict: a script returning the string "1" counts as 0, where lua_isnumber would
    // accept it.
    const double value = lua_type(L, -1) == LUA_TNUMBER ? static_cast<double>(lua_tonumber(L, -1)) : 0.0;
    lua_settop(L, top);
    // Casting an out-of-range double is undefined, so NaN, infinities and such values give 0. The
    // bounds allow for truncation: 2147483647.9 still passes and becomes 2147483647.
    if (!std::isfinite(value) || value >= 2147483648.0 || value <= -2147483649.0) return 0;
    return static_cast<int32_t>(std::trunc(value));
}

const XLuaScriptParser* XScenario::Parser() const {
    // Null when there is no owner, no script, or a script of another class; callers then use fixed
    // defaults.
    return owner_ ? dynamic_cast<const XLuaScriptParser*>(owner_->GetScenarioScript()) : nullptr;
}

bool XScenario::IsFirstDisclosureObliged() const {
    const XLuaScriptParser* parser = Parser();
    return parser && parser->properties.bIsFirstDisclosureObliged;
}

int32_t XScenario::GetFirstDisclose() const {
    const XLuaScriptParser* parser = Parser();
    return parser ? parser->properties.FirstDisclose : 2;
}

int32_t XScenario::GetFurtherDisclose() const {
    const XLuaScriptParser* parser = Parser();
    return parser ? parser->properties.FurtherDisclose : 1;
}

bool XScenario::IsSideWithoutUnits(int32_t side) const {
    if (!owner_) return true;
    const int32_t opponent = OppositeSide(side);
    for (const auto& [id, unit] : owner_->GetUnitStore().Units()) {
        if (unit && unit->GetType() < 43 && unit->hitPoints > 0 && unit->side == opponent) return false;
    }
    return true;
}
