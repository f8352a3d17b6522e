/*
 * Gives the shared system-backed buffer its index form: counts become bytes at two per index, and
 * locks use the discard flag. Storage, upload and stamps are left to the base class, and the null
 * passed to its constructor keeps failed uploads silent.
 */
#include "core/gfx/buffers/index_buffer.h"

#include "core/base/result_codes.h"
#include "core/gfx/buffers/vertex_buffer.h"

namespace gfx = plat::gfx;

// A failed upload of indices skips them without a message.
enIndexBuffer::enIndexBuffer(enVertexBuffersManager& manager) : enSystemBackedBuffer(manager, nullptr) {
    typeCode = kTypeCode;
}

int32_t enIndexBuffer::create(int32_t format, int32_t count) {
    if (format < 0 || format >= kFormatCount || count < 0) return E_INVALIDARG;
    // Widened before multiplying, so a large count reaches the limit check in allocate unwrapped;
    // 6 indices ask for 12 bytes.
    const int32_t result = allocate(static_cast<uint64_t>(count) * kIndexSize);
    if (result >= 0) indexFormat = format;
    return result;
}

int32_t enIndexBuffer::createFromData(const uint8_t*& cursor, size_t available) {
    enBufferBlock block;
    if (!ReadBufferBlock(cursor, available, true, &block)) return E_FAIL;
    indexFormat = block.format;
    if (takeBlock(block, gfx::kLockDiscard) < 0) return E_FAIL;
    // Moves past header and data after success; on failure the caller's cursor stays put.
    cursor += kBufferBlockHeaderSize + block.dataSize;
    return 0;
}

int32_t enIndexBuffer::write(XStream& stream) {
    return writeBlock(stream, "IB00", getIndexCount(), indexFormat);
}

int32_t enIndexBuffer::lock(uint8_t** out) {
    return lockWith(out, gfx::kLockDiscard);
}

int32_t enIndexBuffer::unlock(bool changed) {
    return unlockWith(changed, gfx::kLockDiscard);
}

int32_t enIndexBuffer::resize(int32_t count, bool keep) {
    if (count < 0) return E_INVALIDARG;
    return resizeBytes(static_cast<uint64_t>(count) * kIndexSize, keep);
}
