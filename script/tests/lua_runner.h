#pragma once
// Runs Lua text in a host's state and reports what happened, for tests that look at values and
// error messages directly.
#include <mutex>
#include <string>

#include "lua.hpp"
#include "script/host/lua_vm.h"

struct LuaOutcome {
    bool ok = false;
    std::string value;  // tostring of the first result, or the error message
};

inline LuaOutcome RunLua(enLuaVM& host, const std::string& code) {
    std::lock_guard<XCriticalSection> guard(host.lock());
    lua_State* L = host.state();
    LuaOutcome outcome;
    if (!L) return outcome;
    const int top = lua_gettop(L);
    int status = luaL_loadbuffer(L, code.data(), code.size(), "=test");
    if (status == 0) status = lua_pcall(L, 0, 1, 0);
    outcome.ok = status == 0;
    lua_getglobal(L, "tostring");
    lua_pushvalue(L, -2);
    if (lua_pcall(L, 1, 1, 0) == 0 && lua_isstring(L, -1)) outcome.value = lua_tostring(L, -1);
    lua_settop(L, top);
    return outcome;
}

// Removes every "test:N: " position that Lua puts before messages raised from the test chunk.
inline std::string WithoutPositions(std::string text) {
    for (size_t at = text.find("test:"); at != std::string::npos; at = text.find("test:", at)) {
        size_t end = at + 5;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
        if (end > at + 5 && end + 1 < text.size() && text[end] == ':' && text[end + 1] == ' ') {
            text.erase(at, end + 2 - at);
        } else {
            at = end;
        }
    }
    return text;
}

// The first result as text; a failed chunk gives "ERROR: " and its message. Positions of the
// test chunk are left out of both.
inline std::string Eval(enLuaVM& host, const std::string& code) {
    const LuaOutcome outcome = RunLua(host, code);
    return WithoutPositions(outcome.ok ? outcome.value : "ERROR: " + outcome.value);
}
