#pragma once
// Runs a piece of host work in protected mode, so that no Lua error (a failing chunk, memory
// running out, an error raised by a metamethod) can leave the host with a half-done operation.
// Inside, the body sees its own empty stack frame; the caller's stack is untouched afterwards.
// Returns 0, or the Lua status with the error object on the top of the caller's stack.
#include <utility>

#include "lua.hpp"

template <typename Body>
int LuaProtectedCall(lua_State* L, Body&& body) {
    struct Context {
        Body* body;
    } context{&body};
    lua_CFunction run = [](lua_State* S) -> int {
        auto* c = static_cast<Context*>(lua_touserdata(S, 1));
        lua_settop(S, 0);
        (*c->body)(S);
        return 0;
    };
    return lua_cpcall(L, run, &context);
}
