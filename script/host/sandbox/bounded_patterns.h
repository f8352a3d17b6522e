#pragma once
// The pattern functions of the string library (find, match, gmatch with its older name gfind,
// gsub), our own implementation of Lua 5.1's pattern semantics with bounded work. The library's
// matcher backtracks without limit inside one C call, where the instruction limit of a host cannot
// reach it: a pattern such as ('a?'):rep(28) .. ('a'):rep(28) .. 'b' ran for minutes. Here every
// call gets a budget of matching steps and a cap on the matcher's recursion; a call that goes past
// either fails with a Lua error, which the host handles as any script error.
#include <cstddef>
#include <cstdint>

struct lua_State;

// Patterns longer than this are refused before any matching.
constexpr size_t kMaxPatternLength = 2048;
// Matching steps of one call (one find, match or gsub; one step of a gmatch iterator): far more
// than any script of the game needs, reached in well under a second.
constexpr uint64_t kPatternStepLimit = 10000000;
// Nesting of the matcher (optional items, repetitions, captures), which recurse on the C stack.
constexpr int kPatternDepthLimit = 200;

// Replaces the pattern functions in the string table on the top of the stack.
void InstallBoundedPatterns(lua_State* L);
