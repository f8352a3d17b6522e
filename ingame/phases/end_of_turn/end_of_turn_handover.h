#pragma once
// Handing the turn over to the computer player or the server.
#include <cstdint>

#include "core/base/critical_section.h"

class XEndOfTurnHandover {
public:
    virtual ~XEndOfTurnHandover() = default;

    // Held while the opponent's turn is fetched, which the persona's worker also does.
    virtual XCriticalSection& SynchronizerLock() = 0;
    virtual void PlayComputerTurn() = 0;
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
};
