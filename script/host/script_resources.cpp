/*
 * Keeps one borrowed manager pointer and copies script text out of the resources it returns.
 */
#include "script/host/script_resources.h"

#include "core/files/resource_file.h"
#include "core/files/resource_manager.h"

namespace {
enResourceManager* gScriptResources = nullptr;
}

void SetScriptResourceManager(enResourceManager* manager) {
    gScriptResources = manager;
}
enResourceManager* GetScriptResourceManager() {
    return gScriptResources;
}

bool ReadScriptResource(const std::string& name, std::string& text) {
    text.clear();
    if (!gScriptResources) return false;
    enResource* resource = nullptr;
    if (gScriptResources->getResource(name, &resource, 0, false) < 0 || !resource) return false;
    auto* file = dynamic_cast<enResourceFileContainer*>(resource);
    const bool ok = file != nullptr;
    // An empty file still succeeds and leaves the text empty. The bytes are copied before Release,
    // which also runs when the resource is of another type.
    if (ok && file->bytes() && file->size() > 0) {
        text.assign(reinterpret_cast<const char*>(file->bytes()), static_cast<size_t>(file->size()));
    }
    resource->Release();
    return ok;
}
