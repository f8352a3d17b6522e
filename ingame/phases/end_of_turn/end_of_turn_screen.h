#pragma once
// What the end of the local side's turn asks of the in-game screen: the seams it calls through the
// screen (so that tests see them), the commands and views of the recorded end, the hand-over to the
// computer player and the server, and the hot-seat swap of the screen's two games.
#include <cstdint>
#include <memory>
#include <string>

#include "core/base/critical_section.h"
#include "ingame/phases/phase_host_screen.h"
#include "model/commands/basic_cmd.h"

class XEndOfTurnScreen : public virtual XPhaseHostScreen {
public:
    // ---- The screen's seams ---------------------------------------------------------------------
    // The screen's begin handler of the end of turn (the end-phase button ends the turn again).
    virtual int BeginEndTurn() = 0;
    virtual bool CheckForVictory(bool onlyCompute) = 0;
    virtual void BeginShowMovement() = 0;
    virtual bool WriteSaveGameFile(const std::string& path) = 0;
    virtual void PlayComputerTurn() = 0;

    // ---- The recorded end of the turn -------------------------------------------------------------
    virtual void SelectCountry(int32_t countryId, int32_t flag) = 0;
    virtual void ClearSelection() = 0;
    virtual void AddCommand(XBasicCmdPtr cmd) = 0;
    virtual void ApplyPendingCommand() = 0;
    virtual void TakePhaseSnapshot() = 0;
    // The right panel's end-phase button.
    virtual void EnableEndPhase(bool on) = 0;
    virtual void ClearCountryMarkers() = 0;
    virtual void ClearHoverMarks() = 0;

    // ---- The hand-over ------------------------------------------------------------------------------
    // Held while the opponent's turn is fetched, which the persona's worker also does.
    virtual XCriticalSection& SynchronizerLock() = 0;
    // Before the computer plays: the panels come off the screen, the combat speed is applied again
    // and the hints are refreshed.
    virtual void MakeWayForComputerTurn() = 0;
    // 0 none, 1 one, 2 both players in the game's room of the chat.
    virtual int32_t PlayersOnline() = 0;
    // Leaves for the menus; back in the lobby the game's turns are asked for even when it is idle.
    virtual void LeaveUpdatingTurns() = 0;
    // The camera parks while the persona plays; the persona is asked to play its turn, to the end
    // of the game or not.
    virtual void ParkCameraForComputer() = 0;
    virtual void RequestPersonaTurn() = 0;
    virtual void SetComputerPlaysToEnd(bool toEnd) = 0;

    // ---- The hot-seat swap ----------------------------------------------------------------------------
    virtual void RemoveHistoryModels() = 0;
    virtual void ClearAllUnitModels() = 0;
    // The screen's two games change places; false when there is no second one.
    virtual bool SwapGames() = 0;
    virtual void RefreshCountryOwners(bool withColour) = 0;
    virtual void RefreshAllCapitals() = 0;
    virtual void RefreshAllUnitViews() = 0;
    virtual void RenewChooserAndPanels() = 0;
};
