#pragma once
// The steps of loading a saved game that belong to other parts of the screen: closing the
// new-unit chooser, the selection, the phase change with its right-panel refresh, the hot-seat
// notice and setting the chooser to the loaded phase. The defaults ask the screen; tests register
// a set that records the calls.
#include <cstdint>

class XSavesScreen;

class XSavedGameScreenSteps {
public:
    virtual ~XSavedGameScreenSteps() = default;
    // The new-unit chooser closed: SelectCountry(0, 0).
    virtual void CloseChooser(XSavesScreen& screen);
    virtual void ClearSelection(XSavesScreen& screen);
    // The loaded phase becomes current and the right panel shows it.
    virtual void SetPhase(XSavesScreen& screen, int32_t phase);
    // The hot seat's "whose turn" notice.
    virtual void ShowHotSeatTurn(XSavesScreen& screen);
    // The chooser's items for the phase, with no country chosen.
    virtual void SetChooserPhase(XSavesScreen& screen, int32_t phase);
};

// Null puts the defaults back.
void SetSavedGameScreenSteps(XSavedGameScreenSteps* steps);
// Never null.
XSavedGameScreenSteps& GetSavedGameScreenSteps();
