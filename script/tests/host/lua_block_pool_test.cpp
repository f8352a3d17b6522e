// The Lua states' block pool: blocks that never overlap, reuse in the order of release, resizing
// within a size class, the slabs given back after a large state, and under the address sanitizer
// only the bytes asked for addressable.
#include "script/host/lua_block_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define QRV_TEST_ASAN 1
#endif

namespace {

struct Held {
    uint8_t* block;
    size_t size;
    // Value written to every byte of the block, kept so that a later overwrite by a neighbour can
    // be recognised.
    uint8_t fill;
};

TEST(LuaBlockPoolTest, BlocksOfEverySizeHoldTheirBytesWithoutOverlapping) {
    XLuaBlockPool pool;
    std::vector<Held> held;
    // Tries every size below 200 and then every 37th, which covers many size classes without
    // testing each byte count.
    for (size_t size = 1; size <= XLuaBlockPool::kLargestPooled; size += size < 200 ? 1 : 37) {
        for (int copy = 0; copy < 3; ++copy) {
            auto* block = static_cast<uint8_t*>(pool.allocate(size));
            ASSERT_NE(block, nullptr) << size;
            EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u) << "aligned for any Lua value";
            // Wraps at 256, but as 7 is odd, any 256 blocks in a row get different values, so an
            // overlap between neighbours shows.
            const auto fill = static_cast<uint8_t>(held.size() * 7 + 1);
            std::memset(block, fill, size);
            held.push_back({block, size, fill});
        }
    }
    EXPECT_EQ(pool.blocksInUse(), held.size());
    // Checked only once all blocks are filled, because a block handed out late could overwrite an
    // early one.
    for (const Held& h : held) {
        for (size_t i = 0; i < h.size; ++i) ASSERT_EQ(h.block[i], h.fill) << "a block of " << h.size << " was overwritten";
    }
    for (const Held& h : held) pool.release(h.block, h.size);
    EXPECT_EQ(pool.blocksInUse(), 0u);
    EXPECT_EQ(pool.allocate(0), nullptr);
    EXPECT_EQ(pool.allocate(XLuaBlockPool::kLargestPooled + 1), nullptr);
}

TEST(LuaBlockPoolTest, AReleasedBlockIsReusedAfterTheOthersOfItsSize) {
    XLuaBlockPool pool;
    // Sizes 33, 40 and 48 share a class, so the size given on release or reuse need not equal the
    // first one. Reuse is first in, first out: a was released before b and comes back first.
    void* a = pool.allocate(40);
    void* b = pool.allocate(40);
    void* other = pool.allocate(400);
    pool.release(a, 40);
    pool.release(b, 33);  // the same class as 40
    pool.release(other, 400);
    EXPECT_EQ(pool.allocate(48), a);
    EXPECT_EQ(pool.allocate(40), b);
    EXPECT_EQ(pool.allocate(400), other);
}

TEST(LuaBlockPoolTest, ABlockResizesInPlaceOnlyWithinItsSizeClass) {
    XLuaBlockPool pool;
    auto* block = static_cast<uint8_t*>(pool.allocate(20));
    std::memset(block, 5, 20);
    struct Case {
        size_t from, to;
        bool inPlace;
    };
    // The cases follow one block through its life: 20, 30 and 17 fit the same class, 33 does not.
    // A refused resize leaves the block as it was, so the later cases still start from 17.
    for (const Case& c : {Case{20, 30, true}, Case{30, 17, true}, Case{17, 33, false}, Case{17, 0, false},
                          Case{17, XLuaBlockPool::kLargestPooled + 1, false}}) {
        void* resized = pool.resizeInPlace(block, c.from, c.to);
        EXPECT_EQ(resized == block, c.inPlace) << c.from << " to " << c.to;
        EXPECT_TRUE(resized == nullptr || resized == block);
    }
    EXPECT_EQ(block[0], 5);
    EXPECT_EQ(block[16], 5);
    // Without a block there is nothing to resize, so null comes back and no new block is
    // allocated.
    EXPECT_EQ(pool.resizeInPlace(nullptr, 0, 8), nullptr);
}

TEST(LuaBlockPoolTest, SlabsBeyondWhatIsKeptAreGivenBackOnlyWhenNoBlockIsInUse) {
    XLuaBlockPool pool;
    std::vector<void*> small;
    for (int i = 0; i < 1000; ++i) small.push_back(pool.allocate(64));
    for (void* b : small) pool.release(b, 64);
    const size_t few = pool.slabBytes();
    pool.trim();
    EXPECT_EQ(pool.slabBytes(), few) << "a small state's slabs are kept for the next start";

    std::vector<void*> large;
    while (pool.slabBytes() <= XLuaBlockPool::kKeptBytes) large.push_back(pool.allocate(4000));
    // A slab with a block in use must not go, so this call frees nothing even though the pool is
    // over the limit.
    pool.trim();
    EXPECT_GT(pool.slabBytes(), XLuaBlockPool::kKeptBytes) << "blocks are in use";
    for (void* b : large) pool.release(b, 4000);
    pool.trim();
    // Once over the limit with no block in use, the pool gives back everything and does not shrink
    // to kKeptBytes.
    EXPECT_EQ(pool.slabBytes(), 0u);
    // The pool has to recover from owning no slab, with no stale pointer to the memory it gave
    // back.
    void* again = pool.allocate(4000);
    ASSERT_NE(again, nullptr);
    std::memset(again, 1, 4000);
    pool.release(again, 4000);
}

#ifdef QRV_TEST_ASAN
TEST(LuaBlockPoolTest, OnlyTheBytesOfABlockInUseAreAddressable) {
    XLuaBlockPool pool;
    auto* block = static_cast<char*>(pool.allocate(20));
    EXPECT_FALSE(__asan_address_is_poisoned(block));
    EXPECT_FALSE(__asan_address_is_poisoned(block + 19));
    EXPECT_TRUE(__asan_address_is_poisoned(block + 20)) << "an overrun is reported";
    // The block comes from a class of 32 bytes, but only the 20 asked for may be touched. Growing
    // to 30 in place must then open the extra ten bytes, and no more.
    EXPECT_TRUE(__asan_address_is_poisoned(block + 32)) << "the gap before the next block";
    ASSERT_EQ(pool.resizeInPlace(block, 20, 30), block);
    EXPECT_FALSE(__asan_address_is_poisoned(block + 29));
    EXPECT_TRUE(__asan_address_is_poisoned(block + 30));
    // The size passed is the current one after the resize, not the 20 first allocated.
    pool.release(block, 30);
    EXPECT_TRUE(__asan_address_is_poisoned(block)) << "a use after release is reported";
}
#endif

}  // namespace
