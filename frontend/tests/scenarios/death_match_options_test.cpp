// The deathmatch options dialog: the densities the secret-allies table offers per difficulty row,
// the revenue turns, and what OK, Cancel and Esc hand to the panel.
#include "frontend/scenarios/death_match_options.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/base/user_data/settings.h"
#include "frontend/scenarios/scenario_ctrl.h"
#include "frontend/tests/scenarios/panel_test_support.h"
#include "platform/input/scan_codes.h"
#include "script/scenario/lua_script_parser.h"
#include "ui/controls/buttons/buttons_block.h"
#include "ui/controls/buttons/simple_check_box.h"
#include "ui/controls/buttons/simple_select_box.h"
#include "ui/controls/buttons/tiled_local_ctrl_item.h"
#include "ui/window_tree.h"

namespace {

// The dialog is tested alone, with a callback that records its reports, and inside an
// XScenarioCtrl that keeps it between showings. gRandomAllyTable is the shared input: SetAllies or
// a scenario script fills it, and the dialog offers the densities that have counts in the row
// chosen by the "menu" and "AILevel" settings. Table and settings must therefore be ready before
// the dialog is built. As the table is global, it is emptied before and after each test.
class DeathMatchOptionsTest : public fetest::PanelFixture {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        gRandomAllyTable = {};
    }
    void TearDown() override {
        gRandomAllyTable = {};
        PanelFixture::TearDown();
    }
    // The dialog comes back without a parent, so the caller has to Destroy it. The callback refers
    // to this fixture's reports and must not be used after the test ends.
    XDeathMatchOptions* Dialog() {
        return new XDeathMatchOptions(XCallback<int32_t, int32_t>(std::function<int(int32_t, int32_t)>(
            [this](int32_t density, int32_t turns) {
                reports.push_back({density, turns});
                return 0;
            })));
    }
    static std::vector<int32_t> Offered(XDeathMatchOptions* dialog) {
        std::vector<int32_t> values;
        for (const XSimpleCheckBox* option : dialog->GetDensityBox()->Options()) values.push_back(option->value);
        return values;
    }
    // Returns -100 when nothing is checked, a value distinct from the densities and from the -1
    // that OK reports for an empty box.
    static int32_t Checked(XSimpleSelectBox* box) {
        const XSimpleCheckBox* checked = box->GetChecked();
        return checked ? checked->value : -100;
    }
    std::vector<std::pair<int32_t, int32_t>> reports;
};

TEST_F(DeathMatchOptionsTest, DensitiesOfTheDifficultyRow) {
    // The row field says where the counts are placed, which need not be the row that is read. With
    // menu 1 and level 4 the counts sit in row 4, but the dialog reads row 2 and offers nothing.
    // Level 9 of kind 4 is brought back to row 4.
    struct Case {
        const char* what;
        int32_t menu;
        int32_t level;
        std::vector<int32_t> defined;  // densities with counts at the row the dialog reads
        int32_t row;                   // where the counts are set
        std::vector<int32_t> offered;
        // The expected choices share a pattern: the first offered density from 2 upwards, or else
        // the first offered. So {3, 4} selects 3, {0, 3} selects 3 and {0, 1} selects 0.
        int32_t selected;
    } cases[] = {
        {"1, 2, 4 at level 3 of kind 4", 4, 3, {1, 2, 4}, 3, {1, 2, 4}, 2},
        {"0 and 1 only", 4, 0, {0, 1}, 0, {0, 1}, 0},
        {"3 and 4", 4, 1, {3, 4}, 1, {3, 4}, 3},
        {"another kind reads row 2", 2, 0, {0, 3}, 2, {0, 3}, 3},
        {"another kind ignores the level's row", 1, 4, {1, 2}, 4, {}, -100},
        {"a level outside the table reads its nearest row", 4, 9, {2}, 4, {2}, 2},
        {"nothing defined", 4, 2, {}, 2, {}, -100},
    };
    for (const Case& c : cases) {
        // Counts of the previous case would otherwise still be offered wherever two cases read the
        // same row.
        gRandomAllyTable = {};
        for (int32_t density : c.defined) SetAllies(c.row, density, 0, 1, 0, 0, 0, 1);
        SetSettingInt("misc", "menu", c.menu);
        SetSettingInt("misc", "AILevel", c.level);
        XDeathMatchOptions* dialog = Dialog();
        EXPECT_EQ(Offered(dialog), c.offered) << c.what;
        EXPECT_EQ(Checked(dialog->GetDensityBox()), c.selected) << c.what;
        EXPECT_EQ(Checked(dialog->GetRevenueBox()), 10) << c.what;
        dialog->Destroy();
    }
    // Counts that cancel out offer nothing; counts whose 32-bit sum wraps to 0 still do.
    gRandomAllyTable = {};
    // 3 and -3 add up to 0, so density 0 is not offered although two of its counts are set.
    SetAllies(2, 0, 3, 0, 0, -3, 0, 0);
    // Twice 2147483647 plus 2 is 4294967296, which is 0 in 32 bits. The density must still be
    // offered, so the sum needs a wider type or another way of testing.
    SetAllies(2, 1, INT32_MAX, INT32_MAX, 2, 0, 0, 0);
    // With a kind other than 4 the level left over from the last case does not matter: row 2 is
    // read, where both sets of counts were placed.
    SetSettingInt("misc", "menu", 1);
    XDeathMatchOptions* dialog = Dialog();
    EXPECT_EQ(Offered(dialog), (std::vector<int32_t>{1}));
    dialog->Destroy();
}

