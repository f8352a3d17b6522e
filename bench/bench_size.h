#pragma once
#include <cstdlib>

// Benchmarks scale their work by this: the full size when run by hand, a tiny one in the
// test suite's smoke run (QRV_BENCH_SMOKE=1).
inline long BenchSize(long full, long smoke) {
    const char* v = std::getenv("QRV_BENCH_SMOKE");
    return (v && *v && *v != '0') ? smoke : full;
}
