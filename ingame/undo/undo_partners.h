#pragma once
// What taking moves back asks of the rest of the in-game screen: the selection, the new-unit
// chooser and the country panel, the passengers panel, the phase change, camera flights and the
// waits for them, and the questions about the 3D view's models that reconciling the view needs.
// The plain set (XUndoPartners itself) answers through the screen's undo interface and from the
// running 3D view; tests replace it to record the calls.
#include <cstdint>
#include <vector>

#include "model/grid/xpos.h"

class XUndoScreen;

class XUndoPartners {
public:
    virtual ~XUndoPartners() = default;

    // ---- Selection and panels -----------------------------------------------------------------
    // Deselects the selected unit (the plain set forgets it and the chosen weapon).
    virtual void ClearSelection(XUndoScreen& screen);
    virtual void SelectCountry(XUndoScreen& screen, int32_t countryId, int32_t flag);
    virtual void ShowCountryPanel(XUndoScreen& screen, int32_t countryId, bool force);
    // The chooser: the tab of a unit group, its chosen unit type (43 none), its item states.
    virtual void ShowChooserTab(XUndoScreen& screen, int32_t group);
    virtual int32_t GetChooserUnitType(XUndoScreen& screen);
    virtual void RefreshChooserItemStates(XUndoScreen& screen, int32_t phase, int32_t countryId);
    virtual void HighlightSetupHexes(XUndoScreen& screen, int32_t countryId, int32_t unitType, bool show);
    // Closes the passengers panel when it is shown.
    virtual void DismissPassengersPanel(XUndoScreen& screen);
    // Enters the phase without a command (the plain set sets the game's phase).
    virtual void SetPhase(XUndoScreen& screen, int32_t phase);

    // ---- Camera ---------------------------------------------------------------------------------
    virtual void FocusCamera(XUndoScreen& screen, int32_t objectId, bool wait);
    virtual void FocusCountry(XUndoScreen& screen, int32_t countryId, bool wait);
    // Runs frames until the camera's flight has ended.
    virtual void WaitForCamera(XUndoScreen& screen);
    // Runs frames for at least the milliseconds.
    virtual void Delay(XUndoScreen& screen, uint32_t ms);

    // ---- The 3D view's models -------------------------------------------------------------------
    // Whether the object's model stands inside the visible part of the view.
    virtual bool IsObjectInView(int32_t uid);
    // The UID of the object the model hangs under; 0 when it hangs under none (or is absent).
    virtual int32_t ModelOwnerUid(int32_t uid);
    // The hex under the model's world position; false without the model or the terrain.
    virtual bool ModelHex(int32_t uid, XPOS* hex);
    // The unit models that still run a scene command.
    virtual void CollectBusyUnitModels(std::vector<int32_t>& ids);
    virtual void RemoveDynamicGeometry();

    // ---- Rules of the capital flags -------------------------------------------------------------
    // A country whose capital never carries a flag. The game's rules mark no country so (neither
    // the country records nor the scenarios carry such a mark), so the plain set answers no for
    // every country; the question stays here for the flag state's sake, and tests answer yes to
    // reach the exempt path.
    virtual bool IsFlagExempt(XUndoScreen& /*screen*/, int32_t /*countryId*/) { return false; }
};
