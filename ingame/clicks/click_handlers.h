#pragma once
// The screen's handlers over the room's own (the selection, the move range and hover marks, the
// fire test, the set-up hexes, the chooser's country), asked through the screen so that a screen
// which replaces one sees the room's calls.
#include <cstdint>

class XUnit;

class XClickHandlers {
public:
    virtual ~XClickHandlers() = default;

    virtual void SelectUnit(int32_t unitId, int32_t flag) = 0;
    // The selection's end (the phase display's handler).
    virtual void ClearSelection() = 0;
    virtual void ClearMoveRange() = 0;
    // The hover's threat marks go (a bomb target among them gets its mark back).
    virtual void ClearHoverMarks() = 0;
    virtual bool CanFireThisPhase(const XUnit& unit, bool allowImplicit, bool ignoreCarrier) = 0;
    virtual int32_t HighlightSetupHexes(int32_t countryId, int32_t unitType, bool show) = 0;
    virtual bool DisclosedMoneySpent() = 0;
    // Points the new-unit chooser at a country (0 closes it).
    virtual void SelectCountry(int32_t countryId, int32_t flag) = 0;
};
