#pragma once
// How the screen runs: watching (a replay or an observer's game), one screen playing both sides
// (the developer switch F6 with god mode), the ShowAI debug switch, and leaving.
#include <cstdint>

struct XScreenMode {
    uint8_t watchMode = 0;
    uint8_t bothSidesMode = 0;
    uint8_t showAI = 0;
    uint8_t exiting = 0;
};
