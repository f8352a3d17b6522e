#pragma once
// The small blocks of one Lua state, kept by size for reuse. Starting a host makes tens of
// thousands of tables, strings and closures (every bound class is a metatable of its own), and the
// general allocator's cost per block, many times higher under the sanitizers, was most of a
// host's start-up. The pool lives with its host, so a restarted host reuses the blocks the last
// state gave back at its close.
//
// Blocks come from slabs, each size class its own; a freed block waits behind the others of its
// class before it is reused. Under the address sanitizer a block is addressable only while in use
// and only for the size asked, with a gap after it, so overruns and uses after release of the
// state's memory are still reported.
//
// Not locked: the host's lock guards every use of its state.
#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

class XLuaBlockPool {
public:
    // Larger blocks go to the general allocator.
    static constexpr size_t kLargestPooled = 4096;
    // Slabs beyond this many bytes are given back when the state closes.
    static constexpr size_t kKeptBytes = size_t(8) << 20;

    XLuaBlockPool();
    ~XLuaBlockPool();
    XLuaBlockPool(const XLuaBlockPool&) = delete;
    XLuaBlockPool& operator=(const XLuaBlockPool&) = delete;

    static bool IsPooled(size_t size) { return size > 0 && size <= kLargestPooled; }

    // A block of 1..kLargestPooled bytes; null when no slab can be had.
    void* allocate(size_t size);
    // A block of this pool, with the size it was asked for.
    void release(void* block, size_t size);
    // The block resized within its size class (the same block), else null: the caller moves it.
    void* resizeInPlace(void* block, size_t oldSize, size_t newSize);

    size_t blocksInUse() const { return inUse_; }
    size_t slabBytes() const { return slabBytes_; }
    // After the state closed (no block in use): gives back every slab when more than kKeptBytes
    // are held.
    void trim();

private:
    struct SizeClass {
        size_t blockSize = 0;  // what a block of the class holds
        size_t slotSize = 0;   // the block and, under the sanitizer, its gap
        char* next = nullptr;  // the unused rest of the class's newest slab
        char* end = nullptr;
        std::deque<void*> freed;
    };
    static size_t ClassOf(size_t size);

    std::vector<SizeClass> classes_;
    std::vector<std::unique_ptr<char[]>> slabs_;
    size_t slabBytes_ = 0;
    size_t inUse_ = 0;
};
