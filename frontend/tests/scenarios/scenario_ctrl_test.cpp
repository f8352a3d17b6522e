// The scenario choice panel: what each kind shows, construction, selection, the list window's
// geometry, the rows, the difficulty and side choosers.
#include "frontend/scenarios/scenario_ctrl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/base/user_data/settings.h"
#include "frontend/scenarios/completion_record.h"
#include "frontend/scenarios/death_match_options.h"
#include "frontend/scenarios/scenario_item.h"
#include "frontend/scenarios/scenario_list.h"
#include "frontend/scenarios/tolv_ai_level.h"
#include "frontend/scenarios/tolv_list_win.h"
#include "frontend/scenarios/tolv_race_logo_ctrl.h"
#include "frontend/tests/scenarios/panel_test_support.h"
#include "ui/controls/buttons/buttons_block.h"
#include "ui/controls/buttons/tiled_local_ctrl_item.h"
#include "ui/controls/lists/multi_line_ctrl.h"
#include "ui/controls/lists/scroll_bar.h"
#include "ui/controls/lists/simple_list_ctrl.h"
#include "ui/controls/pictures/icon.h"
#include "ui/window_tree.h"

namespace {

// Exercises the scenario choice panel and its parts as live controls: the tests put them under
// root, click rows or call handlers, and read back the state. Script files and "misc" settings are
// the input, and they have to be written before the panel is made, because its constructor scans
// the folder and reads the settings. Settings are output too, since a chosen scenario, level or
// side is stored there. Drawing is checked through target.draws, a list of text entries that a
// test clears just before it calls Draw.
class ScenarioCtrlTest : public fetest::PanelFixture {
protected:
    XScenarioCtrl* Panel(int32_t kind) {
        auto* panel = new XScenarioCtrl(kind);
        root->AddChild(panel, false);
        return panel;
    }
    XCallback<> StartCallback() {
        // The callback holds this and counts into starts, so it must not be run after the fixture
        // is gone.
        return XCallback<>(std::function<int()>([this] {
            ++starts;
            return 0;
        }));
    }
    static XCallback<> BackCallback() { return XCallback<>(std::function<int()>([] { return 0; })); }
    XScenarioItem* Row(XScenarioCtrl* panel, int i) {
        return dynamic_cast<XScenarioItem*>(panel->GetList()->GetItem(i));
    }
    int starts = 0;
};

// No script is written, so what differs between the cases comes from the kind alone.
TEST_F(ScenarioCtrlTest, WhatEachKindShows) {
    struct Case {
        int32_t kind;
        bool sideChooser, sideChange, levels, extended, connectors, options;
        // Left and top of the button block before SetButtons. Top stays as it is, while left is
        // recomputed once the buttons give the block its width.
        XPoint buttons;
    } cases[] = {
        {1, true, true, false, false, false, false, {475, 538}},
        {4, true, true, true, true, false, true, {425, 538}},
        {32, false, false, false, false, false, true, {395, 410}},
        {512, true, false, false, false, false, false, {395, 538}},
        {1024, true, true, false, false, false, true, {395, 538}},
        {2, true, true, true, false, true, false, {475, 538}},
        {8, true, true, true, false, true, false, {475, 538}},
        {128, true, true, true, false, true, false, {475, 538}},
    };
    for (const Case& c : cases) {
        XScenarioCtrl* panel = Panel(c.kind);
        EXPECT_EQ(panel->GetSideChooser() != nullptr, c.sideChooser) << c.kind;
        EXPECT_EQ(panel->GetSideChangeItem() != nullptr, c.sideChange) << c.kind;
        ASSERT_EQ(panel->GetLevelChooser() != nullptr, c.levels) << c.kind;
        if (c.levels) {
            EXPECT_EQ(panel->GetLevelChooser()->IsExtended(), c.extended) << c.kind;
            EXPECT_EQ(panel->GetLevelChooser()->GetLevels()->GetItemCount(), c.extended ? 5 : 3);
            EXPECT_EQ(panel->GetLevelChooser()->rect.left, 276);
            EXPECT_EQ(panel->GetLevelChooser()->rect.top, 410);
        }
        EXPECT_EQ(panel->HasConnectors(), c.connectors) << c.kind;
        EXPECT_EQ(panel->GetButtons()->rect.left, c.buttons.x) << c.kind;
        EXPECT_EQ(panel->GetButtons()->rect.top, c.buttons.y) << c.kind;
        if (c.sideChooser) {
            EXPECT_EQ(panel->GetSideChooser()->rect.left, 430);
            EXPECT_EQ(panel->GetSideChooser()->rect.top, 395);
        }
        if (c.sideChange) {
            EXPECT_EQ(panel->GetSideChangeItem()->rect.left, 548);
            EXPECT_EQ(panel->GetSideChangeItem()->rect.top, 484);
            EXPECT_EQ(panel->GetSideChangeItem()->GetWidth(), 112);
        }
        panel->SetButtons(StartCallback(), BackCallback());
        XButtonsBlock* buttons = panel->GetButtons();
        // The options button stands between Back and Start, so Start is found as the last button
        // and not at a fixed index.
        ASSERT_EQ(buttons->GetButtonCount(), c.options ? 3 : 2) << c.kind;
        std::wstring caption;
        buttons->GetButton(0)->button->GetText(caption);
        EXPECT_EQ(caption, L"Back");
        buttons->GetButton(buttons->GetButtonCount() - 1)->button->GetText(caption);
        EXPECT_EQ(caption, L"Start");
        EXPECT_FALSE(buttons->GetButton(buttons->GetButtonCount() - 1)->button->IsEnabled())
            << "nothing to start in an empty folder";
        // The filled block is centred on x = 578: a block 200 pixels wide would begin at 578 - 100
        // = 478.
        EXPECT_EQ(buttons->rect.left, 578 - buttons->GetWidth() / 2) << c.kind;
        EXPECT_EQ(buttons->rect.top, c.buttons.y) << c.kind;
        EXPECT_EQ(panel->GetDescription()->rect.left, 300);
        EXPECT_EQ(panel->GetDescription()->rect.top, 261);
        EXPECT_EQ(panel->GetDescription()->GetWidth(), 381);
        EXPECT_EQ(panel->GetDescription()->GetHeight(), 110);
        panel->RemoveFromParent();
    }
}

TEST_F(ScenarioCtrlTest, ConstructionRemembersTheScenario) {
    TrainingScripts(3);
    // Neither 0 nor the default used in the check below, so reading 0 later proves that the
    // constructor wrote it.
    SetSettingInt("misc", "menu2", 5);
    SetSettingString("misc", "scenario", "t02.scl");
    XScenarioCtrl* panel = Panel(1);
    EXPECT_EQ(panel->GetChosenScenario(), "t02.scl");
    EXPECT_EQ(panel->GetList()->GetCurrentIndex(), 2);
    EXPECT_EQ(GetSettingInt("misc", "menu2", -1), 0);
    EXPECT_EQ(panel->GetDensity(), 2);
    EXPECT_EQ(panel->GetRevenueTurns(), -1);
    EXPECT_EQ(panel->GetScenarioPath(), "./scenarios/train/t02.scl");
    panel->RemoveFromParent();

    // A remembered name matches exactly: another case, or a gone scenario, selects the first row.
    for (const char* remembered : {"T02.scl", "gone.scl", ""}) {
        // Catalogue names are lower case, so T02.scl has no equal in the list although t02.scl is
        // there.
        SetSettingString("misc", "scenario", remembered);
        panel = Panel(1);
        EXPECT_EQ(panel->GetChosenScenario(), "t00.scl") << remembered;
        // The fallback row also replaces the stale name in the setting, so the setting agrees with
        // the panel.
        EXPECT_EQ(GetSettingString("misc", "scenario", "?"), "t00.scl") << remembered;
        panel->RemoveFromParent();
    }
}

TEST_F(ScenarioCtrlTest, SelectionShowsTheScenario) {
    // a.scl and c.scl hold the same two Player lines with the second numbers swapped, which makes
    // a.scl show side 0 and c.scl side 1.
    folders.WriteScript("train", "a.scl",
                        fetest::ScriptSpec("Alpha", 1).Picture("alpha_pic.dds").Extra("Player(1, 1)\nPlayer(0, 0)\n"));
    // Type 2 is the deathmatch of this test. Its picture path leads out of the scenario folder,
    // which is why no preview appears and the refusal is logged.
    folders.WriteScript("train", "b.scl", fetest::ScriptSpec("Duel", 2).Type(2).Picture("../../data/x.dds"));
    folders.WriteScript("train", "c.scl", fetest::ScriptSpec("Plain", 3).Extra("Player(0, 1)\nPlayer(1, 0)\n"));
    SetSettingInt("misc", "side", 1);
    XScenarioCtrl* panel = Panel(1);
    panel->SetButtons(StartCallback(), BackCallback());
    // The first row: its picture from the folder, its faction's badge, no side change.
    EXPECT_EQ(panel->GetChosenScenario(), "a.scl");
    ASSERT_NE(panel->GetPreview(), nullptr);
    EXPECT_EQ(sprites.NameOf(panel->GetPreview()), "./scenarios/train/alpha_pic.dds");
    EXPECT_EQ(panel->GetSideChooser()->GetSide(), 0);
    EXPECT_EQ(GetSettingInt("misc", "side", -1), 1) << "the scenario's side is shown, not written";
    EXPECT_FALSE(panel->IsSideChangeShown());
    EXPECT_NE(panel->GetPreparedOptions(), nullptr);
    EXPECT_GT(panel->GetDescription()->GetLineCount(), 0);
    EXPECT_EQ(panel->GetDescription()->rect.left, 300);
    EXPECT_EQ(panel->GetDescription()->rect.top, 261);
    EXPECT_EQ(panel->GetDensity(), 2);

    // A deathmatch lets the player choose: the side change shows; its picture path is refused.
    // The first scenario's dialog is marked: the new one may take its freed place in memory, so
    // only the mark tells them apart.
    panel->GetPreparedOptions()->SetName("options of a.scl");
    panel->GetList()->OnItemClicked(panel->GetList()->GetItem(1));
    EXPECT_EQ(panel->GetChosenScenario(), "b.scl");
    EXPECT_EQ(GetSettingString("misc", "scenario", ""), "b.scl");
    EXPECT_EQ(panel->GetPreview(), nullptr);
    EXPECT_GT(folders.log.Count("Scenario picture refused"), 0);
    EXPECT_TRUE(panel->IsSideChangeShown());
    EXPECT_EQ(panel->GetSideChangeItem()->rect.left, 548);
    ASSERT_NE(panel->GetPreparedOptions(), nullptr);
    EXPECT_NE(panel->GetPreparedOptions()->GetName(), "options of a.scl") << "a new dialog for the new scenario";
    EXPECT_EQ(panel->GetDensity(), -1);
    EXPECT_EQ(panel->GetRevenueTurns(), -1);
    EXPECT_TRUE(panel->GetButtons()->GetButton(1)->button->IsEnabled());

    // c.scl fixes the side again, so the side change that b.scl brought up is hidden.
    panel->GetList()->OnItemClicked(panel->GetList()->GetItem(2));
    EXPECT_FALSE(panel->IsSideChangeShown());
    EXPECT_EQ(panel->GetSideChooser()->GetSide(), 1);

    // A script that cannot be loaded is still the chosen one; the rest stays as it was.
    std::filesystem::remove(folders.ScriptPath("train", "a.scl"));
    // The row outlives its file, because the list was filled when the panel was built. The click
    // changes the chosen name and drops the prepared options, while the side stays at c.scl's 1
    // although a.scl showed 0 before.
    panel->GetList()->OnItemClicked(panel->GetList()->GetItem(0));
    EXPECT_EQ(panel->GetChosenScenario(), "a.scl");
    EXPECT_EQ(panel->GetPreparedOptions(), nullptr);
    EXPECT_EQ(panel->GetSideChooser()->GetSide(), 1);

    // A double click starts.
    panel->OnScenarioActivated(panel->GetList()->GetItem(2));
    EXPECT_EQ(starts, 0) << "no start handler yet";
    // The callback given to SetButtons serves the Start button alone; a double click runs the
    // handler set here, so starts moves only now.
    panel->SetStartHandler(StartCallback());
    panel->OnScenarioActivated(panel->GetList()->GetItem(2));
    EXPECT_EQ(starts, 1);
    panel->RemoveFromParent();
}

// The window takes 114 pixels beyond its rows of 32. With a height of 430, (430 - 114) / 32 rounds
// down to 9 rows, and fewer are shown if the folder holds fewer. So 3 scripts give 114 + 3 * 32 =
// 210, and 9 or more give 402. A height of 100 leaves no room for a row, and the window is still
// 114 high.
TEST_F(ScenarioCtrlTest, ListWindowGeometry) {
    const struct {
        int rows;
        int32_t height;
        int visible;
        int32_t winHeight;
        bool scrollBar;
        // Slider background pieces, two for each visible row; none when the list has its own
        // scroll bar: 3 rows give 6, and 20 rows give 0.
        int sliders;
    } table[] = {
        {20, 430, 9, 402, true, 0}, {3, 430, 3, 210, false, 6}, {9, 430, 9, 402, false, 18},
        {10, 430, 9, 402, true, 0}, {0, 430, 0, 114, false, 0}, {5, 100, 0, 114, true, 0},
    };
    for (const auto& c : table) {
        // Scripts of the previous case would add to this one's count: the 20 of the first case
        // would still be there for the 3 of the second.
        std::filesystem::remove_all(folders.dir.path() / "scenarios");
        TrainingScripts(c.rows);
        auto* win = new XTolvListWin("./scenarios/train/", {}, {}, c.height, false, false);
        root->AddChild(win, false);
        EXPECT_EQ(win->GetList()->GetItemCount(), c.rows);
        EXPECT_EQ(win->GetVisibleRows(), c.visible) << c.rows;
        EXPECT_EQ(win->GetHeight(), c.winHeight) << c.rows;
        EXPECT_EQ(win->GetWidth(), 249);
        EXPECT_EQ(win->GetList()->GetHeight(), 32 * c.visible) << c.rows;
        EXPECT_EQ(win->GetList()->IsOverflowing(), c.scrollBar) << c.rows;
        EXPECT_EQ(win->GetSliderPieceCount(), c.sliders) << c.rows;
        win->RemoveFromParent();
    }
    // The title by folder.
    const std::pair<const char*, const char*> titles[] = {{"./scenarios/campaign/", "menuca_selca"},
                                                          {"./scenarios/train/", "menuca_seltr"},
                                                          {"./scenarios/net/", "menuca_selmap"},
                                                          {"./scenarios/", "menuca_selsc"},
                                                          {"./Scenarios/train/", "menuca_selsc"}};
    // Folders are compared with their exact case, so ./Scenarios/train/ gets the general title and
    // not the training one.
    for (const auto& [folder, key] : titles) EXPECT_STREQ(XTolvListWin::TitleKeyOfFolder(folder), key) << folder;
}

TEST_F(ScenarioCtrlTest, ListWindowDrawsItsTiles) {
    TrainingScripts(2);
    auto* win = new XTolvListWin("./scenarios/train/", {}, {}, 430, false, false);
    root->AddChild(win, false);
    win->MoveTo(10, 20);
    target.draws.clear();
    win->Draw();
    // Two rows with the window at y = 20: the upper tile takes 55 pixels, the middle tile repeats
    // every 32 from 75, and the lower one follows at 75 + 64 = 139. The slider pieces are 16
    // apart, two a row, and start 235 pixels right of the window's left edge.
    const std::vector<std::string> expected = {
        "sprite Scenarios_upper_tile.dds at 10,20",  "sprite Scenarios_middle_tile.dds at 10,75",
        "sprite Scenarios_middle_tile.dds at 10,107", "sprite Scenarios_lower_tile.dds at 10,139",
        "sprite slider_background.dds at 245,75",     "sprite slider_background.dds at 245,91",
        "sprite slider_background.dds at 245,107",    "sprite slider_background.dds at 245,123",
    };
    ASSERT_GE(target.draws.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(target.draws.begin(), target.draws.begin() + 8), expected);
    win->RemoveFromParent();
}

TEST_F(ScenarioCtrlTest, RowsShowMedalsAndCutCaptions) {
    // Both ends of each band are here: 1 to 24, 25 to 49, 50 to 74, 75 to 99, and 100 upwards.
    // Zero and negative values have no medal.
    const std::pair<int32_t, const char*> medals[] = {{0, nullptr},      {-5, nullptr},     {1, "8507.dds"},
                                                      {10, "8507.dds"},  {24, "8507.dds"},  {25, "8508.dds"},
                                                      {40, "8508.dds"},  {49, "8508.dds"},  {50, "8509.dds"},
                                                      {74, "8509.dds"},  {75, "850A.dds"},  {90, "850A.dds"},
                                                      {99, "850A.dds"},  {100, "850B.dds"}, {5000, "850B.dds"}};
    for (const auto& [value, name] : medals) {
        const char* got = CompletionIconName(value);
        EXPECT_EQ(got ? std::string(got) : "none", name ? std::string(name) : "none") << value;
    }
    // Menu font 9 pixels a character; a cut caption keeps 2 pixels spare: 193 pixels hold
    // "..." and 18 characters, 180 pixels "..." and 16.
    const std::wstring longTitle(30, L'W');
    struct Case {
        int32_t value;
        const wchar_t* title;
        std::wstring shown;
        bool tooltip;
        int32_t captionX;
    } cases[] = {
        {0, L"Short", L"Short", false, 34},
        {40, L"Short", L"Short", false, 45},
        {0, longTitle.c_str(), std::wstring(18, L'W') + L"...", true, 34},
        {90, longTitle.c_str(), std::wstring(16, L'W') + L"...", true, 45},
    };
    for (const Case& c : cases) {
        auto* row = new XScenarioItem("x.scl", c.title, c.value);
        root->AddChild(row, false);
        row->MoveTo(100, 200);
        EXPECT_EQ(row->GetShownCaption(), c.shown) << c.value;
        EXPECT_EQ(row->GetHelpText() != nullptr, c.tooltip);
        if (c.tooltip) {
            EXPECT_STREQ(row->GetHelpText(), c.title);
        }
        EXPECT_EQ(row->HasIcon(), c.value > 0);
        EXPECT_EQ(row->GetHeight(), 32);
        EXPECT_STREQ(row->GetName(), "x.scl");
        target.draws.clear();
        row->Draw();
        // The leading quote closes the caption in the recorded entry, so this matches position and
        // colour whatever the text is.
        const std::string caption = "\" at " + std::to_string(100 + c.captionX) + ",206 #FFFFFFFF";
        EXPECT_EQ(target.Starting("text").size(), 1u);
        EXPECT_NE(target.Starting("text").at(0).find(caption), std::string::npos) << target.Starting("text").at(0);
        if (c.value > 0) {
            // The prefix 850 covers the five medal names 8507 to 850B. The medal sits 20 pixels
            // right of the row's left edge and 3 above its top: 100 + 20 and 200 - 3.
            ASSERT_EQ(target.Starting("sprite 850").size(), 1u);
            EXPECT_NE(target.Starting("sprite 850").at(0).find("at 120,197"), std::string::npos);
        }
        // Selected: caption and medal one pixel down and right.
        row->Select();
        target.draws.clear();
        row->Draw();
        const std::string pressed = "\" at " + std::to_string(101 + c.captionX) + ",207 #FFFFFFFF";
        EXPECT_NE(target.Starting("text").at(0).find(pressed), std::string::npos);
        if (c.value > 0) {
            ASSERT_EQ(target.Starting("sprite 850").size(), 1u);
            EXPECT_NE(target.Starting("sprite 850").at(0).find("at 121,198"), std::string::npos);
        }
        row->RemoveFromParent();
    }
}

TEST_F(ScenarioCtrlTest, ListMedalsByFolder) {
    folders.WriteScript("train", "won.scl", fetest::ScriptSpec("Won", 1));
    folders.WriteScript("train", "open.scl", fetest::ScriptSpec("Open", 2));
    folders.WriteScript("", "ridavezu_won.scl", fetest::ScriptSpec("Won", 1));
    // Both wins are at level 3, which the catalogue marks with 90. The general list shows the
    // medal for 90, while the training list shows the one for 10 instead.
    SetSettingInt("misc", "AILevel", 3);
    MarkScenarioCompleted("won.scl");
    MarkScenarioCompleted("ridavezu_won.scl");
    auto* training = new XScenarioList("./scenarios/train/", {}, {}, 430, false, false);
    auto* other = new XScenarioList("./scenarios/", {}, {}, 430, false, false);
    root->AddChild(training, false);
    root->AddChild(other, false);
    ASSERT_EQ(training->GetItemCount(), 2);
    EXPECT_TRUE(training->IsTrainingFolder());
    EXPECT_EQ(sprites.NameOf(dynamic_cast<XScenarioItem*>(training->GetItem(0))->GetIcon()->Picture()), "8507.dds")
        << "a won training scenario has the value 10";
    EXPECT_EQ(dynamic_cast<XScenarioItem*>(training->GetItem(1))->GetIcon(), nullptr);
    ASSERT_EQ(other->GetItemCount(), 1);
    EXPECT_EQ(sprites.NameOf(dynamic_cast<XScenarioItem*>(other->GetItem(0))->GetIcon()->Picture()), "850A.dds");
    // Two rows of 32 pixels; the 430 passed in is only an upper limit.
    EXPECT_EQ(training->GetHeight(), 64) << "no higher than its rows";
    training->RemoveFromParent();
    other->RemoveFromParent();
}

TEST_F(ScenarioCtrlTest, DifficultyChooserClampsAndWrites) {
    const struct {
        // Without the extension levels run from 1 to 3, with it from 0 to 4. A stored value
        // outside is moved to the nearest end, so 7 becomes 3 or 4 and -2 becomes 1 or 0.
        int32_t stored;
        bool extended;
        int32_t shown;
    } table[] = {{7, false, 3}, {0, false, 1}, {-2, false, 1}, {2, false, 2},
                 {-2, true, 0}, {7, true, 4},  {3, true, 3}};
    for (const auto& c : table) {
        SetSettingInt("misc", "AILevel", c.stored);
        std::vector<int32_t> heard;
        // The callback writes into heard by reference, so the chooser has to go before heard does
        // at the end of the pass.
        auto* chooser = new XTolvAILevel(XCallback<int32_t>(std::function<int(int32_t)>([&heard](int32_t level) {
                                             heard.push_back(level);
                                             return 0;
                                         })),
                                         c.extended);
        root->AddChild(chooser, false);
        EXPECT_EQ(GetSettingInt("misc", "AILevel", -9), c.shown) << c.stored;
        XSimpleListCtrl* levels = chooser->GetLevels();
        // Rows count from 0 but the short list begins at level 1, so its row is the level minus 1;
        // in the long list row and level agree.
        EXPECT_EQ(levels->GetCurrentIndex(), c.extended ? c.shown : c.shown - 1);
        EXPECT_TRUE(heard.empty()) << "construction tells the owner nothing";
        levels->OnItemClicked(levels->GetItem(1));
        // For a stored 2 the second row is already current, and the click is reported all the
        // same.
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0], c.extended ? 1 : 2) << "the second row";
        EXPECT_EQ(GetSettingInt("misc", "AILevel", -9), heard[0]);
        EXPECT_EQ(chooser->GetWidth(), 140);
        EXPECT_EQ(chooser->GetHeight(), 143);
        // The longer list begins 20 pixels higher, which lets both forms share one size of 140 by
        // 143.
        EXPECT_EQ(levels->rect.top - chooser->rect.top, c.extended ? 17 : 37);
        chooser->RemoveFromParent();
    }
}

