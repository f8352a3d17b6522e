// The single-player screen: the start of a local game with each kind's arguments against a
// recording game screen (loading progress, hand-over, focus), the keys, going back, a game that
// cannot be built, the computer-against-computer batch with a recording runner, and the start of a
// scenario by name.
#include "frontend/menus/train_with_ai_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/base/user_data/settings.h"
#include "frontend/root/front_screens.h"
#include "frontend/scenarios/scenario_catalogue.h"
#include "frontend/scenarios/scenario_ctrl.h"
#include "frontend/scenarios/scenario_list.h"
#include "frontend/scenarios/tolv_race_logo_ctrl.h"
#include "frontend/tests/front_end_test_support.h"
#include "frontend/tests/scenarios/panel_test_support.h"
#include "ui/controls/buttons/buttons_block.h"
#include "ui/controls/buttons/tiled_local_ctrl_item.h"
#include "ui/looks/progress_bar.h"

namespace {

namespace fs = std::filesystem;

// Drives the single-player screen under a root window and records what a start or a way back
// causes. A test writes scripts, opens the screen for one kind and calls OnStart, presses a key or
// clicks; the recording game screen then shows the order of calls and the options handed over.
// What remains under the root, the progress bar and the log tell how the start ended. A derived
// fixture adds a working folder and a recording runner for batches of computer games, and one test
// starts scenarios by name without the menu.
class TrainWithAIMenuTest : public fetest::PanelFixture {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        Text("warning_game_not_built", L"No game");
        // The screens that the menu may open are replaced by recording ones. The main menu becomes
        // an empty window, while the single-player factory builds the real screen, so the return
        // after a failed start can be examined.
        gFrontScreens.createMainMenu = [this] {
            opened.push_back("main");
            return new XWin();
        };
        gFrontScreens.createSinglePlayerScreen = [this] {
            opened.push_back("single");
            return new XTrainWithAIMenu();
        };
        // Both globals outlive a test, so each test starts with no batch running and no runner
        // set.
        gAiSimulation = 0;
        gAiVsAiRunner = nullptr;
    }
    void TearDown() override {
        // The loop runs over a copy, because RemoveFromParent changes root->children and would
        // invalidate iterators into it.
        for (XWin* child : std::vector<XWin*>(root->children)) child->RemoveFromParent();
        HideProgressBar();
        // The factories, like the batch runner, capture the fixture's address and must not outlive
        // it.
        gFrontScreens = XFrontScreens{};
        gAiVsAiRunner = nullptr;
        gAiSimulation = 0;
        PanelFixture::TearDown();
    }
    // Stores the kind before constructing, as the screen reads it from the settings, and hangs the
    // screen under the root, where a successful start is expected to remove it.
    XTrainWithAIMenu* Open(int32_t kind) {
        SetSettingInt("misc", "menu", kind);
        auto* menu = new XTrainWithAIMenu();
        root->AddChild(menu, false);
        return menu;
    }
    // The pointer is only compared and never followed, so a test may ask about a menu that has
    // already been destroyed.
    bool OnRoot(const XWin* win) const {
        return std::find(root->children.begin(), root->children.end(), win) != root->children.end();
    }
    // The press and the release each get a frame of their own, so the controls see the button go
    // down before it comes up.
    void ClickAt(int32_t x, int32_t y) {
        Mouse(x, y);
        Button(kMouseLeft, true);
        Frame();
        Button(kMouseLeft, false);
        Frame();
    }
    // Counts by type and not by pointer, because a failed start replaces the screen with a new
    // object.
    size_t TrainMenusOnRoot() const {
        return static_cast<size_t>(std::count_if(root->children.begin(), root->children.end(), [](XWin* w) {
            return dynamic_cast<XTrainWithAIMenu*>(w) != nullptr;
        }));
    }

    // Receives the game start in place of a real game. Tests read its call list, options and
    // progress values, and set gameBuilds to false to make the start fail.
    fetest::RecordingGameScreen screen;
    fetest::RecordingMenuHost host;
    // The front screens opened through the factories, in order.
    std::vector<std::string> opened;
};

