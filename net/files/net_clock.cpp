/*
 * Gives the time from a replaceable function, or from the system clock while none is set.
 */
#include "net/files/net_clock.h"

#include <ctime>

namespace {
XNetClock gNetClock = nullptr;
}

void SetNetClock(XNetClock clock) {
    gNetClock = clock;
}

int64_t NetNow() {
    return gNetClock ? gNetClock() : static_cast<int64_t>(std::time(nullptr));
}
