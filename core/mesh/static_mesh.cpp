/*
 * Loads, builds, saves and picks a mesh made of counted vertex and index buffers. Reading checks
 * the header and parts first, then passes the remaining bytes to the buffer loaders, which report
 * through a moved pointer how much they used. Building creates the same two buffers from arrays,
 * and both ways release the old buffers before making new ones. Picking copies positions and
 * indices out of the locked buffers and leaves the geometry to the segment test.
 */
#include "core/mesh/static_mesh.h"

#include <cstring>

#include "core/gfx/device_resources.h"
#include "core/gfx/buffers/index_buffer.h"
#include "core/files/ini_resource.h"
#include "core/base/user_data/log.h"
#include "core/mesh/mesh_byte_reader.h"
#include "core/files/resource_manager.h"
#include "core/base/result_codes.h"
#include "core/mesh/segment_picking.h"
#include "core/base/streams/stream.h"
#include "core/mesh/texture_skin.h"
#include "core/gfx/buffers/vertex_buffer.h"

namespace gfx = plat::gfx;

// Returns an empty list when the buffer cannot be locked or its vertices are too short. The
// segment test then skips each triple, because no index is below a count of 0.
std::vector<gfx::Vec3> VertexPositions(enVertexBuffer& buffer) {
    std::vector<gfx::Vec3> positions;
    uint8_t* bytes = nullptr;
    if (buffer.lock(&bytes) < 0 || !bytes) return positions;
    const uint32_t stride = buffer.stride();
    const uint32_t count = buffer.vertexCount();
    // A position takes three floats, 12 bytes; a smaller stride would make the copy run into the
    // next vertex and past the end at the last one.
    if (stride >= 12) {
        positions.resize(count);
        for (uint32_t i = 0; i < count; ++i) {
            float p[3];
            // Copied bytewise because the byte pointer promises no float alignment. With a stride
            // of 32, vertex 3 starts at byte 96.
            std::memcpy(p, bytes + static_cast<size_t>(i) * stride, sizeof(p));
            positions[i] = {p[0], p[1], p[2]};
        }
    }
    buffer.unlock(false);
    return positions;
}

enStaticMesh::enStaticMesh(enResourceManager& resources) : resources_(resources) {}

enStaticMesh::~enStaticMesh() {
    releaseBuffers();
    if (skin) skin->Release();
    skin = nullptr;
}

// The pointers are cleared so that a second call, or the destructor after a failed load, does not
// release the same buffers again.
void enStaticMesh::releaseBuffers() {
    if (vertexBuffer) vertexBuffer->Release();
    if (indexBuffer) indexBuffer->Release();
    vertexBuffer = nullptr;
    indexBuffer = nullptr;
}

// Works on its own reader and moves the caller's cursor only at the end, so a failed read leaves
// the cursor where it was. The mesh itself may have changed by then: parts are cleared once the
// magic is accepted, and the old buffers go once the header is.
int32_t enStaticMesh::read(const uint8_t*& cursor, size_t available, bool finalIndexBlockIsShared) {
    enMeshByteReader in(cursor, available);
    if (!in.has(4)) {
        LogError("Static mesh refused: %zu bytes are too few for its magic", available);
        return E_FAIL;
    }
    const bool sm00 = in.peekMagic("SM00"), tm00 = in.peekMagic("TM00"), sm02 = in.peekMagic("SM02");
    if (!sm00 && !tm00 && !sm02) {
        LogError("Static mesh refused: wrong magic");
        return E_FAIL;
    }
    in.skip(4);
    parts.clear();
    // "SM02" has no header fields or parts; its vertex block follows the magic directly, and
    // vertexShader keeps its earlier value.
    if (!sm02) {
        int32_t reserved = 0, partCount = 0;
        if (!in.readInt32(&reserved) || !in.readInt32(&partCount)) {
            LogError("Static mesh refused: header cut short");
            return E_FAIL;
        }
        if (tm00) {
            int32_t kind = 0;
            if (!in.readInt32(&kind) || !in.skip(kMeshTm00PaddingSize)) {
                LogError("Static mesh refused: header cut short");
                return E_FAIL;
            }
            vertexShader = kind;
        }
        // Checked before the resize so that a damaged count cannot ask for more records than the
        // file could hold. The product is taken in 64 bits; 3 parts need at least 48 bytes, their
        // entries not included.
        if (partCount < 0 || !in.has(static_cast<uint64_t>(partCount) * kMeshPartRecordSize)) {
            LogError("Static mesh refused: %d parts but %zu bytes left", static_cast<int>(partCount),
                     in.remaining());
            return E_FAIL;
        }
        parts.resize(static_cast<size_t>(partCount));
        for (enMeshPart& part : parts) {
            // The fourth value is read only to step over it; the entries follow the record
            // directly.
            int32_t entryCount = 0, placeholder = 0;
            if (!in.readInt32(&part.values[0]) || !in.readInt32(&part.values[1]) ||
                !in.readInt32(&entryCount) || !in.readInt32(&placeholder)) {
                LogError("Static mesh refused: part record cut short");
                parts.clear();
                return E_FAIL;
            }
            if (entryCount < 0 || !in.has(static_cast<uint64_t>(entryCount) * kMeshPartEntrySize)) {
                LogError("Static mesh refused: a part of %d entries but %zu bytes left",
                         static_cast<int>(entryCount), in.remaining());
                parts.clear();
                return E_FAIL;
            }
            // Two entries take 40 bytes and become 10 values. The check above covers them all, so
            // the reads below need no test of their own.
            part.entries.resize(static_cast<size_t>(entryCount) * 5);
            for (int32_t& value : part.entries) in.readInt32(&value);
        }
    }

    // Reached only with an accepted header, so a file refused earlier leaves the present buffers
    // in place.
    releaseBuffers();
    const uint8_t* block = in.current();
    const size_t blockBytes = in.remaining();
    int32_t result = CreateVertexBufferFromDataResource(resources_, &vertexBuffer, block, blockBytes);
    if (result < 0) {
        vertexBuffer = nullptr;
        return result;
    }
    // The loader has moved block past the vertex data; the reader is brought level with it before
    // looking for an index block.
    in.skip(static_cast<size_t>(block - in.current()));
    if (in.peekMagic("IB00")) {
        // The index block's size, to tell the shared block of a frame-animated mesh from a frame's own.
        enBufferBlock header;
        bool own = true;
        // The block counts as shared only if its header and data fill the remaining bytes exactly.
        // It is then not consumed, so the cursor stops at its magic for the caller to read. If the
        // header cannot be read, own stays true and the index loader decides the result.
        if (finalIndexBlockIsShared && ReadBufferBlock(in.current(), in.remaining(), true, &header) &&
            kBufferBlockHeaderSize + header.dataSize == in.remaining())
            own = false;
        if (own) {
            block = in.current();
            result = CreateIndexBufferFromDataResource(resources_, &indexBuffer, block, in.remaining());
            if (result < 0) {
                indexBuffer = nullptr;
                return result;
            }
            in.skip(static_cast<size_t>(block - in.current()));
        }
    }
    // Whatever follows the last block read is left to the caller.
    cursor += in.position();
    return 0;
}

