// Maps a drawing-layer format to the GL values needed to store and upload it. GlFormatOf picks the
// entry and the small builders above it fill the struct, each setting only the fields its kind of
// format needs. A format without an entry comes back default-constructed, with supported false, so
// callers must test that before using the rest.
#define GL_GLEXT_PROTOTYPES 1
#include "platform/gfx/gl/gl_formats.h"

#include <GL/gl.h>
#include <GL/glext.h>

namespace plat::gfx {
namespace {

GlFormat Plain(uint32_t internal, uint32_t format, uint32_t type) {
    GlFormat f;
    f.supported = true;
    f.internalFormat = internal;
    f.format = format;
    f.type = type;
    return f;
}

// The swizzle says what a shader reads for r, g, b and a. hasSwizzle is needed because GL_ZERO is
// 0, so an array left unset would look like four zeros.
GlFormat Swizzled(uint32_t internal, uint32_t format, uint32_t type, int32_t r, int32_t g, int32_t b,
                  int32_t a) {
    GlFormat f = Plain(internal, format, type);
    f.swizzle[0] = r, f.swizzle[1] = g, f.swizzle[2] = b, f.swizzle[3] = a;
    f.hasSwizzle = true;
    return f;
}

// Format and type stay 0: GL's compressed uploads take the internal format and a byte count, with
// no pixel type.
GlFormat Compressed(uint32_t internal) {
    GlFormat f;
    f.supported = true;
    f.internalFormat = internal;
    f.compressed = true;
    return f;
}

GlFormat Depth(uint32_t internal, uint32_t format, uint32_t type, bool stencil) {
    GlFormat f = Plain(internal, format, type);
    f.depth = true;
    f.stencil = stencil;
    return f;
}

}  // namespace

GlFormat GlFormatOf(Format format, bool s3tc, bool unpack) {
    // Tested before the switch so that unpacking wins even where S3TC is available. The entry
    // describes the decoded pixels, not the blocks.
    if (unpack && (format == kFmtDxt1 || format == kFmtDxt2 || format == kFmtDxt3 || format == kFmtDxt4 ||
                   format == kFmtDxt5)) {
        GlFormat f = Plain(GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE);
        f.unpacked = true;
        return f;
    }
    switch (format) {
        // The pixel bytes are B, G, R, A in memory: the BGRA order of GL.
        case kFmtA8R8G8B8:
            return Plain(GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE);
        case kFmtX8R8G8B8:
            // The unused byte is still uploaded as alpha, whatever it holds; GL_ONE makes the
            // pixel read as opaque.
            return Swizzled(GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, GL_RED, GL_GREEN, GL_BLUE, GL_ONE);
        case kFmtR8G8B8:
            return Plain(GL_RGB8, GL_BGR, GL_UNSIGNED_BYTE);
        case kFmtR5G6B5:
            // Red sits in the top bits, so 0xF800 is pure red.
            return Plain(GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5);
        case kFmtX1R5G5B5:
            return Swizzled(GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, GL_RED, GL_GREEN, GL_BLUE,
                            GL_ONE);
        case kFmtA1R5G5B5:
            // REV counts components from the low bits: blue, green, red, then alpha in the top
            // bit. 0xFC00 is opaque red, 0x7C00 the same red with alpha 0.
            return Plain(GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV);
        case kFmtA4R4G4B4:
            return Plain(GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV);
        case kFmtX4R4G4B4:
            return Swizzled(GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, GL_RED, GL_GREEN, GL_BLUE,
                            GL_ONE);
        case kFmtA8:
            return Swizzled(GL_R8, GL_RED, GL_UNSIGNED_BYTE, GL_ZERO, GL_ZERO, GL_ZERO, GL_RED);
        case kFmtL8:
            return Swizzled(GL_R8, GL_RED, GL_UNSIGNED_BYTE, GL_RED, GL_RED, GL_RED, GL_ONE);
        case kFmtA8L8:
            // The first byte is luminance, spread over r, g and b; the second is alpha, stored in
            // green.
            return Swizzled(GL_RG8, GL_RG, GL_UNSIGNED_BYTE, GL_RED, GL_RED, GL_RED, GL_GREEN);
        case kFmtV8U8:
            // Signed bytes, read as -1 to 1; the two channels that are not stored read as one.
            return Swizzled(GL_RG8_SNORM, GL_RG, GL_BYTE, GL_RED, GL_GREEN, GL_ONE, GL_ONE);
        case kFmtA2B10G10R10:
            return Plain(GL_RGB10_A2, GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV);
        case kFmtDxt1:
            if (s3tc) return Compressed(GL_COMPRESSED_RGBA_S3TC_DXT1_EXT);
            return {};
        // Both share one block layout and differ only in whether colour is premultiplied by alpha,
        // which GL's format does not record. The next pair is alike.
        case kFmtDxt2:
        case kFmtDxt3:
            if (s3tc) return Compressed(GL_COMPRESSED_RGBA_S3TC_DXT3_EXT);
            return {};
        case kFmtDxt4:
        case kFmtDxt5:
            if (s3tc) return Compressed(GL_COMPRESSED_RGBA_S3TC_DXT5_EXT);
            return {};
        case kFmtD16:
        case kFmtD16Lockable:
            return Depth(GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, false);
        case kFmtD24X8:
            return Depth(GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, false);
        case kFmtD32:
            return Depth(GL_DEPTH_COMPONENT32, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, false);
        case kFmtD24S8:
            return Depth(GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, true);
        default:
            return {};
    }
}

}  // namespace plat::gfx
