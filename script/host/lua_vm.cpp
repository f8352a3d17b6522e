/*
 * Runs Lua scripts under a host that bounds their memory and instructions and logs their errors.
 * start() opens the state, prepares its libraries in one protected call, fills the slot queue and
 * then runs the start-up scripts. The later calls that run Lua take the lock, open a CallScope and
 * work through LuaProtectedCall. The Context passed as the allocator's user data joins the parts:
 * Allocate charges memory to it, InstructionHook counts instructions in it, and FromState finds
 * the host through it.
 */
#include "script/host/lua_vm.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "core/base/texts/string_helpers.h"
#include "core/base/user_data/log.h"
#include "lua.hpp"
#include "script/host/instances/coroutine_functions.h"
#include "script/host/instances/lua_script_instance.h"
#include "script/host/lua_block_pool.h"
#include "script/host/lua_globals.h"
#include "script/host/lua_protected_call.h"
#include "script/host/packages/added_packages.h"
#include "script/host/packages/script_packages.h"
#include "script/host/sandbox/lua_libraries.h"
#include "script/host/sandbox/text_chunk.h"
#include "script/host/script_resources.h"

enLuaVM* gEngineLuaVM = nullptr;
enLuaVM* gGameLuaVM = nullptr;

// The state's allocation and instruction accounting; the allocator's user data, so every
// coroutine of the state finds its host through it.
struct enLuaVM::Context {
    enLuaVM* host = nullptr;
    XLuaBlockPool pool;
    // Bytes Lua asked for, pooled and large blocks together; slabs and slot rounding are not
    // counted.
    size_t used = 0;
    size_t memoryLimit = 0;
    uint64_t instructionLimit = 0;
    uint64_t executed = 0;
    // Stays set until the next outermost call begins, so failures of nested calls count as the
    // same stop.
    bool exceeded = false;
    bool stopReported = false;
    std::string stoppedIn;  // the script and line where the limit was reached
    int stoppedLine = 0;
    // Calls into the host now nested in each other; start and close refuse to work above 0.
    int depth = 0;
};

