#pragma once
// The HUD panels the in-game screen drives every frame: the right panel (its mode and its end
// phase, undo and rewind buttons), the minimap, the new-unit chooser and the combat speed control.
// The game installs its real panels (tolv_hud_panels.h); without them the screen holds the plain
// set below.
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
    virtual void SetRightPanelMode(int32_t mode) = 0;
    virtual int32_t GetRightPanelMode() const = 0;
    // Puts the minimap and the right panel on the screen, or takes them off.
    virtual void AttachPanels(XWin* screen, bool attach) = 0;
    virtual bool IsRightPanelShown() const = 0;
    virtual void SetUndoEnabled(bool on) = 0;
    virtual void SetRewindEnabled(bool on) = 0;
    virtual void SetEndPhaseEnabled(bool on) = 0;
    virtual bool IsUndoEnabled() const = 0;
    virtual bool IsRewindEnabled() const = 0;
    virtual bool IsEndPhaseEnabled() const = 0;
    // The right panel's end-phase action.
    virtual void OnEndPhase() = 0;
    // The right panel's phase title follows the game's phase.
    virtual void UpdatePhaseTitle() = 0;
    // Developer key: the right panel alone off the screen, or back with a new layout.
    virtual void ToggleRightPanel(XWin* screen) = 0;
    // The minimap's other display mode.
    virtual void ToggleMinimapZoom() = 0;
    // Developer key: the minimap off the screen.
    virtual void DetachMinimap() = 0;
    // The minimap's width and height while it is on the screen; 0 otherwise.
    virtual int32_t MinimapWidth() const = 0;
    virtual int32_t MinimapHeight() const = 0;

    // ---- Minimap and new-unit chooser -----------------------------------------------------------
    // The minimap redraws its countries before its next frame.
    virtual void InvalidateMinimap() = 0;
    virtual void SetMinimapMapName(const std::string& mapName) = 0;
    // The countries the minimap marks (an empty list clears them).
    virtual void SetMinimapMarks(const std::vector<int32_t>& countryIds) = 0;
    // A fresh chooser in place of the old one (a new game), taken off the screen.
    virtual void RenewChooser() = 0;
    virtual void HideChooser() = 0;
    // The chooser's country, 0 none.
    virtual int32_t ChooserCountry() const = 0;

    // ---- Combat speed control -------------------------------------------------------------------
    virtual bool IsCombatSpeedShown() const = 0;
    // Hiding puts the time scale back to 1.
    virtual void HideCombatSpeed() = 0;
    virtual void AttachCombatSpeed(XWin* screen) = 0;
    virtual void ReapplyCombatSpeed() = 0;
    virtual void SetCombatSpeedPauseOnly(bool on) = 0;
    virtual void SetCombatSpeedPauseEnabled(bool on) = 0;
    // Space while the control is shown: pause or go on.
    virtual void ToggleCombatSpeedPause() = 0;
    // Time scale 1 with "x 1" marked (a game starts); the stored speed stays.
    virtual void ResetCombatSpeed() = 0;
    // The control's resume: the screen's paused flag clears (dialogs closing, received turns).
    virtual void ResumeCombatSpeed() = 0;
    // A replay file has been played to its end: restart or leave.
    virtual void ShowCombatSpeedReplayEnd() = 0;

    // ---- Weapon choice and passengers panel -----------------------------------------------------
    // A fresh weapon choice; a passengers panel when there is none (a new game).
    virtual void RenewCombatPanels() = 0;
    // Runs the weapon choice for the unit until it closes; the choice reaches the screen through
    // its SetChosenWeapon (nothing chosen leaves it as it was).
    virtual void RunWeaponChoice(XUnit* unit) = 0;
    virtual bool IsWeaponChoiceShown() const = 0;
    virtual void CloseWeaponChoice() = 0;
    // Run the passengers panel for a carrier or a capital until it closes; false when it was
    // already open (or the capital holds nothing). A chosen unit reaches the screen through its
    // OnPassengerChosen.
    virtual bool RunCargoPanel(XUnit* carrier) = 0;
    virtual bool RunCapitalPanel(int32_t countryId) = 0;
    virtual bool IsPassengersPanelShown() const = 0;
    virtual void DismissPassengers() = 0;

    // ---- The chooser's country and the right panel around a phase --------------------------------
    // Points the chooser at a country for the phase and refreshes its unit lists.
    virtual void SetChooserCountry(int32_t phase, int32_t countryId) = 0;
    // Adds the chooser to the screen and focuses it.
    virtual void ShowChooser(XWin* screen) = 0;
    // The chooser's chosen unit type; 43 none.
    virtual int32_t ChooserUnitType() const = 0;
    // The country panel shows the money of the phase (0 none).
    virtual void ShowCountryPanelPhase(int32_t phase) = 0;
    // The right panel shows no unit and is laid out again.
    virtual void ShowNoUnit() = 0;
};

