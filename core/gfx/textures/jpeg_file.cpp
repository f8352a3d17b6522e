/*
 * Checks that a surface is 32-bit, locks it for reading, encodes its pixels as a JPEG in memory
 * and only then writes the path, so a failed encode touches no file.
 */
#include "core/gfx/textures/jpeg_file.h"

#include <vector>

#include "core/base/result_codes.h"
#include "core/base/user_data/log.h"
#include "platform/gfx/images/image.h"
#include "platform/sys/files.h"

namespace gfx = plat::gfx;

int32_t WriteJpegFile(gfx::Surface& surface, const std::string& path, int quality) {
    const gfx::SurfaceDesc desc = surface.desc();
    if (desc.format != gfx::kFmtA8R8G8B8 && desc.format != gfx::kFmtX8R8G8B8) {
        LogError("Screenshot %s: the surface is not 32-bit", path.c_str());
        return E_FAIL;
    }
    gfx::LockedRect locked;
    if (surface.lockRect(&locked, nullptr, gfx::kLockReadOnly) < 0) {
        LogError("Screenshot %s: the surface cannot be locked", path.c_str());
        return E_FAIL;
    }
    std::vector<uint8_t> bytes;
    std::string error;
    // The pitch is passed beside the width because a locked row may take more bytes than its
    // pixels.
    const bool encoded = gfx::EncodeJpeg(locked.bits, desc.width, desc.height,
                                         static_cast<uint32_t>(locked.pitch), quality, &bytes, &error);
    // Unlocked before the result is looked at, so a failed encode does not leave the surface
    // locked.
    surface.unlockRect();
    if (!encoded) {
        LogError("Screenshot %s: %s", path.c_str(), error.c_str());
        return E_FAIL;
    }
    if (!plat::WriteFileAtomically(path, bytes.data(), bytes.size())) {
        LogError("can't open %s", path.c_str());
        return E_FAIL;
    }
    return S_OK;
}
