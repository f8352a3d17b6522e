// Frame-animated mesh files (".fmd") over hostile bytes: every count is checked against the
// bytes, and a mesh that reads gives frame pairs of its own frames for any time and loop count.
#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/device.h"
#include "core/device_resources.h"
#include "core/file_system.h"
#include "core/frame_animated_mesh.h"
#include "core/resource_manager.h"
#include "core/static_mesh.h"
#include "core/vertex_buffer.h"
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
        char folder[] = "/tmp/qrv_fuzz_fmd_XXXXXX";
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
    auto* mesh = new enFrameAnimatedMesh(*e.resources);
    if (mesh->read(data, size) >= 0) {
        if (!mesh->indexBuffer) std::abort();
        const float times[] = {0.0f, 0.3f, 1e9f, -2.0f, NAN, INFINITY};
        for (int32_t a = -1; a <= kAnimationCount; ++a) {
            for (float time : times) {
                for (int32_t loops : {-3, 0, 1, 2}) {
                    enAnimationState state;
                    state.animation = a;
                    state.time = time;
                    state.loops = loops;
                    enVertexBuffer *first = nullptr, *second = nullptr;
                    float factor = 0;
                    if (mesh->getFramePair(state, &first, &second, &factor) < 0) continue;
                    bool own = false, ownSecond = false;
                    for (const enStaticMesh* frame : mesh->animations[a].frames) {
                        own |= frame->vertexBuffer == first;
                        ownSecond |= frame->vertexBuffer == second;
                    }
                    if (!own || !ownSecond || !(factor >= 0.0f && factor < 1.0001f)) std::abort();
                }
            }
        }
    }
    mesh->Release();
    e.resources->flush();
    e.device->buffersManager().releaseAll();
    return 0;
}
