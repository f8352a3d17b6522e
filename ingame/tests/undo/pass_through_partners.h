#pragma once
// The undo's partners as the screen's own, call for call: a test or benchmark derives from it and
// replaces only the calls it records or skips.
#include <cstdint>
#include <vector>

#include "ingame/undo/undo_partners.h"

namespace undotest {

class PassThroughPartners : public XUndoPartners {
public:
    void ClearSelection(XUndoScreen& screen) override { plain.ClearSelection(screen); }
    void SelectCountry(XUndoScreen& screen, int32_t countryId, int32_t flag) override {
        plain.SelectCountry(screen, countryId, flag);
    }
    void ShowCountryPanel(XUndoScreen& screen, int32_t countryId, bool force) override {
        plain.ShowCountryPanel(screen, countryId, force);
    }
    void ShowChooserTab(XUndoScreen& screen, int32_t group) override { plain.ShowChooserTab(screen, group); }
    int32_t GetChooserUnitType(XUndoScreen& screen) override { return plain.GetChooserUnitType(screen); }
    void RefreshChooserItemStates(XUndoScreen& screen, int32_t phase, int32_t countryId) override {
        plain.RefreshChooserItemStates(screen, phase, countryId);
    }
    void HighlightSetupHexes(XUndoScreen& screen, int32_t countryId, int32_t unitType, bool show) override {
        plain.HighlightSetupHexes(screen, countryId, unitType, show);
    }
    void DismissPassengersPanel(XUndoScreen& screen) override { plain.DismissPassengersPanel(screen); }
    void SetPhase(XUndoScreen& screen, int32_t phase) override { plain.SetPhase(screen, phase); }
    void FocusCamera(XUndoScreen& screen, int32_t objectId, bool wait) override {
        plain.FocusCamera(screen, objectId, wait);
    }
    void FocusCountry(XUndoScreen& screen, int32_t countryId, bool wait) override {
        plain.FocusCountry(screen, countryId, wait);
    }
    void WaitForCamera(XUndoScreen& screen) override { plain.WaitForCamera(screen); }
    void Delay(XUndoScreen& screen, uint32_t ms) override { plain.Delay(screen, ms); }
    bool IsObjectInView(int32_t uid) override { return plain.IsObjectInView(uid); }
    int32_t ModelOwnerUid(int32_t uid) override { return plain.ModelOwnerUid(uid); }
    bool ModelHex(int32_t uid, XPOS* hex) override { return plain.ModelHex(uid, hex); }
    void CollectBusyUnitModels(std::vector<int32_t>& ids) override { plain.CollectBusyUnitModels(ids); }
    void RemoveDynamicGeometry() override { plain.RemoveDynamicGeometry(); }
    bool IsFlagExempt(XUndoScreen& screen, int32_t countryId) override {
        return plain.IsFlagExempt(screen, countryId);
    }

    XScreenUndoPartners plain;
};

}  // namespace undotest
