#pragma once
// Screenshots as baseline JPEG files.
#include <cstdint>
#include <string>

#include "platform/gfx/gfx_device.h"

// Writes an A8R8G8B8 surface as a baseline JPEG (3 components, RGB) of the given quality. A file
// that cannot be written or an encoder error logs one line and returns E_FAIL; the process goes on.
int32_t WriteJpegFile(plat::gfx::Surface& surface, const std::string& path, int quality);
