#pragma once
// The vertex layouts the geometry effects and builders write (codes of the engine's vertex
// format table).
#include <cstdint>

// Code 11: position, colour (r, g, b, a), normal, texture coordinates.
struct enGeometryVertex {
    float x = 0, y = 0, z = 0;
    float r = 0, g = 0, b = 0, a = 0;
    float nx = 0, ny = 0, nz = 0;
    float u = 0, v = 0;
};
static_assert(sizeof(enGeometryVertex) == 48, "vertex format 11 is 48 bytes");

// Code 12: the 48 bytes of code 11, then an edge flag and a tangent.
struct enStripVertex {
    enGeometryVertex base;
    float edge = 0;
    float tx = 0, ty = 0, tz = 0;
};
static_assert(sizeof(enStripVertex) == 64, "vertex format 12 is 64 bytes");

constexpr int32_t kGeometryVertexFormat = 11;
constexpr int32_t kStripVertexFormat = 12;
// The vertex kind of lit, per-vertex coloured geometry (markers, borders, rivers, rings, trails).
constexpr int32_t kColouredVertexKind = 9;
