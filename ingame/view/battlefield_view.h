#pragma once
// What the in-game screen asks of its 3D battlefield view: playing the events of applied
// commands, the hover, whether anything animates, the engine camera (its 16-float state, flights
// and their limits), the view's drawing switches and the input the screen passes on. The view
// registers itself while it exists; without one the screen shows nothing and its camera stays.
#include <cstdint>
#include <vector>

#include "model/grid/xpos.h"
#include "model/links/view_event.h"
#include "ui/polygon_region.h"

class XCountryList;
class XHexGrid;
struct XHighlightMark;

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

    // ---- The running game's map, countries and world objects ------------------------------------
    // The operations below do nothing by default, so that a view without a world (and the tests'
    // recording views) need not know them.
    // Takes the game's grid and country table (not owned); with rebuild, the border strips and
    // territory markers are built anew from them.
    virtual void SetGameData(const XHexGrid* /*grid*/, const XCountryList* /*countries*/, bool /*rebuild*/) {}
    // Colours a country's border strip with two side codes (0 grey, 1 and 2 the sides).
    virtual void SetBorderSides(int32_t /*countryId*/, int32_t /*sideA*/, int32_t /*sideB*/) {}
    // The same for the country's territory marker (the purchase phases' highlight).
    virtual void SetTerritoryMarkerSides(int32_t /*countryId*/, int32_t /*sideA*/, int32_t /*sideB*/) {}
    // Shows or hides the country's territory marker; false when it has none.
    virtual bool ShowTerritoryMarker(int32_t /*countryId*/, bool /*show*/) { return false; }
    // A country picked in the new-unit chooser, or the choice ended.
    virtual void MarkCountry(int32_t /*countryId*/, bool /*on*/) {}
    // Whether the world holds an object with the UID.
    virtual bool HasWorldObject(int32_t /*uid*/) { return false; }
    // Clears the scene flags of the object with the UID (a capital without a capital unit type).
    virtual void ClearObjectFlags(int32_t /*uid*/) {}
    // Takes the object with the UID out of the world's patch tree.
    virtual void RemoveFromTreeByUID(int32_t /*uid*/) {}
    // Removes every object with the UID from the world.
    virtual void RemoveWorldObject(int32_t /*uid*/) {}
    // The move range or set-up highlight (an empty list takes it away).
    virtual void ShowMovementHighlight(const std::vector<XHighlightMark>& /*marks*/) {}
    // The world point of a hex's centre; false without a terrain.
    virtual bool HexCentre(XPOS /*hex*/, float /*point*/[3]) { return false; }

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
