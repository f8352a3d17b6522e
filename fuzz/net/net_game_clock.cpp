// "clock.bin" of a game's folder: the two chess clocks. Parses any bytes and works out the time
// left on both clocks, whatever the banks and dates say.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "net/files/game_files.h"
#include "net/store/server_time.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    XChessClock clock;
    const bool read = ParseGameClock(std::span<const uint8_t>(data, size), clock);
    if (read != (size >= kGameClockFileSize)) std::abort();
    if (!read) return 0;
    // The allowance comes from a game record in the program; here from the clock's own date.
    for (bool side1Running : {true, false}) {
        const XClockState s = ReadClockState(clock, clock.time2, side1Running, 1700000000);
        if (s.status < 0 || s.status > 2) std::abort();
        if (s.timeLeft1 && s.remaining1 < 1) std::abort();
        if (s.allowanceLeft1 < 0 || s.allowanceLeft2 < 0) std::abort();
    }
    return 0;
}
