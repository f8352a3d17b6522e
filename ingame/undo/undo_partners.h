#pragma once
// What taking moves back asks of the rest of the in-game screen: the selection, the new-unit
// chooser and the country panel, the passengers panel, the phase change, camera flights and the
// waits for them, and the questions about the 3D view's models that reconciling the view needs.
// XScreenUndoPartners answers through the screen's undo panels and from the running 3D view;
// tests replace it to record the calls.
#include <cstdint>
#include <vector>

#include "model/grid/xpos.h"

class XUndoPanels;

class XUndoPartners {
public:
    virtual ~XUndoPartners() = default;

    // ---- Selection and panels -----------------------------------------------------------------
    // Deselects the selected unit (the screen forgets it and the chosen weapon).
    virtual void ClearSelection(XUndoPanels& panels) = 0;
    virtual void SelectCountry(XUndoPanels& panels, int32_t countryId, int32_t flag) = 0;
    virtual void ShowCountryPanel(XUndoPanels& panels, int32_t countryId, bool force) = 0;
    // The chooser: the tab of a unit group, its chosen unit type (43 none), its item states.
    virtual void ShowChooserTab(XUndoPanels& panels, int32_t group) = 0;
    virtual int32_t GetChooserUnitType(XUndoPanels& panels) = 0;
    virtual void RefreshChooserItemStates(XUndoPanels& panels, int32_t phase, int32_t countryId) = 0;
    virtual void HighlightSetupHexes(XUndoPanels& panels, int32_t countryId, int32_t unitType, bool show) = 0;
    // Closes the passengers panel when it is shown.
    virtual void DismissPassengersPanel(XUndoPanels& panels) = 0;
    // Enters the phase without a command (the screen sets the game's phase).
    virtual void SetPhase(XUndoPanels& panels, int32_t phase) = 0;

    // ---- Camera ---------------------------------------------------------------------------------
    virtual void FocusCamera(XUndoPanels& panels, int32_t objectId, bool wait) = 0;
    virtual void FocusCountry(XUndoPanels& panels, int32_t countryId, bool wait) = 0;
    // Runs frames until the camera's flight has ended.
    virtual void WaitForCamera(XUndoPanels& panels) = 0;
    // Runs frames for at least the milliseconds.
    virtual void Delay(XUndoPanels& panels, uint32_t ms) = 0;

    // ---- The 3D view's models -------------------------------------------------------------------
    // Whether the object's model stands inside the visible part of the view.
    virtual bool IsObjectInView(int32_t uid) = 0;
    // The UID of the object the model hangs under; 0 when it hangs under none (or is absent).
    virtual int32_t ModelOwnerUid(int32_t uid) = 0;
    // The hex under the model's world position; false without the model or the terrain.
    virtual bool ModelHex(int32_t uid, XPOS* hex) = 0;
    // The unit models that still run a scene command.
    virtual void CollectBusyUnitModels(std::vector<int32_t>& ids) = 0;
    virtual void RemoveDynamicGeometry() = 0;

    // ---- Rules of the capital flags -------------------------------------------------------------
    // A country whose capital never carries a flag.
    virtual bool IsFlagExempt(XUndoPanels& panels, int32_t countryId) = 0;
};

// The screen's own operations and the running 3D view.
class XScreenUndoPartners : public XUndoPartners {
public:
    void ClearSelection(XUndoPanels& panels) override;
    void SelectCountry(XUndoPanels& panels, int32_t countryId, int32_t flag) override;
    void ShowCountryPanel(XUndoPanels& panels, int32_t countryId, bool force) override;
    void ShowChooserTab(XUndoPanels& panels, int32_t group) override;
    int32_t GetChooserUnitType(XUndoPanels& panels) override;
    void RefreshChooserItemStates(XUndoPanels& panels, int32_t phase, int32_t countryId) override;
    void HighlightSetupHexes(XUndoPanels& panels, int32_t countryId, int32_t unitType, bool show) override;
    void DismissPassengersPanel(XUndoPanels& panels) override;
    void SetPhase(XUndoPanels& panels, int32_t phase) override;
    void FocusCamera(XUndoPanels& panels, int32_t objectId, bool wait) override;
    void FocusCountry(XUndoPanels& panels, int32_t countryId, bool wait) override;
    void WaitForCamera(XUndoPanels& panels) override;
    void Delay(XUndoPanels& panels, uint32_t ms) override;
    bool IsObjectInView(int32_t uid) override;
    int32_t ModelOwnerUid(int32_t uid) override;
    bool ModelHex(int32_t uid, XPOS* hex) override;
    void CollectBusyUnitModels(std::vector<int32_t>& ids) override;
    void RemoveDynamicGeometry() override;
    // The game's rules mark no country so (neither the country records nor the scenarios carry
    // such a mark): no for every country. The question stays for the flag state's sake.
    bool IsFlagExempt(XUndoPanels& panels, int32_t countryId) override;
};
