#pragma once
// The five native functions through which a script running in a script instance suspends itself:
// waitDeath(node), pause(seconds), delay(seconds), StartMOB(mode) and stop(). Each acts on the
// instance whose coroutine calls it and yields with no results; called from anywhere else (a
// plain chunk, a coroutine the script made itself) it raises a Lua error.
struct lua_State;

// Registers them as globals, in the order waitDeath, pause, delay, StartMOB, stop.
void registerCoroutineFunctions(lua_State* L);