namespace {

// The count hook fires every kHookStep instructions.
constexpr int kHookStep = 1000;
// Scenario scripts need far less; a script from another player must not exhaust the machine.
constexpr size_t kGameHostMemoryLimit = size_t(256) << 20;

// Gives back a block of the state: small ones to the pool, the others to the general allocator.
void FreeBlock(XLuaBlockPool& pool, void* ptr, size_t size) {
    if (XLuaBlockPool::IsPooled(size)) {
        pool.release(ptr, size);
    } else {
        std::free(ptr);
    }
}

// The state's allocator. Lua gives the old size of every block it hands back or resizes, which
// tells a pooled block from one of the general allocator.
void* Allocate(void* ud, void* ptr, size_t osize, size_t nsize) {
    auto* context = static_cast<enLuaVM::Context*>(ud);
    XLuaBlockPool& pool = context->pool;
    if (!ptr) osize = 0;
    if (nsize == 0) {
        if (ptr) FreeBlock(pool, ptr, osize);
        context->used -= std::min(context->used, osize);
        return nullptr;
    }
    // Only growth is checked: with 100 bytes in use and a limit of 120, resizing a block from 40
    // to 64 would make 124 and is refused.
    if (nsize > osize && context->memoryLimit != 0 &&
        context->used + (nsize - osize) > context->memoryLimit) {
        return nullptr;
    }
    void* block = nullptr;
    if (ptr && !XLuaBlockPool::IsPooled(osize) && !XLuaBlockPool::IsPooled(nsize)) {
        block = std::realloc(ptr, nsize);
    } else if (!(block = pool.resizeInPlace(ptr, osize, nsize))) {
        block = XLuaBlockPool::IsPooled(nsize) ? pool.allocate(nsize) : std::malloc(nsize);
        if (block && ptr) {
            std::memcpy(block, ptr, std::min(osize, nsize));
            FreeBlock(pool, ptr, osize);
        }
    }
    // The old block is still valid and still counted here, as Lua expects after a failed resize.
    if (!block) return nullptr;
    context->used = context->used - std::min(context->used, osize) + nsize;
    return block;
}

void InstructionHook(lua_State* L, lua_Debug*) {
    void* ud = nullptr;
    // Coroutines share the allocator of their state, so the count is found from whichever thread
    // is running.
    if (lua_getallocf(L, &ud) != Allocate || !ud) return;
    auto* context = static_cast<enLuaVM::Context*>(ud);
    // A coroutine can still carry the hook it inherited after setInstructionLimit(0) took it from
    // the main thread.
    if (context->instructionLimit == 0) return;
    if (!context->exceeded) {
        // With a limit of 50000000 and a step of 1000, the 50000th firing is still allowed and the
        // 50001st stops the script.
        context->executed += static_cast<uint64_t>(lua_gethookcount(L));
        if (context->executed <= context->instructionLimit) {
            // A thread stopped in an earlier call still fires on every instruction; this restores
            // the normal step once a new call has cleared the stop.
            if (lua_gethookcount(L) != kHookStep) lua_sethook(L, InstructionHook, LUA_MASKCOUNT, kHookStep);
            return;
        }
        context->exceeded = true;
        lua_Debug where;
        const bool known = lua_getstack(L, 0, &where) && lua_getinfo(L, "Sl", &where);
        context->stoppedIn = known ? where.short_src : "?";
        context->stoppedLine = known ? where.currentline : 0;
    }
    // From now on every instruction of this thread fails, so that a script's own pcall cannot
    // catch the error and go on.
    lua_sethook(L, InstructionHook, LUA_MASKCOUNT, 1);
    luaL_error(L, "%s:%d: instruction limit reached", context->stoppedIn.c_str(), context->stoppedLine);
}

int Panic(lua_State* L) {
    const char* message = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : "?";
    LogError("Lua host: unprotected error: %s", message);
    return 0;
}

// The message of a failed protected call (popped).
std::string PopError(lua_State* L) {
    // The text is copied before the pop, after which Lua may collect the string. An error object
    // that is a number gets the fixed text too.
    std::string message =
        lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : "(error object is not a string)";
    lua_pop(L, 1);
    return message;
}

// A failed chunk: its message, or the script's name and every string left on the stack.
void ReportChunkError(enLuaVM& host, lua_State* L, const char* scriptName) {
    if (host.reportStopped(scriptName, "its main chunk")) return;
    if (lua_type(L, -1) == LUA_TSTRING) {
        LogEngineNotice("!!!ERROR IN SCRIPT: %s", lua_tostring(L, -1));
        return;
    }
    LogEngineNotice("!!!ERROR IN SCRIPT: %s", scriptName);
    LogEngineNotice("!!!dumping stack content:");
    const int top = lua_gettop(L);
    for (int i = 1; i <= top; ++i) {
        if (lua_type(L, i) == LUA_TSTRING) LogEngineNotice("!!!%i position : '%s'", i, lua_tostring(L, i));
    }
}

bool IsLoadMapScript(const std::string& name) {
    return StrLower(name) == "loadmap.lua";
}

// Pairs enterCall with leaveCall on each return path; a depth left raised would block every later
// start and close.
class CallScope {
public:
    explicit CallScope(enLuaVM& host) : host_(host) { host_.enterCall(); }
    ~CallScope() { host_.leaveCall(); }
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;

private:
    enLuaVM& host_;
};

}  // namespace

enLuaVM::enLuaVM(bool isEngineHost) : isEngineHost_(isEngineHost ? 1 : 0), context_(new Context) {
    context_->host = this;
    context_->instructionLimit = kCallInstructionLimit;
    if (!isEngineHost) context_->memoryLimit = kGameHostMemoryLimit;
    if (isEngineHost) gEngineLuaVM = this;
}

