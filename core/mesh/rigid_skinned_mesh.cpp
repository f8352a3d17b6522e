/*
 * Loads a rigid skinned mesh, works out its pose for a moment in an animation, and answers queries
 * on its node tree and triangles. The description is applied first and may supply the animation
 * table; reading the file then fills keys, nodes and buffers. For each pose, the state's time
 * becomes a fractional key, each node blends the two keys around it, and the results are chained
 * from parent to child. The pose goes into the caller's matrices or the mesh's own, and the same
 * matrices can then feed the segment test and the shader matrices. Node links come from the file
 * unchecked, so the tree walks test each link and visit a node once.
 */
#include "core/mesh/rigid_skinned_mesh.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "core/gfx/device_resources.h"
#include "core/gfx/buffers/index_buffer.h"
#include "core/files/ini_resource.h"
#include "core/base/user_data/log.h"
#include "core/mesh/mesh_byte_reader.h"
#include "core/base/result_codes.h"
#include "core/mesh/segment_picking.h"
#include "core/mesh/static_mesh.h"
#include "core/mesh/texture_skin.h"
#include "core/gfx/buffers/vertex_buffer.h"

namespace gfx = plat::gfx;

namespace {

// Copying avoids a misaligned float access, since records may start at any byte of the file.
float FloatAt(const uint8_t* p) {
    float v;
    std::memcpy(&v, p, sizeof(v));
    return v;
}

int32_t Int32At(const uint8_t* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}

}  // namespace

enRigidSkinnedMesh::enRigidSkinnedMesh(enResourceManager& resources) : resources_(resources) {}

// The mesh holds one reference to each of these three objects; the places that replace them drop
// the old one in the same way.
enRigidSkinnedMesh::~enRigidSkinnedMesh() {
    if (vertexBuffer) vertexBuffer->Release();
    if (indexBuffer) indexBuffer->Release();
    if (skin) skin->Release();
    vertexBuffer = nullptr;
    indexBuffer = nullptr;
    skin = nullptr;
}

