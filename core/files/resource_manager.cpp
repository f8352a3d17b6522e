/*
 * Loads resources by file name, builds them with the loader registered for their extension and
 * holds them in two caches that are swept for idle entries. getResource answers from the shared
 * cache or goes through load, while createResource files objects built elsewhere in the private
 * cache under counter names. Each cache entry owns one reference, so a count of one means that
 * nobody but the cache holds the resource. Sweeps resume from a cursor per cache, so code that
 * erases an entry between or during sweeps must first move that cursor off it.
 */
#include "core/files/resource_manager.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <tuple>

#include "core/base/engine_time.h"
#include "core/files/file_system.h"
#include "core/base/user_data/log.h"
#include "core/files/resource_file.h"
#include "core/base/result_codes.h"
#include "core/base/texts/string_helpers.h"
#include "core/base/texts/tokens.h"
#include "platform/sys/files.h"

bool gSilentCacheMisses = true;
// Source of the private cache's names; being unsigned, it wraps to 0 after 4294967295.
uint32_t gResourceCounter = 0;

void SetResourceName(enResource& resource, const std::string& name) {
    auto text = std::make_unique<char[]>(name.size() + 1);
    std::memcpy(text.get(), name.c_str(), name.size() + 1);
    resource.name = std::move(text);
}

const char* ResourceName(const enResource& resource) {
    return resource.name ? resource.name.get() : "";
}

// The entry adds a reference of its own; the one the caller holds remains the caller's to release.
enResourceEntry::enResourceEntry(enResource* resource) : resource_(resource) {
    if (resource_) resource_->AddRef();
}

enResourceEntry::enResourceEntry(const enResourceEntry& other) : resource_(other.resource_) {
    if (resource_) resource_->AddRef();
}

// The reference changes hands without touching the count, and the emptied source releases nothing
// when it is destroyed.
enResourceEntry::enResourceEntry(enResourceEntry&& other) noexcept : resource_(other.resource_) {
    other.resource_ = nullptr;
}

// The by-value parameter already holds its own reference. After the swap it carries the old
// resource and releases it on return, which also makes self-assignment harmless.
enResourceEntry& enResourceEntry::operator=(enResourceEntry other) noexcept {
    std::swap(resource_, other.resource_);
    return *this;
}

enResourceEntry::~enResourceEntry() {
    if (resource_) resource_->Release();
}

// Whoever calls this takes over the entry's reference and must release it. The erasing code uses
// it to put off the release until the map has settled.
enResource* enResourceEntry::detach() {
    enResource* r = resource_;
    resource_ = nullptr;
    return r;
}

enResourceManager::enResourceManager(enFileSystemManager& fileSystem) : fileSystem_(fileSystem) {
    SetPrivateCacheOwner(this);
    fileSystem_.setArchiveCloseListener([this](const std::string& name) { moveToPrivate(name); });

    // The description loader has to be registered before resources.ini is requested below, or load
    // would answer E_NOTIMPL for it.
    registerKind(kResourceDescription, [](enResourceManager&, const std::string& name, const uint8_t* data,
                                          size_t size, int32_t, enResource*& out) {
        auto* parser = new enIniFileParser(data, size);
        SetResourceName(*parser, name);
        out = parser;
        return 0;
    });
    registerKind(
        kResourceFileContainer,
        [this](enResourceManager&, const std::string& name, const uint8_t* data, size_t size, int32_t,
               enResource*& out) { return loadContainer(name, data, size, out); },
        [](enResource& resource, const uint8_t* data, size_t size) {
            // The same object is refilled, so holders of the container see the new contents, but
            // pointers got earlier from bytes() no longer hold because fill replaces the block.
            auto* container = dynamic_cast<enResourceFileContainer*>(&resource);
            if (!container) return 0;
            if (size > static_cast<size_t>(INT32_MAX)) {
                LogError("Reload of [%s] refused: %zu bytes", ResourceName(resource), size);
                return E_FAIL;
            }
            container->fill(data, static_cast<int32_t>(size));
            return 0;
        });

    enResource* description = nullptr;
    // The cache keeps one reference and the manager another, so the count stays above one and no
    // sweep evicts the descriptions while description_ is set.
    if (getResource("resources.ini", &description, 0, true) < 0 || !description) {
        LogError(
            "Resource descriptions resources.ini not found; every resource takes its side file or defaults");
    } else if (!(description_ = dynamic_cast<enIniFileParser*>(description))) {
        description->Release();
    }
    // For an empty cache begin() equals end(), which evictIdle takes as the sign to start from the
    // front.
    cursors_[kSharedCache] = caches_[kSharedCache].begin();
    cursors_[kPrivateCache] = caches_[kPrivateCache].begin();
}

