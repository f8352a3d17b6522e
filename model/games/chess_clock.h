#pragma once
// The chess-clock state of a network game with the clock option: for each side a counter and a
// time record, restored from and saved to the game's clock file by the online data store; and
// the time left on one side's clock, measured against the server's clock.
#include <cstdint>

#include "core/base/date_time.h"

struct XChessClock {
    int32_t count1 = 0;
    XDateTime time1;
    int32_t count2 = 0;
    XDateTime time2;
};

// Seconds from the date (local calendar) to the given now; 0 for a date in the future or one
// that names no time.
int64_t SecondsSinceAt(const XDateTime& date, int64_t serverNow);

// The per-move allowance of a chess-clock game: hours, minutes and seconds of the turn limit.
int64_t ChessClockAllowance(const XDateTime& settings);

// One side's clock (its bank in seconds and the start of its running time): remaining is written
// (and the result is true) only when at least a second is left; the allowance left is written in
// every case.
bool ChessClockTimeLeft(int32_t bank, const XDateTime& start, const XDateTime& settings, int64_t& remaining,
                        int64_t& allowanceLeft, bool running, int64_t serverNow);
