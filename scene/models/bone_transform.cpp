/*
 * Implements a model part that is either attached or flying free, which isAttached() decides by
 * comparing its owner with its model. Attached, its placement is read from the model's posed
 * matrices; free, its own local matrix is its world placement. init() ties it to the model and
 * collects the parts below it, and attachToOwner() brings it back from free flight.
 */
#include "scene/models/bone_transform.h"

#include "core/base/engine_time.h"
#include "core/mesh/rigid_skinned_mesh.h"
#include "core/render/renderer.h"
#include "scene/links/scene_view.h"
#include "scene/models/mesh_instance.h"

namespace gfx = plat::gfx;

enBoneTransform::enBoneTransform() {
    typeCode = kClassBone;
    worldLayer = 1;
}

enBoneTransform::~enBoneTransform() {
    descendants.clear();
}

void enBoneTransform::init(int32_t index, enMeshInstance* owningModel) {
    boneIndex = index;
    model = owningModel;
    owner = owningModel;
    descendants.clear();
    if (!owningModel || !owningModel->mesh) return;
    std::vector<int32_t> below;
    owningModel->mesh->findNodes(index, enRigidSkinnedMesh::kAnyNodeType, below);
    descendants.reserve(below.size());
    for (int32_t b : below) {
        // getBoneAt() reads the model's list of parts, so that list must be complete before init()
        // runs.
        if (enBoneTransform* bone = owningModel->getBoneAt(b)) descendants.push_back(bone);
    }
}

bool enBoneTransform::isAttached() const {
    return model && owner == model;
}

uint32_t enBoneTransform::getTag() const {
    // An index outside the mesh, such as the initial 0xFFFF, gives tag 0.
    if (!model || !model->mesh || boneIndex < 0 || boneIndex >= model->mesh->nodeCount()) return 0;
    return model->mesh->nodes[static_cast<size_t>(boneIndex)].type;
}

enTransform* enBoneTransform::attachToOwner(enTransform*) {
    if (owner || !model) return nullptr;
    // Holds the part while the world gives up its references.
    AddRef();
    if (enSceneView* view = GetSceneView()) view->removeTransform(this);
    gfx::Matrix inverse;
    gfx::MatrixInverse(model->getWorldMatrix(), &inverse);
    // The matrix must be worked out before owner is set: once attached, getWorldMatrix() would
    // read the posed bone matrix instead.
    setLocalMatrix(gfx::MatrixMultiply(getWorldMatrix(), inverse));
    owner = model;
    setIgnoreCamera(model->ignoreCamera);
    // The busy count of the scripts running in the part moves onto the model's chain.
    const int32_t busy = busyCount;
    busyCount = 0;
    idleSince = gEngineTime;
    addBusySingle(busy);
    model->addBusy(busy);
    Release();
    return nullptr;
}

gfx::Matrix enBoneTransform::getLocalMatrix() {
    if (!isAttached() || boneIndex < 0 || static_cast<size_t>(boneIndex) >= model->boneMatrices.size())
        return localMatrix;
    return model->boneMatrices[static_cast<size_t>(boneIndex)];
}

gfx::Matrix enBoneTransform::getWorldMatrix() {
    if (!isAttached() || boneIndex < 0 || static_cast<size_t>(boneIndex) >= model->boneMatrices.size())
        return localMatrix;
    return gfx::MatrixMultiply(model->boneMatrices[static_cast<size_t>(boneIndex)], model->getWorldMatrix());
}

enTransform* enBoneTransform::getBone(int32_t tag, int32_t n) {
    int32_t seen = 0;
    for (enBoneTransform* bone : descendants) {
        if (static_cast<int32_t>(bone->getTag()) != tag) continue;
        // n counts matches only: with tags 7, 3, 7, asking for tag 7 and n = 1 gives the third
        // descendant.
        if (seen++ == n) return bone;
    }
    return nullptr;
}

int32_t enBoneTransform::draw() {
    item.primitiveCount = 0;
    if (gRenderer) gRenderer->addToDrawList(&item, false, true);
    return 0;
}
