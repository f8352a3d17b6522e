#pragma once
// The panorama's picture: vertical strips of the back buffer, copied side by side without
// filtering into one wide picture surface, which is written as a BMP file at the end.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/gfx/gfx_device.h"

class enDevice;

class enPanoramaTarget {
public:
    // An X8R8G8B8 picture surface of width x height on the device; false (logged) when the device
    // makes none.
    bool create(enDevice& device, uint32_t width, uint32_t height);
    // Copies the back buffer's columns sourceX .. sourceX + stripWidth - 1, from its top down to
    // the picture's height, to the picture's columns from column on. False when the strip lies
    // outside the back buffer or the picture, or the back buffer is not 32-bit.
    bool copyStrip(enDevice& device, int32_t sourceX, int32_t stripWidth, int32_t column);
    // Writes the picture's first width columns as a 24-bit BMP file; false (logged) on failure.
    bool save(const std::string& path, uint32_t width);
    void release();
    bool exists() const { return target_ != nullptr; }

private:
    std::shared_ptr<plat::gfx::Surface> target_;
    // The strip as read from the back buffer, in the back buffer's own format.
    std::shared_ptr<plat::gfx::Surface> strip_;
};

// A picture of 32-bit pixels (blue, green, red, unused in memory), rows from the top, as a
// bottom-up 24-bit BMP file written in place of any old one. False when it cannot be written.
bool WriteBmpFile(const std::string& path, const uint8_t* pixels, int32_t pitch, uint32_t width,
                  uint32_t height);
