#pragma once
// enRigidSkinnedMesh (".rmd"): a model made of a node hierarchy whose vertices each follow one
// node rigidly, animated by key frames of node rotations and positions at 24 keys a second. It
// holds the geometry, the node tree, the keys, a table of up to 32 animations (from the file, or
// from the "animations" section of its description) and a pose buffer of one matrix per node.
// Vertices name their node at byte 32 as a float four times the node index (the node's first
// constant register in the skinning shader).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/mesh/animation_state.h"
#include "core/base/ref_counted.h"
#include "platform/gfx/gfx_math.h"

class enIndexBuffer;
class enIniFileParser;
class enResourceManager;
class enTextureSkin2;
class enVertexBuffer;

struct enAnimationRecord {
    int32_t first = 0;
    int32_t last = 0;
    int32_t present = 0;
};

// One node's rotation and position at one key (the file stores w with its sign inverted; this
// holds the rotation as used).
struct enSkinKey {
    plat::gfx::Quaternion rotation;
    plat::gfx::Vec3 position;
};

struct enSkinNode {
    int32_t firstChild = 0;
    int32_t nextSibling = 0;
    int32_t parent = 0;
    uint8_t stored[64] = {};  // bytes 12-75 of the record, for the scene
    plat::gfx::Matrix offset;
    uint32_t type = 0;
};

constexpr size_t kSkinHeaderSize = 400;
constexpr size_t kSkinKeySize = 48;
constexpr size_t kSkinNodeSize = 144;
constexpr uint32_t kSkinVertexNodeOffset = 32;

class enRigidSkinnedMesh : public enResource {
public:
    static constexpr uint32_t kAnyNodeType = 0xFFFF;

    explicit enRigidSkinnedMesh(enResourceManager& resources);
    ~enRigidSkinnedMesh() override;

    // Reads "RM00"; the file's animation table is taken only when the description defined none.
    int32_t read(const uint8_t* data, size_t size);
    // The skin from the description, and the animations of its "animations" section.
    int32_t loadParameters(enIniFileParser* description);
    int32_t loadParameters() override { return 0; }

    // 1 with the first and last key when the animation is present, else 0 and 1e10 for both.
    int32_t getAnimationRange(int32_t animation, float* first, float* last) const;
    // Advances the loop bookkeeping of the state; returns the key to pose.
    float advanceAnimation(enAnimationState& state) const;
    // Poses every node for the state's time into matrices (at least nodeCount() of them) or,
    // when null, into the mesh's own buffer; stores the key into the state.
    void updatePose(enAnimationState& state, plat::gfx::Matrix* matrices);
    // The descendants of start whose type is type (any with kAnyNodeType), depth first in child
    // order; returns their number.
    int32_t findNodes(int32_t start, uint32_t type, std::vector<int32_t>& out) const;
    // As the static mesh's; with matrices (one per node), each vertex first moves by the matrix
    // of its node.
    int32_t intersectSegment(plat::gfx::Vec3* out, const plat::gfx::Vec3& start, const plat::gfx::Vec3& end,
                             const plat::gfx::Matrix* matrices);
    // What the skinning shader takes per node: offset x pose, transposed into constant rows.
    void getBoneMatrices(const plat::gfx::Matrix* pose, plat::gfx::Matrix* out) const;

    int32_t nodeCount() const { return static_cast<int32_t>(nodes.size()); }
    const plat::gfx::Matrix* currentPose() const { return pose_; }

    enResource* clone() override { return nullptr; }
    int32_t deleteDeviceObjects() override { return 0; }
    int32_t createDeviceObjects() override { return 0; }
    int32_t invalidateDeviceObjects() override { return 0; }
    int32_t restoreDeviceObjects() override { return 0; }

    enVertexBuffer* vertexBuffer = nullptr;
    enIndexBuffer* indexBuffer = nullptr;
    enTextureSkin2* skin = nullptr;
    enAnimationRecord animations[kAnimationCount];
    int32_t keyCount = 0;
    std::vector<enSkinKey> keys;  // key by key, one per node
    int32_t secondCount = 0;
    std::vector<enSkinNode> nodes;
    std::vector<plat::gfx::Matrix> ownPose;
    enAnimationState currentState;
    // Set when the description's "animations" section replaced the file's table.
    bool animationsFromDescription = false;

private:
    plat::gfx::Matrix nodeMatrix(int32_t node, float key, const enAnimationRecord& range,
                                 const plat::gfx::Matrix& entry) const;
    bool validNode(int32_t node) const { return node >= 0 && node < nodeCount(); }

    enResourceManager& resources_;
    plat::gfx::Matrix* pose_ = nullptr;
};
