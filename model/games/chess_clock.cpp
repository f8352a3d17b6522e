/*
 * Works in whole seconds: a side's bank pays for the full allowance up front, and for the real
 * time once a move outlasts it.
 */
#include "model/games/chess_clock.h"

int64_t SecondsSinceAt(const XDateTime& date, int64_t serverNow) {
    const int64_t then = date.ToTime();
    if (then == -1) return 0;
    const int64_t elapsed = serverNow - then;
    return elapsed < 0 ? 0 : elapsed;
}

int64_t ChessClockAllowance(const XDateTime& settings) {
    return (int64_t{settings.hour} * 60 + settings.minute) * 60 + settings.second;
}

bool ChessClockTimeLeft(int32_t bank, const XDateTime& start, const XDateTime& settings, int64_t& remaining,
                        int64_t& allowanceLeft, bool running, int64_t serverNow) {
    const int64_t allowance = ChessClockAllowance(settings);
    const int64_t elapsed = running ? SecondsSinceAt(start, serverNow) : 0;
    int64_t left = 0;
    // With a bank of 300 and an allowance of 60, 40 seconds leave 240 and 20 of the allowance; 90
    // seconds leave 210 and none.
    if (running && elapsed < allowance) {
        left = bank - allowance;
        allowanceLeft = allowance - elapsed;
    } else if (running) {
        left = bank - elapsed;
        allowanceLeft = 0;
    } else {
        left = bank - allowance;
        allowanceLeft = 0;
    }
    if (left < 1) return false;
    remaining = left;
    return true;
}
