// The scene command record's deep copies and the table of command scripts.
#include <gtest/gtest.h>

#include <string>

#include "scene/commands/command_scripts.h"
#include "scene/commands/scene_command.h"
#include "scene/tests/scene_test_support.h"

namespace {

using namespace scenetest;

// Checks that copying or assigning a scene command gives the destination its own path, second
// points, parameter block and name, while plain pointers are carried over as they are. It then
// ties the parameter block's named setters to their slot numbers. The last two cases cover the
// script table, which is reached through free functions by set and command: first its starting
// content, then registering, replacing and clearing. The registering case changes that table and
// ends by initialising it again.
class SceneCommandTest : public SceneTest {};

TEST_F(SceneCommandTest, ACopyOwnsItsPathItsBlockAndItsName) {
    auto source = std::make_unique<enSceneCommand>();
    source->command = 1;
    source->uid = 7;
    source->position = {1, 2, 3};
    source->setPath({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}});
    source->name = std::string(40, 'n');
    enTransform target;
    source->target = &target;
    source->heldTarget = &target;

    enSceneCommand copy(*source);
    // Taken after the copy is made and before the source is freed, so the comparison at the end
    // shows that destroying the source leaves the target's count alone.
    const uint32_t before = target.refCount;
    source.reset();  // freeing the source leaves the copy intact
    ASSERT_EQ(copy.pointCount(), 5u);
    EXPECT_EQ(copy.path[4], (gfx::Vec3{5, 0, 0}));
    EXPECT_TRUE(copy.secondPoints.empty());
    EXPECT_EQ(copy.name, std::string(40, 'n'));
    // The source never had a block, so the copy must hold null and not a default block.
    EXPECT_EQ(copy.parameters, nullptr);
    EXPECT_EQ(copy.uid, 7);
    // The held target is a plain copy: no reference of its own.
    EXPECT_EQ(copy.heldTarget, &target);
    EXPECT_EQ(target.refCount, before);
}

TEST_F(SceneCommandTest, AssigningFreesWhatTheDestinationHeldAndTakesOnlyWhatTheSourceHas) {
    enSceneCommand destination;
    destination.setPath({{9, 9, 9}, {8, 8, 8}});
    destination.secondPoints = {{1, 1, 1}, {2, 2, 2}};
    destination.parameters = std::make_unique<enEffectParameters>();
    destination.parameters->setKind(5);
    destination.name = "old";
    // The address only has to be non-null, so that the null assigned later is visible; the test
    // never follows it.
    destination.ownerLink = reinterpret_cast<enTransform*>(&destination);

    enSceneCommand bare;
    bare.command = 3;
    destination = bare;
    EXPECT_EQ(destination.command, 3);
    EXPECT_TRUE(destination.path.empty());
    EXPECT_TRUE(destination.secondPoints.empty());
    EXPECT_EQ(destination.parameters, nullptr);
    EXPECT_TRUE(destination.name.empty());
    EXPECT_EQ(destination.ownerLink, nullptr);  // a plain field like the others

    enSceneCommand full;
    full.setPath({{1, 2, 3}});
    full.secondPoints = {{4, 5, 6}};
    full.parameters = std::make_unique<enEffectParameters>();
    full.parameters->setSpeed(12.5f);
    destination = full;
    // Changing the source after the assignment exposes sharing: with a shared block the
    // destination would read 1 instead of 12.5.
    full.parameters->setSpeed(1.0f);
    full.secondPoints[0] = {0, 0, 0};
    ASSERT_NE(destination.parameters, nullptr);
    EXPECT_EQ(destination.parameters->speed(), 12.5f);
    EXPECT_EQ(destination.secondPoints[0], (gfx::Vec3{4, 5, 6}));
    // A record assigned to itself stays as it was.
    const enSceneCommand& same = destination;
    // An assignment that freed the destination's data before reading the source would lose the
    // path and the block here.
    destination = same;
    EXPECT_EQ(destination.pointCount(), 1u);
    ASSERT_NE(destination.parameters, nullptr);
}

