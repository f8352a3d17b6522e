#pragma once
// The right panel's link to the in-game screen for what the screen already offers: its game,
// the statistics, the quick menu, rewind and undo. The end-phase handlers come with the phase
// flow; whoever builds them derives from this and adds them.
#include "ingame/hud/right_panel/right_panel_host.h"

class XHudPanelsScreen;

class XScreenPanelHost : public XRightPanelHost {
public:
    explicit XScreenPanelHost(XHudPanelsScreen& screen) : screen_(screen) {}

    XGameData* PanelGame() override;
    int ShowStatistics() override;
    int OpenQuickMenu() override;
    void OnRewindButton() override;
    void OnUndoButton() override;

protected:
    XHudPanelsScreen& Screen() const { return screen_; }

private:
    XHudPanelsScreen& screen_;
};
