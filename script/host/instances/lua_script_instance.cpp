/*
 * Runs one Lua function as a coroutine that can wait across many frames. start() finds the
 * function, anchors a new coroutine in a host slot and copies the node's command. The owner then
 * calls step(), which returns 0 while the script is still going and 1 when nothing is left to run.
 * Native wait functions set state, waitTime or awaitedObject before yielding, and resume() goes on
 * only once these allow it. Normal ends, errors and destruction share release(), which gives the
 * slot back.
 */
#include "script/host/instances/lua_script_instance.h"

#include <algorithm>
#include <mutex>
#include <string>

#include "core/base/ref_counted.h"
#include "core/base/user_data/log.h"
#include "lua.hpp"
#include "script/host/instances/script_frame_delta.h"
#include "script/host/lua_protected_call.h"
#include "script/host/lua_vm.h"
#include "script/presentation/game_screen_link.h"
#include "script/presentation/mob_state.h"
#include "script/presentation/scene_node_link.h"

thread_local enLuaScriptInstance* gCurrentScriptInstance = nullptr;

enLuaScriptInstance::enLuaScriptInstance(int32_t eventNumber)
    : host(gEngineLuaVM), eventNumber(eventNumber) {}

enLuaScriptInstance::~enLuaScriptInstance() {
    // An unfinished instance gives its slot back, unless its state closed (then it is detached).
    release(false);
    releaseAwaited();
    if (gMobInstance == this) gMobInstance = nullptr;
    if (gCurrentScriptInstance == this) gCurrentScriptInstance = nullptr;
}

// Returns 0 when the coroutine is ready and -1 when refused, in which case no slot is taken. The
// function itself first runs in a later step().
int32_t enLuaScriptInstance::start(const char* name, enTransform* node) {
    if (!name) return -1;
    if (!host) {
        LogError("Script instance [%s] not started: no Lua host", name);
        return -1;
    }
    std::lock_guard<XCriticalSection> guard(host->lock());
    lua_State* L = host->state();
    if (!L) {
        LogError("Script instance [%s] not started: the Lua host is not started", name);
        return -1;
    }
    if (thread) {
        LogError("Script instance [%s] not started: it runs already", name);
        return -1;
    }

    // First use of a command script: the global names the script that defines the function.
    std::string scriptName;
    bool isFunction = false;
    host->enterCall();
    int status = LuaProtectedCall(L, [&](lua_State* S) {
        lua_getglobal(S, name);
        isFunction = lua_isfunction(S, -1);
        if (!isFunction && lua_type(S, -1) == LUA_TSTRING) scriptName = lua_tostring(S, -1);
    });
    host->leaveCall();
    if (status != 0) lua_pop(L, 1);
    // If the global Foo holds the text "foo", script foo is executed and must turn Foo into a
    // function, or the start fails.
    if (status == 0 && !isFunction && !scriptName.empty()) {
        host->executeScript(scriptName.c_str());
        host->enterCall();
        status = LuaProtectedCall(L, [&](lua_State* S) {
            lua_getglobal(S, name);
            isFunction = lua_isfunction(S, -1);
        });
        host->leaveCall();
        if (status != 0) lua_pop(L, 1);
    }
    if (status != 0 || !isFunction) {
        LogError("Script function not found [%s]", name);
        return -1;
    }
    if (!host->hasFreeSlot()) {
        LogError("Script instance [%s] refused: all %d slots are in use", name, enLuaVM::kInstanceLimit);
        return -1;
    }

    // Only looked at here and taken once the coroutine exists, so a failure has no slot to give
    // back. takeSlot() must hand out this same slot, because release() clears the table entry by
    // that number.
    const int32_t newSlot = host->freeSlots().front();
    lua_State* coroutine = nullptr;
    status = LuaProtectedCall(L, [&](lua_State* S) {
        // This table's reference keeps the coroutine from being garbage collected while only C++
        // points to it.
        lua_rawgeti(S, LUA_REGISTRYINDEX, host->threadTableRef());
        lua_State* co = lua_newthread(S);
        // Nothing runs on the new coroutine outside its own resume: the function is moved over.
        lua_getglobal(S, name);
        lua_xmove(S, co, 1);
        lua_rawseti(S, -2, newSlot);
        coroutine = co;
    });
    if (status != 0) {
        LogError("Script instance [%s] not started: %s", name,
                 lua_tostring(L, -1) ? lua_tostring(L, -1) : "?");
        lua_pop(L, 1);
        return -1;
    }
    slot = host->takeSlot();
    thread = coroutine;
    function_ = name;
    resumed_ = false;
    host->attachInstance(thread, this);

    if (node) {
        executor = node;
        enScriptCommandContext command;
        enScriptSceneLink* link = GetScriptSceneLink();
        if (link && link->readCommand(node, command)) {
            target = command.target;
            commandNumber = command.commandNumber;
            std::copy(std::begin(command.position), std::end(command.position), position);
            std::copy(std::begin(command.secondPosition), std::end(command.secondPosition), secondPosition);
            life = command.life;
            maxLife = command.maxLife;
        }
    }
    return 0;
}

