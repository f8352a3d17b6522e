#pragma once
// The two sides and the random choice as the side choosers show them: name text key and badge.
#include <cstdint>

struct XRaceSide {
    const char* nameKey;
    const char* badge;
};

// 0 "FNU", 1 "PL", anything else the random choice.
const XRaceSide& RaceSideOf(int32_t side);
