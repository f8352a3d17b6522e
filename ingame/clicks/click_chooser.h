#pragma once
// What selecting a unit or a country changes on the screen: the panels, the new-unit chooser and
// the purchase marks, and what the end of the phase remembers of a selection.
#include <cstdint>

class XHudPanels;

class XClickChooser {
public:
    virtual ~XClickChooser() = default;

    // The playback stands paused (a camera flight then does not hold input back).
    virtual bool IsPlaybackPaused() const = 0;
    // The unit was selected: the end of the phase no longer warns that it was forgotten.
    virtual void NoteUnitSelected(int32_t unitId) = 0;
    // The panels around the battlefield (the unit panel, the chooser, the country panel).
    virtual XHudPanels& Panels() = 0;
    // The chooser's chosen country, 0 none.
    virtual int32_t ChooserCountry() const = 0;
    // The chooser shown or hidden with the hint panel laid out beside it or without it.
    virtual void ShowNewUnitChooser() = 0;
    virtual void HideNewUnitChooser() = 0;
    // The countries with money marked on the minimap (none are marked outside the purchase
    // phases).
    virtual void MarkPurchaseCountries() = 0;
};
