// The scene's script package in the engine's Lua host: curves built and bound by scripts, field
// numbers, command registration, node methods, and the sample content's command scripts.
#include <gtest/gtest.h>

#include "core/base/engine_time.h"
#include "platform/tests/source_tree.h"
#include "scene/binding/scene_api_functions.h"
#include "scene/commands/command_scripts.h"
#include "scene/commands/scene_script_link.h"
#include "scene/commands/text_target.h"
#include "scene/tests/scene_test_support.h"
#include "script/host/instances/script_frame_delta.h"
#include "script/host/lua_vm.h"
#include "script/host/packages/added_packages.h"
#include "script/host/packages/bound_objects.h"
#include "script/tests/lua_runner.h"
#include "script/tests/script_test_support.h"

namespace {

using namespace scenetest;

class ScenePackageTest : public SceneTest {
protected:
    void SetUp() override {
        AddScriptPackage(OpenScenePackage);
        SetScriptSceneLink(&SceneScriptLink());
        SetScriptFrameStepSource(FixedFrameStep);
        ASSERT_EQ(host.start(), 1);
    }
    void TearDown() override {
        SetScriptFrameStepSource(nullptr);
        SetScriptSceneLink(nullptr);
    }
    // Runs a command script with body on the node, to its end; node methods reach the node as self.
    void RunOn(enTransform& node, const std::string& body) {
        host.doString(("function probe() local self = uniGetExecutor() " + body + " end").c_str());
        setCommandScript(0, 40, "probe");
        enSceneCommand record;
        record.command = 40;
        node.startCommand(record, false, false);
        for (int i = 0; i < 20 && node.getCommandScript(); ++i) node.update(0.1f);
        EXPECT_EQ(node.getCommandScript(), nullptr);
    }

