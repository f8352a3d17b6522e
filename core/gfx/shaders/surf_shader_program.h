#pragma once
// The vertex program of shader kind 11: the surf strips along the shores. A strip is built with
// its inner and outer edges on the shore line itself; the program moves every vertex along its
// side vector by the strip's first animated parameter and spreads the outer edge by the second,
// so the wave rolls in towards the shore and flattens; the third stretches the texture along the
// shore. The colour is the item's material term (its emissive alpha fades the wave in and out).
//
// Registers: v0 position, v1 side vector, v2 texture coordinates, v3 colour (unused), v4 edge
// flag (0 inner, 1 outer), v5 tangent (unused); c0..c3 the render matrix, c4 the parameters
// (offset, spread, stretch), c80 the texture transform, c94 the material colour.
extern const char* const kSurfVertexProgram;
