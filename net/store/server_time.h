#pragma once
// Times measured against the game server's clock: the local clock corrected by the store's time
// offset. Elapsed time since a server time stamp, and the chess clocks of a game.
#include <cstdint>

#include "core/base/date_time.h"
#include "model/games/chess_clock.h"

// Now on the server's clock: the local time minus the store's offset.
int64_t ServerNow();
// Seconds from the date (local calendar) to the server's now; 0 for a date in the future or one
// that names no time.
int64_t SecondsSince(const XDateTime& date);

// The clocks of the game's "clock.bin": 0 both have time, 1 side 1's is up, 2 side 2's is up (2
// wins when both are), -1 when the file cannot be read. Side 1 runs when the flag is set, side 2
// when it is clear.
struct XClockState {
    int32_t status = -1;
    bool timeLeft1 = false;
    bool timeLeft2 = false;
    int64_t remaining1 = 0, allowanceLeft1 = 0;
    int64_t remaining2 = 0, allowanceLeft2 = 0;
};
XClockState ReadClockState(const XChessClock& clock, const XDateTime& settings, bool side1Running, int64_t serverNow);
int32_t ChessClockStatus(int32_t gameId, const XDateTime& settings, bool side1Running);