    enLuaVM host{true};
};

TEST_F(ScenePackageTest, ScriptsBuildCurvesAndBindThemToNodeFields) {
    TestEffect node;
    node.setScale(3, 1, 1);
    RunOn(node, R"(
        local curve = createInterpolator()
        curve:addKey(0, 1)
        curve:addKey(2, 2)
        curve:finalize(true)
        self:addInterpolator(curve, getFieldOffset(0))
        local kept = createInterpolator()
        kept:addKey(0, 0)
        kept:addKey(1, 5)
        kept:finalize(false)
        self:addInterpolator(kept, getFieldOffset(4), true)
        curve:addKey(3, 9)
    )");
    ASSERT_EQ(node.interpolators.size(), 2u);
    const enInterpolator& relative = node.interpolators.front();
    EXPECT_EQ(relative.keyCount, 2) << "the node holds a copy";
    EXPECT_EQ(relative.absolute, 0);
    EXPECT_EQ(node.interpolators.back().once, 1);
    node.changeInterpolatorsLifeTime(1.0f);
    node.update(0.0f);
    EXPECT_FLOAT_EQ(node.item.scale[0], 4.5f);
    node.update(0.5f);
    EXPECT_EQ(node.interpolators.size(), 1u);
    EXPECT_EQ(node.localMatrix.m[3][0], 5.0f);
    // The script's curves were collected with their values.
    host.requestGarbageCollection();
    host.update();
    EXPECT_EQ(ScriptBindingAdoptedCount(host.state()), 0u);
}

TEST_F(ScenePackageTest, FieldNumbersAndRegistrationsOutsideTheTablesAreRefused) {
    EXPECT_EQ(
        Eval(host, "return getFieldOffset(4) .. ' ' .. getFieldOffset(11) .. ' ' .. getFieldOffset(12)"),
        "5 12 0");
    EXPECT_EQ(Eval(host, "registerCommand(3, 7, 'seven') registerCommand(1096, 7, 'x') return 1"), "1");
    EXPECT_STREQ(scriptForCommand(3, 7), "seven");
    EXPECT_EQ(log.Count("outside the table"), 1);
    TestEffect node;
    RunOn(node, "self:addInterpolator(createInterpolator(), 48)");
    EXPECT_TRUE(node.interpolators.empty());
    EXPECT_EQ(log.Count("attachInterpolator: selector 48"), 1);
    // Wrong arguments raise the script error of the function.
    EXPECT_NE(Eval(host, "registerCommand('a')").find("registerCommand"), std::string::npos);
}

TEST_F(ScenePackageTest, NodeMethodsForwardToTheNode) {
    auto* owner = new TestEffect();
    TestEffect* node = AddChild(*owner);
    AddChild(*node, 5);
    AddChild(*node, 5)->setHeldSpace(0.25f);
    node->uid = 77;
    node->scriptSet = 0;
    RunOn(*node, R"(
        result = self:getUID() .. " " .. self:getFreeCargoSpace() .. " " .. tostring(self:isAlive())
        self:killEffect(5)
        self:setScale(1, 2, 3)
        result = result .. " " .. self:getScale() .. " " .. tostring(self:getTransformOwner() ~= nil)
        self:setLocalPosition(1, 2, 3)
        self:setLocalOrientation(0, 1, 0, 0, 0, 1)
        self:setVisibility(1, 0)
        self:addAnimationToQueue(4, 2)
        result = result .. " " .. self:getCurrentAnimation() .. " " .. self:getCurrentCommand()
        self:delayedDestroy(5)
    )");
    EXPECT_EQ(Eval(host, "return result"), "77 0.75 true 2 true 4 40");
    // The first kind-5 child was killed and went in the same update; the holding one is left.
    ASSERT_EQ(node->children.size(), 1u);
    EXPECT_EQ(node->children[0]->heldSpace, 0.25f);
    ExpectVecNear(node->getLocalPosition(), {1, 2, 3});
    EXPECT_EQ(node->visibility, 1);
    EXPECT_NEAR(node->lifeTime, node->age + 5, 1e-3f);
    owner->Release();
}

// A label as internal command 280 finds it.
class Label : public TestEffect, public enTextTarget {
public:
    using TestEffect::TestEffect;
    void setText(const std::string& value) override { text = value; }
    std::string text;
};

class SampleCommandScriptsTest : public SceneTest {
protected:
    void SetUp() override {
        AddScriptPackage(OpenScenePackage);
        SetScriptSceneLink(&SceneScriptLink());
        SetScriptFrameStepSource(FixedFrameStep);
        ASSERT_EQ(host.start(), 1);
    }
    void TearDown() override {
        SetScriptFrameStepSource(nullptr);
        SetScriptSceneLink(nullptr);
    }

