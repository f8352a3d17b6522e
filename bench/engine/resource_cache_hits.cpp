// One million shared-cache hits of the resource manager: a look-up by name without regard to
// letter case and one reference taken and given back, among N cached resources (N in the name:
// the growth from 100 to 1,000 is the cost of the ordered look-up). Times are per million hits.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_size.h"
#include "core/files/file_system.h"
#include "core/files/resource_manager.h"
#include "core/files/xdat_archive.h"

namespace {

namespace fs = std::filesystem;

void BM_ResourceCacheHits(benchmark::State& state) {
    std::string folder = (fs::temp_directory_path() / "qrv_bench_XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const auto resources = static_cast<int>(state.range(0));
    std::vector<std::string> names;
    {
        fs::create_directories(folder + "/data");
        XDatArchiveWriter writer;
        writer.create(folder + "/data/base.dat");
        for (int i = 0; i < resources; ++i) {
            char name[32];
            std::snprintf(name, sizeof(name), "shader_%04d.nvv", i);
            names.emplace_back(name);
            writer.addFile(name, reinterpret_cast<const uint8_t*>(name), 16);
        }
        writer.close();
    }
    {
        enFileSystemManager files(folder + "/data\\*.dat", folder + "/data");
        enResourceManager manager(files);
        for (const std::string& name : names) {
            enResource* r = nullptr;
            manager.getResource(name, &r, 0, true);
            ReleaseRef(r);
        }
        // Asked for in another letter case than they were loaded with, as the game often does.
        for (std::string& name : names) name[0] = 'S';
        const long hits = BenchSize(1000000, 1000);
        for (auto _ : state) {
            for (long i = 0; i < hits; ++i) {
                enResource* r = nullptr;
                manager.getResource(names[static_cast<size_t>(i) % names.size()], &r, 0, true);
                benchmark::DoNotOptimize(r);
                r->Release();
            }
        }
        state.SetItemsProcessed(state.iterations() * hits);
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
}
BENCHMARK(BM_ResourceCacheHits)
    ->ArgName("resources")
    ->Arg(BenchSize(100, 10))
    ->Arg(BenchSize(1000, 20))
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
