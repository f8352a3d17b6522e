#pragma once
// The end of the local side's turn, a part of the phases room: the automatic save, the recorded
// end of the turn, the turn handed to the opponent (the computer player, the other person at the
// same machine, the server), and the start of the display of the opponent's turn. It reaches the
// screen only through the pieces of XEndOfTurnScreen, each step the pieces it calls.
#include <cstdint>
#include <string>

class XEndOfTurnFlow;
class XEndOfTurnHandover;
class XEndOfTurnRecording;
class XEndOfTurnScreen;
class XHotSeatSwap;
class XPhaseHostScreen;
class XGameData;
class XPhasesRoom;

class XEndOfTurn {
public:
    XEndOfTurn(XPhasesRoom& phases, XEndOfTurnScreen& screen);
    XEndOfTurn(const XEndOfTurn&) = delete;
    XEndOfTurn& operator=(const XEndOfTurn&) = delete;

    // The begin handler of the end of turn: 1 when the game ended in it.
    int Begin();
    // The end-phase button in phase 6: the turn that could not be stored is ended again; 1 when it
    // is sent now.
    int EndTurnAgain();
    // A network turn ended here whose hand-over failed (its folder could not store it): the end of
    // the turn is recorded and waits in the main history to be sent by the next try.
    bool TurnAwaitsSending() const;
    // The three log lines of a turn's hand-over, naming the caller.
    void LogTurnHandover(const char* caller) const;

private:
    // The pieces of the screen, each apart, so that a step names only those it calls.
    struct XScreenPieces {
        XPhaseHostScreen& host;
        XEndOfTurnFlow& flow;
        XEndOfTurnRecording& recording;
        XEndOfTurnHandover& handover;
        XHotSeatSwap& swap;
    };

    // The save, the phase change and the XEndTurnCmd.
    void RecordEndOfTurn();
    // The computer player's turn, the window minimised meanwhile by misc "HideAIThinking".
    void HandTurnToComputer();
    bool MinimiseWhileComputerPlays(int32_t hideSetting);
    // The network game's hand-over to the server; false when the screen leaves because the
    // opponent is not at the table.
    bool HandTurnToServer();
    void ReportUnstoredTurn(const std::string& why);
    // The hot-seat swap of the two games and the display of the other side's turn.
    void SwapHotSeatSides();
    // The running game, asked anew each time: a modal wait may leave it.
    XGameData* Game() const;

    // The room it is part of: its phase requests and its sibling the victory check, asked directly.
    XPhasesRoom& phases_;
    XScreenPieces screen_;
};
