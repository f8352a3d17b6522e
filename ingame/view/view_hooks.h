#pragma once
// What the view's event playback and overlays ask of the screen around them: the minimap to
// redraw after a country's colours change, whether the right-hand panel hangs in the window tree,
// developer mode, and whether unit models get the shaded look. The defaults answer from the
// program's globals and from the running in-game screen, which installs its side while it runs.
// What the default hooks ask of the running in-game screen.
class XViewHooksScreen {
public:
    virtual ~XViewHooksScreen() = default;
    // The screen's minimap draws itself again.
    virtual void InvalidateMinimap() = 0;
    // The screen's right-hand panel is attached to a parent window.
    virtual bool RightPanelAttached() = 0;
};

// The running in-game screen's side, null when none runs.
void InstallRunningHooksScreen(XViewHooksScreen* screen);
// Takes the screen's side out when it is the one installed.
void RemoveRunningHooksScreen(const XViewHooksScreen& screen);

class XViewHooks {
public:
    virtual ~XViewHooks() = default;
    // The in-game screen's minimap, when a screen exists.
    virtual void InvalidateMinimap() = 0;
    // The right-hand panel is attached to a parent window (true without an in-game screen).
    virtual bool RightPanelAttached() = 0;
    // The program runs with developer keys ("GOD_MODE").
    virtual bool DeveloperMode() = 0;
    // Graphix "UnitsShading" is on and the device can shade unit models.
    virtual bool UnitsShadingOn() = 0;
};

// The hooks that answer from the globals: the current in-game screen, the settings and the device.
class XGlobalViewHooks final : public XViewHooks {
public:
    void InvalidateMinimap() override;
    bool RightPanelAttached() override;
    bool DeveloperMode() override;
    bool UnitsShadingOn() override;
};

// The hooks that answer from the globals.
XViewHooks& DefaultViewHooks();