    // The content's scripts, found by name as the game finds them in its data.
    ScriptFiles files{qrvtest::SourcePath("content/scripts").string()};
    enLuaVM host{true};
};

TEST_F(SampleCommandScriptsTest, TheSimpleCommandRunsItsInternalCommandFromTheSampleScripts) {
    TestEffect node;
    auto* label = new Label(78);
    RefProbe probe(label);
    label->setOwnerLink(&node);
    node.addChild(label);
    label->Release();
    enSceneCommand show;
    show.command = kSimpleCommand;
    show.internalCommand = 280;
    show.number = 150;
    show.parameters = std::make_unique<enEffectParameters>();
    show.parameters->setKind(78);
    node.startCommand(show, false, false);
    node.update(0.1f);
    EXPECT_EQ(label->text, "$150");
    EXPECT_EQ(node.getCommandScript(), nullptr);
    EXPECT_EQ(node.getCurrentCommandUID(), 0x7FFFFFFF);

    // The kill of a child effect through the same script.
    show.internalCommand = 30;
    node.startCommand(show, false, false);
    node.update(0.1f);
    EXPECT_EQ(label->deadFlag, 1);
    EXPECT_TRUE(node.children.empty());
    EXPECT_EQ(log.Count("!!!ERROR IN SCRIPT"), 0);
    EXPECT_EQ(host.executedScripts().count("scripts\\unit_commands.lua"), 1u);
}

// An exploding model's parts get the death command with the point each lands on; the sample
// scripts throw both kinds of part there. Without a script the parts stayed in place and every
// part of every wreck logged a command without script.
TEST_F(SampleCommandScriptsTest, AnExplodedModelsPartsAreThrownToTheirLandingPoints) {
    ASSERT_EQ(Eval(host, "getEffectDescriptionP = function(kind) return {ScriptSet = 3} end "
                         "RegisterUnitCommands({81}) return 1"),
              "1");
    constexpr int32_t kDeathCommand = 12;
    for (const int32_t partSet : {38, 92}) {
        auto* part = new TestEffect();
        part->scriptSet = partSet;
        part->setLocalPosition(10, 0, 10);
        part->update(0.0f);
        enSceneCommand death;
        death.command = kDeathCommand;
        death.position = {40, 2, -20};
        part->startCommand(death, false, false);
        EXPECT_NE(part->getCommandScript(), nullptr) << "set " << partSet;
        for (int i = 0; i < 60 && part->getCommandScript(); ++i) part->update(0.1f);
        EXPECT_EQ(part->getCommandScript(), nullptr) << "set " << partSet;
        ExpectVecNear(part->getLocalPosition(), {40, 2, -20}, 0.5f);
        part->Release();
    }
    EXPECT_EQ(log.Count("??trying to execute internal script"), 0);
    EXPECT_EQ(log.Count("!!!ERROR IN SCRIPT"), 0);
}

// A shot of the sample scripts leaves its arrow from the shooter to the target under the key
// the screen removes it by (the shooter in bits 16 to 29, the second weapon in bit 30): a loaded
// game draws the arrows of the phase's shots, and the live shots drew none.
TEST_F(SampleCommandScriptsTest, AShotLeavesItsArrowUnderTheShotsKey) {
    ASSERT_EQ(Eval(host, "getEffectDescriptionP = function(kind) return {ScriptSet = 3} end "
                         "RegisterUnitCommands({81}) return 1"),
              "1");
    constexpr int32_t kArrowKind = 106;
    // The shot's pause runs out on frames of 0.1 s.
    const float savedFrameTime = gFrameTime;
    gFrameTime = 0.1f;
    const struct {
        int32_t command;
        bool withTarget;
        int32_t arrowUid;
    } cases[] = {
        {2, true, (5 << 16) | 9},
        {3, true, (1 << 30) | (5 << 16) | 9},
        {2, false, 0},
    };
    for (const auto& c : cases) {
        factory.created.clear();
        auto* shooter = new TestEffect();
        shooter->scriptSet = 3;
        shooter->uid = 5;
        auto* target = new TestEffect();
        target->uid = 9;
        enSceneCommand fire;
        fire.command = c.command;
        fire.target = c.withTarget ? target : nullptr;
        shooter->startCommand(fire, false, false);
        for (int i = 0; i < 40 && shooter->getCommandScript(); ++i) {
            shooter->update(0.1f);
            host.update();
        }
        const std::string name =
            "command " + std::to_string(c.command) + (c.withTarget ? "" : " without a target");
        EXPECT_EQ(shooter->getCommandScript(), nullptr) << name;
        std::vector<int32_t> arrows;
        for (enTransform* child : shooter->children)
            if (child->getEffectType() == kArrowKind) arrows.push_back(child->getUID());
        if (c.withTarget) {
            EXPECT_EQ(arrows, std::vector<int32_t>{c.arrowUid}) << name;
        } else {
            EXPECT_TRUE(arrows.empty()) << name;
        }
        shooter->Release();
        target->Release();
    }
    EXPECT_EQ(log.Count("!!!ERROR IN SCRIPT"), 0);
    EXPECT_EQ(log.Count("addFireArrow: the command has no target; no arrow"), 0);
    gFrameTime = savedFrameTime;
}

// The camera's flight to a kept view (the start of a turn) has a script: without one the
// flight was dropped with a command-without-script line, and a turn began wherever the display
// of the other side's moves had left the camera.
TEST_F(SampleCommandScriptsTest, TheCamerasFlightToAKeyFliesToTheKeysPosition) {
    ASSERT_EQ(Eval(host, "getEffectDescriptionP = function(kind) return {ScriptSet = 3} end "
                         "RegisterUnitCommands({81}) return 1"),
              "1");
    constexpr int32_t kCameraScriptSet = 25;
    constexpr int32_t kFlyToKey = 2;
    TestEffect camera;
    camera.scriptSet = kCameraScriptSet;
    camera.setLocalPosition(0, 400, 0);
    camera.update(0.0f);
    enSceneCommand flight;
    flight.command = kFlyToKey;
    flight.position = {300, 400, -200};
    camera.startCommand(flight, false, false);
    EXPECT_NE(camera.getCommandScript(), nullptr);
    for (int i = 0; i < 100 && camera.getCommandScript(); ++i) camera.update(0.1f);
    EXPECT_EQ(camera.getCommandScript(), nullptr);
    ExpectVecNear(camera.getLocalPosition(), {300, 400, -200}, 0.5f);
    EXPECT_EQ(log.Count("??trying to execute internal script"), 0);
    EXPECT_EQ(log.Count("!!!ERROR IN SCRIPT"), 0);
}

// A unit model placed again by the 3D view (an undo, a view refresh) through the sample scripts'
// command: aboard the carrier it is given as target, out of sight, or standing in sight on its
// own. An undo of an unload otherwise left the model standing on the landing hex while the unit
// was back in its transport.
TEST_F(SampleCommandScriptsTest, APlacedAgainModelGoesAboardItsTargetOrStandsInSight) {
    // The unit model kinds' script set, as the effects bank would give it.
    constexpr int32_t kUnitScriptSet = 3;
    ASSERT_EQ(Eval(host, "getEffectDescriptionP = function(kind) return {ScriptSet = 3} end "
                         "RegisterUnitCommands({81}) return 1"),
              "1");
    constexpr int32_t kReplaceCommand = 19;
    // The standing model's short settling pause runs out on frames of 0.1 s.
    const float savedFrameTime = gFrameTime;
    gFrameTime = 0.1f;
    const struct {
        const char* name;
        bool withCarrier;
        bool startsAboard;
    } cases[] = {
        {"an unload taken back: the unit goes back aboard", true, false},
        {"placed again while aboard: it stays there", true, true},
        {"a load taken back: the unit stands on its hex again", false, true},
    };
    for (const auto& c : cases) {
        auto* carrier = new TestEffect();
        auto* unit = new TestEffect();
        unit->scriptSet = kUnitScriptSet;
        if (c.startsAboard) {
            unit->attachToOwner(carrier);
            unit->setVisibility(0, 1);
            // The 3D view takes the model off its owner before the command.
            unit->detachFromOwner();
        }
        enSceneCommand replace;
        replace.command = kReplaceCommand;
        replace.target = c.withCarrier ? carrier : nullptr;
        unit->executeCommandRecord(replace);
        for (int i = 0; i < 20 && unit->getCommandScript(); ++i) {
            unit->update(0.1f);
            host.update();
        }
        EXPECT_EQ(unit->getCommandScript(), nullptr) << c.name;
        EXPECT_EQ(unit->owner, c.withCarrier ? carrier : nullptr) << c.name;
        EXPECT_EQ((unit->visibility & 1) != 0, !c.withCarrier) << c.name << ": in sight only on its own";
        if (unit->owner) unit->detachFromOwner();
        unit->Release();
        carrier->Release();
    }
    gFrameTime = savedFrameTime;
    EXPECT_EQ(log.Count("!!!ERROR IN SCRIPT"), 0);
}

// The sample scripts' selection commands hand their ring a radius: the command's life in hexes
// through the hex radius table, the model's own hex without one. A ring made without a radius
// has no segments, and a marked unit (a bomber's target, a threatening enemy) showed nothing.
TEST_F(SampleCommandScriptsTest, SelectionRingsTakeTheirRadiusFromTheCommandsLife) {
    ASSERT_EQ(Eval(host, "getEffectDescriptionP = function(kind) return {ScriptSet = 3} end "
                         "RegisterUnitCommands({81}) return 1"),
              "1");
    const struct {
        int32_t command;
        float life;
        int32_t ringKind;
        float radius;
    } cases[] = {
        {6, 0.0f, 301, 30.0f},   {6, 1.0f, 301, 90.0f},   {6, 3.0f, 301, 235.0f},
        {10, 0.0f, 374, 30.0f},  {10, 2.0f, 374, 160.0f}, {18, 1.0f, 386, 90.0f},
        {18, 6.0f, 386, 420.0f}, {6, 9.0f, 301, 420.0f},  {6, -2.0f, 301, 30.0f},
    };
    for (const auto& c : cases) {
        factory.created.clear();
        factory.blocks.clear();
        auto* unit = new TestEffect();
        unit->scriptSet = 3;
        enSceneCommand select;
        select.command = c.command;
        select.life = c.life;
        unit->startCommand(select, false, false);
        for (int i = 0; i < 20 && unit->getCommandScript(); ++i) unit->update(0.1f);
        const std::string name = "command " + std::to_string(c.command) + ", life " + std::to_string(c.life);
        EXPECT_EQ(unit->getCommandScript(), nullptr) << name;
        ASSERT_EQ(factory.created.size(), 1u) << name;
        EXPECT_EQ(factory.created[0], c.ringKind) << name;
        EXPECT_FLOAT_EQ(factory.blocks[0].radius(), c.radius) << name;
        unit->Release();
    }
    EXPECT_EQ(log.Count("!!!ERROR IN SCRIPT"), 0);
}

// Rings of the sample scripts' selection do not pile up: a unit selected again (the screen
// reselects after every command) keeps one ring, and a select that waited behind a running
// command, deselected meanwhile (the view takes the rings off at once and queues the idle
// command), leaves no ring once both have run.
TEST_F(SampleCommandScriptsTest, ASelectionKeepsOneRingAndTheDeselectTakesOffALateOne) {
    ASSERT_EQ(Eval(host, "getEffectDescriptionP = function(kind) return {ScriptSet = 3} end "
                         "RegisterUnitCommands({81}) function busy() pause(0.3) end return 1"),
              "1");
    constexpr int32_t kBusyCommand = 40;
    setCommandScript(3, kBusyCommand, "busy");
    auto* unit = new TestEffect();
    unit->scriptSet = 3;
    auto run = [&](int32_t command, float life) {
        enSceneCommand record;
        record.command = command;
        record.life = life;
        unit->startCommand(record, false, false);
    };
    auto settle = [&] {
        for (int i = 0; i < 40 && (unit->getCommandScript() || !unit->commandQueue.empty()); ++i) unit->update(0.1f);
        unit->update(0.1f);
    };
    auto rings = [&](int32_t kind) {
        int32_t live = 0;
        for (enTransform* child : unit->children)
            if (child->getEffectType() == kind && child->deadFlag == 0) ++live;
        return live;
    };
    run(6, 1.0f);
    settle();
    EXPECT_EQ(rings(301), 1);
    run(6, 3.0f);
    run(10, 0.0f);
    settle();
    EXPECT_EQ(rings(301), 1) << "selected again: the new ring replaces the old";
    EXPECT_EQ(rings(374), 1);
    ASSERT_EQ(factory.blocks.size(), 3u);
    EXPECT_FLOAT_EQ(factory.blocks[1].radius(), 235.0f);

    // The deselect as the 3D view plays it: the rings go at once, then the idle command.
    auto deselect = [&] {
        for (int32_t kind : {301, 374, 386}) unit->killEffectsOfKind(kind, false);
        run(7, 0.0f);
    };
    deselect();
    settle();
    EXPECT_EQ(rings(301) + rings(374), 0);

    // A select behind a running command, deselected before it ran.
    run(kBusyCommand, 0.0f);
    run(6, 1.0f);
    deselect();
    settle();
    EXPECT_EQ(rings(301), 0) << "the late ring was taken off by the idle command behind it";
    EXPECT_EQ(log.Count("!!!ERROR IN SCRIPT"), 0);
    unit->Release();
}

}  // namespace
