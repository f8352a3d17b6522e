/*
 * Compares the first byte with that of Lua's binary signature; the size test comes first, so empty
 * input compiles as an empty chunk.
 */
#include "script/host/sandbox/text_chunk.h"

#include "lua.hpp"

int LoadTextChunk(lua_State* L, const char* data, size_t size, const char* chunkName) {
    if (size > 0 && data[0] == LUA_SIGNATURE[0]) {
        lua_pushstring(L, "binary chunks are not accepted");
        return LUA_ERRSYNTAX;
    }
    return luaL_loadbuffer(L, data, size, chunkName);
}
