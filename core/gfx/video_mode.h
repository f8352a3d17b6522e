#pragma once
// The video mode record the engine hands to the device, and the two global texture settings
// that live beside the device and that the texture code reads.
#include <cstdint>

struct enVideoMode {
    // 1 = full screen, 0 = windowed (an 8-bit flag kept in a 32-bit word).
    int32_t fullScreen = 0;
    int32_t vSync = 0;  // 1 = present on the vertical retrace
    int32_t width = 800;
    int32_t height = 600;
    int32_t bitsPerPixel = 16;
    // 16 or 32; anything but 16 turns the 32-bit-textures flag on.
    int32_t textureColorDepth = 32;
    // The texture size divisor (1 = full size).
    int32_t textureResolution = 1;
    int32_t refreshRate = 0;
    int32_t softwareCursor = 0;
};

// Chooses the 32-bit column of the texture format table (1 at start).
extern int32_t g32BitTextures;
// Shrinks the scaled texture usage types (1 at start).
extern int32_t gTextureSizeDivisor;
// Chooses the 32-bit column of the surface format table; the device sets it when it initialises.
extern int32_t g32BitSurfaces;
