#pragma once
// What the load's screen steps hand on to the screen: the chooser, the selection, the phase, and
// the hot seat's notice.
#include <cstdint>

class XSavesPanels {
public:
    virtual ~XSavesPanels() = default;

    // The new-unit chooser closed.
    virtual void CloseChooser() = 0;
    virtual void ClearSelection() = 0;
    // The phase becomes current (not recorded) and the right panel shows it.
    virtual void SetPhase(int32_t phase) = 0;
    // The hot seat's "whose turn" notice.
    virtual void ShowHotSeatTurn() = 0;
    // The chooser's items for the phase, with no country chosen.
    virtual void SetChooserPhase(int32_t phase) = 0;
};
