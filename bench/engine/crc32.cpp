// Crc32 over a block, as when checking downloaded game data files, beside zlib's crc32 over the
// same bytes (the plain baseline; both give the same value, checked first). Figures per block;
// the block size is in the name. BM_Crc32Ratio prints zlib's time over ours as "ratio".
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "bench/bench_size.h"
#include "core/base/crc32.h"

namespace {

std::vector<uint8_t> MakeBlock(size_t size) {
    std::vector<uint8_t> data(size);
    uint32_t x = 12345;
    for (uint8_t& b : data) {
        x = x * 1103515245u + 12345u;
        b = static_cast<uint8_t>(x >> 16);
    }
    return data;
}

uint32_t ZlibCrc(const std::vector<uint8_t>& data) {
    return static_cast<uint32_t>(crc32(0L, data.data(), static_cast<uInt>(data.size())));
}

void BM_Crc32(benchmark::State& state) {
    const std::vector<uint8_t> data = MakeBlock(static_cast<size_t>(state.range(0)));
    if (Crc32(data.data(), data.size()) != ZlibCrc(data)) state.SkipWithError("differs from zlib's crc32");
    for (auto _ : state) benchmark::DoNotOptimize(Crc32(data.data(), data.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void BM_Crc32Zlib(benchmark::State& state) {
    const std::vector<uint8_t> data = MakeBlock(static_cast<size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(ZlibCrc(data));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

// Both alternated block by block; the time shown is ours.
void BM_Crc32Ratio(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const std::vector<uint8_t> data = MakeBlock(static_cast<size_t>(state.range(0)));
    Clock::duration ours{}, theirs{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(Crc32(data.data(), data.size()));
        const auto t1 = Clock::now();
        state.PauseTiming();
        benchmark::DoNotOptimize(ZlibCrc(data));
        theirs += Clock::now() - t1;
        state.ResumeTiming();
        ours += t1 - t0;
    }
    state.counters["ratio"] = ours.count() > 0 ? static_cast<double>(theirs.count()) / ours.count() : 0.0;
}

const long kSmall = BenchSize(64L << 10, 256);
const long kLarge = BenchSize(16L << 20, 4096);

BENCHMARK(BM_Crc32)->ArgName("bytes")->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Crc32Zlib)->ArgName("bytes")->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Crc32Ratio)->ArgName("bytes")->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
