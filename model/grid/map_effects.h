#pragma once
// The map effects waiting to be shown on the battlefield: records the commands leave for the
// in-game screen, which shows them and keeps them in its phase snapshot. The model owns the list
// because commands fill it whether a screen exists or not.
#include <cstdint>
#include <vector>

struct XMapEffect {
    int32_t kind = 0;
    int32_t id = 0;
    int32_t side = 0;
    int32_t unitId = 0;
    int32_t column = 0;
    int32_t row = 0;
    friend bool operator==(const XMapEffect&, const XMapEffect&) = default;
};

// A unit entered an event region: id is the region's.
inline constexpr int32_t kMapEffectRegion = 13;

extern std::vector<XMapEffect> gMapEffects;
