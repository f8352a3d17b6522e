// A block through the packet path: compressed into a packet, sent into a memory stream, received
// and uncompressed again (the turn upload and game download pattern). Beside it the plain
// baseline, zlib's compress2 and uncompress alone on the same block: what the packet framing
// costs on top. Figures per block, its size in the name; BM_PacketRoundTripRatio prints the
// baseline's time over ours as "ratio" (below 1: the framing's share).
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "bench/bench_size.h"
#include "core/base/streams/memory_stream.h"
#include "core/base/streams/packet.h"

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

bool RoundTrip(const std::vector<uint8_t>& block) {
    XPacket out;
    out.PushBuffer(block.data(), static_cast<int32_t>(block.size()), true);
    XMemoryStream stream;
    if (!out.Send(stream)) return false;
    stream.Seek(0, 0);
    XPacket in;
    if (!in.Receive(stream)) return false;
    std::vector<uint8_t> back;
    if (!in.PopBuffer(&back) || back.size() != block.size()) return false;
    benchmark::DoNotOptimize(back.data());
    return true;
}

bool ZlibRoundTrip(const std::vector<uint8_t>& block) {
    std::vector<uint8_t> packed(compressBound(static_cast<uLong>(block.size())));
    uLongf packedLength = static_cast<uLongf>(packed.size());
    if (compress2(packed.data(), &packedLength, block.data(), static_cast<uLong>(block.size()),
                  Z_DEFAULT_COMPRESSION) != Z_OK)
        return false;
    std::vector<uint8_t> back(block.size());
    uLongf backLength = static_cast<uLongf>(back.size());
    if (uncompress(back.data(), &backLength, packed.data(), packedLength) != Z_OK) return false;
    benchmark::DoNotOptimize(back.data());
    return backLength == block.size();
}

void BM_PacketRoundTrip(benchmark::State& state) {
    const std::vector<uint8_t> block = MakeBlock(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        if (!RoundTrip(block)) std::abort();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void BM_PacketRoundTripZlib(benchmark::State& state) {
    const std::vector<uint8_t> block = MakeBlock(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        if (!ZlibRoundTrip(block)) std::abort();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

// Both alternated block by block; the time shown is ours.
void BM_PacketRoundTripRatio(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const std::vector<uint8_t> block = MakeBlock(static_cast<size_t>(state.range(0)));
    Clock::duration ours{}, theirs{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        if (!RoundTrip(block)) std::abort();
        const auto t1 = Clock::now();
        state.PauseTiming();
        if (!ZlibRoundTrip(block)) std::abort();
        theirs += Clock::now() - t1;
        state.ResumeTiming();
        ours += t1 - t0;
    }
    state.counters["ratio"] = ours.count() > 0 ? static_cast<double>(theirs.count()) / ours.count() : 0.0;
}

const long kSmall = BenchSize(64L << 10, 1024);
const long kLarge = BenchSize(1L << 20, 4096);

BENCHMARK(BM_PacketRoundTrip)->ArgName("bytes")->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PacketRoundTripZlib)->ArgName("bytes")->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PacketRoundTripRatio)->ArgName("bytes")->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
