#pragma once
// The millisecond counter (the role of timeGetTime) behind an injectable clock, so that logic
// that measures time can be driven by a fake clock in tests instead of sleeping.
#include <cstdint>

namespace plat {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start; wraps around at 2^32.
    virtual uint32_t NowMs() = 0;
};

// The steady clock of the machine.
Clock& SystemClock();

// The clock in use: the system clock unless a test installed another. Passing null restores it.
Clock& CurrentClock();
void SetClock(Clock* clock);

// CurrentClock().NowMs().
uint32_t TickCountMs();

// A clock that only moves when told to.
class ManualClock : public Clock {
public:
    explicit ManualClock(uint32_t start = 0) : now_(start) {}
    uint32_t NowMs() override { return now_; }
    void Advance(uint32_t ms) { now_ += ms; }
    void Set(uint32_t ms) { now_ = ms; }

private:
    uint32_t now_;
};

// Processor time the whole process (every thread) has used, in milliseconds; 0 where the system
// cannot tell.
double ProcessCpuMs();

// Puts the calling thread to sleep (the role of Sleep); real time, not the injectable clock.
void SleepMs(uint32_t ms);

}  // namespace plat
