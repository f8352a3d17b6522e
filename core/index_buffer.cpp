/*
 * Holds an index list twice: as bytes in data and in a device buffer borrowed from the buffers
 * manager. The device buffer can be given back and acquired again around a device reset, while
 * data and desc.size stay and allow it to be refilled. Which copy a lock hands out depends on the
 * memory pool: the default pool is edited through data and uploaded on unlock, other pools are
 * locked directly.
 */
#include "core/index_buffer.h"

#include <algorithm>
#include <cstring>

#include "core/result_codes.h"
#include "core/stream.h"
#include "core/vertex_buffer.h"
#include "core/vertex_buffers_manager.h"

namespace gfx = plat::gfx;

enIndexBuffer::enIndexBuffer(enVertexBuffersManager& manager) : manager_(manager) {
    typeCode = kTypeCode;
}

enIndexBuffer::~enIndexBuffer() {
    if (buffer) manager_.releaseIndexBuffer(std::move(buffer));
}

// Gives the old buffer back before asking for the new one, so a failure leaves this object without
// a device buffer.
bool enIndexBuffer::attach(uint32_t bytes) {
    if (buffer) manager_.releaseIndexBuffer(std::move(buffer));
    buffer = manager_.acquireIndexBuffer(bytes);
    if (!buffer) return false;
    desc = buffer->desc();
    // The size asked for replaces the one the buffer reports, since later locks, writes and
    // refills cover desc.size bytes.
    desc.size = bytes;
    return true;
}

bool enIndexBuffer::copyToDevice(uint32_t bytes, uint32_t lockFlags) {
    if (!buffer) return false;
    if (bytes == 0) return true;
    uint8_t* target = nullptr;
    // A failed lock skips the upload without a message.
    if (buffer->lock(0, bytes, &target, lockFlags) < 0 || !target) return false;
    std::memcpy(target, data.get(), bytes);
    buffer->unlock();
    return true;
}

int32_t enIndexBuffer::create(int32_t format, int32_t count) {
    if (format < 0 || format >= kFormatCount || count < 0) return E_INVALIDARG;
    // Multiplied in 64 bits, so a large count cannot wrap round and slip under the limit.
    const uint64_t bytes = static_cast<uint64_t>(count) * kIndexSize;
    if (bytes > enVertexBuffersManager::kLargestRequest) return E_INVALIDARG;
    indexFormat = format;
    if (!attach(static_cast<uint32_t>(bytes))) return E_FAIL;
    // An empty list still gets one byte, so data is non-null, which lock and createDeviceObjects
    // take as the sign that there is a copy.
    data = std::make_unique<uint8_t[]>(bytes ? bytes : 1);
    return 0;
}

int32_t enIndexBuffer::createFromData(const uint8_t*& cursor, size_t available) {
    enBufferBlock block;
    if (!ReadBufferBlock(cursor, available, true, &block)) return E_FAIL;
    indexFormat = block.format;
    const uint32_t bytes = static_cast<uint32_t>(block.dataSize);
    if (!attach(bytes)) return E_FAIL;
    data = std::make_unique<uint8_t[]>(bytes ? bytes : 1);
    if (bytes) std::memcpy(data.get(), block.data, bytes);
    // The result is not checked: the load succeeds even if the upload fails, with the indices held
    // in data.
    copyToDevice(bytes, gfx::kLockDiscard);
    cursor += kBufferBlockHeaderSize + bytes;
    return 0;
}

// Writes the tag, the count and the format, then the indices. Numbers go low byte first whatever
// the machine's order: a count of 300 becomes 2C 01 00 00.
int32_t enIndexBuffer::write(XStream& stream) {
    uint8_t header[kBufferBlockHeaderSize];
    std::memcpy(header, "IB00", 4);
    const uint32_t count = getIndexCount();
    for (int i = 0; i < 4; ++i) header[4 + i] = static_cast<uint8_t>(count >> (8 * i));
    for (int i = 0; i < 4; ++i)
        header[8 + i] = static_cast<uint8_t>(static_cast<uint32_t>(indexFormat) >> (8 * i));
    if (!stream.Write(header, static_cast<int32_t>(sizeof(header)))) return E_FAIL;
    if (desc.size == 0) return 0;
    // Outside the default pool, lock hands out device memory, so the buffer has the current
    // indices. Otherwise they come from data.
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

int32_t enIndexBuffer::lock(uint8_t** out) {
    if (!out) return E_INVALIDARG;
    if (!buffer || desc.pool == gfx::kPoolDefault) {
        *out = data.get();
        return data ? 0 : E_FAIL;
    }
    return buffer->lock(0, desc.size, out, gfx::kLockDiscard);
}

// In the default pool the caller must pass true after writing, or the edit stays in data and is
// not uploaded. Other pools ignore the flag.
int32_t enIndexBuffer::unlock(bool changed) {
    if (!buffer) return 0;
    if (desc.pool == gfx::kPoolDefault) {
        if (changed) copyToDevice(desc.size, gfx::kLockDiscard);
        return 0;
    }
    buffer->unlock();
    return 0;
}

int32_t enIndexBuffer::resize(int32_t count, bool keep) {
    if (count < 0) return E_INVALIDARG;
    const uint64_t bytes64 = static_cast<uint64_t>(count) * kIndexSize;
    if (bytes64 > enVertexBuffersManager::kLargestRequest) return E_INVALIDARG;
    const uint32_t bytes = static_cast<uint32_t>(bytes64);
    // Read before attach, which overwrites desc.size.
    const uint32_t oldSize = desc.size;
    std::unique_ptr<uint8_t[]> old = std::move(data);
    const bool attached = attach(bytes);
    data = std::make_unique<uint8_t[]>(bytes ? bytes : 1);
    // Set here as well because a failed attach leaves the old size, and desc.size must match the
    // new data array for a later createDeviceObjects.
    desc.size = bytes;
    if (keep && old) {
        // Copies no more than either array holds: going from 600 to 200 bytes takes 200, going
        // from 200 to 600 also takes 200.
        const uint32_t kept = std::min(oldSize, bytes);
        if (kept) std::memcpy(data.get(), old.get(), kept);
        if (attached) copyToDevice(kept, 0);
    }
    return attached ? 0 : E_FAIL;
}

int32_t enIndexBuffer::deleteDeviceObjects() {
    if (buffer) manager_.releaseIndexBuffer(std::move(buffer));
    return 0;
}

int32_t enIndexBuffer::invalidateDeviceObjects() {
    if (buffer) manager_.releaseIndexBuffer(std::move(buffer));
    return 0;
}

// With fill false the new buffer's contents are left to the caller, and a missing data copy is no
// error.
int32_t enIndexBuffer::createDeviceObjects(bool fill) {
    const uint32_t size = desc.size;
    if (!attach(size)) return E_FAIL;
    if (!fill) return 0;
    if (!data) return E_FAIL;
    copyToDevice(size, 0);
    return 0;
}

int32_t enIndexBuffer::restoreDeviceObjects() {
    const uint32_t size = desc.size;
    if (!attach(size)) return E_FAIL;
    if (!data) return E_FAIL;
    copyToDevice(size, 0);
    return 0;
}