enLuaVM::~enLuaVM() {
    close();
    // close() returns early when there is no state, so instances still in the map are detached
    // here.
    detachAllInstances();
    if (gEngineLuaVM == this) gEngineLuaVM = nullptr;
    if (gGameLuaVM == this) gGameLuaVM = nullptr;
}

enLuaVM* enLuaVM::FromState(lua_State* L) {
    void* ud = nullptr;
    // A state served by another allocator has user data that is no Context, so it must not be
    // cast.
    if (!L || lua_getallocf(L, &ud) != Allocate || !ud) return nullptr;
    return static_cast<Context*>(ud)->host;
}

void enLuaVM::enterCall() {
    // Only the outermost call resets the count: a chunk run from inside another call shares that
    // call's budget.
    if (context_->depth++ == 0) {
        context_->executed = 0;
        context_->exceeded = false;
        context_->stopReported = false;
    }
}

bool enLuaVM::reportStopped(const char* script, const char* event) {
    if (!context_->exceeded) return false;
    // A stop that was already logged still answers true, so the outer caller adds no error line of
    // its own.
    if (context_->stopReported) return true;
    context_->stopReported = true;
    LogError("Script %s stopped in %s (at %s:%d): instruction limit reached (%llu)",
             script ? script : context_->stoppedIn.c_str(), event ? event : "?", context_->stoppedIn.c_str(),
             context_->stoppedLine, static_cast<unsigned long long>(context_->instructionLimit));
    return true;
}

void enLuaVM::leaveCall() {
    if (context_->depth > 0) --context_->depth;
}

size_t enLuaVM::memoryInUse() const {
    return context_->used;
}

int32_t enLuaVM::start() {
    std::lock_guard<XCriticalSection> guard(lock_);
    if (context_->depth > 0) {
        LogError("Lua host: not restarted while one of its scripts runs");
        return 0;
    }
    if (state_) close();
    lua_State* L = lua_newstate(Allocate, context_.get());
    if (!L) {
        LogError("Lua host: no Lua state could be opened");
        return 0;
    }
    lua_atpanic(L, Panic);
    state_ = L;
    // Installed before the libraries are opened; new coroutines inherit the hook from the thread
    // that creates them.
    if (context_->instructionLimit != 0) lua_sethook(L, InstructionHook, LUA_MASKCOUNT, kHookStep);

    const bool engine = isEngineHost();
    const std::string folder = gameFolder_;
    int tableRef = LUA_NOREF;
    int status;
    {
        // This scope ends before the start-up scripts run, so the preparation does not use up
        // their instruction count.
        CallScope scope(*this);
        status = LuaProtectedCall(L, [&](lua_State* S) {
            OpenHostLibraries(S, engine, folder);
            registerCoroutineFunctions(S);
            OpenScriptApiPackage(S);
            OpenDialogKindPackage(S);
            OpenAddedScriptPackages(S);
            lua_newtable(S);
            tableRef = luaL_ref(S, LUA_REGISTRYINDEX);
        });
    }
    if (status != 0) {
        LogError("Lua host: the state could not be prepared: %s", PopError(L).c_str());
        lua_close(L);
        state_ = nullptr;
        return 0;
    }
    threadTableRef_ = tableRef;
    // The slots are refilled before the start-up scripts run, since a script may start instances.
    // A start-up script that fails is only logged, and start still returns 1.
    freeSlots_.clear();
    for (int32_t slot = 0; slot < instanceLimit_; ++slot) freeSlots_.push_back(slot);
    runStartupScripts();
    return 1;
}

void enLuaVM::runStartupScripts() {
    if (isEngineHost()) {
        executeScript("scripts\\startup.lua");
    } else {
        executeScript("scripts\\logicIDs.lua");
        executeScript("scripts\\effectIDs.lua");
        executeScript("scripts\\logic_utility_functions.lua");
    }
}

