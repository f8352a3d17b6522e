// One frame of the running in-game screen, the whole program's frame: the program brought up as
// its start-up does (engine, desktop, root window, 3D view, renderer) in the built game folder
// with a scratch user folder, the sample hot-seat game started as the scenario choice starts it,
// one unit of every unit type of both sides set up through the game's own setup command, a unit
// selected so that the unit panel shows beside the right panel and the minimap, and the camera
// over the hexes where most units stand. Each iteration is one pass of the engine's main loop at
// 1024 x 768, on OpenGL (Mesa under SDL's offscreen driver) and on the null drawing device.
//
// Besides the time per frame and "fps", each case prints the profiler's split in milliseconds per
// frame: "tick_ms" (the in-game screen's tick), "world_ms" (the world's update and draw, the
// reflection pass's included), "hud_ms" (the screen's windows: panels, minimap, header),
// "minimap_ms" (the minimap alone, inside hud_ms), and the renderer's passes: "reflection_ms" (the
// water's reflection, its world update and draw included), "scene_ms" (the 3D lists drawn) and
// "present_ms", and "draws", the device's draws of any kind per frame. With a driver that draws
// on threads of its own (Mesa's llvmpipe) the main thread also waits inside these passes, so their
// times hold some of the driver's drawing: compare the frame's CPU time with its wall time. The
// OpenGL case writes its last frame to ingame_frame.png in the working folder.
//
// BM_IngameFragments counts what the frame shades instead of timing it, at a window size and a
// quality preset (0 LOW, 1 MEDIUM, 2 HIGH): the samples that pass the depth and stencil tests per
// pass, by the device's sample counts, divided by the window's pixels: "fragments_per_pixel" and
// one "fpp_<pass>" for the reflection, terrain, water, units and interface passes, with each
// pass's processor time ("cpu_ms_<pass>", bench/fragment_counters.h). It writes its
// frame to ingame_<w>x<h>_<preset>.png in the working folder, to be looked at.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>

#include "bench/bench_size.h"
#include "bench/fragment_counters.h"
#include "bench/screens/ingame_program.h"
#include "core/gfx/device.h"
#include "core/render/profiler.h"
#include "core/render/renderer.h"
#include "core/tests/gfx/gl_test_window.h"

