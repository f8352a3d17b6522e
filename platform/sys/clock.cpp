/*
 * Supplies the millisecond counter, sleeping and processor time. TickCountMs asks CurrentClock at
 * each call, so a clock given to SetClock takes effect at once; it is not owned and must outlive
 * its use.
 */
#include "platform/sys/clock.h"

#include <time.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace plat {
namespace {

class SteadyClock : public Clock {
public:
    uint32_t NowMs() override {
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
        // Keeps the low 32 bits, which wrap after about 49.7 days; the unsigned difference of two
        // readings stays right across one wrap.
        return static_cast<uint32_t>(ms.count());
    }
};

std::atomic<Clock*> gClockOverride{nullptr};

}  // namespace

Clock& SystemClock() {
    static SteadyClock clock;
    return clock;
}

Clock& CurrentClock() {
    Clock* c = gClockOverride.load(std::memory_order_acquire);
    return c ? *c : SystemClock();
}

void SetClock(Clock* clock) { gClockOverride.store(clock, std::memory_order_release); }

uint32_t TickCountMs() { return CurrentClock().NowMs(); }

double ProcessCpuMs() {
    timespec t{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t) != 0) return 0.0;
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1.0e6;
}

void SleepMs(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace plat
