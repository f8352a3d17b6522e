#pragma once
// The geometry builders: operations that turn points into the static mesh of a fresh
// enGeometryEffect, give it a vertex kind and a texture skin loaded by name, and set the effect
// kind and material colours. The 3D view builds movement highlights and territory markers
// (enGeometryEffect::buildFromPoints), surf along the shores (buildStripGeometry), territory
// borders (buildOutlineGeometry); scripts and the editor build rivers; the effects bank rings.
//
// Every builder keeps within what 16-bit indices address: points, segments or quads beyond that
// are left out with one log line.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/gfx_math.h"

class enGeometryEffect;

// Effect kinds the builders give.
constexpr int32_t kKindPointMarkers = 226;
constexpr int32_t kKindStripGeometry = 303;
constexpr int32_t kKindOutlineGeometry = 125;
constexpr int32_t kKindRiverGeometry = 820;
// The river's material number.
constexpr int32_t kRiverMaterial = 16;
// The most quads one mesh can hold with 16-bit indices.
constexpr size_t kMaxBuilderQuads = 65536 / 4;

// The input of the strip and outline builders.
struct enStripGeometryRecord {
    std::vector<std::vector<plat::gfx::Vec3>> polylines;
    float innerOffset = 0.0f;  // w1
    float width = 0.0f;        // w2
    std::string textureName;
    int32_t terrainFlag = 0;
    float heightOffset = 0.0f;
    // The strip's start time on its animation curves (seconds).
    float phase = 0.0f;
};

// The side vector of a direction: d normalised, then (-d.z, 0, d.x); a zero direction gives a
// zero side vector.
plat::gfx::Vec3 BuilderSideVector(const plat::gfx::Vec3& direction);

// Strips along polylines (vertex kind 11, the surf's program): one quad per segment; kind 303,
// world layer 2, the centre points in the first point list, and four looping curves (shader
// parameters 1 to 3, emissive alpha) started at the record's phase.
void buildStripGeometry(enGeometryEffect& effect, const enStripGeometryRecord& record);
// Outlines along polylines (vertex kind 9): one quad per segment, each end with its one-sided
// direction; kind 125; coloured afterwards by setSideColors.
void buildOutlineGeometry(enGeometryEffect& effect, const enStripGeometryRecord& record);
// A river between two banks of equal length: one terrain cell per segment, faded in over the
// first two segments and out over the last two; kind 820, material 16. Banks of unequal length
// or under two points build nothing (one log line); false then.
bool buildRiverGeometry(enGeometryEffect& effect, const std::vector<plat::gfx::Vec3>& first,
                        const std::vector<plat::gfx::Vec3>& second, const char* textureName);
// A flat ring of floor(2 pi r / L) segments between radius r and r + w, in the given colour.
// A segment length not above 0 or a circumference under one segment builds an empty ring.
void buildRingGeometry(enGeometryEffect& effect, float radius, float width, float segmentLength,
                       const char* textureName, const plat::gfx::ColorValue& colour);
