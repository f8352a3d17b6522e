#pragma once
// Loads Lua source text as a chunk. Precompiled (binary) chunks are refused: Lua 5.1 does not
// verify them, and a crafted one corrupts memory.
#include <cstddef>

struct lua_State;

// 0 with the chunk's function pushed, or a Lua status with the message pushed.
int LoadTextChunk(lua_State* L, const char* data, size_t size, const char* chunkName);
