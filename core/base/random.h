#pragma once
// The game's one pseudo-random generator, with the range and sequence of the Windows C runtime's
// srand/rand (15 bits, 0..32767), so that seeded sequences stay what stored games expect.
#include <cstdint>

constexpr int kRandMax = 32767;

// Restarts the sequence (rand's state before any call is as after seed 1).
void XSrand(uint32_t seed);
// Next value, 0..32767.
int XRand();
