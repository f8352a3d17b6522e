/*
 * Makes a device surface in the format chosen for its kind and remembers the kind and description
 * so that it can be made again. Dropping the surface, on delete or invalidate, leaves both in
 * place, and recreate takes its arguments from them.
 */
#include "core/gfx/textures/surface.h"

#include "core/gfx/device.h"
#include "core/base/result_codes.h"
#include "core/gfx/textures/texture_usage.h"

namespace gfx = plat::gfx;

enSurface::enSurface() = default;
enSurface::~enSurface() = default;

int32_t enSurface::create(int32_t surfaceKind, uint32_t width, uint32_t height) {
    kind = surfaceKind;
    // The kind must be in range before it indexes gSurfaceFormats below.
    if (kind < 0 || kind >= kSurfaceKindCount || width == 0 || height == 0) return E_INVALIDARG;
    gfx::Device* d3d = gDevice ? gDevice->d3dDevice() : nullptr;
    if (!d3d) return CO_E_NOTINITIALIZED;
    const gfx::Format format = ChosenSurfaceFormat(kind);
    const int32_t result =
        gSurfaceFormats[kind].depthStencil
            ? d3d->createDepthStencilSurface(width, height, format, gfx::kMultiSampleNone, &surface)
            : d3d->createImageSurface(width, height, format, &surface);
    if (result < 0) {
        surface.reset();
        return result;
    }
    desc = surface->desc();
    return 0;
}

int32_t enSurface::recreate() {
    // An existing surface must be dropped first; restoreDeviceObjects answers 0 for one instead of
    // coming here.
    if (surface) return E_FAIL;
    if (desc.width == 0 || desc.height == 0) return E_FAIL;
    return create(kind, desc.width, desc.height);
}

int32_t enSurface::deleteDeviceObjects() {
    surface.reset();
    return 0;
}

int32_t enSurface::invalidateDeviceObjects() {
    surface.reset();
    return 0;
}
