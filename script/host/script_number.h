#pragma once
// Numbers cross between Lua and the program as doubles. Where one is stored into an integer or a
// float, it is truncated toward zero (integers) or rounded (floats) without undefined behaviour
// for values out of range: integers go through a 64-bit integer (saturated, NaN as 0) and are
// then reduced to their width, so -1 stored into an unsigned 32-bit field reads back 4294967295;
// floats beyond the single range become infinities.
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

inline int64_t ScriptTruncateToInt64(double value) {
    if (std::isnan(value)) return 0;
    const double t = std::trunc(value);
    if (t >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
    if (t <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(t);
}

template <typename T>
inline T ScriptToInteger(double value) {
    static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>);
    return static_cast<T>(static_cast<uint64_t>(ScriptTruncateToInt64(value)));
}

inline float ScriptToFloat(double value) {
    constexpr double kMax = std::numeric_limits<float>::max();
    if (value > kMax) return std::numeric_limits<float>::infinity();
    if (value < -kMax) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

// A number taken from Lua, converted by an explicit cast to the type it is stored as.
struct ScriptNumber {
    double value;

    template <typename T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) explicit operator T() const {
        return ScriptToInteger<T>(value);
    }
    explicit operator float() const { return ScriptToFloat(value); }
    explicit operator double() const { return value; }
    explicit operator bool() const { return value != 0.0; }
};
