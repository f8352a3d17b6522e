#pragma once
// The scripted event regions of the running scenario: entering one fires "OnRegion". Scripts add
// and delete them through commands, so that saves and replays carry them.
#include <cstdint>
#include <vector>

struct XEventRegion {
    int32_t id = -1;
    int32_t unit = 0;
    int32_t side = 0;  // 1 red, else green
    int32_t x = -1;
    int32_t y = -1;
    int32_t radius = -1;
};

extern std::vector<XEventRegion> gEventRegions;
