#include "net/store/server_time.h"

#include "net/files/game_files.h"
#include "net/files/net_clock.h"
#include "net/store/net_data_store.h"

int64_t ServerNow() {
    int64_t offset = 0;
    if (XNetDataStore* store = GetNetDataStore()) store->GetTimeOffset(offset);
    return NetNow() - offset;
}

int64_t SecondsSinceAt(const XDateTime& date, int64_t serverNow) {
    const int64_t then = date.ToTime();
    if (then == -1) return 0;
    const int64_t elapsed = serverNow - then;
    return elapsed < 0 ? 0 : elapsed;
}

int64_t SecondsSince(const XDateTime& date) {
    return SecondsSinceAt(date, ServerNow());
}

int64_t ChessClockAllowance(const XDateTime& settings) {
    return (int64_t{settings.hour} * 60 + settings.minute) * 60 + settings.second;
}

bool ChessClockTimeLeft(int32_t bank, const XDateTime& start, const XDateTime& settings, int64_t& remaining,
                        int64_t& allowanceLeft, bool running, int64_t serverNow) {
    const int64_t allowance = ChessClockAllowance(settings);
    const int64_t elapsed = running ? SecondsSinceAt(start, serverNow) : 0;
    int64_t left = 0;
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

XClockState ReadClockState(const XChessClock& clock, const XDateTime& settings, bool side1Running, int64_t serverNow) {
    XClockState s;
    s.status = 0;
    s.timeLeft1 = ChessClockTimeLeft(clock.count1, clock.time1, settings, s.remaining1, s.allowanceLeft1,
                                     side1Running, serverNow);
    s.timeLeft2 = ChessClockTimeLeft(clock.count2, clock.time2, settings, s.remaining2, s.allowanceLeft2,
                                     !side1Running, serverNow);
    if (!s.timeLeft1) s.status = 1;
    if (!s.timeLeft2) s.status = 2;
    return s;
}

int32_t ChessClockStatus(int32_t gameId, const XDateTime& settings, bool side1Running) {
    XChessClock clock;
    if (!ReadGameClock(gameId, clock)) return -1;
    return ReadClockState(clock, settings, side1Running, ServerNow()).status;
}