TEST_F(SceneCommandTest, TheParameterBlockHasFortyNineSlotsAndNamedOnes) {
    enEffectParameters block;
    // 49 slots of 4 bytes make 196, which leaves no room for another member or a virtual table
    // pointer.
    EXPECT_EQ(sizeof(block), 196u);
    block.setPeriodBase(1.5f);
    block.setRepeatCount(3);
    block.setLabelColor({0.25f, 0.5f, 0.75f});
    block.setBone(2);
    block.setKind(280);
    block.setSpeed(33.0f);
    block.setLength(34.0f);
    block.setGravity(-150.0f);
    block.setPeriodSpread(0.5f);
    block.setRadius(46.0f);
    block.setInterpolatorStart(0.125f);
    EXPECT_EQ(block.getFloat(1), 1.5f);
    EXPECT_EQ(block.getInt(2), 3);
    // The colour takes three slots in a row from 17, so its third component, 0.75, is in 19.
    EXPECT_EQ(block.getFloat(17), 0.25f);
    EXPECT_EQ(block.getFloat(19), 0.75f);
    EXPECT_EQ(block.getInt(23), 2);
    EXPECT_EQ(block.getInt(28), 280);
    EXPECT_EQ(block.getFloat(33), 33.0f);
    EXPECT_EQ(block.getFloat(34), 34.0f);
    EXPECT_EQ(block.getFloat(35), -150.0f);
    EXPECT_EQ(block.getFloat(44), 0.5f);
    EXPECT_EQ(block.getFloat(46), 46.0f);
    EXPECT_EQ(block.getFloat(47), 0.125f);
    // Slots outside the block read 0 and are not written.
    block.setInt(49, 5);
    // Valid slots run from 0 to 48, so 49 and -1 are the nearest ones outside.
    block.setInt(-1, 5);
    EXPECT_EQ(block.getInt(49), 0);
    EXPECT_EQ(block.getInt(-1), 0);
}

TEST_F(SceneCommandTest, EverySetPlaysTheSimpleCommandAndNothingElseAtStart) {
    for (int32_t set = 0; set < kScriptSetCount; ++set) {
        for (int32_t command = 0; command < kSceneCommandCount; ++command) {
            // Null means that the pair has no script, so a caller has to test for it.
            const char* script = scriptForCommand(set, command);
            if (command == 17) {
                ASSERT_NE(script, nullptr) << set;
                ASSERT_STREQ(script, "units_executesimplecommand");
            } else {
                ASSERT_EQ(script, nullptr) << set << "/" << command;
            }
        }
    }
}

TEST_F(SceneCommandTest, RegisteringChecksTheTableAndReplacesNames) {
    struct Case {
        int32_t set, command;
        bool accepted;
    };
    // Each refused row breaks one bound only. In a flat index of set * 119 + command, {3, 119}
    // would land on set 4, command 0, and {3, -1} on set 2, command 118, so the command needs its
    // own check.
    const Case cases[] = {{0, 0, true},    {1095, 118, true}, {1096, 1, false},      {-1, 1, false},
                          {3, 119, false}, {3, -1, false},    {2147483647, 0, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(setCommandScript(c.set, c.command, "probe"), c.accepted) << c.set << "/" << c.command;
        EXPECT_EQ(scriptForCommand(c.set, c.command) != nullptr, c.accepted);
    }
    // One line for each of the five refused registrations; the refused look-ups in the same loop
    // add none.
    EXPECT_EQ(log.Count("outside the table"), 5);
    EXPECT_TRUE(setCommandScript(4, 17, "another"));
    EXPECT_STREQ(scriptForCommand(4, 17), "another");
    EXPECT_STREQ(scriptForCommand(5, 17), "units_executesimplecommand");
    // Null is accepted as a value: it empties the entry and does not bring the default name back.
    EXPECT_TRUE(setCommandScript(4, 17, nullptr));
    EXPECT_EQ(scriptForCommand(4, 17), nullptr);
    // Restores the defaults and also drops the "probe" entries. The checks above are all EXPECT,
    // so a failed one does not skip this reset.
    initCommandScripts();
    EXPECT_STREQ(scriptForCommand(4, 17), "units_executesimplecommand");
    EXPECT_EQ(scriptForCommand(0, 0), nullptr);
}

}  // namespace
