// The right panel's end-phase button ends the phase through the screen's phase flow: the handler
// of the game's phase runs, and the button comes back when the phase goes on.
#include <gtest/gtest.h>

#include "ingame/hud/right_panel/right_panel_ctrl.h"
#include "ingame/hud/tolv_hud_panels.h"
#include "ingame/tests/phase_flow_test_support.h"
#include "ui/controls/buttons/local_button.h"

namespace {

class EndPhaseButtonTest : public flowtest::FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        screen->SetHud(std::make_unique<XTolvHudPanels>(screen->PanelsScreen()));
    }
    XRightPanelCtrl& Panel() { return *static_cast<XTolvHudPanels&>(screen->Hud()).RightPanel(); }
    int32_t Requested() {
        auto* p = dynamic_cast<XEndPhaseCmd*>(Game().GetMainHistory().GetCurrent());
        return p && p->PhaseLeft() == 0 ? p->PhaseEntered() : 0;
    }
};

TEST_F(EndPhaseButtonTest, EachPhaseEndsThroughItsHandler) {
    const struct {
        int32_t phase;
        bool disclosuresDone;
        int32_t requested;
        bool buttonBack;
    } cases[] = {
        {kPhaseGuerilla, true, kPhaseCombat, false},
        {kPhaseCombat, true, kPhaseDeployment, false},
        {kPhaseDeployment, true, kPhaseDisclose, false},
        {kPhaseDisclose, true, kPhaseEndTurn, false},
        // Refused: the phase goes on and the button is enabled again.
        {kPhaseDisclose, false, 0, true},
    };
    // Gamma is a secret ally; the scenario may oblige its disclosure.
    Country(3).allianceSide = 1;
    for (const auto& c : cases) {
        Game().SetPhase(c.phase);
        Game().SetScenarioRules(std::make_unique<flowtest::FirstDiscloseRules>(1, !c.disclosuresDone));
        Panel().EnableEndPhaseButton();
        Panel().OnEndPhase();
        EXPECT_EQ(Requested(), c.requested) << c.phase;
        EXPECT_EQ(Panel().GetButton(XRightPanelCtrl::kEndPhaseButton)->state != XLocalButton::kDisabled,
                  c.buttonBack)
            << c.phase;
        if (c.requested) Game().GetMainHistory().DropCurrent();
    }
    // A turn waits to be shown: the button skips its display and applies it at once.
    Game().SetPhase(kPhaseShowMovement);
    playbacktest::ProbeCmd::applied = 0;
    Game().GetMainHistory().Append(std::make_unique<playbacktest::ProbeCmd>(1000));
    Panel().OnEndPhase();
    EXPECT_EQ(log.Count("onSkipMovement begin"), 1);
    EXPECT_EQ(playbacktest::ProbeCmd::applied, 1);
}

}  // namespace
