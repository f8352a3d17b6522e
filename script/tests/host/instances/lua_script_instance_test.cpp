// Script instances and the coroutine functions: how many steps each wait takes, the scripted-scene
// states, the slots, first use of a command script, awaited nodes and the running instance.
#include "script/host/instances/lua_script_instance.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/base/engine_time.h"
#include "core/base/ref_counted.h"
#include "lua.hpp"
#include "script/host/instances/script_frame_delta.h"
#include "script/host/lua_vm.h"
#include "script/host/packages/bound_objects.h"
#include "script/presentation/camera_speed.h"
#include "script/presentation/game_screen_link.h"
#include "script/presentation/mob_state.h"
#include "script/presentation/scene_node_link.h"
#include "script/scenario/running_scenario_scripts.h"
#include "script/tests/lua_runner.h"
#include "script/tests/script_test_support.h"

namespace {

// A scene node as the instances see it: reference counted, with a dead flag and a command.
class FakeNode : public RefCounted {
public:
    bool dead = false;
    enScriptCommandContext command;
};

class FakeScene : public enScriptSceneLink {
public:
    // The tests pass FakeNode pointers disguised as enTransform. Casting back to FakeNode first
    // lets the compiler convert to the RefCounted base properly, which a direct reinterpret_cast
    // to RefCounted would not guarantee.
    RefCounted* nodeObject(enTransform* node) override { return reinterpret_cast<FakeNode*>(node); }
    bool isNodeDead(RefCounted* node) override { return static_cast<FakeNode*>(node)->dead; }
    // Copies the whole command out of the node, so changing the node's command afterwards does not
    // reach the copy the caller received.
    bool readCommand(enTransform* node, enScriptCommandContext& out) override {
        out = reinterpret_cast<FakeNode*>(node)->command;
        return true;
    }
};

class FakeScreen : public enScriptGameScreenLink {
public:
    void waitForAnimations() override { ++animationWaits; }
    bool isIdleForScriptedScene() override { return idle; }
    int animationWaits = 0;
    bool idle = false;
};

// Time one step takes off a wait, before the cap of time scale x frame time. It is a global
// because the frame step source is installed as a plain function, which cannot capture test state.
float gFakeFrameStep = 0.1f;
float FakeFrameStep() {
    return gFakeFrameStep;
}

class ScriptInstanceTest : public ::testing::Test {
protected:
    // Resets every global the tests change, then starts the host. With a frame time of 0.1, a
    // scale of 1 and a frame step of 0.1, the cap equals the step, so each step counts a wait down
    // by exactly 0.1.
    void SetUp() override {
        gFrameTime = 0.1f;
        gTimeScale = 1.0f;
        gFakeFrameStep = 0.1f;
        SetScriptFrameStepSource(FakeFrameStep);
        SetScriptSceneLink(&scene);
        SetScriptGameScreenLink(&screen);
        gMobSkip = 0;
        gMobInstance = nullptr;
        gRunningScenarioScripts.clear();
        ASSERT_EQ(host.start(), 1);
    }
    // Runs before the fixture's members are destroyed, so the global links to scene and screen are
    // cleared while both objects still exist.
    void TearDown() override {
        gRunningScenarioScripts.clear();
        gMobSkip = 0;
        SetScriptFrameStepSource(nullptr);
        SetScriptSceneLink(nullptr);
        SetScriptGameScreenLink(nullptr);
    }
    // Wraps the body in a global function named probe, redefined on each call, and starts an
    // instance on it. Starting only prepares the coroutine: the body does not run until the first
    // step. The host must be set before start, and a result of 0 means the start succeeded.
    std::unique_ptr<enLuaScriptInstance> Start(const std::string& body, int32_t eventNumber = 0) {
        host.doString(("function probe() " + body + " end").c_str());
        auto instance = std::make_unique<enLuaScriptInstance>(eventNumber);
        instance->host = &host;
        EXPECT_EQ(instance->start("probe", nullptr), 0) << body;
        return instance;
    }
    // The step at which the instance reported finished, or 0 when it had not after `limit` steps.
    int StepsToFinish(enLuaScriptInstance& instance, int limit = 100) {
        for (int i = 1; i <= limit; ++i) {
            if (instance.step(0) == 1) return i;
        }
        return 0;
    }

