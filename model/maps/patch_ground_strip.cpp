#include "model/maps/patch_ground_strip.h"

namespace {

// Appends a run whose first triangle must keep its turn: joined to what came before by repeated
// indices, the run's first index is placed at an even position of the strip.
void AppendRun(std::vector<uint16_t>& strip, const std::vector<uint16_t>& run) {
    if (!strip.empty()) {
        strip.push_back(strip.back());
        strip.push_back(run.front());
        if (strip.size() % 2 != 0) strip.push_back(run.front());
    }
    strip.insert(strip.end(), run.begin(), run.end());
}

}  // namespace

std::vector<uint16_t> PatchGroundStrip(int32_t cellsX, int32_t cellsZ, const std::vector<float>& heights,
                                       float water) {
    const int32_t w = cellsX + 1;
    const float floor = water - XPatchGroundStrip::kDepthLeftOut;
    auto under = [&](int32_t i, int32_t j) { return heights[static_cast<size_t>(i * w + j)] <= floor; };
    auto kept = [&](int32_t i, int32_t j) {
        return !(under(i, j) && under(i, j + 1) && under(i + 1, j) && under(i + 1, j + 1));
    };
    std::vector<uint16_t> strip;
    for (int32_t i = 0; i < cellsZ; ++i) {
        int32_t j = 0;
        while (j < cellsX) {
            if (!kept(i, j)) {
                ++j;
                continue;
            }
            std::vector<uint16_t> run;
            for (;; ++j) {
                run.push_back(static_cast<uint16_t>((i + 1) * w + j));
                run.push_back(static_cast<uint16_t>(i * w + j));
                if (j == cellsX || !kept(i, j)) break;
            }
            AppendRun(strip, run);
        }
    }
    if (strip.empty()) strip.assign(3, 0);
    return strip;
}
