#pragma once
// The in-game screen's real panels behind its HUD interface: the right panel with its country and
// unit panels, the minimap and the new-unit chooser. The screen drives them through XHudPanels;
// the right panel's mode and buttons are kept here too, so that a right panel made again shows
// them as they were.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ingame/hud/hud_panels.h"

class XChooseFireCtrl;
class XCombatSpeedCtrl;
class XHudPanelsScreen;
class XPassangersInfoCtrl;
class XRightPanelCtrl;
class XScreenCombatHost;
class XScreenPanelHost;
class XSmallMap;
class XTolvSelectNewUnitCtrl;

class XTolvHudPanels : public XHudPanels {
public:
    explicit XTolvHudPanels(XHudPanelsScreen& screen);
    ~XTolvHudPanels() override;
    XTolvHudPanels(const XTolvHudPanels&) = delete;
    XTolvHudPanels& operator=(const XTolvHudPanels&) = delete;

    void SetRightPanelMode(int32_t mode) override;
    int32_t GetRightPanelMode() const override;
    void AttachPanels(XWin* screen, bool attach) override;
    bool IsRightPanelShown() const override;
    void SetUndoEnabled(bool on) override;
    void SetRewindEnabled(bool on) override;
    void SetEndPhaseEnabled(bool on) override;
    bool IsUndoEnabled() const override;
    bool IsRewindEnabled() const override;
    bool IsEndPhaseEnabled() const override;
    void OnEndPhase() override;
    void UpdatePhaseTitle() override;
    void ToggleRightPanel(XWin* screen) override;
    void ToggleMinimapZoom() override;
    void DetachMinimap() override;
    int32_t MinimapWidth() const override;
    int32_t MinimapHeight() const override;

    void InvalidateMinimap() override;
    void SetMinimapMapName(const std::string& mapName) override;
    void SetMinimapMarks(const std::vector<int32_t>& countryIds) override;
    void RenewChooser() override;
    void HideChooser() override;
    int32_t ChooserCountry() const override;
    void SetChooserCountry(int32_t phase, int32_t countryId) override;
    void ShowChooser(XWin* screen) override;
    int32_t ChooserUnitType() const override;
    void ShowCountryPanelPhase(int32_t phase) override;
    void ShowNoUnit() override;

    // The combat controls: the playback bar, the weapon choice and the passengers panel.
    bool IsCombatSpeedShown() const override;
    void HideCombatSpeed() override;
    void AttachCombatSpeed(XWin* screen) override;
    void ReapplyCombatSpeed() override;
    void SetCombatSpeedPauseOnly(bool on) override;
    void SetCombatSpeedPauseEnabled(bool on) override;
    void ToggleCombatSpeedPause() override;
    void ResetCombatSpeed() override;
    void ResumeCombatSpeed() override;
    void ShowCombatSpeedReplayEnd() override;
    void RenewCombatPanels() override;
    void RunWeaponChoice(XUnit* unit) override;
    bool IsWeaponChoiceShown() const override;
    void CloseWeaponChoice() override;
    bool RunCargoPanel(XUnit* carrier) override;
    bool RunCapitalPanel(int32_t countryId) override;
    bool IsPassengersPanelShown() const override;
    void DismissPassengers() override;

    XRightPanelCtrl* RightPanel() const { return rightPanel_; }
    XSmallMap* Minimap() const { return minimap_; }
    XTolvSelectNewUnitCtrl* Chooser() const { return chooser_; }
    XCombatSpeedCtrl* CombatSpeed() const { return combatSpeed_; }
    XChooseFireCtrl* WeaponChoice() const { return weaponChoice_; }
    XPassangersInfoCtrl* Passengers() const { return passengers_; }

private:
    void MakeRightPanel();
    void DropRightPanel();

    XHudPanelsScreen& screen_;
    std::unique_ptr<XScreenPanelHost> host_;
    XRightPanelCtrl* rightPanel_ = nullptr;
    XSmallMap* minimap_ = nullptr;
    XTolvSelectNewUnitCtrl* chooser_ = nullptr;
    std::unique_ptr<XScreenCombatHost> combatHost_;
    XCombatSpeedCtrl* combatSpeed_ = nullptr;
    XChooseFireCtrl* weaponChoice_ = nullptr;
    XPassangersInfoCtrl* passengers_ = nullptr;

    int32_t rightPanelMode_ = 0;
    bool undoEnabled_ = false;
    bool rewindEnabled_ = false;
    bool endPhaseEnabled_ = false;
};

// Makes the screen use these panels (the game's start-up); tests keep the plain set.
void InstallTolvHudPanels();
