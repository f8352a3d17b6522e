/*
 * Derives the server's present time from the local clock and the store's offset, and measures time
 * stamps and a game's chess clocks against it.
 */
#include "net/store/server_time.h"

#include "net/files/game_files.h"
#include "net/files/net_clock.h"
#include "net/store/net_data_store.h"

int64_t ServerNow() {
    int64_t offset = 0;
    if (XNetDataStore* store = GetNetDataStore()) store->GetTimeOffset(offset);
    return NetNow() - offset;
}

int64_t SecondsSince(const XDateTime& date) {
    return SecondsSinceAt(date, ServerNow());
}

// The flag goes in plain for side 1 and negated for side 2, so exactly one side counts as running,
// and both are measured at the same instant.
XClockState ReadClockState(const XChessClock& clock, const XDateTime& settings, bool side1Running, int64_t serverNow) {
    XClockState s;
    s.status = 0;
    s.timeLeft1 = ChessClockTimeLeft(clock.count1, clock.time1, settings, s.remaining1, s.allowanceLeft1,
                                     side1Running, serverNow);
    s.timeLeft2 = ChessClockTimeLeft(clock.count2, clock.time2, settings, s.remaining2, s.allowanceLeft2,
                                     !side1Running, serverNow);
    // Keep this order: the second check overwrites the first.
    if (!s.timeLeft1) s.status = 1;
    if (!s.timeLeft2) s.status = 2;
    return s;
}

int32_t ChessClockStatus(int32_t gameId, const XDateTime& settings, bool side1Running) {
    XChessClock clock;
    if (!ReadGameClock(gameId, clock)) return -1;
    return ReadClockState(clock, settings, side1Running, ServerNow()).status;
}
