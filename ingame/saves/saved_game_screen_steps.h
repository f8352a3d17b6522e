#pragma once
// The steps of loading a saved game that belong to other parts of the screen: closing the
// new-unit chooser, the selection, the phase change with its right-panel refresh, the hot-seat
// notice and setting the chooser to the loaded phase. XScreenSavedGameSteps asks the screen's
// panels; tests register a set that records the calls.
#include <cstdint>

class XSavesPanels;

class XSavedGameScreenSteps {
public:
    virtual ~XSavedGameScreenSteps() = default;
    // The new-unit chooser closed: SelectCountry(0, 0).
    virtual void CloseChooser(XSavesPanels& panels) = 0;
    virtual void ClearSelection(XSavesPanels& panels) = 0;
    // The loaded phase becomes current and the right panel shows it.
    virtual void SetPhase(XSavesPanels& panels, int32_t phase) = 0;
    // The hot seat's "whose turn" notice.
    virtual void ShowHotSeatTurn(XSavesPanels& panels) = 0;
    // The chooser's items for the phase, with no country chosen.
    virtual void SetChooserPhase(XSavesPanels& panels, int32_t phase) = 0;
};

// Each step is the screen's own operation of that name.
class XScreenSavedGameSteps : public XSavedGameScreenSteps {
public:
    void CloseChooser(XSavesPanels& panels) override;
    void ClearSelection(XSavesPanels& panels) override;
    void SetPhase(XSavesPanels& panels, int32_t phase) override;
    void ShowHotSeatTurn(XSavesPanels& panels) override;
    void SetChooserPhase(XSavesPanels& panels, int32_t phase) override;
};

// Null puts the screen's steps back.
void SetSavedGameScreenSteps(XSavedGameScreenSteps* steps);
// Never null.
XSavedGameScreenSteps& GetSavedGameScreenSteps();