    // Declaration order matters: the log is built from the directory, and destruction runs in
    // reverse, so the host goes first while the log, the links' objects and the directory are
    // still there.
    qrvtest::TempDir dir;
    ScriptLog log{dir};
    FakeScene scene;
    FakeScreen screen;
    enLuaVM host{false};
};

struct WaitCase {
    const char* body;
    // Counted from 1, where the first step is the one that enters the body. 0 stands for not
    // finished within the limit given to StepsToFinish.
    int finishedAtStep;
};

TEST_F(ScriptInstanceTest, EachWaitTakesItsNumberOfSteps) {
    // The step that reaches a wait does not count it down. For pause(0.25), step 1 yields, steps 2
    // and 3 leave 0.15 and 0.05, and step 4 goes below zero, resumes and finishes. For two pauses
    // of 0.1, step 2 reaches zero, resumes and yields again at once, and step 3 finishes.
    const WaitCase cases[] = {
        {"", 1},                       // returns at once: finished on the first step
        {"return 1, 2", 1},            // returning values finishes too
        {"pause(0)", 2},               // still yields once
        {"pause(0.25)", 4},            // 0.25 - 0.1 - 0.1 > 0, then resumed
        {"pause(0.1) pause(0.1)", 3},  // a wait that is used up exactly resumes
        {"coroutine.yield(5)", 2},     // a plain yield waits one step
        {"waitDeath(nil)", 2},         // nothing to wait for
        {"waitDeath(5)", 2},
        {"stop()", 2},           // the next step waits for the animations, then resumes
        {"error('failed')", 1},  // an error finishes the instance
        {"pause(0) error('later')", 2},
    };
    for (const WaitCase& c : cases) {
        auto instance = Start(c.body);
        EXPECT_EQ(StepsToFinish(*instance), c.finishedAtStep) << c.body;
        // Finishing must drop the coroutine and return the slot by itself, whether the body
        // returned or failed. The instance object is still alive here, so its destructor cannot
        // have done it.
        EXPECT_EQ(instance->thread, nullptr) << c.body;
        EXPECT_EQ(host.freeSlots().size(), 1000u) << c.body;
    }
    // Of all the cases only stop() asks the screen to wait, and it does so once.
    EXPECT_EQ(screen.animationWaits, 1);
    // One report for each of the two error cases. The second error is raised after a resume, so
    // later steps have to log failures as the first one does.
    EXPECT_EQ(log.count("!!!ERROR IN SCRIPT:"), 2);
    EXPECT_TRUE(log.contains("failed"));
}

TEST_F(ScriptInstanceTest, DelayWaitsUntilTheSceneTurnsTheInstanceBackToRun) {
    // Both lengths behave alike. Fifty steps of 0.1 are more than enough to use up 2, so an
    // instance that is still unfinished is held by its state and not by the time left.
    for (const char* body : {"delay(0) done = 1", "delay(2) done = 1"}) {
        // Clears the result of the previous round, which would otherwise satisfy the check on done
        // even if this body never got past its delay.
        host.doString("done = nil");
        auto instance = Start(body);
        EXPECT_EQ(StepsToFinish(*instance, 50), 0) << body;
        EXPECT_EQ(instance->state, enLuaScriptInstance::kDelay);
        EXPECT_LE(instance->waitTime, 0.0f) << "the wait time still counts down";
        // The test plays the scene's part here. As the wait time has already run out, the very
        // next step resumes the body and finishes it.
        instance->state = enLuaScriptInstance::kRun;
        EXPECT_EQ(instance->step(0), 1);
        EXPECT_EQ(Eval(host, "return done"), "1");
    }
}

TEST_F(ScriptInstanceTest, StartMobAnnouncesItsModeAndWaitsForAnIdleGame) {
    const struct {
        const char* argument;
        // Expected sequenceMode: 0, 1 and 2 all give 2, 2.7 loses its fraction and gives 2, while
        // 5 and -3 pass through unchanged. A string that is no number also gives 2 and raises no
        // error.
        int32_t mode;
    } modes[] = {{"0", 2}, {"1", 2}, {"2", 2}, {"2.7", 2}, {"5", 5}, {"-3", -3}, {"'x'", 2}};
    for (const auto& m : modes) {
        // Starts from a value other than 1 so that the reset done by StartMOB can be seen.
        gCameraSpeed = 3.0f;
        screen.idle = false;
        auto instance = Start(std::string("StartMOB(") + m.argument + ") done = 1");
        EXPECT_EQ(instance->step(0), 0);
        EXPECT_EQ(instance->sequenceMode, m.mode) << m.argument;
        EXPECT_EQ(instance->state, enLuaScriptInstance::kSequence);
        EXPECT_EQ(gCameraSpeed, 1.0f);
        // A second step with a busy screen must change nothing: the sequence state ends only when
        // the screen reports idle, however many steps pass.
        EXPECT_EQ(instance->step(0), 0);
        EXPECT_EQ(instance->state, enLuaScriptInstance::kSequence);
        screen.idle = true;
        EXPECT_EQ(instance->step(0), 0);  // the game is idle: back to run, resumed later
        EXPECT_EQ(instance->state, enLuaScriptInstance::kRun);
        EXPECT_EQ(instance->step(0), 1);
    }
    EXPECT_TRUE(log.contains("lua_StartMOB"));
}

TEST_F(ScriptInstanceTest, SkippingASceneEndsWaitsAtOnce) {
    gMobSkip = 1;
    // With the skip flag set, delay and stop return without yielding, so the body ends in its
    // first step. StartMOB still yields, hence the 0 for a limit of one step.
    const WaitCase cases[] = {{"delay(5)", 1}, {"stop()", 1}, {"StartMOB(2)", 0}};
    for (const WaitCase& c : cases) {
        auto instance = Start(c.body);
        EXPECT_EQ(StepsToFinish(*instance, 1), c.finishedAtStep) << c.body;
    }
    // pause returns at once only in queued scenario instances; other instances still wait.
    auto node = Start("pause(5)", -1);
    EXPECT_EQ(StepsToFinish(*node, 5), 0);
    auto queued = Start("pause(5)");
    // The list is filled after the start but before the first step, which is when pause looks at
    // it. It holds raw pointers that do not keep the instance alive.
    gRunningScenarioScripts.push_back(queued.get());
    EXPECT_EQ(StepsToFinish(*queued, 1), 1);
    // Emptied while the queued instance still exists, so that no dangling pointer stays in the
    // global list.
    gRunningScenarioScripts.clear();
    // The skipped stop() above must not have reached the screen at all.
    EXPECT_EQ(screen.animationWaits, 0);
}

TEST_F(ScriptInstanceTest, WaitsCountDownInScaledGameTime) {
    // The step is the timer's frame step, but never more than time scale x frame time.
    gFakeFrameStep = 0.5f;
    // The cap becomes 0.5 x 0.2 = 0.1, which is below the frame step of 0.5 and therefore wins.
    // With a frame step of 0.05 the cap no longer matters.
    gTimeScale = 0.5f;
    gFrameTime = 0.2f;
    EXPECT_FLOAT_EQ(ScriptFrameDelta(), 0.1f);
    gFakeFrameStep = 0.05f;
    EXPECT_FLOAT_EQ(ScriptFrameDelta(), 0.05f);
    // Step 1 yields, steps 2 to 6 take the wait down to 0.025, and step 7 passes zero and
    // finishes. The value is half a step off a multiple of 0.05, so rounding cannot shift the
    // result.
    auto instance = Start("pause(0.275)");
    EXPECT_EQ(StepsToFinish(*instance), 7);
}

TEST_F(ScriptInstanceTest, EverySlotIsHandedOutOnceAndTheThousandAndFirstIsRefused) {
    // Only start is called on these instances before the slots are counted, so each one keeps its
    // slot.
    host.doString("function waiter() pause(1000) end");
    std::vector<std::unique_ptr<enLuaScriptInstance>> instances;
    for (int i = 0; i < enLuaVM::kInstanceLimit; ++i) {
        instances.push_back(std::make_unique<enLuaScriptInstance>(0));
        instances.back()->host = &host;
        ASSERT_EQ(instances.back()->start("waiter", nullptr), 0);
        // A fresh free list is used from the front in ascending order, so the slot equals the loop
        // index.
        EXPECT_EQ(instances.back()->slot, i);
    }
    EXPECT_TRUE(host.freeSlots().empty());
    enLuaScriptInstance refused;
    refused.host = &host;
    EXPECT_EQ(refused.start("waiter", nullptr), -1);
    EXPECT_EQ(log.count("refused: all 1000 slots are in use"), 1);
    // An instance whose start was refused has no coroutine. Stepping it reports finished at once,
    // so an owner that ignores the failed start does not wait on it forever.
    EXPECT_EQ(refused.step(0), 1);

    // Finishing gives the slot back at the end of the free list; deleting an unfinished one too.
    instances[7]->finish();
    instances[3].reset();
    ASSERT_EQ(host.freeSlots().size(), 2u);
    EXPECT_EQ(host.freeSlots()[0], 7);
    EXPECT_EQ(host.freeSlots()[1], 3);
    enLuaScriptInstance next;
    next.host = &host;
    ASSERT_EQ(next.start("waiter", nullptr), 0);
    // Slots come from the front of the list, so the one released first is reused first: 7,
    // although 3 is the lower number.
    EXPECT_EQ(next.slot, 7);

    // Restarting the host frees every slot once; the old instances no longer hold any.
    host.start();
    // These destructors run after the restart has refilled the list. If an old instance still
    // returned its slot here, the list would grow past 1000 and hand the same slot out twice.
    instances.clear();
    EXPECT_EQ(host.freeSlots().size(), 1000u);
    EXPECT_EQ(next.step(0), 1);
}

TEST_F(ScriptInstanceTest, AGlobalNamingAScriptLoadsItOnFirstUse) {
    // The file counts how often it is loaded and replaces the global attack, so far a string, with
    // a function of the same name. The second and third start then find the function and need no
    // file.
    WriteTextFile(dir.path() / "data" / "scripts" / "attack.lua",
                  "loads = (loads or 0) + 1 function attack() attacked = (attacked or 0) + 1 end");
    ScriptFiles files(dir / "data");
    // The backslash is escaped twice, once for C++ and once for Lua, so the global holds
    // scripts\attack.lua with a single one.
    host.doString("attack = 'scripts\\\\attack.lua'");
    for (int i = 0; i < 3; ++i) {
        enLuaScriptInstance instance(-1);
        instance.host = &host;
        ASSERT_EQ(instance.start("attack", nullptr), 0);
        EXPECT_EQ(instance.step(0), 1);
    }
    EXPECT_EQ(Eval(host, "return loads .. ',' .. attacked"), "1,3");
    // Neither a function nor a script name: refused with the name logged.
    host.doString("notAFunction = 42");
    for (const char* name : {"notAFunction", "undefinedGlobal"}) {
        enLuaScriptInstance instance(-1);
        instance.host = &host;
        EXPECT_EQ(instance.start(name, nullptr), -1);
        EXPECT_EQ(instance.step(0), 1);
        EXPECT_TRUE(log.contains(std::string("Script function not found [") + name + "]"));
    }
    // Neither the finished instances nor the refused starts may keep a slot.
    EXPECT_EQ(host.freeSlots().size(), 1000u);
}

TEST_F(ScriptInstanceTest, TheFirstResumePassesTheOwnersArguments) {
    host.doString("function event(a, b) result = a + b pause(0) result = result * 10 end");
    enLuaScriptInstance instance(15);
    instance.host = &host;
    ASSERT_EQ(instance.start("event", nullptr), 0);
    // After start the function waits on the coroutine's own stack. Arguments are pushed above it
    // in order, and the step has to be told their number: here 3 and 4 with step(2), giving 7.
    lua_pushnumber(instance.thread, 3);
    lua_pushnumber(instance.thread, 4);
    EXPECT_EQ(instance.step(2), 0);
    EXPECT_EQ(Eval(host, "return result"), "7");
    EXPECT_EQ(instance.step(7), 1);  // more arguments than were pushed are not passed
    EXPECT_EQ(Eval(host, "return result"), "70");
}

TEST_F(ScriptInstanceTest, AnInstanceStartedForANodeCopiesItsCommandAndCanAwaitItsDeath) {
    auto node = std::make_unique<FakeNode>();
    auto target = std::make_unique<FakeNode>();
    node->command.target = reinterpret_cast<enTransform*>(target.get());
    node->command.commandNumber = 12;
    node->command.position[1] = 2.5f;
    node->command.secondPosition[2] = -1.0f;
    node->command.life = 3.0f;
    node->command.maxLife = 9;
    {
        // The test touches the Lua state directly here, so it takes the host's lock itself, and
        // only for this block.
        std::lock_guard<XCriticalSection> guard(host.lock());
        ScriptBindingPush(host.state(), target.get(), "enTransform");
        lua_setglobal(host.state(), "victim");
    }
    host.doString("function command() waitDeath(victim) done = 1 end");
    enLuaScriptInstance instance(-1);
    instance.host = &host;
    ASSERT_EQ(instance.start("command", reinterpret_cast<enTransform*>(node.get())), 0);
    EXPECT_EQ(instance.executor, reinterpret_cast<enTransform*>(node.get()));
    EXPECT_EQ(instance.target, reinterpret_cast<enTransform*>(target.get()));
    EXPECT_EQ(instance.commandNumber, 12);
    EXPECT_EQ(instance.position[1], 2.5f);
    EXPECT_EQ(instance.secondPosition[2], -1.0f);
    EXPECT_EQ(instance.life, 3.0f);
    EXPECT_EQ(instance.maxLife, 9);

    EXPECT_EQ(instance.step(0), 0);
    // One reference belongs to the test and one to the waiting instance. Without the second, the
    // node could be deleted while the instance still polls its dead flag.
    EXPECT_EQ(target->refCount, 2u) << "the awaited node is held";
    // The wait has no time limit. Only the dead flag, set below, ends it, and the same step then
    // drops the reference and runs the rest of the body.
    EXPECT_EQ(StepsToFinish(instance, 5), 0);
    target->dead = true;
    EXPECT_EQ(instance.step(0), 1);
    EXPECT_EQ(target->refCount, 1u);
    EXPECT_EQ(Eval(host, "return done"), "1");
    // The Lua global victim still refers to the node, which is deleted when this test ends while
    // the host lives on, so the binding is told beforehand.
    ScriptForgetObject(target.get());
}

// Appends the current instance to the vector held in the closure's first upvalue. Given another
// instance as light userdata, it also steps that one and records the current instance again, which
// shows whether the nested step put the old value back.
int RecordCurrentInstance(lua_State* L) {
    auto* seen = static_cast<std::vector<enLuaScriptInstance*>*>(lua_touserdata(L, lua_upvalueindex(1)));
    seen->push_back(gCurrentScriptInstance);
    if (lua_isuserdata(L, 1)) {
        // Steps another instance from inside this one: resumes nest.
        static_cast<enLuaScriptInstance*>(lua_touserdata(L, 1))->step(0);
        seen->push_back(gCurrentScriptInstance);
    }
    return 0;
}

TEST_F(ScriptInstanceTest, TheRunningInstanceIsCurrentAndRestoredAfterNestedResumes) {
    std::vector<enLuaScriptInstance*> seen;
    enLuaScriptInstance inner(1);
    inner.host = &host;
    {
        std::lock_guard<XCriticalSection> guard(host.lock());
        lua_pushlightuserdata(host.state(), &seen);
        // The closure takes the vector pointer pushed just before as its single upvalue, so the
        // function finds it without a global.
        lua_pushcclosure(host.state(), RecordCurrentInstance, 1);
        lua_setglobal(host.state(), "record");
        lua_pushlightuserdata(host.state(), &inner);
        lua_setglobal(host.state(), "innerInstance");
    }
    host.doString("function innerScript() record() end function outerScript() record(innerInstance) end");
    ASSERT_EQ(inner.start("innerScript", nullptr), 0);
    enLuaScriptInstance outer(2);
    outer.host = &host;
    ASSERT_EQ(outer.start("outerScript", nullptr), 0);
    // A single step gives the whole sequence: the outer script records itself, steps the inner
    // one, which records itself and finishes, and then the outer instance is recorded again.
    // Afterwards no instance is current.
    EXPECT_EQ(outer.step(0), 1);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], &outer);
    EXPECT_EQ(seen[1], &inner);
    EXPECT_EQ(seen[2], &outer);
    EXPECT_EQ(gCurrentScriptInstance, nullptr);
}

