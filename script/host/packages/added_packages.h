#pragma once
// Binding packages of the libraries above the script layer (the scene's node methods and its
// engine functions): they register here at start-up, and every host opens them, in the order
// added, right after its own packages, so start-up scripts and command scripts can call them.
struct lua_State;

using enScriptPackageOpener = int (*)(lua_State* L);

// A second add of the same opener does nothing. Hosts started before the add do not see it.
void AddScriptPackage(enScriptPackageOpener open);
// The host's start opens every added package.
void OpenAddedScriptPackages(lua_State* L);