enResourceManager::~enResourceManager() {
    if (description_) description_->Release();
    description_ = nullptr;
    releasePrecached();
    // Their last releases must not call back into a manager that is going away.
    for (auto& [key, entry] : caches_[kPrivateCache]) entry.get()->cached = false;
    caches_[kPrivateCache].clear();
    caches_[kSharedCache].clear();
    SetPrivateCacheOwner(nullptr);
    fileSystem_.setArchiveCloseListener(nullptr);
}

void enResourceManager::registerKind(enResourceKind kind, enResourceLoader loader,
                                     enResourceReloader reloader) {
    loaders_[kind] = std::move(loader);
    // Registering a kind again without a reloader drops the earlier one, so a reloader never
    // outlives the loader it came with.
    if (reloader) {
        reloaders_[kind] = std::move(reloader);
    } else {
        reloaders_.erase(kind);
    }
}

void enResourceManager::registerPass(enResourcePass pass, std::function<void(enResource&)> action) {
    passes_[pass] = std::move(action);
}

void enResourceManager::setLoadHook(std::function<void()> hook) {
    loadHook_ = std::move(hook);
}

void enResourceManager::setAfterInvalidateHook(std::function<void()> hook) {
    afterInvalidateHook_ = std::move(hook);
}

int32_t enResourceManager::loadContainer(const std::string& name, const uint8_t* data, size_t size,
                                         enResource*& out) {
    // The container counts its bytes in an int32_t, so a larger size would be cut by the cast
    // below.
    if (size > static_cast<size_t>(INT32_MAX)) {
        LogError("Resource [%s] refused: %zu bytes", name.c_str(), size);
        return E_FAIL;
    }
    auto* container = new enResourceFileContainer();
    SetResourceName(*container, name);
    container->fill(data, static_cast<int32_t>(size));
    out = container;
    return 0;
}

int32_t enResourceManager::getResource(const std::string& name, enResource** out, int32_t flags, bool keep) {
    if (!out) return E_INVALIDARG;
    auto hit = caches_[kSharedCache].find(name);
    if (hit != caches_[kSharedCache].end()) {
        // Every successful call that yields a resource gives the caller a reference to release.
        // The flags matter only on a miss: a hit returns the resource as it was first built.
        hit->second.get()->AddRef();
        *out = hit->second.get();
        return 0;
    }
    if (!gSilentCacheMisses) LogWarning("Getting [%s]", name.c_str());
    enResource* loaded = nullptr;
    // Success can still leave loaded null, when the name has no three-character extension, so
    // callers test the pointer as well as the result.
    const int32_t result = load(name, flags, &loaded);
    // Nothing is cached and *out is not written on failure, so the next request for the name tries
    // the file again.
    if (result < 0) return result;
    // The entry holds its own reference; the cached flag stays clear, so the resource leaves the
    // shared cache only by eviction, flush or the manager's end.
    if (keep && loaded) caches_[kSharedCache].emplace(name, enResourceEntry(loaded));
    *out = loaded;
    return 0;
}

int32_t enResourceManager::load(const std::string& name, int32_t flags, enResource** out) {
    if (!out) return E_INVALIDARG;
    // Runs on every load before the file is opened, thus also for files that turn out to be
    // missing.
    if (loadHook_) loadHook_();
    const enResourceKind kind = resourceTypeByExtension(name);
    std::vector<uint8_t> bytes;
    if (fileSystem_.openFile(name, &bytes) < 0) {
        // Every texture and mesh asks for its side description, so a missing one is normal.
        if (kind != kResourceDescription) LogError("Resource not found [%s]", name.c_str());
        return E_FAIL;
    }
    if (kind == kResourceNone) {
        *out = nullptr;
        return 0;
    }
    auto loader = loaders_.find(kind);
    if (loader == loaders_.end()) {
        LogError("Resource [%s] not loaded: no class for kind %d", name.c_str(), static_cast<int>(kind));
        return E_NOTIMPL;
    }
    enResource* built = nullptr;
    // On success the reference in built passes to the caller. A loader that fails may leave a
    // half-built object there, which is released here.
    const int32_t result = loader->second(*this, name, bytes.data(), bytes.size(), flags, built);
    if (result < 0) {
        if (built) built->Release();
        return result;
    }
    *out = built;
    return 0;
}

