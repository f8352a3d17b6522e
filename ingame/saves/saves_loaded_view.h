#pragma once
// The loaded game shown: its phase snapshot, its fire arrows, the countries that spent their
// purchase, and the country panel's record.
#include <cstdint>
#include <vector>

class XSavesLoadedView {
public:
    virtual ~XSavesLoadedView() = default;

    // The snapshot of the phase's start, taken of the running game.
    virtual void TakePhaseSnapshot() = 0;
    virtual void ShowFireArrowsOfUnit(int32_t unitId) = 0;
    virtual void MarkSpentCountries(const std::vector<int32_t>& countryIds) = 0;
    // The country panel shows the loaded game's record of the country it showed.
    virtual void RefreshCountryPanel() = 0;
};
