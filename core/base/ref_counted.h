#pragma once
// Base of every window, resource and scene node: a count of holders that starts at 1 (the
// creator's) and deletes the object at the last release. Each reference operation stamps the
// current engine time, which the resource caches use to find idle entries. Main thread only: the
// count is neither locked nor atomic.
#include <cstdint>
#include <memory>
#include <string>

class RefCounted {
public:
    RefCounted() = default;
    virtual ~RefCounted() = default;
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;

    RefCounted* AddRef();
    // Drops one reference. Returns the remaining count only when at least two remain, else 0.
    uint32_t Release();

    bool cached = false;
    // The key under which the resource manager's private cache holds the object.
    std::string cacheKey;
    float lastUse = 0.0f;
    uint32_t refCount = 1;
};

// Out-of-line release for places that need a plain function.
void ReleaseRef(RefCounted* object);

// The resource manager's private cache, reached when a release leaves a cached object held only
// by the cache: the cache drops (and so deletes) it at once. The manager registers itself.
class XPrivateCacheOwner {
public:
    virtual ~XPrivateCacheOwner() = default;
    virtual void removePrivate(int cacheIndex, const std::string& key) = 0;
};
void SetPrivateCacheOwner(XPrivateCacheOwner* owner);

class enUIDObject : public RefCounted {
public:
    int32_t uid = -1;      // -1: none
    int32_t typeCode = 0;  // resource or object kind, set by the resource manager
};

class enResource : public enUIDObject {
public:
    ~enResource() override = default;

    virtual enResource* clone() = 0;
    virtual int32_t deleteDeviceObjects() = 0;
    virtual int32_t createDeviceObjects() = 0;
    virtual int32_t invalidateDeviceObjects() = 0;
    virtual int32_t restoreDeviceObjects() = 0;
    virtual int32_t loadParameters() { return 0; }

    // Records the private-cache key and marks the object cached.
    void setCacheKey(const std::string& key);

    // Raw contents some kinds keep, and the name the resource manager knows it by.
    std::unique_ptr<uint8_t[]> data;
    std::unique_ptr<char[]> name;
};