enIniFileParser* enResourceManager::getParameters(const std::string& name) {
    if (description_) {
        // findSection accepts only the depth just below the current one, so depth 0 needs the
        // selection cleared. The parser returned is the shared one: the next call moves its
        // selection, so a caller must finish reading before descriptions are asked for again.
        description_->reset();
        if (description_->findSection(name, 0) == 0) return description_;
    }
    enResource* side = nullptr;
    // "tank.smd" falls back to "tank.smd.ini". The file is kept in the shared cache, and its
    // parser may come back with the selection of an earlier reader.
    if (getResource(name + ".ini", &side, 0, true) < 0 || !side) return nullptr;
    auto* parser = dynamic_cast<enIniFileParser*>(side);
    if (!parser) side->Release();
    return parser;
}

void enResourceManager::releaseParameters(enIniFileParser* description) {
    // getParameters hands out description_ without adding a reference, whereas a side file's
    // parser carries one for the caller; releasing both alike would take away the manager's own
    // reference.
    if (description && description != description_) description->Release();
}

void enResourceManager::enterPrivate(enResource* resource) {
    Cache& cache = caches_[kPrivateCache];
    Cache::iterator entry;
    bool inserted = false;
    // The counter only repeats a name after it wrapped round; skip names still in use.
    while (!inserted) {
        // try_emplace builds the entry, and so adds the cache's reference, only when the name is
        // free. If "7" is still in use, the next round tries "8".
        std::tie(entry, inserted) = cache.try_emplace(std::to_string(gResourceCounter++), resource);
    }
    // The name was made up here, so the resource has to be told under which key it is stored.
    resource->setCacheKey(entry->first);
}

int32_t enResourceManager::createResource(enResource* fresh, int32_t buildResult, enResource** out) {
    // A build that reports success without an object still becomes a failure, so success always
    // comes with a resource.
    if (!fresh) return buildResult < 0 ? buildResult : E_FAIL;
    // This function takes over the reference in fresh: it is released here on failure and handed
    // to the caller on success, with the cache adding a second one.
    if (buildResult < 0 || !out) {
        fresh->Release();
        return buildResult < 0 ? buildResult : E_INVALIDARG;
    }
    enterPrivate(fresh);
    *out = fresh;
    return 0;
}

void enResourceManager::removePrivate(int cacheIndex, const std::string& key) {
    if (cacheIndex != kSharedCache && cacheIndex != kPrivateCache) return;
    Cache& cache = caches_[cacheIndex];
    auto it = cache.find(key);
    if (it == cache.end()) {
        LogError("Resource cache %d holds no entry [%s] to remove", cacheIndex, key.c_str());
        return;
    }
    enResource* resource = it->second.get();
    // Cleared before the releases below, so that the last of them does not ask for this same
    // removal again.
    resource->cached = false;
    resource->AddRef();  // so that the erase below cannot delete it while the map is changing
    // Erasing invalidates an iterator to the entry, so a cursor standing on it moves on first. The
    // mark tells evictIdle that the new entry has not been examined and must not be stepped over.
    if (cursors_[cacheIndex] == it) {
        cursors_[cacheIndex] = std::next(it);
        cursorUnseen_[cacheIndex] = true;
    }
    // With the reference taken out, the erase destroys an empty entry. The releases follow once
    // the map is whole again, since a deletion may release further cached resources and re-enter
    // this function.
    enResource* cacheReference = it->second.detach();
    cache.erase(it);
    cacheReference->Release();
    resource->Release();
}

void enResourceManager::update() {
    // A budget of 1 means one shared entry is examined per call, whatever an eviction costs.
    evictIdle(kSharedCache, 180.0f, 1, 30);
    // Up to 200 entries are examined per call; at a cost of 10 each, no more than 20 of them can
    // be evicted.
    evictIdle(kPrivateCache, 1.0f, 200, 10);
}

void enResourceManager::flush() {
    // With a limit of -1 even a resource used at this very moment counts as idle, so the reference
    // count decides: whatever is held outside the cache stays.
    evictIdle(kSharedCache, -1.0f, 15000, 1);
    evictIdle(kPrivateCache, -1.0f, 15000, 1);
}