void enLuaVM::close() {
    std::lock_guard<XCriticalSection> guard(lock_);
    if (!state_) return;
    // A script of this state is running further up this thread's stack: closing the state under
    // it would leave that script running on freed memory.
    if (context_->depth > 0) {
        LogError("Lua host: not closed while one of its scripts runs");
        return;
    }
    // The order matters: instances let go of their coroutines while these still exist, the
    // collection needs a live state, and trim() gives slabs back only after lua_close has released
    // the blocks.
    detachAllInstances();
    collectIfPending();
    lua_close(state_);
    state_ = nullptr;
    threadTableRef_ = LUA_NOREF;
    context_->pool.trim();
}

void enLuaVM::detachAllInstances() {
    std::lock_guard<XCriticalSection> guard(lock_);
    std::map<lua_State*, enLuaScriptInstance*> instances;
    // The swap empties the member, so an erase through detachInstance during the loop cannot
    // disturb the map being walked.
    instances.swap(instances_);
    for (auto& [thread, instance] : instances) instance->detachFromHost();
}

void enLuaVM::executeScript(const char* name, const uint8_t* buffer, size_t size) {
    if (!name) return;
    std::lock_guard<XCriticalSection> guard(lock_);
    // Looks at 200 characters at most: a name of 199 passes, one of 200 is refused.
    const size_t nameLength = strnlen(name, kMaxScriptName + 1);
    if (nameLength > kMaxScriptName) {
        LogError("Script name too long (%d characters at most): %.*s...", static_cast<int>(kMaxScriptName),
                 60, name);
        return;
    }
    const std::string script(name, nameLength);
    if (!state_) {
        LogError("Script [%s] not run: the Lua host is not started", script.c_str());
        return;
    }
    // Holds a script read by name until its chunk is loaded, since data points into it.
    std::string text;
    const char* data = reinterpret_cast<const char*>(buffer);
    size_t length = size;
    if (!buffer) {
        if (!ReadScriptResource(script, text)) {
            LogError("Script not found [%s]", script.c_str());
            return;
        }
        data = text.data();
        length = text.size();
    }
    // Recorded before it runs, so reloadScripts repeats even a script that failed, and reads it by
    // name although a buffer was given here.
    if (!IsLoadMapScript(script)) executedScripts_.insert(script);

    // The @ tells Lua that the rest is a file name, so error messages begin with the script and
    // line.
    const std::string chunkName = "@" + script;
    CallScope scope(*this);
    const int status = LuaProtectedCall(state_, [&](lua_State* S) {
        int result = LoadTextChunk(S, data, length, chunkName.c_str());
        // The inner pcall leaves its error in this frame for ReportChunkError; the outer status
        // covers errors raised outside it, such as one during the reporting.
        if (result == 0) result = lua_pcall(S, 0, 0, 0);
        if (result != 0) ReportChunkError(*this, S, script.c_str());
    });
    if (status != 0) LogEngineNotice("!!!ERROR IN SCRIPT: %s", PopError(state_).c_str());
}

void enLuaVM::reloadScripts() {
    std::lock_guard<XCriticalSection> guard(lock_);
    // The copy fixes the list, so a script first recorded during the reload is not run again by
    // this loop.
    const std::vector<std::string> names(executedScripts_.begin(), executedScripts_.end());
    for (const std::string& name : names) executeScript(name.c_str());
}

bool enLuaVM::hasFunction(const char* name) {
    if (!name) return false;
    std::lock_guard<XCriticalSection> guard(lock_);
    if (!state_) return false;
    bool present = false;
    CallScope scope(*this);
    // Reading a global can run a metamethod of the globals table, hence the scope and the
    // protected call.
    const int status = LuaProtectedCall(state_, [&](lua_State* S) { present = LuaHasGlobal(S, name); });
    if (status != 0) {
        if (reportStopped(nullptr, name)) {
            // reportStopped leaves the error object in place, so it is removed here to keep the
            // stack as it was.
            lua_pop(state_, 1);
            return false;
        }
        LogEngineNotice("!!!ERROR IN SCRIPT: %s", PopError(state_).c_str());
        return false;
    }
    return present;
}

