// The message console the 3D view is handed at start-up: the view keeps it, opens it on the key
// left of 1 unless a text input has the focus, writes the scripts' lines and its own timing report
// into it, and destroys it with itself or when handed another.
#include <fstream>
#include <string>
#include <vector>

#include "core/base/user_data/settings.h"
#include "core/engine/engine.h"
#include "core/render/stats_overlay.h"
#include "ingame/tests/view/viewport_test_support.h"
#include "platform/input/scan_codes.h"
#include "scene/binding/scene_context.h"
#include "scene/binding/script_engine_link.h"
#include "ui/controls/dialogs/dialog.h"
#include "ui/focus.h"

namespace {

using viewtest::ViewportTest;

class RecordingConsole : public XDialog {
public:
    explicit RecordingConsole(bool* destroyed) : destroyed_(destroyed) {}
    ~RecordingConsole() override { *destroyed_ = true; }
    int32_t DoModal(bool) override {
        ++opened;
        return 0;
    }
    int opened = 0;

private:
    bool* destroyed_;
};

std::vector<std::string> gWritten;

void WriteLine(XDialog*, const char* line) {
    gWritten.push_back(line);
}

class ViewportConsoleTest : public ViewportTest {
protected:
    void SetUp() override {
        gWritten.clear();
        saved_ = GetSettingsPath();
        SetSettingsPath(dir.str() + "/settings.ini");
        std::ofstream(dir.str() + "/settings.ini") << "[Graphix]\nSpecialKeys=1\n";
        ClearSettingsCache();
    }
    void TearDown() override {
        SetSettingsPath(saved_);
        ClearSettingsCache();
    }
    std::string saved_;
};

TEST_F(ViewportConsoleTest, KeptOpenedWrittenAndDestroyedWithTheView) {
    view->LoadMap("sample_planet.map", false);
    bool firstGone = false;
    auto* first = new RecordingConsole(&firstGone);
    view->AttachConsole(first, &WriteLine);

    // The scripts' lines come through the script engine's link, which the view is.
    ScriptEngineLink().consoleWrite("from a script");
    EXPECT_EQ(gWritten, (std::vector<std::string>{"from a script"}));
    // The developer letter V times a load of effects and reports it.
    EXPECT_EQ(view->OnChar('v'), 1);
    ASSERT_EQ(gWritten.size(), 2u);
    EXPECT_EQ(gWritten[1].rfind("time taken : ", 0), 0u) << gWritten[1];

    // The grave accent opens it, unless a text input has the focus and takes the key.
    inputs.keys = {plat::kScanGrave};
    EXPECT_EQ(view->OnKeyDown(), 1);
    EXPECT_EQ(first->opened, 1);
    XWin* input = new XWin(XRect{0, 0, 10, 10});
    input->SetName("TextInputCtrl");
    gFocusWin = input;
    view->OnKeyDown();
    gFocusWin = nullptr;
    input->Destroy();
    EXPECT_EQ(first->opened, 1);

    // Another console replaces it; the view's end takes the last one with it.
    bool secondGone = false;
    auto* second = new RecordingConsole(&secondGone);
    view->AttachConsole(second, &WriteLine);
    EXPECT_TRUE(firstGone);
    EXPECT_FALSE(secondGone);
    view->Destroy();
    view = new X3DViewport();
    view->SetScreen(&screen);
    view->SetInputs(&inputs);
    EXPECT_TRUE(secondGone);
}

}  // namespace

namespace {

// The scripts' showFPS reaches the engine through the view: the frame rate line and the counters
// come and go with it; without a view it changes nothing.
TEST_F(ViewportTest, TheScriptsShowFpsTurnsTheEnginesStatisticsOnAndOff) {
    enEngine engine;
    ASSERT_EQ(&ScriptEngineLink(), static_cast<enScriptEngineLink*>(view));
    const struct {
        int32_t on;
        bool shown;
    } steps[] = {{1, true}, {0, false}, {7, true}, {0, false}};
    for (const auto& step : steps) {
        ScriptShowFPS(step.on);
        EXPECT_EQ(engine.showFps, step.shown) << step.on;
        EXPECT_EQ(gShowStats, step.shown) << step.on;
    }
    SetScriptEngineLink(nullptr);
    ScriptShowFPS(1);
    EXPECT_FALSE(engine.showFps);
    EXPECT_FALSE(gShowStats);
    SetScriptEngineLink(view);
}

}  // namespace
