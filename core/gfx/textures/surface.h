#pragma once
// enSurface: a plain drawing-device surface, an image surface or a depth-stencil surface, rebuilt
// empty after a device reset.
#include <cstdint>
#include <memory>

#include "core/base/ref_counted.h"
#include "platform/gfx/gfx_device.h"

class enSurface : public enResource {
public:
    enSurface();
    ~enSurface() override;

    // Kind 0 an image surface, 1 and 2 depth-stencil surfaces (formats from the surface table).
    int32_t create(int32_t kind, uint32_t width, uint32_t height);
    int32_t recreate();

    enResource* clone() override { return nullptr; }
    int32_t deleteDeviceObjects() override;
    int32_t createDeviceObjects() override { return recreate(); }
    int32_t invalidateDeviceObjects() override;
    // A surface that still exists is kept, so that a restore pass never fails on it.
    int32_t restoreDeviceObjects() override { return surface ? 0 : recreate(); }

    int32_t kind = 0;
    std::shared_ptr<plat::gfx::Surface> surface;
    plat::gfx::SurfaceDesc desc;
};
