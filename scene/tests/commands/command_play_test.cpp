// Scene commands played by real command scripts: coroutines of the engine's Lua host, started by
// nodes and stepped by their updates. What the scripts do is written into a Lua list that the
// tests read back; targets of fire commands carry a reference probe.
#include <gtest/gtest.h>

#include <string>

#include "scene/binding/scene_api_functions.h"
#include "scene/commands/command_scripts.h"
#include "scene/commands/scene_script_link.h"
#include "scene/commands/text_target.h"
#include "scene/tests/scene_test_support.h"
#include "script/host/instances/lua_script_instance.h"
#include "script/host/instances/script_frame_delta.h"
#include "script/host/lua_vm.h"
#include "script/host/packages/added_packages.h"
#include "script/tests/lua_runner.h"

namespace {

using namespace scenetest;

// Script set 0 gets one shared play function for commands 2, 3 and 5 to 9, so each command that
// runs leaves one "number:UID" entry, and the order of the entries is the order in which commands
// ran. Tests that need other behaviour register their own function under another number.
class CommandPlayTest : public SceneTest {
protected:
    void SetUp() override {
        AddScriptPackage(OpenScenePackage);
        SetScriptSceneLink(&SceneScriptLink());
        SetScriptFrameStepSource(FixedFrameStep);
        ASSERT_EQ(host.start(), 1);
        // Every command script notes its command number and UID, then waits one frame.
        Lua(R"(
            played = {}
            function note(text) played[#played + 1] = text end
            function play()
                local node = uniGetExecutor()
                note(node:getCurrentCommand() .. ":" .. node:getCurrentCommandUID())
                pause(0)
            end
            for _, command in ipairs({2, 3, 5, 6, 7, 8, 9}) do registerCommand(0, command, "play") end
        )");
    }
    // Clears the two global hooks that SetUp installed, so neither stays set for a later test. The
    // host is a member and is destroyed only after this has run.
    void TearDown() override {
        SetScriptFrameStepSource(nullptr);
        SetScriptSceneLink(nullptr);
    }

    // ASSERT_TRUE returns from this helper only. A script that fails to load is recorded as a
    // failure, but the calling test goes on without its functions.
    void Lua(const std::string& code) {
        const LuaOutcome outcome = RunLua(host, code);
        ASSERT_TRUE(outcome.ok) << outcome.value;
    }
    // Joins the notes in the order they were made and gives an empty string when there are none.
    // Notes may hold spaces themselves, so "before same step 5:2" is three entries, not four.
    std::string Played() { return Eval(host, "return table.concat(played, ' ')"); }

    // Fields not set here keep the record's defaults. The target is stored as a plain pointer
    // without taking a reference; for fire commands the node does that when it accepts the record.
    static enSceneCommand Command(int32_t number, enTransform* target = nullptr) {
        enSceneCommand record;
        record.command = number;
        record.target = target;
        return record;
    }
    // Updates `updated` until `watched` has no script, at most 50 frames; the frames it took, or 0.
    static int RunOut(enTransform& updated, enTransform& watched) {
        // The check follows the update, so the count includes the frame in which the last script
        // ended, and a node that had no script to begin with gives 1. Counting from 1 leaves 0
        // free to mean that the scripts never ran out.
        for (int frame = 1; frame <= 50; ++frame) {
            updated.update(0.1f);
            if (!watched.getCommandScript()) return frame;
        }
        return 0;
    }
    static int RunOut(enTransform& node) { return RunOut(node, node); }

    enLuaVM host{true};
};

TEST_F(CommandPlayTest, CommandsPlayInQueueOrderWithTheirUIDs) {
    auto* owner = new TestEffect();
    TestEffect* node = AddChild(*owner);
    // UIDs follow the order of the startCommand calls, not the order of play: 5, 6, 7 and 8 get 1,
    // 2, 3 and 4, although 8 is played second.
    enSceneCommand first = Command(5), second = Command(6), third = Command(7), urgent = Command(8);
    EXPECT_EQ(node->startCommand(first, false, false), 1);
    EXPECT_EQ(node->busyCount, 1);
    EXPECT_EQ(owner->busyCount, 1);
    EXPECT_EQ(node->currentCommand.time, gEngineTime);
    node->startCommand(second, false, false);
    node->startCommand(third, false, false);
    node->startCommand(urgent, false, true);  // before those already queued
    EXPECT_EQ(node->commandQueue.size(), 3u);
    EXPECT_EQ(node->busyCount, 1) << "queued commands count nothing";
    // The counter holds the next UID to give out: it starts at 1 and four accepted commands leave
    // it at 5. Queued commands take their UID on being queued, not when they start.
    EXPECT_EQ(gSceneCommandUIDCounter, 5);

    // Each script notes and pauses in one update and ends in the next, where the following command
    // takes over without costing a frame: 4 commands x 2 frames = 8. Only the owner is updated, so
    // this also shows that its update reaches the child.
    EXPECT_EQ(RunOut(*owner, *node), 8) << "two frames per command";
    EXPECT_EQ(Played(), "5:1 8:4 6:2 7:3");
    EXPECT_EQ(node->getCurrentCommand(), 0);
    // An idle node reports the largest signed 32-bit value as its UID, not 0, so code comparing
    // UIDs must allow for it.
    EXPECT_EQ(node->getCurrentCommandUID(), 2147483647);
    EXPECT_EQ(node->currentCommand.time, 42.0f);  // the clock's running time
    EXPECT_EQ(node->busyCount, 0);
    EXPECT_EQ(owner->busyCount, 0);
    // Back at 1000 free slots, the number the host has with no script running, so each of the four
    // scripts returned its own.
    EXPECT_EQ(host.freeSlots().size(), 1000u);
    owner->Release();
}

TEST_F(CommandPlayTest, CommandZeroAndCommandsWithoutAScriptStartNothing) {
    TestEffect node(12);
    enSceneCommand none = Command(0), unknown = Command(50), outside = Command(119);
    // startCommand returns 1 here as well, so its result does not tell whether a script was
    // started; getCommandScript does.
    EXPECT_EQ(node.startCommand(none, false, false), 1);
    EXPECT_EQ(node.startCommand(unknown, false, false), 1);
    EXPECT_EQ(node.startCommand(outside, false, false), 1);
    EXPECT_EQ(gSceneCommandUIDCounter, 1) << "no UID used";
    EXPECT_EQ(node.getCommandScript(), nullptr);
    EXPECT_EQ(node.busyCount, 0);
    EXPECT_EQ(log.Count("??trying to execute internal script on 12 command = 50"), 1);
    EXPECT_EQ(log.Count("??trying to execute internal script on 12 command = 119"), 1);
    // Script set outside the table: no script either.
    node.scriptSet = 5000;
    // Command 17 finds its script without registerCommand in a later test, where the node keeps
    // its default script set. Here the lookup goes through set 5000 and finds none.
    enSceneCommand simple = Command(17);
    EXPECT_EQ(node.startCommand(simple, false, false), 1);
    EXPECT_EQ(node.getCommandScript(), nullptr);
}

TEST_F(CommandPlayTest, FireCommandsHoldTheirTargetUntilTheyFinish) {
    auto* target = new TestEffect();
    RefProbe probe(target);
    // With the test's own reference gone, the probe's is what keeps the target alive, and others()
    // counts just the references that commands hold.
    target->Release();
    TestEffect node;
    enSceneCommand fire = Command(2, target), second = Command(3, target), move = Command(5, target);
    node.startCommand(fire, false, false);
    EXPECT_EQ(probe.others(), 1u);
    EXPECT_EQ(node.currentCommand.heldTarget, target);
    node.startCommand(second, false, false);
    node.startCommand(move, false, false);  // not a fire command: nothing held
    // A fire command takes its reference as soon as it is queued: one for running command 2 and
    // one for waiting command 3. Command 5 has the same target but adds nothing.
    EXPECT_EQ(probe.others(), 2u);

    node.update(0.1f);  // the first script notes and waits
    node.update(0.1f);  // it ends: its target goes, the queued fire command takes over its own
    EXPECT_EQ(node.getCurrentCommand(), 3);
    // Command 2 gave its reference back, while command 3 brought its own along from the queue. A
    // second one taken at the start would make this 2.
    EXPECT_EQ(probe.others(), 1u);
    // Two frames for command 3 and two for command 5.
    EXPECT_EQ(RunOut(node), 4);
    EXPECT_EQ(probe.others(), 0u);
    EXPECT_EQ(Played(), "2:1 3:2 5:3");
}

TEST_F(CommandPlayTest, StoppingDropsTheQueueAndGivesEveryTargetBack) {
    auto* target = new TestEffect();
    RefProbe probe(target);
    target->Release();
    auto* owner = new TestEffect();
    TestEffect* node = AddChild(*owner);
    enSceneCommand a = Command(2, target), b = Command(3, target), c = Command(2, target);
    node->startCommand(a, false, false);
    node->startCommand(b, false, false);
    node->startCommand(c, false, false);
    owner->update(0.1f);  // running, suspended in its pause
    // All three are fire commands on the same target, and each holds a reference of its own: one
    // running and two queued.
    EXPECT_EQ(probe.others(), 3u);
    // Only the running script occupies a slot; queued commands take none until they start.
    EXPECT_EQ(host.freeSlots().size(), 999u);

    // Stopping works at once, without another update: the suspended script ends, its slot returns,
    // and the references of the running and the queued commands all go.
    node->stopCommand();
    EXPECT_EQ(probe.others(), 0u);
    EXPECT_TRUE(node->commandQueue.empty());
    EXPECT_EQ(node->getCommandScript(), nullptr);
    EXPECT_EQ(node->getCurrentCommand(), 0);
    EXPECT_EQ(node->busyCount, 0);
    EXPECT_EQ(owner->busyCount, 0);
    EXPECT_EQ(host.freeSlots().size(), 1000u);
    EXPECT_EQ(Played(), "2:1");
    owner->Release();
}

TEST_F(CommandPlayTest, AQueuedCommandWhoseScriptWentIsDroppedWithItsTarget) {
    auto* target = new TestEffect();
    RefProbe probe(target);
    target->Release();
    TestEffect node;
    enSceneCommand running = Command(5), fire = Command(3, target), after = Command(6);
    node.startCommand(running, false, false);
    node.startCommand(fire, false, false);
    node.startCommand(after, false, false);
    EXPECT_EQ(probe.others(), 1u);
    // Command 3 was accepted and has UID 2 by now. Removing its script shows that the script is
    // looked up again when a queued command's turn comes.
    setCommandScript(0, 3, nullptr);
    // Two frames each for commands 5 and 6. The dropped command costs no frame, but its UID stays
    // spent, so command 6 still plays as UID 3.
    EXPECT_EQ(RunOut(node), 4);
    EXPECT_EQ(probe.others(), 0u);
    EXPECT_EQ(Played(), "5:1 6:3");
    EXPECT_EQ(log.Count("command = 3"), 1);
}

TEST_F(CommandPlayTest, ExecuteCommandBuildsItsRecordFromTheRunningScript) {
    Lua(R"(
        function mover()
            note("uid " .. uniGetExecutor():executeCommand(1))
            note("front " .. uniGetExecutor():executeCommand(6, true))
            pause(0)
        end
        function walk() note("walk " .. uniGetExecutor():getCurrentCommandUID()) end
        registerCommand(0, 4, "mover")
        registerCommand(0, 1, "walk")
    )");
    TestEffect node;
    TestEffect target;
    enSceneCommand order = Command(4, &target);
    order.position = {3, 4, 5};
    order.secondPosition = {7, 8, 9};
    order.life = 0.5f;
    order.hitPoints = 12;
    node.startCommand(order, false, false);
    node.update(0.1f);
    // The single update ran mover up to its pause, so both commands it issued are waiting behind
    // it. The assertion guards the indexing below.
    ASSERT_EQ(node.commandQueue.size(), 2u);
    // Command 1 was issued first and so has UID 2, but command 6 was put in front of it and moved
    // it to index 1.
    const enSceneCommand& move = node.commandQueue[1];
    EXPECT_EQ(move.command, 1);
    EXPECT_EQ(move.uid, 2);
    EXPECT_EQ(move.target, &target);
    EXPECT_EQ(move.position, (gfx::Vec3{3, 4, 5}));
    // For command 1 the running record's position (3, 4, 5) also becomes the second position and
    // the only path point, replacing (7, 8, 9). Command 6 below keeps (7, 8, 9) and gets no path.
    EXPECT_EQ(move.secondPosition, (gfx::Vec3{3, 4, 5}));
    ASSERT_EQ(move.pointCount(), 1u);
    EXPECT_EQ(move.path[0], (gfx::Vec3{3, 4, 5}));
    EXPECT_EQ(move.life, 0.5f);
    EXPECT_EQ(move.hitPoints, 12);
    const enSceneCommand& front = node.commandQueue[0];
    EXPECT_EQ(front.command, 6);
    EXPECT_EQ(front.secondPosition, (gfx::Vec3{7, 8, 9}));
    EXPECT_TRUE(front.path.empty());
    EXPECT_GT(RunOut(node), 0);
    EXPECT_EQ(Played(), "uid 2 front 3 6:3 walk 2");
}

TEST_F(CommandPlayTest, AScriptThatTerminatesItsOwnCommandEndsThereAndTheNextOneStarts) {
    Lua(R"(
        function quitter()
            note("before")
            uniGetExecutor():terminateCommand()
            note("same step")
            pause(0)
            note("never")
        end
        registerCommand(0, 10, "quitter")
    )");
    auto* owner = new TestEffect();
    TestEffect* node = AddChild(*owner);
    enSceneCommand quit = Command(10), next = Command(5);
    node->startCommand(quit, false, false);
    node->startCommand(next, false, false);
    // One update does it all: terminateCommand lets the script run on to its next pause, which is
    // why "same step" is noted, then the script is dropped there and command 5 takes over.
    owner->update(0.1f);
    EXPECT_EQ(node->getCurrentCommand(), 5);
    EXPECT_EQ(node->getCurrentCommandUID(), 2);
    // The ended command gave its count back and the new one added its own, so the owner stays at
    // 1.
    EXPECT_EQ(owner->busyCount, 1);
    EXPECT_GT(RunOut(*node), 0);
    EXPECT_EQ(Played(), "before same step 5:2");
    EXPECT_EQ(owner->busyCount, 0);
    EXPECT_EQ(host.freeSlots().size(), 1000u);
    owner->Release();
}

TEST_F(CommandPlayTest, AScriptThatStopsOrKillsItsOwnNodeLeavesNothingBehind) {
    Lua(R"(
        function killer() uniGetExecutor():destroy() pause(5) end
        registerCommand(0, 11, "killer")
    )");
    auto* owner = new TestEffect();
    TestEffect* node = AddChild(*owner);
    // The owner drops its reference during the update, so without the probe's the node could be
    // gone before the checks below read it and stop it.
    RefProbe probe(node);
    enSceneCommand kill = Command(11);
    node->startCommand(kill, false, false);
    EXPECT_EQ(owner->update(0.1f), 0u);
    // The node marked itself dead in its own update: its owner released it, and the script's
    // busy count left the owner's chain with it.
    EXPECT_TRUE(owner->children.empty());
    EXPECT_EQ(node->deadFlag, 1);
    EXPECT_EQ(node->owner, nullptr);
    EXPECT_EQ(probe.others(), 0u);
    EXPECT_EQ(owner->busyCount, 0);
    EXPECT_EQ(node->busyCount, 1);
    // Its script still waits; stopping the dead node ends it.
    node->stopCommand();
    EXPECT_EQ(host.freeSlots().size(), 1000u);
    // The count already left the owner when the node was removed. Stopping the node afterwards
    // must not subtract it again, which would give -1.
    EXPECT_EQ(owner->busyCount, 0);
    owner->Release();
}

TEST_F(CommandPlayTest, NodeScriptsCountAsBusyAndWaitBehindARunningCommand) {
    Lua(R"(
        function effectScript() note("effect " .. uniGetExecutor():getCurrentCommand()) pause(0) end
    )");
    auto* owner = new TestEffect();
    TestEffect* node = AddChild(*owner);
    node->runScript("effectScript");
    EXPECT_EQ(node->busyCount, 1);
    EXPECT_EQ(owner->busyCount, 1);
    // The script runs under command number 0, which is why it notes "effect 0".
    EXPECT_EQ(node->getCurrentCommand(), 0) << "no command is recorded";
    EXPECT_EQ(RunOut(*node), 2);
    EXPECT_EQ(owner->busyCount, 0);

    enSceneCommand command = Command(5);
    node->startCommand(command, false, false);
    node->runScript("effectScript");
    EXPECT_EQ(node->commandQueue.size(), 1u);
    // A waiting node script is a queue record with command 0 and the function's name in its name
    // field, unlike the nameless command 0 that starts nothing.
    EXPECT_EQ(node->commandQueue[0].command, 0);
    EXPECT_EQ(node->commandQueue[0].name, "effectScript");
    EXPECT_GT(RunOut(*node), 0);
    // Command 5 gets UID 1 although a node script ran before it, so runScript uses up no UID when
    // it starts at once.
    EXPECT_EQ(Played(), "effect 0 5:1 effect 0");
    EXPECT_EQ(node->busyCount, 0);
    EXPECT_EQ(owner->busyCount, 0);

    // A node script stopped while it runs gives its busy count back too.
    node->runScript("effectScript");
    node->update(0.1f);
    node->stopCommand();
    EXPECT_EQ(node->busyCount, 0);
    EXPECT_EQ(owner->busyCount, 0);
    owner->Release();
}

TEST_F(CommandPlayTest, ACommandScriptWaitsForTheDeathOfANode) {
    Lua(R"(
        function watcher() waitDeath(uniGetTarget()) note("gone") end
        registerCommand(0, 12, "watcher")
    )");
    TestEffect node;
    TestEffect watched;
    enSceneCommand watch = Command(12, &watched);
    node.startCommand(watch, false, false);
    // With the target alive the script stays in waitDeath however often the node is updated.
    for (int i = 0; i < 5; ++i) node.update(0.1f);
    EXPECT_EQ(Played(), "");
    // destroy marks the object dead without freeing it, so a node on the stack can be used here.
    // The script notices in a later update of its own node.
    watched.destroy();
    EXPECT_GT(RunOut(node), 0);
    EXPECT_EQ(Played(), "gone");
}

TEST_F(CommandPlayTest, ExecutingARecordStopsTheNodeRemovesItsChildrenAndStartsTheRecord) {
    TestEffect node;
    TestEffect* child = AddChild(node, 3);
    // Keeps the child readable after the node has removed it, for the deadFlag check below.
    RefProbe probe(child);
    enSceneCommand running = Command(5), queued = Command(6);
    node.startCommand(running, false, false);
    node.startCommand(queued, false, false);
    node.update(0.1f);
    gFakeRunningTime = 77.0f;
    enSceneCommand replacement = Command(7);
    replacement.name = "kept";
    node.executeCommandRecord(replacement);
    EXPECT_EQ(child->deadFlag, 1);
    EXPECT_TRUE(node.children.empty());
    EXPECT_TRUE(node.commandQueue.empty());
    EXPECT_EQ(node.getCurrentCommand(), 7);
    EXPECT_EQ(node.currentCommand.ownerLink, &node);
    EXPECT_EQ(node.currentCommand.name, "kept");
    // UIDs 1 and 2 went to the stopped and the queued command; dropping them does not make them
    // available again.
    EXPECT_EQ(node.currentCommand.uid, 3);
    EXPECT_EQ(node.busyCount, 1);
    EXPECT_GT(RunOut(node), 0);
    EXPECT_EQ(Played(), "5:1 7:3");
}

TEST_F(CommandPlayTest, ResettingTheCommandDataKeepsTheOwnerLinkAndTheHeldTarget) {
    auto* target = new TestEffect();
    RefProbe probe(target);
    target->Release();
    TestEffect node;
    enSceneCommand fire = Command(2, target);
    fire.setPath({{1, 1, 1}});
    fire.parameters = std::make_unique<enEffectParameters>();
    node.startCommand(fire, false, false);
    // The reset happens while the script of command 2 is still running, so that script later ends
    // on a node whose record has been emptied.
    node.resetCommandData();
    EXPECT_EQ(node.getCurrentCommand(), 0);
    EXPECT_TRUE(node.currentCommand.path.empty());
    EXPECT_EQ(node.currentCommand.parameters, nullptr);
    EXPECT_EQ(node.currentCommand.target, nullptr);
    EXPECT_EQ(node.currentCommand.ownerLink, &node);
    // Effects made afterwards still join the node.
    EXPECT_NE(node.runInternalCommand(500, nullptr), nullptr);
    EXPECT_EQ(node.children.size(), 1u);
    // The running command's end still gives the target back.
    EXPECT_EQ(probe.others(), 1u);
    // target is null by now, so the end of the command has to go by heldTarget, which the reset
    // left alone. Clearing that as well would leak the reference.
    EXPECT_GT(RunOut(node), 0);
    EXPECT_EQ(probe.others(), 0u);
}

// A text object as internal command 280 finds it.
class TextEffect : public TestEffect, public enTextTarget {
public:
    using TestEffect::TestEffect;
    void setText(const std::string& value) override { text = value; }
    std::string text;
};

TEST_F(CommandPlayTest, InternalCommandsActOnTheNodeAndTheFactoryMakesTheRest) {
    TestEffect node;
    node.currentCommand.hitPoints = 12;
    node.currentCommand.life = 0.75f;
    node.currentCommand.number = 150;
    TestEffect* smoke = AddChild(node, 44);
    TestEffect* holder = AddChild(node, 9);
    auto* label = new TextEffect(66);
    // The label sits below holder and is not a direct child of the node, so command 280 has to
    // search deeper than the first level to find kind 66.
    label->setOwnerLink(holder);
    holder->addChild(label);
    label->Release();

    enEffectParameters block;
    block.setKind(44);
    // The block's kind picks the child: 44 matches smoke, which is marked dead and returned.
    EXPECT_EQ(node.runInternalCommand(30, &block), smoke);
    EXPECT_EQ(smoke->deadFlag, 1);

    EXPECT_EQ(node.runInternalCommand(38, &block), nullptr);
    // Command 38 takes its values from the node's current record, not from the block: hitPoints 12
    // goes to the first entry and life 0.75 to the second.
    EXPECT_EQ(node.lifeParams[0], 12.0f);
    EXPECT_EQ(node.lifeParams[1], 0.75f);

    block.setKind(66);
    EXPECT_EQ(node.runInternalCommand(280, &block), label);
    EXPECT_EQ(label->text, "$150");

    block.setSpeed(3.0f);
    // Number 321 is left to the factory, which receives the block with its speed of 3; the new
    // effect joins the node as a child.
    enTransform* made = node.runInternalCommand(321, &block);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getEffectType(), 321);
    EXPECT_EQ(made->owner, &node);
    EXPECT_EQ(made->refCount, 1u) << "held by the child list alone";
    EXPECT_EQ(factory.created.back(), 321);
    EXPECT_EQ(factory.blocks.back().speed(), 3.0f);
    factory.refused[322] = true;
    // A refusal by the factory comes back as null, and a null block is accepted.
    EXPECT_EQ(node.runInternalCommand(322, nullptr), nullptr);
}

TEST_F(CommandPlayTest, TheSimpleCommandsScriptRunsTheRecordsInternalCommand) {
    Lua(R"(
        function units_executesimplecommand() uniGetExecutor():executeInternalCommand() end
    )");
    TestEffect node;
    enSceneCommand simple = Command(17);
    // executeInternalCommand is called without arguments, so the number 280, the kind 66 and the
    // value 7 all come from this record.
    simple.internalCommand = 280;
    simple.number = 7;
    simple.parameters = std::make_unique<enEffectParameters>();
    simple.parameters->setKind(66);
    auto* label = new TextEffect(66);
    label->setOwnerLink(&node);
    node.addChild(label);
    label->Release();
    node.startCommand(simple, false, false);
    // The script never pauses, so it starts and ends within the first update.
    EXPECT_EQ(RunOut(node), 1);
    EXPECT_EQ(label->text, "$7");
}

TEST_F(CommandPlayTest, ScriptsReachTheContextOfTheirCommand) {
    Lua(R"(
        function context()
            note(uniGetLife() .. "/" .. uniGetMaxLife())
            uniSetLife(0.25)
            note(uniGetLife() .. " " .. tostring(uniGetTarget() == nil))
        end
        registerCommand(0, 13, "context")
    )");
    TestEffect node;
    enSceneCommand record = Command(13);
    record.life = 0.5f;
    record.hitPoints = 20;
    node.startCommand(record, false, false);
    EXPECT_EQ(RunOut(node), 1);
    // Life comes from the record's life and the maximum from its hitPoints, giving 0.5/20. After
    // uniSetLife the script reads back 0.25, and the record's missing target is nil.
    EXPECT_EQ(Played(), "0.5/20 0.25 true");
    EXPECT_EQ(node.currentCommand.life, 0.5f) << "the script changes its copy only";
    // The executor exists only while a node's script is being run; plain code run by the host
    // afterwards gets nil.
    EXPECT_EQ(Eval(host, "return tostring(uniGetExecutor())"), "nil");
}

}  // namespace
