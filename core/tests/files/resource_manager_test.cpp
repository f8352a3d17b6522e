/*
 * Drives the resource manager over real files in a temporary folder, with fake loaders for
 * textures, meshes and sounds. A request goes by extension to the registered loader, which builds
 * a fake resource; its device calls, reloads and deletion land in a journal that the tests compare
 * with what they expect, along with reference counts and cache sizes. Named files enter the shared
 * cache and objects built in memory the private one, each with its own eviction rule. Time is a
 * global engine clock that the tests move by hand, so idle eviction is provoked by advancing it
 * and then calling update().
 */
#include "core/files/resource_manager.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/base/engine_time.h"
#include "core/files/file_system.h"
#include "core/files/resource_file.h"
#include "core/files/resource_kinds.h"
#include "core/base/result_codes.h"
#include "core/tests/files/resource_test_support.h"

namespace {

using restest::TempFolder;
using restest::WriteArchive;
using restest::WriteBytes;

// What the fake resources saw, in order.
struct Journal {
    std::vector<std::string> events;
    // Goes up in the fake's destructor, so it covers cached and uncached fakes alike; the private
    // eviction test sets it back to 0 between its cases.
    int deaths = 0;
};

class FakeResource : public enResource {
public:
    FakeResource(Journal* journal, int32_t type) : journal_(journal) { typeCode = type; }
    // Writes its own entry before it gives up the held resource, so a parent's deletion stands
    // ahead of its child's. The base members are still alive here, which lets label() read the
    // name.
    ~FakeResource() override {
        ++journal_->deaths;
        journal_->events.push_back("delete " + label());
        if (held) held->Release();
    }
    // A resource built in memory may have no name, so its cache key stands in: key 12 gives "#12".
    std::string label() const { return name ? name.get() : "#" + cacheKey; }
    enResource* clone() override { return nullptr; }
    int32_t deleteDeviceObjects() override { return 0; }
    int32_t createDeviceObjects() override { return 0; }
    // The entry is written before a failure is returned, so a failing resource still shows as
    // visited.
    int32_t invalidateDeviceObjects() override {
        journal_->events.push_back("invalidate " + label());
        return failDevice ? E_FAIL : 0;
    }
    int32_t restoreDeviceObjects() override {
        journal_->events.push_back("restore " + label());
        return failDevice ? E_FAIL : 0;
    }

    // -1 means that no loader has set the value, which tells it apart from flags of 0.
    int32_t flags = -1;
    int32_t describedSize = -1;
    std::string bytes;
    bool failDevice = false;
    // Setting this adds no reference: the setter hands over one of its own, and the destructor
    // releases it.
    enResource* held = nullptr;  // another resource this one keeps a reference to

private:
    Journal* journal_;
};

// "size 64" has no equals sign while the side file in SetUp has "size = 32"; the tests expect both
// forms to be read.
const char kResourcesIni[] = "[described.dds]\r\nsize 64\r\n[ship.smd]\r\nscale 2\r\n";

class ResourceManagerTest : public ::testing::Test {
protected:
    // The files are written before the file system and the manager are built. The clock is a
    // global, so it is put back to 1000 here; otherwise one test's time would carry into the next.
    void SetUp() override {
        gEngineTime = 1000.0f;
        gSilentCacheMisses = true;
        WriteBytes(data() + "/resources.ini", kResourcesIni);
        WriteBytes(data() + "/tank.dds", "tank pixels");
        WriteBytes(data() + "/other.dds", "other pixels");
        WriteBytes(data() + "/third.dds", "third pixels");
        WriteBytes(data() + "/described.dds", "described");
        WriteBytes(data() + "/side.dds", "side");
        // The section is in capitals while the loader asks for "side.dds", so finding the 32
        // depends on section names matching in any letter case.
        WriteBytes(data() + "/side.dds.ini", "[SIDE.DDS]\r\nsize = 32\r\n");
        WriteBytes(data() + "/bad.dds", "bad");
        WriteBytes(data() + "/ship.smd", "ship");
        WriteBytes(data() + "/boom.wav", "boom");
        WriteBytes(data() + "/readme", "no extension");
        // The length 4 is given because the text holds zeros; as a plain C string it would end
        // after "h".
        WriteBytes(data() + "/heights.dat", std::string("h\0e\0", 4));
        WriteBytes(data() + "/waterPS_14.nvv", "ps.1.4");
        WriteArchive(data() + "/base.dat", {{"archived.txt", "from the archive"}});
        files = std::make_unique<enFileSystemManager>(data() + "\\*.dat", data());
        MakeManager();
    }
    void TearDown() override {
        manager.reset();
        gSilentCacheMisses = true;
    }

