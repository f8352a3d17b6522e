// Settings reads from four threads, all cache hits: one million GetSettingInt calls in total per
// iteration. Measures the cost of the shared lock, the key building and the map look-up.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/bench_size.h"
#include "core/base/settings.h"

namespace fs = std::filesystem;

namespace {

// Only thread 0 touches these two globals, before and after the timed loop, so they need no lock.
fs::path gFolder;
std::string gSavedPath;

void BM_SettingsReadFromFourThreads(benchmark::State& state) {
    // Google Benchmark runs this body once per thread and holds the threads at the start and end
    // of the loop, so this set-up is done before any timed read and the clean-up waits for the
    // last one.
    if (state.thread_index() == 0) {
        gFolder = fs::temp_directory_path() / ("qrv_bench_settings_" + std::to_string(::getpid()));
        fs::create_directories(gFolder);
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before the settings path points to it.
        std::ofstream(gFolder / "settings.ini") << "[Graphix]\nWidth=1024\nHeight=768\n[misc]\nShowAI=0\n";
        gSavedPath = GetSettingsPath();
        SetSettingsPath((gFolder / "settings.ini").string());
        ClearSettingsCache();
        // Reads each key of the loop once, so that loading the file is not timed.
        GetSettingInt("Graphix", "Width", 0);
        GetSettingInt("Graphix", "Height", 0);
        GetSettingInt("Misc", "ShowAI", 0);
    }
    // With 1000000 calls and four threads, each thread makes 250000.
    const long perThread = BenchSize(1000000, 4000) / state.threads();
    for (auto _ : state) {
        for (long i = 0; i < perThread; ++i) {
            switch (i % 3) {
                case 0:
                    benchmark::DoNotOptimize(GetSettingInt("Graphix", "Width", 800));
                    break;
                case 1:
                    benchmark::DoNotOptimize(GetSettingInt("graphix", "height", 600));
                    break;
                default:
                    benchmark::DoNotOptimize(GetSettingInt("Misc", "ShowAI", 0));
                    break;
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * perThread);
    if (state.thread_index() == 0) {
        // The old path returns before the cache is cleared, so a later read cannot load the
        // temporary file again.
        SetSettingsPath(gSavedPath);
        ClearSettingsCache();
        fs::remove_all(gFolder);
    }
}
BENCHMARK(BM_SettingsReadFromFourThreads)->Threads(4)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
