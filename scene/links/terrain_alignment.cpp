/*
 * Passes alignment requests to the installed function, and leaves the node untouched without one.
 */
#include "scene/links/terrain_alignment.h"

namespace {
enTerrainAligner gAligner = nullptr;
}

void SetTerrainAligner(enTerrainAligner aligner) {
    gAligner = aligner;
}

void AlignToTerrain(enTransform& node, const plat::gfx::Vec3* lookAt) {
    if (gAligner) gAligner(node, lookAt);
}