    void MakeManager() {
        // The load hook is set once the constructor has returned, so whatever the constructor
        // loads is not part of the count.
        manager = std::make_unique<enResourceManager>(*files);
        manager->setPrecacheListPath(data() + "/precache.txt");
        manager->setLoadHook([this] { ++loads; });
        // A loader fills out only on success and hands its reference over with it. This one also
        // looks up the texture's description, so that the tests can see where a size came from.
        auto texture = [this](enResourceManager& m, const std::string& name, const uint8_t* bytes,
                              size_t size, int32_t flags, enResource*& out) {
            ++textureLoads;
            auto* r = new FakeResource(&journal, kTypeCodeTexture);
            SetResourceName(*r, name);
            enIniFileParser* description = m.getParameters(name);
            if (description) {
                // The parser of resources.ini serves one load after another, so it is reset before
                // the search. findSection gives 0 for a section that exists; without one,
                // describedSize stays -1.
                description->reset();
                if (description->findSection(name, 0) == 0)
                    description->getInt(r->describedSize, "size", 0, 0);
                m.releaseParameters(description);
            }
            r->flags = flags;
            r->bytes.assign(reinterpret_cast<const char*>(bytes), size);
            // Since out is not set on this path, the manager never learns of the object, and the
            // loader has to release it itself.
            if (r->bytes == "bad") {
                r->Release();
                return E_FAIL;
            }
            out = r;
            return 0;
        };
        // Changes the resource in place, so whoever already holds a pointer to it sees the new
        // bytes.
        auto reloadTexture = [this](enResource& resource, const uint8_t* bytes, size_t size) {
            auto& r = static_cast<FakeResource&>(resource);
            r.bytes.assign(reinterpret_cast<const char*>(bytes), size);
            journal.events.push_back("reload " + r.label());
            return 0;
        };
        manager->registerKind(kResourceTexture, texture, reloadTexture);
        // Makes a loader for a given type code. The bytes are ignored, and these kinds are
        // registered without a reload function.
        auto plain = [this](int32_t type) {
            return [this, type](enResourceManager&, const std::string& name, const uint8_t*, size_t,
                                int32_t flags, enResource*& out) {
                auto* r = new FakeResource(&journal, type);
                SetResourceName(*r, name);
                r->flags = flags;
                out = r;
                return 0;
            };
        };
        manager->registerKind(kResourceStaticMesh, plain(0));
        manager->registerKind(kResourceSound, plain(kTypeCodeSoundBuffer));
    }

    std::string data() const { return temp / "data"; }

    // A resource built in memory and entered into the private cache; the caller holds it.
    FakeResource* Create(int32_t type = 0) {
        enResource* out = nullptr;
        EXPECT_EQ(manager->createResource(new FakeResource(&journal, type), 0, &out), 0);
        return static_cast<FakeResource*>(out);
    }
    // The caller gets a reference and must release it. If a request fails without filling out, the
    // result is null.
    FakeResource* Get(const std::string& name, int32_t flags = 0, bool keep = true) {
        enResource* out = nullptr;
        EXPECT_EQ(manager->getResource(name, &out, flags, keep), 0) << name;
        return static_cast<FakeResource*>(out);
    }

