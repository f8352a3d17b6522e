#pragma once
// The chess-clock-out warning of a network game's status: in a chess-clock game that both players
// still play, the clock of the side to move is read against the server's now; when it has no time
// left the player is told once (the local side's own clock, or the opponent's), and the warning
// may come again only after that clock has had time again.
#include <cstdint>
#include <string>

#include "core/base/date_time.h"
#include "ingame/network/net_play.h"
#include "model/games/chess_clock.h"

enum class XClockOutWarning { kNone, kLocal, kOpponent };

// What the step reads: the stored record's terms, the game's clocks and whose move it is.
struct XClockOutCheck {
    int32_t flags = 0;  // the record's option bits; 0x80 a chess-clock game
    XNetGameStates states;
    XDateTime turnLimit;  // the clocks' settings
    XChessClock clock;    // side 1's and side 2's bank and start
    int32_t localSide = 1;
    bool localToMove = false;
    int64_t serverNow = 0;
};

// One frame's step. `warned` is the warning flag (kept program-wide): cleared while the clock of
// the side to move has time, set when the warning is to show. Outside a chess-clock game both
// players play, nothing is read and the flag stays.
XClockOutWarning StepChessClockOutWarning(const XClockOutCheck& check, bool& warned);

// "ingame_chess_clock_out" (the local side's clock) or "ingame_chess_clock_out_opp", formatted
// with the days of each player's clock (the turn limit's day field) and their word.
std::wstring ChessClockOutText(XClockOutWarning warning, int32_t days);