// Starts each kind in turn and compares every option the game receives, then checks that the
// loading bar and the menu are gone.
TEST_F(TrainWithAIMenuTest, EachKindReachesTheStartWithItsArguments) {
    TrainingScripts(2);
    folders.WriteScript("", "ridavezu_single.scl", fetest::ScriptSpec("Single", 1));
    folders.WriteScript("net", "ridavezu_dm.scl", fetest::ScriptSpec("Duel", 1).Type(2));
    struct Case {
        int32_t kind;
        int32_t side;  // chosen with the side chooser, or misc "side" without one
        int32_t aiLevel;
        bool options;  // deathmatch options chosen: density 3, 5 revenue turns
        XLocalGameOptions expected;
    };
    // Builds an expected option set; -1 marks a value the start is not expected to pass.
    auto options = [](int32_t mode, int32_t faction, bool script, int32_t level, int32_t density, int32_t revenue) {
        XLocalGameOptions o;
        o.modeFlags = mode;
        o.localFaction = faction;
        o.runScript = script;
        o.aiLevel = level;
        o.density = density;
        o.revenue = revenue;
        return o;
    };
    // The stored AI level reaches the game only for kind 4: the first row stores 2 and still
    // expects -1. The two kind 4 rows differ in the options: with them chosen, density 3 and
    // revenue 5 arrive; without them the game gets density 2 and revenue -1.
    const Case cases[] = {
        {1, 0, 2, false, options(1, 0, true, -1, -1, -1)},
        {1, 1, 2, false, options(1, 1, true, -1, -1, -1)},
        {2, 1, 3, false, options(2, 1, true, -1, -1, -1)},
        {4, 0, 3, true, options(4, 0, false, 3, 3, 5)},
        {4, 1, 1, false, options(4, 1, false, 1, 2, -1)},
        // Hot seat has no side chooser: the side last chosen stands.
        {32, 0, 2, false, options(32, 0, true, -1, -1, -1)},
    };
    for (const Case& c : cases) {
        // One recording screen serves all cases, so its lists are emptied first; otherwise
        // started[0] would still be the first case's game.
        screen.calls.clear();
        screen.started.clear();
        screen.progressAtStart.clear();
        SetSettingInt("misc", "side", c.side);
        SetSettingInt("misc", "AILevel", c.aiLevel);
        // A scenario name stored by the previous kind must not influence this kind's choice.
        SetSettingString("misc", "scenario", "");
        XTrainWithAIMenu* menu = Open(c.kind);
        XScenarioCtrl* panel = menu->Panel();
        ASSERT_FALSE(panel->GetChosenScenario().empty()) << c.kind;
        EXPECT_EQ(panel->GetSideChooser() == nullptr, c.kind == 32);
        // Kind 32 has no chooser, so there the side stored above is the only source.
        if (panel->GetSideChooser()) panel->GetSideChooser()->SetSide(c.side);
        // Emptied again after the screen is set up, so that the list compared below holds only
        // what OnStart causes.
        screen.calls.clear();
        if (c.options) panel->OnDeathMatchOptions(3, 5);
        // Read before the start, because the menu and its panel are gone once OnStart has
        // succeeded.
        const std::string path = panel->GetScenarioPath();
        menu->OnStart();

        // The order matters: the game is started on the new screen before that screen is shown, so
        // the player sees no half-built game.
        EXPECT_EQ(screen.calls, (std::vector<std::string>{"new screen", "start " + path, "show"})) << c.kind;
        ASSERT_EQ(screen.started.size(), 1u);
        const XLocalGameOptions& got = screen.started[0];
        EXPECT_EQ(got.modeFlags, c.expected.modeFlags) << c.kind;
        EXPECT_EQ(got.localFaction, c.expected.localFaction) << c.kind;
        EXPECT_EQ(got.runScript, c.expected.runScript) << c.kind;
        EXPECT_EQ(got.countries, nullptr);
        EXPECT_EQ(got.aiLevel, c.expected.aiLevel) << c.kind;
        EXPECT_EQ(got.density, c.expected.density) << c.kind;
        EXPECT_EQ(got.revenue, c.expected.revenue) << c.kind;
        EXPECT_EQ(screen.progressAtStart, (std::vector<int32_t>{10})) << "the game is built at 10 %";
        // The progress value stays at 100 after the bar itself has closed.
        EXPECT_EQ(gProgressValue, 100);
        EXPECT_EQ(CurrentProgressBar(), nullptr) << "the loading screen closed";
        EXPECT_EQ(screen.shownUnder, root) << "the game screen goes where the menu was";
        EXPECT_EQ(TrainMenusOnRoot(), 0u) << "the screen is gone";
        EXPECT_EQ(gAiSimulation, 0);
    }
    // A successful start opens neither the main menu nor a new single-player screen.
    EXPECT_TRUE(opened.empty());
}

