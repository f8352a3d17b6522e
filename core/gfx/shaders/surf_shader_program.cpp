/*
 * Shifts surf vertices in x and z before projecting them, by the same arithmetic as
 * SurfVertexShift, so the two must change together.
 */
#include "core/gfx/shaders/surf_shader_program.h"

// With c4.x -4 and c4.y 2, an inner vertex shifts by -4 and an outer one by 0 instead of -2; a
// zero c4.z gives stretch 1.
const char* const kSurfVertexProgram =
    "vec4 surfXform(vec4 p, int r) {\n"
    "    return vec4(dot(p, c[r]), dot(p, c[r + 1]), dot(p, c[r + 2]), dot(p, c[r + 3]));\n"
    "}\n"
    "void main() {\n"
    "    float shift = c[4].x + v4.x * c[4].y;\n"
    "    if (v4.x > 0.5) shift = max(shift, 0.0);\n"
    "    vec3 p = v0.xyz + vec3(v1.x, 0.0, v1.z) * shift;\n"
    "    oPos = surfXform(vec4(p, 1.0), 0);\n"
    "    oD0 = clamp(c[94], 0.0, 1.0);\n"
    "    float stretch = c[4].z != 0.0 ? c[4].z * 0.1 : 1.0;\n"
    "    oT0 = vec4(v2.x * c[80].x + c[80].y, v2.y * stretch * c[80].z + c[80].w, 0.0, 1.0);\n"
    "    oFog = 1.0;\n"
    "}\n";
