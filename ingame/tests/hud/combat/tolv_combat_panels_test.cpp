// The combat controls behind the screen's HUD interface: the weapon choice and the passengers panel
// run in the engine's nested loop and report to the screen (SetChosenWeapon, OnPassengerChosen),
// and the playback bar follows the screen's refresh (shown in the movement display with the stored
// speed, time scale 1 outside it) and its paused flag.
#include <gtest/gtest.h>

#include "core/base/engine_time.h"
#include "core/base/user_data/settings.h"
#include "core/engine/frame_timer.h"
#include "ingame/clicks/clicks_room.h"
#include "ingame/hud/combat/choose_fire_ctrl.h"
#include "ingame/hud/combat/combat_speed_ctrl.h"
#include "ingame/hud/combat/fire_button.h"
#include "ingame/hud/combat/passangers_info_ctrl.h"
#include "ingame/hud/combat/select_desant_button.h"
#include "ingame/hud/room/hud_room.h"
#include "ingame/hud/tolv_hud_panels.h"
#include "ingame/pipeline/pipeline_room.h"
#include "ingame/tests/ingame_test_support.h"
#include "model/game_data.h"
#include "model/game_phases.h"
#include "model/tests/game_test_support.h"
#include "model/tests/history_records.h"
#include "ui/controls/buttons/buttons_block.h"

using ingametest::ScreenFixture;

namespace {

class TolvCombatPanelsTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        savedScale_ = gTimeScale;
        gametest::InstallUnitTypes();
        InstallTolvHudPanels();
        screen = NewScreen();
        screen->SetGame(BareGame(0, kPhaseCombat));
        gametest::SetUpBoard(*screen->GetGame(), 12, 12, 1);
    }
    void TearDown() override {
        SetHudPanelsFactory(nullptr);
        ResetUnitDescs();
        ScreenFixture::TearDown();
        SetTimeScale(savedScale_, 0.0f);
    }
    XTolvHudPanels& Panels() { return static_cast<XTolvHudPanels&>(screen->Hud()); }
    XUnit* Unit(int32_t type, int32_t id, XPOS at, int32_t side) {
        XUnit* unit = gametest::AddUnit(*screen->GetGame(), type, id, at);
        unit->side = side;
        unit->movesLeft = unit->type.MP;
        return unit;
    }
    static void ClickButton(XWin* button) {
        button->OnLButtonDown(XPoint{});
        button->OnLButtonUp(XPoint{});
    }

    ingametest::RecordingScreen* screen = nullptr;
    float savedScale_ = 1.0f;
};

}  // namespace

TEST_F(TolvCombatPanelsTest, TheWeaponChoiceRunsUntilAChoiceAndTellsTheScreen) {
    XUnit* unit = Unit(1, 7, XPOS(2, 2), 1);
    XChooseFireCtrl* choice = Panels().WeaponChoice();
    ASSERT_NE(choice, nullptr);
    screen->Clicks().SetChosenWeapon(-1);
    bool shownWhileRunning = false;
    script = [&](int frame) {
        if (frame != 3) return;
        shownWhileRunning = Panels().IsWeaponChoiceShown();
        ClickButton(choice->GetButton(1));
    };
    Panels().RunWeaponChoice(unit);
    EXPECT_TRUE(shownWhileRunning);
    EXPECT_EQ(screen->Clicks().ChosenWeapon(), 1);
    EXPECT_FALSE(Panels().IsWeaponChoiceShown());
    EXPECT_LT(frames, 10) << "the loop ended with the choice";

    // A weapon that has fired reports its index all the same.
    gametest::RecordFire(screen->GetGame()->GetMainHistory(), 7, 4100, 1);
    screen->Clicks().SetChosenWeapon(-1);
    frames = 0;
    script = [&](int frame) {
        if (frame == 3) ClickButton(choice->GetButton(1));
    };
    Panels().RunWeaponChoice(unit);
    EXPECT_TRUE(choice->GetButton(1)->IsFired());
    EXPECT_EQ(screen->Clicks().ChosenWeapon(), 1);

    // A press outside: seen when the panel is drawn, the loop ends on its next tick, nothing chosen.
    screen->Clicks().SetChosenWeapon(-1);
    script = [&](int frame) {
        if (frame == 12) {
            engine->inputSystem().cursorMoved(790, 590);
            Button(1, true);
            Frame();
            choice->Draw();
            Button(1, false);
        }
    };
    Panels().RunWeaponChoice(unit);
    EXPECT_EQ(screen->Clicks().ChosenWeapon(), -1);
    EXPECT_FALSE(Panels().IsWeaponChoiceShown());

    // A new game: a fresh weapon choice, the same passengers panel.
    XPassangersInfoCtrl* passengers = Panels().Passengers();
    screen->RenewChooserAndPanels();
    EXPECT_NE(Panels().WeaponChoice(), choice);
    EXPECT_EQ(Panels().Passengers(), passengers);
}

