/*
 * Size arithmetic for vertex data and draws: format codes turn into byte counts, and primitive
 * counts turn into vertex counts. The functions are independent of each other, keep no state and
 * report an unknown code as 0 bytes or 0 vertices instead of failing.
 */
#include "platform/gfx/gfx_device.h"

namespace plat::gfx {

uint32_t DeclTypeSize(DeclType type) {
    switch (type) {
        case kDeclFloat1:
            return 4;
        case kDeclFloat2:
            return 8;
        case kDeclFloat3:
            return 12;
        case kDeclFloat4:
            return 16;
        case kDeclColor:
            return 4;
        case kDeclUByte4:
            return 4;
        case kDeclShort2:
            return 4;
        case kDeclShort4:
            return 8;
    }
    // Reached only by a value outside the listed types, so a caller can take 0 as unknown.
    return 0;
}

// Sums the parts that the code's bits select: kFvfXyz with kFvfNormal and one two-float texture
// set gives 12 + 12 + 8 = 32.
uint32_t FvfVertexSize(uint32_t fvf) {
    uint32_t size = 0;
    switch (fvf & kFvfPositionMask) {
        case kFvfXyz:
            size += 12;
            break;
        case kFvfXyzRhw:
            size += 16;
            break;
        case kFvfXyzB1:
            size += 16;
            break;
        case kFvfXyzB2:
            size += 20;
            break;
        case kFvfXyzB3:
            size += 24;
            break;
        case kFvfXyzB4:
            size += 28;
            break;
        case kFvfXyzB5:
            size += 32;
            break;
        default:
            break;
    }
    if (fvf & kFvfNormal) size += 12;
    if (fvf & kFvfPSize) size += 4;
    if (fvf & kFvfDiffuse) size += 4;
    if (fvf & kFvfSpecular) size += 4;
    const uint32_t sets = (fvf & kFvfTexCountMask) >> kFvfTexCountShift;
    // Each set has a two-bit size code from bit 16 up; the cap of 8 keeps the shift at 30 or less,
    // within the 32-bit value.
    for (uint32_t i = 0; i < sets && i < 8; ++i) {
        switch ((fvf >> (16 + 2 * i)) & 3) {
            case 0:
                size += 8;
                break;
            case 1:
                size += 12;
                break;
            case 2:
                size += 16;
                break;
            case 3:
                size += 4;
                break;
        }
    }
    return size;
}

uint32_t VertexCountOfPrimitives(PrimitiveType type, uint32_t count) {
    switch (type) {
        case kPtPointList:
            return count;
        case kPtLineList:
            return count * 2;
        case kPtLineStrip:
            // A strip shares vertices, so 4 lines need 5; the test keeps an empty draw at 0
            // instead of 1.
            return count ? count + 1 : 0;
        case kPtTriangleList:
            return count * 3;
        case kPtTriangleStrip:
        case kPtTriangleFan:
            return count ? count + 2 : 0;
    }
    return 0;
}

}  // namespace plat::gfx
