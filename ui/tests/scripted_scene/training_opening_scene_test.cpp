// The training scenario's opening scene played through the scripted-scene dialog as the in-game
// screen plays it, against fakes of the camera, the in-game screen and the 3D view: the player
// reads both balloons and clicks on, the camera flies to the garrison and back, the marked way
// goes at the end, the objectives are named. Skipped, the scene runs to its end at once. A scene
// whose script fails still ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/base/engine_time.h"
#include "core/base/texts/text_table.h"
#include "core/base/user_data/log.h"
#include "core/engine/engine_settings.h"
#include "core/tests/support/log_capture.h"
#include "platform/tests/source_tree.h"
#include "script/host/instances/script_frame_delta.h"
#include "script/host/lua_vm.h"
#include "script/host/script_hosts.h"
#include "script/mission/turn_flow_functions.h"
#include "script/scenario/lua_script_parser.h"
#include "script/scenario/running_scenario_scripts.h"
#include "script/scenario/scenario_events.h"
#include "script/scenario/scenario_paths.h"
#include "script/tests/mission_test_support.h"
#include "ui/controls/lists/transparent_multi_line_ctrl.h"
#include "ui/looks/wait_cursor.h"
#include "ui/scripted_scene/ballon_box.h"
#include "ui/scripted_scene/scenario_brief_description.h"
#include "ui/tests/scripted_scene/scene_dialog_fixture.h"

namespace {

// The in-game screen's part in ending a scene: _FinishMOB ends the dialog's playback.
class SceneMissionScreen : public missiontest::FakeMissionScreen {
public:
    void ReadHudFlags() override {
        if (gEngine) ::ReadHudFlags(gEngine->settings);
    }
    bool EndScriptedScenePlayback() override {
        if (!gMobDialog) return false;
        gMobDialog->End();
        return true;
    }
};

float HalfSecondFrames() {
    return 0.5f;
}

class TrainingOpeningSceneTest : public scenetest::SceneDialogFixture {
protected:
    void SetUp() override {
        SceneDialogFixture::SetUp();
        savedTexts = std::move(gTextTable);
        gTextTable.clear();
        std::ifstream in(qrvtest::SourcePath("content/local/misc.txt"), std::ios::binary);
        const std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
        ParseTextFile(gTextTable, bytes, "misc.txt");
        std::filesystem::copy(qrvtest::SourcePath("content/scenarios"), dir.path() / "scenarios",
                              std::filesystem::copy_options::recursive);
        SetScenarioRoot(dir.str());
        savedLogEngine = gLogEngine;
        gLogEngine = true;  // script errors are engine lines
        savedFrameTime = gFrameTime;
        gFrameTime = 0.5f;
        SetScriptFrameStepSource(HalfSecondFrames);
    }
    void TearDown() override {
        ClearRunningScenarioScripts();
        gFiredScenarioEvents.clear();
        DeleteGameLuaVM();
        SetScenarioRoot(".");
        SetScriptFrameStepSource(nullptr);
        gFrameTime = savedFrameTime;
        gLogEngine = savedLogEngine;
        gTextTable = std::move(savedTexts);
        TakePendingObjectives();
        SceneDialogFixture::TearDown();
    }

    // Starts the scenario's InitialMOB as a game does.
    void FireOpening(const char* scenario) {
        parser = std::make_unique<XLuaScriptParser>(1);
        ASSERT_TRUE(parser->Load(scenario));
        parser->Run();
        ASSERT_EQ(parser->FireEvent(kEventInitialMOB, true), 1);
    }

    // What the in-game screen's tick does for scripted scenes, one frame: the instance that
    // announced a scene gets the dialog (made once, reused), then the scene's instance is
    // resumed and the dialog ticks. A camera flight lasts one frame.
    void Frame() {
        camera.flying = false;
        enLuaScriptInstance* announced = ResumeScenarioScripts();
        if (announced) {
            gMobInstance = announced;
            if (!dialog)
                dialog = new XLuaMOBDialog(announced->sequenceMode);
            else
                dialog->Begin(announced->sequenceMode);
            gDesktop->AddChild(dialog, true);
            ++scenes;
        }
        if (dialog && dialog->parent) dialog->Tick();
    }