    // Members are destroyed from the last to the first, and the order matters: the manager goes
    // before the files it was built on, and the journal outlives both because dying fakes still
    // write into it. The folder goes last.
    TempFolder temp;
    restest::LogCapture log{temp.path()};
    Journal journal;
    int loads = 0;
    int textureLoads = 0;
    std::unique_ptr<enFileSystemManager> files;
    std::unique_ptr<enResourceManager> manager;
};

// The table fits a rule on the last four characters: a dot followed by any three. "a.b.c" ends in
// ".b.c", an unknown extension, and so becomes a container; "font.fnt2" ends in "fnt2" and "a.dd"
// starts with "a", so neither has an extension.
TEST(ResourceKinds, ExtensionTable) {
    const std::map<std::string, enResourceKind> cases = {
        {"tank.dds", kResourceTexture},
        {"TANK.TGA", kResourceTexture},
        {"a.jpg", kResourceTexture},
        {"a.Bmp", kResourceTexture},
        {"a.b.dds", kResourceTexture},
        // Whatever ends in a dot and three characters has that extension, so that the side
        // description "tank.smd.ini" is a description: a backup "x.dds.bak" is a plain file.
        {"x.dds.bak", kResourceFileContainer},
        {".dds.bak", kResourceFileContainer},
        {"a.b.c", kResourceFileContainer},
        {"font.fnt2", kResourceNone},
        {"font.fnt", kResourceFont},
        {"map.dat", kResourceFileContainer},
        {"waterPS_14.nvv", kResourceFileContainer},
        {"notes.txt", kResourceFileContainer},
        {"a.smd", kResourceStaticMesh},
        {"a.fmd", kResourceFrameAnimatedMesh},
        {"a.txs", kResourceTextureSkin},
        {"a.rmd", kResourceRigidSkinnedMesh},
        {"tank.dds.ini", kResourceDescription},
        {"boom.OGG", kResourceSound},
        {"boom.wav", kResourceSound},
        {"water.fat", kResourceFrameAnimatedTexture},
        {"readme", kResourceNone},
        {"a.dd", kResourceNone},
        {"", kResourceNone},
        {".", kResourceNone},
        {"dir.v2/file", kResourceNone},
    };
    for (const auto& [name, kind] : cases) EXPECT_EQ(resourceTypeByExtension(name), kind) << name;
}

// The second spelling finds the first entry, so the loader runs once and the name stays as first
// asked for.
TEST_F(ResourceManagerTest, SharedHitsIgnoreLetterCase) {
    FakeResource* a = Get("tank.dds");
    FakeResource* b = Get("Tank.DDS");
    EXPECT_EQ(a, b);
    EXPECT_EQ(textureLoads, 1);
    EXPECT_EQ(a->refCount, 3u);  // the cache and two holders
    EXPECT_EQ(a->bytes, "tank pixels");
    EXPECT_STREQ(ResourceName(*a), "tank.dds");
    EXPECT_FALSE(a->cached);  // shared entries leave only by eviction, flush or the end
    a->Release();
    b->Release();
    EXPECT_EQ(journal.deaths, 0);
}

// Without keep the caller has the sole reference, so each Release deletes at once.
TEST_F(ResourceManagerTest, KeepFalseLoadsEveryTimeAndCachesNothing) {
    const size_t before = manager->cacheSize(enResourceManager::kSharedCache);
    FakeResource* a = Get("tank.dds", 0, false);
    FakeResource* b = Get("tank.dds", 0, false);
    EXPECT_NE(a, b);
    EXPECT_EQ(manager->cacheSize(enResourceManager::kSharedCache), before);
    a->Release();
    b->Release();
    EXPECT_EQ(journal.deaths, 2);
}

// An unknown kind counts as success without a resource: the result is 0 and out is overwritten
// with null, so a caller has to check the pointer too. Nothing is cached, hence one read for each
// request.
TEST_F(ResourceManagerTest, ANameWithoutExtensionGivesNothingAndIsReadAgain) {
    const size_t before = manager->cacheSize(enResourceManager::kSharedCache);
    for (int i = 1; i <= 2; ++i) {
        enResource* out = reinterpret_cast<enResource*>(&journal);
        EXPECT_EQ(manager->getResource("readme", &out, 0, true), 0);
        EXPECT_EQ(out, nullptr);
        EXPECT_EQ(loads, i);
    }
    EXPECT_EQ(manager->cacheSize(enResourceManager::kSharedCache), before);
}

TEST_F(ResourceManagerTest, MissingFilesFailAndLeaveTheOutValue) {
    // The journal's address is just a recognisable value to compare with and must not be used as a
    // resource.
    enResource* sentinel = reinterpret_cast<enResource*>(&journal);
    enResource* out = sentinel;
    EXPECT_EQ(manager->getResource("absent.dds", &out, 0, true), E_FAIL);
    // A missing file leaves out as it was, whereas a name without extension sets it to null.
    EXPECT_EQ(out, sentinel);
    EXPECT_EQ(manager->getResource("absent.dds.ini", &out, 0, true), E_FAIL);
    EXPECT_EQ(log.Count("Resource not found [absent.dds]"), 1);
    EXPECT_EQ(log.Count("absent.dds.ini"), 0);  // a missing description is normal
}

TEST_F(ResourceManagerTest, CacheMissesAreLoggedOnlyAfterThePrecache) {
    Get("tank.dds")->Release();
    EXPECT_EQ(log.Count("Getting ["), 0);
    gSilentCacheMisses = false;
    Get("other.dds")->Release();
    Get("other.dds")->Release();
    // Two requests give one line because the second is a hit. The closing bracket keeps a line
    // about "other.dds.ini" from matching.
    EXPECT_EQ(log.Count("Getting [other.dds]"), 1);
}

TEST_F(ResourceManagerTest, OtherExtensionsBecomeContainersOfTheExactBytes) {
    const std::map<std::string, std::string> cases = {{"heights.dat", std::string("h\0e\0", 4)},
                                                      {"waterPS_14.nvv", "ps.1.4"},
                                                      {"ARCHIVED.txt", "from the archive"}};
    for (const auto& [name, bytes] : cases) {
        enResourceFileContainer* c = nullptr;
        ASSERT_EQ(manager->getResourceAs(name, &c, 0, true), 0) << name;
        // The cast up to the base comes first because a dynamic_cast to the pointer's own type
        // checks nothing; from the base it tests the real type of the object.
        ASSERT_NE(dynamic_cast<enResourceFileContainer*>(static_cast<enResource*>(c)), nullptr);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(c->bytes()), c->size()), bytes);
        EXPECT_EQ(c->bytes()[c->size()], 0);
        EXPECT_EQ(c->typeCode, 0);
        // The archive says "archived.txt", but the resource keeps the spelling of the request,
        // "ARCHIVED.txt".
        EXPECT_STREQ(ResourceName(*c), name.c_str());
        c->Release();
    }
}

