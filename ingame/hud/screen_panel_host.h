#pragma once
// The right panel's link to the in-game screen for what the screen already offers: its game,
// the statistics, the quick menu, rewind and undo. The end-phase handlers come with the phase
// flow; whoever builds them derives from this and adds them.
#include "ingame/hud/right_panel_host.h"

class XGameMain;

class XScreenPanelHost : public XRightPanelHost {
public:
    explicit XScreenPanelHost(XGameMain& screen) : screen_(screen) {}

    XGameData* PanelGame() override;
    int ShowStatistics() override;
    int OpenQuickMenu() override;
    void OnRewindButton() override;
    void OnUndoButton() override;

protected:
    XGameMain& Screen() const { return screen_; }

private:
    XGameMain& screen_;
};
