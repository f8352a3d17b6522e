/*
 * Keeps a system-memory copy of vertex or index data beside a device buffer borrowed from the
 * manager. attach borrows, releaseDevice gives back, and copyToDevice uploads the copy. In the
 * default pool a lock hands out the copy and the unlock uploads it; in other pools both act on the
 * device buffer itself. Operations that may change the contents take a new stamp, which
 * contentsHash uses to tell whether its cached hash still holds.
 */
#include "core/gfx/buffers/system_backed_buffer.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <type_traits>

#include "core/base/result_codes.h"
#include "core/base/streams/stream.h"
#include "core/base/user_data/log.h"
#include "core/gfx/buffers/vertex_buffer.h"
#include "core/gfx/buffers/vertex_buffers_manager.h"
#include "platform/sys/byte_order.h"

namespace gfx = plat::gfx;

namespace {
// Shared by vertex and index buffers of every thread that makes them.
std::atomic<uint64_t> gContentsStamps{0};
}  // namespace

// fetch_add returns the old value, so the first stamp is 1 and never equals the initial
// hashedStamp_ of 0. Relaxed order is enough, because the counter has to give unique numbers and
// publishes no other data.
template <class B>
void enSystemBackedBuffer<B>::stampContents() {
    contentsStamp_ = gContentsStamps.fetch_add(1, std::memory_order_relaxed) + 1;
}

template <class B>
uint64_t enSystemBackedBuffer<B>::contentsHash() const {
    // In these pools writers change the device buffer and not the copy, so a hash of the copy
    // could miss a change.
    if (buffer && desc.pool != gfx::kPoolDefault) return contentsStamp_;
    if (hashedStamp_ == contentsStamp_) return contentsHash_;
    // Eight bytes at a time, each mixed in by a multiply and a shift (the tail byte by byte).
    uint64_t hash = 0x9E3779B97F4A7C15ull ^ desc.size;
    // Without a copy the hash is just the seed, which depends on the size. With 20 bytes the first
    // loop takes two words and the second the last 4 bytes.
    const uint8_t* bytes = data.get();
    const uint32_t size = bytes ? desc.size : 0;
    uint32_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        hash = (hash ^ word) * 0xFF51AFD7ED558CCDull;
        hash ^= hash >> 32;
    }
    for (; i < size; ++i) hash = (hash ^ bytes[i]) * 0x100000001B3ull;
    contentsHash_ = hash;
    hashedStamp_ = contentsStamp_;
    return hash;
}

template <class B>
enSystemBackedBuffer<B>::enSystemBackedBuffer(enVertexBuffersManager& manager, const char* lockFailureLine)
    : manager_(manager), lockFailureLine_(lockFailureLine) {
    stampContents();
}

// Gives the borrowed buffer back through manager_, so the manager has to outlive its buffers.
template <class B>
enSystemBackedBuffer<B>::~enSystemBackedBuffer() {
    releaseDevice();
}

template <class B>
void enSystemBackedBuffer<B>::releaseDevice() {
    if (!buffer) return;
    if constexpr (std::is_same_v<B, gfx::VertexBuffer>)
        manager_.releaseVertexBuffer(std::move(buffer));
    else
        manager_.releaseIndexBuffer(std::move(buffer));
}

// The old device buffer goes back before a new one is asked for. On failure desc keeps its
// previous values.
template <class B>
bool enSystemBackedBuffer<B>::attach(uint32_t bytes) {
    releaseDevice();
    if constexpr (std::is_same_v<B, gfx::VertexBuffer>)
        buffer = manager_.acquireVertexBuffer(bytes);
    else
        buffer = manager_.acquireIndexBuffer(bytes);
    if (!buffer) return false;
    desc = buffer->desc();
    desc.size = bytes;
    return true;
}

template <class B>
bool enSystemBackedBuffer<B>::copyToDevice(uint32_t bytes, uint32_t lockFlags) {
    if (!buffer) return false;
    if (bytes == 0) return true;
    uint8_t* target = nullptr;
    if (buffer->lock(0, bytes, &target, lockFlags) < 0 || !target) {
        if (lockFailureLine_) LogError("%s", lockFailureLine_);
        return false;
    }
    std::memcpy(target, data.get(), bytes);
    buffer->unlock();
    return true;
}

// A failed attach returns before the copy is replaced, so the old copy and size remain. The new
// copy starts zeroed and is not uploaded here; that happens on a changed unlock or a restore.
template <class B>
int32_t enSystemBackedBuffer<B>::allocate(uint64_t bytes) {
    if (bytes > enVertexBuffersManager::kLargestRequest) return E_INVALIDARG;
    stampContents();
    if (!attach(static_cast<uint32_t>(bytes))) return E_FAIL;
    data = std::make_unique<uint8_t[]>(bytes ? bytes : 1);
    return 0;
}

