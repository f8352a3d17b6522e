#pragma once
// What the clicks room (the selection, the map clicks, the hover, the hints, the threat view and
// the distance tool) needs of the in-game screen, and nothing more: its game and window, whether it
// takes a click now, the commands and view events a click issues, and the handlers of the screen
// and its other rooms a click calls (the undo, the end of a phase, the country views). The
// screen's handlers that tests override as seams (the selection, the move range, the tests of a
// unit's fire, the tips) are asked through it too, so that an override sees the room's calls.
#include <cstdint>
#include <string>

#include "model/commands/basic_cmd.h"
#include "model/links/view_event.h"

class XGameData;
class XHudPanels;
class XUnit;
class XWin;

class XClickScreen {
public:
    virtual ~XClickScreen() = default;

    // ---- The game and the screen ----------------------------------------------------------------
    // The running game; null when none (a modal wait may have left it meanwhile).
    virtual XGameData* Game() const = 0;
    // The screen's window: held while modal panels and tips run frames, the parent of the hover's
    // labels, the owner of the cursor.
    virtual XWin& Window() = 0;
    virtual bool InWatchMode() const = 0;
    // [Misc] ShowAI as the screen read it at its start: the hover shows its coordinates.
    virtual bool ShowsDeveloperLabels() const = 0;
    // A click is refused meanwhile: an undo runs, the game is decided, or a camera flight of the
    // playback runs.
    virtual bool IsClickHeldBack() const = 0;
    // The running game differs from its last save.
    virtual void MarkGameChanged() = 0;
    // The playback stands paused (a camera flight then does not hold input back).
    virtual bool IsPlaybackPaused() const = 0;
    // A camera flight of the playback runs (the hints wait for it).
    virtual bool IsCameraFlightRunning() const = 0;
    // The unit was selected: the end of the phase no longer warns that it was forgotten.
    virtual void NoteUnitSelected(int32_t unitId) = 0;

    // ---- Commands and the 3D view ----------------------------------------------------------------
    virtual void AddCommand(XBasicCmdPtr cmd) = 0;
    virtual void ShowEvent(const XViewEvent& ev) = 0;
    // The view room sends the camera to the country; with wait, frames run until it arrives.
    virtual void FocusCountry(int32_t countryId, bool wait) = 0;

    // ---- The screen's seams over the room's own handlers ------------------------------------------
    virtual void SelectUnit(int32_t unitId, int32_t flag) = 0;
    virtual void ClearMoveRange() = 0;
    // The hover's threat marks go (a bomb target among them gets its mark back).
    virtual void ClearHoverMarks() = 0;
    virtual bool CanFireThisPhase(const XUnit& unit, bool allowImplicit, bool ignoreCarrier) = 0;
    virtual int32_t HighlightSetupHexes(int32_t countryId, int32_t unitType, bool show) = 0;
    virtual bool DisclosedMoneySpent() = 0;
    // The tip's answer; 0 in watch mode or while the screen is off the window tree.
    virtual int32_t ShowTip(int32_t tipId, const std::wstring& text, const std::wstring& moreText) = 0;

    // ---- The selection's end (the phase display's handler) ---------------------------------------
    virtual void ClearSelection() = 0;

    // ---- Countries, the panels and the new-unit chooser --------------------------------------------
    // The panels around the battlefield (the unit panel, the chooser, the country panel).
    virtual XHudPanels& Panels() = 0;
    // The chooser's chosen country, 0 none.
    virtual int32_t ChooserCountry() const = 0;
    // The chooser shown or hidden with the hint panel laid out beside it or without it.
    virtual void ShowNewUnitChooser() = 0;
    virtual void HideNewUnitChooser() = 0;
    // The countries with money marked on the minimap (none are marked outside the purchase
    // phases).
    virtual void MarkPurchaseCountries() = 0;
    // Points the new-unit chooser at a country (0 closes it).
    virtual void SelectCountry(int32_t countryId, int32_t flag) = 0;
    virtual void RefreshMoneyMarkers() = 0;
    virtual void RefreshCountryOwners() = 0;

    // ---- The undo and the end of the placement phases --------------------------------------------
    virtual int UndoUnit(int32_t unitId) = 0;
    // The unit's shot with the weapon (-1 every shot) taken back, interactively.
    virtual int UndoFire(int32_t unitId, int32_t weapon) = 0;
    virtual void OnRewindButton() = 0;
    virtual int EndGuerillaPhase() = 0;
    virtual int EndDisclosePhase() = 0;
    virtual int EndDeploymentPhase() = 0;
};