// Takes the file in order: header, keys, nodes, vertex block, index block. A negative result can
// come after the keys and nodes were already replaced, so a mesh whose read failed should not be
// used.
int32_t enRigidSkinnedMesh::read(const uint8_t* data, size_t size) {
    enMeshByteReader in(data, size);
    if (!in.peekMagic("RM00")) {
        LogError("Rigid skinned mesh refused: wrong magic");
        return E_FAIL;
    }
    // This one check covers the magic, three counts and 32 records of 12 bytes, 400 in all, which
    // is why the results of the header reads below are not tested.
    if (!in.has(kSkinHeaderSize)) {
        LogError("Rigid skinned mesh refused: %zu bytes are too few for its header", size);
        return E_FAIL;
    }
    in.skip(4);
    int32_t second = 0, keysInFile = 0, nodesInFile = 0;
    in.readInt32(&second);
    in.readInt32(&keysInFile);
    in.readInt32(&nodesInFile);
    enAnimationRecord table[kAnimationCount];
    for (enAnimationRecord& r : table) {
        in.readInt32(&r.first);
        in.readInt32(&r.last);
        in.readInt32(&r.present);
    }
    if (keysInFile < 0 || nodesInFile < 0) {
        LogError("Rigid skinned mesh refused: %d keys of %d nodes", static_cast<int>(keysInFile),
                 static_cast<int>(nodesInFile));
        return E_FAIL;
    }
    const uint64_t keyBytes =
        static_cast<uint64_t>(keysInFile) * static_cast<uint64_t>(nodesInFile) * kSkinKeySize;
    const uint64_t nodeBytes = static_cast<uint64_t>(nodesInFile) * kSkinNodeSize;
    if (!in.has(keyBytes) || !in.has(keyBytes + nodeBytes)) {
        LogError("Rigid skinned mesh refused: %d keys of %d nodes but %zu bytes are left",
                 static_cast<int>(keysInFile), static_cast<int>(nodesInFile), in.remaining());
        return E_FAIL;
    }
    const size_t nodeCountInFile = static_cast<size_t>(nodesInFile);
    keys.assign(static_cast<size_t>(keysInFile) * nodeCountInFile, enSkinKey{});
    for (enSkinKey& key : keys) {
        const uint8_t* p = in.current();
        // A key record holds the rotation at bytes 0-15 and the position at 32-43; the bytes
        // between and after are passed over. The sign of w is turned back here, so all later code
        // can use the quaternion directly.
        key.rotation = {FloatAt(p), FloatAt(p + 4), FloatAt(p + 8), -FloatAt(p + 12)};
        key.position = {FloatAt(p + 32), FloatAt(p + 36), FloatAt(p + 40)};
        in.skip(kSkinKeySize);
    }
    nodes.assign(nodeCountInFile, enSkinNode{});
    for (enSkinNode& node : nodes) {
        const uint8_t* p = in.current();
        node.firstChild = Int32At(p);
        node.nextSibling = Int32At(p + 4);
        node.parent = Int32At(p + 8);
        std::memcpy(node.stored, p + 12, sizeof(node.stored));
        for (int r = 0; r < 4; ++r) {
            // The matrix starts after three links (12 bytes) and 64 stored bytes, at 76, and lies
            // row by row: element [1][2] is at 76 + 6 * 4 = 100. It ends at 140, where the type
            // follows.
            for (int c = 0; c < 4; ++c) node.offset.m[r][c] = FloatAt(p + 76 + (r * 4 + c) * 4);
        }
        node.type = static_cast<uint32_t>(Int32At(p + 140));
        in.skip(kSkinNodeSize);
    }
    keyCount = keysInFile;
    // Held to 0..node count, so a count of 9 in a file of 5 nodes becomes 5.
    secondCount = second < 0 ? 0 : (second > nodesInFile ? nodesInFile : second);
    // Relies on loadParameters having run before; its table would otherwise be overwritten here.
    if (!animationsFromDescription) {
        for (int32_t i = 0; i < kAnimationCount; ++i) animations[i] = table[i];
    }
    // Sized to the new node count, and pose_ is pointed at it again because the reassignment may
    // have moved the storage.
    ownPose.assign(nodeCountInFile, gfx::MatrixIdentity());
    pose_ = ownPose.empty() ? nullptr : ownPose.data();

    if (vertexBuffer) vertexBuffer->Release();
    if (indexBuffer) indexBuffer->Release();
    vertexBuffer = nullptr;
    indexBuffer = nullptr;
    const uint8_t* cursor = in.current();
    int32_t result = CreateVertexBufferFromDataResource(resources_, &vertexBuffer, cursor, in.remaining());
    if (result < 0) {
        // Cleared on failure so that the destructor does not release whatever the failed call left
        // there.
        vertexBuffer = nullptr;
        return result;
    }
    // The vertex block's length is known only from how far the cursor moved. The reader is brought
    // level with it, so remaining() gives the right limit for the index block.
    in.skip(static_cast<size_t>(cursor - in.current()));
    cursor = in.current();
    result = CreateIndexBufferFromDataResource(resources_, &indexBuffer, cursor, in.remaining());
    if (result < 0) {
        indexBuffer = nullptr;
        return result;
    }
    return 0;
}

