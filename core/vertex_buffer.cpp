/*
 * Keeps a vertex array as a system-memory copy in data and a device buffer borrowed from the
 * buffers manager. Creation, loading and resizing go through attach(), which swaps the device
 * buffer, then allocate data and, where there is content, push it across with copyToDevice(). The
 * device buffer can be handed back and later rebuilt from data, since desc.size and vertexFormat
 * outlive it. Saved blocks pass through ReadBufferBlock(), which checks a header before its sizes
 * are used.
 */
#include "core/vertex_buffer.h"

#include <algorithm>
#include <cstring>

#include "core/log.h"
#include "core/resource_manager.h"
#include "core/result_codes.h"
#include "core/stream.h"
#include "core/vertex_buffers_manager.h"

namespace gfx = plat::gfx;

// The index is the format number stored in saved blocks, so reordering entries changes how
// existing data is read. Each entry gives the bytes per vertex, then the flags used when locking a
// buffer of that format.
const enVertexFormat kVertexFormats[kVertexFormatCount] = {
    {36, gfx::kLockDiscard},
    {32, 0},
    {32, 0},
    {36, 0},
    {28, gfx::kLockDiscard},
    {24, 0},
    {20, gfx::kLockDiscard},
    {44, gfx::kLockDiscard},
    {48, gfx::kLockDiscard},
    {28, gfx::kLockDiscard},
    {20, gfx::kLockDiscard},
    {48, gfx::kLockDiscard},
    {64, gfx::kLockDiscard},
};

