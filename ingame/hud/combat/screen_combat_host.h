#pragma once
// The combat controls' link to the in-game screen: its game, selection, paused flag, menu and
// replay, and the right panel's unit panel.
#include <functional>

#include "ingame/hud/combat/combat_controls_host.h"

class XHudPanelsScreen;
class XRightPanelCtrl;

class XScreenCombatHost : public XCombatControlsHost {
public:
    // rightPanel answers the right panel of the moment (it is remade by a developer key).
    XScreenCombatHost(XHudPanelsScreen& screen, std::function<XRightPanelCtrl*()> rightPanel)
        : screen_(screen), rightPanel_(std::move(rightPanel)) {}

    XGameData* ControlsGame() override;
    void ShowUnitInfo(int32_t unitId) override;
    void ShowSelectedUnitInfo() override;
    void ClearSelection() override;
    int32_t RightPanelWidth() override;
    bool IsPlaybackPaused() override;
    void SetPlaybackPaused(bool paused) override;
    void OnSkipMovement() override;
    int OpenQuickMenu() override;
    void RestartReplay() override;
    void ExitReplay() override;
    bool IsPersonaGame() override;

private:
    XHudPanelsScreen& screen_;
    std::function<XRightPanelCtrl*()> rightPanel_;
};