// Replaces the skin even without a description, so skin is set after this call. An "animations"
// section replaces the whole table rather than adding to it, and read then leaves the table alone.
int32_t enRigidSkinnedMesh::loadParameters(enIniFileParser* description) {
    if (skin) skin->Release();
    skin = new enTextureSkin2(resources_);  // owned by its count
    if (!description) return 0;
    skin->readDescription(*description);
    description->reset();
    if (description->findSection("animations", 0) == 0) {
        for (enAnimationRecord& r : animations) r = enAnimationRecord{};
        // Animation 0 exists even if the section lists none: it holds key 0 alone, until an
        // addAnimation numbered 0 replaces it.
        animations[0] = {0, 0, 1};
        animationsFromDescription = true;
        for (int occurrence = 0;; ++occurrence) {
            int32_t number = 0, first = 0, last = 0;
            // The entries are not counted in advance; the first occurrence without a readable
            // number ends the list.
            if (description->getInt(number, "addAnimation", occurrence, 0) < 0) break;
            description->getInt(first, "addAnimation", occurrence, 1);
            description->getInt(last, "addAnimation", occurrence, 2);
            // The table has 32 records; a number outside it would write past them.
            if (number < 0 || number >= kAnimationCount) {
                LogError("Animation %d of [%s] ignored: numbers are 0..31", static_cast<int>(number),
                         name ? name.get() : "");
                continue;
            }
            animations[number] = {first, last, 1};
        }
    }
    description->reset();
    return 0;
}

// Either output pointer may be null. An absent animation and a number outside the table get the
// same answer.
int32_t enRigidSkinnedMesh::getAnimationRange(int32_t animation, float* first, float* last) const {
    if (animation >= 0 && animation < kAnimationCount && animations[animation].present) {
        if (first) *first = static_cast<float>(animations[animation].first);
        if (last) *last = static_cast<float>(animations[animation].last);
        return 1;
    }
    if (first) *first = 1e10f;
    if (last) *last = 1e10f;
    return 0;
}

// Turns state.time into a key between the range's first and last, wrapping or stopping at the end.
// A loops value of 1 means the last pass, 0 repeats without counting, and others count down. For
// keys 10..19 the length is 10: a time worth 12 keys with loops 3 gives key 12, leaves loops at 2
// and takes 10 keys' worth off the time.
float enRigidSkinnedMesh::advanceAnimation(enAnimationState& state) const {
    if (state.animation < 0 || state.animation >= kAnimationCount) return 0.0f;
    const enAnimationRecord& range = animations[state.animation];
    // Both ends belong to the range, hence the + 1. The subtraction is done in double because two
    // extreme 32-bit values could overflow an int.
    const double span = static_cast<double>(range.last) - static_cast<double>(range.first) + 1.0;
    // An animation that ends before it starts stays on its first key.
    if (!(span >= 1.0)) return static_cast<float>(range.first);
    const float length = static_cast<float>(span);
    // Written as a negated comparison so that NaN is caught along with negative times; infinity
    // needs the second test.
    if (!(state.time >= 0.0f) || !std::isfinite(state.time)) state.time = 0.0f;
    float keyTime = state.time / kAnimationKeySeconds;
    if (state.loops == 1) {
        // The last pass stops on the last key, at length - 1, instead of running on to length,
        // where the pose would blend back towards the first key. With keys 10..19, a time worth
        // 9.5 keys returns exactly 19, and half a key's time is left over.
        if (keyTime >= length - 1.0f) {
            state.loops = 0;
            state.time -= (length - 1.0f) * kAnimationKeySeconds;
            keyTime = length - 1.0f;
        }
    } else if (keyTime >= length) {
        // The key wraps over as many lengths as have passed, while time and loops give up only one
        // per call. A time worth 25 keys at length 10 yields offset 5 and leaves 15 for the next
        // call.
        keyTime -= length * std::floor(keyTime / length);
        if (state.loops != 0) --state.loops;
        state.time -= length * kAnimationKeySeconds;
    }
    return static_cast<float>(range.first) + keyTime;
}

