/*
 * Keeps a table of bytes per pixel indexed by format number, and a switch for the compressed and
 * YUV formats, whose numbers lie past the table's end. A second switch turns format numbers into
 * printable names. FillFormatBytesPerPixel has to run before sizes are asked for table formats;
 * the switch answers and the names need no preparation.
 */
#include "core/gfx/device_formats.h"

#include <initializer_list>

#include "platform/gfx/gfx_types.h"

namespace gfx = plat::gfx;

namespace {

// Indices 0 to 102, the same bound FormatBytesPerPixel tests before it reads. A number the fill
// does not set reads as 0.
int32_t gBytesPerPixel[103] = {};

}  // namespace

void FillFormatBytesPerPixel() {
    // Starting from zero makes a second call give the same table as the first.
    for (int32_t& b : gBytesPerPixel) b = 0;
    // Indexes without a range check, so only formats numbered 102 or less may be set here; larger
    // ones belong in the switch of FormatBytesPerPixel.
    auto set = [](uint32_t format, int32_t bytes) { gBytesPerPixel[format] = bytes; };
    set(gfx::kFmtR8G8B8, 3);
    set(gfx::kFmtA8R8G8B8, 4);
    set(gfx::kFmtX8R8G8B8, 4);
    for (uint32_t f : {gfx::kFmtR5G6B5, gfx::kFmtX1R5G5B5, gfx::kFmtA1R5G5B5, gfx::kFmtA4R4G4B4,
                       gfx::kFmtA8R3G3B2, gfx::kFmtX4R4G4B4})
        set(f, 2);
    set(gfx::kFmtR3G3B2, 1);
    set(gfx::kFmtA8, 1);
    set(gfx::kFmtA8P8, 2);
    set(gfx::kFmtP8, 1);
    set(gfx::kFmtL8, 1);
    set(gfx::kFmtA8L8, 2);
    set(gfx::kFmtA4L4, 1);
    set(gfx::kFmtV8U8, 2);
    set(gfx::kFmtL6V5U5, 2);
    set(gfx::kFmtX8L8V8U8, 4);
    set(gfx::kFmtQ8W8V8U8, 4);
    set(gfx::kFmtV16U16, 4);
    set(gfx::kFmtW11V11U10, 3);
    set(gfx::kFmtD16Lockable, 2);
    set(gfx::kFmtD15S1, 2);
    set(gfx::kFmtD16, 2);
    set(gfx::kFmtD32, 4);
    set(gfx::kFmtD24S8, 4);
    set(gfx::kFmtD24X8, 4);
    set(gfx::kFmtD24X4S4, 4);
    set(gfx::kFmtVertexData, 0);
    set(gfx::kFmtIndex16, 2);
    set(gfx::kFmtIndex32, 4);
}

int32_t FormatBytesPerPixel(uint32_t format) {
    // The number is unsigned, so this one comparison is enough to keep the index inside the table.
    if (format <= 102) return gBytesPerPixel[format];
    switch (format) {
        case gfx::kFmtDxt1:
            return 2;
        case gfx::kFmtDxt2:
        case gfx::kFmtDxt3:
        case gfx::kFmtDxt4:
        case gfx::kFmtDxt5:
            return 4;
        case gfx::kFmtYuy2:
        case gfx::kFmtUyvy:
            return 1;
        default:
            return 0;
    }
}

const char* FormatName(uint32_t format) {
    switch (format) {
        case gfx::kFmtR8G8B8:
            return "R8G8B8";
        case gfx::kFmtA8R8G8B8:
            return "A8R8G8B8";
        case gfx::kFmtX8R8G8B8:
            return "X8R8G8B8";
        case gfx::kFmtR5G6B5:
            return "R5G6B5";
        case gfx::kFmtX1R5G5B5:
            return "X1R5G5B5";
        case gfx::kFmtA1R5G5B5:
            return "A1R5G5B5";
        case gfx::kFmtA4R4G4B4:
            return "A4R4G4B4";
        case gfx::kFmtR3G3B2:
            return "R3G3B2";
        case gfx::kFmtA8R3G3B2:
            return "A8R3G3B2";
        case gfx::kFmtX4R4G4B4:
            return "X4R4G4B4";
        case gfx::kFmtA2B10G10R10:
            return "A2B10G10R10";
        case gfx::kFmtD16Lockable:
            return "D16_LOCKABLE";
        case gfx::kFmtD32:
            return "D32";
        case gfx::kFmtD15S1:
            return "D15S1";
        case gfx::kFmtD24S8:
            return "D24S8";
        case gfx::kFmtD24X8:
            return "D24X8";
        case gfx::kFmtD24X4S4:
            return "D24X4S4";
        case gfx::kFmtD16:
            return "D16";
        default:
            // Never null, so the result can go straight into a %s of a log line.
            return "";
    }
}
