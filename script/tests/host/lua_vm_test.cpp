// The Lua hosts: libraries per host, start-up scripts, executeScript bookkeeping, error
// containment, the stack, limits for untrusted scripts and the lock.
#include "script/host/lua_vm.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "lua.hpp"
#include "script/host/instances/lua_script_instance.h"
#include "script/tests/lua_runner.h"
#include "script/tests/script_test_support.h"

namespace {

class LuaVMTest : public ::testing::Test {
protected:
    std::string data() const { return dir / "data"; }
    void Write(const std::string& relative, const std::string& text) {
        WriteTextFile(dir.path() / "data" / relative, text);
    }
    // Stack depth of the host's main state, used to show that a call left nothing behind. It reads
    // the state directly and so takes the lock itself.
    int Top(enLuaVM& host) {
        std::lock_guard<XCriticalSection> guard(host.lock());
        return lua_gettop(host.state());
    }

    qrvtest::TempDir dir;
    // Built from the directory, so it must be declared after it.
    ScriptLog log{dir};
};

TEST_F(LuaVMTest, EachHostOpensItsOwnLibraries) {
    enLuaVM engine(true);
    enLuaVM game(false);
    ASSERT_EQ(engine.start(), 1);
    ASSERT_EQ(game.start(), 1);
    // The global names the host created with true, even though the other host was started after
    // it.
    EXPECT_EQ(gEngineLuaVM, &engine);
    // The type names are joined without separators: io is a table, io.open a function, io.popen
    // nil and dofile a function. The engine host can thus open files but not start processes.
    EXPECT_EQ(Eval(engine, "return type(io) .. type(io.open) .. type(io.popen) .. type(dofile)"),
              "tablefunctionnilfunction");
    EXPECT_EQ(Eval(game, "return type(io) .. type(dofile) .. type(loadfile) .. type(newproxy)"),
              "nilnilnilnil");
    for (enLuaVM* host : {&engine, &game}) {
        EXPECT_EQ(Eval(*host, "return type(os) .. type(debug) .. type(package) .. type(require)"),
                  "nilnilnilnil");
        // Scripts in the Lua 5.0 style run unchanged.
        EXPECT_EQ(Eval(*host, "local function count(...) return arg.n end return count(1, 2, 3)"), "3");
        // 7 mod 3 is 1 and the table has 2 entries, which gives 3. Both functions exist only under
        // their older names here, as scripts written for Lua 5.0 expect.
        EXPECT_EQ(Eval(*host, "return math.mod(7, 3) + table.getn({1, 2})"), "3");
        EXPECT_EQ(Eval(*host, "local n = 0 for w in string.gfind('a b c', '%a') do n = n + 1 end return n"),
                  "3");
        EXPECT_EQ(Eval(*host,
                       "local co = coroutine.create(function() coroutine.yield(4) end) "
                       "local ok, v = coroutine.resume(co) return v"),
                  "4");
        // The value of STDDT_EOF is appended to the three type names, so the trailing 56 is a
        // number and not part of a name.
        EXPECT_EQ(Eval(*host, "return type(pause) .. type(StartMOB) .. type(XPOS) .. STDDT_EOF"),
                  "functionfunctiontable56");
    }
}

TEST_F(LuaVMTest, StartUpScriptsRunInOrderAndAFailingOrMissingOneDoesNotStopStartUp) {
    Write("scripts/startup.lua", "order = 'S'");
    Write("scripts/logicIDs.lua", "order = (order or '') .. 'L'");
    // The letter is appended before the error is raised, so it proves that the script ran up to
    // its failure.
    Write("scripts/logic_utility_functions.lua", "order = order .. 'U' error('broken helper')");
    ScriptFiles files(data());
    enLuaVM engine(true);
    enLuaVM game(false);
    ASSERT_EQ(engine.start(), 1);
    ASSERT_EQ(game.start(), 1);
    // Each host has its own globals and its own list of scripts: the engine host runs only
    // startup.lua of these three, and the game host runs the other two, in the order L, U.
    EXPECT_EQ(Eval(engine, "return order"), "S");
    EXPECT_EQ(Eval(game, "return order"), "LU");
    // Counted once over both hosts, so only one of them asks for this file. No such file was
    // written, and start still returned 1.
    EXPECT_EQ(log.count("Script not found [scripts\\effectIDs.lua]"), 1);
    EXPECT_TRUE(log.contains("!!!ERROR IN SCRIPT: scripts\\logic_utility_functions.lua:1: broken helper"));
    // The host is usable all the same.
    game.doString("after = 1");
    EXPECT_TRUE(game.hasFunction("after"));
    EXPECT_EQ(game.freeSlots().size(), 1000u);
}

TEST_F(LuaVMTest, ExecuteScriptRecordsEachNameOnceExceptTheMapLoader) {
    Write("a.lua", "runs = (runs or '') .. 'a'");
    Write("b.lua", "runs = (runs or '') .. 'b'");
    Write("C.lua", "runs = (runs or '') .. 'C'");
    Write("buffered.lua", "buffered = 'from the file'");
    ScriptFiles files(data());
    enLuaVM host(false);
    ASSERT_EQ(host.start(), 1);
    const std::string text = "x = 1";
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    // Later checks compare with this copy, so they do not depend on what start may have put into
    // the set.
    const std::set<std::string> before = host.executedScripts();

    host.executeScript("loadMap.lua", bytes, text.size());
    // The exception for the map loader ignores case but needs the whole name to match: the same
    // file name behind a folder is recorded like any other script.
    host.executeScript("LOADMAP.LUA", bytes, text.size());
    EXPECT_EQ(host.executedScripts(), before);
    host.executeScript("maps\\loadMap.lua", bytes, text.size());
    EXPECT_EQ(host.executedScripts().count("maps\\loadMap.lua"), 1u);

    host.executeScript("b.lua");
    host.executeScript("a.lua");
    host.executeScript("C.lua");
    host.executeScript("a.lua");
    // The second call of a.lua runs it again although its name is already recorded. The set only
    // remembers names for a reload and does not prevent repeats.
    EXPECT_EQ(Eval(host, "return runs"), "baCa");
    host.executeScript("nothere.lua");
    EXPECT_EQ(log.count("Script not found [nothere.lua]"), 1);
    // A name that could not be found is not recorded, so a reload does not try it again.
    EXPECT_EQ(host.executedScripts().count("nothere.lua"), 0u);

    // A script run from a buffer is re-run by name through the resource manager.
    const std::string buffered = "buffered = 'from the buffer'";
    // The buffer takes precedence over the file of the same name written above. Only the name is
    // remembered, so the reload below reads the file and the value changes.
    host.executeScript("buffered.lua", reinterpret_cast<const uint8_t*>(buffered.data()), buffered.size());
    EXPECT_EQ(Eval(host, "return buffered"), "from the buffer");

    // Emptied so that what is collected next shows the order of the reload alone.
    Eval(host, "runs = ''");
    host.reloadScripts();
    // Byte-wise order of the names: upper case before lower case.
    EXPECT_EQ(Eval(host, "return runs"), "Cab");
    EXPECT_EQ(Eval(host, "return buffered"), "from the file");
    // The five new names are maps\loadMap.lua, b.lua, a.lua, C.lua and buffered.lua. The reload
    // itself adds none.
    EXPECT_EQ(host.executedScripts().size(), before.size() + 5);
}

TEST_F(LuaVMTest, ScriptNamesHaveAtMost199Characters) {
    enLuaVM host(false);
    ASSERT_EQ(host.start(), 1);
    const std::string code = "ran = (ran or 0) + 1";
    const auto* bytes = reinterpret_cast<const uint8_t*>(code.data());
    // 199 characters still run and are recorded. With 200 the code is not run at all, so ran stays
    // at 1.
    host.executeScript(std::string(199, 'n').c_str(), bytes, code.size());
    host.executeScript(std::string(200, 'n').c_str(), bytes, code.size());
    EXPECT_EQ(Eval(host, "return ran"), "1");
    EXPECT_EQ(log.count("Script name too long"), 1);
    EXPECT_EQ(host.executedScripts().count(std::string(199, 'n')), 1u);
}

struct ErrorCase {
    const char* code;
    // Text the log must contain, or null for a chunk that succeeds and is there only for the check
    // of the stack.
    const char* logged;
};

TEST_F(LuaVMTest, FailingChunksAreLoggedAndLeaveTheStackAsItWas) {
    enLuaVM host(false);
    ASSERT_EQ(host.start(), 1);
    // Baseline for all later checks. A value left by each failing script would slowly fill the Lua
    // stack of a host that runs for a long time.
    const int top = Top(host);
    const ErrorCase scripts[] = {
        {"error('boom')", "!!!ERROR IN SCRIPT: bad.lua:1: boom"},
        {"local x = = 1", "!!!ERROR IN SCRIPT: bad.lua:1: unexpected symbol near '='"},
        {"return nothing.field",
         "!!!ERROR IN SCRIPT: bad.lua:1: attempt to index global 'nothing' (a nil value)"},
        {"return 1, 2, 3", nullptr},
    };
    for (const ErrorCase& c : scripts) {
        host.executeScript("bad.lua", reinterpret_cast<const uint8_t*>(c.code), std::strlen(c.code));
        if (c.logged) {
            EXPECT_TRUE(log.contains(c.logged)) << c.code << "\n" << log.text();
        }
        // Holds for the successful chunk too: its three return values have to be dropped, as
        // nobody asked for them.
        EXPECT_EQ(Top(host), top) << c.code;
    }
    // An error value that is no string: the script's name and the strings on the stack.
    const char* table = "error({})";
    host.executeScript("table.lua", reinterpret_cast<const uint8_t*>(table), std::strlen(table));
    EXPECT_TRUE(log.contains("!!!ERROR IN SCRIPT: table.lua"));
    EXPECT_TRUE(log.contains("!!!dumping stack content:"));

    const ErrorCase lines[] = {
        {"error('x')", "!!!ERROR IN SCRIPT: [string \"error('x')\"]:1: x"},
        {"call_me()", "attempt to call global 'call_me' (a nil value)"},
        {"(", "!!!ERROR IN SCRIPT: [string \"(\"]:1: unexpected symbol near '<eof>'"},
        {"return 4, 5", nullptr},
    };
    // The same rules for single lines, where the chunk has no file name and Lua uses the quoted
    // source text in its messages.
    for (const ErrorCase& c : lines) {
        host.doString(c.code);
        if (c.logged) {
            EXPECT_TRUE(log.contains(c.logged)) << c.code << "\n" << log.text();
        }
        EXPECT_EQ(Top(host), top) << c.code;
    }
    // The variable x belonged to no global, and the lookup must remove the value it read from the
    // stack whether that is nil or not.
    EXPECT_FALSE(host.hasFunction("x"));
    EXPECT_EQ(Top(host), top);
    host.doString("fine = 1");
    EXPECT_TRUE(host.hasFunction("fine"));
}

TEST_F(LuaVMTest, HasFunctionIsTrueForAnyGlobalThatIsNotNil) {
    enLuaVM host(false);
    ASSERT_EQ(host.start(), 1);
    // aFalse is the case to watch: a plain truth test on the value would call it missing, while
    // the comparison with nil does not.
    host.doString("aText = 'scripts\\\\x.lua' aTable = {} aFunction = function() end aFalse = false");
    for (const char* name : {"aText", "aTable", "aFunction", "aFalse", "pause"})
        EXPECT_TRUE(host.hasFunction(name)) << name;
    EXPECT_FALSE(host.hasFunction("undefinedName"));
    EXPECT_FALSE(host.hasFunction(nullptr));
    // A metatable on the globals that raises is contained.
    host.doString("setmetatable(_G, {__index = function() error('no such global') end})");
    // The lookup honours metatables, so reading an undefined global runs script code that can
    // raise. The error is logged and the answer is false, as for any undefined name.
    EXPECT_FALSE(host.hasFunction("stillUndefined"));
    EXPECT_TRUE(log.contains("no such global"));
}

TEST_F(LuaVMTest, ClosingAndRestartingRebuildsTheSlotsAndKeepsTheScriptSet) {
    enLuaVM host(false);
    ASSERT_EQ(host.start(), 1);
    host.doString("function waiter() pause(100) end");
    const std::string code = "y = 1";
    host.executeScript("kept.lua", reinterpret_cast<const uint8_t*>(code.data()), code.size());
    auto instance = std::make_unique<enLuaScriptInstance>(3);
    instance->host = &host;
    ASSERT_EQ(instance->start("waiter", nullptr), 0);
    EXPECT_EQ(instance->step(0), 0);
    // A waiting instance keeps its slot between steps, which leaves 999 of 1000.
    EXPECT_EQ(host.freeSlots().size(), 999u);

    host.close();
    EXPECT_EQ(host.state(), nullptr);
    EXPECT_EQ(instance->step(0), 1);  // its coroutine died with the state
    // Calls on a closed host are harmless: the line is not run, a message is logged, and
    // hasFunction answers false.
    host.doString("z = 1");
    EXPECT_FALSE(host.hasFunction("z"));
    EXPECT_TRUE(log.contains("Lua host not started"));

    ASSERT_EQ(host.start(), 1);
    instance.reset();  // the closed state's slot is not given back twice
    ASSERT_EQ(host.freeSlots().size(), 1000u);
    // The list is rebuilt in ascending order and holds each number once. A slot returned by the
    // old instance would appear as an additional entry at the end.
    for (int32_t i = 0; i < 1000; ++i) EXPECT_EQ(host.freeSlots()[i], i);
    // The set of names belongs to the host object and not to the Lua state, so it survives the
    // restart. Globals do not, which is why waiter has to be defined again below.
    EXPECT_EQ(host.executedScripts().count("kept.lua"), 1u);
    // The new state has its own thread table: instances start again.
    host.doString("function waiter() pause(100) end");
    enLuaScriptInstance again;
    again.host = &host;
    EXPECT_EQ(again.start("waiter", nullptr), 0);
    EXPECT_EQ(again.step(0), 0);
}

// Called from Lua, it tries to close and then restart the very host that is running it. Both must
// be refused, because the push that follows still uses the state. The result of start is handed to
// the script.
int CloseOwnHost(lua_State* L) {
    auto* host = static_cast<enLuaVM*>(lua_touserdata(L, lua_upvalueindex(1)));
    host->close();
    lua_pushnumber(L, host->start());
    return 1;
}

TEST_F(LuaVMTest, AHostIsNotClosedOrRestartedUnderOneOfItsRunningScripts) {
    enLuaVM host(false);
    ASSERT_EQ(host.start(), 1);
    {
        std::lock_guard<XCriticalSection> guard(host.lock());
        lua_pushlightuserdata(host.state(), &host);
        lua_pushcclosure(host.state(), CloseOwnHost, 1);
        lua_setglobal(host.state(), "closeOwnHost");
    }
    host.doString("survived = closeOwnHost()");
    // 0 is the refusal returned by start. That the assignment took place and can be read shows
    // that the old state kept running.
    EXPECT_EQ(Eval(host, "return survived"), "0");
    EXPECT_TRUE(log.contains("Lua host: not closed while one of its scripts runs"));
    EXPECT_TRUE(log.contains("Lua host: not restarted while one of its scripts runs"));
    // With no script running any more, the same call goes through.
    host.close();
    EXPECT_EQ(host.state(), nullptr);
}

TEST_F(LuaVMTest, OnlyTextChunksAreLoaded) {
    enLuaVM host(false);
    ASSERT_EQ(host.start(), 1);
    // The text ends at the embedded zero byte when passed as a C string, but the leading escape
    // character alone marks it as a binary chunk.
    host.doString("\x1bLuaQ\x00garbage");
    EXPECT_TRUE(log.contains("binary chunks are not accepted"));
    const std::string binary = "\x1bLuaQ\x01\x04\x08\x04\x08\x00";
    host.executeScript("binary.lua", reinterpret_cast<const uint8_t*>(binary.data()), binary.size());
    EXPECT_EQ(log.count("binary chunks are not accepted"), 2);
    // Inside a script the refusal is returned as nil and a message, as loadstring does for syntax
    // errors, and is not raised.
    EXPECT_EQ(
        Eval(host,
             "local f, e = loadstring(string.dump(function() return 1 end)) return tostring(f) .. ' ' .. e"),
        "nil binary chunks are not accepted");
    // A reader function could hand over the binary chunk piece by piece, so load needs the same
    // check on what it returns. The flag makes the reader end after a single piece.
    EXPECT_EQ(
        Eval(host,
             "local d = string.dump(function() return 1 end) local given = false "
             "local f, e = load(function() if given then return nil end given = true return d end) return e"),
        "binary chunks are not accepted");
    // Text delivered in pieces still works: the parts form 'return 42', and the fourth call
    // returns nil, which ends the input.
    EXPECT_EQ(Eval(host,
                   "local parts = {'return ', '4', '2'} local i = 0 "
                   "return load(function() i = i + 1 return parts[i] end)()"),
              "42");
    EXPECT_EQ(Eval(host, "return loadstring('return 6 * 7')()"), "42");
}

TEST_F(LuaVMTest, LimitsStopRunawayScriptsAndTheHostGoesOn) {
    enLuaVM host(false);
    // Both limits are set before the host starts. The memory limit is 16 MiB, so the 64 MiB string
    // further down cannot be allocated.
    host.setInstructionLimit(200000);
    host.setMemoryLimit(16u << 20);
    ASSERT_EQ(host.start(), 1);
    host.doString("while true do end");
    EXPECT_TRUE(log.contains("instruction limit reached"));
    // An error swallowed by the script's own pcall stops it all the same.
    host.doString("while true do pcall(function() while true do end end) end");
    // The count rises by just one, although the loop calls pcall again and again: the chunk is
    // ended as a whole and reported once.
    EXPECT_EQ(log.count("instruction limit reached"), 2);
    host.doString("local s = string.rep('x', 64 * 1024 * 1024)");
    EXPECT_TRUE(log.contains("not enough memory"));
    // The instruction count starts afresh for each call, and a failed allocation leaves the state
    // usable, so a later script is not punished for an earlier one.
    host.doString("ok = 1");
    EXPECT_TRUE(host.hasFunction("ok"));
}

TEST_F(LuaVMTest, BothHostsStopARunawayChunkWithoutBeingToldTo) {
    // The loop stands on the second line so that the position in the message, runaway.lua:2, can
    // be told from the start of the chunk.
    const std::string runaway = "local n = 0\nwhile true do n = n + 1 end";
    for (const bool engine : {true, false}) {
        enLuaVM host(engine);
        ASSERT_EQ(host.start(), 1);
        host.executeScript("runaway.lua", reinterpret_cast<const uint8_t*>(runaway.data()), runaway.size());
        host.doString("after = 1");
        EXPECT_TRUE(host.hasFunction("after")) << engine;
    }
    // One message per host. Neither was given a limit, so the 50000000 in the text is the default
    // of both.
    EXPECT_EQ(log.count("Script runaway.lua stopped in its main chunk (at runaway.lua:2): instruction limit "
                        "reached (50000000)"),
              2)
        << log.text();
}

TEST_F(LuaVMTest, LongPatternsAreRefused) {
    enLuaVM host(false);
    ASSERT_EQ(host.start(), 1);
    // Two characters repeated 2000 times make 4000, above the limit of 2048. The method call below
    // uses 3000 and must meet the same check, since strings find their methods through a
    // metatable.
    EXPECT_EQ(Eval(host, "return string.find('a', string.rep('a?', 2000))"),
              "ERROR: pattern too long (at most 2048 characters)");
    EXPECT_EQ(Eval(host, "return ('a'):gsub(string.rep('a?', 1500), 'b')"),
              "ERROR: pattern too long (at most 2048 characters)");
    EXPECT_EQ(Eval(host, "return ('abc'):find('b')"), "2");
    // The parentheses cut gsub's results down to the text and drop the number of replacements.
    EXPECT_EQ(Eval(host, "return (string.gsub('a-b', '%-', '+'))"), "a+b");
}

TEST_F(LuaVMTest, PrintWritesADebugLine) {
    enLuaVM host(false);
    ASSERT_EQ(host.start(), 1);
    // Arguments are converted to text and joined by tabs, and a nil at the end is printed, not
    // dropped.
    host.doString("print('hello', 1, nil)");
    EXPECT_TRUE(log.contains("hello\t1\tnil"));
    // An error half-way through unwinds the native frames (the line built so far is freed: the
    // leak check of the sanitizer build would report it otherwise).
    host.doString(
        "print(string.rep('long enough to live on the heap ', 4), "
        "setmetatable({}, {__tostring = function() error('no text') end}))");
    EXPECT_TRUE(log.contains("no text"));
}

TEST_F(LuaVMTest, RequestedCollectionsRunAtTheNextUpdate) {
    enLuaVM host(false);
    ASSERT_EQ(host.start(), 1);
    // Makes 20000 small tables and then drops the only reference to them, so they can be collected
    // but still count as memory in use.
    host.doString("garbage = {} for i = 1, 20000 do garbage[i] = {i} end garbage = nil");
    const size_t before = host.memoryInUse();
    host.requestGarbageCollection();
    // The request only sets a flag. The collection itself waits for update, so asking for it from
    // within a script costs nothing at that moment.
    EXPECT_TRUE(host.gcPending());
    host.update();
    EXPECT_FALSE(host.gcPending());
    EXPECT_LT(host.memoryInUse(), before);
}

TEST_F(LuaVMTest, TheLockSerialisesASecondThreadUsingTheHost) {
    enLuaVM host(false);
    ASSERT_EQ(host.start(), 1);
    // Each resume of stepper adds exactly one to steps and yields again: pause(0) yields once and
    // is over by the next step, so the number of steps equals the number of rounds.
    host.doString("hooks = 0 steps = 0 function stepper() while true do steps = steps + 1 pause(0) end end");
    enLuaScriptInstance stepper;
    stepper.host = &host;
    ASSERT_EQ(stepper.start("stepper", nullptr), 0);
    constexpr int kRounds = 2000;
    // This thread only runs lines on the host, while the stepper instance is used by the main
    // thread alone. What they share is the Lua state behind the host's lock.
    std::thread computerPlayer([&] {
        for (int i = 0; i < kRounds; ++i)
            host.doString("hooks = hooks + 1 local t = {} for k = 1, 10 do t[k] = k end");
    });
    for (int i = 0; i < kRounds; ++i) {
        stepper.step(0);
        host.doString("local t = {} for k = 1, 10 do t[k] = tostring(k) end");
        // Every hundredth round also runs the host's update, so that it too competes with the
        // other thread for the lock.
        if (i % 100 == 0) host.update();
    }
    // Must come before the results are read and before the host goes out of scope, as the thread
    // uses it by reference.
    computerPlayer.join();
    // Adding one is a read followed by a write. If two threads could run Lua at the same time,
    // increments would be lost or the state damaged, and the totals would miss 2000.
    EXPECT_EQ(Eval(host, "return hooks"), std::to_string(kRounds));
    EXPECT_EQ(Eval(host, "return steps"), std::to_string(kRounds));
}

}  // namespace
