// Name look-ups in an archive of N entries through the virtual file system, one look-up per
// iteration: existence tests and whole reads (search, positioned read and copy). Bare file names,
// as the engine asks for most content, cost the hash look-ups alone; names with a folder part
// first try the name as a path inside the game folder, answered by the index of the game folder
// (a name not on disk costs no folder search), so both should cost about the same:
// BM_ArchiveNameLookupRatio times both alternately in one run and prints the time of a name with a
// folder part over a bare name's as "ratio" (about 1 when the index does its work).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_size.h"
#include "core/files/file_system.h"
#include "core/files/xdat_archive.h"

namespace {

namespace fs = std::filesystem;

struct Archive {
    Archive(bool folderPart, int entries) {
        folder = (fs::temp_directory_path() / "qrv_bench_XXXXXX").string();
        if (!mkdtemp(folder.data())) return;
        fs::create_directories(folder + "/data");
        XDatArchiveWriter writer;
        writer.create(folder + "/data/base.dat");
        const std::vector<uint8_t> payload(256, 'x');
        for (int i = 0; i < entries; ++i) {
            char name[40];
            std::snprintf(name, sizeof(name), folderPart ? "textures/unit_%04d.dds" : "unit_%04d.dds", i);
            names.emplace_back(name);
            writer.addFile(name, payload.data(), payload.size());
        }
        writer.close();
        // Asked for with Windows separators and another letter case.
        for (std::string& name : names) {
            if (folderPart) name[8] = '\\';
            name[folderPart ? 9 : 0] = 'U';
        }
        files = std::make_unique<enFileSystemManager>(folder + "/data\\*.dat", folder + "/data");
    }
    ~Archive() {
        files.reset();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    std::string folder;
    std::vector<std::string> names;
    std::unique_ptr<enFileSystemManager> files;
};

void BM_ArchiveNameLookup(benchmark::State& state) {
    const auto entries = static_cast<int>(state.range(1));
    Archive archive(state.range(0) != 0, entries);
    if (!archive.files || archive.files->archiveEntryCount() != static_cast<size_t>(entries)) {
        state.SkipWithError("archive not built");
        return;
    }
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(archive.files->openFile(archive.names[i], nullptr));
        i = (i + 7919) % archive.names.size();
    }
}
BENCHMARK(BM_ArchiveNameLookup)
    ->ArgNames({"folder_part", "entries"})
    ->ArgsProduct({{0, 1}, {BenchSize(512, 8), BenchSize(4096, 16)}})
    ->Unit(benchmark::kNanosecond);

void BM_ArchiveNameLookupRatio(benchmark::State& state) {
    const auto entries = static_cast<int>(state.range(0));
    Archive bare(false, entries), withFolder(true, entries);
    if (!bare.files || !withFolder.files || bare.files->archiveEntryCount() != static_cast<size_t>(entries) ||
        withFolder.files->archiveEntryCount() != static_cast<size_t>(entries)) {
        state.SkipWithError("archives not built");
        return;
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration bareTime{}, folderTime{};
    size_t i = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(bare.files->openFile(bare.names[i], nullptr));
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(withFolder.files->openFile(withFolder.names[i], nullptr));
        const auto t2 = Clock::now();
        bareTime += t1 - t0;
        folderTime += t2 - t1;
        i = (i + 7919) % bare.names.size();
    }
    state.counters["ratio"] =
        bareTime.count() > 0 ? static_cast<double>(folderTime.count()) / static_cast<double>(bareTime.count()) : 0.0;
}
BENCHMARK(BM_ArchiveNameLookupRatio)
    ->ArgName("entries")
    ->Arg(BenchSize(512, 8))
    ->Arg(BenchSize(4096, 16))
    ->Unit(benchmark::kNanosecond);

void BM_ArchiveRead(benchmark::State& state) {
    const auto entries = static_cast<int>(state.range(0));
    Archive archive(false, entries);
    if (!archive.files) {
        state.SkipWithError("archive not built");
        return;
    }
    std::vector<uint8_t> bytes;
    size_t i = 0;
    for (auto _ : state) {
        archive.files->openFile(archive.names[i], &bytes);
        benchmark::DoNotOptimize(bytes.data());
        i = (i + 7919) % archive.names.size();
    }
}
BENCHMARK(BM_ArchiveRead)->ArgName("entries")->Arg(BenchSize(512, 8))->Arg(BenchSize(4096, 16))->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