TEST_F(ResourceManagerTest, DescriptionsComeFromResourcesIniElseFromASideFile) {
    enIniFileParser* description = manager->resourcesDescription();
    ASSERT_NE(description, nullptr);
    EXPECT_EQ(manager->findCached(enResourceManager::kSharedCache, "RESOURCES.INI"), description);

    gSilentCacheMisses = false;
    FakeResource* described = Get("described.dds");
    EXPECT_EQ(described->describedSize, 64);
    EXPECT_EQ(log.Count("Getting [described.dds.ini]"), 0);  // no side file asked for
    FakeResource* side = Get("side.dds");
    EXPECT_EQ(side->describedSize, 32);
    EXPECT_NE(manager->findCached(enResourceManager::kSharedCache, "side.dds.ini"), nullptr);
    FakeResource* plain = Get("tank.dds");
    EXPECT_EQ(plain->describedSize, -1);

    // Borrowed, never released by the loads: the manager's reference and the cache's remain.
    EXPECT_EQ(description->refCount, 2u);
    manager->flush();
    EXPECT_EQ(manager->resourcesDescription(), description);
    description->reset();
    EXPECT_EQ(description->findSection("ship.smd", 0), 0);
    for (FakeResource* r : {described, side, plain}) r->Release();
}

// The one death is the loader's own Release. The null out and the unchanged cache size show that
// no half-made entry stays.
TEST_F(ResourceManagerTest, AFailingLoaderLeavesNothingBehind) {
    const size_t before = manager->cacheSize(enResourceManager::kSharedCache);
    enResource* out = nullptr;
    EXPECT_EQ(manager->getResource("bad.dds", &out, 0, true), E_FAIL);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(journal.deaths, 1);
    EXPECT_EQ(manager->cacheSize(enResourceManager::kSharedCache), before);
}

// Three requests give 2 loads: described.dds once, its repeat from the cache, then ship.smd.
TEST_F(ResourceManagerTest, LoadsAskForATimerReseedHitsDoNot) {
    Get("described.dds")->Release();  // described in resources.ini: no side file read
    Get("described.dds")->Release();
    Get("ship.smd", 3)->Release();
    EXPECT_EQ(loads, 2);
}

