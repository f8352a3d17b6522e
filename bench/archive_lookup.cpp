// Name look-ups in a full archive of 4096 entries through the virtual file system: existence
// tests and whole reads (search, positioned read and copy). Bare file names, as the engine asks
// for most content, cost the map searches alone; names with a folder part first try the name as a
// literal path, which costs a case-insensitive search on disk when it is not there.
#include <benchmark/benchmark.h>
#include <stdlib.h>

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
    explicit Archive(bool folderPart) {
        folder = (fs::temp_directory_path() / "qrv_bench_XXXXXX").string();
        if (!mkdtemp(folder.data())) return;
        fs::create_directories(folder + "/data");
        XDatArchiveWriter writer;
        writer.create(folder + "/data/base.dat");
        const std::vector<uint8_t> payload(256, 'x');
        for (int i = 0; i < kXDatEntryCount; ++i) {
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
    Archive archive(state.range(0) != 0);
    if (!archive.files || archive.files->archiveEntryCount() != static_cast<size_t>(kXDatEntryCount)) {
        state.SkipWithError("archive not built");
        return;
    }
    const long lookups = BenchSize(state.range(0) != 0 ? 20000 : 1000000, 100);
    for (auto _ : state) {
        for (long i = 0; i < lookups; ++i) {
            benchmark::DoNotOptimize(archive.files->openFile(
                archive.names[static_cast<size_t>(i * 7919) % archive.names.size()], nullptr));
        }
    }
    state.SetItemsProcessed(state.iterations() * lookups);
}
BENCHMARK(BM_ArchiveNameLookup)->ArgName("folder_part")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ArchiveRead(benchmark::State& state) {
    Archive archive(false);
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
