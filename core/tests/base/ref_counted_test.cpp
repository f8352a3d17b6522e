#include "core/base/ref_counted.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "core/base/engine_time.h"

namespace {

// Counts destructions so tests see exactly when an object dies.
class Probe : public enResource {
public:
    explicit Probe(int* deaths) : deaths_(deaths) {}
    ~Probe() override { ++*deaths_; }
    enResource* clone() override { return nullptr; }
    int32_t deleteDeviceObjects() override { return 0; }
    int32_t createDeviceObjects() override { return 0; }
    int32_t invalidateDeviceObjects() override { return 0; }
    int32_t restoreDeviceObjects() override { return 0; }

private:
    int* deaths_;
};

// A private cache that holds one reference per entry and releases it on removal.
class FakeCache : public XPrivateCacheOwner {
public:
    void removePrivate(int cacheIndex, const std::string& key) override {
        calls.push_back({cacheIndex, key});
        auto it = entries.find(key);
        if (it == entries.end()) return;
        RefCounted* object = it->second;
        entries.erase(it);
        object->cached = false;
        object->Release();
    }
    std::map<std::string, RefCounted*> entries;
    std::vector<std::pair<int, std::string>> calls;
};

class RefCountedTest : public ::testing::Test {
protected:
    void SetUp() override {
        gEngineTime = 0.0f;
        SetPrivateCacheOwner(&cache);
    }
    void TearDown() override { SetPrivateCacheOwner(nullptr); }
    FakeCache cache;
    int deaths = 0;
};

TEST_F(RefCountedTest, NewObjectStartsWithOneReferenceAndDefaults) {
    auto* p = new Probe(&deaths);
    EXPECT_EQ(p->refCount, 1u);
    EXPECT_FALSE(p->cached);
    EXPECT_EQ(p->uid, -1);
    EXPECT_EQ(p->typeCode, 0);
    EXPECT_EQ(p->data, nullptr);
    EXPECT_EQ(p->name, nullptr);
    EXPECT_EQ(p->Release(), 0u);
    EXPECT_EQ(deaths, 1);
}

TEST_F(RefCountedTest, ReleaseTable) {
    auto* p = new Probe(&deaths);
    p->AddRef();
    p->AddRef();
    EXPECT_EQ(p->Release(), 2u);  // 3 -> 2 reports the remaining count
    EXPECT_EQ(p->Release(), 0u);  // 2 -> 1, not cached: reports 0, still alive
    EXPECT_EQ(p->refCount, 1u);
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(p->Release(), 0u);  // last reference deletes
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(cache.calls.empty());
}

TEST_F(RefCountedTest, ReleaseAtZeroOnlyStampsTime) {
    Probe p(&deaths);  // on the stack: must never be deleted by Release
    p.refCount = 0;
    gEngineTime = 4.5f;
    EXPECT_EQ(p.Release(), 0u);
    EXPECT_EQ(p.refCount, 0u);
    EXPECT_EQ(p.lastUse, 4.5f);
    EXPECT_EQ(deaths, 0);
    p.refCount = 1;  // let the destructor run normally
}

TEST_F(RefCountedTest, LastOutsideReleaseOfCachedObjectLetsTheCacheDropIt) {
    auto* p = new Probe(&deaths);
    p->setCacheKey("tex/grass.dds");
    cache.entries["tex/grass.dds"] = p;
    p->AddRef();  // the cache's reference is the creator's; this is the user's
    EXPECT_EQ(p->Release(), 0u);
    ASSERT_EQ(cache.calls.size(), 1u);
    EXPECT_EQ(cache.calls[0].first, 1);
    EXPECT_EQ(cache.calls[0].second, "tex/grass.dds");
    EXPECT_EQ(deaths, 1);  // deleted by the removal, not by the release
}

TEST_F(RefCountedTest, EveryReferenceOperationStampsEngineTime) {
    auto* p = new Probe(&deaths);
    gEngineTime = 1.25f;
    p->AddRef();
    EXPECT_EQ(p->lastUse, 1.25f);
    gEngineTime = 2.5f;
    p->Release();
    EXPECT_EQ(p->lastUse, 2.5f);
    ReleaseRef(p);
    EXPECT_EQ(deaths, 1);
    ReleaseRef(nullptr);  // harmless
}

}  // namespace
