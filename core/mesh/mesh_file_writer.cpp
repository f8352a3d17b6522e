/*
 * Turns mesh data held in memory into the bytes of the engine's mesh files, appending to one
 * growing vector from front to back. The two block writers, vertex and index, form the geometry
 * part of the static and rigid skinned files, while a frame-animated file writes vertex blocks per
 * frame and one index block at its end. Nothing is padded or patched afterwards, so the order of
 * the append calls is the file layout itself. Numbers go out low byte first, and floats travel as
 * their bit patterns through the integer writer.
 */
#include "core/mesh/mesh_file_writer.h"

#include <cstring>

#include "core/gfx/buffers/vertex_buffer.h"

namespace gfx = plat::gfx;

// Shifting an unsigned copy gives the same bytes on any host: 0x01020304 is appended as 04 03 02
// 01.
void AppendMeshInt32(std::vector<uint8_t>& out, int32_t value) {
    const uint32_t v = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// The bits are copied, not converted, so negative zero and NaN patterns keep their form.
void AppendMeshFloat(std::vector<uint8_t>& out, float value) {
    int32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    AppendMeshInt32(out, bits);
}

namespace {

void AppendMagic(std::vector<uint8_t>& out, const char* magic) {
    // Grown first and copied into: GCC 12 misreads a ranged insert into an empty vector as an
    // overflow at -O2.
    const size_t at = out.size();
    out.resize(at + 4);
    std::memcpy(out.data() + at, magic, 4);
}

// The flag comes from the caller rather than from g.withIndices, because frames never carry their
// own indices and skinned meshes always do.
void AppendGeometry(std::vector<uint8_t>& out, const enMeshFileGeometry& g, bool withIndices) {
    AppendVertexBlock(out, g.vertexFormat, g.vertexCount, g.vertices.data());
    if (withIndices) AppendIndexBlock(out, g.indices);
}

}  // namespace

void AppendVertexBlock(std::vector<uint8_t>& out, int32_t format, int32_t count, const void* data) {
    AppendMagic(out, "VB00");
    AppendMeshInt32(out, count);
    AppendMeshInt32(out, format);
    // The size comes from the stride table, so the format must be inside it before it is used as
    // an index. With an unknown format or a count of zero or less, only the 12-byte block header
    // is written.
    const size_t bytes = format >= 0 && format < kVertexFormatCount && count > 0
                             ? static_cast<size_t>(count) * kVertexFormats[format].stride
                             : 0;
    const auto* p = static_cast<const uint8_t*>(data);
    if (bytes && p) out.insert(out.end(), p, p + bytes);
}

void AppendIndexBlock(std::vector<uint8_t>& out, const std::vector<uint16_t>& indices) {
    AppendMagic(out, "IB00");
    // This counts indices, not triangles or bytes; each one takes two bytes below, low byte first.
    AppendMeshInt32(out, static_cast<int32_t>(indices.size()));
    AppendMeshInt32(out, 0);
    for (uint16_t i : indices) {
        out.push_back(static_cast<uint8_t>(i));
        out.push_back(static_cast<uint8_t>(i >> 8));
    }
}

// The magic alone tells a reader whether a part table follows: "SM02" goes straight on to the
// vertex block, "SM00" puts the table before it.
std::vector<uint8_t> WriteStaticMeshFile(const enMeshFileGeometry& geometry,
                                         const std::vector<enMeshPart>& parts) {
    std::vector<uint8_t> out;
    if (parts.empty()) {
        AppendMagic(out, "SM02");
    } else {
        AppendMagic(out, "SM00");
        AppendMeshInt32(out, 0);
        AppendMeshInt32(out, static_cast<int32_t>(parts.size()));
        for (const enMeshPart& part : parts) {
            AppendMeshInt32(out, part.values[0]);
            AppendMeshInt32(out, part.values[1]);
            AppendMeshInt32(out, static_cast<int32_t>(part.entryCount()));
            AppendMeshInt32(out, 0);
            // An entry is five integers, so a part with 3 entries writes 15 of them; part.entries
            // must hold at least entryCount() * 5 values.
            for (size_t i = 0; i < part.entryCount() * 5; ++i) AppendMeshInt32(out, part.entries[i]);
        }
    }
    AppendGeometry(out, geometry, geometry.withIndices);
    return out;
}

// The file has no animation count, so a record is written for each of the kAnimationCount slots,
// even when the caller passes fewer; animations beyond that number are dropped. A record opens
// with six integers, 24 bytes, before its frames.
std::vector<uint8_t> WriteFrameAnimatedMeshFile(const std::vector<enFrameFileAnimation>& animations,
                                                const std::vector<uint16_t>& indices) {
    std::vector<uint8_t> out;
    AppendMagic(out, "FM00");
    AppendMeshInt32(out, 0);
    for (int32_t a = 0; a < kAnimationCount; ++a) {
        const enFrameFileAnimation empty;
        // Both arms are const objects of the same type, so the reference binds to one of them
        // without copying its frames.
        const enFrameFileAnimation& animation =
            static_cast<size_t>(a) < animations.size() ? animations[static_cast<size_t>(a)] : empty;
        AppendMeshInt32(out, static_cast<int32_t>(animation.frames.size()));
        for (int32_t v : animation.values) AppendMeshInt32(out, v);
        AppendMeshInt32(out, 0);
        for (const enMeshFileGeometry& frame : animation.frames) {
            AppendMagic(out, "SM02");
            AppendGeometry(out, frame, false);
        }
    }
    // The frames were written without indices, so this single block at the end serves them all.
    AppendIndexBlock(out, indices);
    return out;
}

// The record sizes must match the constants that enRigidSkinnedMesh::read steps by: a header of 16
// + 32 * 12 = 400 bytes, keys of 48 bytes and nodes of 12 + 64 + 64 + 4 = 144 bytes.
std::vector<uint8_t> WriteRigidSkinnedMeshFile(const enSkinFile& file) {
    std::vector<uint8_t> out;
    const int32_t n = static_cast<int32_t>(file.nodes.size());
    AppendMagic(out, "RM00");
    AppendMeshInt32(out, file.secondCount);
    AppendMeshInt32(out, static_cast<int32_t>(file.keys.size()));
    AppendMeshInt32(out, n);
    for (const enAnimationRecord& r : file.animations) {
        AppendMeshInt32(out, r.first);
        AppendMeshInt32(out, r.last);
        AppendMeshInt32(out, r.present);
    }
    // Each key must contribute exactly n records, since the reader finds them by position. A short
    // key is filled up with default ones, and surplus nodes in a key are ignored.
    for (const std::vector<enSkinKey>& key : file.keys) {
        for (int32_t j = 0; j < n; ++j) {
            const enSkinKey k =
                static_cast<size_t>(j) < key.size() ? key[static_cast<size_t>(j)] : enSkinKey{};
            AppendMeshFloat(out, k.rotation.x);
            AppendMeshFloat(out, k.rotation.y);
            AppendMeshFloat(out, k.rotation.z);
            // The reader negates w again, so the rotation comes back as it was given here.
            AppendMeshFloat(out, -k.rotation.w);
            for (int i = 0; i < 4; ++i) AppendMeshFloat(out, 0.0f);
            AppendMeshFloat(out, k.position.x);
            AppendMeshFloat(out, k.position.y);
            AppendMeshFloat(out, k.position.z);
            AppendMeshFloat(out, 0.0f);
        }
    }
    // With 5 nodes, a link of -1 is stored as 5, one past the last index, which the reader's
    // validNode rejects and so takes as the end of the list.
    auto link = [n](int32_t v) { return v < 0 ? n : v; };
    for (const enSkinFileNode& node : file.nodes) {
        AppendMeshInt32(out, link(node.firstChild));
        AppendMeshInt32(out, link(node.nextSibling));
        AppendMeshInt32(out, link(node.parent));
        uint8_t stored[64] = {};
        // At most 63 bytes are copied into the zeroed array, so the stored name always ends with a
        // zero byte.
        std::memcpy(stored, node.name.data(), node.name.size() < 63 ? node.name.size() : 63);
        out.insert(out.end(), stored, stored + sizeof(stored));
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c) AppendMeshFloat(out, node.offset.m[r][c]);
        }
        AppendMeshInt32(out, static_cast<int32_t>(node.type));
    }
    AppendGeometry(out, file.geometry, true);
    return out;
}
