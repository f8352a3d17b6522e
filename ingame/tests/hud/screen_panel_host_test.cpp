// The right panel's buttons on a real in-game screen: statistics and quick menu reach the screen,
// and the phase title follows the screen's game. (The undo and rewind buttons are pressed on the
// sample game, where they take a shot and a move back: undo/undo_sample_game_test.cpp.)
#include "ingame/hud/right_panel/screen_panel_host.h"

#include "ingame/hud/right_panel/right_panel_ctrl.h"
#include "ingame/hud/stats/tolv_stats_dialog.h"
#include "ingame/tests/ingame_test_support.h"
#include "ui/controls/buttons/local_button.h"

namespace {

using ingametest::RecordingScreen;
using ingametest::ScreenFixture;

// The phase handlers the phase flow will bring, recorded.
class PhaseHost : public XScreenPanelHost {
public:
    using XScreenPanelHost::XScreenPanelHost;
    int EndGuerillaPhase() override { return Note("end guerilla"); }
    int OnEndCombat() override { return Note("end combat"); }
    int EndDisclosePhase() override { return Note("end disclose"); }
    int EndDeploymentPhase() override { return Note("end deployment"); }
    int EndTurnAgain() override { return 0; }
    void OnSkipMovement() override { Note("skip movement"); }
    int Note(const std::string& what) {
        calls.push_back(what);
        return 1;
    }
    std::vector<std::string> calls;
};

class ScreenPanelHostTest : public ScreenFixture {};

TEST_F(ScreenPanelHostTest, ButtonsReachTheScreen) {
    RecordingScreen* screen = NewScreen();
    screen->SetGame(BareGame(kModeHotSeat, kPhaseCombat));
    // The statistics open as a modal dialog over the screen; the player closes it.
    int statistics = 0;
    script = [&statistics](int) {
        if (auto* dialog = dynamic_cast<XTolvStatsDialog*>(FrontModal())) {
            ++statistics;
            dialog->Close(1);
        }
    };
    PhaseHost host(screen->PanelsScreen());
    auto* panel = new XRightPanelCtrl(&host);
    EXPECT_EQ(host.PanelGame(), screen->GetGame());
    const int32_t buttons[] = {XRightPanelCtrl::kStatsButton, XRightPanelCtrl::kMenuButton};
    for (int32_t b : buttons) {
        XLocalButton* button = panel->GetButton(b);
        button->OnLButtonDown({button->rect.left, button->rect.top});
        button->OnLButtonUp({button->rect.left, button->rect.top});
    }
    EXPECT_EQ(statistics, 1);
    EXPECT_EQ(front.calls, std::vector<std::string>{"quick menu"});
    panel->OnEndPhase();
    EXPECT_EQ(host.calls, std::vector<std::string>{"end combat"});
    panel->UpdatePhaseTitle();
    EXPECT_EQ(panel->PhaseTitle(), GetPhaseTitle(kPhaseCombat));
    panel->Destroy();
}

}  // namespace
