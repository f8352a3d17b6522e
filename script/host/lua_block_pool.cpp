/*
 * Hands out blocks of up to 4096 bytes from 64 KiB slabs, each slab cut into slots of one size
 * class. A request is rounded up to its class, served first from that class's freed blocks and
 * otherwise carved from its newest slab. Release needs the size of the request, because no header
 * records a block's class.
 */
#include "script/host/lua_block_pool.h"

#include <array>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define QRV_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QRV_POOL_ASAN 1
#endif
#endif

#ifdef QRV_POOL_ASAN
#include <sanitizer/asan_interface.h>
#define QRV_POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define QRV_POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define QRV_POOL_POISON(p, n) ((void)(p), (void)(n))
#define QRV_POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace {

// Steps of about half the size, so no block wastes more than a third of its slot.
constexpr std::array<size_t, 16> kClassSizes = {16,  32,  48,   64,   96,   128,  192,  256,
                                                384, 512, 768, 1024, 1536, 2048, 3072, 4096};
// ClassOf searches without an end check, so the last class must hold the largest pooled size.
static_assert(kClassSizes.back() == XLuaBlockPool::kLargestPooled);

constexpr size_t kSlabBytes = size_t(64) << 10;

#ifdef QRV_POOL_ASAN
// A poisoned gap after every block, as the sanitizer's own allocator leaves one.
constexpr size_t kGap = 16;
#else
constexpr size_t kGap = 0;
#endif

}  // namespace

XLuaBlockPool::XLuaBlockPool() : classes_(kClassSizes.size()) {
    for (size_t i = 0; i < kClassSizes.size(); ++i) {
        classes_[i].blockSize = kClassSizes[i];
        classes_[i].slotSize = kClassSizes[i] + kGap;
    }
}

XLuaBlockPool::~XLuaBlockPool() {
    for (auto& slab : slabs_) QRV_POOL_UNPOISON(slab.get(), kSlabBytes);
}

// Needs a pooled size; 100 passes 96 and stops at index 5, the class of 128.
size_t XLuaBlockPool::ClassOf(size_t size) {
    size_t c = 0;
    while (kClassSizes[c] < size) ++c;
    return c;
}

void* XLuaBlockPool::allocate(size_t size) {
    if (!IsPooled(size)) return nullptr;
    SizeClass& sc = classes_[ClassOf(size)];
    void* block = nullptr;
    if (!sc.freed.empty()) {
        block = sc.freed.front();
        sc.freed.pop_front();
    } else {
        // Both pointers start null, so the first request takes a slab here too; a rest too small
        // for one slot stays unused.
        if (static_cast<size_t>(sc.end - sc.next) < sc.slotSize) {
            std::unique_ptr<char[]> slab(new (std::nothrow) char[kSlabBytes]);
            if (!slab) return nullptr;
            QRV_POOL_POISON(slab.get(), kSlabBytes);
            sc.next = slab.get();
            sc.end = slab.get() + kSlabBytes;
            slabs_.push_back(std::move(slab));
            slabBytes_ += kSlabBytes;
        }
        block = sc.next;
        sc.next += sc.slotSize;
    }
    QRV_POOL_UNPOISON(block, size);
    ++inUse_;
    return block;
}

void XLuaBlockPool::release(void* block, size_t size) {
    if (!block || !IsPooled(size)) return;
    SizeClass& sc = classes_[ClassOf(size)];
    QRV_POOL_POISON(block, sc.blockSize);
    sc.freed.push_back(block);
    if (inUse_ > 0) --inUse_;
}

void* XLuaBlockPool::resizeInPlace(void* block, size_t oldSize, size_t newSize) {
    if (!block || !IsPooled(oldSize) || !IsPooled(newSize) || ClassOf(oldSize) != ClassOf(newSize)) return nullptr;
    // Closes the whole block first, so that under the sanitizer shrinking from 120 to 100 bytes
    // leaves the last 20 unaddressable.
    QRV_POOL_POISON(block, classes_[ClassOf(oldSize)].blockSize);
    QRV_POOL_UNPOISON(block, newSize);
    return block;
}

void XLuaBlockPool::trim() {
    // The kept 8 MiB are 128 slabs, so trimming starts with the 129th.
    if (inUse_ != 0 || slabBytes_ <= kKeptBytes) return;
    for (SizeClass& sc : classes_) {
        // These lists and pointers refer into the slabs, so they are dropped before the slabs are
        // freed.
        sc.freed.clear();
        sc.next = sc.end = nullptr;
    }
    for (auto& slab : slabs_) QRV_POOL_UNPOISON(slab.get(), kSlabBytes);
    slabs_.clear();
    slabBytes_ = 0;
}
