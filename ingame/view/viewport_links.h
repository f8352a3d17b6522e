#pragma once
// What the 3D battlefield view (X3DViewport) asks of its neighbours, each behind a small
// interface so that the view does not depend on the pieces built around it:
// - XViewPieces: the event playback and the country overlays, which work on the view's scene
//   (XViewScene). The view forwards its playback and overlay members to the pieces it is given;
//   without pieces (a view with no game around it) those members do nothing.
// - XViewScreen: the in-game screen as the view sees it: whether a game runs and takes input, its
//   phase, the keyboard focus it owns, and the map clicks and hover the view reports to it. The
//   running screen installs its own while it runs; without one the view answers that no game runs.
// - XViewInputs: the keyboard, the mouse, the clocks and the desktop the view reads each frame.
//   The engine's own (XEngineViewInputs) are the default; tests put fakes in their place.
#include <cstdint>
#include <vector>

#include "ingame/view/battlefield_overlays.h"
#include "model/links/view_event.h"
#include "platform/gfx/gfx_math.h"
#include "ui/win.h"

class enTransform;
struct XViewScene;

class XViewPieces {
public:
    virtual ~XViewPieces() = default;
    // Plays a game event as scene commands and effects on the view's scene.
    virtual void PlayEvent(const XViewScene& scene, const XViewEvent& event) = 0;
    // Every border strip and territory marker from the country table, the hex grid and the terrain.
    virtual void RebuildCountryOverlays(const XViewScene& scene) = 0;
    virtual void SetBorderSides(const XViewScene& scene, int32_t country, int32_t sideA, int32_t sideB) = 0;
    virtual void SetTerritoryMarkerSides(const XViewScene& scene, int32_t country, int32_t sideA,
                                         int32_t sideB) = 0;
    // The marker, or null when the country has none.
    virtual enTransform* ShowTerritoryMarker(const XViewScene& scene, int32_t country, bool show) = 0;
    // The country's border strip pulses (show) or stops pulsing.
    virtual void ShowMarker(const XViewScene& scene, bool show, int32_t country) = 0;
    // One highlight object for a non-empty list; every highlight goes for an empty one.
    virtual void ShowMovementHighlight(const XViewScene& scene, const std::vector<XHighlightMark>& marks) = 0;
    // The surf along the terrain's shore lines (a step of loading a map).
    virtual void BuildShoreSurf(const XViewScene& scene) = 0;
};

class XViewScreen {
public:
    virtual ~XViewScreen() = default;
    // The in-game screen exists and runs a game.
    virtual bool GameRunning() = 0;
    // The screen takes the player's input now.
    virtual bool InputAllowed() = 0;
    // The running game's phase (0 without one).
    virtual int32_t Phase() = 0;
    // The keyboard focus is on the screen itself (the camera keys act then, as on the view).
    virtual bool OwnsFocus(const XWin* focus) = 0;
    // Gives the screen the keyboard focus (F9).
    virtual void TakeFocus() = 0;
    virtual void OnMapClick(int32_t column, int32_t row, int32_t unitId, bool alt) = 0;
    virtual void OnRightMapClick(int32_t column, int32_t row, int32_t unitId) = 0;
    virtual void OnMapHover(int32_t column, int32_t row) = 0;
    // F12: the quick tools menu takes a screenshot, when the menu exists.
    virtual void TakeScreenshot() = 0;
    // F4: the top-down overview of the whole map until a key is pressed.
    virtual void ShowOverview() = 0;
};

// The running in-game screen, which every view asks unless it was given a screen of its own
// (X3DViewport::SetScreen); null when none runs.
void InstallRunningViewScreen(XViewScreen* screen);
// Takes the screen out when it is the one installed (a screen that goes after another took over).
void RemoveRunningViewScreen(const XViewScreen& screen);

// A rectangle of desktop pixels.
struct XDesktopRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

class XViewInputs {
public:
    virtual ~XViewInputs() = default;
    // The key (a scan code) is held; nothing is consumed.
    virtual bool KeyHeld(uint8_t scanCode) = 0;
    // The cursor in client pixels as the system has it now.
    virtual XPoint Cursor() = 0;
    // The middle button now and in the previous input state.
    virtual bool MiddleDown() = 0;
    virtual bool MiddleWasDown() = 0;
    // This frame's wheel movement in the input device's units.
    virtual int32_t Wheel() = 0;
    virtual bool WindowActive() = 0;
    virtual bool Windowed() = 0;
    // The timer's last frame time (its step cap) and the smoothed frame time.
    virtual float LastFrameTime() = 0;
    virtual float SmoothedFrameTime() = 0;
    virtual float TimeScale() = 0;
    virtual bool TimerPaused() = 0;
    // The timer reseeds its frame-time history at its next update.
    virtual void ResetFrameHistory() = 0;
    // The desktop: monitor count, the main window's outer rectangle and the work area.
    virtual int32_t MonitorCount() = 0;
    virtual bool WindowRect(XDesktopRect* out) = 0;
    virtual bool WorkArea(XDesktopRect* out) = 0;
};

// The engine's keyboard, mouse, timer and window, and the system's desktop.
class XEngineViewInputs : public XViewInputs {
public:
    bool KeyHeld(uint8_t scanCode) override;
    XPoint Cursor() override;
    bool MiddleDown() override;
    bool MiddleWasDown() override;
    int32_t Wheel() override;
    bool WindowActive() override;
    bool Windowed() override;
    float LastFrameTime() override;
    float SmoothedFrameTime() override;
    float TimeScale() override;
    bool TimerPaused() override;
    void ResetFrameHistory() override;
    int32_t MonitorCount() override;
    bool WindowRect(XDesktopRect* out) override;
    bool WorkArea(XDesktopRect* out) override;
};