TEST_F(ScenarioCtrlTest, LevelChangeDropsTheOptions) {
    SetSettingInt("misc", "menu", 4);
    folders.WriteScript("net", "ridavezu_dm.scl", fetest::ScriptSpec("Duel", 1).Type(2));
    XScenarioCtrl* panel = Panel(4);
    ASSERT_NE(panel->GetPreparedOptions(), nullptr);
    // Options are handed in first, so the -1 values at the end show that the level change discards
    // them.
    panel->OnDeathMatchOptions(3, 15);
    XSimpleListCtrl* levels = panel->GetLevelChooser()->GetLevels();
    // Kind 4 has the extended chooser, where row 3 is level 3.
    levels->OnItemClicked(levels->GetItem(3));
    EXPECT_EQ(GetSettingInt("misc", "AILevel", -1), 3);
    EXPECT_EQ(panel->GetPreparedOptions(), nullptr);
    EXPECT_EQ(panel->GetDensity(), -1);
    EXPECT_EQ(panel->GetRevenueTurns(), -1);
    panel->RemoveFromParent();
}

TEST_F(ScenarioCtrlTest, SideToggleAlternatesBetweenTheTwoSides) {
    // Without Random only 0 keeps side 0; every other stored value in the table, -1 as well as 7,
    // is shown as 1.
    const struct {
        int32_t stored;
        int32_t shown;
    } stored[] = {{0, 0}, {1, 1}, {2, 1}, {7, 1}, {-1, 1}};
    for (const auto& c : stored) {
        SetSettingInt("misc", "side", c.stored);
        auto* chooser = new XTolvRaceLogoCtrl(false);
        root->AddChild(chooser, false);
        EXPECT_EQ(chooser->GetSide(), c.shown) << c.stored;
        chooser->RemoveFromParent();
    }
    SetSettingInt("misc", "side", 0);
    XScenarioCtrl* panel = Panel(2);
    XTolvRaceLogoCtrl* chooser = panel->GetSideChooser();
    std::vector<int32_t> sides;
    for (int i = 0; i < 4; ++i) {
        panel->OnChangeSide();
        sides.push_back(chooser->GetSide());
        // Each toggle stores the side at once, unlike the selection of a scenario, which shows a
        // side without writing it.
        EXPECT_EQ(GetSettingInt("misc", "side", -1), chooser->GetSide());
    }
    EXPECT_EQ(sides, (std::vector<int32_t>{1, 0, 1, 0}));
    // Random allowed: 0, 1, 2 in turn; the badge and name follow.
    auto* random = new XTolvRaceLogoCtrl(true);
    root->AddChild(random, false);
    // From 1 one step reaches the random side 2, and the next wraps to 0.
    random->SetSide(1);
    random->ToggleSide();
    EXPECT_EQ(random->GetSide(), 2);
    EXPECT_EQ(sprites.NameOf(random->CurrentBadge()), "RANDOM_badge.dds");
    random->ToggleSide();
    EXPECT_EQ(random->GetSide(), 0);
    EXPECT_EQ(sprites.NameOf(random->CurrentBadge()), "FNU_badge.dds");
    target.draws.clear();
    random->MoveTo(0, 0);
    random->Draw();
    EXPECT_EQ(target.draws.at(0), "sprite Change_side_background.dds at 0,0");
    EXPECT_EQ(target.draws.at(1), "sprite FNU_badge.dds at 10,15");
    random->RemoveFromParent();
    panel->RemoveFromParent();
}

