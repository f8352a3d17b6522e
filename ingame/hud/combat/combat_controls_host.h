#pragma once
// What the combat controls (the passengers panel and the playback bar) ask of the in-game screen.
// The screen implements it (XScreenCombatHost); tests use a recording fake.
#include <cstdint>

class XGameData;

class XCombatControlsHost {
public:
    virtual ~XCombatControlsHost() = default;

    // ---- Passengers panel -----------------------------------------------------------------------
    // The running game; null while none is loaded.
    virtual XGameData* ControlsGame() = 0;
    // The unit in the unit panel beside the right panel (hovering a slot).
    virtual void ShowUnitInfo(int32_t unitId) = 0;
    // The screen's selected unit back in the unit panel.
    virtual void ShowSelectedUnitInfo() = 0;
    // The screen's selection is left (a right click in the panel).
    virtual void ClearSelection() = 0;
    // The width the right panel takes at the screen's right edge (the panel keeps clear of it).
    virtual int32_t RightPanelWidth() = 0;

    // ---- Playback bar ---------------------------------------------------------------------------
    // The screen's paused flag, which the playback of received moves obeys.
    virtual bool IsPlaybackPaused() = 0;
    virtual void SetPlaybackPaused(bool paused) = 0;
    // The rest of the shown moves is skipped.
    virtual void OnSkipMovement() = 0;
    virtual int OpenQuickMenu() = 0;
    // The replay file the screen played, from its start.
    virtual void RestartReplay() = 0;
    // Leaves the game for the menu.
    virtual void ExitReplay() = 0;
    // A network game against a built-in computer persona.
    virtual bool IsPersonaGame() = 0;
};