// Blends the node's two neighbouring keys and returns entry, then rotation, then translation, in
// row-vector order. The result is still relative to the parent; updatePose multiplies the parent
// in. Without keys, entry passes through unchanged.
gfx::Matrix enRigidSkinnedMesh::nodeMatrix(int32_t node, float key, const enAnimationRecord& range,
                                           const gfx::Matrix& entry) const {
    if (keyCount <= 0) return entry;
    const size_t count = nodes.size();
    const double whole = std::isfinite(key) ? std::trunc(static_cast<double>(key)) : 0.0;
    double next = whole + 1.0;
    // Past the last key the blend partner is the first one, which closes the loop smoothly. In the
    // range 10..19, key 19.25 mixes three quarters of key 19 with a quarter of key 10.
    if (next > static_cast<double>(range.last)) next = static_cast<double>(range.first);
    const float f = std::isfinite(key) ? static_cast<float>(static_cast<double>(key) - whole) : 0.0f;
    // Keys named by a table that does not match the file are held to the keys there are.
    auto clampKey = [this](double k) {
        if (!(k >= 0.0)) return static_cast<size_t>(0);
        if (k >= static_cast<double>(keyCount)) return static_cast<size_t>(keyCount - 1);
        return static_cast<size_t>(k);
    };
    // Keys are stored key by key with one record per node, so key 2 of node 3 in a 5-node mesh is
    // record 2 * 5 + 3 = 13.
    const enSkinKey& a = keys[clampKey(whole) * count + static_cast<size_t>(node)];
    const enSkinKey& b = keys[clampKey(next) * count + static_cast<size_t>(node)];
    const gfx::Quaternion q = gfx::QuaternionSlerp(a.rotation, b.rotation, f);
    const gfx::Vec3 p = a.position + (b.position - a.position) * f;
    return gfx::MatrixMultiply(gfx::MatrixMultiply(entry, gfx::MatrixRotationQuaternion(q)),
                               gfx::MatrixTranslation(p.x, p.y, p.z));
}

// The matrices are input as well as output: what each holds on entry is applied before that node's
// own key. A caller passing its own array must therefore fill it before each call, for instance
// with identities, or the last result feeds into the next.
void enRigidSkinnedMesh::updatePose(enAnimationState& state, gfx::Matrix* matrices) {
    gfx::Matrix* pose = matrices;
    if (!pose) {
        if (ownPose.size() != nodes.size()) ownPose.assign(nodes.size(), gfx::MatrixIdentity());
        for (size_t j = 0; j < nodes.size(); ++j) {
            // Without this reset the previous pose of these nodes would be applied again
            // underneath the new one.
            if (nodes[j].type == 3 || nodes[j].type == 4) ownPose[j] = gfx::MatrixIdentity();
        }
        pose = ownPose.empty() ? nullptr : ownPose.data();
    }
    // currentPose() hands out this pointer, so a caller's array has to stay alive until another
    // pose or read replaces it.
    pose_ = pose;
    const float key = advanceAnimation(state);
    state.key = key;
    currentState = state;
    if (nodes.empty() || !pose) return;
    const enAnimationRecord range = state.animation >= 0 && state.animation < kAnimationCount
                                        ? animations[state.animation]
                                        : enAnimationRecord{};
    // Node 0 is the root and has no parent to multiply by, so its entry matrix places the whole
    // model. Its sibling link is not followed; nodes that cannot be reached through its children
    // keep their entry matrices.
    pose[0] = nodeMatrix(0, key, range, pose[0]);
    // Depth first in child order; each node is posed once, so a file whose links form a cycle
    // ends instead of walking round it.
    std::vector<bool> visited(nodes.size(), false);
    visited[0] = true;
    std::vector<std::pair<int32_t, int32_t>> pending;  // node, the node it was reached from
    pending.emplace_back(nodes[0].firstChild, 0);
    while (!pending.empty()) {
        const auto [c, from] = pending.back();
        pending.pop_back();
        if (!validNode(c) || visited[static_cast<size_t>(c)]) continue;
        visited[static_cast<size_t>(c)] = true;
        const enSkinNode& node = nodes[static_cast<size_t>(c)];
        // The stored parent link wins when it names a node; otherwise the node through which the
        // walk arrived stands in.
        const int32_t parent = validNode(node.parent) ? node.parent : from;
        const gfx::Matrix m = nodeMatrix(c, key, range, pose[c]);
        pose[c] = gfx::MatrixMultiply(m, pose[parent]);
        // The stack returns the last push first, so the child goes on after the sibling and a
        // whole subtree is finished before the next sibling. Siblings share from, while children
        // get c.
        pending.emplace_back(node.nextSibling, from);
        pending.emplace_back(node.firstChild, c);
    }
}