TEST_F(TolvCombatPanelsTest, ThePassengersPanelRunsOnceAtATimeAndSelectsTheChosenUnit) {
    XUnit* transport = Unit(6, 20, XPOS(4, 4), 1);
    XUnit* rider = gametest::AddCarried(*screen->GetGame(), 0, 21, *transport);
    rider->side = 1;
    XPassangersInfoCtrl* panel = Panels().Passengers();
    bool second = true;
    script = [&](int frame) {
        if (frame != 3) return;
        second = Panels().RunCargoPanel(transport);  // already open: refused
        EXPECT_TRUE(Panels().IsPassengersPanelShown());
        ClickButton(panel->Buttons()[1]);
    };
    EXPECT_TRUE(Panels().RunCargoPanel(transport));
    EXPECT_FALSE(second);
    EXPECT_FALSE(Panels().IsPassengersPanelShown());
    EXPECT_EQ(screen->Clicks().SelectedUnit(), 21);

    // A capital that holds nothing does not open; one that holds a unit does.
    XCountry* country = gametest::AddCountry(*screen->GetGame(), 5, 8, 8, 8, 8, XPOS(8, 8));
    country->capitalOwnerSide = 1;
    XUnit* capital = gametest::AddUnit(*screen->GetGame(), 99, CountryUid(5), XPOS(8, 8), false);
    script = nullptr;
    EXPECT_FALSE(Panels().RunCapitalPanel(5));
    XUnit* bomber = Unit(11, 30, XPOS(6, 6), 1);
    capital->AddCargo(bomber->id);
    script = [&](int frame) {
        if (frame == 20) Panels().DismissPassengers();  // an undo closes it
    };
    EXPECT_TRUE(Panels().RunCapitalPanel(5));
    EXPECT_EQ(panel->SlotCount(), 3);
    EXPECT_FALSE(Panels().IsPassengersPanelShown());

    // The weapon choice closes an open passengers panel first.
    screen->AddChild(panel, true);
    script = [&](int frame) {
        if (frame == 30) ClickButton(Panels().WeaponChoice()->GetButton(0));
    };
    Panels().RunWeaponChoice(transport);
    EXPECT_FALSE(Panels().IsPassengersPanelShown());
    EXPECT_EQ(screen->Clicks().ChosenWeapon(), 0);
}

TEST_F(TolvCombatPanelsTest, TheBarFollowsTheMovementDisplayAndThePausedFlag) {
    SetSettingFloat("misc", "combat_speed", 3.0f);
    screen->SetGame(BareGame(kModeReplay, kPhaseShowMovement));
    // The bar read its speed when the panels were made: make them again.
    InstallTolvHudPanels();
    ingametest::RecordingScreen* second = NewScreen();
    second->SetGame(BareGame(kModeReplay, kPhaseShowMovement));
    auto& panels = static_cast<XTolvHudPanels&>(second->Hud());
    XCombatSpeedCtrl* bar = panels.CombatSpeed();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetSpeed(), 3.0f);

    SetTimeScale(1.0f, 0.0f);
    second->HudRoom().Refresh();
    EXPECT_EQ(bar->parent, second) << "a replay in the movement display shows the bar";
    EXPECT_TRUE(panels.IsCombatSpeedShown());
    EXPECT_EQ(gTimeScale, 3.0f);
    EXPECT_EQ(bar->rect.bottom, 600);

    // Space through the screen pauses and resumes the playback.
    panels.ToggleCombatSpeedPause();
    EXPECT_TRUE(second->Pipeline().IsPaused());
    panels.ResumeCombatSpeed();
    EXPECT_FALSE(second->Pipeline().IsPaused());

    // Leaving the movement display: scale 1 although the stored speed is 3.
    second->GetGame()->SetPhase(kPhaseCombat);
    second->HudRoom().Refresh();
    EXPECT_EQ(bar->parent, nullptr);
    EXPECT_EQ(gTimeScale, 1.0f);
    second->GetGame()->SetPhase(kPhaseShowMovement);
    second->HudRoom().Refresh();
    EXPECT_EQ(gTimeScale, 3.0f);

    panels.ShowCombatSpeedReplayEnd();
    EXPECT_TRUE(second->Pipeline().IsPaused());
    EXPECT_TRUE(bar->IsReplayEnd());
    second->HudRoom().Refresh();
    EXPECT_TRUE(bar->IsReplayEnd()) << "the refresh keeps the end of the replay";

    panels.ResetCombatSpeed();
    EXPECT_EQ(gTimeScale, 1.0f);
    panels.SetCombatSpeedPauseEnabled(false);
    panels.HideCombatSpeed();
    EXPECT_FALSE(panels.IsCombatSpeedShown());
}

TEST_F(TolvCombatPanelsTest, ThePanelsRightClickDeselectsAndHoverFillsTheUnitPanel) {
    XUnit* transport = Unit(6, 20, XPOS(4, 4), 1);
    XPassangersInfoCtrl* panel = Panels().Passengers();
    screen->AddChild(panel, true);
    panel->ShowTransport(transport);
    screen->Clicks().SetSelectedUnit(20);
    screen->Clicks().SetChosenWeapon(1);
    panel->OnSlotHover(20);
    panel->OnSlotClick(static_cast<int32_t>(0x80000014u));
    EXPECT_EQ(screen->Clicks().SelectedUnit(), 0);
    EXPECT_EQ(screen->Clicks().ChosenWeapon(), -1);
    EXPECT_EQ(panel->parent, nullptr);
}
