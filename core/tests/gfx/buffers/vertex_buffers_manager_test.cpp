// The video memory buffer manager's size classes, reuse and creation failures.
#include <gtest/gtest.h>

#include "core/tests/gfx/device_test_support.h"
#include "core/gfx/buffers/vertex_buffers_manager.h"

namespace {

using namespace devtest;

// Checks how the manager hands out and takes back device buffers. A request is rounded up to a
// power of two, its size class; acquire takes a free buffer of that class or creates one, and
// release moves ownership back to the manager, which keeps buffers up to a certain class for later
// requests. The tests tell reuse from creation by comparing addresses and counting calls on the
// null device.
TEST(BufferSizeClass, IsTheSmallestPowerOfTwoThatHoldsTheSize) {
    struct Case {
        uint32_t size;
        // Class n holds up to 2^n bytes: 3 goes to class 2 (4 bytes), 1025 to class 11 (2048).
        // Sizes 0 and 1 share class 1 with 2, so the smallest buffer has 2 bytes.
        int cls;
    } cases[] = {{0, 1},    {1, 1},     {2, 1},     {3, 2},     {4, 2},         {5, 3},
                 {600, 10}, {1000, 10}, {1024, 10}, {1025, 11}, {2u << 20, 21}, {(2u << 20) + 1, 22}};
    for (const Case& c : cases) EXPECT_EQ(enVertexBuffersManager::sizeClass(c.size), c.cls) << c.size;
}

class BuffersManagerTest : public DeviceTest {
protected:
    void SetUp() override { MakeDevice(); }
    enVertexBuffersManager& manager() { return device->buffersManager(); }
};

TEST_F(BuffersManagerTest, A1000ByteRequestGetsTheKiloByteBufferThatServes600Later) {
    auto first = manager().acquireVertexBuffer(1000);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->desc().size, 1024u);
    EXPECT_EQ(first->desc().usage, static_cast<uint32_t>(gfx::kUsageWriteOnly | gfx::kUsageDynamic));
    EXPECT_EQ(first->desc().pool, gfx::kPoolDefault);
    gfx::VertexBuffer* raw = first.get();
    manager().releaseVertexBuffer(std::move(first));
    EXPECT_EQ(manager().countVertexBuffers(), 1);
    const size_t created = null().count(gfx::NullCall::kCreateVertexBuffer);
    auto again = manager().acquireVertexBuffer(600);
    EXPECT_EQ(again.get(), raw);
    EXPECT_EQ(null().count(gfx::NullCall::kCreateVertexBuffer), created);
    EXPECT_EQ(manager().countVertexBuffers(), 0);
}

TEST_F(BuffersManagerTest, OneAndTwoBytesShareAClassAndFreeBuffersComeOutOldestFirst) {
    auto a = manager().acquireIndexBuffer(1);
    auto b = manager().acquireIndexBuffer(2);
    EXPECT_EQ(a->desc().size, 2u);
    EXPECT_EQ(b->desc().size, 2u);
    EXPECT_EQ(a->desc().format, gfx::kFmtIndex16);
    gfx::IndexBuffer* first = a.get();
    gfx::IndexBuffer* second = b.get();
    manager().releaseIndexBuffer(std::move(a));
    manager().releaseIndexBuffer(std::move(b));
    // The buffer acquired here is a temporary that dies with its statement instead of going back
    // to the free list, so the next call finds the other one.
    EXPECT_EQ(manager().acquireIndexBuffer(2).get(), first);
    EXPECT_EQ(manager().acquireIndexBuffer(1).get(), second);
}

TEST_F(BuffersManagerTest, ReleaseAllEmptiesBothKinds) {
    for (uint32_t size : {10u, 100u, 1000u}) {
        manager().releaseVertexBuffer(manager().acquireVertexBuffer(size));
        manager().releaseIndexBuffer(manager().acquireIndexBuffer(size));
    }
    EXPECT_EQ(manager().countVertexBuffers(), 3);
    EXPECT_EQ(manager().countIndexBuffers(), 3);
    manager().releaseAll();
    EXPECT_EQ(manager().countVertexBuffers(), 0);
    EXPECT_EQ(manager().countIndexBuffers(), 0);
}

TEST_F(BuffersManagerTest, CreationRetriesOnceAfterEvictionThenGivesUp) {
    // One failure is absorbed: the manager evicts, seen as the discard call, and tries again. Two
    // failures in a row use up the retry and give null.
    null().failBufferCreations = 1;
    auto buffer = manager().acquireVertexBuffer(64);
    EXPECT_NE(buffer, nullptr);
    EXPECT_EQ(log.Count("Creation of default pool VB failed!!!"), 1);
    EXPECT_EQ(null().count(gfx::NullCall::kDiscardBytes), 1u);
    null().failBufferCreations = 2;
    EXPECT_EQ(manager().acquireIndexBuffer(64), nullptr);
    EXPECT_EQ(log.Count("Creation of default pool IB failed!!!"), 1);
    EXPECT_EQ(log.Count("Out of video memory!!!"), 1);
}

TEST_F(BuffersManagerTest, RequestsBeyondTheLastClassAreServedButNotKept) {
    // 3 MB falls in class 22 and gets a 4 MB buffer, which release lets go instead of keeping.
    auto big = manager().acquireVertexBuffer(3u << 20);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->desc().size, 4u << 20);
    manager().releaseVertexBuffer(std::move(big));
    EXPECT_EQ(manager().countVertexBuffers(), 0);
    EXPECT_EQ(manager().acquireVertexBuffer(enVertexBuffersManager::kLargestRequest + 1), nullptr);
}

}  // namespace
