/*
 * Reads a global by pushing its value; the presence test pops it again.
 */
#include "script/host/lua_globals.h"

#include "lua.hpp"

bool LuaHasGlobal(lua_State* L, const char* name) {
    LuaGetGlobal(L, name);
    const bool present = !lua_isnil(L, -1);
    lua_pop(L, 1);
    return present;
}

void LuaGetGlobal(lua_State* L, const char* name) {
    lua_getglobal(L, name);
}
