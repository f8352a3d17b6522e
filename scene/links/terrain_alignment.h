#pragma once
// Standing a node on the terrain belongs to the node motion operations; a detached node of move
// type 1 asks for it through this seam, so that the node code does not depend on them. Until the
// motion operations install their aligner, a detached node keeps the placement it has.
#include "platform/gfx/gfx_math.h"

class enTransform;

// lookAt: the point the node turns to face, or null.
using enTerrainAligner = void (*)(enTransform& node, const plat::gfx::Vec3* lookAt);

void SetTerrainAligner(enTerrainAligner aligner);
void AlignToTerrain(enTransform& node, const plat::gfx::Vec3* lookAt);
