#include "core/base/ref_counted.h"

#include "core/base/engine_time.h"

namespace {
XPrivateCacheOwner* gPrivateCacheOwner = nullptr;
}

void SetPrivateCacheOwner(XPrivateCacheOwner* owner) { gPrivateCacheOwner = owner; }

RefCounted* RefCounted::AddRef() {
    ++refCount;
    lastUse = gEngineTime;
    return this;
}

uint32_t RefCounted::Release() {
    lastUse = gEngineTime;
    if (refCount > 2) return --refCount;
    if (refCount == 0) return 0;
    if (refCount == 2 && cached) {
        // Only the cache's reference is left: let the cache drop the entry now rather than at
        // its next idle eviction. The removal, not this release, deletes the object.
        refCount = 1;
        // A copy: the removal may delete this object and its key with it.
        const std::string key = cacheKey;
        if (gPrivateCacheOwner) gPrivateCacheOwner->removePrivate(1, key);
        return 0;
    }
    if (--refCount == 0) delete this;
    return 0;
}

void ReleaseRef(RefCounted* object) {
    if (object) object->Release();
}

void enResource::setCacheKey(const std::string& key) {
    cacheKey = key;
    cached = true;
}
