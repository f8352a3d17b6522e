// Settings reads, all cache hits, from one thread and from four: the cost of the settings lock
// (one XCriticalSection, a re-entrant mutex every read takes, so the four threads queue on it),
// the key building and the map look-up. Figures per read; the thread count is in the name, and
// the one-thread figure is the baseline the four-thread one is read against.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/bench_size.h"
#include "core/base/user_data/settings.h"

namespace fs = std::filesystem;

namespace {

fs::path gFolder;
std::string gSavedPath;

void BM_SettingsRead(benchmark::State& state) {
    if (state.thread_index() == 0) {
        gFolder = fs::temp_directory_path() / ("qrv_bench_settings_" + std::to_string(::getpid()));
        fs::create_directories(gFolder);
        std::ofstream(gFolder / "settings.ini") << "[Graphix]\nWidth=1024\nHeight=768\n[misc]\nShowAI=0\n";
        gSavedPath = GetSettingsPath();
        SetSettingsPath((gFolder / "settings.ini").string());
        ClearSettingsCache();
        GetSettingInt("Graphix", "Width", 0);
        GetSettingInt("Graphix", "Height", 0);
        GetSettingInt("Misc", "ShowAI", 0);
    }
    long i = 0;
    for (auto _ : state) {
        {
            switch (i++ % 3) {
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
    state.SetItemsProcessed(state.iterations());
    if (state.thread_index() == 0) {
        SetSettingsPath(gSavedPath);
        ClearSettingsCache();
        fs::remove_all(gFolder);
    }
}
BENCHMARK(BM_SettingsRead)->Threads(1)->Threads(4)->UseRealTime()->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
