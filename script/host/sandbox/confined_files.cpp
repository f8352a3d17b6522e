/*
 * Puts path checks between scripts and Lua's file functions. InstallConfinedFileAccess builds C
 * closures that carry the game folder as an upvalue; the io wrappers also carry the function they
 * replace. When a script names a file, ConfinedGamePath turns the name into a path under that
 * folder, or into an empty string that the callers treat as a refusal. The io wrappers then put
 * the checked path in argument 1 and go on through CallStock, while dofile and loadfile read the
 * bytes themselves and compile them with LoadTextChunk.
 */
#include "script/host/sandbox/confined_files.h"

#include <optional>
#include <vector>

#include "lua.hpp"
#include "platform/sys/files.h"
#include "script/host/sandbox/text_chunk.h"

namespace {

// Upvalues of every confined function: 1 the game folder, 2 the stock function (when it wraps one).
std::string GameFolderOf(lua_State* L) {
    size_t length = 0;
    const char* folder = lua_tolstring(L, lua_upvalueindex(1), &length);
    return folder ? std::string(folder, length) : std::string(".");
}

// The confined path of the argument at idx, or a Lua error naming the refused path.
std::string CheckedPath(lua_State* L, int idx) {
    size_t length = 0;
    const char* path = luaL_checklstring(L, idx, &length);
    const std::string confined = ConfinedGamePath(GameFolderOf(L), std::string(path, length));
    if (confined.empty()) luaL_error(L, "%s: access outside the game folder is refused", path);
    return confined;
}

// Calls the wrapped stock function with the stack as it is; returns all its results.
int CallStock(lua_State* L) {
    const int args = lua_gettop(L);
    lua_pushvalue(L, lua_upvalueindex(2));
    // lua_call expects the function beneath its arguments. It consumes both, so afterwards the
    // stack holds just the results and its top is their count.
    lua_insert(L, 1);
    lua_call(L, args, LUA_MULTRET);
    return lua_gettop(L);
}

// A refusal comes back as nil and a message, the way io.open reports a file it cannot open, so a
// script can test for it. CheckedPath raises an error instead.
int ConfinedOpen(lua_State* L) {
    size_t length = 0;
    const char* path = luaL_checklstring(L, 1, &length);
    const std::string confined = ConfinedGamePath(GameFolderOf(L), std::string(path, length));
    if (confined.empty()) {
        lua_pushnil(L);
        lua_pushfstring(L, "%s: access outside the game folder is refused", path);
        return 2;
    }
    lua_pushlstring(L, confined.data(), confined.size());
    lua_replace(L, 1);
    return CallStock(L);
}

// io.lines, io.input, io.output: a file name is confined; no argument or a file handle passes.
int ConfinedByName(lua_State* L) {
    if (lua_type(L, 1) == LUA_TSTRING) {
        const std::string confined = CheckedPath(L, 1);
        lua_pushlstring(L, confined.data(), confined.size());
        lua_replace(L, 1);
    }
    return CallStock(L);
}

// Loads a confined file as a text chunk: 0, or a status with the message pushed.
int LoadConfinedFile(lua_State* L) {
    size_t length = 0;
    const char* path = luaL_checklstring(L, 1, &length);
    const std::string name(path, length);
    const std::string confined = ConfinedGamePath(GameFolderOf(L), name);
    if (confined.empty()) {
        lua_pushfstring(L, "%s: access outside the game folder is refused", path);
        return LUA_ERRFILE;
    }
    const std::optional<std::vector<uint8_t>> bytes = plat::ReadWholeFile(confined);
    if (!bytes) {
        lua_pushfstring(L, "cannot read %s", path);
        return LUA_ERRFILE;
    }
    // The leading "@" tells Lua that the chunk name is a file name, so error messages show the
    // script's relative name and not the path on disk.
    const std::string chunkName = "@" + name;
    return LoadTextChunk(L, reinterpret_cast<const char*>(bytes->data()), bytes->size(), chunkName.c_str());
}

int ConfinedLoadfile(lua_State* L) {
    if (LoadConfinedFile(L) == 0) return 1;
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
}

int ConfinedDofile(lua_State* L) {
    // With one slot kept for the name, the chunk lands in slot 2 and everything above slot 1 after
    // the call is a result. A missing argument becomes nil and fails the string check.
    lua_settop(L, 1);
    if (LoadConfinedFile(L) != 0) return lua_error(L);
    lua_call(L, 0, LUA_MULTRET);
    return lua_gettop(L) - 1;
}

// The table index must be absolute, because values are pushed before it is used. The stock
// function is fetched before lua_rawset overwrites its entry.
void SetConfined(lua_State* L, int table, const char* name, lua_CFunction fn, const std::string& folder,
                 bool wrapsStock) {
    lua_pushstring(L, name);
    lua_pushlstring(L, folder.data(), folder.size());
    int upvalues = 1;
    if (wrapsStock) {
        lua_getfield(L, table, name);
        upvalues = 2;
    }
    lua_pushcclosure(L, fn, upvalues);
    lua_rawset(L, table);
}

}  // namespace

std::string ConfinedGamePath(const std::string& gameFolder, const std::string& relative) {
    if (relative.empty() || relative.size() > 1024) return {};
    if (relative[0] == '/' || relative[0] == '\\') return {};
    std::string normalized;
    normalized.reserve(relative.size());
    std::string component;
    auto endComponent = [&]() -> bool {
        // Whole components are compared: "maps/../x" is refused at its second separator, while
        // "a..b" passes.
        if (component == "..") return false;
        component.clear();
        return true;
    };
    for (const char c : relative) {
        const unsigned char u = static_cast<unsigned char>(c);
        // The unsigned value keeps bytes above 127 from counting as control characters where char
        // is signed. Refusing byte 0 also means the path cannot end early when read as a C string.
        if (u < 32 || c == ':' || u == 127) return {};
        if (c == '/' || c == '\\') {
            if (!endComponent()) return {};
            normalized.push_back('/');
        } else {
            component.push_back(c);
            normalized.push_back(c);
        }
    }
    // The last component has no separator behind it, so "maps/.." is caught only here.
    if (!endComponent()) return {};
    const std::string folder = gameFolder.empty() ? std::string(".") : gameFolder;
    return plat::ResolvePath(folder + "/" + normalized);
}

void InstallConfinedFileAccess(lua_State* L, const std::string& gameFolder) {
    const int top = lua_gettop(L);
    lua_getglobal(L, "io");
    if (lua_istable(L, -1)) {
        const int io = lua_gettop(L);
        SetConfined(L, io, "open", ConfinedOpen, gameFolder, true);
        SetConfined(L, io, "lines", ConfinedByName, gameFolder, true);
        SetConfined(L, io, "input", ConfinedByName, gameFolder, true);
        SetConfined(L, io, "output", ConfinedByName, gameFolder, true);
        for (const char* name : {"popen", "tmpfile"}) {
            lua_pushstring(L, name);
            lua_pushnil(L);
            lua_rawset(L, io);
        }
    }
    lua_settop(L, top);
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    const int globals = lua_gettop(L);
    SetConfined(L, globals, "dofile", ConfinedDofile, gameFolder, false);
    SetConfined(L, globals, "loadfile", ConfinedLoadfile, gameFolder, false);
    lua_settop(L, top);
}
