// The scene node's script methods run through Lua inside command scripts, against the effects
// bank on the null device: commands and their queue, the fire arrow's UID, animations, life
// time, orientation, queries, flights and the refusal of nodes that are gone.
#include <gtest/gtest.h>

#include <cmath>

#include "effects/tests/bank_engine_support.h"
#include "scene/binding/scene_api_functions.h"
#include "scene/commands/command_scripts.h"
#include "scene/commands/scene_command.h"
#include "scene/commands/scene_script_link.h"
#include "script/host/lua_vm.h"
#include "script/host/packages/added_packages.h"
#include "script/tests/lua_runner.h"

namespace {

using namespace effectstest;

// Runs node methods from inside command scripts, where the executing node is known. The scripts
// leave their results in Lua globals such as RESULT or ARROW, and eval reads these in a later
// chunk, after the command has ended.
class NodeMethodsTest : public BankEngineTest {
protected:
    NodeMethodsTest() {
        SetScriptSceneLink(&SceneScriptLink());
        AddScriptPackage(OpenScenePackage);
        started = host.start() == 1;
    }
    // The host closes first, while the scene link its scripts work through is still set; the
    // factory's update afterwards sweeps the effects that have lost their holders.
    ~NodeMethodsTest() override {
        host.close();
        factory().update();
        SetScriptSceneLink(nullptr);
    }
    // Runs body as the script of a command on the node (self is the node), to its end.
    void RunOn(enTransform& node, const std::string& body, int32_t command = 40, enTransform* target = nullptr) {
        // Each call redefines the global function probe and registers it again, so one body
        // replaces the last. Since self is local to probe, a body that wants to keep the node must
        // store it in a global.
        host.doString(("function probe() local self = uniGetExecutor() " + body + " end").c_str());
        setCommandScript(0, command, "probe");
        enSceneCommand record;
        record.command = command;
        record.target = target;
        node.startCommand(record, false, false);
        // At most 20 frames of 0.01 s, 0.2 s in all: a body that pauses for longer is left
        // unfinished, and its later results are missing.
        for (int i = 0; i < 20 && node.getCommandScript(); ++i) node.update(0.01f);
    }
    std::string eval(const std::string& code) { return Eval(host, code); }

