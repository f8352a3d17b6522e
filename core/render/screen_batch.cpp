#include "core/render/screen_batch.h"

#include <cstdint>
#include <cstring>

#include "core/gfx/buffers/index_buffer.h"
#include "core/gfx/buffers/vertex_buffer.h"
#include "core/gfx/render_item.h"

namespace gfx = plat::gfx;

namespace {

// The copy in memory is what the device draws from only while a device buffer in the default
// pool is attached to it; without one the item's own draw would draw nothing.
template <class Buffer>
bool DrawnFromCopy(const Buffer* buffer) {
    return buffer && buffer->buffer && buffer->desc.pool == gfx::kPoolDefault && buffer->data;
}

// The material number that asks for the screen distortion pass after the frame's lists.
constexpr int32_t kBatchDistortionMaterial = 52;

}  // namespace

bool enScreenBatch::Batchable(const enRenderItem& item) {
    if (item.vertexShader != kScreenItemShader || item.material == kBatchDistortionMaterial) return false;
    if (item.primitiveType != gfx::kPtTriangleList && item.primitiveType != gfx::kPtTriangleStrip) return false;
    if (item.primitiveCount == 0 || item.secondVertexBuffer) return false;
    if (!DrawnFromCopy(item.vertexBuffer) || item.vertexBuffer->stride() != sizeof(enSpriteVertex)) return false;
    return !item.indexBuffer || DrawnFromCopy(item.indexBuffer);
}

bool enScreenBatch::SameStates(const enRenderItem& a, const enRenderItem& b) {
    for (int stage = 0; stage < 4; ++stage)
        if (a.textures[stage] != b.textures[stage]) return false;
    return a.material == b.material && a.vertexShader == b.vertexShader && a.pixelShader == b.pixelShader &&
           std::memcmp(&a.d3dMaterial, &b.d3dMaterial, sizeof a.d3dMaterial) == 0;
}

bool enScreenBatch::append(const enRenderItem& item) {
    const bool strip = item.primitiveType == gfx::kPtTriangleStrip;
    const uint64_t count = strip ? uint64_t{item.primitiveCount} + 2 : uint64_t{item.primitiveCount} * 3;
    const enVertexBuffer& vb = *item.vertexBuffer;
    const uint64_t vertexTotal = vb.desc.size / sizeof(enSpriteVertex);
    // The item's vertices in drawing order, as the device would fetch them.
    item_.clear();
    if (item.indexBuffer) {
        const enIndexBuffer& ib = *item.indexBuffer;
        if (uint64_t{item.firstIndex} + count > ib.desc.size / enIndexBuffer::kIndexSize) return false;
        for (uint64_t i = 0; i < count; ++i) {
            uint16_t index = 0;
            std::memcpy(&index, ib.data.get() + (item.firstIndex + i) * enIndexBuffer::kIndexSize, sizeof index);
            if (index >= vertexTotal) return false;
            enSpriteVertex v;
            std::memcpy(&v, vb.data.get() + uint64_t{index} * sizeof v, sizeof v);
            item_.push_back(v);
        }
    } else {
        if (uint64_t{item.firstVertex} + count > vertexTotal) return false;
        item_.resize(count);
        std::memcpy(item_.data(), vb.data.get() + uint64_t{item.firstVertex} * sizeof(enSpriteVertex),
                    count * sizeof(enSpriteVertex));
    }
    if (!strip) {
        vertices_.insert(vertices_.end(), item_.begin(), item_.end());
        return true;
    }
    for (const enSpriteVertex& v : item_)
        if (v.color != item_.front().color) return false;
    // Triangle i of a strip is (i, i + 1, i + 2), its odd ones turned (i + 1, i, i + 2) so that
    // every triangle keeps the strip's winding.
    for (uint32_t i = 0; i < item.primitiveCount; ++i) {
        const bool odd = (i & 1) != 0;
        vertices_.push_back(item_[odd ? i + 1 : i]);
        vertices_.push_back(item_[odd ? i : i + 1]);
        vertices_.push_back(item_[i + 2]);
    }
    return true;
}
