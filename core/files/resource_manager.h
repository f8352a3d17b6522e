#pragma once
// The one place where engine resources are named, loaded, shared and freed. A resource asked for
// by file name comes from the shared cache or is loaded through the file system, its class chosen
// by the file's extension. Resources built in memory enter the private cache under generated
// names, so that one pass reaches every resource: the device-loss callbacks, the texture reload
// and the per-frame eviction of idle entries. Main thread only.
//
// Resource classes register a loader for their kind; descriptions (".ini") and plain file
// containers are built in.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/files/ini_resource.h"
#include "core/base/texts/name_compare.h"
#include "core/base/ref_counted.h"
#include "core/files/resource_kinds.h"
#include "core/base/result_codes.h"

class enFileSystemManager;
class enResourceManager;

// Set at start; cleared right after the start-up precache. While set, cache misses are not
// logged.
extern bool gSilentCacheMisses;
// Names the private cache's entries: "0", "1", ...
extern uint32_t gResourceCounter;

// The name the manager knows a resource by ("" when it has none).
void SetResourceName(enResource& resource, const std::string& name);
const char* ResourceName(const enResource& resource);

// One cache entry's reference to its resource: copying adds a reference, destruction releases it.
class enResourceEntry {
public:
    enResourceEntry() = default;
    explicit enResourceEntry(enResource* resource);
    enResourceEntry(const enResourceEntry& other);
    enResourceEntry(enResourceEntry&& other) noexcept;
    enResourceEntry& operator=(enResourceEntry other) noexcept;
    ~enResourceEntry();

    enResource* get() const { return resource_; }
    // Gives up the reference without releasing it.
    enResource* detach();

private:
    enResource* resource_ = nullptr;
};

// Builds a resource of one kind from a whole file. On success *out holds the new resource with
// one reference; on failure it stays null and the half-built resource is gone.
using enResourceLoader =
    std::function<int32_t(enResourceManager& manager, const std::string& name, const uint8_t* data,
                          size_t size, int32_t flags, enResource*& out)>;
// Re-reads a file into a resource that already exists (the texture reload).
using enResourceReloader = std::function<int32_t(enResource& resource, const uint8_t* data, size_t size)>;

// Passes over the caches by type code whose work belongs to the resource classes.
enum class enResourcePass {
    kRebuildTexts,         // text objects (type 9) of the private cache
    kApplySoundVolumes,    // sound buffers (type 16) of the shared cache
    kRefreshSoundBuffers,  // sound buffers (type 16) of the shared cache, every frame
};

class enResourceManager : public XPrivateCacheOwner {
public:
    static constexpr int kSharedCache = 0;
    static constexpr int kPrivateCache = 1;

    // Registers itself with the reference counting and the file system, and loads the
    // description "resources.ini" through the file system.
    explicit enResourceManager(enFileSystemManager& fileSystem);
    ~enResourceManager() override;
    enResourceManager(const enResourceManager&) = delete;
    enResourceManager& operator=(const enResourceManager&) = delete;

    // Resource classes built elsewhere enter themselves here.
    void registerKind(enResourceKind kind, enResourceLoader loader, enResourceReloader reloader = {});
    void registerPass(enResourcePass pass, std::function<void(enResource&)> action);
    // Told before each load (the engine timer reseeds its frame-time history: a load stalls).
    void setLoadHook(std::function<void()> hook);
    // Run after a successful invalidate pass (the video memory buffer manager frees its buffers).
    void setAfterInvalidateHook(std::function<void()> hook);
    // Where precache() finds its list.
    void setPrecacheListPath(const std::string& path) { precacheListPath_ = path; }

    // The resource with one reference added for the caller: a hit in the shared cache, else
    // loaded and, with keep, entered into the shared cache. A failure leaves *out unchanged.
    int32_t getResource(const std::string& name, enResource** out, int32_t flags, bool keep);
    template <typename T>
    int32_t getResourceAs(const std::string& name, T** out, int32_t flags, bool keep) {
        enResource* r = nullptr;
        const int32_t result = getResource(name, &r, flags, keep);
        if (result >= 0) *out = static_cast<T*>(r);
        return result;
    }
    // The loader behind getResource; never touches the caches.
    int32_t load(const std::string& name, int32_t flags, enResource** out);
    // The description of a resource: resources.ini positioned on the section "[name]" when it has
    // one (borrowed), else the side file name + ".ini" (one reference), else null. Give it back
    // with releaseParameters.
    enIniFileParser* getParameters(const std::string& name);
    void releaseParameters(enIniFileParser* description);
    enIniFileParser* resourcesDescription() const { return description_; }

    // The shared tail of every create operation: a resource built in memory enters the private
    // cache under the next counter name and is handed out with the creator's reference; when
    // building failed (buildResult negative) it is released instead and the error returned.
    int32_t createResource(enResource* fresh, int32_t buildResult, enResource** out);
    void enterPrivate(enResource* resource);

    // One eviction step per frame.
    void update();
    // Frees everything that only the caches hold.
    void flush();
    void evictIdle(int cache, float idleSeconds, int examined, int evictionCost);
    // A cached resource lost its last outside holder: drop it now.
    void removePrivate(int cacheIndex, const std::string& key) override;

    // Device passes over both caches, shared first, each in key order; the first failure stops
    // the pass with E_FAIL.
    int32_t invalidateDeviceObjects();
    int32_t restoreDeviceObjects();

    void reloadTextures();
    int countByType(int32_t typeCode) const;
    void rebuildTexts();
    void applySoundVolumes();
    void refreshSoundBuffers();
    // Reads the resource's file again (textures and file containers change; others stay).
    int32_t reload(enResource* resource);
    // An archive closes: the resource of that name leaves the shared cache for the private one,
    // so its holders keep it and the next request loads the file afresh.
    void moveToPrivate(const std::string& name);
    // Loads the resources of the precache list and holds them for the whole run.
    void precache();
    void releasePrecached();
    void dump();

    // Inspection for the statistics overlay and tests.
    size_t cacheSize(int cache) const { return caches_[cache].size(); }
    enResource* findCached(int cache, const std::string& name) const;
    size_t precachedCount() const { return precached_.size(); }

private:
    using Cache = std::map<std::string, enResourceEntry, NoCaseLess>;

    int32_t loadContainer(const std::string& name, const uint8_t* data, size_t size, enResource*& out);
    void runPass(enResourcePass pass, int cache, int32_t typeCode);

    enFileSystemManager& fileSystem_;
    Cache caches_[2];
    Cache::iterator cursors_[2];
    // Set when an erase left a cursor on the entry after the erased one, which is then the next
    // one examined.
    bool cursorUnseen_[2] = {false, false};
    enIniFileParser* description_ = nullptr;
    std::vector<enResource*> precached_;
    std::map<int32_t, enResourceLoader> loaders_;
    std::map<int32_t, enResourceReloader> reloaders_;
    std::map<enResourcePass, std::function<void(enResource&)>> passes_;
    std::function<void()> loadHook_;
    std::function<void()> afterInvalidateHook_;
    std::string precacheListPath_ = ".\\data\\precache.txt";
};

// createResource for a typed create operation: the entered resource comes back as T; without an
// out pointer the fresh resource is released and E_INVALIDARG returned.
template <typename T>
int32_t EnterCreatedResource(enResourceManager& manager, T* fresh, int32_t built, T** out) {
    if (!out) {
        fresh->Release();
        return E_INVALIDARG;
    }
    enResource* entered = nullptr;
    const int32_t result = manager.createResource(fresh, built, &entered);
    if (result < 0) return result;
    *out = static_cast<T*>(entered);
    return 0;
}