namespace {

// Assembles a little-endian value byte by byte, so neither the alignment of p nor the host's byte
// order matters: 2C 01 00 00 gives 300. Widening to unsigned first keeps the shift by 24 out of
// the sign bit.
int32_t ReadInt32(const uint8_t* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}

void PutInt32(uint8_t* p, int32_t value) {
    const uint32_t v = static_cast<uint32_t>(value);
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

}  // namespace

// Checks a vertex or index block and describes it without copying: out->data points into the
// caller's bytes, which must outlive its use. On refusal out is left untouched.
bool ReadBufferBlock(const uint8_t* bytes, size_t available, bool indexBlock, enBufferBlock* out) {
    const char* kind = indexBlock ? "IB00" : "VB00";
    if (!bytes || available < kBufferBlockHeaderSize) {
        LogError("%s block refused: %zu bytes are too few for its header", kind, available);
        return false;
    }
    if (std::memcmp(bytes, kind, 4) != 0) {
        LogError("%s block refused: wrong magic", kind);
        return false;
    }
    const int32_t count = ReadInt32(bytes + 4);
    const int32_t format = ReadInt32(bytes + 8);
    // Index blocks have format 0 only. The range check must precede the stride lookup below, which
    // indexes the table with this number.
    const int32_t formats = indexBlock ? 1 : kVertexFormatCount;
    if (format < 0 || format >= formats) {
        LogError("%s block refused: format %d unknown", kind, static_cast<int>(format));
        return false;
    }
    if (count < 0) {
        LogError("%s block refused: count %d", kind, static_cast<int>(count));
        return false;
    }
    const uint64_t element = indexBlock ? 2 : kVertexFormats[format].stride;
    // Count is known to be non-negative here, and the product is taken in 64 bits so it cannot
    // wrap. Ten vertices of format 4 need 10 * 28 = 280 bytes. The header check above keeps the
    // subtraction below from underflowing.
    const uint64_t size = static_cast<uint64_t>(count) * element;
    if (size > kMaxBufferBlockBytes || size > available - kBufferBlockHeaderSize) {
        LogError("%s block refused: %d elements of %u bytes but %zu bytes of data", kind,
                 static_cast<int>(count), static_cast<unsigned>(element), available - kBufferBlockHeaderSize);
        return false;
    }
    out->count = count;
    out->format = format;
    out->data = bytes + kBufferBlockHeaderSize;
    out->dataSize = static_cast<size_t>(size);
    return true;
}

enVertexBuffer::enVertexBuffer(enVertexBuffersManager& manager, enResourceManager* owner)
    : manager_(manager), owner_(owner) {
    typeCode = kTypeCode;
}

// The buffer goes back to the manager, which is held by reference and so must outlive this object.
enVertexBuffer::~enVertexBuffer() {
    if (buffer) manager_.releaseVertexBuffer(std::move(buffer));
}

// The old buffer is returned before the new one is requested, so a failure leaves none attached
// and desc unchanged.
bool enVertexBuffer::attach(uint32_t bytes) {
    if (buffer) manager_.releaseVertexBuffer(std::move(buffer));
    buffer = manager_.acquireVertexBuffer(bytes);
    if (!buffer) return false;
    desc = buffer->desc();
    // Later locks, copies and writes cover the requested size, whatever size the acquired buffer
    // reports.
    desc.size = bytes;
    return true;
}

// Copies the first bytes of data to the device; data must hold at least that many. Zero bytes
// succeed without a lock.
bool enVertexBuffer::copyToDevice(uint32_t bytes, uint32_t lockFlags) {
    if (!buffer) return false;
    if (bytes == 0) return true;
    uint8_t* target = nullptr;
    if (buffer->lock(0, bytes, &target, lockFlags) < 0 || !target) {
        LogError("!!! VB Lock failed.");
        return false;
    }
    std::memcpy(target, data.get(), bytes);
    buffer->unlock();
    return true;
}

int32_t enVertexBuffer::create(int32_t format, int32_t count) {
    if (format < 0 || format >= kVertexFormatCount || count < 0) return E_INVALIDARG;
    const uint64_t bytes = static_cast<uint64_t>(count) * kVertexFormats[format].stride;
    if (bytes > enVertexBuffersManager::kLargestRequest) return E_INVALIDARG;
    vertexFormat = format;
    if (!attach(static_cast<uint32_t>(bytes))) return E_FAIL;
    // An empty buffer still gets one byte, because a null data means there is no system copy and
    // makes lock() and upload() fail.
    data = std::make_unique<uint8_t[]>(bytes ? bytes : 1);
    return 0;
}

int32_t enVertexBuffer::createFromData(const uint8_t*& cursor, size_t available) {
    enBufferBlock block;
    if (!ReadBufferBlock(cursor, available, false, &block)) return E_FAIL;
    vertexFormat = block.format;
    const uint32_t bytes = static_cast<uint32_t>(block.dataSize);
    if (!attach(bytes)) return E_FAIL;
    data = std::make_unique<uint8_t[]>(bytes ? bytes : 1);
    if (bytes) std::memcpy(data.get(), block.data, bytes);
    copyToDevice(bytes, kVertexFormats[vertexFormat].lockFlags);
    // The cursor moves only on success, past header and vertices, ready for whatever follows the
    // block.
    cursor += kBufferBlockHeaderSize + bytes;
    return 0;
}

int32_t enVertexBuffer::write(XStream& stream) {
    uint8_t header[kBufferBlockHeaderSize];
    std::memcpy(header, "VB00", 4);
    PutInt32(header + 4, static_cast<int32_t>(vertexCount()));
    PutInt32(header + 8, vertexFormat);
    if (!stream.Write(header, static_cast<int32_t>(sizeof(header)))) return E_FAIL;
    if (desc.size == 0) return 0;
    // Outside the default pool, lock() gives callers the buffer's own memory, so their edits are
    // there and not in data. The buffer is therefore the source.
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

// Without a buffer, or in the default pool, the caller gets the system copy, and edits reach the
// device only through unlock(true). Otherwise the device buffer itself is locked and must be
// paired with unlock().
int32_t enVertexBuffer::lock(uint8_t** out) {
    if (!out) return E_INVALIDARG;
    if (!buffer || desc.pool == gfx::kPoolDefault) {
        *out = data.get();
        return data ? 0 : E_FAIL;
    }
    return buffer->lock(0, desc.size, out, kVertexFormats[vertexFormat].lockFlags);
}

int32_t enVertexBuffer::unlock(bool changed) {
    if (!buffer) return 0;
    if (desc.pool == gfx::kPoolDefault) {
        if (changed) copyToDevice(desc.size, kVertexFormats[vertexFormat].lockFlags);
        return 0;
    }
    buffer->unlock();
    return 0;
}

int32_t enVertexBuffer::resize(int32_t count, bool keep) {
    if (count < 0) return E_INVALIDARG;
    const uint64_t bytes64 = static_cast<uint64_t>(count) * stride();
    if (bytes64 > enVertexBuffersManager::kLargestRequest) return E_INVALIDARG;
    const uint32_t bytes = static_cast<uint32_t>(bytes64);
    const uint32_t oldSize = desc.size;
    // The old contents are set aside before data is replaced, so they can be copied into the new
    // block.
    std::unique_ptr<uint8_t[]> old = std::move(data);
    const bool attached = attach(bytes);
    data = std::make_unique<uint8_t[]>(bytes ? bytes : 1);
    // Set even when attach() failed, so that a later restoreDeviceObjects() asks for the new size.
    desc.size = bytes;
    if (keep && old) {
        // Shrinking from 96 to 64 bytes keeps the first 64; growing from 64 to 96 keeps all 64 and
        // leaves the rest of data zeroed.
        const uint32_t kept = std::min(oldSize, bytes);
        if (kept) std::memcpy(data.get(), old.get(), kept);
        if (attached) copyToDevice(kept, 0);
    }
    return attached ? 0 : E_FAIL;
}

// Relies on each vertex starting with three position floats. With no vertices the results stay
// inverted, minimum 1e10 and maximum -1e10.
void enVertexBuffer::getBounds(gfx::Vec3* minimum, gfx::Vec3* maximum) const {
    gfx::Vec3 lo{1e10f, 1e10f, 1e10f}, hi{-1e10f, -1e10f, -1e10f};
    const uint32_t count = data ? vertexCount() : 0;
    for (uint32_t i = 0; i < count; ++i) {
        float p[3];
        std::memcpy(p, data.get() + static_cast<size_t>(i) * stride(), sizeof(p));
        lo.x = std::min(lo.x, p[0]), lo.y = std::min(lo.y, p[1]), lo.z = std::min(lo.z, p[2]);
        hi.x = std::max(hi.x, p[0]), hi.y = std::max(hi.y, p[1]), hi.z = std::max(hi.z, p[2]);
    }
    if (minimum) *minimum = lo;
    if (maximum) *maximum = hi;
}

int32_t enVertexBuffer::upload() {
    if (!data) return E_FAIL;
    return copyToDevice(desc.size, 0) ? 0 : E_FAIL;
}

enResource* enVertexBuffer::clone() {
    auto* copy = new enVertexBuffer(manager_, owner_);  // owned by its reference count from here
    int32_t result = copy->create(vertexFormat, static_cast<int32_t>(vertexCount()));
    if (result >= 0 && data && desc.size) {
        std::memcpy(copy->data.get(), data.get(), desc.size);
        copy->copyToDevice(desc.size, 0);
    }
    // With an owner, the copy and its result code are both handed over, failure included. Without
    // one, a failed copy is released here and a good one goes to the caller.
    if (owner_) {
        enResource* out = nullptr;
        return owner_->createResource(copy, result, &out) >= 0 ? out : nullptr;
    }
    if (result < 0) {
        copy->Release();
        return nullptr;
    }
    return copy;
}

// Only the device side goes; data and desc.size stay for createDeviceObjects() to rebuild from.
int32_t enVertexBuffer::deleteDeviceObjects() {
    if (buffer) manager_.releaseVertexBuffer(std::move(buffer));
    return 0;
}

int32_t enVertexBuffer::invalidateDeviceObjects() {
    if (buffer) manager_.releaseVertexBuffer(std::move(buffer));
    return 0;
}

// With fill false the new buffer's contents are left for the caller to write.
int32_t enVertexBuffer::createDeviceObjects(bool fill) {
    const uint32_t size = desc.size;
    if (!attach(size)) return E_FAIL;
    if (!fill) return 0;
    if (!data) return E_FAIL;
    copyToDevice(size, 0);
    return 0;
}

int32_t enVertexBuffer::restoreDeviceObjects() {
    const uint32_t size = desc.size;
    if (!attach(size)) return E_FAIL;
    if (!data) return E_FAIL;
    copyToDevice(size, 0);
    return 0;
}