template <class B>
int32_t enSystemBackedBuffer<B>::takeBlock(const enBufferBlock& block, uint32_t lockFlags) {
    const uint32_t bytes = static_cast<uint32_t>(block.dataSize);
    stampContents();
    if (!attach(bytes)) return E_FAIL;
    data = std::make_unique<uint8_t[]>(bytes ? bytes : 1);
    if (bytes) std::memcpy(data.get(), block.data, bytes);
    // The result is not passed on: the copy already holds the block, and restoreDeviceObjects can
    // upload it again.
    copyToDevice(bytes, lockFlags);
    return 0;
}

template <class B>
int32_t enSystemBackedBuffer<B>::writeBlock(XStream& stream, const char* magic, uint32_t count,
                                            int32_t format) {
    uint8_t header[kBufferBlockHeaderSize];
    std::memcpy(header, magic, 4);
    plat::StoreLe32(header + 4, count);
    plat::StoreLe32(header + 8, static_cast<uint32_t>(format));
    if (!stream.Write(header, static_cast<int32_t>(sizeof(header)))) return E_FAIL;
    if (desc.size == 0) return 0;
    // Outside the default pool the current contents are on the device, since locks there bypass
    // the copy. An empty buffer has already returned with just its header written.
    if (buffer && desc.pool != gfx::kPoolDefault) {
        uint8_t* source = nullptr;
        if (buffer->lock(0, desc.size, &source, gfx::kLockReadOnly) < 0) return E_FAIL;
        const int ok = stream.Write(source, static_cast<int32_t>(desc.size));
        buffer->unlock();
        return ok ? 0 : E_FAIL;
    }
    if (!data) return E_FAIL;
    return stream.Write(data.get(), static_cast<int32_t>(desc.size)) ? 0 : E_FAIL;
}

template <class B>
int32_t enSystemBackedBuffer<B>::lockWith(uint8_t** out, uint32_t lockFlags) {
    if (!out) return E_INVALIDARG;
    // The caller may write through the pointer it gets.
    stampContents();
    // Without a device buffer the copy can still be written; createDeviceObjects uploads it later.
    if (!buffer || desc.pool == gfx::kPoolDefault) {
        *out = data.get();
        return data ? 0 : E_FAIL;
    }
    return buffer->lock(0, desc.size, out, lockFlags);
}

template <class B>
int32_t enSystemBackedBuffer<B>::unlockWith(bool changed, uint32_t lockFlags) {
    // Stamped again although the lock did so already: a hash taken between lock and unlock would
    // be cached under the lock's stamp while bytes were still changing.
    if (changed) stampContents();
    if (!buffer) return 0;
    if (desc.pool == gfx::kPoolDefault) {
        if (changed) copyToDevice(desc.size, lockFlags);
        return 0;
    }
    buffer->unlock();
    return 0;
}

template <class B>
int32_t enSystemBackedBuffer<B>::resizeBytes(uint64_t bytes64, bool keep) {
    if (bytes64 > enVertexBuffersManager::kLargestRequest) return E_INVALIDARG;
    const uint32_t bytes = static_cast<uint32_t>(bytes64);
    stampContents();
    // Read before attach, which overwrites desc.size with the new size.
    const uint32_t oldSize = desc.size;
    std::unique_ptr<uint8_t[]> old = std::move(data);
    const bool attached = attach(bytes);
    data = std::make_unique<uint8_t[]>(bytes ? bytes : 1);
    // Repeated because a failed attach leaves the old size. Copy and size then agree even when
    // E_FAIL is returned, and a later createDeviceObjects asks for the new size.
    desc.size = bytes;
    if (keep && old) {
        // Growing from 100 to 160 bytes keeps and uploads 100, and the other 60 are zero in the
        // copy. Shrinking to 40 keeps the first 40.
        const uint32_t kept = std::min(oldSize, bytes);
        if (kept) std::memcpy(data.get(), old.get(), kept);
        if (attached) copyToDevice(kept, 0);
    }
    return attached ? 0 : E_FAIL;
}

template <class B>
int32_t enSystemBackedBuffer<B>::deleteDeviceObjects() {
    releaseDevice();
    return 0;
}

// The copy and desc.size stay, which is all that restoreDeviceObjects needs to rebuild the device
// buffer.
template <class B>
int32_t enSystemBackedBuffer<B>::invalidateDeviceObjects() {
    releaseDevice();
    return 0;
}

// Takes no new stamp, because the contents are the same as before the device buffer was dropped.
template <class B>
int32_t enSystemBackedBuffer<B>::createDeviceObjects(bool fill) {
    const uint32_t size = desc.size;
    if (!attach(size)) return E_FAIL;
    if (!fill) return 0;
    if (!data) return E_FAIL;
    copyToDevice(size, 0);
    return 0;
}

template <class B>
int32_t enSystemBackedBuffer<B>::restoreDeviceObjects() {
    return createDeviceObjects(true);
}

// The member definitions are in this source file, so each device buffer type in use has to be
// instantiated here. A further type would also need its own branch in attach and releaseDevice,
// where everything but VertexBuffer is handled as an index buffer.
template class enSystemBackedBuffer<gfx::VertexBuffer>;
template class enSystemBackedBuffer<gfx::IndexBuffer>;
