#pragma once
// The steps of loading a saved game that belong to other parts of the screen: closing the
// new-unit chooser, the selection, the phase change with its right-panel refresh, the hot-seat
// notice and setting the chooser to the loaded phase. The defaults call the screen's own members;
// tests register a set that records the calls.
#include <cstdint>

class XGameMain;

class XSavedGameScreenSteps {
public:
    virtual ~XSavedGameScreenSteps() = default;
    // The new-unit chooser closed: SelectCountry(0, 0).
    virtual void CloseChooser(XGameMain& screen);
    virtual void ClearSelection(XGameMain& screen);
    // The loaded phase becomes current and the right panel shows it.
    virtual void SetPhase(XGameMain& screen, int32_t phase);
    // The hot seat's "whose turn" notice.
    virtual void ShowHotSeatTurn(XGameMain& screen);
    // The chooser's items for the phase, with no country chosen.
    virtual void SetChooserPhase(XGameMain& screen, int32_t phase);
};

// Null puts the defaults back.
void SetSavedGameScreenSteps(XSavedGameScreenSteps* steps);
// Never null.
XSavedGameScreenSteps& GetSavedGameScreenSteps();
