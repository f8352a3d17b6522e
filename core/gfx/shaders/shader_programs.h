#pragma once
// What each of the 36 shader kinds is: a vertex program with its declaration, a pixel program
// (carried here or read from a shader text file), a fixed-function vertex format, or nothing;
// and the constants set whenever the kind is selected. The programs are written in the drawing
// layer's shader language (platform/gfx/shader_text.h).
#include <cstdint>
#include <vector>

#include "platform/gfx/gfx_device.h"

struct enShaderConstant {
    uint32_t reg;
    float value[4];
};

struct enShaderKindInfo {
    enum Type { kVertex, kPixel, kFixedFunction, kNone } type = kNone;
    std::vector<plat::gfx::VertexElement> declaration;
    uint32_t fvf = 0;
    // The program carried by the program; null when the kind reads a text file instead.
    const char* program = nullptr;
    // Kind 13: the program for devices below pixel shader version 1.4.
    const char* programBelow14 = nullptr;
    // Pixel kinds assembled from a shader text file (kind 17 from version 1.4 on, kind 32).
    const char* textFile = nullptr;
    bool textFileOnlyFrom14 = false;
    // Kind 32 logs a text that does not assemble.
    bool logCompileErrors = false;
    std::vector<enShaderConstant> constants;
};

// The particle systems' vertex program: camera-facing quads spread in projected space.
constexpr int32_t kParticleShaderKind = 35;

// The kind's description; kinds outside 0..35 give the empty kind.
const enShaderKindInfo& ShaderKindInfo(int32_t kind);