namespace {

const long kFrames = BenchSize(200, 3);
const long kWarmUpFrames = BenchSize(60, 4);

// A case that could not run fails the process, so that the test suite's smoke run sees it.
bool gCaseFailed = false;

void Fail(benchmark::State& state, const std::string& why) {
    gCaseFailed = true;
    state.SkipWithError(why.c_str());
}

// The profiler's totals in seconds by section name.
std::map<std::string, double> SectionTotals() {
    std::map<std::string, double> totals;
    if (!gProfiler) return totals;
    for (const enProfilerSection& s : gProfiler->sections()) totals[s.name] = s.total;
    return totals;
}

bool CountFragments(benchmark::State& state, qrvbench::IngameProgram& program, int frames);

void RunFrames(benchmark::State& state, bool nullDevice) {
    qrvbench::IngameProgram program;
    std::string error;
    if (!program.Start(nullDevice, &error)) {
        Fail(state, error);
        program.Stop();
        return;
    }
    for (long i = 0; i < kWarmUpFrames; ++i) program.Frame();

    const std::map<std::string, double> before = SectionTotals();
    const int64_t dialogsBefore = program.DialogsAnswered();
    const uint64_t drawsBefore = gDevice ? gDevice->drawsMade() : 0;
    for (auto _ : state) program.Frame();
    const std::map<std::string, double> after = SectionTotals();
    const uint64_t draws = (gDevice ? gDevice->drawsMade() : 0) - drawsBefore;

    const double frames = static_cast<double>(state.iterations());
    auto perFrameMs = [&](const char* name) {
        const auto a = after.find(name);
        const auto b = before.find(name);
        const double total = (a != after.end() ? a->second : 0.0) - (b != before.end() ? b->second : 0.0);
        return frames > 0 ? total * 1000.0 / frames : 0.0;
    };
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["tick_ms"] = perFrameMs("XGameMain::Tick");
    state.counters["world_ms"] = perFrameMs("enWorld::updateAndDraw");
    state.counters["hud_ms"] = perFrameMs("XGameMain::Draw");
    state.counters["minimap_ms"] = perFrameMs("XSmallMap::Draw");
    state.counters["reflection_ms"] = perFrameMs("Render():Reflection");
    state.counters["scene_ms"] = perFrameMs("Render():Scene");
    state.counters["present_ms"] = perFrameMs("Render():Present");
    state.counters["units"] = static_cast<double>(program.Units());
    state.counters["draws"] = frames > 0 ? static_cast<double>(draws) / frames : 0.0;
    state.counters["hud"] = program.HudShown() ? 1 : 0;
    // A dialog answered while timing would mean the frames were not the plain running game's.
    state.counters["dialogs"] = static_cast<double>(program.DialogsAnswered() - dialogsBefore);
    if (!nullDevice) {
        // The settings' own preset at 1024 x 768, counted after the timing.
        if (!CountFragments(state, program, 3)) Fail(state, "the device cannot count fragments");
        const std::string png = program.StartFolder() + "/ingame_frame.png";
        if (!program.WriteFrame(png)) Fail(state, "the frame could not be written");
    }
    program.Stop();
}

void BM_IngameFrameOpenGl(benchmark::State& state) {
    RunFrames(state, false);
}
BENCHMARK(BM_IngameFrameOpenGl)->Iterations(kFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_IngameFrameNullDevice(benchmark::State& state) {
    RunFrames(state, true);
}
BENCHMARK(BM_IngameFrameNullDevice)->Iterations(kFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

// Counts the fragments of a few more frames into the case's counters; false when the device
// cannot count.
bool CountFragments(benchmark::State& state, qrvbench::IngameProgram& program, int frames) {
    if (!gRenderer || !gRenderer->countFragments(true)) return false;
    for (int i = 0; i < frames; ++i) program.Frame();
    qrvbench::ReportFragmentCounts(state, gRenderer->fragmentCounts(), program.width, program.height);
    gRenderer->countFragments(false);
    return true;
}

// Registered by hand only (not in the smoke run: each case starts the program once more).
void BM_IngameFragments(benchmark::State& state, int32_t width, int32_t height, int32_t preset) {
    qrvbench::IngameProgram program;
    program.width = width;
    program.height = height;
    program.preset = preset;
    std::string error;
    if (!program.Start(false, &error)) {
        Fail(state, error);
        program.Stop();
        return;
    }
    for (long i = 0; i < kWarmUpFrames; ++i) program.Frame();
    for (auto _ : state) program.Frame();
    if (!CountFragments(state, program, 3)) Fail(state, "the device cannot count fragments");
    const std::string png = program.StartFolder() + "/ingame_" + std::to_string(width) + "x" +
                            std::to_string(height) + "_" + std::to_string(preset) + ".png";
    if (!program.WriteFrame(png)) Fail(state, "the frame could not be written");
    program.Stop();
}

void RegisterFragmentCases() {
    for (const auto& size : {std::pair{1024, 768}, std::pair{1280, 1024}})
        for (int32_t preset = 0; preset < 3; ++preset) {
            const std::string name = "BM_IngameFragments/w:" + std::to_string(size.first) +
                                     "/h:" + std::to_string(size.second) + "/preset:" + std::to_string(preset);
            benchmark::RegisterBenchmark(name.c_str(), BM_IngameFragments, size.first, size.second, preset)
                ->Iterations(3)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
}

}  // namespace

int main(int argc, char** argv) {
    // The GL driver stays loaded to the end of the process (the tests' kept window), as the leak
    // checker needs when it scans at exit; the engine's own windows come and go.
    devtest::KeptOffscreenGlWindow(1024, 768);
    if (BenchSize(1, 0) != 0) RegisterFragmentCases();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    qrvbench::IngameProgram::ProcessExit();
    return gCaseFailed ? 1 : 0;
}