TEST_F(ScenarioCtrlTest, PanelDrawOrder) {
    TrainingScripts(1);
    SetSettingInt("misc", "menu", 2);
    folders.WriteScript("", "ridavezu_s.scl", fetest::ScriptSpec("S", 1).Picture("s_pic.dds"));
    // Kind 2 is one of those with connectors, which the expected order needs.
    XScenarioCtrl* panel = Panel(2);
    target.draws.clear();
    panel->Draw();
    // In this test sprites means this local list and hides the object of that name used elsewhere.
    std::vector<std::string> sprites;
    // Keeps the picture, the connectors and the frame in their drawn order, so other draws between
    // them do not matter. The frame has to come last to lie over the picture.
    for (const std::string& d : target.draws)
        if (d.find("s_pic") != std::string::npos || d.find("Skills_") != std::string::npos ||
            d.find("Big_map_frame") != std::string::npos)
            sprites.push_back(d);
    const std::vector<std::string> expected = {
        "sprite ./scenarios/s_pic.dds at 294,23", "sprite Skills_upper_connector.dds at 295,393",
        "sprite Skills_right_connector.dds at 408,393", "sprite Big_map_frame.dds at 270,0"};
    ASSERT_GE(sprites.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(sprites.begin(), sprites.begin() + 4), expected);
    panel->RemoveFromParent();
}

}  // namespace
