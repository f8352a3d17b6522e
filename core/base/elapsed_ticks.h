#pragma once
// Milliseconds between two readings of the wrapping 32-bit millisecond counter.
#include <cstdint>

// Unsigned subtraction gives the right interval across the wrap at 2^32.
inline uint32_t ElapsedTicks(uint32_t start, uint32_t now) {
    return now - start;
}