// The limit is strict: released at 1000, the texture outlives a look at 1180, when it has been
// idle for exactly 180, and goes at 1181.
TEST_F(ResourceManagerTest, SharedResourcesGoAfterOneHundredEightySecondsIdle) {
    FakeResource* idle = Get("tank.dds");
    FakeResource* busy = Get("other.dds");
    idle->Release();  // stamps the last use: now only the cache holds it
    // One update() looks at a single shared entry, so a round takes as many calls as there are
    // entries. The size is read again on each pass because an eviction lowers it.
    const auto frame = [this] {
        for (size_t i = 0; i < manager->cacheSize(enResourceManager::kSharedCache); ++i) manager->update();
    };
    gEngineTime += 180.0f;
    frame();
    EXPECT_NE(manager->findCached(enResourceManager::kSharedCache, "tank.dds"), nullptr);
    EXPECT_EQ(journal.deaths, 0);
    gEngineTime += 1.0f;
    frame();
    EXPECT_EQ(manager->findCached(enResourceManager::kSharedCache, "tank.dds"), nullptr);
    EXPECT_EQ(journal.events, (std::vector<std::string>{"delete tank.dds"}));

    gEngineTime += 100000.0f;
    frame();
    frame();
    EXPECT_EQ(manager->findCached(enResourceManager::kSharedCache, "other.dds"), busy);  // in use
    EXPECT_NE(manager->resourcesDescription(), nullptr);
    busy->Release();
}

// The cache has four entries, the three textures and the description. The first step may land on
// the description, so it frees one or none; four more steps reach the rest.
TEST_F(ResourceManagerTest, ASharedEvictionStepLooksAtOneEntry) {
    for (const char* name : {"tank.dds", "other.dds", "third.dds"}) Get(name)->Release();
    gEngineTime += 1000.0f;
    manager->update();
    EXPECT_LE(journal.deaths, 1);
    for (int i = 0; i < 4; ++i) manager->update();
    EXPECT_EQ(journal.deaths, 3);
}

// While cached is set, the last release outside the cache also removes the entry. The count goes
// 2, 3, 2, and the next Release, which would leave only the cache's reference, deletes the object.
TEST_F(ResourceManagerTest, CreatedResourcesDieAtTheirLastRelease) {
    FakeResource* r = Create();
    EXPECT_TRUE(r->cached);
    EXPECT_EQ(manager->findCached(enResourceManager::kPrivateCache, r->cacheKey), r);
    EXPECT_EQ(r->refCount, 2u);
    r->AddRef();
    r->Release();
    EXPECT_EQ(journal.deaths, 0);
    r->Release();
    EXPECT_EQ(journal.deaths, 1);
    EXPECT_EQ(manager->cacheSize(enResourceManager::kPrivateCache), 0u);
}

// No first number is assumed, only that the second is one higher. Turning the key into a number
// and back gives the same text only if it has no leading zeros.
TEST_F(ResourceManagerTest, CreatedResourcesTakeRunningDecimalNames) {
    FakeResource* a = Create();
    FakeResource* b = Create();
    EXPECT_EQ(std::stoul(b->cacheKey), std::stoul(a->cacheKey) + 1);
    EXPECT_EQ(std::to_string(std::stoul(a->cacheKey)), a->cacheKey);
    a->Release();
    b->Release();
}

// The second argument is the result of building the object. A failure there is handed back as it
// came, and the manager releases the object, so the caller must not.
TEST_F(ResourceManagerTest, AFailedCreateReleasesTheNewObject) {
    enResource* sentinel = reinterpret_cast<enResource*>(&journal);
    enResource* out = sentinel;
    EXPECT_EQ(manager->createResource(new FakeResource(&journal, 0), E_INVALIDARG, &out), E_INVALIDARG);
    EXPECT_EQ(out, sentinel);
    EXPECT_EQ(journal.deaths, 1);
    EXPECT_EQ(manager->cacheSize(enResourceManager::kPrivateCache), 0u);
}

// The deaths in a frame are the smaller of 200 and the entry count, divided by ten and rounded up.
// From 50 entries go 5, from the 45 left another 5, from the 40 left 4; with 3 entries, a budget
// of 3 still pays for one.
TEST_F(ResourceManagerTest, PrivateEvictionSpendsABudgetOfTwoHundredAtTenAnEviction) {
    // The budget is lowered to the cache's size, so a small cache frees fewer a frame.
    struct Case {
        int entries;
        std::vector<int> freedPerFrame;
    } cases[] = {{250, {20, 20, 20}}, {50, {5, 5, 4}}, {3, {1, 1, 1}}};
    for (const Case& c : cases) {
        // The old manager goes before the counter is cleared, so that entries left over from the
        // previous case are not counted in this one.
        manager.reset();
        MakeManager();
        journal.deaths = 0;
        for (int i = 0; i < c.entries; ++i) {
            FakeResource* r = Create();
            r->cached = false;  // as after a hand-over: the last release leaves it to eviction
            r->Release();
        }
        ASSERT_EQ(manager->cacheSize(enResourceManager::kPrivateCache), static_cast<size_t>(c.entries));
        // The idle time has to exceed one second: at exactly 1.0 nothing goes, at 1.5 it does.
        // Both clock values are exact as floats, so the edge itself is tested.
        gEngineTime += 1.0f;
        manager->update();
        EXPECT_EQ(journal.deaths, 0) << c.entries;  // not more than a second idle
        gEngineTime += 0.5f;
        std::vector<int> freed;
        for (size_t frame = 0; frame < c.freedPerFrame.size(); ++frame) {
            const int before = journal.deaths;
            manager->update();
            freed.push_back(journal.deaths - before);
        }
        EXPECT_EQ(freed, c.freedPerFrame) << c.entries;
    }
}

