#pragma once
// What the undo's partners hand on to the screen: the selection's end, the country panel and the
// new-unit chooser, the passengers panel, the phase change and the camera's moves.
#include <cstdint>

class XUndoPanels {
public:
    virtual ~XUndoPanels() = default;

    virtual void ClearSelection() = 0;
    // Points the chooser at a country (0 closes it).
    virtual void SelectCountry(int32_t countryId, int32_t flag) = 0;
    virtual void ShowCountryPanel(int32_t countryId, bool force) = 0;
    // The chooser's chosen unit type (43 none).
    virtual int32_t ChooserUnitType() = 0;
    // The chooser's items for the phase and country.
    virtual void SetChooserCountry(int32_t phase, int32_t countryId) = 0;
    virtual void HighlightSetupHexes(int32_t countryId, int32_t unitType, bool show) = 0;
    virtual void DismissPassengersPanel() = 0;
    // Enters the phase without a command.
    virtual void SetPhase(int32_t phase) = 0;
    virtual void FocusCamera(int32_t objectId, bool wait) = 0;
    virtual void FocusCountry(int32_t countryId, bool wait) = 0;
};
