#pragma once
// What the in-game screen asks of its 3D battlefield view: playing the events of applied
// commands, the hover, whether anything animates, the engine camera (its 16-float state, flights
// and their limits), the view's drawing switches and the input the screen passes on. The view
// registers itself while it exists; without one the screen shows nothing and its camera stays.
#include <cstdint>

#include "model/grid/xpos.h"
#include "model/view_event.h"
#include "ui/polygon_region.h"

class XBattlefieldView {
public:
    virtual ~XBattlefieldView() = default;

    // ---- Events and hover -----------------------------------------------------------------------
    virtual void PlayEvent(const XViewEvent& event) = 0;
    virtual void UpdateHover() = 0;
    // The engine timer runs and some scene object whose class is not excludedClass runs a scene
    // command.
    virtual bool IsAnimating(int32_t excludedClass) = 0;
    // Every country's highlight off and its owner colours reset (the game is being left).
    virtual void ResetCountryView(int32_t countryId) = 0;

    // ---- The engine camera ----------------------------------------------------------------------
    // Whether the camera runs a flight command.
    virtual bool IsCameraFlying() = 0;
    virtual void StopCameraFlight() = 0;
    // The camera's world matrix as 16 floats, row by row.
    virtual void GetCameraState(float out[16]) = 0;
    virtual void SetCameraState(const float state[16]) = 0;
    // A flight to the state at the given speed factor.
    virtual void FlyCamera(const float state[16], float speed) = 0;
    // Puts the camera at a point looking along a direction (three floats each).
    virtual void MoveCameraTo(const float point[3], const float direction[3]) = 0;
    // Free limits (pitch within +-pi/2, floor 0, distance 10000) while a scripted scene or a
    // playback flight holds the camera; the engine's own limits otherwise.
    virtual void SetFreeCameraLimits(bool free) = 0;
    // Extent of the loaded terrain in world units; 0 without one.
    virtual float WorldWidth() = 0;
    virtual float WorldDepth() = 0;
    // The hex under a screen point; false when the ray meets no terrain.
    virtual bool PickHex(XPoint point, XPOS* hex) = 0;

    // ---- Drawing switches -----------------------------------------------------------------------
    virtual void SetDrawSwitches(bool hitPoints, bool fireArrows) = 0;
    virtual bool FireArrowsOn() = 0;
    virtual void SetSolidTrees(bool solid) = 0;
    virtual void SetCapitalsTransparent(bool transparent) = 0;

    // ---- Input the screen passes on -------------------------------------------------------------
    virtual void SetScreenSize(int32_t width, int32_t height) = 0;
    virtual int OnLButtonDown(XPoint point) = 0;
    virtual int OnRButtonDown(XPoint point) = 0;
    virtual int OnMouseMove(XPoint point, XPoint delta) = 0;
    virtual int OnMouseWheel(XPoint point) = 0;
    virtual int OnKeyDown() = 0;
    virtual int OnChar(uint32_t character) = 0;
};

void SetBattlefieldView(XBattlefieldView* view);
// The registered view, or null.
XBattlefieldView* GetBattlefieldView();