// Tries every choice of held files for one to six files, 126 in all. Bit i of held stands for file
// i: count 3 with held 5 keeps a.dds and c.dds, so the shared cache ends with 3 entries and the
// private one with 2.
TEST_F(ResourceManagerTest, FlushKeepsExactlyTheReferencedResources) {
    const char* names[] = {"a.dds", "b.dds", "c.dds", "d.dds", "e.dds", "f.dds"};
    for (const char* name : names) WriteBytes(data() + "/" + name, name);
    // The manager was built on the old file system, so it has to go before that is replaced.
    manager.reset();
    files = std::make_unique<enFileSystemManager>(data() + "\\*.dat", data());
    for (int count = 1; count <= 6; ++count) {
        for (int held = 0; held < (1 << count); ++held) {
            manager.reset();
            MakeManager();
            std::vector<FakeResource*> holders;
            std::vector<FakeResource*> created;
            for (int i = 0; i < count; ++i) {
                FakeResource* r = Get(names[i]);
                FakeResource* p = Create();
                // With cached cleared, Release leaves the object in the private cache, and
                // removing it is left to the flush.
                p->cached = false;
                if (held & (1 << i)) {
                    holders.push_back(r);
                    created.push_back(p);
                } else {
                    r->Release();
                    p->Release();
                }
            }
            manager->flush();
            const size_t kept = holders.size();
            // The extra entry is the description from resources.ini, which the manager itself
            // holds.
            ASSERT_EQ(manager->cacheSize(enResourceManager::kSharedCache), kept + 1) << count << " " << held;
            ASSERT_EQ(manager->cacheSize(enResourceManager::kPrivateCache), kept) << count << " " << held;
            for (FakeResource* r : holders) {
                EXPECT_EQ(manager->findCached(enResourceManager::kSharedCache, ResourceName(*r)), r);
                r->Release();
            }
            for (FakeResource* p : created) p->Release();
        }
    }
}

TEST_F(ResourceManagerTest, TheManagersEndReleasesInOrderWithoutCallingBack) {
    WriteBytes(data() + "/precache.txt", "tank.dds 0");
    manager->precache();
    FakeResource* shared = Get("other.dds");
    FakeResource* buffer = Create();
    FakeResource* mesh = Create();
    mesh->held = buffer;  // the mesh keeps the buffer: the buffer is held twice outside the cache
    buffer->AddRef();
    buffer->Release();
    FakeResource* kept = Create();
    mesh->Release();  // dies now; its release of the buffer leaves the buffer to the cache
    // The buffer's count went 2, 3, 2, and the reference from Create now belongs to the mesh.
    // Deleting the mesh gives that reference back, the buffer's last outside the cache, so both
    // are dead.
    EXPECT_EQ(journal.deaths, 2);

    manager.reset();
    EXPECT_EQ(journal.deaths, 3);  // the precached texture
    // The manager clears cached on what survives it, so a later Release does not reach for a cache
    // that is gone.
    EXPECT_FALSE(kept->cached);
    EXPECT_EQ(kept->refCount, 1u);
    kept->Release();  // no manager to call back into
    shared->Release();
    EXPECT_EQ(journal.deaths, 5);
}

