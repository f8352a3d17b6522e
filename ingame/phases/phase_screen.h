#pragma once
// What the phase flow (the begin and end handlers of the phases and their shared steps) needs of
// the in-game screen: its game, its window and whether it shows dialogs, the commands it issues, the selection and the new-unit chooser, the country markers, the camera,
// the tips and boxes it asks, and the handlers of other rooms it calls. The screen implements it.
#include <cstdint>
#include <memory>
#include <string>

#include "core/base/critical_section.h"
#include "model/commands/basic_cmd.h"
#include "model/grid/xpos.h"
#include "model/links/view_event.h"

class XCountry;
class XGameData;
class XUnit;
class XWin;

class XPhaseScreen {
public:
    virtual ~XPhaseScreen() = default;

    // ---- The game and the screen ----------------------------------------------------------------
    // The running game; null when none (a modal wait may have left it meanwhile).
    virtual XGameData* Game() const = 0;
    // The screen's window, held while modal waits run frames.
    virtual XWin& Window() = 0;
    // The tips and boxes are shown: outside watch mode, on a screen in the window tree.
    virtual bool ShowsDialogs() const = 0;
    // One player plays both sides.
    virtual bool BothSides() const = 0;
    // Held while the phase changes under the computer player's eyes.
    virtual XCriticalSection& ScreenLock() = 0;
    // The screen takes the keyboard focus.
    virtual void TakeFocus() = 0;
    // A new guerilla phase may be timed out by the chess clock again.
    virtual void ForgetChessClockTimeOut() = 0;
    // The screen is leaving; it shows a game as an observer; it is on the window tree.
    virtual bool IsLeaving() const = 0;
    virtual bool InWatchMode() const = 0;
    virtual bool OnWindowTree() const = 0;
    virtual void EndWatchMode() = 0;
    // Leaves the game for the menus (without the menu question when noMenu).
    virtual void Leave(bool noMenu) = 0;
    // The screen stops being the current one while it leaves (the next scenario starts).
    virtual void LetGoAsCurrentScreen() = 0;

    // ---- Commands -------------------------------------------------------------------------------
    virtual void AddCommand(XBasicCmdPtr cmd) = 0;
    virtual void ApplyPendingCommand() = 0;
    virtual void ShowEvent(const XViewEvent& ev) = 0;
    virtual int32_t PickSoundVariant(int32_t group) = 0;
    virtual void TakePhaseSnapshot() = 0;

    // ---- Selection, chooser, panels and markers -------------------------------------------------
    virtual void ClearSelection() = 0;
    virtual void SelectUnit(int32_t unitId, int32_t flag) = 0;
    virtual void SelectCountry(int32_t countryId, int32_t flag) = 0;
    virtual int32_t ChooserCountry() const = 0;
    virtual void HideNewUnitChooser() = 0;
    // The right panel's phase title.
    virtual void RefreshPhaseTitle() = 0;
    virtual void UpdateTurnsLeft() = 0;
    // The countries with money to spend are marked on the minimap.
    virtual void MarkPurchaseCountries() = 0;
    virtual void ClearCountryMarkers() = 0;
    // The whole head-up display brought up to date with the game (panels, camera limits).
    virtual void RefreshHud() = 0;

    // ---- Camera -----------------------------------------------------------------------------------
    virtual void FlyCameraToHex(int32_t col, int32_t row, bool wait) = 0;

    // ---- Questions --------------------------------------------------------------------------------
    virtual int32_t AskPhaseTip(int32_t id, const std::wstring& text, const std::wstring& moreText) = 0;
    virtual int32_t AskFlowBox(const std::wstring& text, uint32_t buttons) = 0;

    // ---- Handlers of the other rooms ----------------------------------------------------------------
    virtual void ShowHotSeatTurn() = 0;
    virtual void ShowAssaultLanding() = 0;
    virtual bool CanFireThisPhase(const XUnit& unit, bool allowImplicit, bool ignoreCarrier) = 0;
    virtual bool DisclosedMoneySpent() = 0;
    // 0 none, 1 one, 2 both players in the game's room of the chat.
    virtual int32_t PlayersOnline() = 0;

    // ---- What the victory check asks --------------------------------------------------------------
    // The scenario's victory check and the decisive balance of a game against the persona (0
    // undecided, 1 won, 2 lost): seams that tests answer.
    virtual int32_t AskScenarioForVictory() = 0;
    virtual int32_t CheckDecisiveBalance() = 0;
    // The persona plays on to the end instead of being stopped by the balance.
    virtual bool ComputerPlaysToEnd() const = 0;
    virtual void OnRewindButton() = 0;
    // The three log lines of a turn's hand-over, naming the caller.
    virtual void LogTurnHandover(const char* caller) = 0;
    // The victory screen's choices: a saved game, the whole game shown again from its start
    // behind the screen.
    virtual bool LoadSavedGame(const std::string& path) = 0;
    virtual void ReplayWholeGame() = 0;

    // ---- What starting the scenario again asks ------------------------------------------------------
    virtual void RemoveHistoryModels() = 0;
    virtual void RefreshCountryOwners(bool withColour) = 0;
    // The computer player, its copy and the running game are dropped, in that order.
    virtual void DropGames() = 0;
    // Takes both games (the second: the computer player's copy, or none) and starts play.
    virtual void StartGame(std::unique_ptr<XGameData> fresh, std::unique_ptr<XGameData> second) = 0;
    virtual void OnGameStarted() = 0;

    // ---- What the movement display's skip asks -------------------------------------------------------
    // The playback's camera state goes back to idle.
    virtual void SetCameraIdle() = 0;
    // The playback's camera state shows the landing display (the map's panels wait for it).
    virtual void SetCameraLanding() = 0;
    virtual void ClearAllUnitModels() = 0;
    virtual void RefreshAllCapitals() = 0;
    virtual void RefreshAllUnitViews() = 0;
    virtual void RefreshReplayBar() = 0;
    // The problem report of a broken network game; 1 when the mail program was started.
    virtual int ReportProblem(int32_t reason) = 0;
};
