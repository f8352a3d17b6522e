// The terrain section of map files over hostile bytes: enMap::load either refuses the section or
// installs a map whose every patch has its buffers and a texture slot, whose lookups answer, and
// over which a world and its water are built; a reload of the same bytes then succeeds.
#include <cstdint>
#include <cstdlib>

#include "core/base/streams/memory_stream.h"
#include "fuzz/null_device_engine.h"
#include "scene/terrain/map.h"
#include "scene/terrain/map_patch.h"
#include "scene/terrain/terrain_links.h"
#include "scene/terrain/water_surface.h"
#include "scene/world/world.h"

namespace gfx = plat::gfx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::NullDeviceEngine& e = fuzzsupport::TheNullDeviceEngine();
    SetTerrainResourceManager(e.resources.get());
    {
        XMemoryStream stream;
        if (size > 0) stream.Write(data, static_cast<int32_t>(size));
        stream.Seek(0, 0);
        enMap map;
        if (map.load(stream)) {
            if (map.patchColumns < 1 || map.patchColumns != map.patchRows || !map.heightField) std::abort();
            for (int32_t col = 0; col < map.patchColumns; ++col) {
                for (int32_t row = 0; row < map.patchRows; ++row) {
                    auto* patch = dynamic_cast<enMapPatch*>(map.patchAt(col, row));
                    if (!patch || !patch->vertexBuffer || !patch->indexBuffer || patch->textures.empty()) std::abort();
                }
            }
            gfx::Vec3 p;
            map.getHeight(map.getWorldWidth() * 0.5f, -map.getWorldDepth() * 0.5f);
            map.getNormal(&p, 1.0f, -1.0f);
            map.intersectRay(&p, {0.3f, -1.0f, -0.2f}, {10.0f, 500.0f, -10.0f});
            enHexCoord hex;
            map.worldToHex(&hex, {100.0f, 0.0f, -100.0f});
            enWorld world;
            world.setMap(&map);
            BuildMapWater(map, world);
            world.updateAndDraw(true);
            if (!map.reloadTexturesFromBytes(data, size)) std::abort();
        }
    }
    SetTerrainResourceManager(nullptr);
    e.resources->flush();
    // The default-pool buffers the map and its water gave back stay in the manager's free lists,
    // as they do in the game from one map to the next: the next input takes them again instead of
    // the device making (and zeroing) every one anew.
    return 0;
}
