#pragma once
// Two stateless helpers for any Lua state (the caller protects the call).
struct lua_State;

// True when the global of that name is not nil (any value, not only a function).
bool LuaHasGlobal(lua_State* L, const char* name);
// Pushes the global's value.
void LuaGetGlobal(lua_State* L, const char* name);
