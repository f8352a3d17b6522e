#include "core/gfx/shaders/shader_programs.h"

#include <string>

#include "core/gfx/shaders/surf_shader_program.h"

using namespace plat::gfx;

namespace {

// Declarations of the vertex programs: stream, register, type.
using Decl = std::vector<VertexElement>;
const Decl kD1 = {{0, 0, kDeclFloat3}, {0, 1, kDeclFloat3}, {0, 2, kDeclFloat2}, {0, 3, kDeclFloat1}};
const Decl kD2 = {{0, 0, kDeclFloat3}, {0, 1, kDeclFloat3}, {0, 2, kDeclFloat2}};
const Decl kD3 = {
    {0, 0, kDeclFloat3}, {0, 1, kDeclFloat3}, {0, 2, kDeclFloat2}, {0, 3, kDeclFloat2}, {0, 4, kDeclFloat2}};
const Decl kD4 = {{0, 0, kDeclFloat3}, {0, 1, kDeclFloat3}};
const Decl kD5 = {{0, 0, kDeclFloat3}, {0, 4, kDeclFloat2}};
const Decl kD6 = {{0, 0, kDeclFloat3}, {0, 2, kDeclFloat4}, {0, 3, kDeclFloat2}, {0, 4, kDeclFloat2}};
const Decl kD7 = {{0, 0, kDeclFloat3}, {0, 3, kDeclFloat2}, {0, 4, kDeclFloat2}};
const Decl kD8 = {
    {0, 0, kDeclFloat3}, {0, 1, kDeclFloat3}, {0, 2, kDeclFloat2}, {1, 3, kDeclFloat3}, {1, 4, kDeclFloat3}};
const Decl kD9 = {{0, 0, kDeclFloat3}, {0, 3, kDeclFloat4}, {0, 1, kDeclFloat3}, {0, 2, kDeclFloat2}};
const Decl kD10 = {{0, 0, kDeclFloat3}, {0, 3, kDeclFloat4}, {0, 1, kDeclFloat3},
                   {0, 2, kDeclFloat2}, {0, 4, kDeclFloat1}, {0, 5, kDeclFloat3}};

// Helpers every vertex program starts with. Matrices sit in four constant registers as the rows
// of their transpose, so a transform is four dot products.
#define QRV_VS_COMMON                                                                        \
    "vec4 xform4(vec4 p, int r) {\n"                                                         \
    "    return vec4(dot(p, c[r]), dot(p, c[r + 1]), dot(p, c[r + 2]), dot(p, c[r + 3]));\n" \
    "}\n"                                                                                    \
    "vec3 xform3(vec3 n, int r) {\n"                                                         \
    "    return vec3(dot(n, c[r].xyz), dot(n, c[r + 1].xyz), dot(n, c[r + 2].xyz));\n"       \
    "}\n"                                                                                    \
    "vec3 safeNormalize(vec3 v) {\n"                                                         \
    "    float l = dot(v, v);\n"                                                             \
    "    return l > 0.0 ? v * inversesqrt(l) : vec3(0.0);\n"                                 \
    "}\n"                                                                                    \
    "// Ambient c94, the scene light c93 from direction c92, the nearest point light c91\n"  \
    "// from direction c95.\n"                                                               \
    "vec4 lit(vec3 n) {\n"                                                                   \
    "    n = safeNormalize(n);\n"                                                            \
    "    float d = max(dot(n, safeNormalize(c[92].xyz)), 0.0);\n"                            \
    "    float p = max(dot(n, safeNormalize(c[95].xyz)), 0.0);\n"                            \
    "    return vec4(c[94].rgb + c[93].rgb * d + c[91].rgb * p, 1.0);\n"                     \
    "}\n"                                                                                    \
    "vec4 texXform(vec2 uv) {\n"                                                             \
    "    return vec4(uv.x * c[80].x + c[80].y, uv.y * c[80].z + c[80].w, 0.0, 1.0);\n"       \
    "}\n"                                                                                    \
    "// Linear fog by clip depth: no fog before c90.z, thicker by c90.y per unit beyond.\n"  \
    "float depthFog(float depth) {\n"                                                        \
    "    return clamp(1.0 - max(depth - c[90].z, 0.0) * c[90].y, 0.0, 1.0);\n"               \
    "}\n"

// Lit, textured geometry without bones: position, normal, one set of coordinates.
const char* const kLitTextured = QRV_VS_COMMON
    "void main() {\n"
    "    vec4 p = vec4(v0.xyz, 1.0);\n"
    "    oPos = xform4(p, 0);\n"
    "    oD0 = lit(xform3(v1.xyz, 4));\n"
    "    oT0 = texXform(v2.xy);\n"
    "    oFog = depthFog(oPos.w);\n"
    "}\n";

// Rigid skinned geometry: v3 names the first constant register of the vertex's node matrix.
const char* const kRigidSkinned = QRV_VS_COMMON
    "void main() {\n"
    "    int node = int(v3.x + 0.5);\n"
    "    vec4 world = xform4(vec4(v0.xyz, 1.0), node);\n"
    "    oPos = xform4(world, 82);\n"
    "    oD0 = lit(xform3(v1.xyz, node));\n"
    "    oT0 = texXform(v2.xy);\n"
    "    oFog = 1.0;\n"
    "}\n";

// Terrain patches: the patch's own texture spans the patch (c50: patch columns per world unit,
// patch rows per world unit, minus the patch's column and row), the detail texture repeats every
// 1 / c51 units and the patch's shadow texture lies over the patch like its own texture.
const char* const kTerrainPatch = QRV_VS_COMMON
    "void main() {\n"
    "    vec4 p = vec4(v0.xyz, 1.0);\n"
    "    oPos = xform4(p, 0);\n"
    "    vec4 world = xform4(p, 4);\n"
    "    oD0 = lit(xform3(v1.xyz, 4));\n"
    "    vec4 onPatch = vec4(world.x * c[50].x + c[50].z, -world.z * c[50].y + c[50].w, 0.0, 1.0);\n"
    "    oT0 = onPatch;\n"
    "    oT1 = vec4(world.x * c[51].x, -world.z * c[51].y, 0.0, 1.0);\n"
    "    oT2 = onPatch;\n"
    "    oFog = clamp(1.0 - max(world.y - c[90].y, 0.0) * c[90].z, 0.0, 1.0);\n"
    "}\n";

// Coloured geometry: a float colour in v2 and two coordinate sets.
const char* const kColored = QRV_VS_COMMON
    "void main() {\n"
    "    oPos = xform4(vec4(v0.xyz, 1.0), 0);\n"
    "    oD0 = v2;\n"
    "    oT0 = v3;\n"
    "    oT1 = v4;\n"
    "    oFog = 1.0;\n"
    "}\n";

// Self-lit geometry: the item's emissive colour (c89), coordinates in v3 (or v4 for the second set).
const char* const kEmissive2 = QRV_VS_COMMON
    "void main() {\n"
    "    oPos = xform4(vec4(v0.xyz, 1.0), 0);\n"
    "    oD0 = c[89];\n"
    "    oT0 = texXform(v3.xy);\n"
    "    oT1 = v4;\n"
    "    oFog = 1.0;\n"
    "}\n";

const char* const kEmissive1 = QRV_VS_COMMON
    "void main() {\n"
    "    oPos = xform4(vec4(v0.xyz, 1.0), 0);\n"
    "    oD0 = c[89];\n"
    "    oT0 = texXform(v4.xy);\n"
    "    oFog = 1.0;\n"
    "}\n";

// Self-lit geometry with projected second coordinates through the item's extra matrix (c24).
const char* const kEmissiveProjected = QRV_VS_COMMON
    "void main() {\n"
    "    vec4 p = vec4(v0.xyz, 1.0);\n"
    "    oPos = xform4(p, 0);\n"
    "    oD0 = c[89];\n"
    "    oT0 = texXform(v4.xy);\n"
    "    oT1 = xform4(p, 24);\n"
    "    oFog = 1.0;\n"
    "}\n";

// Frame-animated geometry: stream 1 holds the next frame, c16.x is how far towards it.
const char* const kTween = QRV_VS_COMMON
    "void main() {\n"
    "    float t = c[16].x;\n"
    "    vec4 p = vec4(mix(v0.xyz, v3.xyz, t), 1.0);\n"
    "    oPos = xform4(p, 0);\n"
    "    oD0 = lit(xform3(mix(v1.xyz, v4.xyz, t), 4));\n"
    "    oT0 = texXform(v2.xy);\n"
    "    oFog = 1.0;\n"
    "}\n";

// Lit geometry with three coordinate sets.
const char* const kLitThreeSets = QRV_VS_COMMON
    "void main() {\n"
    "    vec4 p = vec4(v0.xyz, 1.0);\n"
    "    oPos = xform4(p, 0);\n"
    "    oD0 = lit(xform3(v1.xyz, 4));\n"
    "    oT0 = texXform(v2.xy);\n"
    "    oT1 = v3;\n"
    "    oT2 = v4;\n"
    "    oFog = depthFog(oPos.w);\n"
    "}\n";

// Water: the second coordinates follow the view direction from the camera (c86), so the
// surface's reflection moves as the camera does; c90.y scales the shift.
const char* const kWater = QRV_VS_COMMON
    "void main() {\n"
    "    vec4 p = vec4(v0.xyz, 1.0);\n"
    "    oPos = xform4(p, 0);\n"
    "    vec4 world = xform4(p, 4);\n"
    "    vec3 view = safeNormalize(world.xyz - c[86].xyz);\n"
    "    oD0 = lit(xform3(v1.xyz, 4));\n"
    "    oD0.a = clamp(c[90].z - view.y * c[90].y, 0.0, 1.0);\n"
    "    oT0 = texXform(v2.xy);\n"
    "    oT1 = vec4(v3.xy + view.xz * c[90].y, 0.0, 1.0);\n"
    "    oT2 = v4;\n"
    "    oFog = 1.0;\n"
    "}\n";

// Reflective water: the second coordinates are the vertex's place in the picture of the camera
// mirrored in the water (c20 to c23 take the vertex there), divided out per pixel.
const char* const kWaterReflective = QRV_VS_COMMON
    "void main() {\n"
    "    vec4 p = vec4(v0.xyz, 1.0);\n"
    "    oPos = xform4(p, 0);\n"
    "    vec4 world = xform4(p, 4);\n"
    "    vec3 view = safeNormalize(world.xyz - c[86].xyz);\n"
    "    oD0 = lit(xform3(v1.xyz, 4));\n"
    "    oD0.a = clamp(c[90].z - view.y * c[90].y, 0.0, 1.0);\n"
    "    oT0 = texXform(v2.xy);\n"
    "    oT1 = xform4(p, 20);\n"
    "    oT2 = v3;\n"
    "    oT3 = v4;\n"
    "    oFog = 1.0;\n"
    "}\n";

// The same for devices below pixel shader version 1.4: one coordinate set fewer.
const char* const kWaterReflectiveBelow14 = QRV_VS_COMMON
    "void main() {\n"
    "    vec4 p = vec4(v0.xyz, 1.0);\n"
    "    oPos = xform4(p, 0);\n"
    "    oD0 = lit(xform3(v1.xyz, 4));\n"
    "    oT0 = texXform(v2.xy);\n"
    "    oT1 = xform4(p, 20);\n"
    "    oFog = 1.0;\n"
    "}\n";

// Two-coordinate lit geometry whose second set is shifted by c90 along the view direction.
const char* const kViewShifted = QRV_VS_COMMON
    "void main() {\n"
    "    vec4 p = vec4(v0.xyz, 1.0);\n"
    "    oPos = xform4(p, 0);\n"
    "    vec4 world = xform4(p, 4);\n"
    "    vec3 view = safeNormalize(world.xyz - c[86].xyz);\n"
    "    oD0 = lit(xform3(v1.xyz, 4));\n"
    "    oT0 = texXform(v2.xy);\n"
    "    oT1 = vec4(v2.xy * c[90].x + view.xz * c[90].y, 0.0, 1.0);\n"
    "    oFog = depthFog(oPos.w);\n"
    "}\n";

// Geometry with a float colour per vertex (v3) and a lit, textured surface.
const char* const kLitColored = QRV_VS_COMMON
    "void main() {\n"
    "    vec4 p = vec4(v0.xyz, 1.0);\n"
    "    oPos = xform4(p, 0);\n"
    "    oD0 = lit(xform3(v1.xyz, 4)) * v3;\n"
    "    oT0 = texXform(v2.xy);\n"
    "    oFog = 1.0;\n"
    "}\n";

// Particles: every corner of a quad sits at the particle's position; its offset is added to the
// projected x and y before the perspective divide, so the quad faces the camera and shrinks with
// distance. Colour (v2) and texture coordinates (v4) pass through.
const char* const kParticle = QRV_VS_COMMON
    "void main() {\n"
    "    vec4 p = xform4(vec4(v0.xyz, 1.0), 0);\n"
    "    p.xy += v3.xy;\n"
    "    oPos = p;\n"
    "    oD0 = v2;\n"
    "    oT0 = vec4(v4.xy, 0.0, 1.0);\n"
    "    oFog = 1.0;\n"
    "}\n";

// Pixel programs.
// The reflection's coordinates may be projective (reflective water); plain water's have w = 1.
const char* const kWaterPixel =
    "void main() {\n"
    "    vec4 bump = texture(s0, t0.xy) * 2.0 - 1.0;\n"
    "    vec2 at = t1.w != 0.0 ? t1.xy / t1.w : t1.xy;\n"
    "    vec4 reflection = texture(s1, at + bump.xy * c[2].xy);\n"
    "    r0 = vec4(mix(v0.rgb * c[0].rgb, reflection.rgb, c[1].a), v0.a);\n"
    "}\n";

const char* const kBrighten =
    "void main() {\n"
    "    vec4 t = texture(s0, t0.xy);\n"
    "    r0 = vec4(t.rgb * v0.rgb + c[0].rgb, t.a * v0.a);\n"
    "}\n";

const char* const kTinted =
    "void main() {\n"
    "    vec4 t = texture(s0, t0.xy);\n"
    "    r0 = vec4(mix(c[1].rgb, t.rgb * v0.rgb, c[0].rgb), t.a * v0.a * c[1].a);\n"
    "}\n";

const char* const kTwoLayers =
    "void main() {\n"
    "    r0 = texture(s0, t0.xy) * texture(s1, t1.xy) * v0;\n"
    "}\n";

const char* const kDoubleModulate =
    "void main() {\n"
    "    vec4 t = texture(s0, t0.xy);\n"
    "    r0 = vec4(clamp(t.rgb * v0.rgb * 2.0, 0.0, 1.0), t.a * v0.a);\n"
    "}\n";

const char* const kDiffuseOnly =
    "void main() {\n"
    "    r0 = v0;\n"
    "}\n";

std::vector<enShaderKindInfo> BuildKinds() {
    std::vector<enShaderKindInfo> k(36);
    auto vertex = [&](int n, const Decl& d, const char* program, std::vector<enShaderConstant> constants) {
        k[n].type = enShaderKindInfo::kVertex;
        k[n].declaration = d;
        k[n].program = program;
        k[n].constants = std::move(constants);
    };
    auto pixel = [&](int n, const char* program, std::vector<enShaderConstant> constants) {
        k[n].type = enShaderKindInfo::kPixel;
        k[n].program = program;
        k[n].constants = std::move(constants);
    };
    vertex(0, kD1, kRigidSkinned, {});
    vertex(1, kD4, kTerrainPatch, {{90, {0, -30, 0.025f, 1}}});
    k[2].type = enShaderKindInfo::kFixedFunction;
    k[2].fvf = kFvfXyzRhw | kFvfDiffuse | kFvfTex2;  // 580
    k[3].type = enShaderKindInfo::kFixedFunction;
    k[3].fvf = kFvfXyzRhw | kFvfDiffuse | kFvfTex1;  // 324
    vertex(4, kD2, kLitTextured, {{90, {0, 0.005f, 70, 1}}});
    vertex(5, kD6, kColored, {});
    vertex(6, kD7, kEmissive2, {});
    vertex(7, kD5, kEmissive1, {});
    vertex(8, kD8, kTween, {});
    vertex(9, kD9, kLitColored, {{90, {0, 0.005f, 70, 1}}});
    vertex(10, kD3, kWater, {{90, {0, 0.4f, 1, 40}}});
    vertex(11, kD10, kSurfVertexProgram, {});
    vertex(12, kD3, kLitThreeSets, {{90, {0, 0, 100, 1}}});
    vertex(13, kD3, kWaterReflective, {{90, {0, 0.1f, 1, 40}}});
    k[13].programBelow14 = kWaterReflectiveBelow14;
    vertex(14, kD3, kLitThreeSets, {{90, {0, 0.4f, 2, 1}}});
    vertex(15, kD1, kRigidSkinned, {{87, {0, 0, 0, 20}}});
    k[16].type = enShaderKindInfo::kNone;
    pixel(17, kWaterPixel,
          {{0, {0.6f, 0.6f, 0.6f, 1}}, {1, {0.5f, 0.5f, 0.65f, 0.58f}}, {2, {0.05f, 0.05f, 0.05f, 0.05f}}});
    k[17].textFile = "waterPS_14.nvv";
    k[17].textFileOnlyFrom14 = true;
    pixel(18, kBrighten, {{0, {0.25f, 0.25f, 0.25f, 0}}});
    vertex(19, kD4, kTerrainPatch, {{90, {0, -30, 0.025f, 1}}});
    vertex(20, kD2, kLitTextured, {{90, {0, 50, 0.025f, 1}}});
    vertex(21, kD2, kViewShifted, {{90, {1, 20, 0, 0.2f}}});
    pixel(22, kTinted, {{0, {0.6f, 0.6f, 0.6f, 1}}, {1, {0.5f, 0.5f, 0.65f, 1}}});
    vertex(23, kD2, kViewShifted, {{90, {0.0175f, 0.03f, 0, 1}}});
    vertex(24, kD2, kLitTextured, {{90, {0, 50, 0.025f, 1}}});
    vertex(25, kD2, kViewShifted, {{90, {0.4f, 5, 0, 0.2f}}});
    vertex(26, kD2, kLitTextured, {{90, {0, 0, 60, 20}}});
    pixel(27, kTwoLayers, {});
    pixel(28, kDoubleModulate, {});
    vertex(29, kD2, kViewShifted, {{90, {0.002f, 0.0035f, 0, 1}}});
    pixel(30, kTinted, {{0, {0.9f, 0.9f, 0.9f, 1}}, {1, {0.5f, 0.5f, 0.65f, 1}}});
    pixel(31, kDiffuseOnly, {});
    k[32].type = enShaderKindInfo::kPixel;
    k[32].textFile = "mountainsPS.nvv";
    k[32].logCompileErrors = true;
    k[32].constants = {
        {2, {0, 0, 0, 1}}, {3, {0.4f, 0.4f, 0.4f, 0}}, {1, {1, 1, 1, 0}}, {0, {0.5f, 0.5f, 0.5f, 0}}};
    vertex(33, kD2, kLitTextured, {{90, {0, 0.005f, 70, 1}}});
    vertex(34, kD5, kEmissiveProjected, {});
    vertex(kParticleShaderKind, kD6, kParticle, {});
    return k;
}

}  // namespace

const enShaderKindInfo& ShaderKindInfo(int32_t kind) {
    static const std::vector<enShaderKindInfo> kinds = BuildKinds();
    static const enShaderKindInfo none;
    if (kind < 0 || kind >= static_cast<int32_t>(kinds.size())) return none;
    return kinds[kind];
}
