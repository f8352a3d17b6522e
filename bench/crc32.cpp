// Crc32 over a large block, as when checking downloaded game data files.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/bench_size.h"
#include "core/base/crc32.h"

// Fills one buffer from a fixed seed before the timed loop, so runs of one size checksum the same
// bytes and the rate covers Crc32 alone.
static void BM_Crc32(benchmark::State& state) {
    const size_t size = static_cast<size_t>(BenchSize(64L << 20, 4096));
    std::vector<uint8_t> data(size);
    uint32_t x = 12345;
    for (uint8_t& b : data) {
        x = x * 1103515245u + 12345u;
        // The low bits of x repeat in short cycles, the lowest merely alternating, so bits 16 to
        // 23 are taken.
        b = static_cast<uint8_t>(x >> 16);
    }
    for (auto _ : state) benchmark::DoNotOptimize(Crc32(data.data(), data.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}
BENCHMARK(BM_Crc32)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
