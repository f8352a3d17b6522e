#pragma once
// The hot seat's swap of the screen's two games, and the views and panels built anew for the
// other side.
class XHotSeatSwap {
public:
    virtual ~XHotSeatSwap() = default;

    virtual void RemoveHistoryModels() = 0;
    virtual void ClearAllUnitModels() = 0;
    // The screen's two games change places; false when there is no second one.
    virtual bool SwapGames() = 0;
    virtual void RefreshCountryOwners(bool withColour) = 0;
    virtual void RefreshAllCapitals() = 0;
    virtual void RefreshAllUnitViews() = 0;
    virtual void RenewChooserAndPanels() = 0;
};
