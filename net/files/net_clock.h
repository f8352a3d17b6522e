#pragma once
// The clock of the online caches' time stamps and of the server time offset: seconds since 1970 on
// the local clock. Tests set their own.
#include <cstdint>

using XNetClock = int64_t (*)();
// Null goes back to the system clock.
void SetNetClock(XNetClock clock);
int64_t NetNow();