void enResourceManager::evictIdle(int cacheIndex, float idleSeconds, int examined, int evictionCost) {
    Cache& cache = caches_[cacheIndex];
    // A reference to the stored cursor, not a copy, because a release inside the loop can reach
    // removePrivate, which moves that same cursor.
    Cache::iterator& cursor = cursors_[cacheIndex];
    if (cache.empty()) return;
    // Capping by the size at the start keeps small caches from being circled repeatedly: with 50
    // entries and 200 allowed, the budget is 50.
    const int budget = examined < static_cast<int>(cache.size()) ? examined : static_cast<int>(cache.size());
    int spent = 0;
    // The cache is tested again on every round because one eviction can take other entries with
    // it.
    while (spent < budget && !cache.empty()) {
        if (cursorUnseen_[cacheIndex] && cursor != cache.end()) {
            // An erase moved the cursor onto an entry nobody has looked at yet: look at it rather
            // than step over it, so that a flush reaches every entry.
        } else if (cursor == cache.end() || std::next(cursor) == cache.end()) {
            cursor = cache.begin();
        } else {
            ++cursor;
        }
        cursorUnseen_[cacheIndex] = false;
        enResource* resource = cursor->second.get();
        // One reference is the cache's own, so nobody else is using the resource.
        if (resource->refCount == 1 && gEngineTime - resource->lastUse > idleSeconds) {
            resource->cached = false;
            resource->AddRef();
            enResource* cacheReference = cursor->second.detach();
            cursor = cache.erase(cursor);
            // Set before the releases, so that the entry after the erased one is examined next
            // even if a nested removal moves the cursor further.
            cursorUnseen_[cacheIndex] = true;
            cacheReference->Release();
            // The deletion may release other cached resources; removePrivate keeps the cursor
            // valid.
            resource->Release();
            // Charging more for an eviction than for a look spreads the deletions over several
            // calls.
            spent += evictionCost;
        } else {
            spent += 1;
        }
    }
}

int32_t enResourceManager::invalidateDeviceObjects() {
    for (Cache& cache : caches_) {
        for (auto& [key, entry] : cache) {
            // The first failure ends the pass: later entries are not invalidated and the hook does
            // not run. The resource must not remove cache entries here, since the loop stands on
            // one.
            if (entry.get()->invalidateDeviceObjects() < 0) return E_FAIL;
        }
    }
    if (afterInvalidateHook_) afterInvalidateHook_();
    return 0;
}

int32_t enResourceManager::restoreDeviceObjects() {
    for (Cache& cache : caches_) {
        for (auto& [key, entry] : cache) {
            // Entries ahead of a failing one are already restored, so a repeated call restores
            // them a second time.
            if (entry.get()->restoreDeviceObjects() < 0) return E_FAIL;
        }
    }
    return 0;
}

void enResourceManager::reloadTextures() {
    dump();
    for (Cache& cache : caches_) {
        // The copied entries hold references of their own, so the list stays valid even if a
        // reload changes the cache it was gathered from.
        std::vector<enResourceEntry> textures;
        for (auto& [key, entry] : cache) {
            if (entry.get()->typeCode == kTypeCodeTexture) textures.push_back(entry);
        }
        // The result is ignored so that one missing file does not keep the remaining textures from
        // being reloaded.
        for (const enResourceEntry& texture : textures) reload(texture.get());
    }
}

int enResourceManager::countByType(int32_t typeCode) const {
    int count = 0;
    for (const Cache& cache : caches_) {
        for (const auto& [key, entry] : cache) count += entry.get()->typeCode == typeCode ? 1 : 0;
    }
    return count;
}

void enResourceManager::runPass(enResourcePass pass, int cacheIndex, int32_t typeCode) {
    auto action = passes_.find(pass);
    // A pass without a registered action does nothing.
    if (action == passes_.end()) return;
    // The action runs while the map is being walked, so it must not remove entries from this
    // cache.
    for (auto& [key, entry] : caches_[cacheIndex]) {
        if (entry.get()->typeCode == typeCode) action->second(*entry.get());
    }
}

void enResourceManager::rebuildTexts() {
    runPass(enResourcePass::kRebuildTexts, kPrivateCache, kTypeCodeTextObject);
}

