// A large block through the packet path: compressed into a packet, sent into a memory stream,
// received and uncompressed again (the turn upload and game download pattern).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "bench/bench_size.h"
#include "core/base/memory_stream.h"
#include "core/base/packet.h"

namespace {

// Game data compresses well but not trivially: repeated records with varying fields.
std::vector<uint8_t> MakeBlock(size_t size) {
    std::vector<uint8_t> block(size);
    uint32_t state = 2463534242u;
    for (size_t i = 0; i < size; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        block[i] = (i % 16 < 10) ? static_cast<uint8_t>(i / 16) : static_cast<uint8_t>(state & 0x0F);
    }
    return block;
}

void BM_PacketRoundTrip(benchmark::State& state) {
    const auto size = static_cast<size_t>(BenchSize(1 << 20, 4096));
    const std::vector<uint8_t> block = MakeBlock(size);
    for (auto _ : state) {
        XPacket out;
        out.PushBuffer(block.data(), static_cast<int32_t>(block.size()), true);
        XMemoryStream stream;
        if (!out.Send(stream)) std::abort();
        stream.Seek(0, 0);
        XPacket in;
        if (!in.Receive(stream)) std::abort();
        std::vector<uint8_t> back;
        if (!in.PopBuffer(&back) || back.size() != block.size()) std::abort();
        benchmark::DoNotOptimize(back.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}
BENCHMARK(BM_PacketRoundTrip)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
