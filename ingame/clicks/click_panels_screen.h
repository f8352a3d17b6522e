#pragma once
// What the game's click panels (click_panels.h) ask of the in-game screen they serve: its game and
// panels, the new-unit chooser's country, the hint panel the clicks room keeps, and the weapon
// choice the combat controls answer into the clicks room. The screen's link answers it and the
// screen hands it to the panels while it is the current screen.
#include <cstdint>

class XGameData;
class XHelpMessageCtrl;
class XHudPanels;

class XClickPanelsScreen {
public:
    virtual ~XClickPanelsScreen() = default;

    // The running game; null when none.
    virtual XGameData* Game() const = 0;
    virtual XHudPanels& Hud() = 0;
    // The new-unit chooser's country, 0 none.
    virtual int32_t ChooserCountry() const = 0;
    // The hint panel at the lower left; with make it is made as the screen's child on first use,
    // else null until then.
    virtual XHelpMessageCtrl* HintPanel(bool make) = 0;
    // The weapon choice: reset before the panel runs, read after it (-1 nothing chosen).
    virtual void ResetChosenWeapon() = 0;
    virtual int32_t ChosenWeapon() const = 0;
};

// The screen whose panels the game's click panels drive; null when none (the panels then show
// nothing and answer no). The current screen sets itself, and a screen that goes forgets itself.
void SetClickPanelsScreen(XClickPanelsScreen* screen);
void ForgetClickPanelsScreen(const XClickPanelsScreen& screen);
