#pragma once
// The brightening of the map overview (X3DViewport::ShowMapOverview): the colour factor of an
// effect kind (unit models twice as bright, their markers three and a half times; 1 for every
// other kind) and the kinds that change.
#include <cstdint>
#include <vector>

#include "platform/gfx/gfx_device.h"

class enEffect;

// What the overview changed, to be put back: the camera's matrix and the brightened effects'
// colours (each effect held by a reference meanwhile).
struct XMapOverview {
    struct XBrightened {
        enEffect* effect = nullptr;
        plat::gfx::Material material;
    };
    plat::gfx::Matrix camera;
    std::vector<XBrightened> brightened;
};

float OverviewBrightening(int32_t effectKind);
std::vector<int32_t> OverviewBrightenedKinds();