// Enter (13), Space (32) and a click on the panel's button lead to the same start, and Esc (27)
// leads back. The started list is never emptied here, so its size runs from 1 to 3 and must stay
// at 3 after Esc.
TEST_F(TrainWithAIMenuTest, KeysStartAndGoBack) {
    TrainingScripts(1);
    for (uint32_t key : {13u, 32u}) {
        screen.calls.clear();
        XTrainWithAIMenu* menu = Open(1);
        EXPECT_EQ(menu->OnChar(key), 0);
        EXPECT_EQ(screen.started.size(), key == 13u ? 1u : 2u);
        EXPECT_FALSE(OnRoot(menu));
    }
    // The panel's start button is the same start.
    XTrainWithAIMenu* clicked = Open(1);
    // Button 1 is the start button; the click goes to the middle of its rectangle.
    XButtonsBlock* buttons = clicked->Panel()->GetButtons();
    ASSERT_EQ(buttons->GetButtonCount(), 2);
    const XRect start = buttons->GetButton(1)->button->rect;
    ClickAt((start.left + start.right) / 2, (start.top + start.bottom) / 2);
    EXPECT_EQ(screen.started.size(), 3u);

    XTrainWithAIMenu* back = Open(1);
    EXPECT_EQ(back->OnChar(27), 0);
    EXPECT_EQ(opened, (std::vector<std::string>{"main"}));
    EXPECT_FALSE(OnRoot(back));
    EXPECT_EQ(screen.started.size(), 3u) << "Esc starts nothing";
}

// No scripts are written, so the list offers nothing to choose. Enter and a direct OnStart must
// both leave the screen in place and never open the loading bar.
TEST_F(TrainWithAIMenuTest, NothingStartsWithoutAChosenScenario) {
    XTrainWithAIMenu* menu = Open(1);
    ASSERT_TRUE(menu->Panel()->GetChosenScenario().empty());
    EXPECT_EQ(menu->OnChar(13), 0);
    menu->OnStart();
    EXPECT_TRUE(screen.started.empty());
    EXPECT_TRUE(OnRoot(menu));
    EXPECT_EQ(CurrentProgressBar(), nullptr);
}

// Follows a failed build to its end: the new game screen closes without being shown, the message
// appears once, and a fresh single-player screen takes the old one's place.
TEST_F(TrainWithAIMenuTest, AGameThatCannotBeBuiltReturnsToTheScenarios) {
    TrainingScripts(2);
    screen.gameBuilds = false;
    XTrainWithAIMenu* menu = Open(1);
    // The second scenario is picked on purpose: a new screen that simply chose its first entry
    // would fail the last comparison.
    menu->Panel()->OnScenarioSelected(menu->Panel()->GetList()->GetItem(1));
    const std::string chosen = menu->Panel()->GetChosenScenario();
    menu->OnStart();
    const auto close = std::find(screen.calls.begin(), screen.calls.end(), "close");
    ASSERT_NE(close, screen.calls.end()) << "the new game screen goes";
    // The close must come directly after the failed start, with no other call in between.
    EXPECT_EQ(*(close - 1), "start " + JoinScenarioPath(kTrainingFolder, chosen));
    EXPECT_EQ(std::count(screen.calls.begin(), screen.calls.end(), "show"), 0);
    EXPECT_EQ(CurrentProgressBar(), nullptr);
    ASSERT_EQ(host.texts.size(), 1u);
    EXPECT_EQ(host.texts[0], L"No game");
    EXPECT_FALSE(OnRoot(menu));
    ASSERT_EQ(TrainMenusOnRoot(), 1u) << "a new single-player screen";
    // The replacement was added last, so it is the root's last child.
    auto* again = dynamic_cast<XTrainWithAIMenu*>(root->children.back());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Panel()->GetChosenScenario(), chosen) << "the scenario stays chosen";
    EXPECT_EQ(folders.log.Count("ERROR: the game of"), 1);
}

// Runs batches in a temporary working folder with a runner that notes each call and writes a small
// file as the replay. By clearing the flag "writes", a test gets a runner that reports success but
// leaves no file.
class AiBatchTest : public TrainWithAIMenuTest {
protected:
    void SetUp() override {
        // The base SetUp comes first, since it clears the runner that is installed below.
        TrainWithAIMenuTest::SetUp();
        savedCwd_ = fs::current_path();
        // The batch's names are relative to the working folder.
        fs::create_directories(folders.dir.path() / "work" / "replays");
        fs::current_path(folders.dir.path() / "work");
        gAiVsAiRunner = [this](int32_t kind, const std::string& path, int32_t side, const std::string& replay,
                               int32_t index) {
            runs.push_back(index);
            replays.push_back(replay);
            EXPECT_EQ(kind, 4);
            EXPECT_EQ(side, GetSettingInt("misc", "side", 1));
            // The stream is a temporary and closes at the end of this statement, so the replay is
            // on disk when the runner returns and the batch looks for it.
            if (writes) std::ofstream(replay) << "replay";
            return true;
        };
        folders.WriteScript("net", "ridavezu_dm.scl", fetest::ScriptSpec("Duel", 1).Type(2));
    }
    void TearDown() override {
        // The working folder is left before the base class cleans up, because some systems refuse
        // to delete a folder that is in use as the current one.
        fs::current_path(savedCwd_);
        TrainWithAIMenuTest::TearDown();
    }
    fs::path savedCwd_;
    std::vector<int32_t> runs;
    std::vector<std::string> replays;
    bool writes = true;
};