void enLuaVM::doString(const char* text) {
    if (!text) return;
    std::lock_guard<XCriticalSection> guard(lock_);
    if (!state_) {
        LogError("Lua host not started: line not run");
        return;
    }
    CallScope scope(*this);
    const int status = LuaProtectedCall(state_, [&](lua_State* S) {
        // The text doubles as the chunk name, so Lua's messages quote its beginning.
        int result = LoadTextChunk(S, text, std::strlen(text), text);
        if (result == 0) result = lua_pcall(S, 0, 0, 0);
        if (result != 0 && !reportStopped(nullptr, text)) {
            const char* message =
                lua_type(S, -1) == LUA_TSTRING ? lua_tostring(S, -1) : "(error object is not a string)";
            LogEngineNotice("!!!ERROR IN SCRIPT: %s", message);
        }
    });
    if (status != 0) LogEngineNotice("!!!ERROR IN SCRIPT: %s", PopError(state_).c_str());
}

void enLuaVM::update() {
    std::lock_guard<XCriticalSection> guard(lock_);
    collectIfPending();
}

void enLuaVM::requestGarbageCollection() {
    std::lock_guard<XCriticalSection> guard(lock_);
    gcPending_ = 1;
}

void enLuaVM::collectIfPending() {
    std::lock_guard<XCriticalSection> guard(lock_);
    if (!gcPending_) return;
    // Cleared before the collection, so a request made by a finalizer meanwhile is kept for the
    // next update.
    gcPending_ = 0;
    if (!state_) return;
    CallScope scope(*this);
    const int status = LuaProtectedCall(state_, [](lua_State* S) { lua_gc(S, LUA_GCCOLLECT, 0); });
    if (status != 0) LogEngineNotice("!!!ERROR IN SCRIPT: %s", PopError(state_).c_str());
}

void enLuaVM::setInstructionLimit(uint64_t instructions) {
    std::lock_guard<XCriticalSection> guard(lock_);
    context_->instructionLimit = instructions;
    if (state_)
        lua_sethook(state_, instructions ? InstructionHook : nullptr, instructions ? LUA_MASKCOUNT : 0,
                    kHookStep);
}

void enLuaVM::setMemoryLimit(size_t bytes) {
    std::lock_guard<XCriticalSection> guard(lock_);
    // Applies from the next growth on: a limit below the current use frees nothing but refuses
    // further growth.
    context_->memoryLimit = bytes;
}

void enLuaVM::setGameFolder(const std::string& folder) {
    std::lock_guard<XCriticalSection> guard(lock_);
    // start() reads the folder when it opens the libraries, so a change reaches only the next
    // state.
    gameFolder_ = folder.empty() ? std::string(".") : folder;
}

int32_t enLuaVM::takeSlot() {
    if (freeSlots_.empty()) return -1;
    // Returned slots join at the back, so the one free for longest is reused first.
    const int32_t slot = freeSlots_.front();
    freeSlots_.pop_front();
    return slot;
}

void enLuaVM::returnSlot(int32_t slot) {
    // Also ignores the -1 of an instance that holds no slot. A slot must come back only once, or
    // two instances would later receive the same number.
    if (slot < 0 || slot >= instanceLimit_) return;
    freeSlots_.push_back(slot);
}

void enLuaVM::attachInstance(lua_State* thread, enLuaScriptInstance* instance) {
    // The map does not own the instance: the entry must be erased before the instance is deleted,
    // because detachAllInstances calls through it.
    instances_[thread] = instance;
}

void enLuaVM::detachInstance(lua_State* thread) {
    instances_.erase(thread);
}

enLuaScriptInstance* enLuaVM::findInstance(lua_State* thread) const {
    auto found = instances_.find(thread);
    return found == instances_.end() ? nullptr : found->second;
}
