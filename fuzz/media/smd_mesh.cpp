// Static mesh files (".smd": "SM00" with parts, "SM02", "TM00") over hostile bytes: the read
// stays inside the data, a mesh that reads picks with a segment, and writes itself as "TM00"
// that reads back with the same vertex and index counts.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/gfx/buffers/index_buffer.h"
#include "core/base/streams/memory_stream.h"
#include "core/mesh/static_mesh.h"
#include "core/gfx/buffers/vertex_buffer.h"
#include "fuzz/null_device_engine.h"

namespace gfx = plat::gfx;

using fuzzsupport::NullDeviceEngine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    NullDeviceEngine& e = fuzzsupport::TheNullDeviceEngine();
    for (bool shared : {false, true}) {
        auto* mesh = new enStaticMesh(*e.resources);
        const uint8_t* cursor = data;
        if (mesh->read(cursor, size, shared) >= 0) {
            if (cursor < data || cursor > data + size || !mesh->vertexBuffer) std::abort();
            gfx::Vec3 hit;
            mesh->intersectSegment(&hit, {-1, -1, -1}, {1, 1, 1});
            mesh->intersectSegment(&hit, {0, 10, 0}, {0, -10, 0});
            XMemoryStream stream;
            if (mesh->write(stream) < 0) std::abort();
            std::vector<uint8_t> bytes(static_cast<size_t>(stream.Size()));
            stream.Seek(0, 0);
            if (!bytes.empty() && !stream.Read(bytes.data(), static_cast<int32_t>(bytes.size())))
                std::abort();
            auto* copy = new enStaticMesh(*e.resources);
            const uint8_t* again = bytes.data();
            if (copy->read(again, bytes.size()) < 0 || again != bytes.data() + bytes.size()) std::abort();
            if (copy->vertexBuffer->vertexCount() != mesh->vertexBuffer->vertexCount()) std::abort();
            if ((copy->indexBuffer != nullptr) != (mesh->indexBuffer != nullptr)) std::abort();
            if (copy->indexBuffer && copy->indexBuffer->getIndexCount() != mesh->indexBuffer->getIndexCount())
                std::abort();
            copy->Release();
        } else if (cursor != data) {
            std::abort();  // a refused file leaves the cursor alone
        }
        mesh->Release();
    }
    e.resources->flush();
    e.device->buffersManager().releaseAll();
    return 0;
}