// Shared entries are visited before private ones; a resource that never entered a cache is left
// out.
TEST_F(ResourceManagerTest, DevicePassesReachEveryCachedResourceAndNothingElse) {
    FakeResource* b = Get("other.dds");
    FakeResource* a = Get("tank.dds");
    FakeResource* created = Create();
    auto* outside = new FakeResource(&journal, 0);
    SetResourceName(*outside, "outside");
    int afterInvalidate = 0;
    manager->setAfterInvalidateHook([&] { ++afterInvalidate; });

    EXPECT_EQ(manager->invalidateDeviceObjects(), 0);
    EXPECT_EQ(manager->restoreDeviceObjects(), 0);
    const std::string key = "#" + created->cacheKey;
    EXPECT_EQ(journal.events,
              (std::vector<std::string>{"invalidate other.dds", "invalidate tank.dds", "invalidate " + key,
                                        "restore other.dds", "restore tank.dds", "restore " + key}));
    EXPECT_EQ(afterInvalidate, 1);

    journal.events.clear();
    // other.dds is visited first, so its failure ends each pass before tank.dds. The hook runs
    // after an invalidation that succeeded, so its count stays at 1.
    b->failDevice = true;
    EXPECT_EQ(manager->invalidateDeviceObjects(), E_FAIL);
    EXPECT_EQ(manager->restoreDeviceObjects(), E_FAIL);
    EXPECT_EQ(journal.events, (std::vector<std::string>{"invalidate other.dds", "restore other.dds"}));
    EXPECT_EQ(afterInvalidate, 1);
    for (FakeResource* r : {a, b, created, outside}) r->Release();
}

// The sound passes visit the shared cache only, while the text is found in the private one and
// countByType adds up both. So the private sound is missing from seen but is part of the count of
// 2.
TEST_F(ResourceManagerTest, PassesByTypeCode) {
    FakeResource* texture = Get("tank.dds");
    FakeResource* sound = Get("boom.wav");
    FakeResource* text = Create(kTypeCodeTextObject);
    FakeResource* privateSound = Create(kTypeCodeSoundBuffer);
    FakeResource* privateTexture = Create(kTypeCodeTexture);
    std::vector<std::string> seen;
    manager->registerPass(enResourcePass::kRebuildTexts, [&](enResource& r) { seen.push_back("glyphs"); });
    manager->registerPass(enResourcePass::kApplySoundVolumes,
                          [&](enResource& r) { seen.push_back("volume " + std::string(ResourceName(r))); });
    manager->registerPass(enResourcePass::kRefreshSoundBuffers,
                          [&](enResource& r) { seen.push_back("refresh " + std::string(ResourceName(r))); });
    manager->rebuildTexts();
    manager->applySoundVolumes();
    manager->refreshSoundBuffers();
    EXPECT_EQ(seen, (std::vector<std::string>{"glyphs", "volume boom.wav", "refresh boom.wav"}));
    EXPECT_EQ(manager->countByType(kTypeCodeTexture), 2);
    EXPECT_EQ(manager->countByType(kTypeCodeSoundBuffer), 2);
    EXPECT_EQ(manager->countByType(kTypeCodeDescription), 1);

    WriteBytes(data() + "/tank.dds", "new pixels");
    journal.events.clear();
    // The reload goes back to the file by name, so the object already held takes on the rewritten
    // bytes.
    manager->reloadTextures();
    EXPECT_EQ(journal.events, (std::vector<std::string>{"reload tank.dds"}));  // the unnamed one is left
    EXPECT_EQ(texture->bytes, "new pixels");
    EXPECT_EQ(log.Count("Shared textures:"), 1);
    EXPECT_EQ(log.Count("Private textures:"), 1);
    for (FakeResource* r : {texture, sound, text, privateSound, privateTexture}) r->Release();
}

// The container object stays and its block changes. When the file is gone the reload fails and the
// size remains 14, the length of "longer heights".
TEST_F(ResourceManagerTest, ReloadReplacesAContainersBytes) {
    enResourceFileContainer* c = nullptr;
    ASSERT_EQ(manager->getResourceAs("heights.dat", &c, 0, true), 0);
    WriteBytes(data() + "/heights.dat", "longer heights");
    EXPECT_EQ(manager->reload(c), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(c->bytes()), c->size()), "longer heights");
    std::remove((data() + "/heights.dat").c_str());
    EXPECT_EQ(manager->reload(c), E_FAIL);
    EXPECT_EQ(c->size(), 14);
    c->Release();
}

