#pragma once
// What the saves and the replays need of the in-game screen, and nothing more: its window and
// games, handing the running game over to a loaded one, the pieces of the 3D view and of the
// panels that the old game leaves behind, the steps of other rooms that a load runs (the chooser,
// the selection, the phase, the hot-seat notice, the country panel, the phase snapshot), and the
// screen's own save and load, which tests override. The screen implements it
// (links/saves_link.cpp).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class XAITemplate;
class XGameData;
class XWin;

class XSavesScreen {
public:
    virtual ~XSavesScreen() = default;

    // ---- The screen and its games ----------------------------------------------------------------
    // The screen's window, held while the file browser and modal waits run frames.
    virtual XWin& Window() = 0;
    // The running game; null when none (a modal wait may have left it meanwhile).
    virtual XGameData* Game() = 0;
    // The computer player of the second copy; null when none.
    virtual XAITemplate* ComputerPlayer() = 0;
    // The computer player is forgotten and both games go.
    virtual void DropGames() = 0;
    // The screen holds the games without starting them (the load redoes their histories first).
    virtual void HoldGames(std::unique_ptr<XGameData> game, std::unique_ptr<XGameData> second) = 0;
    // The screen starts the games it holds.
    virtual void StartHeldGames() = 0;
    // The screen takes the games and starts play.
    virtual void StartGame(std::unique_ptr<XGameData> game, std::unique_ptr<XGameData> second) = 0;
    virtual void SetWatchMode(bool watching) = 0;
    // The playback's pause is lifted.
    virtual void ResumePlayback() = 0;

    // ---- What the old game leaves on the battlefield and the panels ------------------------------
    virtual void RemoveHistoryModels() = 0;
    virtual void ClearAllUnitModels() = 0;
    virtual void ClearCountryMarkers() = 0;
    virtual void ClearHoverMarks() = 0;
    virtual void HideNewUnitChooser() = 0;
    // The victory check's result of the old game is forgotten.
    virtual void ForgetVictoryResult() = 0;
    // The scenario events waiting to be shown go.
    virtual void ClearPendingScriptEvents() = 0;

    // ---- The loaded game shown ---------------------------------------------------------------------
    // The snapshot of the phase's start, taken of the running game.
    virtual void TakePhaseSnapshot() = 0;
    virtual void ShowFireArrowsOfUnit(int32_t unitId) = 0;
    virtual void MarkSpentCountries(const std::vector<int32_t>& countryIds) = 0;
    // The country panel shows the loaded game's record of the country it showed.
    virtual void RefreshCountryPanel() = 0;
    // The new-unit chooser closed.
    virtual void CloseChooser() = 0;
    virtual void ClearSelection() = 0;
    // The phase becomes current (not recorded) and the right panel shows it.
    virtual void SetPhase(int32_t phase) = 0;
    // The hot seat's "whose turn" notice.
    virtual void ShowHotSeatTurn() = 0;
    // The chooser's items for the phase, with no country chosen.
    virtual void SetChooserPhase(int32_t phase) = 0;

    // ---- The screen's own save and load (tests override them on the screen) -----------------------
    virtual bool WriteSaveGameFile(const std::string& path) = 0;
    virtual bool LoadSavedGame(const std::string& path) = 0;
};
