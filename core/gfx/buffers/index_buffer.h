#pragma once
// enIndexBuffer: 16-bit indices in a system-memory copy next to a drawing-device buffer borrowed
// from the video memory buffer manager, uploaded on unlock.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/gfx/buffers/system_backed_buffer.h"

class XStream;
class enVertexBuffersManager;

class enIndexBuffer : public enSystemBackedBuffer<plat::gfx::IndexBuffer> {
public:
    static constexpr int32_t kTypeCode = 23;
    // The one index format: 16-bit indices, filled with the discard lock flag.
    static constexpr int32_t kFormatCount = 1;
    static constexpr uint32_t kIndexSize = 2;

    explicit enIndexBuffer(enVertexBuffersManager& manager);

    int32_t create(int32_t format, int32_t count);
    // Reads an "IB00" block of at most available bytes and advances the cursor past it.
    int32_t createFromData(const uint8_t*& cursor, size_t available);
    int32_t write(XStream& stream);
    int32_t lock(uint8_t** out);
    int32_t unlock(bool changed);
    int32_t resize(int32_t count, bool keep);
    uint32_t getIndexCount() const { return desc.size / kIndexSize; }

    enResource* clone() override { return nullptr; }

    int32_t indexFormat = 0;
};