// The start node itself is never reported, even if a link leads back to it, because it is marked
// as visited first. The list is emptied up front, so an invalid start gives 0 and an empty list.
int32_t enRigidSkinnedMesh::findNodes(int32_t start, uint32_t type, std::vector<int32_t>& out) const {
    out.clear();
    if (!validNode(start)) return 0;
    std::vector<bool> visited(nodes.size(), false);
    visited[static_cast<size_t>(start)] = true;
    std::vector<int32_t> pending{nodes[static_cast<size_t>(start)].firstChild};
    while (!pending.empty()) {
        const int32_t c = pending.back();
        pending.pop_back();
        if (!validNode(c) || visited[static_cast<size_t>(c)]) continue;
        visited[static_cast<size_t>(c)] = true;
        const enSkinNode& node = nodes[static_cast<size_t>(c)];
        if (type == kAnyNodeType || node.type == type) out.push_back(c);
        pending.push_back(node.nextSibling);
        // Pushed after the sibling so that it is taken first, which gives the depth-first order.
        pending.push_back(node.firstChild);
    }
    return static_cast<int32_t>(out.size());
}

// Tests against a copy of the positions, so moving them by the pose leaves the vertex buffer
// unchanged. The matrices are used as passed, without the node offsets that getBoneMatrices
// multiplies in.
int32_t enRigidSkinnedMesh::intersectSegment(gfx::Vec3* out, const gfx::Vec3& start, const gfx::Vec3& end,
                                             const gfx::Matrix* matrices) {
    if (!vertexBuffer || !indexBuffer) return 0;
    std::vector<gfx::Vec3> positions = VertexPositions(*vertexBuffer);
    // A vertex must reach at least to byte 36 to hold the node number; with a shorter stride the
    // positions stay as stored.
    if (matrices && vertexBuffer->stride() >= kSkinVertexNodeOffset + 4) {
        uint8_t* bytes = nullptr;
        if (vertexBuffer->lock(&bytes) >= 0 && bytes) {
            const uint32_t stride = vertexBuffer->stride();
            for (size_t i = 0; i < positions.size(); ++i) {
                // Vertices hold the node's first shader register, four per node, so 12.0 means
                // node 3. Rounding absorbs small float errors, and the negated range test below
                // also leaves a vertex with NaN where it is.
                const float slot = std::round(FloatAt(bytes + i * stride + kSkinVertexNodeOffset) / 4.0f);
                if (!(slot >= 0.0f && slot < static_cast<float>(nodes.size()))) continue;
                positions[i] = gfx::Vec3TransformCoord(positions[i], matrices[static_cast<size_t>(slot)]);
            }
            vertexBuffer->unlock(false);
        }
    }
    uint8_t* indices = nullptr;
    if (indexBuffer->lock(&indices) < 0 || !indices) return 0;
    std::vector<uint16_t> list(indexBuffer->getIndexCount());
    // The indices are copied out so the buffer can be unlocked before the triangle test runs.
    if (!list.empty()) std::memcpy(list.data(), indices, list.size() * sizeof(uint16_t));
    indexBuffer->unlock(false);
    return IntersectSegmentTriangles(positions, list.data(), static_cast<uint32_t>(list.size()), start, end,
                                     out)
               ? 1
               : 0;
}

// Both arrays need one matrix per node. The offset comes first, so a vertex goes through its
// node's offset and then through the node's pose.
void enRigidSkinnedMesh::getBoneMatrices(const gfx::Matrix* pose, gfx::Matrix* out) const {
    if (!pose || !out) return;
    for (size_t j = 0; j < nodes.size(); ++j)
        out[j] = gfx::MatrixTranspose(gfx::MatrixMultiply(nodes[j].offset, pose[j]));
}
