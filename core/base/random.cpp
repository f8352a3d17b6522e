/*
 * A linear congruential generator whose one state is shared by all threads.
 */
#include "core/base/random.h"

#include <atomic>

namespace {
std::atomic<uint32_t> gRandState{1};
}

void XSrand(uint32_t seed) { gRandState.store(seed, std::memory_order_relaxed); }

int XRand() {
    uint32_t state = gRandState.load(std::memory_order_relaxed);
    uint32_t next;
    do {
        // A failed exchange reloads state, so the step is computed again from the newer value.
        next = state * 214013u + 2531011u;
    } while (!gRandState.compare_exchange_weak(state, next, std::memory_order_relaxed));
    return static_cast<int>((next >> 16) & 0x7FFF);
}