// The number is padded to five digits but never cut: 42 becomes 00042, while 100000 keeps its six
// digits. The doubled slash is part of the expected name and still means one folder level.
TEST_F(AiBatchTest, ReplayNames) {
    EXPECT_EQ(AiBatchReplayName(0), "replays//ai00000.rep");
    EXPECT_EQ(AiBatchReplayName(42), "replays//ai00042.rep");
    EXPECT_EQ(AiBatchReplayName(99999), "replays//ai99999.rep");
    EXPECT_EQ(AiBatchReplayName(100000), "replays//ai100000.rep");
    EXPECT_EQ(AiBatchReplayName(1234567), "replays//ai1234567.rep");
}

// The total counts games played and not numbers tried. With 0 and 2 already on disk and a total of
// 3, the batch passes over them and plays 1, 3 and 4. Files from an earlier batch are thus kept.
TEST_F(AiBatchTest, ExistingReplaysAreSkippedAndTheTotalStillMade) {
    std::ofstream("replays//ai00000.rep") << "old";
    std::ofstream("replays//ai00002.rep") << "old";
    SetSettingInt("misc", "AiSimulation", 1);
    SetSettingInt("misc", "AiSimulationTotalGames", 3);
    XTrainWithAIMenu* menu = Open(4);
    menu->OnStart();
    EXPECT_EQ(runs, (std::vector<int32_t>{1, 3, 4}));
    EXPECT_EQ(replays,
              (std::vector<std::string>{"replays//ai00001.rep", "replays//ai00003.rep", "replays//ai00004.rep"}));
    EXPECT_EQ(gAiSimulation, 1) << "it keeps its value after the batch";
    EXPECT_TRUE(OnRoot(menu)) << "the screen stays";
    EXPECT_EQ(CurrentProgressBar(), nullptr);
    EXPECT_TRUE(screen.started.empty());
}

// The runner returns true, yet the missing file alone ends the batch: of five games only number 0
// is tried. The file's existence, not the return value, decides here.
TEST_F(AiBatchTest, ABatchGameWithoutItsReplayEndsTheBatch) {
    writes = false;
    SetSettingInt("misc", "AiSimulation", 1);
    SetSettingInt("misc", "AiSimulationTotalGames", 5);
    Open(4)->OnStart();
    EXPECT_EQ(runs, (std::vector<int32_t>{0}));
    EXPECT_EQ(folders.log.Count("ERROR: AI batch: the replay replays//ai00000.rep could not be written"), 1);
    EXPECT_EQ(CurrentProgressBar(), nullptr);
}

// With the setting on, a kind 1 start still goes to the normal game screen: the runner is not
// called and gAiSimulation stays 0.
TEST_F(AiBatchTest, OtherKindsStartANormalGame) {
    TrainingScripts(1);
    SetSettingInt("misc", "AiSimulation", 1);
    Open(1)->OnStart();
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(gAiSimulation, 0);
    EXPECT_EQ(screen.started.size(), 1u);
}

// StartScenario takes name, kind and side directly, without a menu or a stored choice. Unlike a
// start from the menu, kind 4 runs the script here and passes neither an AI level nor a density,
// so the expectations are the same for all four kinds.
TEST_F(TrainWithAIMenuTest, StartScenarioByName) {
    struct Case {
        int32_t kind;
        const char* name;
    } cases[] = {{1, "t00.scl"}, {2, "one.scl"}, {4, "ridavezu_dm.scl"}, {8, "step.scl"}};
    for (const Case& c : cases) {
        screen.calls.clear();
        screen.started.clear();
        EXPECT_TRUE(StartScenario(c.name, c.kind, 1));
        // The caller gives only the file name; the folder follows from the kind.
        const std::string path = JoinScenarioPath(ScenarioFolderOfKind(c.kind), c.name);
        EXPECT_EQ(screen.calls, (std::vector<std::string>{"new screen", "start " + path, "show"})) << c.kind;
        ASSERT_EQ(screen.started.size(), 1u);
        EXPECT_EQ(screen.started[0].modeFlags, c.kind);
        EXPECT_EQ(screen.started[0].localFaction, 1);
        EXPECT_TRUE(screen.started[0].runScript);
        EXPECT_EQ(screen.started[0].aiLevel, -1);
        EXPECT_EQ(screen.started[0].density, -1);
        EXPECT_EQ(screen.started[0].revenue, -1);
        EXPECT_EQ(CurrentProgressBar(), nullptr);
    }
    // Unbuildable: after the message the player is back in the menus, not on an empty screen.
    screen.gameBuilds = false;
    EXPECT_FALSE(StartScenario("t00.scl", 1, 0));
    EXPECT_EQ(host.texts.size(), 1u);
    EXPECT_EQ(CurrentProgressBar(), nullptr);
}

}  // namespace
