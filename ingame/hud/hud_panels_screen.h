#pragma once
// What the HUD's panels (the right panel, the combat controls, the minimap and the new-unit
// chooser) ask of the in-game screen around them: its game and window, the actions of the right
// panel's buttons, the combat controls' selection, pause and replay, the weapon and passenger
// choices, and the chooser's set-up marks. The screen answers it with a link object and gives it
// to the panels it makes.
#include <cstdint>

class XGameData;
class XWin;

class XHudPanelsScreen {
public:
    virtual ~XHudPanelsScreen() = default;

    // ---- The game and the window ------------------------------------------------------------------
    // The running game; null while none is loaded.
    virtual XGameData* Game() const = 0;
    // The panels that run modally are shown as children of the screen's window.
    virtual XWin& Window() = 0;

    // ---- The right panel's buttons ------------------------------------------------------------------
    virtual int ShowStatistics() = 0;
    virtual int OpenQuickMenu() = 0;
    virtual void OnRewindButton() = 0;
    virtual void OnUndoButton() = 0;
    // The end-phase button, by phase (see XRightPanelHost).
    virtual int EndGuerillaPhase() = 0;
    virtual int OnEndCombat() = 0;
    virtual int EndDisclosePhase() = 0;
    virtual int EndDeploymentPhase() = 0;
    virtual int EndTurnAgain() = 0;
    virtual void SkipMovement() = 0;

    // ---- The combat controls ------------------------------------------------------------------------
    // The selected unit's id, 0 none.
    virtual int32_t SelectedUnit() const = 0;
    virtual void ClearSelection() = 0;
    virtual bool IsPlaybackPaused() const = 0;
    virtual void SetPlaybackPaused(bool paused) = 0;
    // The replay shown is loaded again from its start.
    virtual void RestartReplay() = 0;
    virtual void ExitToMenu() = 0;
    // The weapon-choice and passengers panels' choices.
    virtual int SetChosenWeapon(int32_t index) = 0;
    virtual int OnPassengerChosen(int32_t unitId) = 0;

    // ---- The new-unit chooser -----------------------------------------------------------------------
    // The developer switch by which one player plays both sides.
    virtual bool BothSidesMode() const = 0;
    // The hexes of the country where the type can be set up now; with show they are marked.
    virtual int32_t HighlightSetupHexes(int32_t countryId, int32_t unitType, bool show) = 0;
    virtual void ClearHoverMarks() = 0;
    // A set-up click on the hex.
    virtual int SetUpAt(int32_t column, int32_t row) = 0;
    virtual void ClearMoveRange() = 0;
    // The right panel shows the card of the type the chooser points at, or no unit card.
    virtual void ShowUnitTypeInfo(int32_t type) = 0;
    virtual void HideUnitInfo() = 0;
    // The help window on the type's page, run modally.
    virtual void ShowUnitHelp(int32_t type) = 0;
};
