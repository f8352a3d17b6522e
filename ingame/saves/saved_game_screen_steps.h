#pragma once
// The steps of loading a saved game that belong to other parts of the screen: closing the
// new-unit chooser, the selection, the phase change with its right-panel refresh, the hot-seat
// notice and setting the chooser to the loaded phase. XScreenSavedGameSteps asks the screen;
// tests register a set that records the calls.
#include <cstdint>

class XSavesScreen;

class XSavedGameScreenSteps {
public:
    virtual ~XSavedGameScreenSteps() = default;
    // The new-unit chooser closed: SelectCountry(0, 0).
    virtual void CloseChooser(XSavesScreen& screen) = 0;
    virtual void ClearSelection(XSavesScreen& screen) = 0;
    // The loaded phase becomes current and the right panel shows it.
    virtual void SetPhase(XSavesScreen& screen, int32_t phase) = 0;
    // The hot seat's "whose turn" notice.
    virtual void ShowHotSeatTurn(XSavesScreen& screen) = 0;
    // The chooser's items for the phase, with no country chosen.
    virtual void SetChooserPhase(XSavesScreen& screen, int32_t phase) = 0;
};

// Each step is the screen's own operation of that name.
class XScreenSavedGameSteps : public XSavedGameScreenSteps {
public:
    void CloseChooser(XSavesScreen& screen) override;
    void ClearSelection(XSavesScreen& screen) override;
    void SetPhase(XSavesScreen& screen, int32_t phase) override;
    void ShowHotSeatTurn(XSavesScreen& screen) override;
    void SetChooserPhase(XSavesScreen& screen, int32_t phase) override;
};

// Null puts the screen's steps back.
void SetSavedGameScreenSteps(XSavedGameScreenSteps* steps);
// Never null.
XSavedGameScreenSteps& GetSavedGameScreenSteps();
