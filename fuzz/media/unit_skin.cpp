// Unit skin descriptions (".txs") over hostile text: the sides are read, and every slot and
// damage level is asked for (the textures are looked up through an empty data folder, so each
// named one fails to load; an unnamed slot fails without a look-up).
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/base/result_codes.h"
#include "core/mesh/texture_skin.h"
#include "fuzz/null_device_engine.h"

namespace gfx = plat::gfx;

using fuzzsupport::NullDeviceEngine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    NullDeviceEngine& e = fuzzsupport::TheNullDeviceEngine();
    auto* skin = new enTextureSkin2(*e.resources);
    if (skin->read(data, size) != 0) std::abort();
    if (!skin->sideName(3).empty() || skin->damageName(4) != "destroyed.dds") std::abort();
    for (int32_t slot = -1; slot <= kSkinSideSlots; ++slot) {
        for (int32_t level = -1; level <= kSkinDamageLevels; ++level) {
            enTexture *side = nullptr, *damage = nullptr;
            const int32_t result = skin->getTexture(&side, &damage, slot, level);
            if (result >= 0) std::abort();  // nothing can load from an empty folder
            if (slot >= 0 && slot < kSkinSideSlots && level >= 0 && level < kSkinDamageLevels &&
                skin->sideName(slot).empty() && result != E_FAIL)
                std::abort();
        }
    }
    skin->Release();
    e.resources->flush();
    return 0;
}
