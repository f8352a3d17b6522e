// The screen's requests to its panels on behalf of the views and the game start, and what the
// panels ask of the screen, answered by a link object made with the records block and given to
// the panels the screen makes.
#include "ingame/clicks/click_panels.h"
#include "ingame/clicks/clicks_room.h"
#include "ingame/game_main.h"
#include "ingame/front_end_link.h"
#include "ingame/hud/hud_panels.h"
#include "ingame/hud/hud_panels_screen.h"
#include "ingame/phases/phases_room.h"
#include "ingame/pipeline/pipeline_room.h"
#include "ingame/saves/saves_room.h"
#include "ingame/screen_mode.h"
#include "model/game_data.h"
#include "ui/controls/dialogs/help_message_ctrl.h"
#include "ui/window_tree.h"

void XGameMain::SetMinimapMapName(const std::string& mapName) { hud->SetMinimapMapName(mapName); }

void XGameMain::SetMinimapMarks(const std::vector<int32_t>& countryIds) { hud->SetMinimapMarks(countryIds); }

int32_t XGameMain::GetChooserCountry() const { return hud->ChooserCountry(); }

// Renews the chooser and the combat panels as a pair. The phases room asks for this through its
// link, which also offers the swap of the two games.
void XGameMain::RenewChooserAndPanels() {
    hud->RenewChooser();
    hud->RenewCombatPanels();
}

void XGameMain::ApplyQuickMenuLayout() {
    // Does nothing when no front end is registered or when it has no quick menu; the null test has
    // to come first.
    if (XFrontEndLink* front = GetFrontEndLink(); front && front->HasQuickMenu()) front->ApplyQuickMenuLayout();
}

// Places the panel by its lower edge. On a screen 768 high, a panel 60 high with a bottomGap of 20
// gets its top at 768 - 60 - 20 = 688. Without a hint panel nothing happens, and none is created
// for the purpose.
void XGameMain::PlaceHelpMessage(int32_t maxWidth, int32_t x, int32_t bottomGap) {
    XHelpMessageCtrl* hints = clicksRoom.HintPanel();
    if (!hints) return;
    // The width is set before the height is read, so that a height changed by the new width is the
    // one used for the position.
    hints->SetMaxWidth(maxWidth);
    const int32_t height = hints->rect.bottom - hints->rect.top;
    hints->MoveTo(x, GetScreenSize().height - height - bottomGap);
}

void XGameMain::RefreshReplayBar() {
    // After a skip the bar of a replay stands in its full form at the stored speed; an observer's
    // game has none.
    if (!game || (game->GetModeFlags() & kModeObserving)) return;
    // Attached only when not already shown, so repeated calls do not attach the bar again. The
    // pause-only form is then lifted before the speed is reapplied.
    if (!hud->IsCombatSpeedShown()) hud->AttachCombatSpeed(this);
    hud->SetCombatSpeedPauseOnly(false);
    hud->ReapplyCombatSpeed();
}

// ---- What the panels ask of the screen ----------------------------------------------------------

class XGameMain::XHudPanelsLink final : public XHudPanelsScreen {
public:
    explicit XHudPanelsLink(XGameMain& screen) : screen_(screen) {}

    // Null while the screen has no game, so the panels have to test it.
    XGameData* Game() const override { return screen_.GetGame(); }
    XWin& Window() override { return screen_; }

    int ShowStatistics() override { return screen_.ShowStatistics(); }
    int OpenQuickMenu() override { return screen_.OpenQuickMenu(); }
    void OnRewindButton() override { screen_.OnRewindButton(); }
    void OnUndoButton() override { screen_.OnUndoButton(); }
    int EndGuerillaPhase() override { return screen_.EndGuerillaPhase(); }
    int OnEndCombat() override { return screen_.OnEndCombat(); }
    int EndDisclosePhase() override { return screen_.EndDisclosePhase(); }
    int EndDeploymentPhase() override { return screen_.EndDeploymentPhase(); }
    // Goes straight to the end-of-turn part, whereas the phase buttons above pass through the
    // screen's handlers.
    int EndTurnAgain() override { return screen_.phasesRoom.EndOfTurn().EndTurnAgain(); }
    void SkipMovement() override { screen_.onSkipMovement(); }

    int32_t SelectedUnit() const override { return screen_.clicksRoom.SelectedUnit(); }
    void ClearSelection() override { screen_.ClearSelection(); }
    bool IsPlaybackPaused() const override { return screen_.Pipeline().IsPaused(); }
    // Writes the same pipeline state that IsPlaybackPaused reads, so the panel needs no flag of
    // its own.
    void SetPlaybackPaused(bool paused) override { screen_.Pipeline().SetPaused(paused); }
    void RestartReplay() override {
        // A copy of the path is kept for the whole call, so the load can change what the saves
        // room holds without altering its own argument.
        const std::string path = screen_.Saves().ReplayPath();
        screen_.LoadReplay(path, false, 0, 0);
    }
    void ExitToMenu() override { screen_.ExitToMenu(); }
    // Despite the name this runs the full handling of a player's choice in the clicks room, not a
    // plain store of the index.
    int SetChosenWeapon(int32_t index) override { return screen_.clicksRoom.Selection().OnWeaponChosen(index); }
    int OnPassengerChosen(int32_t unitId) override { return screen_.clicksRoom.Selection().OnPassengerChosen(unitId); }

    bool BothSidesMode() const override { return screen_.screenMode.bothSidesMode != 0; }
    int32_t HighlightSetupHexes(int32_t countryId, int32_t unitType, bool show) override {
        return screen_.HighlightSetupHexes(countryId, unitType, show);
    }
    void ClearHoverMarks() override { screen_.ClearHoverMarks(); }
    // Handled as a setup click on that hex, so a placement started from a panel obeys the same
    // rules as one made on the map.
    int SetUpAt(int32_t column, int32_t row) override { return screen_.clicksRoom.Orders().OnSetupClick(column, row); }
    void ClearMoveRange() override { screen_.ClearMoveRange(); }
    void ShowUnitTypeInfo(int32_t type) override { GetClickPanels().ShowUnitTypeInfo(type); }
    // A null unit is the request to hide the panel; there is no separate call for it.
    void HideUnitInfo() override { GetClickPanels().ShowUnitInfo(nullptr); }
    // The leading :: is needed: without it the name would resolve to this member, which would call
    // itself without end.
    void ShowUnitHelp(int32_t type) override { ::ShowUnitHelp(type); }

private:
    XGameMain& screen_;
};

std::unique_ptr<XHudPanelsScreen> XGameMain::MakeHudPanelsLink(XGameMain& screen) {
    return std::make_unique<XHudPanelsLink>(screen);
}
