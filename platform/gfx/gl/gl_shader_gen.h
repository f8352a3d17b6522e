#pragma once
// The GLSL programs of the OpenGL backend. Every draw runs one program made of a vertex part
// (the fixed-function transform and lighting of a vertex format, or one of the engine's vertex
// programs) and a pixel part (the texture stages, or one of the engine's pixel programs), with
// the alpha test and fog after it. The key holds every state that changes the generated text;
// programs are generated on first use of a key and cached by it.
#include <cstdint>
#include <string>

#include "platform/gfx/gfx_device.h"

namespace plat::gfx {

struct GlStageKey {
    uint8_t colorOp = kTopDisable;
    uint8_t colorArg[3] = {0, 0, 0};  // arg0, arg1, arg2
    uint8_t alphaOp = kTopDisable;
    uint8_t alphaArg[3] = {0, 0, 0};
    uint8_t resultTemp = 0;
    uint8_t texture = 0;  // 0 none bound, 1 2D, 2 cube
    uint8_t projected = 0;
    // Vertex side (fixed-function transform): the coordinate set, its generation (0 the set,
    // 1 camera-space normal, 2 camera-space position, 3 camera-space reflection) and the count
    // of transformed components (0 untransformed).
    uint8_t coordSet = 0;
    uint8_t coordGen = 0;
    uint8_t transformCount = 0;
};

struct GlProgramKey {
    // Vertex side: a vertex program handle, or 0 with the flexible vertex format below.
    uint32_t vertexProgram = 0;
    uint32_t fvf = 0;
    uint8_t lighting = 0;
    uint8_t specular = 0;
    uint8_t localViewer = 0;
    uint8_t normalizeNormals = 0;
    uint8_t colorVertex = 0;
    uint8_t diffuseSource = 0, specularSource = 0, ambientSource = 0, emissiveSource = 0;
    uint8_t lightTypes[8] = {};  // 0 off, else the light type
    // Fog: 0 none, 1 per vertex from depth, 2 per pixel from depth, 3 from the vertex's fog value
    // (the specular alpha of a fixed-function vertex, oFog of a vertex program).
    uint8_t fogSource = 0;
    uint8_t fogFunction = 0;  // kFogLinear, kFogExp, kFogExp2
    uint8_t rangeFog = 0;
    uint8_t flatShading = 0;
    // 1 when the draw fills triangles given in screen coordinates (pre-transformed vertices: the
    // interface's quads and texts); 0 for points and lines (point lists, line lists and strips,
    // and triangles in the point or wireframe fill modes), whose pixel part reads its inputs
    // unmoved: see VaryingsIn in the generator, and for geometry placed by a transform (the
    // scene), where a 64th of a pixel does not show and reading at an offset costs a software
    // rasterizer a good part of every pixel.
    uint8_t polygons = 1;
    // Pixel side: a pixel program handle, or 0 with the stages below.
    uint32_t pixelProgram = 0;
    GlStageKey stages[kMaxTextureStages];
    uint8_t activeStages = 0;
    uint8_t alphaFunc = 0;  // 0 no alpha test, else the comparison

    // The bytes of the key, for the program cache.
    std::string bytes() const;
};

// Attribute locations of fixed-function vertices.
constexpr uint32_t kGlAttribPosition = 0;
constexpr uint32_t kGlAttribNormal = 2;
constexpr uint32_t kGlAttribDiffuse = 4;
constexpr uint32_t kGlAttribSpecular = 5;
constexpr uint32_t kGlAttribTexCoord0 = 8;

// The GLSL of the vertex part: the fixed-function transform of key.fvf, or program (whose
// registers vN are generic attributes N).
std::string GenerateVertexShader(const GlProgramKey& key, const ShaderProgram* program);
// The GLSL of the pixel part: the stages of the key, or program.
std::string GenerateFragmentShader(const GlProgramKey& key, const ShaderProgram* program);

}  // namespace plat::gfx
