/*
 * Reads the process's own memory map, collects the paths of mapped files that match the driver's
 * libraries, and takes one lasting dlopen reference on each.
 */
#include "platform/gfx/gl/gl_driver_modules.h"

#include <dlfcn.h>

#include <fstream>
#include <set>
#include <string>

namespace plat::gfx {

void PinGlDriverModules() {
    std::ifstream maps("/proc/self/maps");
    std::set<std::string> paths;
    for (std::string line; std::getline(maps, line);) {
        const size_t slash = line.find('/');
        if (slash == std::string::npos) continue;
        const std::string path = line.substr(slash);
        if (path.find("_dri.so") != std::string::npos || path.find("libGLX_mesa") != std::string::npos ||
            path.find("libEGL_mesa") != std::string::npos || path.find("libgallium") != std::string::npos ||
            path.find("libLLVM") != std::string::npos)
            paths.insert(path);
    }
    // RTLD_NOLOAD makes dlopen find only modules already in memory, so a driver that has not
    // started is not pulled in.
    for (const std::string& path : paths) {
        // Never closed: the reference lasts as long as the process.
        dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
}

}  // namespace plat::gfx
