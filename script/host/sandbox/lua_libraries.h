#pragma once
// The standard libraries a host offers its scripts, each opened with its own open function:
// base (with coroutines), table, string and math in both hosts; io only in the engine host, and
// there confined to the game folder.
//
// What scripts from other players must not reach is taken out of the base library: file access
// (dofile, loadfile; the engine host gets confined versions), binary chunks (load and loadstring
// accept text only) and newproxy (a userdata the binding glue could be handed). print writes a
// debug line to the log. The pattern functions of the string library are our own, with bounded work
// (bounded_patterns.h).
#include <cstddef>
#include <string>

struct lua_State;

// Inside a protected call.
void OpenHostLibraries(lua_State* L, bool engineHost, const std::string& gameFolder);
