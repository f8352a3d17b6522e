#pragma once
// What the game model asks of the in-game screen and its 3D view, which sit above the model. The
// in-game screen registers its implementation while it exists; without one (the computer
// player's own game copy, tools, tests) nothing is shown.
#include <string>

#include "model/view_event.h"

class XHexGrid;

class XGameView {
public:
    virtual ~XGameView() = default;

    // Presents one event; the event stays the caller's.
    virtual void ShowEvent(const XViewEvent& event) = 0;
    // Drops the screen's selection when the flag is set and the selected unit is an aircraft.
    virtual void ClearAirSelection(bool clear) = 0;
    // Whether the screen's show-AI option (misc "ShowAI") was on when it was created.
    virtual bool IsShowAIOn() const = 0;

    // A game of a human local player has loaded its map: the 3D view loads the map when it has
    // none yet, or when force is set and its map has another name; the small map's marked hexes
    // are emptied; the camera is placed at height 450 above the centre of the grid, with the
    // start view's orientation (rotation angles -0.645 and 0.96).
    virtual void OnMapLoaded(const std::string& mapName, bool archive, bool force, const XHexGrid& grid) = 0;
    // The scenario's initial camera position.
    virtual void PlaceCamera(const float position[3]) = 0;
};

void SetGameView(XGameView* view);
// The registered view, or null.
XGameView* GetGameView();
