#pragma once
// Who online sees the commands played, and what a network game's playback sets or reports.
#include <cstdint>

class XPipelineOnline {
public:
    virtual ~XPipelineOnline() = default;

    // 0 none, 1 one, 2 both players in the game's room of the chat.
    virtual int32_t PlayersOnline() = 0;
    virtual bool IsWatchedByObserver() = 0;
    // The local side's chess clock is set from the stored record of the network game.
    virtual void SetChessClockFromRecord() = 0;
    // The problem report of a broken network game.
    virtual void ReportProblem(int32_t reason) = 0;
};
