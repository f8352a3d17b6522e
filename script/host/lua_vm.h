#pragma once
// A Lua host: one Lua state, the re-entrant lock that guards it, the 1000 slots in which script
// instances keep their coroutines, and the set of scripts it has run. Two exist: the engine host
// (start-up script, command and effect scripts) and the game host (scenario scripts, their events,
// the victory check and the computer player's hooks).
//
// Every operation takes the host's lock and runs its Lua work in protected mode, and the Lua stack
// is left as it was found, so a second thread (the computer player's, in network games against a
// built-in opponent) can use the game host between the main thread's steps. Lock order: a host's
// lock is taken before any lock of the game or the screens; never call into a host while holding
// one of those, and never hold both hosts' locks.
//
// Script errors never propagate: they are logged ("!!!ERROR IN SCRIPT: %s") and the caller goes
// on. Scripts of the game host may come from other players: that host has no file access, chunks
// are text only, and every call into it runs under a limit on instructions (and memory), so that
// a script that never ends is stopped with one log line and the game goes on. The engine host
// runs the terrain editor's files from the user data folder, where anyone may have put anything:
// its calls run under the same instruction limit.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "core/base/critical_section.h"

struct lua_State;
class enLuaScriptInstance;

class enLuaVM {
public:
    static constexpr int32_t kInstanceLimit = 1000;
    static constexpr size_t kMaxScriptName = 199;
    // Instructions per call from outside (a chunk, an event's step, a check, a command script's
    // step): about a second of a busy script, far beyond what any script does in one go.
    static constexpr uint64_t kCallInstructionLimit = 50000000;

    // Opens no state. With the engine flag the host becomes gEngineLuaVM.
    explicit enLuaVM(bool isEngineHost);
    virtual ~enLuaVM();
    enLuaVM(const enLuaVM&) = delete;
    enLuaVM& operator=(const enLuaVM&) = delete;

    // Opens the state (libraries, coroutine functions, both binding packages), runs the start-up
    // scripts and frees every slot. 1 on success, 0 when no state could be opened. A started host
    // is closed first.
    int32_t start();
    // Runs a pending full collection and closes the state. Instances of this state lose their
    // coroutines (they report finished); the slots and the script set stay as they are.
    void close();

    // Runs one script: from the buffer when given, else read by name through the resource
    // manager. Names of up to 199 characters; the name is recorded for reloadScripts unless it is
    // "loadMap.lua".
    void executeScript(const char* name, const uint8_t* buffer = nullptr, size_t size = 0);
    // Runs every recorded script again, in byte-wise order of their names.
    void reloadScripts();
    // True when the global of that name is not nil.
    bool hasFunction(const char* name);
    // Runs the text as a chunk; a failure is logged.
    void doString(const char* text);
    // Per frame: runs a requested full collection.
    void update();
    // Asks for a full collection at the next update.
    void requestGarbageCollection();

    // Bounds for untrusted scripts, per call into the host from outside (0: none; both hosts start
    // with kCallInstructionLimit, the game host with a memory limit too). A chunk that runs longer
    // or allocates more fails with a Lua error.
    void setInstructionLimit(uint64_t instructions);
    void setMemoryLimit(size_t bytes);
    // The folder the engine host's file functions are confined to ("." by default: the game runs
    // in its folder).
    void setGameFolder(const std::string& folder);

    lua_State* state() const { return state_; }
    XCriticalSection& lock() { return lock_; }
    bool isEngineHost() const { return isEngineHost_ != 0; }
    bool gcPending() const { return gcPending_ != 0; }
    const std::set<std::string>& executedScripts() const { return executedScripts_; }
    const std::deque<int32_t>& freeSlots() const { return freeSlots_; }
    size_t liveInstanceCount() const { return instances_.size(); }
    size_t memoryInUse() const;

    // For script instances (under the lock): the thread table and the slots.
    int threadTableRef() const { return threadTableRef_; }
    bool hasFreeSlot() const { return !freeSlots_.empty(); }
    int32_t takeSlot();
    void returnSlot(int32_t slot);
    void attachInstance(lua_State* thread, enLuaScriptInstance* instance);
    void detachInstance(lua_State* thread);
    enLuaScriptInstance* findInstance(lua_State* thread) const;
    // Runs the full collection now when one is pending.
    void collectIfPending();

    // The host whose state (or coroutine of it) is L.
    static enLuaVM* FromState(lua_State* L);

    // Entered around every call into the host from outside: the instruction count restarts when
    // the outermost call begins.
    void enterCall();
    void leaveCall();
    // After a failed call: true when the instruction limit stopped it, and then (once per outer
    // call) the log line naming the script (null: the one that was running), the event it ran in
    // and where it stood.
    bool reportStopped(const char* script, const char* event);

    struct Context;

private:
    void runStartupScripts();
    void detachAllInstances();

    uint8_t gcPending_ = 0;
    lua_State* state_ = nullptr;
    int threadTableRef_ = -2;  // LUA_NOREF
    int32_t instanceLimit_ = kInstanceLimit;
    std::deque<int32_t> freeSlots_;
    std::set<std::string> executedScripts_;
    uint8_t isEngineHost_ = 0;
    XCriticalSection lock_;
    std::map<lua_State*, enLuaScriptInstance*> instances_;
    std::string gameFolder_ = ".";
    std::unique_ptr<Context> context_;
};

extern enLuaVM* gEngineLuaVM;
extern enLuaVM* gGameLuaVM;
