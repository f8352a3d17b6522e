#pragma once
// One global Lua function running as a coroutine of a host, so that a scenario event, a scripted
// scene or a unit animation can spread over many frames. The script suspends itself through the
// coroutine functions (waitDeath, pause, delay, stop, StartMOB); the owner steps the instance
// once per frame until it reports that it has finished, then deletes it.
//
// A coroutine that returns has finished; one that fails has finished too, after its error was
// logged. Each instance holds one of its host's 1000 slots while its coroutine lives: finishing or
// deleting the instance gives it back, and a start beyond the limit is refused with a log line
// (the instance then finishes at its first step). When the host's state closes, its instances
// lose their coroutines and report finished.
#include <cstdint>
#include <string>

struct lua_State;
class RefCounted;
class enLuaVM;
class enTransform;

class enLuaScriptInstance {
public:
    enum State : int32_t { kRun = 0, kDelay = 1, kStop = 2, kSequence = 3 };

    // State run, no wait, no coroutine, bound to gEngineLuaVM.
    explicit enLuaScriptInstance(int32_t eventNumber = -1);
    virtual ~enLuaScriptInstance();
    enLuaScriptInstance(const enLuaScriptInstance&) = delete;
    enLuaScriptInstance& operator=(const enLuaScriptInstance&) = delete;

    // Prepares the coroutine of the global function `name` (a global holding a text names the
    // script that defines it, which is run first); does not run it. With a node, the command
    // fields are copied from the node's current scene command. 0, or -1 when refused (logged).
    int32_t start(const char* name, enTransform* node);
    // Once per frame: 1 when the instance has finished, 0 while it waits. argumentCount: values the
    // owner pushed onto the coroutine for its first resume, 0 afterwards.
    int32_t step(int32_t argumentCount);
    // The run-state part of step.
    int32_t resume(int32_t argumentCount);
    // 1 without a coroutine; else counts the wait time down and returns 0.
    int32_t countDown();
    // Waits for the object's death: holds a reference meanwhile.
    void waitForObject(RefCounted* object);
    // Gives the coroutine and the slot back.
    void finish();

    // The host's lock is taken around every operation on a host; the engine's threads see
    // the instance through these fields only between steps.
    lua_State* thread = nullptr;
    int32_t slot = -1;
    enLuaVM* host = nullptr;
    float waitTime = 0.0f;
    RefCounted* awaitedObject = nullptr;
    enTransform* executor = nullptr;
    enTransform* target = nullptr;
    int32_t commandNumber = 0;
    float position[3] = {0.0f, 0.0f, 0.0f};
    float secondPosition[3] = {0.0f, 0.0f, 0.0f};
    float life = 0.0f;
    int32_t maxLife = 0;
    int32_t state = kRun;
    int32_t savedState = kRun;
    int32_t eventNumber = -1;
    int32_t sequenceMode = 0;

    // The host's state closed or the host went away: the coroutine is gone.
    void detachFromHost();

private:
    void releaseAwaited();
    void release(bool collectNow);

    std::string function_;  // the global function it runs, for the log
    bool resumed_ = false;  // the coroutine ran once: later resumes pass only yielded values
    bool running_ = false;  // inside lua_resume: a nested step must not touch it
};

// The instance whose coroutine is running on this thread; saved and restored around every resume.
extern thread_local enLuaScriptInstance* gCurrentScriptInstance;
