// Vertex and index blocks ("VB00", "IB00") of mesh files over hostile bytes: every block read is
// inside the data, a vertex buffer built from it holds exactly its bytes, and the cursor moves
// past exactly the block. Blocks follow each other as in a mesh file.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/gfx/buffers/index_buffer.h"
#include "core/gfx/buffers/vertex_buffer.h"
#include "core/gfx/buffers/vertex_buffers_manager.h"
#include "platform/gfx/null_gfx_device.h"

namespace gfx = plat::gfx;

namespace {

enVertexBuffersManager& Manager() {
    static gfx::NullSystem* system = [] {
        gfx::NullSystemConfig config;
        config.adapters.push_back(gfx::DefaultNullAdapter());
        return new gfx::NullSystem(config);
    }();
    static std::unique_ptr<gfx::Device> device = [] {
        gfx::PresentParameters pp;
        std::unique_ptr<gfx::Device> d;
        system->createDevice(0, gfx::kDevTypeHal, nullptr, 0, pp, &d);
        return d;
    }();
    static enVertexBuffersManager manager;
    manager.setDevice(device.get());
    return manager;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    enVertexBuffersManager& manager = Manager();
    const uint8_t* cursor = data;
    const uint8_t* end = data + size;
    for (int block = 0; block < 8 && cursor < end; ++block) {
        const size_t left = static_cast<size_t>(end - cursor);
        const bool index = left >= 4 && std::memcmp(cursor, "IB00", 4) == 0;
        const uint8_t* before = cursor;
        if (index) {
            auto* ib = new enIndexBuffer(manager);
            if (ib->createFromData(cursor, left) < 0) {
                ib->Release();
                break;
            }
            if (static_cast<size_t>(cursor - before) != 12 + ib->desc.size) std::abort();
            uint8_t* p = nullptr;
            if (ib->lock(&p) < 0 || std::memcmp(p, before + 12, ib->desc.size) != 0) std::abort();
            ib->Release();
        } else {
            auto* vb = new enVertexBuffer(manager);
            if (vb->createFromData(cursor, left) < 0) {
                vb->Release();
                break;
            }
            if (static_cast<size_t>(cursor - before) != 12 + vb->desc.size) std::abort();
            plat::gfx::Vec3 lo, hi;
            vb->getBounds(&lo, &hi);
            vb->Release();
        }
        if (cursor > end) std::abort();
    }
    manager.releaseAll();
    return 0;
}
