#pragma once
// A resource manager and a drawing device on the null drawing layer over an empty temporary
// folder, made once and kept for the whole fuzzing run, for the readers of device resources
// (meshes, skins). Nothing in the folder: every texture a file names fails to load. The data
// folder sits in a game folder of its own, as the file system indexes the data folder's parent:
// a data folder right in /tmp would have it index all of /tmp on every miss.
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdlib>

#include <memory>
#include <string>

#include "core/gfx/device.h"
#include "core/gfx/device_resources.h"
#include "core/files/file_system.h"
#include "core/files/resource_manager.h"
#include "platform/gfx/null_gfx_device.h"

namespace fuzzsupport {

struct NullDeviceEngine {
    std::unique_ptr<enFileSystemManager> files;
    std::unique_ptr<enResourceManager> resources;
    std::unique_ptr<enDevice> device;
};

inline NullDeviceEngine& TheNullDeviceEngine() {
    static NullDeviceEngine* engine = [] {
        auto* e = new NullDeviceEngine();
        char folder[] = "/tmp/qrv_fuzz_device_XXXXXX";
        if (!mkdtemp(folder)) std::abort();
        const std::string game = std::string(folder) + "/game";
        const std::string root = game + "/data";
        if (::mkdir(game.c_str(), 0700) != 0 || ::mkdir(root.c_str(), 0700) != 0) std::abort();
        e->files = std::make_unique<enFileSystemManager>(root + "\\*.dat", root);
        e->resources = std::make_unique<enResourceManager>(*e->files);
        plat::gfx::NullSystemConfig config;
        config.adapters.push_back(plat::gfx::DefaultNullAdapter());
        e->device = std::make_unique<enDevice>(std::make_unique<plat::gfx::NullSystem>(config), nullptr,
                                               e->resources.get());
        RegisterDeviceResources(*e->resources, *e->device);
        e->device->init(true, 640, 480);
        return e;
    }();
    return *engine;
}

}  // namespace fuzzsupport
