#pragma once
// The vertex program of shader kind 11: the surf strips along the shores. A strip is built with
// its inner and outer edges on the shore line itself; the program moves every vertex along its
// side vector by the strip's first animated parameter and spreads the outer edge by the second,
// so the wave rolls in towards the shore and flattens; the third stretches the texture along the
// shore. The colour is the item's material term (its emissive alpha fades the wave in and out).
//
// Registers: v0 position, v1 side vector, v2 texture coordinates, v3 colour (unused), v4 edge
// flag (0 inner, 1 outer), v5 tangent (unused); c0..c3 the render matrix, c4 the parameters
// (offset, spread, stretch) as the program uses them (SurfShiftConstants), c80 the texture
// transform, c94 the material colour.
#include <array>

extern const char* const kSurfVertexProgram;

// The strip's curves run the wave from 36 units off the line to 16 and spread it by 5 to 18: taken
// as world units, with hexes 70 units high, the foam lay up to half a hex out at sea and filled
// narrow straits. A third of that keeps it on the shore the player sees: the wave fades in from
// 12 units out, its crest reaches the shore line as it is brightest, and its foam trails 6 units.
constexpr float kSurfShiftScale = 1.0f / 3.0f;

// How far the program moves a vertex along its side vector (negative: against it, out to sea),
// from the strip's first two parameters and the vertex's edge flag. The outer edge, the strip's
// shoreward one, stays on the shore line while the curves would have it out at sea: the wave
// then grows from the shore instead of floating offshore as a thin pale line along the hex edges
// while it fades in.
constexpr float SurfVertexShift(float offset, float spread, float edge) {
    const float shift = kSurfShiftScale * (offset + edge * spread);
    return edge > 0.5f && shift < 0.0f ? 0.0f : shift;
}

// The program's c4 from the strip's four shader parameters.
constexpr std::array<float, 4> SurfShiftConstants(const float* parameters) {
    return {kSurfShiftScale * parameters[0], kSurfShiftScale * parameters[1], parameters[2], parameters[3]};
}
