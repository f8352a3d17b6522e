#pragma once
// How each pixel format of the drawing layer lives in OpenGL: internal format, upload format
// and type, the swizzle that gives missing channels their values, and whether it is compressed.
#include <cstdint>

#include "platform/gfx/gfx_types.h"

namespace plat::gfx {

struct GlFormat {
    bool supported = false;
    uint32_t internalFormat = 0;
    uint32_t format = 0;
    uint32_t type = 0;
    bool compressed = false;
    // A compressed format kept unpacked as B, G, R, A bytes: uploads decode its blocks.
    bool unpacked = false;
    // GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA, GL_ZERO or GL_ONE for r, g, b, a.
    int32_t swizzle[4] = {0, 0, 0, 0};
    bool hasSwizzle = false;
    bool depth = false;
    bool stencil = false;
};

// The mapping of a format (unsupported when GL has no fitting one; compressed formats only with
// S3TC, or unpacked when unpack is set).
GlFormat GlFormatOf(Format format, bool s3tc, bool unpack = false);

}  // namespace plat::gfx