int32_t enLuaScriptInstance::step(int32_t argumentCount) {
    switch (state) {
        case kStop:
            // Waits for the 3D view's animations, outside the host's lock.
            if (enScriptGameScreenLink* screen = GetScriptGameScreenLink()) screen->waitForAnimations();
            state = kRun;
            return resume(argumentCount);
        case kRun:
            return resume(argumentCount);
        case kSequence: {
            enScriptGameScreenLink* screen = GetScriptGameScreenLink();
            if (!screen || screen->isIdleForScriptedScene()) state = kRun;
            return countDown();  // the resume happens on a later step
        }
        case kDelay:
            // The countdown does not change the state, so even at zero the script stays here until
            // something outside step() sets another one.
            return countDown();
        default:
            return 1;
    }
}

int32_t enLuaScriptInstance::countDown() {
    if (!thread) return 1;
    if (waitTime > 0.0f) waitTime -= ScriptFrameDelta();
    return 0;
}

int32_t enLuaScriptInstance::resume(int32_t argumentCount) {
    if (!host || !thread) return 1;
    // The lock must be re-entrant: finish() takes it again while this guard holds it.
    std::lock_guard<XCriticalSection> guard(host->lock());
    if (!thread) return 1;
    // A script that steps its own instance while running gets "still going" instead of a nested
    // resume.
    if (running_) return 0;

    waitTime -= ScriptFrameDelta();
    if (waitTime > 0.0f) return 0;
    // With steps of 0.02, a pause of 0.05 leaves 0.03, then 0.01, then -0.01, so the third step
    // resumes. The overshoot is dropped rather than taken from the next wait.
    waitTime = 0.0f;
    if (awaitedObject) {
        enScriptSceneLink* link = GetScriptSceneLink();
        // Time is checked first, then the object. Without a scene link its death cannot be asked
        // for, so the wait is given up and the script continues.
        if (link && !link->isNodeDead(awaitedObject)) return 0;
        releaseAwaited();
    }

    // A coroutine that a script resumed behind its owner's back may have ended, or be running:
    // only a fresh or a suspended coroutine is resumed.
    const bool resumable =
        resumed_ ? lua_status(thread) == LUA_YIELD : lua_status(thread) == 0 && lua_gettop(thread) >= 1;
    if (!resumable) {
        LogEngineNotice("!!!ERROR IN SCRIPT: %s", "cannot resume dead coroutine");
        finish();
        return 1;
    }

    // The owner's arguments for the first resume sit above the function; later resumes pass
    // only what the owner pushed since the last yield.
    const int available = lua_gettop(thread) - (resumed_ ? 0 : 1);
    // With the function and two arguments on the stack, a first resume asked for 5 passes 2; a
    // larger count would make Lua take the wrong slot for the function.
    const int args = std::clamp(argumentCount, 0, std::max(available, 0));

    enLuaScriptInstance* previous = gCurrentScriptInstance;
    gCurrentScriptInstance = this;
    running_ = true;
    host->enterCall();
    const int status = lua_resume(thread, args);
    host->leaveCall();
    running_ = false;
    gCurrentScriptInstance = previous;
    resumed_ = true;

    if (status == LUA_YIELD) {
        lua_settop(thread, 0);  // values a script yielded are not kept
        return 0;
    }
    if (status != 0 && !host->reportStopped(nullptr, function_.c_str())) {
        // Read before finish(), which drops the anchor and may collect the coroutine together with
        // its message.
        const char* message = lua_type(thread, -1) == LUA_TSTRING ? lua_tostring(thread, -1) : nullptr;
        LogEngineNotice("!!!ERROR IN SCRIPT: %s", message ? message : "(error object is not a string)");
    }
    finish();
    return 1;
}

void enLuaScriptInstance::waitForObject(RefCounted* object) {
    releaseAwaited();
    if (!object) return;
    object->AddRef();
    awaitedObject = object;
}

void enLuaScriptInstance::finish() {
    release(true);
}

void enLuaScriptInstance::release(bool collectNow) {
    if (!host || !thread) return;
    std::lock_guard<XCriticalSection> guard(host->lock());
    if (!thread) return;
    lua_State* L = host->state();
    if (L) {
        const int status = LuaProtectedCall(L, [&](lua_State* S) {
            lua_rawgeti(S, LUA_REGISTRYINDEX, host->threadTableRef());
            lua_pushnil(S);
            lua_rawseti(S, -2, slot);
        });
        if (status != 0) lua_pop(L, 1);
    }
    // These calls still need thread and slot, so both are cleared afterwards; a repeated release()
    // then returns at once.
    host->detachInstance(thread);
    host->returnSlot(slot);
    host->requestGarbageCollection();
    thread = nullptr;
    slot = -1;
    if (collectNow) host->collectIfPending();
}

void enLuaScriptInstance::releaseAwaited() {
    if (!awaitedObject) return;
    RefCounted* object = awaitedObject;
    // Cleared before Release(), so code run by the object's destruction cannot come back here and
    // release it twice.
    awaitedObject = nullptr;
    object->Release();
}

void enLuaScriptInstance::detachFromHost() {
    // Makes no Lua call, since the host's state is closing. With host and thread null, later
    // release() and resume() calls return early.
    thread = nullptr;
    slot = -1;
    host = nullptr;
}
