#pragma once
// The two binding packages every Lua host opens: the script API (every script function, class and
// constant of the engine and the game) and the dialog kinds (the STDDT_ numbers).
struct lua_State;

// Registers the 30 type names scripts can hold, in their fixed order.
void RegisterScriptTypes(lua_State* L);
// Opens tolua, registers the type names, then the package; returns 1.
int OpenScriptApiPackage(lua_State* L);
// Opens tolua when it is not yet open and registers the 56 STDDT_ constants; returns 1.
int OpenDialogKindPackage(lua_State* L);
