#pragma once
// The chess-clock state of a network game with the clock option: for each side a counter and a
// time record, restored from and saved to the game's clock file by the online data store.
#include <cstdint>

#include "core/base/date_time.h"

struct XChessClock {
    int32_t count1 = 0;
    XDateTime time1;
    int32_t count2 = 0;
    XDateTime time2;
};
