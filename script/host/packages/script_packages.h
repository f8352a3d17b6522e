#pragma once
// The binding packages every Lua host opens: the script API (every script function, class and
// constant of the engine and the game, with the game script functions of the mission API) and
// the dialog kinds (the STDDT_ numbers).
struct lua_State;

// Registers the 30 type names scripts can hold, in their fixed order.
void RegisterScriptTypes(lua_State* L);
// Opens tolua, registers the type names, then the package with the game script functions
// (mission API) and the region queries; returns 1.
int OpenScriptApiPackage(lua_State* L);
// Opens tolua when it is not yet open and registers the 56 STDDT_ constants; returns 1.
int OpenDialogKindPackage(lua_State* L);
