/*
 * Hands each undo partner call on to one ordinary screen partners object with the arguments as
 * they came, and gives its answer back unaltered. A derived class overrides the few calls it wants
 * to record or skip, and the rest keep their real effect. No state is kept besides that one
 * object, so calls reach it in whatever order the undo makes them.
 */
#pragma once
// The undo's partners as the panels's own, call for call: a test or benchmark derives from it and
// replaces only the calls it records or skips.
#include <cstdint>
#include <vector>

#include "ingame/undo/undo_partners.h"

namespace undotest {

class PassThroughPartners : public XUndoPartners {
public:
    void ClearSelection(XUndoPanels& panels) override { plain.ClearSelection(panels); }
    void SelectCountry(XUndoPanels& panels, int32_t countryId, int32_t flag) override {
        plain.SelectCountry(panels, countryId, flag);
    }
    void ShowCountryPanel(XUndoPanels& panels, int32_t countryId, bool force) override {
        plain.ShowCountryPanel(panels, countryId, force);
    }
    void ShowChooserTab(XUndoPanels& panels, int32_t group) override { plain.ShowChooserTab(panels, group); }
    int32_t GetChooserUnitType(XUndoPanels& panels) override { return plain.GetChooserUnitType(panels); }
    void RefreshChooserItemStates(XUndoPanels& panels, int32_t phase, int32_t countryId) override {
        plain.RefreshChooserItemStates(panels, phase, countryId);
    }
    void HighlightSetupHexes(XUndoPanels& panels, int32_t countryId, int32_t unitType, bool show) override {
        plain.HighlightSetupHexes(panels, countryId, unitType, show);
    }
    void DismissPassengersPanel(XUndoPanels& panels) override { plain.DismissPassengersPanel(panels); }
    void SetPhase(XUndoPanels& panels, int32_t phase) override { plain.SetPhase(panels, phase); }
    void FocusCamera(XUndoPanels& panels, int32_t objectId, bool wait) override {
        plain.FocusCamera(panels, objectId, wait);
    }
    void FocusCountry(XUndoPanels& panels, int32_t countryId, bool wait) override {
        plain.FocusCountry(panels, countryId, wait);
    }
    void WaitForCamera(XUndoPanels& panels) override { plain.WaitForCamera(panels); }
    void Delay(XUndoPanels& panels, uint32_t ms) override { plain.Delay(panels, ms); }
    bool IsObjectInView(int32_t uid) override { return plain.IsObjectInView(uid); }
    int32_t ModelOwnerUid(int32_t uid) override { return plain.ModelOwnerUid(uid); }
    bool ModelHex(int32_t uid, XPOS* hex) override { return plain.ModelHex(uid, hex); }
    void CollectBusyUnitModels(std::vector<int32_t>& ids) override { plain.CollectBusyUnitModels(ids); }
    void RemoveDynamicGeometry() override { plain.RemoveDynamicGeometry(); }
    bool IsFlagExempt(XUndoPanels& panels, int32_t countryId) override {
        return plain.IsFlagExempt(panels, countryId);
    }

    // Held as a member and not as a base: a call that plain makes on itself stays in plain and
    // does not reach a derived class's override. An override that records a call and still wants
    // its effect calls the same method on plain; leaving that out is how a call is skipped.
    XScreenUndoPartners plain;
};

}  // namespace undotest