    qrvtest::TempDir dir;
    qrvtest::LogCapture log{dir.str()};
    XTextTable savedTexts;
    float savedFrameTime = 0.0f;
    bool savedLogEngine = false;
    SceneMissionScreen mission;
    std::unique_ptr<XLuaScriptParser> parser;
    int scenes = 0;
};

TEST_F(TrainingOpeningSceneTest, PlayedThroughWithClicks) {
    FireOpening("training.scl");
    std::vector<std::wstring> read;  // the balloons shown at each click
    int frames = 0;
    for (; frames < 100 && (scenes == 0 || gMobInstance); ++frames) {
        Frame();
        if (dialog && dialog->IsReadyForInput() && gMobInstance) {
            for (const auto& entry : dialog->Balloons()) read.push_back(entry.balloon->GetText());
            dialog->OnLButtonDown(XPoint{400, 300});
        }
    }
    ASSERT_LT(frames, 100) << "the scene never ended";
    Frame();  // the script's last step after _FinishMOB

    EXPECT_EQ(scenes, 1);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0], GetText("mob_training_landing"));
    EXPECT_EQ(read[1], GetText("mob_training_orders"));
    // The flight to the garrison's hex (13, 5), then back to the stored camera at 1.5 x 600.
    ASSERT_EQ(camera.flights.size(), 2u);
    EXPECT_EQ(camera.flights[0].command, enFlightParams::kLookAt);
    EXPECT_EQ(camera.flights[0].target[0], 130.0f);
    EXPECT_EQ(camera.flights[0].target[2], 25.0f);
    EXPECT_EQ(camera.flights[1].command, enFlightParams::kFlyToKey);
    EXPECT_EQ(camera.flights[1].target[0], 112.0f);
    EXPECT_EQ(camera.flights[1].duration, 900.0f);
    EXPECT_EQ(camera.matrixSets, 0);
    // The marked way was placed and went with the scene.
    EXPECT_NE(std::find(screen.calls.begin(), screen.calls.end(), "remove 70001"), screen.calls.end());
    EXPECT_TRUE(screen.objects.empty());
    // Every wait released, the dialog closed, the HUD back, the prompt shown.
    EXPECT_TRUE(gRunningScenarioScripts.empty());
    EXPECT_EQ(gMobInstance, nullptr);
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(dialog->Balloons().empty());
    EXPECT_EQ(engine->settings.drawHitpoints, 1);
    EXPECT_EQ(screen.prompt, GetText("prompt_training_objectives"));
    EXPECT_EQ(log.Count("!!!ERROR IN SCRIPT"), 0);

    // The objectives the player asks for afterwards, in the brief panel.
    gGameLuaVM->doString("OnShowObjectives()");
    auto* panel = new XScenarioBriefDescription(500, 200);
    for (const std::string& objective : TakePendingObjectives()) panel->AddText(objective.c_str());
    std::vector<XTextPiece> pieces;
    panel->GetTextArea()->CollectText(pieces);
    std::wstring shown;
    for (const XTextPiece& piece : pieces) shown += piece.text;
    EXPECT_EQ(shown, GetText("obj_training_capture") + L" \n" + GetText("obj_training_vanguard") + L" \n");
    panel->Destroy();
}

TEST_F(TrainingOpeningSceneTest, SkippedRunsToTheEndAtOnce) {
    FireOpening("training.scl");
    Frame();
    Frame();
    ASSERT_NE(gMobInstance, nullptr);
    ASSERT_EQ(dialog->Balloons().size(), 1u);
    dialog->OnChar(27);
    EXPECT_NE(gWaitCursor, nullptr);
    for (int i = 0; i < 3 && gMobInstance; ++i) Frame();
    EXPECT_EQ(gMobInstance, nullptr);
    EXPECT_TRUE(gRunningScenarioScripts.empty());
    EXPECT_FALSE(Shown());
    EXPECT_EQ(gWaitCursor, nullptr);
    EXPECT_EQ(gMobSkip, 0);
    EXPECT_TRUE(camera.flights.empty());
    EXPECT_TRUE(screen.objects.empty());
    EXPECT_EQ(screen.prompt, GetText("prompt_training_objectives"));
    EXPECT_EQ(log.Count("MOBSkip"), 1);
}

TEST_F(TrainingOpeningSceneTest, SceneWhoseScriptFailsStillEnds) {
    std::ofstream(dir.path() / "scenarios" / "broken.scl")
        << "local p = GetProperties()\np.Map = \"sample_planet.map\"\n"
           "function InitialMOB()\n  StartMOB(2)\n  _ShowXBallon(1, 43, 0, 500, 500, 'words')\n"
           "  delay(1)\n  error('the scene breaks')\nend\n";
    FireOpening("broken.scl");
    for (int i = 0; i < 10 && (scenes == 0 || gMobInstance); ++i) {
        Frame();
        if (dialog && dialog->IsReadyForInput()) dialog->OnChar(27);  // skipped: the cursor is busy
    }
    EXPECT_EQ(gMobInstance, nullptr);
    EXPECT_TRUE(gRunningScenarioScripts.empty());
    EXPECT_FALSE(Shown());
    EXPECT_EQ(gWaitCursor, nullptr);
    EXPECT_EQ(gMobSkip, 0);
    EXPECT_EQ(engine->settings.drawHitpoints, 1);
    EXPECT_EQ(log.Count("the scene breaks"), 1);
    EXPECT_EQ(log.Count("ended without _FinishMOB"), 1);
}

}  // namespace
