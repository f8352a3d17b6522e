/*
 * Collects strips of the back buffer in one wide surface and writes that surface as a BMP file.
 * The calls go create, then copyStrip for each strip, then save and release; without a picture,
 * copyStrip and save return false. A strip travels in two steps, from the back buffer into a small
 * image surface on the device and from there by memcpy into the picture. The small surface is kept
 * between calls and made anew when its size or format no longer fits.
 */
#include "core/gfx/device_panorama.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/base/user_data/log.h"
#include "core/gfx/device.h"
#include "platform/sys/files.h"

namespace gfx = plat::gfx;

namespace {

// The row copy and the BMP writer both count on four bytes per pixel in blue, green, red, unused
// order, which these two formats share.
bool Is32Bit(gfx::Format format) {
    return format == gfx::kFmtA8R8G8B8 || format == gfx::kFmtX8R8G8B8;
}

// Writes the low byte first, as BMP fields require, whatever the machine's own byte order. Put32
// builds on it, low half first.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

}  // namespace

bool WriteBmpFile(const std::string& path, const uint8_t* pixels, int32_t pitch, uint32_t width,
                  uint32_t height) {
    // Dividing the pitch instead of multiplying the width avoids an overflow: a pitch of 400 bytes
    // holds at most 100 pixels, so a width of 101 is refused. It also keeps the width small enough
    // for width * 3 + 3 to fit in 32 bits.
    if (!pixels || width == 0 || height == 0 || pitch < 0 || static_cast<uint32_t>(pitch) / 4 < width)
        return false;
    // BMP rows are padded to a multiple of four bytes: 5 pixels take 15 bytes and become 16, while
    // 4 pixels take 12 and stay 12.
    const uint32_t rowBytes = (width * 3 + 3) & ~3u;
    const uint64_t imageBytes = static_cast<uint64_t>(rowBytes) * height;
    // The file's sizes are 32-bit fields.
    if (imageBytes > 0x7FFFFFFFu - 54u) return false;
    std::vector<uint8_t> out;
    out.reserve(54 + static_cast<size_t>(imageBytes));
    out.push_back('B');
    out.push_back('M');
    // 54 is the 14-byte file header plus the 40-byte information header, so it is also the offset
    // of the first pixel written below.
    Put32(out, 54 + static_cast<uint32_t>(imageBytes));
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);  // the information header
    Put32(out, width);
    Put32(out, height);  // positive: the last row first
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);  // no compression
    Put32(out, static_cast<uint32_t>(imageBytes));
    Put32(out, 2835);  // 72 dots per inch
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    // Testing before the decrement lets an unsigned counter run from height - 1 down to 0 without
    // wrapping.
    for (uint32_t y = height; y-- > 0;) {
        const uint8_t* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(pitch);
        for (uint32_t x = 0; x < width; ++x) out.insert(out.end(), row + x * 4, row + x * 4 + 3);
        // Fills the row up to rowBytes with zeros; with 5 pixels that is one byte.
        out.resize(out.size() + (rowBytes - width * 3), 0);
    }
    return plat::WriteFileAtomically(path, out.data(), out.size());
}

// The old picture is dropped first, so a failed call leaves no picture at all rather than the
// previous one.
bool enPanoramaTarget::create(enDevice& device, uint32_t width, uint32_t height) {
    release();
    gfx::Device* d = device.d3dDevice();
    if (!d || width == 0 || height == 0 ||
        d->createImageSurface(width, height, gfx::kFmtX8R8G8B8, &target_) < 0 || !target_) {
        target_.reset();
        LogError("Panorama: no %ux%u picture surface", width, height);
        return false;
    }
    return true;
}

bool enPanoramaTarget::copyStrip(enDevice& device, int32_t sourceX, int32_t stripWidth, int32_t column) {
    gfx::Device* d = device.d3dDevice();
    std::shared_ptr<gfx::Surface> back;
    if (!target_ || !d || stripWidth <= 0 || device.getBackBuffer(&back) < 0 || !back) return false;
    const gfx::SurfaceDesc bd = back->desc(), td = target_->desc();
    // The smaller of the two heights counts: a 600-row back buffer and a 480-row picture give 480
    // rows.
    const int64_t height = std::min(bd.height, td.height);
    // The sums are made in 64 bits so that large arguments cannot overflow past the test. With a
    // back buffer 640 wide, a strip of 40 from column 600 just fits and one of 41 is refused.
    if (!Is32Bit(bd.format) || sourceX < 0 || column < 0 ||
        static_cast<int64_t>(sourceX) + stripWidth > static_cast<int64_t>(bd.width) ||
        static_cast<int64_t>(column) + stripWidth > static_cast<int64_t>(td.width) || height <= 0)
        return false;
    // Strips of equal size reuse the surface; a new strip width, or a back buffer of another size
    // or format, discards it.
    if (strip_) {
        const gfx::SurfaceDesc sd = strip_->desc();
        if (sd.format != bd.format || sd.width != static_cast<uint32_t>(stripWidth) ||
            sd.height != static_cast<uint32_t>(height))
            strip_.reset();
    }
    if (!strip_ && (d->createImageSurface(static_cast<uint32_t>(stripWidth), static_cast<uint32_t>(height),
                                          bd.format, &strip_) < 0 ||
                    !strip_))
        return false;
    const gfx::Rect from{sourceX, 0, sourceX + stripWidth, static_cast<int32_t>(height)};
    // The pixels are read through the strip surface, so the back buffer itself is never locked.
    if (d->copyRects(*back, {from}, *strip_, {gfx::Point{0, 0}}) < 0) return false;
    gfx::LockedRect source, destination;
    if (strip_->lockRect(&source, nullptr, gfx::kLockReadOnly) < 0) return false;
    // The lock covers only the target columns, so destination.bits already points at column and
    // the copy below adds no offset for it.
    const gfx::Rect to{column, 0, column + stripWidth, static_cast<int32_t>(height)};
    if (target_->lockRect(&destination, &to, 0) < 0) {
        // The strip is already locked here and must be unlocked before leaving, or the next call
        // could not use it.
        strip_->unlockRect();
        return false;
    }
    // Both are 32-bit with the same channel order; the unused byte goes along.
    for (int64_t y = 0; y < height; ++y)
        std::memcpy(destination.bits + y * destination.pitch, source.bits + y * source.pitch,
                    static_cast<size_t>(stripWidth) * 4);
    target_->unlockRect();
    strip_->unlockRect();
    return true;
}

bool enPanoramaTarget::save(const std::string& path, uint32_t width) {
    if (!target_) return false;
    const gfx::SurfaceDesc td = target_->desc();
    gfx::LockedRect locked;
    // The surface was made as X8R8G8B8, the pixel layout WriteBmpFile expects, so it can be locked
    // and passed on without conversion.
    if (width == 0 || width > td.width || target_->lockRect(&locked, nullptr, gfx::kLockReadOnly) < 0) {
        LogError("Panorama %s: the picture cannot be read", path.c_str());
        return false;
    }
    const bool written = WriteBmpFile(path, locked.bits, locked.pitch, width, td.height);
    // Unlocks before the result is looked at, so a failed write does not leave the picture locked.
    target_->unlockRect();
    if (!written) LogError("can't open %s", path.c_str());
    return written;
}

void enPanoramaTarget::release() {
    target_.reset();
    strip_.reset();
}
