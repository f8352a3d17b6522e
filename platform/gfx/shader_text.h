#pragma once
// The layer's own shader language. A program is the body of a GLSL 4.50 shader written against
// the registers the engine sets:
//
//   vertex programs  read   vec4 v0..v15       (the declaration's registers; unset parts 0, w 1)
//                         vec4 c[96]          (the vertex shader constant registers)
//                    write  vec4 oPos          (clip position, Direct3D conventions)
//                         vec4 oD0, oD1       (diffuse and specular colour)
//                         vec4 oT0..oT7       (texture coordinates)
//                         float oFog          (fog factor, 1 = no fog)
//   pixel programs   read   vec4 v0, v1        (the colours)
//                         vec4 t0..t3         (texture coordinates)
//                         sampler2D s0..s3    (the textures of stages 0 to 3)
//                         vec4 c[8]           (the pixel shader constant registers)
//                    write  vec4 r0            (the colour)
//
// and define "void main()". A shader text file is a first line "qrv.vs.1" or "qrv.ps.1", then
// the program.
#include <cstddef>
#include <string>

#include "platform/gfx/gfx_device.h"

namespace plat::gfx {

constexpr const char* kVertexShaderHeader = "qrv.vs.1";
constexpr const char* kPixelShaderHeader = "qrv.ps.1";

// Checks the header and the program's outline (a main function, balanced brackets, no
// preprocessor lines, printable text) and gives the program; on failure *errors holds the reason
// with its line number. A backend that can compile checks the program further.
bool ParseShaderText(const char* text, size_t size, ShaderProgram* out, std::string* errors);

}  // namespace plat::gfx
