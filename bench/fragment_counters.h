#pragma once
// The renderer's fragment counts of the frames counted as a benchmark's counters: the fragments
// shaded per frame divided by the window's pixels ("fragments_per_pixel", and "fpp_<pass>" per
// pass), and the processor time a frame spends in each pass until the driver finished it
// ("cpu_ms_<pass>", every thread of the program: a software rasterizer shades on threads of its
// own) and in the present ("cpu_ms_present"), and the share of frames whose reflection was kept
// from an earlier frame ("reflections_kept"). Waiting for each pass makes the frame a little
// dearer than an unmeasured one: the parts tell where its time goes, their sum is not its cost.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/render/renderer.h"

namespace qrvbench {

inline void ReportFragmentCounts(benchmark::State& state, const enFragmentCounts& counts, int32_t width,
                                 int32_t height) {
    const double frames = std::max<uint32_t>(1, counts.frames);
    const double pixels = static_cast<double>(width) * height * frames;
    double total = 0;
    for (int p = 0; p < kFragmentPassCount; ++p) {
        const std::string pass = FragmentPassName(static_cast<enFragmentPass>(p));
        const double perPixel = static_cast<double>(counts.samples[p]) / pixels;
        state.counters["fpp_" + pass] = perPixel;
        state.counters["cpu_ms_" + pass] = counts.cpuMs[p] / frames;
        total += perPixel;
    }
    state.counters["fragments_per_pixel"] = total;
    state.counters["cpu_ms_present"] = counts.presentCpuMs / frames;
    // The share of frames that kept an earlier frame's reflection (nothing it mirrors changed).
    state.counters["reflections_kept"] = counts.reflectionsKept / frames;
}

}  // namespace qrvbench