TEST_F(ScriptInstanceTest, CoroutineFunctionsOutsideAnInstanceRaiseAnError) {
    // These run on the host's main state, where no instance is current. Even waitDeath(nil), which
    // has nothing to wait for, must raise, so the check comes before the arguments matter.
    for (const char* line : {"pause(1)", "delay(1)", "stop()", "StartMOB(2)", "waitDeath(nil)"}) {
        host.doString(line);
    }
    EXPECT_EQ(log.count("not called from a running script instance"), 5);
    // Nor from a coroutine the script made itself inside an instance.
    auto instance =
        Start("local co = coroutine.create(function() pause(1) end) ok, message = coroutine.resume(co)");
    EXPECT_EQ(instance->step(0), 1);
    EXPECT_EQ(Eval(host,
                   "return ok == false and string.find(message, 'pause: not called from a running script "
                   "instance', 1, true) ~= nil"),
              "true");
}

TEST_F(ScriptInstanceTest, AnInstanceResumedByTheScriptItselfIsNotCorrupted) {
    auto instance = Start("me = coroutine.running() pause(0) resumedBy = 'owner'");
    EXPECT_EQ(instance->step(0), 0);
    // A script resumes the waiting coroutine behind the owner's back, then the owner steps it.
    host.doString("coroutine.resume(me)");
    EXPECT_EQ(instance->step(0), 1);
    EXPECT_TRUE(log.contains("cannot resume dead coroutine"));
    EXPECT_EQ(host.freeSlots().size(), 1000u);
}

}  // namespace
