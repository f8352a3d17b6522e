// Unit skin descriptions (".txs") over hostile text: the sides are read, and every slot and
// damage level is asked for (the textures are looked up through an empty data folder, so each
// named one fails to load; an unnamed slot fails without a look-up).
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/device.h"
#include "core/device_resources.h"
#include "core/file_system.h"
#include "core/resource_manager.h"
#include "core/result_codes.h"
#include "core/texture_skin.h"
#include "platform/gfx/null_gfx_device.h"

namespace gfx = plat::gfx;

namespace {

// The resource manager and a device on the null drawing layer, over an empty temporary folder;
// they live for the whole run.
struct Engine {
    std::unique_ptr<enFileSystemManager> files;
    std::unique_ptr<enResourceManager> resources;
    std::unique_ptr<enDevice> device;
};

Engine& TheEngine() {
    static Engine* engine = [] {
        auto* e = new Engine();
        char folder[] = "/tmp/qrv_fuzz_skin_XXXXXX";
        const std::string root = mkdtemp(folder) ? folder : "/tmp";
        e->files = std::make_unique<enFileSystemManager>(root + "\\*.dat", root);
        e->resources = std::make_unique<enResourceManager>(*e->files);
        gfx::NullSystemConfig config;
        config.adapters.push_back(gfx::DefaultNullAdapter());
        e->device = std::make_unique<enDevice>(std::make_unique<gfx::NullSystem>(config), nullptr,
                                               e->resources.get());
        RegisterDeviceResources(*e->resources, *e->device);
        e->device->init(true, 640, 480);
        return e;
    }();
    return *engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Engine& e = TheEngine();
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
