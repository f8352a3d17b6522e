#pragma once
// The country markers an undo brings in line: owners, money, the countries that spent their
// purchase, and the new-unit chooser's country.
#include <cstdint>
#include <vector>

class XUndoCountries {
public:
    virtual ~XUndoCountries() = default;

    virtual void RefreshCountryOwners() = 0;
    virtual void RefreshMoneyMarkers() = 0;
    virtual void ClearCountryMarkers() = 0;
    virtual void MarkSpentCountries(const std::vector<int32_t>& countryIds) = 0;
    // The chooser's country, 0 none.
    virtual int32_t ChooserCountry() const = 0;
    virtual void HideNewUnitChooser() = 0;
};
