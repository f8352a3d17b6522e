#pragma once
// enBoneTransform: the node of one part (mesh bone) of a unit model. While attached its owner is
// its model and its placement is the model's posed bone matrix: the bone's own local matrix is
// an extra turn applied before the animation (turrets, barrels), and effects hung on the bone
// follow the part. After the model explodes the bone flies free in the world on its own local
// matrix; revival attaches it again. Bones are not in their model's child list: the model
// forwards the node operations to them itself.
#include <cstdint>
#include <vector>

#include "scene/effect.h"

class enMeshInstance;

class enBoneTransform : public enEffect {
public:
    static constexpr int32_t kNoBone = 0xFFFF;

    enBoneTransform();
    ~enBoneTransform() override;

    // Bone index, owner and model; the descendants are every bone below it, depth first.
    void init(int32_t boneIndex, enMeshInstance* model);

    // Always back to its model, whatever the argument; keeps the part's world placement.
    enTransform* attachToOwner(enTransform* newOwner) override;
    plat::gfx::Matrix getLocalMatrix() override;
    plat::gfx::Matrix getWorldMatrix() override;
    // The n-th descendant (from 0) whose mesh tag is the tag, or null.
    enTransform* getBone(int32_t tag, int32_t n) override;
    int32_t prepareRender() override { return 0; }
    // Only the bone's effects are drawn.
    int32_t draw() override;

    // The mesh tag of the bone's index (0 without a mesh bone).
    uint32_t getTag() const;
    bool isAttached() const;

    int32_t boneIndex = kNoBone;
    std::vector<enBoneTransform*> descendants;
    enMeshInstance* model = nullptr;  // not counted: the model holds the bone
};
