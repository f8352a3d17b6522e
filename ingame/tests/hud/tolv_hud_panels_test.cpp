/*
 * Runs the real HUD panels behind a recording screen and checks what the screen's requests do to
 * them. The fixture installs the panels' factory, creates a screen and reaches the panels through
 * that screen's HUD. The tests call the panels directly or go through the screen, then read
 * parents, positions, modes and button states back from the controls.
 */
#include "ingame/hud/tolv_hud_panels.h"

#include <gtest/gtest.h>

#include "ingame/hud/minimap/small_map.h"
#include "ingame/hud/right_panel/right_panel_ctrl.h"
#include "ingame/hud/room/hud_room.h"
#include "ingame/hud/tolv_select_new_unit_ctrl.h"
#include "ingame/tests/ingame_test_support.h"
#include "model/game_data.h"
#include "ui/controls/buttons/local_button.h"

using ingametest::ScreenFixture;

namespace {

class TolvHudPanelsTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // Must come before NewScreen: Panels() casts the screen's HUD with an unchecked
        // static_cast, so the HUD has to be built as XTolvHudPanels.
        InstallTolvHudPanels();
        screen = NewScreen();
    }
    void TearDown() override {
        // The factory outlives one test, so it is cleared before the next fixture sets up.
        SetHudPanelsFactory(nullptr);
        ScreenFixture::TearDown();
    }
    XTolvHudPanels& Panels() { return static_cast<XTolvHudPanels&>(screen->Hud()); }
    bool ButtonEnabled(int32_t button) {
        return Panels().RightPanel()->GetButton(button)->state != XLocalButton::kDisabled;
    }

    ingametest::RecordingScreen* screen = nullptr;
};

}  // namespace

TEST_F(TolvHudPanelsTest, TheScreensRequestsReachTheRealPanels) {
    XTolvHudPanels& panels = Panels();
    ASSERT_NE(panels.RightPanel(), nullptr);
    panels.AttachPanels(screen, true);
    EXPECT_EQ(panels.RightPanel()->parent, screen);
    EXPECT_EQ(panels.Minimap()->parent, screen);
    EXPECT_TRUE(panels.IsRightPanelShown());
    EXPECT_GT(panels.MinimapWidth(), 0);

    panels.SetRightPanelMode(4);
    EXPECT_EQ(panels.RightPanel()->GetMode(), 4);
    EXPECT_EQ(panels.GetRightPanelMode(), 4);
    // On first, then off, so that a setter which ignores its argument fails one of the two rounds.
    for (bool on : {true, false}) {
        panels.SetUndoEnabled(on);
        panels.SetRewindEnabled(on);
        panels.SetEndPhaseEnabled(on);
        EXPECT_EQ(ButtonEnabled(XRightPanelCtrl::kUndoButton), on);
        EXPECT_EQ(ButtonEnabled(XRightPanelCtrl::kRewindButton), on);
        EXPECT_EQ(ButtonEnabled(XRightPanelCtrl::kEndPhaseButton), on);
        EXPECT_EQ(panels.IsUndoEnabled(), on);
    }

    // The developer key takes the panel off, then brings a new one back with the same states.
    panels.SetUndoEnabled(true);
    // The loop ended with all three buttons off and undo alone was turned on again; both it and
    // mode 4 must survive the two toggles.
    panels.ToggleRightPanel(screen);
    EXPECT_FALSE(panels.IsRightPanelShown());
    panels.ToggleRightPanel(screen);
    EXPECT_TRUE(panels.IsRightPanelShown());
    EXPECT_EQ(panels.RightPanel()->GetMode(), 4);
    EXPECT_TRUE(ButtonEnabled(XRightPanelCtrl::kUndoButton));

    panels.DetachMinimap();
    EXPECT_EQ(panels.MinimapWidth(), 0);
    panels.AttachPanels(screen, false);
    EXPECT_FALSE(panels.IsRightPanelShown());
}

// The screen attaches its panels on every tick: the minimap is laid out only when it comes onto the
// screen (its layout would redraw its static layers every frame).
TEST_F(TolvHudPanelsTest, TheMinimapIsLaidOutOnlyWhenItComesOntoTheScreen) {
    XTolvHudPanels& panels = Panels();
    panels.AttachPanels(screen, true);
    XSmallMap* minimap = panels.Minimap();
    const XRect laidOut = minimap->rect;
    // Shifted by -40 and +30, the minimap sits where no layout put it, so a repeated layout would
    // show as a jump back.
    minimap->MoveTo(laidOut.left - 40, laidOut.top + 30);
    const XRect moved = minimap->rect;
    ASSERT_NE(moved.left, laidOut.left);

    panels.AttachPanels(screen, true);
    EXPECT_EQ(minimap->rect.left, moved.left);
    EXPECT_EQ(minimap->rect.top, moved.top);

    panels.AttachPanels(screen, false);
    panels.AttachPanels(screen, true);
    EXPECT_EQ(minimap->rect.left, laidOut.left);
    EXPECT_EQ(minimap->rect.top, laidOut.top);
}

TEST_F(TolvHudPanelsTest, MinimapMarksAndChooserGoThroughTheScreen) {
    screen->SetGame(BareGame(0, 5));
    XGameData* game = screen->GetGame();
    std::vector<int32_t> ids;
    // Stops at two countries; with fewer in the game the later count still holds, since it is
    // ids.size() less the one false id.
    for (int32_t id = 1; id < 255 && ids.size() < 2; ++id)
        if (game->GetCountry(id)) ids.push_back(id);
    ids.push_back(9999);  // not a country: passed over
    screen->SetMinimapMarks(ids);
    EXPECT_EQ(Panels().Minimap()->MarkedCountries().size(), ids.size() - 1);
    screen->SetMinimapMarks({});
    EXPECT_TRUE(Panels().Minimap()->MarkedCountries().empty());

    XTolvSelectNewUnitCtrl* first = Panels().Chooser();
    screen->AddChild(first, true);
    screen->RenewChooserAndPanels();
    // After the renewal the old chooser is only compared by address, never dereferenced.
    EXPECT_NE(Panels().Chooser(), first);
    EXPECT_EQ(Panels().Chooser()->parent, nullptr);
    EXPECT_EQ(screen->GetChooserCountry(), 0);
    // Attached again so that hiding has a parent to clear.
    screen->AddChild(Panels().Chooser(), true);
    screen->HudRoom().HideNewUnitChooser();
    EXPECT_EQ(Panels().Chooser()->parent, nullptr);
}
