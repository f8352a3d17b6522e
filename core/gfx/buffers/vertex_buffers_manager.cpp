/*
 * Hands out device vertex and index buffers and takes them back for reuse, sorted into free lists
 * by power-of-two size. An acquire call rounds the request up to a class, takes the front buffer
 * of that list or else creates one on the device; a release call finds the list again from the
 * buffer's own description. Buffers out on loan are not tracked, so releaseAll and the counts see
 * free ones only.
 */
#include "core/gfx/buffers/vertex_buffers_manager.h"

#include "core/base/user_data/log.h"

namespace gfx = plat::gfx;

enVertexBuffersManager::~enVertexBuffersManager() = default;

// Counts the shifts that bring size - 1 down to zero: 1000 gives 999, ten shifts, class 10 (1024
// bytes). Subtracting first keeps exact powers in their own class, so 1024 gives 10 as well.
int enVertexBuffersManager::sizeClass(uint32_t size) {
    // Zero joins class 1 here; otherwise size - 1 would wrap around and give 32.
    if (size <= 1) return 1;
    int k = 0;
    uint32_t n = size - 1;
    while (n) {
        n >>= 1;
        ++k;
    }
    return k;
}

std::shared_ptr<gfx::VertexBuffer> enVertexBuffersManager::acquireVertexBuffer(uint32_t size) {
    // The limit is class 28, which keeps the shift by k below within 32 bits.
    if (size > kLargestRequest) {
        LogError("Default pool VB of %u bytes refused", size);
        return nullptr;
    }
    const int k = sizeClass(size);
    if (k < kClassCount && !vertexLists_[k].empty()) {
        std::shared_ptr<gfx::VertexBuffer> buffer = std::move(vertexLists_[k].front());
        vertexLists_[k].pop_front();
        return buffer;
    }
    if (!device_) return nullptr;
    // The full class size is created, so the buffer fits later requests of its class too: 3000
    // bytes get 4096.
    const uint32_t bytes = 1u << k;
    std::shared_ptr<gfx::VertexBuffer> buffer;
    const uint32_t usage = gfx::kUsageWriteOnly | gfx::kUsageDynamic;
    if (device_->createVertexBuffer(bytes, usage, 0, gfx::kPoolDefault, &buffer) < 0) {
        LogError("Creation of default pool VB failed!!!");
        // Makes room by evicting managed resources before the single retry.
        device_->resourceManagerDiscardBytes(0);
        if (device_->createVertexBuffer(bytes, usage, 0, gfx::kPoolDefault, &buffer) < 0) {
            LogError("Out of video memory!!!");
            return nullptr;
        }
    }
    return buffer;
}

std::shared_ptr<gfx::IndexBuffer> enVertexBuffersManager::acquireIndexBuffer(uint32_t size) {
    if (size > kLargestRequest) {
        LogError("Default pool IB of %u bytes refused", size);
        return nullptr;
    }
    const int k = sizeClass(size);
    if (k < kClassCount && !indexLists_[k].empty()) {
        std::shared_ptr<gfx::IndexBuffer> buffer = std::move(indexLists_[k].front());
        indexLists_[k].pop_front();
        return buffer;
    }
    if (!device_) return nullptr;
    const uint32_t bytes = 1u << k;
    std::shared_ptr<gfx::IndexBuffer> buffer;
    const uint32_t usage = gfx::kUsageWriteOnly | gfx::kUsageDynamic;
    if (device_->createIndexBuffer(bytes, usage, gfx::kFmtIndex16, gfx::kPoolDefault, &buffer) < 0) {
        LogError("Creation of default pool IB failed!!!");
        device_->resourceManagerDiscardBytes(0);
        if (device_->createIndexBuffer(bytes, usage, gfx::kFmtIndex16, gfx::kPoolDefault, &buffer) < 0) {
            LogError("Out of video memory!!!");
            return nullptr;
        }
    }
    return buffer;
}

void enVertexBuffersManager::releaseVertexBuffer(std::shared_ptr<gfx::VertexBuffer> buffer) {
    if (!buffer) return;
    const int k = sizeClass(buffer->desc().size);
    // Larger classes have no list; their buffer is let go when the parameter ends.
    if (k < kClassCount) vertexLists_[k].push_back(std::move(buffer));
}

void enVertexBuffersManager::releaseIndexBuffer(std::shared_ptr<gfx::IndexBuffer> buffer) {
    if (!buffer) return;
    const int k = sizeClass(buffer->desc().size);
    if (k < kClassCount) indexLists_[k].push_back(std::move(buffer));
}

void enVertexBuffersManager::releaseAll() {
    for (int k = 0; k < kClassCount; ++k) {
        vertexLists_[k].clear();
        indexLists_[k].clear();
    }
}

int enVertexBuffersManager::countVertexBuffers() const {
    int count = 0;
    for (const auto& list : vertexLists_) count += static_cast<int>(list.size());
    return count;
}

int enVertexBuffersManager::countIndexBuffers() const {
    int count = 0;
    for (const auto& list : indexLists_) count += static_cast<int>(list.size());
    return count;
}