int32_t enStaticMesh::build(int32_t vertexFormat, int32_t vertexCount, const void* vertexData,
                            int32_t indexFormat, int32_t indexCount, const void* indexData) {
    releaseBuffers();
    int32_t result = CreateVertexBufferResource(resources_, &vertexBuffer, vertexFormat, vertexCount);
    if (result < 0) {
        vertexBuffer = nullptr;
        return result;
    }
    if (vertexData) {
        uint8_t* target = nullptr;
        if (vertexBuffer->lock(&target) >= 0 && target) {
            // The size comes from the created buffer, so vertexData must hold at least that many
            // bytes; likewise indexData must hold indexCount indices.
            std::memcpy(target, vertexData, vertexBuffer->desc.size);
            vertexBuffer->unlock(true);
        }
    }
    result = CreateIndexBufferResource(resources_, &indexBuffer, indexFormat, indexCount);
    if (result < 0) {
        indexBuffer = nullptr;
        return result;
    }
    if (indexData) {
        uint8_t* target = nullptr;
        if (indexBuffer->lock(&target) >= 0 && target) {
            std::memcpy(target, indexData, static_cast<size_t>(indexCount) * enIndexBuffer::kIndexSize);
            indexBuffer->unlock(true);
        }
    }
    return 0;
}

// The header is 1040 bytes: magic at 0, the reserved value at 4, the part count at 8, the shader
// kind at 12, then 1024 zero bytes. This order must match what read expects for "TM00". Without an
// index buffer the output ends after the vertex block, which read accepts.
int32_t enStaticMesh::write(XStream& stream) {
    if (!vertexBuffer) return E_FAIL;
    uint8_t header[16 + kMeshTm00PaddingSize] = {};
    std::memcpy(header, "TM00", 4);
    PutMeshInt32(header + 4, 0);
    PutMeshInt32(header + 8, 0);
    PutMeshInt32(header + 12, vertexShader);
    if (!stream.Write(header, static_cast<int32_t>(sizeof(header)))) return E_FAIL;
    int32_t result = vertexBuffer->write(stream);
    if (result < 0) return result;
    return indexBuffer ? indexBuffer->write(stream) : 0;
}

int32_t enStaticMesh::intersectSegment(gfx::Vec3* out, const gfx::Vec3& start, const gfx::Vec3& end) {
    if (!vertexBuffer || !indexBuffer) return 0;
    const std::vector<gfx::Vec3> positions = VertexPositions(*vertexBuffer);
    uint8_t* indices = nullptr;
    if (indexBuffer->lock(&indices) < 0 || !indices) return 0;
    std::vector<uint16_t> list(indexBuffer->getIndexCount());
    // An empty vector may give a null data pointer, which memcpy must not receive even for zero
    // bytes; the segment test returns false on null indices.
    if (!list.empty()) std::memcpy(list.data(), indices, list.size() * sizeof(uint16_t));
    indexBuffer->unlock(false);
    return IntersectSegmentTriangles(positions, list.data(), static_cast<uint32_t>(list.size()), start, end,
                                     out)
               ? 1
               : 0;
}

// A null description still gives a skin, with the fixed damage names and no side names. The
// previous skin loses only this mesh's reference.
int32_t enStaticMesh::loadParameters(enIniFileParser* description) {
    if (skin) skin->Release();
    skin = new enTextureSkin2(resources_);  // owned by its count
    if (description) skin->readDescription(*description);
    return 0;
}