    enLuaVM host{true};
    bool started = false;
};

TEST_F(NodeMethodsTest, CommandsQueueAtEitherEndAndTheUIDOfAFinishedCommand) {
    ASSERT_TRUE(started);
    auto* node = new enTransform();
    view.addTransform(node);
    // The world has its own reference, so the node lives on after the test gives up the one from
    // new.
    node->Release();
    EXPECT_EQ(node->getCurrentCommandUID(), 0);
    // The long pause keeps each queued command current, so the order can be read one command at a
    // time.
    host.doString("function waiting() pause(100) end");
    setCommandScript(0, 50, "waiting");
    setCommandScript(0, 51, "waiting");
    setCommandScript(0, 52, "waiting");
    RunOn(*node, "RESULT = self:getCurrentCommand() .. ',' .. self:getCurrentCommandUID()");
    EXPECT_EQ(eval("return RESULT"), "40,1");
    EXPECT_EQ(node->getCurrentCommand(), 0);
    EXPECT_EQ(node->getCurrentCommandUID(), 2147483647) << "the largest 32-bit integer once finished";
    // While the starter runs, 51 goes to the back and 52 to the front: 52 plays before 50 and 51.
    host.doString(R"(
        function starter()
            local self = uniGetExecutor()
            self:executeCommand(50)
            self:executeCommand(51)
            self:executeCommand(52, true)
        end)");
    setCommandScript(0, 41, "starter");
    enSceneCommand record;
    record.command = 41;
    node->startCommand(record, false, false);
    // One frame is enough: starter doesn't pause, so it ends within this update and the head of
    // the queue takes over before the update returns. The queue grows as 50, then 50 51, then 52
    // 50 51.
    node->update(0.01f);
    EXPECT_EQ(node->getCurrentCommand(), 52);
    // Ending a command by hand starts the next one at once, with no update between; with the queue
    // empty the current command is 0.
    node->terminateCommand();
    EXPECT_EQ(node->getCurrentCommand(), 50);
    node->terminateCommand();
    EXPECT_EQ(node->getCurrentCommand(), 51);
    node->terminateCommand();
    EXPECT_EQ(node->getCurrentCommand(), 0);
}

TEST_F(NodeMethodsTest, TheFireArrowCarriesExecutorAndTargetInItsUID) {
    ASSERT_TRUE(started);
    // The executor's UID goes into the upper 16 bits and the target's into the lower: 7 and 9 give
    // 458761 for command 2. Command 3 also sets 0x4000 in the upper half, giving 1074200585.
    for (const auto& [command, expected] : {std::pair{2, (7 << 16) | 9}, std::pair{3, ((0x4000 | 7) << 16) | 9}}) {
        auto* shooter = new enTransform();
        auto* target = new enTransform();
        shooter->uid = 7;
        target->uid = 9;
        view.addTransform(shooter);
        view.addTransform(target);
        // A missing arrow turns into -1, so the comparison fails with a readable value instead of
        // a Lua error.
        RunOn(*shooter, "local a = self:addFireArrow() ARROW = a and a:getUID() or -1", command, target);
        EXPECT_EQ(eval("return ARROW"), std::to_string(expected)) << command;
        shooter->Release();
        target->Release();
        view.clear();
    }
}

TEST_F(NodeMethodsTest, AnimationsLifeTimeOrientationAndQueries) {
    ASSERT_TRUE(started);
    auto* node = new enTransform();
    view.addTransform(node);
    node->Release();
    // An age other than zero tells age + t apart from t alone: 10 + 2 = 12. The tolerance used
    // below leaves room for the frames that RunOn plays.
    node->age = 10.0f;
    RunOn(*node, R"(
        self:addAnimationToQueue(5, 2)
        A = self:getCurrentAnimation()
        self:resetAnimations()
        B = self:getCurrentAnimation()
        self:setScale(1, 2, 3)
        S = self:getScale()
        self:setLocalOrientation(0, 1, 0, 1, 0, 0)
        self:setTransformOwner(nil)
        O = self:getTransformOwner()
        self:delayedDestroy(2)
        V = D3DXVECTOR3:new() V.x = 3 V.z = 4
        M = self:linearFlyD(V, 100)
        H1 = self:helicopterFly(V)
        H2 = self:helicopterFly(V)
        P = self:getWorldPosition()
    )");
    // After setScale(1, 2, 3), getScale answers a single number, the middle one.
    EXPECT_EQ(eval("return A .. ',' .. B .. ',' .. S"), "5,0,2");
    EXPECT_EQ(eval("return O"), "nil");
    // The first three arguments are up (0, 1, 0) and the next three forward (1, 0, 0); their cross
    // product is (0, 0, -1), which becomes row 0.
    EXPECT_FLOAT_EQ(node->localMatrix.m[0][0], 0.0f);
    EXPECT_FLOAT_EQ(node->localMatrix.m[0][2], -1.0f) << "side = up x forward";
    EXPECT_NEAR(node->lifeTime, 12.0f, 0.05f) << "delayedDestroy: age + t";
    // The vector (3, 0, 4) has length 5 and is changed in place, so the helicopterFly calls that
    // follow it in the script already receive the unit vector.
    EXPECT_EQ(eval("return string.format('%.1f,%.1f,%.1f', V.x, V.y, V.z)"), "0.6,0.0,0.8")
        << "linearFlyD normalises the script's vector";
    // If the two answers are different Lua values, rawequal fails and the plain comparison
    // decides, which can still find them equal through a metamethod.
    EXPECT_EQ(eval("return M ~= nil and H1 ~= nil and rawequal(H1, H2) or tostring(H1 == H2)"), "true")
        << "the helicopter mover is reused";
    // self was local to probe and is gone here. P.y == P.y fails for a NaN and raises an error if
    // P is nil.
    EXPECT_EQ(eval("return self == nil and P.y == P.y"), "true");
}

TEST_F(NodeMethodsTest, EffectsOnTheNodeAndTheirQueries) {
    ASSERT_TRUE(started);
    auto* node = new enTransform();
    view.addTransform(node);
    node->Release();
    int32_t kind = -1;
    // The kind is tried on the node itself; afterwards the probe's effects are removed, so
    // findEffect below meets just what the script adds.
    for (int32_t k : KindsOfClassType(2)) {
        enTransform* probe = factory().createEffect(k, node, nullptr);
        if (!probe) continue;
        probe->Release();
        node->removeAllEffects();
        kind = k;
        break;
    }
    ASSERT_GE(kind, 0);
    const std::string k = std::to_string(kind);
    RunOn(*node, "self:addSimpleEffect(" + k + ") self:addBulletEffect(" + k + ") F1 = self:findEffect(" + k +
                     ", 1) F2 = self:findEffect(" + k + ", 2) MASK = self:addMaskRender(3) N = self:addSimpleEffect(1801)");
    // Both add calls get the same kind, yet findEffect answers a node for 1 and nil for 2. Kind
    // 1801 is outside the bank, so N is nil.
    EXPECT_EQ(eval("return F1 ~= nil and F2 == nil and N == nil"), "true");
    // The mask render answers an opaque id, never an address.
    const std::string mask = eval("return MASK");
    EXPECT_TRUE(mask == "0" || mask == "1") << mask;
}

TEST_F(NodeMethodsTest, ANodeThatIsGoneRefusesEveryMethod) {
    ASSERT_TRUE(started);
    auto* node = new enTransform();
    node->uid = 5;
    view.addTransform(node);
    node->Release();
    // KEPT outlives the command but holds no reference, so clearing the world frees the node and
    // leaves the script with a value for something gone.
    RunOn(*node, "KEPT = self");
    view.clear();  // the last reference goes
    for (const char* call : {"KEPT:getUID()", "KEPT:addSimpleEffect(1)", "KEPT:linearFlyD(D3DXVECTOR3:new(), 1)",
                             "KEPT:getWorldPosition()", "KEPT:setLocalPosition(1, 2, 3)", "enHolder:new(KEPT, 1):delete()"}) {
        const std::string outcome = eval(std::string("return ") + call);
        // A refusal shows as the error text; nil passes as well, for a call that answers nothing
        // instead of raising an error.
        EXPECT_TRUE(outcome.find("invalid 'self'") != std::string::npos || outcome == "nil")
            << call << " gave " << outcome;
    }
}

}  // namespace
