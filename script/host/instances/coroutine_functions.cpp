#include "script/host/instances/coroutine_functions.h"

#include "core/base/user_data/log.h"
#include "lua.hpp"
#include "script/host/instances/lua_script_instance.h"
#include "script/host/lua_vm.h"
#include "script/host/packages/bound_objects.h"
#include "script/host/script_number.h"
#include "script/presentation/camera_speed.h"
#include "script/presentation/mob_state.h"
#include "script/presentation/scene_node_link.h"
#include "script/scenario/running_scenario_scripts.h"

namespace {

enLuaScriptInstance* CallingInstance(lua_State* L, const char* function) {
    enLuaVM* host = enLuaVM::FromState(L);
    enLuaScriptInstance* instance = host ? host->findInstance(L) : nullptr;
    if (!instance) luaL_error(L, "%s: not called from a running script instance", function);
    return instance;
}

float Seconds(lua_State* L) {
    return ScriptToFloat(lua_tonumber(L, 1));
}

// waitDeath(node): resumes once the node is dead; anything but a node waits for nothing.
int WaitDeath(lua_State* L) {
    enLuaScriptInstance* instance = CallingInstance(L, "waitDeath");
    RefCounted* object = nullptr;
    if (auto* node = static_cast<enTransform*>(ScriptBindingSelf(L, 1, "enTransform"))) {
        if (enScriptSceneLink* link = GetScriptSceneLink()) object = link->nodeObject(node);
    }
    instance->waitForObject(object);
    return lua_yield(L, 0);
}

// pause(seconds): waits in the run state; a skipped scene does not wait in queued scenario scripts.
int Pause(lua_State* L) {
    enLuaScriptInstance* instance = CallingInstance(L, "pause");
    const float seconds = Seconds(L);
    if (gMobSkip && IsQueuedScenarioScript(instance)) return 0;
    instance->waitTime = seconds;
    return lua_yield(L, 0);
}

// delay(seconds): waits for the scripted-scene dialog to confirm (or skip).
int Delay(lua_State* L) {
    enLuaScriptInstance* instance = CallingInstance(L, "delay");
    const float seconds = Seconds(L);
    if (gMobSkip) return 0;
    instance->state = enLuaScriptInstance::kDelay;
    instance->waitTime = seconds;
    return lua_yield(L, 0);
}

// StartMOB(mode): asks for a scripted scene in the given playback mode (0 and 1 mean 2).
int StartMob(lua_State* L) {
    enLuaScriptInstance* instance = CallingInstance(L, "StartMOB");
    int32_t mode = ScriptToInteger<int32_t>(lua_tonumber(L, 1));
    if (mode == 0 || mode == 1) mode = 2;
    gCameraSpeed = 1.0f;
    instance->state = enLuaScriptInstance::kSequence;
    instance->waitTime = 0.0f;
    instance->sequenceMode = mode;
    LogDebug("lua_StartMOB");
    return lua_yield(L, 0);
}

// stop(): waits until the 3D view no longer animates.
int Stop(lua_State* L) {
    enLuaScriptInstance* instance = CallingInstance(L, "stop");
    if (gMobSkip) return 0;
    instance->state = enLuaScriptInstance::kStop;
    instance->waitTime = 0.0f;
    return lua_yield(L, 0);
}

}  // namespace

void registerCoroutineFunctions(lua_State* L) {
    const struct {
        const char* name;
        lua_CFunction fn;
    } functions[] = {
        {"waitDeath", WaitDeath}, {"pause", Pause}, {"delay", Delay}, {"StartMOB", StartMob}, {"stop", Stop}};
    for (const auto& f : functions) {
        lua_pushstring(L, f.name);
        lua_pushcclosure(L, f.fn, 0);
        lua_settable(L, LUA_GLOBALSINDEX);
    }
}
