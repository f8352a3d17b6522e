/*
 * Fills a Lua state's globals by opening the libraries and then overwriting chosen entries.
 * OpenHostLibraries sets the order: a replacement must follow the library that defines the
 * original, and the confined file functions come last. The replaced loaders hand their text to
 * LoadTextChunk and turn its status into Lua results through LoadResult.
 */
#include "script/host/sandbox/lua_libraries.h"

#include <string>

#include "core/base/user_data/log.h"
#include "lua.hpp"
#include "script/host/sandbox/bounded_patterns.h"
#include "script/host/sandbox/confined_files.h"
#include "script/host/sandbox/text_chunk.h"

namespace {

void OpenLibrary(lua_State* L, lua_CFunction open, const char* name) {
    // Lua 5.1 requires its library open functions to be called through Lua, not directly from C.
    lua_pushcfunction(L, open);
    lua_pushstring(L, name);
    lua_call(L, 1, 0);
}

// A null function stores nil, which removes the global.
void SetGlobalFunction(lua_State* L, const char* name, lua_CFunction fn) {
    lua_pushstring(L, name);
    if (fn) {
        lua_pushcfunction(L, fn);
    } else {
        lua_pushnil(L);
    }
    lua_rawset(L, LUA_GLOBALSINDEX);
}

// Results of load and loadstring: the function, or nil and the message.
int LoadResult(lua_State* L, int status) {
    if (status == 0) return 1;
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
}

int TextLoadstring(lua_State* L) {
    size_t length = 0;
    const char* text = luaL_checklstring(L, 1, &length);
    const char* chunkName = luaL_optstring(L, 2, text);
    return LoadResult(L, LoadTextChunk(L, text, length, chunkName));
}

// load(reader [, chunkname]): the pieces are gathered first, so that the whole chunk is checked.
int TextLoad(lua_State* L) {
    luaL_checktype(L, 1, LUA_TFUNCTION);
    const char* chunkName = luaL_optstring(L, 2, "=(load)");
    lua_settop(L, 2);
    luaL_Buffer buffer;
    luaL_buffinit(L, &buffer);
    for (;;) {
        // The reader is fetched by its fixed slot because the buffer may keep partial pieces on
        // the stack above it.
        lua_pushvalue(L, 1);
        lua_call(L, 0, 1);
        if (lua_isnil(L, -1)) {
            lua_pop(L, 1);
            break;
        }
        if (!lua_isstring(L, -1)) return luaL_error(L, "reader function must return a string");
        // An empty piece ends the input just as nil does. Either is popped first, since the buffer
        // needs the stack back at its own level before luaL_pushresult.
        if (lua_objlen(L, -1) == 0) {
            lua_pop(L, 1);
            break;
        }
        luaL_addvalue(&buffer);
    }
    luaL_pushresult(&buffer);
    size_t length = 0;
    const char* text = lua_tolstring(L, -1, &length);
    return LoadResult(L, LoadTextChunk(L, text, length, chunkName));
}

// print: one debug line of the arguments' texts, separated by tabs.
int LogPrint(lua_State* L) {
    const int count = lua_gettop(L);
    std::string line;
    lua_getglobal(L, "tostring");
    for (int i = 1; i <= count; ++i) {
        // The copy is consumed by the call, so the one tostring lookup serves all the arguments.
        lua_pushvalue(L, -1);
        lua_pushvalue(L, i);
        lua_call(L, 1, 1);
        size_t length = 0;
        const char* text = lua_tolstring(L, -1, &length);
        if (!text) return luaL_error(L, "'tostring' must return a string to 'print'");
        if (i > 1) line.push_back('\t');
        line.append(text, length);
        lua_pop(L, 1);
    }
    LogDebug("%s", line.c_str());
    return 0;
}

}  // namespace

void OpenHostLibraries(lua_State* L, bool engineHost, const std::string& gameFolder) {
    OpenLibrary(L, luaopen_base, "");
    OpenLibrary(L, luaopen_table, LUA_TABLIBNAME);
    OpenLibrary(L, luaopen_string, LUA_STRLIBNAME);
    OpenLibrary(L, luaopen_math, LUA_MATHLIBNAME);
    if (engineHost) OpenLibrary(L, luaopen_io, LUA_IOLIBNAME);

    SetGlobalFunction(L, "dofile", nullptr);
    SetGlobalFunction(L, "loadfile", nullptr);
    SetGlobalFunction(L, "newproxy", nullptr);
    SetGlobalFunction(L, "load", TextLoad);
    SetGlobalFunction(L, "loadstring", TextLoadstring);
    SetGlobalFunction(L, "print", LogPrint);
    lua_getglobal(L, LUA_STRLIBNAME);
    InstallBoundedPatterns(L);
    lua_pop(L, 1);

    // This has to follow the removals above, which would otherwise erase the confined dofile and
    // loadfile.
    if (engineHost) InstallConfinedFileAccess(L, gameFolder);
}
