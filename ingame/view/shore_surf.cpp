// Surf along the shores: every shore line cut into short chunks, each with three strips whose
// waves start at a random point of the cycle, so that neighbouring stretches roll out of step.
#include "core/base/random.h"
#include "ingame/view/battlefield_overlays.h"
#include "ingame/view/view_scene.h"
#include "scene/battlefield/battlefield_marks.h"
#include "scene/terrain/map.h"

namespace {

// A rest of at most this many points is one chunk; longer lines are cut in chunks of kChunkPoints.
constexpr size_t kLastChunkPoints = 8;
constexpr size_t kChunkPoints = 5;
constexpr float kSurfCycle = 11.0f;

}  // namespace

std::vector<XSurfChunk> CutShoreLine(size_t pointCount) {
    std::vector<XSurfChunk> chunks;
    if (pointCount < 2) return chunks;
    size_t at = 0;
    while (at + 1 < pointCount) {
        const size_t rest = pointCount - at;
        const size_t length = rest <= kLastChunkPoints ? rest : kChunkPoints;
        chunks.push_back({at, at + length - 1});
        at += length - 1;
    }
    return chunks;
}

float RandomSurfPhase() {
    return kSurfCycle * static_cast<float>(XRand()) / static_cast<float>(kRandMax);
}

int32_t XBattlefieldOverlays::BuildShoreSurf(XViewScene& scene) {
    if (!scene.map || !scene.world) return 0;
    const std::vector<enMap::PointLine>& shores = scene.map->shoreLines;
    if (shores.empty() || shores.front().size() < 2) return 0;
    int32_t made = 0;
    for (const enMap::PointLine& shore : shores) {
        for (const XSurfChunk& chunk : CutShoreLine(shore.size())) {
            const enMap::PointLine points(shore.begin() + static_cast<std::ptrdiff_t>(chunk.first),
                                          shore.begin() + static_cast<std::ptrdiff_t>(chunk.last) + 1);
            made += BuildSurfStrips(*scene.world, points, RandomSurfPhase(), kSurfStripMaterial);
        }
    }
    return made;
}
