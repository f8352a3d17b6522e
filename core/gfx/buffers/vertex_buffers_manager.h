#pragma once
// Recycles the device's vertex and index buffers of the default pool by size class, so that
// buffers are created rarely and video memory is not cut into many odd sizes. Every vertex and
// index buffer resource borrows its device buffer here and gives it back when it is resized,
// invalidated before a reset or destroyed. A member of the device.
#include <cstdint>
#include <functional>
#include <list>
#include <memory>

#include "platform/gfx/gfx_device.h"

class enVertexBuffersManager {
public:
    // Classes 1 to 21 (2 bytes to 2 MB) keep free lists; class 0 stays empty.
    static constexpr int kClassCount = 22;
    // Requests above the last class are served with a buffer of their own size class and
    // released, not kept, when they come back; requests above this are refused.
    static constexpr uint32_t kLargestRequest = 256u * 1024u * 1024u;

    enVertexBuffersManager() = default;
    virtual ~enVertexBuffersManager();
    enVertexBuffersManager(const enVertexBuffersManager&) = delete;
    enVertexBuffersManager& operator=(const enVertexBuffersManager&) = delete;

    // The device the buffers are made on (none: every acquisition fails).
    void setDevice(plat::gfx::Device* device) { device_ = device; }

    // A buffer of the request's size class: the oldest free one, else a new one. Null when the
    // device cannot make one even after evicting managed resources.
    std::shared_ptr<plat::gfx::VertexBuffer> acquireVertexBuffer(uint32_t size);
    std::shared_ptr<plat::gfx::IndexBuffer> acquireIndexBuffer(uint32_t size);
    // Back onto the free list of the buffer's size (its description tells it).
    void releaseVertexBuffer(std::shared_ptr<plat::gfx::VertexBuffer> buffer);
    void releaseIndexBuffer(std::shared_ptr<plat::gfx::IndexBuffer> buffer);
    // Lets go of every free buffer (before a reset and when device objects are deleted).
    void releaseAll();
    int countVertexBuffers() const;
    int countIndexBuffers() const;

    // The size class of a byte size: 1 for 1, else the smallest k with 2^k >= n.
    static int sizeClass(uint32_t size);

private:
    plat::gfx::Device* device_ = nullptr;
    std::list<std::shared_ptr<plat::gfx::VertexBuffer>> vertexLists_[kClassCount];
    std::list<std::shared_ptr<plat::gfx::IndexBuffer>> indexLists_[kClassCount];
};
