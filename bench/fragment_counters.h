#pragma once
// The renderer's fragment counts of the frames counted as a benchmark's counters, per pixel of the
// window and frame: the fragments shaded ("fragments_per_pixel", and "fpp_<pass>" per pass: the
// reflection, the shadows drawn into the shadow targets, the terrain, the water, the units and the
// interface), those of them that passed the depth and stencil tests ("passed_per_pixel",
// "passed_<pass>") and those shaded and then thrown away by a test ("rejected_per_pixel"). Where the
// device cannot count what it shades, the shaded figures are the passed ones ("shaded_counted" 0).
// Beside them the processor time a frame spends in each pass until the driver finished it
// ("cpu_ms_<pass>", every thread of the program: a software rasterizer shades on threads of its
// own) and in the present ("cpu_ms_present"), and the share of frames whose reflection was kept
// from an earlier frame ("reflections_kept") or whose ground was copied back from an earlier
// frame ("grounds_kept"). Waiting for each pass makes the frame a little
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
    double shaded = 0, passed = 0;
    for (int p = 0; p < kFragmentPassCount; ++p) {
        const std::string pass = FragmentPassName(static_cast<enFragmentPass>(p));
        const double passedHere = static_cast<double>(counts.samples[p]) / pixels;
        const double shadedHere =
            counts.shadedCounted ? static_cast<double>(counts.shaded[p]) / pixels : passedHere;
        state.counters["fpp_" + pass] = shadedHere;
        state.counters["passed_" + pass] = passedHere;
        state.counters["cpu_ms_" + pass] = counts.cpuMs[p] / frames;
        shaded += shadedHere;
        passed += passedHere;
    }
    state.counters["fragments_per_pixel"] = shaded;
    state.counters["passed_per_pixel"] = passed;
    state.counters["rejected_per_pixel"] = std::max(0.0, shaded - passed);
    state.counters["shaded_counted"] = counts.shadedCounted ? 1 : 0;
    state.counters["cpu_ms_present"] = counts.presentCpuMs / frames;
    // The share of frames that kept an earlier frame's reflection (nothing it mirrors changed).
    state.counters["reflections_kept"] = counts.reflectionsKept / frames;
    // The share of frames that copied back an earlier frame's ground (none of it moved).
    state.counters["grounds_kept"] = counts.groundsKept / frames;
}

}  // namespace qrvbench
