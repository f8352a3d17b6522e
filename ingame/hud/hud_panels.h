#pragma once
// The HUD panels the in-game screen drives every frame: the right panel (its mode and its end
// phase, undo and rewind buttons), the minimap, the new-unit chooser and the combat speed control.
// The game installs its real panels (tolv_hud_panels.h); without them the screen holds this plain
// set, which keeps the states it is given so that the screen's rules can be read back.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class XUnit;
class XWin;

class XHudPanels {
public:
    virtual ~XHudPanels() = default;

    // ---- Right panel and minimap ----------------------------------------------------------------
    virtual void SetRightPanelMode(int32_t mode) { rightPanelMode = mode; }
    virtual int32_t GetRightPanelMode() const { return rightPanelMode; }
    // Puts the minimap and the right panel on the screen, or takes them off.
    virtual void AttachPanels(XWin* /*screen*/, bool attach) { panelsAttached = attach; }
    virtual bool IsRightPanelShown() const { return panelsAttached; }
    virtual void SetUndoEnabled(bool on) { undoEnabled = on; }
    virtual void SetRewindEnabled(bool on) { rewindEnabled = on; }
    virtual void SetEndPhaseEnabled(bool on) { endPhaseEnabled = on; }
    virtual bool IsUndoEnabled() const { return undoEnabled; }
    virtual bool IsRewindEnabled() const { return rewindEnabled; }
    virtual bool IsEndPhaseEnabled() const { return endPhaseEnabled; }
    // The right panel's end-phase action.
    virtual void OnEndPhase() {}
    // The right panel's phase title follows the game's phase.
    virtual void UpdatePhaseTitle() { ++phaseTitleUpdates; }
    // Developer key: the right panel alone off the screen, or back with a new layout.
    virtual void ToggleRightPanel(XWin* /*screen*/) { panelsAttached = !panelsAttached; }
    // The minimap's other display mode.
    virtual void ToggleMinimapZoom() {}
    // Developer key: the minimap off the screen.
    virtual void DetachMinimap() {}
    // The minimap's width and height while it is on the screen; 0 otherwise.
    virtual int32_t MinimapWidth() const { return 0; }
    virtual int32_t MinimapHeight() const { return 0; }

    // ---- Minimap and new-unit chooser -----------------------------------------------------------
    // The minimap redraws its countries before its next frame.
    virtual void InvalidateMinimap() {}
    virtual void SetMinimapMapName(const std::string& /*mapName*/) {}
    // The countries the minimap marks (an empty list clears them).
    virtual void SetMinimapMarks(const std::vector<int32_t>& /*countryIds*/) {}
    // A fresh chooser in place of the old one (a new game), taken off the screen.
    virtual void RenewChooser() {}
    virtual void HideChooser() {}
    // The chooser's country, 0 none.
    virtual int32_t ChooserCountry() const { return chooserCountry; }

    // ---- Combat speed control -------------------------------------------------------------------
    virtual bool IsCombatSpeedShown() const { return combatSpeedShown; }
    // Hiding puts the time scale back to 1.
    virtual void HideCombatSpeed() { combatSpeedShown = false; }
    virtual void AttachCombatSpeed(XWin* /*screen*/) { combatSpeedShown = true; }
    virtual void ReapplyCombatSpeed() {}
    virtual void SetCombatSpeedPauseOnly(bool on) { pauseOnly = on; }
    virtual void SetCombatSpeedPauseEnabled(bool on) { pauseEnabled = on; }
    // Space while the control is shown: pause or go on.
    virtual void ToggleCombatSpeedPause() {}
    // Time scale 1 with "x 1" marked (a game starts); the stored speed stays.
    virtual void ResetCombatSpeed() {}
    // The control's resume: the screen's paused flag clears (dialogs closing, received turns).
    virtual void ResumeCombatSpeed() { ++combatSpeedResumes; }
    // A replay file has been played to its end: restart or leave.
    virtual void ShowCombatSpeedReplayEnd() {}

    // ---- Weapon choice and passengers panel -----------------------------------------------------
    // A fresh weapon choice; a passengers panel when there is none (a new game).
    virtual void RenewCombatPanels() {}
    // Runs the weapon choice for the unit until it closes; the choice reaches the screen through
    // its SetChosenWeapon (nothing chosen leaves it as it was).
    virtual void RunWeaponChoice(XUnit* /*unit*/) {}
    virtual bool IsWeaponChoiceShown() const { return false; }
    virtual void CloseWeaponChoice() {}
    // Run the passengers panel for a carrier or a capital until it closes; false when it was
    // already open (or the capital holds nothing). A chosen unit reaches the screen through its
    // OnPassengerChosen.
    virtual bool RunCargoPanel(XUnit* /*carrier*/) { return false; }
    virtual bool RunCapitalPanel(int32_t /*countryId*/) { return false; }
    virtual bool IsPassengersPanelShown() const { return false; }
    virtual void DismissPassengers() {}

    // ---- The chooser's country and the right panel around a phase --------------------------------
    // Points the chooser at a country for the phase and refreshes its unit lists.
    virtual void SetChooserCountry(int32_t phase, int32_t countryId) {
        chooserPhase = phase;
        chooserCountry = countryId;
    }
    // Adds the chooser to the screen and focuses it.
    virtual void ShowChooser(XWin* /*screen*/) { chooserShown = true; }
    // The chooser's chosen unit type; 43 none.
    virtual int32_t ChooserUnitType() const { return chooserUnitType; }
    // The country panel shows the money of the phase (0 none).
    virtual void ShowCountryPanelPhase(int32_t phase) { countryPanelPhase = phase; }
    // The right panel shows no unit and is laid out again.
    virtual void ShowNoUnit() { ++noUnitShown; }

    int32_t chooserPhase = 0;
    int32_t chooserCountry = 0;
    bool chooserShown = false;
    int32_t chooserUnitType = 43;
    int32_t countryPanelPhase = -1;
    int32_t noUnitShown = 0;

    int32_t rightPanelMode = 0;
    bool panelsAttached = false;
    bool undoEnabled = false;
    bool rewindEnabled = false;
    bool endPhaseEnabled = false;
    bool combatSpeedShown = false;
    bool pauseOnly = false;
    bool pauseEnabled = false;
    int32_t phaseTitleUpdates = 0;
    int32_t combatSpeedResumes = 0;
};

class XGameMain;
// What a new in-game screen takes as its panels: the plain set unless the game installed its own.
using XHudPanelsFactory = std::unique_ptr<XHudPanels> (*)(XGameMain& screen);
void SetHudPanelsFactory(XHudPanelsFactory factory);
std::unique_ptr<XHudPanels> MakeHudPanels(XGameMain& screen);