void enResourceManager::applySoundVolumes() {
    runPass(enResourcePass::kApplySoundVolumes, kSharedCache, kTypeCodeSoundBuffer);
}

void enResourceManager::refreshSoundBuffers() {
    runPass(enResourcePass::kRefreshSoundBuffers, kSharedCache, kTypeCodeSoundBuffer);
}

int32_t enResourceManager::reload(enResource* resource) {
    // A resource without a name has no file to read again, which counts as success.
    if (!resource || !resource->name) return 0;
    const std::string name = resource->name.get();
    std::vector<uint8_t> bytes;
    if (fileSystem_.openFile(name, &bytes) < 0) {
        LogError("Resource not found [%s]", name.c_str());
        return E_FAIL;
    }
    auto reloader = reloaders_.find(resourceTypeByExtension(name));
    // A kind without a reloader keeps its old contents and reports success, though its file must
    // still have been found.
    if (reloader == reloaders_.end()) return 0;
    return reloader->second(*resource, bytes.data(), bytes.size());
}

void enResourceManager::moveToPrivate(const std::string& name) {
    Cache& shared = caches_[kSharedCache];
    auto it = shared.find(name);
    if (it == shared.end()) return;
    enResource* resource = it->second.get();
    resource->AddRef();
    // The copy adds a reference for the private cache. From then on the shorter idle limit of that
    // cache applies, and the next getResource for this name loads the file afresh while present
    // holders keep the old object. If the private cache already has the name, nothing is inserted
    // and only outside holders keep the resource alive.
    caches_[kPrivateCache].try_emplace(it->first, it->second);
    if (cursors_[kSharedCache] == it) {
        cursors_[kSharedCache] = std::next(it);
        cursorUnseen_[kSharedCache] = true;
    }
    enResource* cacheReference = it->second.detach();
    shared.erase(it);
    cacheReference->Release();
    resource->Release();
}

void enResourceManager::precache() {
    FILE* file = plat::OpenFile(precacheListPath_, "rb");
    if (!file) {
        LogError("Precache failed, no list.");
        return;
    }
    std::string bytes;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof(buffer), file)) > 0) bytes.append(buffer, got);
    // fread returns 0 both at the end and on an error, so the stream is asked which it was before
    // it is closed.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        LogError("Precache failed, can't read the list.");
        return;
    }
    std::wstring text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        // Going through unsigned char keeps bytes above 127 positive: 0xE9 becomes 233 and not a
        // sign-extended value.
        const wchar_t w = static_cast<unsigned char>(c);
        // Line breaks and tabs become blanks, so the list is one run of name and flags pairs. A
        // zero byte is kept and ends the loop below.
        text.push_back(w >= 1 && w <= 31 ? L' ' : w);
    }

    const wchar_t* position = text.c_str();
    while (position && *position) {
        std::wstring name, flags;
        const wchar_t* afterName = ReadWideToken(position, name);
        const wchar_t* afterFlags = afterName ? ReadWideToken(afterName, flags) : nullptr;
        if (!afterFlags) break;  // an unclosed quote ends the list
        // A name at the end of the list without flags after it is skipped.
        if (!name.empty() && !flags.empty()) {
            enResource* resource = nullptr;
            if (getResource(WStringToString(name), &resource, IniAtoi(WStringToString(flags).c_str()),
                            true) >= 0 &&
                resource) {
                // The reference is kept on purpose: it holds the count above one, so neither
                // update nor flush evicts the resource before releasePrecached.
                precached_.push_back(resource);
            }
        }
        // A ',' is never consumed by the token reader: step over it so the list cannot stall.
        position = afterFlags == position ? position + 1 : afterFlags;
    }
}

void enResourceManager::releasePrecached() {
    std::vector<enResource*> held;
    // The member is emptied before the first release, so calling this again releases nothing
    // twice. Resources still cached afterwards merely become open to eviction.
    held.swap(precached_);
    for (enResource* resource : held) resource->Release();
}

void enResourceManager::dump() {
    LogNotice("Shared textures:");
    LogNotice("Private textures:");
}

enResource* enResourceManager::findCached(int cache, const std::string& name) const {
    if (cache != kSharedCache && cache != kPrivateCache) return nullptr;
    auto it = caches_[cache].find(name);
    // The pointer is borrowed: no reference is added and nothing is loaded, so a caller that keeps
    // it must add its own.
    return it == caches_[cache].end() ? nullptr : it->second.get();
}