// After the close the holder's pointer still works, but a new request finds neither the entry nor
// the file.
TEST_F(ResourceManagerTest, ClosingAnArchiveMovesItsResourcesToThePrivateCache) {
    WriteArchive(temp / "maps/earth.dat", {{"earth.hmp", "grid"}});
    const int32_t handle = files->mountArchive(temp / "maps/earth.dat");
    ASSERT_GT(handle, 0);
    enResourceFileContainer* grid = nullptr;
    ASSERT_EQ(manager->getResourceAs("EARTH.HMP", &grid, 0, true), 0);
    ASSERT_NE(grid, nullptr);
    files->closeArchive(handle);
    EXPECT_EQ(manager->findCached(enResourceManager::kSharedCache, "earth.hmp"), nullptr);
    EXPECT_EQ(manager->findCached(enResourceManager::kPrivateCache, "earth.hmp"), grid);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(grid->bytes()), grid->size()), "grid");
    enResource* again = nullptr;
    EXPECT_EQ(manager->getResource("earth.hmp", &again, 0, true), E_FAIL);  // loaded afresh: gone

    grid->Release();
    // Since the move, the last Release no longer deletes: the entry waits in the private cache
    // until it has been idle for more than a second.
    EXPECT_EQ(manager->cacheSize(enResourceManager::kPrivateCache), 1u);
    gEngineTime += 1.5f;
    manager->update();
    EXPECT_EQ(manager->cacheSize(enResourceManager::kPrivateCache), 0u);
}

// The list is read as pairs of a name and its flags, split at blanks, tabs and line ends, with
// quotes allowed. A last name without flags is dropped, and a file that is not found is not
// counted.
TEST_F(ResourceManagerTest, PrecacheLoadsPairsAndHoldsThemForTheRun) {
    struct Case {
        std::string list;
        std::vector<std::string> loaded;  // name:flags
    } cases[] = {
        {"", {}},
        {"ship.smd 6 absent.dds 1", {"ship.smd:6"}},
        {"tank.dds 1 ship.smd 0 trailing", {"tank.dds:1", "ship.smd:0"}},
        {"tank.dds\t7\r\nship.smd\n2\x01", {"tank.dds:7", "ship.smd:2"}},
        {"\"tank.dds\" \"3\"", {"tank.dds:3"}},
        {"ship.smd 5 \"tank.dds 1", {"ship.smd:5"}},                  // an unclosed quote ends it
        {"ship.smd 4 ,,, tank.dds 1", {"ship.smd:4", "tank.dds:1"}},  // a comma never stalls the list
    };
    for (const Case& c : cases) {
        manager.reset();
        MakeManager();
        WriteBytes(data() + "/precache.txt", c.list);
        manager->precache();
        std::vector<std::string> loaded;
        for (const char* name : {"tank.dds", "ship.smd"}) {
            auto* r = static_cast<FakeResource*>(manager->findCached(enResourceManager::kSharedCache, name));
            if (r) loaded.push_back(std::string(name) + ":" + std::to_string(r->flags));
        }
        // The lookup above asks for tank.dds first, while some lists start with ship.smd; the swap
        // takes the order out of the comparison.
        if (loaded.size() == 2 && c.loaded.size() == 2 && loaded[0] != c.loaded[0])
            std::swap(loaded[0], loaded[1]);
        EXPECT_EQ(loaded, c.loaded) << testing::PrintToString(c.list);
        EXPECT_EQ(manager->precachedCount(), c.loaded.size());
    }
    // The last list's resources stay whatever happens.
    gEngineTime += 1e6f;
    // Age, ten eviction steps and a flush leave them in place, because the manager keeps its own
    // reference to what it precached.
    for (int i = 0; i < 10; ++i) manager->update();
    manager->flush();
    EXPECT_NE(manager->findCached(enResourceManager::kSharedCache, "tank.dds"), nullptr);
    EXPECT_NE(manager->findCached(enResourceManager::kSharedCache, "ship.smd"), nullptr);
}

// SetUp writes no precache.txt, so the list is missing here; that costs one log line, and the
// count stays 0.
TEST_F(ResourceManagerTest, PrecacheWithoutAListGoesOn) {
    manager->precache();
    EXPECT_EQ(log.Count("Precache failed, no list."), 1);
    EXPECT_EQ(manager->precachedCount(), 0u);
}

// With no common description to ask, getParameters still finds side.dds.ini, so the loader gets
// its 32.
TEST_F(ResourceManagerTest, WithoutResourcesIniSideFilesStillWork) {
    std::remove((data() + "/resources.ini").c_str());
    manager.reset();
    files = std::make_unique<enFileSystemManager>(data() + "\\*.dat", data());
    manager.reset();
    MakeManager();
    EXPECT_EQ(manager->resourcesDescription(), nullptr);
    FakeResource* side = Get("side.dds");
    EXPECT_EQ(side->describedSize, 32);
    side->Release();
}

}  // namespace
