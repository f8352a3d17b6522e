/*
 * Keeps geometry in a system-memory copy beside a borrowed device buffer and moves it in and out
 * of "VB00" blocks. ReadBufferBlock checks a block's header before its data is used, and
 * createFromData hands the accepted block to the base class, while create sizes a buffer from a
 * format and a count. The format number picks a row of kVertexFormats, whose stride turns counts
 * into bytes and whose flags go along with locks. The vertex count is computed from byte size and
 * stride, so vertexFormat has to match the stored bytes.
 */
#include "core/gfx/buffers/vertex_buffer.h"

#include <algorithm>
#include <cstring>

#include "core/base/user_data/log.h"
#include "core/files/resource_manager.h"
#include "core/base/result_codes.h"
#include "core/base/streams/stream.h"
#include "core/gfx/buffers/vertex_buffers_manager.h"

namespace gfx = plat::gfx;

// Indexed by the format number stored in a block, so the order of the rows is part of the file
// format: moving one changes how existing data is read.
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

// Assembles a little-endian value byte by byte, so neither the alignment of p nor the machine's
// byte order matters: 2C 01 00 00 gives 300.
int32_t ReadBufferBlockInt32(const uint8_t* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}

}  // namespace

bool ReadBufferBlock(const uint8_t* bytes, size_t available, bool indexBlock, enBufferBlock* out) {
    const char* kind = indexBlock ? "IB00" : "VB00";
    // Protects the header reads and also the subtraction of the header size further down, which
    // would wrap around for a shorter input.
    if (!bytes || available < kBufferBlockHeaderSize) {
        LogError("%s block refused: %zu bytes are too few for its header", kind, available);
        return false;
    }
    if (std::memcmp(bytes, kind, 4) != 0) {
        LogError("%s block refused: wrong magic", kind);
        return false;
    }
    const int32_t count = ReadBufferBlockInt32(bytes + 4);
    const int32_t format = ReadBufferBlockInt32(bytes + 8);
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
    // Multiplied in 64 bits so that a large count cannot wrap. 100 vertices of format 0 need 100 x
    // 36 = 3600 bytes, hence at least 3612 available.
    const uint64_t size = static_cast<uint64_t>(count) * element;
    if (size > kMaxBufferBlockBytes || size > available - kBufferBlockHeaderSize) {
        LogError("%s block refused: %d elements of %u bytes but %zu bytes of data", kind,
                 static_cast<int>(count), static_cast<unsigned>(element), available - kBufferBlockHeaderSize);
        return false;
    }
    // Written only once the checks have passed; data points into the caller's bytes, which must
    // outlive the block.
    out->count = count;
    out->format = format;
    out->data = bytes + kBufferBlockHeaderSize;
    out->dataSize = static_cast<size_t>(size);
    return true;
}

enVertexBuffer::enVertexBuffer(enVertexBuffersManager& manager, enResourceManager* owner)
    : enSystemBackedBuffer(manager, "!!! VB Lock failed."), owner_(owner) {
    typeCode = kTypeCode;
}

int32_t enVertexBuffer::create(int32_t format, int32_t count) {
    if (format < 0 || format >= kVertexFormatCount || count < 0) return E_INVALIDARG;
    const int32_t result = allocate(static_cast<uint64_t>(count) * kVertexFormats[format].stride);
    if (result >= 0) vertexFormat = format;
    return result;
}

int32_t enVertexBuffer::createFromData(const uint8_t*& cursor, size_t available) {
    enBufferBlock block;
    if (!ReadBufferBlock(cursor, available, false, &block)) return E_FAIL;
    vertexFormat = block.format;
    if (takeBlock(block, kVertexFormats[vertexFormat].lockFlags) < 0) return E_FAIL;
    // Moves only on success, so after a failure the cursor still stands at the start of the block.
    cursor += kBufferBlockHeaderSize + block.dataSize;
    return 0;
}

int32_t enVertexBuffer::write(XStream& stream) {
    return writeBlock(stream, "VB00", vertexCount(), vertexFormat);
}

int32_t enVertexBuffer::lock(uint8_t** out) {
    return lockWith(out, kVertexFormats[vertexFormat].lockFlags);
}

int32_t enVertexBuffer::unlock(bool changed) {
    return unlockWith(changed, kVertexFormats[vertexFormat].lockFlags);
}

int32_t enVertexBuffer::resize(int32_t count, bool keep) {
    if (count < 0) return E_INVALIDARG;
    return resizeBytes(static_cast<uint64_t>(count) * stride(), keep);
}

// Takes the first three floats of each vertex as its position. Without vertices the box stays
// inverted, 1e10 as minimum and -1e10 as maximum.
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
    // With a manager the copy is passed on together with its creation result, failed or not, and
    // is not released here.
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
