#pragma once
// What the game model asks of the in-game screen and its 3D view, which sit above the model. The
// in-game screen registers its implementation while it exists; without one (the computer
// player's own game copy, tools, tests) nothing is shown.
#include <cstdint>
#include <string>

#include "model/links/view_event.h"

class XCountryList;
class XHexGrid;
class XUnit;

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

    // The 3D view's models and sounds.
    // Rebuilds the unit's model (nothing for a capital object).
    virtual void RefreshUnitView(const XUnit& unit) = 0;
    // Removes one model (by its UID) from the 3D view.
    virtual void RemoveUnitModel(int32_t uid) = 0;
    // Rebuilds the capital model of the country with that UID at its capital hex.
    virtual void RefreshCapital(int32_t countryUid) = 0;
    // Removes every unit model of every country.
    virtual void ClearAllUnitModels() = 0;
    // The grid and the country table changed as a whole: the 3D view takes them again and
    // rebuilds its overlays.
    virtual void RebuildMapView(const XHexGrid& grid, const XCountryList& countries) = 0;
    // Whether the 3D view's world holds an object with the UID.
    virtual bool HasWorldObject(int32_t uid) const = 0;
    // Picks and loads a random variant of a sound group; returns its id.
    virtual int32_t PickSoundVariant(int32_t group) = 0;
};

void SetGameView(XGameView* view);
// The registered view, or null.
XGameView* GetGameView();