TEST_F(DeathMatchOptionsTest, LayoutAndRevenueChoices) {
    XDeathMatchOptions* dialog = Dialog();
    const XScreenSize screen = GetScreenSize();
    EXPECT_EQ(dialog->rect.left, (screen.width - 450) / 2);
    EXPECT_EQ(dialog->rect.top, (screen.height - 180) / 2);
    EXPECT_EQ(dialog->GetWidth(), 450);
    EXPECT_EQ(dialog->GetHeight(), 180);
    EXPECT_EQ(dialog->GetDensityBox()->rect.left - dialog->rect.left, 50);
    EXPECT_EQ(dialog->GetRevenueBox()->rect.left - dialog->rect.left, 240);
    EXPECT_EQ(dialog->GetRevenueBox()->rect.top - dialog->rect.top, 40);
    std::vector<int32_t> turns;
    for (const XSimpleCheckBox* option : dialog->GetRevenueBox()->Options()) turns.push_back(option->value);
    EXPECT_EQ(turns, (std::vector<int32_t>{5, 10, 15, 20, 25}));
    XButtonsBlock* buttons = dialog->GetButtons();
    // The button row starts where the dialog ends, so it lies outside the dialog's own height of
    // 180.
    EXPECT_EQ(buttons->rect.top, dialog->rect.bottom);
    EXPECT_EQ(buttons->rect.left - dialog->rect.left, (450 - buttons->GetWidth()) / 2);
    // The new size alone does not move the dialog; OnScreenResize centres it again, at (1024 -
    // 450) / 2 = 287 and (768 - 180) / 2 = 294.
    SetScreenSize(1024, 768);
    dialog->OnScreenResize();
    EXPECT_EQ(dialog->rect.left, (1024 - 450) / 2);
    EXPECT_EQ(dialog->rect.top, (768 - 180) / 2);
    dialog->Destroy();
}

TEST_F(DeathMatchOptionsTest, OkCancelAndEscThroughThePanel) {
    SetSettingInt("misc", "menu", 4);
    SetSettingInt("misc", "AILevel", 1);
    // Written before the panel is created, so that the panel finds it. Its SetAllies lines fill
    // row 1, the row that level 1 selects, for densities 1 and 3.
    folders.WriteScript("net", "ridavezu_dm.scl",
                        fetest::ScriptSpec("Duel", 1).Type(2).Extra("SetAllies(1, 1, 1, 0, 0, 1, 0, 0)\n"
                                                                    "SetAllies(1, 3, 1, 1, 0, 1, 1, 0)\n"));
    auto* panel = new XScenarioCtrl(4);
    root->AddChild(panel, false);
    panel->SetButtons(XCallback<>(), XCallback<>());
    XDeathMatchOptions* dialog = panel->GetPreparedOptions();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Offered(dialog), (std::vector<int32_t>{1, 3}));
    XButtonsBlock* buttons = dialog->GetButtons();

    // OK untouched: the preselected density and 10 turns.
    Click(buttons->GetButton(0)->button);
    // The click is scripted ahead of this call, because the showing runs a modal loop that returns
    // only once some input closes it. The later showings follow the same order.
    panel->ShowDeathMatchOptions();
    EXPECT_EQ(panel->GetDensity(), 3);
    EXPECT_EQ(panel->GetRevenueTurns(), 10);

    // Choices changed, then Cancel, then Esc: the panel keeps what OK gave it.
    dialog->GetDensityBox()->CheckIndex(0);
    dialog->GetRevenueBox()->CheckIndex(4);
    // At this point density 1 and 25 turns are checked in the dialog, and neither Cancel nor Esc
    // may pass them on.
    Click(buttons->GetButton(1)->button);
    panel->ShowDeathMatchOptions();
    Press(plat::kScanEscape, true);
    Press(plat::kScanEscape, false);
    panel->ShowDeathMatchOptions();
    EXPECT_EQ(panel->GetDensity(), 3);
    EXPECT_EQ(panel->GetRevenueTurns(), 10);
    EXPECT_EQ(unanswered, 0) << "every showing was closed by its key or button";

    // Shown again with the last choices; Enter confirms them.
    EXPECT_EQ(panel->GetPreparedOptions(), dialog);
    // Cancelling does not reset the boxes: the dialog still shows 1 and 25 while the panel holds 3
    // and 10.
    EXPECT_EQ(Checked(dialog->GetDensityBox()), 1);
    EXPECT_EQ(Checked(dialog->GetRevenueBox()), 25);
    Press(plat::kScanReturn, true);
    Press(plat::kScanReturn, false);
    panel->ShowDeathMatchOptions();
    EXPECT_EQ(panel->GetDensity(), 1);
    EXPECT_EQ(panel->GetRevenueTurns(), 25);
    EXPECT_EQ(dialog->parent, nullptr) << "closed, kept by the panel";
    panel->RemoveFromParent();
}

TEST_F(DeathMatchOptionsTest, EmptyDensityBoxReportsNotChosen) {
    SetSettingInt("misc", "menu", 4);
    SetSettingInt("misc", "AILevel", 0);
    XDeathMatchOptions* dialog = Dialog();
    EXPECT_TRUE(Offered(dialog).empty());
    dialog->OnOk();
    ASSERT_EQ(reports.size(), 1u);
    // With no density to check, OK reports -1 in its place; the turns still carry the default of
    // 10.
    EXPECT_EQ(reports[0], (std::pair<int32_t, int32_t>{-1, 10}));
    dialog->OnCancel();
    EXPECT_EQ(reports.size(), 1u) << "cancel reports nothing";
    dialog->Destroy();
}

}  // namespace
