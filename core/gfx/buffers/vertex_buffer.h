#pragma once
// enVertexBuffer: geometry in a system-memory copy next to a drawing-device buffer borrowed from
// the video memory buffer manager (see enSystemBackedBuffer), in one of the vertex formats.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/gfx/buffers/system_backed_buffer.h"

class XStream;
class enResourceManager;
class enVertexBuffersManager;

struct enVertexFormat {
    uint32_t stride;     // bytes per vertex
    uint32_t lockFlags;  // used when the device buffer is filled
};
constexpr int32_t kVertexFormatCount = 13;
extern const enVertexFormat kVertexFormats[kVertexFormatCount];

// Magic, count, format, then count x stride bytes ("VB00"); the same with 2-byte indices for
// index blocks ("IB00").
constexpr size_t kBufferBlockHeaderSize = 12;
// Largest block data accepted from a file.
constexpr uint64_t kMaxBufferBlockBytes = 64u * 1024u * 1024u;

// The header of a buffer block, checked against the bytes that follow it: the magic, a count
// that is not negative, a known format and data that is all there. False (with one log line
// naming what) otherwise.
struct enBufferBlock {
    int32_t count = 0;
    int32_t format = 0;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
};
bool ReadBufferBlock(const uint8_t* bytes, size_t available, bool indexBlock, enBufferBlock* out);

class enVertexBuffer : public enSystemBackedBuffer<plat::gfx::VertexBuffer> {
public:
    static constexpr int32_t kTypeCode = 22;

    // owner: the resource manager that clones enter (null: clones are kept by their caller alone).
    explicit enVertexBuffer(enVertexBuffersManager& manager, enResourceManager* owner = nullptr);

    // E_INVALIDARG for a format outside the table or a negative count.
    int32_t create(int32_t format, int32_t count);
    // Reads a "VB00" block of at most available bytes and advances the cursor past it.
    int32_t createFromData(const uint8_t*& cursor, size_t available);
    int32_t write(XStream& stream);
    int32_t lock(uint8_t** out);
    int32_t unlock(bool changed);
    int32_t resize(int32_t count, bool keep);
    void getBounds(plat::gfx::Vec3* minimum, plat::gfx::Vec3* maximum) const;
    int32_t upload();

    enResource* clone() override;

    uint32_t stride() const { return kVertexFormats[vertexFormat].stride; }
    uint32_t vertexCount() const { return desc.size / stride(); }

    int32_t vertexFormat = 0;

private:
    enResourceManager* owner_;
};
