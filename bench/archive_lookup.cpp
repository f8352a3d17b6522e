// Name look-ups in a full archive of 4096 entries through the virtual file system: existence
// tests (the map search alone) and whole reads (search, positioned read and copy).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_size.h"
#include "core/file_system.h"
#include "core/xdat_archive.h"

namespace {

namespace fs = std::filesystem;

struct Archive {
    Archive() {
        folder = (fs::temp_directory_path() / "qrv_bench_XXXXXX").string();
        if (!mkdtemp(folder.data())) return;
        fs::create_directories(folder + "/data");
        XDatArchiveWriter writer;
        writer.create(folder + "/data/base.dat");
        const std::vector<uint8_t> payload(256, 'x');
        for (int i = 0; i < kXDatEntryCount; ++i) {
            char name[40];
            std::snprintf(name, sizeof(name), "textures/unit_%04d.dds", i);
            names.emplace_back(name);
            writer.addFile(name, payload.data(), payload.size());
        }
        writer.close();
        // Asked for with Windows separators and another letter case.
        for (std::string& name : names) {
            name[8] = '\\';
            name[9] = 'U';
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
    Archive archive;
    if (!archive.files || archive.files->archiveEntryCount() != static_cast<size_t>(kXDatEntryCount)) {
        state.SkipWithError("archive not built");
        return;
    }
    const long lookups = BenchSize(100000, 100);
    for (auto _ : state) {
        for (long i = 0; i < lookups; ++i) {
            benchmark::DoNotOptimize(archive.files->openFile(
                archive.names[static_cast<size_t>(i * 7919) % archive.names.size()], nullptr));
        }
    }
    state.SetItemsProcessed(state.iterations() * lookups);
}
BENCHMARK(BM_ArchiveNameLookup)->Unit(benchmark::kMillisecond);

void BM_ArchiveRead(benchmark::State& state) {
    Archive archive;
    if (!archive.files) {
        state.SkipWithError("archive not built");
        return;
    }
    const long reads = BenchSize(20000, 20);
    std::vector<uint8_t> bytes;
    for (auto _ : state) {
        for (long i = 0; i < reads; ++i) {
            archive.files->openFile(archive.names[static_cast<size_t>(i * 7919) % archive.names.size()],
                                    &bytes);
            benchmark::DoNotOptimize(bytes.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * reads);
}
BENCHMARK(BM_ArchiveRead)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
