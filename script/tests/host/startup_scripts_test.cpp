// The sample start-up scripts in both hosts, and a scenario-style script whose event function
// waits and resumes through the bound functions.
#include <gtest/gtest.h>

#include "core/base/engine_time.h"
#include "platform/tests/source_tree.h"
#include "script/host/instances/lua_script_instance.h"
#include "script/host/instances/script_frame_delta.h"
#include "script/host/lua_vm.h"
#include "script/host/script_hosts.h"
#include "script/tests/lua_runner.h"
#include "script/tests/script_test_support.h"

namespace {

class StartupScriptsTest : public ::testing::Test {
protected:
    // The wait test counts on these values: at 0.1 a frame, a wait of 0.25 ends on the third
    // frame.
    void SetUp() override {
        gFrameTime = 0.1f;
        gTimeScale = 1.0f;
        SetScriptFrameStepSource(nullptr);
        ASSERT_EQ(CreateScriptHosts(nullptr), 1);
    }
    // Runs before the fixture's members are destroyed, so the log and the script files are still
    // there while the hosts go down.
    void TearDown() override { DestroyScriptHosts(); }

    qrvtest::TempDir dir;
    ScriptLog log{dir};
    // The content folder's scripts, found by name as the game finds them in its data.
    ScriptFiles files{qrvtest::SourcePath("content/scripts").string()};
};

TEST_F(StartupScriptsTest, BothHostsStartWithTheSampleScripts) {
    ASSERT_NE(gEngineLuaVM, nullptr);
    ASSERT_NE(gGameLuaVM, nullptr);
    EXPECT_FALSE(log.contains("!!!ERROR IN SCRIPT")) << log.text();
    EXPECT_FALSE(log.contains("Script not found")) << log.text();
    EXPECT_EQ(Eval(*gEngineLuaVM, "return tostring(ENGINE_STARTUP_DONE) .. type(WaitSeconds)"),
              "truefunction");
    // The pieces are 2, OnEndTurn, OnUnitDead and 2. Index 0 is in use, so the event table does
    // not start at Lua's customary 1.
    EXPECT_EQ(Eval(*gGameLuaVM, "return SIDE_2 .. EVENT_NAMES[10] .. EVENT_NAMES[0] .. OtherSide(SIDE_1)"),
              "2OnEndTurnOnUnitDead2");
    EXPECT_EQ(Eval(*gGameLuaVM, "return tostring(Contains({3, 4}, 4)) .. Clamp(9, 0, 5) .. type(EffectIDs)"),
              "true5table");
    // The counts follow the sample content: a start-up script that loads one more file changes
    // them.
    EXPECT_EQ(gGameLuaVM->executedScripts().size(), 3u);
    EXPECT_EQ(gEngineLuaVM->executedScripts().size(), 1u);
}

TEST_F(StartupScriptsTest, AScenarioEventWaitsAndResumesThroughTheBoundFunctions) {
    enLuaVM& game = *gGameLuaVM;
    game.doString(R"(
        -- A scenario script in the style of the campaign scripts.
        progress = ""
        function OnCommonInit(turn)
            progress = progress .. "start" .. turn
            Wait(0.25)
            local p = XPOS:new(3, 5)
            progress = progress .. ",moved to " .. p.x .. "/" .. p.y
            if Contains({SIDE_1, SIDE_2}, OtherSide(SIDE_1)) then
                progress = progress .. ",other side"
            end
            Wait(0)
            progress = progress .. ",done"
        end
    )");
    enLuaScriptInstance event(14);
    event.host = &game;
    ASSERT_EQ(event.start("OnCommonInit", nullptr), 0);
    // The argument goes onto the event's own thread, after start() and before the first step.
    // step(1) then passes it as the one argument, so turn is 1 and the text begins with "start1".
    lua_pushnumber(event.thread, 1);
    EXPECT_EQ(event.step(1), 0);
    EXPECT_EQ(Eval(game, "return progress"), "start1");
    // Two frames bring the wait to 0.2, still short of 0.25, so the progress text must not change.
    EXPECT_EQ(event.step(0), 0);
    EXPECT_EQ(event.step(0), 0);
    EXPECT_EQ(Eval(game, "return progress"), "start1");
    // The third frame reaches 0.3 and the function runs on to Wait(0), which still gives up the
    // rest of this frame.
    EXPECT_EQ(event.step(0), 0);
    EXPECT_EQ(Eval(game, "return progress"), "start1,moved to 3/5,other side");
    // The result changes from 0 to 1 when the function has run to its end.
    EXPECT_EQ(event.step(0), 1);
    EXPECT_EQ(Eval(game, "return progress"), "start1,moved to 3/5,other side,done");
    EXPECT_FALSE(log.contains("!!!ERROR IN SCRIPT")) << log.text();
}

}  // namespace
