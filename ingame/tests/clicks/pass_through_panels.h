/*
 * Passes each click panel call on to a real XScreenClickPanels held in plain, with the same
 * arguments and the same result. A test derives from the class and overrides the calls it wants to
 * record or answer, while the others keep their usual effect. An override replaces the forwarding,
 * so it has to call plain itself if the real panel should still react. Calls that plain makes on
 * itself stay inside plain and do not come back to the derived class.
 */
#pragma once
// The game's panels call for call: a test derives from it and replaces only the calls it records.
#include "ingame/clicks/click_panels.h"

namespace clicktest {

// A call added to XClickPanels needs a forwarder here too, or it will not reach plain.
class PassThroughPanels : public XClickPanels {
public:
    bool IsChooserShown() override { return plain.IsChooserShown(); }
    int32_t ChooserCountry() override { return plain.ChooserCountry(); }
    const UNIT* ChosenType() override { return plain.ChosenType(); }
    void ShowChooserTab(int32_t group) override { plain.ShowChooserTab(group); }
    void SelectChooserType(int32_t type) override { plain.SelectChooserType(type); }
    void RefreshChooserItems(int32_t phase, int32_t countryId) override {
        plain.RefreshChooserItems(phase, countryId);
    }
    int32_t ChooserTypeUnderMouse() override { return plain.ChooserTypeUnderMouse(); }
    bool IsRightPanelShown() override { return plain.IsRightPanelShown(); }
    bool IsEndPhaseButtonActive() override { return plain.IsEndPhaseButtonActive(); }
    bool IsMouseInRightPanel() override { return plain.IsMouseInRightPanel(); }
    void ShowUnitInfo(const XUnit* unit) override { plain.ShowUnitInfo(unit); }
    void ShowUnitTypeInfo(int32_t type) override { plain.ShowUnitTypeInfo(type); }
    void ShowCountry(int32_t countryId) override { plain.ShowCountry(countryId); }
    bool IsPassengersPanelShown() override { return plain.IsPassengersPanelShown(); }
    void ClosePassengersPanel() override { plain.ClosePassengersPanel(); }
    void RunPassengersPanel(int32_t holderId) override { plain.RunPassengersPanel(holderId); }
    bool IsWeaponChooserShown() override { return plain.IsWeaponChooserShown(); }
    void CloseWeaponChooser() override { plain.CloseWeaponChooser(); }
    int32_t RunWeaponChooser(const XUnit& unit) override { return plain.RunWeaponChooser(unit); }
    void ClearHints() override { plain.ClearHints(); }
    void AddHint(const std::wstring& text) override { plain.AddHint(text); }
    void SetHintWidth(int32_t width) override { plain.SetHintWidth(width); }
    void PlaceHints(int32_t x, int32_t bottom) override { plain.PlaceHints(x, bottom); }
    bool IsChatShown() override { return plain.IsChatShown(); }
    void ShowUnitHelpPage(int32_t type) override { plain.ShowUnitHelpPage(type); }

    // Public, so that an override can record a call and then pass it on. It lives exactly as long
    // as this object, and any panel state it keeps is separate from the derived class.
    XScreenClickPanels plain;
};

}  // namespace clicktest