// The panels of a screen the game gave no real ones (tests, a screen built before the game
// installed its panels): nothing is drawn, and the states it is given are kept, so that the
// screen's rules can be read back.
class XPlainHudPanels : public XHudPanels {
public:
    void SetRightPanelMode(int32_t mode) override { rightPanelMode = mode; }
    int32_t GetRightPanelMode() const override { return rightPanelMode; }
    void AttachPanels(XWin*, bool attach) override { panelsAttached = attach; }
    bool IsRightPanelShown() const override { return panelsAttached; }
    void SetUndoEnabled(bool on) override { undoEnabled = on; }
    void SetRewindEnabled(bool on) override { rewindEnabled = on; }
    void SetEndPhaseEnabled(bool on) override { endPhaseEnabled = on; }
    bool IsUndoEnabled() const override { return undoEnabled; }
    bool IsRewindEnabled() const override { return rewindEnabled; }
    bool IsEndPhaseEnabled() const override { return endPhaseEnabled; }
    void OnEndPhase() override {}
    void UpdatePhaseTitle() override { ++phaseTitleUpdates; }
    void ToggleRightPanel(XWin*) override { panelsAttached = !panelsAttached; }
    void ToggleMinimapZoom() override {}
    void DetachMinimap() override {}
    int32_t MinimapWidth() const override { return 0; }
    int32_t MinimapHeight() const override { return 0; }

    void InvalidateMinimap() override {}
    void SetMinimapMapName(const std::string&) override {}
    void SetMinimapMarks(const std::vector<int32_t>& countryIds) override { minimapMarks = countryIds; }
    void RenewChooser() override { ++chooserRenewals; }
    void HideChooser() override {}
    int32_t ChooserCountry() const override { return chooserCountry; }

    bool IsCombatSpeedShown() const override { return combatSpeedShown; }
    void HideCombatSpeed() override { combatSpeedShown = false; }
    void AttachCombatSpeed(XWin*) override { combatSpeedShown = true; }
    void ReapplyCombatSpeed() override {}
    void SetCombatSpeedPauseOnly(bool on) override { pauseOnly = on; }
    void SetCombatSpeedPauseEnabled(bool on) override { pauseEnabled = on; }
    void ToggleCombatSpeedPause() override {}
    void ResetCombatSpeed() override {}
    void ResumeCombatSpeed() override { ++combatSpeedResumes; }
    void ShowCombatSpeedReplayEnd() override { ++replayEndsShown; }

    // No weapon choice or passengers panel to run: nothing is chosen.
    void RenewCombatPanels() override { ++combatPanelRenewals; }
    void RunWeaponChoice(XUnit*) override {}
    bool IsWeaponChoiceShown() const override { return false; }
    void CloseWeaponChoice() override {}
    bool RunCargoPanel(XUnit*) override { return false; }
    bool RunCapitalPanel(int32_t) override { return false; }
    bool IsPassengersPanelShown() const override { return false; }
    void DismissPassengers() override {}

    void SetChooserCountry(int32_t phase, int32_t countryId) override {
        chooserPhase = phase;
        chooserCountry = countryId;
    }
    void ShowChooser(XWin*) override { chooserShown = true; }
    int32_t ChooserUnitType() const override { return chooserUnitType; }
    void ShowCountryPanelPhase(int32_t phase) override { countryPanelPhase = phase; }
    void ShowNoUnit() override { ++noUnitShown; }

    std::vector<int32_t> minimapMarks;
    int32_t chooserRenewals = 0;
    int32_t combatPanelRenewals = 0;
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
    int32_t replayEndsShown = 0;
};


class XHudPanelsScreen;
// What a new in-game screen takes as its panels: the plain set unless the game installed its own.
// The panels reach the screen through what it gives them.
using XHudPanelsFactory = std::unique_ptr<XHudPanels> (*)(XHudPanelsScreen& screen);
void SetHudPanelsFactory(XHudPanelsFactory factory);
std::unique_ptr<XHudPanels> MakeHudPanels(XHudPanelsScreen& screen);
