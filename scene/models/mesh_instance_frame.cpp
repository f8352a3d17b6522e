// A unit model's frame work: posing its parts, drawing itself (normal, as a mask clone, projected
// onto the terrain patches), flying apart and standing up again.
#include <cmath>

#include "core/base/random.h"
#include "core/mesh/rigid_skinned_mesh.h"
#include "core/render/renderer.h"
#include "scene/effects/bounding_box.h"
#include "scene/links/view_camera.h"
#include "scene/models/bone_transform.h"
#include "scene/models/mesh_instance.h"
#include "scene/motion/motion_terrain.h"
#include "scene/motion/node_motion.h"
#include "scene/world/world.h"

namespace gfx = plat::gfx;

namespace {

constexpr int32_t kRenderProjected = 1;
constexpr int32_t kRenderMask = 4;

// Without a renderer nothing is submitted, so the drawing methods below still run their matrix
// work but queue no item.
void SubmitModelItem(enRenderItem& item, bool self, bool kids) {
    if (gRenderer) gRenderer->addToDrawList(&item, self, kids);
}

// The node's scale is applied in model space, before its world matrix. Unit scale skips the extra
// multiplication; the exact comparison is enough because a near miss only costs that product.
gfx::Matrix ModelScaledWorld(enTransform& node) {
    const gfx::Matrix world = node.getWorldMatrix();
    const float* s = node.item.scale;
    if (s[0] == 1.0f && s[1] == 1.0f && s[2] == 1.0f) return world;
    return gfx::MatrixMultiply(gfx::MatrixScaling(s[0], s[1], s[2]), world);
}

// The palette of an item from a model's pose: parts on the model move with `attached`, parts
// flying free with `free` (their pose is already in world space).
void FillModelPalette(enRenderItem& target, const enMeshInstance& source, const gfx::Matrix& attached,
                      const gfx::Matrix& free) {
    // The smaller of the two sizes bounds the loop: with a 40-entry palette and 25 skin matrices,
    // entries 25 to 39 keep their old contents.
    const uint32_t count = std::min<uint32_t>(target.paletteCount, static_cast<uint32_t>(source.skinMatrices.size()));
    for (uint32_t i = 0; i < count; ++i) {
        // An index past the last part has no part to ask and takes the `free` matrix.
        const bool onModel = i < source.bones.size() && source.bones[i]->isAttached();
        target.palette[i] = gfx::MatrixTranspose(gfx::MatrixMultiply(source.skinMatrices[i], onModel ? attached : free));
    }
}

}  // namespace

// Builds skinMatrices in three passes: gather the parts' local matrices, let the mesh pose them in
// place, then swap in world matrices for ownerless parts and apply the mesh offsets. The order
// matters, since updatePose takes the local matrices as input and the last pass needs its result.
void enMeshInstance::animateBones(float dt) {
    // Clones stop here with their own matrices untouched; they draw from the owner's skinMatrices
    // through poseSource().
    if (renderMode == kRenderProjected || renderMode == kRenderMask) return;
    for (size_t i = 0; i < bones.size(); ++i) {
        enBoneTransform* bone = bones[i];
        if (bone->boneIndex != enBoneTransform::kNoBone && bone->isAttached()) bone->update(dt);
        boneMatrices[i] = bone->localMatrix;
    }
    // The pose follows the engine clock, not the step the model was given.
    animationTime += WorldFrameStep();
    if (mesh && !boneMatrices.empty()) {
        // Time and remaining loops go in through a local state and are copied back, so whatever
        // updatePose changes in them carries into nextAnimation() and the next frame.
        enAnimationState state;
        state.animation = currentAnimation;
        state.time = animationTime;
        state.loops = repeatCount;
        mesh->updatePose(state, boneMatrices.data());
        animationTime = state.time;
        repeatCount = state.loops;
    }
    for (size_t i = 0; i < bones.size(); ++i) {
        enBoneTransform* bone = bones[i];
        // A part without an owner is placed by its own world matrix, which replaces the animated
        // pose. This must follow updatePose, or the key frames would be applied to a free part.
        if (!bone->owner) boneMatrices[i] = bone->getWorldMatrix();
        const gfx::Matrix offset =
            mesh && i < mesh->nodes.size() ? mesh->nodes[i].offset : gfx::MatrixIdentity();
        skinMatrices[i] = gfx::MatrixMultiply(offset, boneMatrices[i]);
    }
    nextAnimation();
}

// An owner of another type, or none, makes the model its own source, so callers never get null.
enMeshInstance* enMeshInstance::poseSource() {
    auto* source = owner ? dynamic_cast<enMeshInstance*>(owner) : nullptr;
    return source ? source : this;
}

void enMeshInstance::render() {
    if (owner) updateVisibility();
    const bool self = (visibility & 1) != 0;
    const bool kids = (visibility & 2) != 0;
    item.position = getWorldPosition();
    // A hidden model still submits its item with `self` off, so that its children can be drawn
    // when `kids` allows it.
    if (!visible) {
        SubmitModelItem(item, false, kids);
    } else if (!self) {
        if (kids) SubmitModelItem(item, false, true);
    } else if (renderMode == kRenderMask) {
        renderMask();
    } else if (renderMode == kRenderProjected) {
        renderProjected();
    } else {
        renderNormal(kids);
    }
    // The parts' children are drawn by the model itself; a clone going on from here would submit
    // them again.
    if (renderMode == kRenderProjected || renderMode == kRenderMask) return;
    for (enBoneTransform* bone : bones) {
        if (bone->boneIndex != enBoneTransform::kNoBone && bone->isAttached()) {
            // The skinned mesh already draws the part's geometry, so its item goes in empty and
            // serves only to bring in its children.
            bone->item.primitiveCount = 0;
            SubmitModelItem(bone->item, false, kids);
        }
    }
}

void enMeshInstance::renderNormal(bool kids) {
    // The renderer's skinning program takes the palette to world space (its lighting works
    // there) and the view and projection as a matrix of their own.
    const gfx::Matrix viewProjection = ComputeRenderMatrix(*this, true, false, 0, 0, false);
    const gfx::Matrix world = ModelScaledWorld(*this);
    FillModelPalette(item, *this, world, gfx::MatrixIdentity());
    item.matrix = gfx::MatrixTranspose(getWorldMatrix());
    gfx::Matrix rotationOnly = viewProjection;
    // Clearing the translation row and the last column, with 1 in the corner, leaves only the
    // upper 3x3 block, so the inverse in transforms[0] carries directions without any camera
    // offset.
    for (int c = 0; c < 4; ++c) rotationOnly.m[3][c] = 0.0f;
    for (int r = 0; r < 4; ++r) rotationOnly.m[r][3] = 0.0f;
    rotationOnly.m[3][3] = 1.0f;
    gfx::Matrix inverse;
    gfx::MatrixInverse(rotationOnly, &inverse);
    item.transforms[0] = gfx::MatrixTranspose(inverse);
    item.transforms[1] = gfx::MatrixTranspose(viewProjection);
    gfx::MatrixInverse(viewProjection, &inverse);
    item.transforms[2] = gfx::MatrixTranspose(inverse);
    SubmitModelItem(item, true, kids);
}

void enMeshInstance::renderMask() {
    enMeshInstance* source = poseSource();
    const gfx::Matrix viewProjection = ComputeRenderMatrix(*this, true, false, 0, 0, false);
    // Only the pose comes from the source; position, scale and camera are the clone's own.
    FillModelPalette(item, *source, ModelScaledWorld(*this), gfx::MatrixIdentity());
    item.matrix = gfx::MatrixTranspose(getWorldMatrix());
    item.transforms[1] = gfx::MatrixTranspose(viewProjection);
    SubmitModelItem(item, true, false);
}

void enMeshInstance::fillPatchPalette(enRenderItem& target, int32_t column, int32_t row) {
    enMeshInstance* source = poseSource();
    const float a = static_cast<float>(column);
    const float b = static_cast<float>(row);
    // Projected clones take the whole transform in the palette: the patch camera's view and
    // projection are in it, and the program's own matrix stays the identity.
    const gfx::Matrix identityWorld = ComputeRenderMatrix(*this, true, true, a, b, false);
    const gfx::Matrix world = ComputeRenderMatrix(*this, false, true, a, b, false);
    // Attached parts need the model's world matrix as well as the patch camera, while free parts
    // are already in world space and get the camera alone.
    FillModelPalette(target, *source, world, identityWorld);
    target.transforms[1] = gfx::MatrixIdentity();
    target.patchColumn = column;
    target.patchRow = row;
}

// Draws the clone into each patch that a square of half-width d around the model touches. The
// position is first moved to the square's corner at high x and low z, so only the previous column
// and row remain to be tested.
void enMeshInstance::renderProjected() {
    float patchWidth = 0.0f, patchDepth = 0.0f;
    if (!MotionPatchSize(&patchWidth, &patchDepth)) return;
    enMeshInstance* source = poseSource();
    const float d = 2.0f * source->getBBoxSize();
    gfx::Vec3 p = getWorldPosition();
    p.x += d;
    p.z -= d;
    if (!std::isfinite(p.x) || !std::isfinite(p.z)) return;
    const int32_t column = static_cast<int32_t>(p.x / patchWidth);
    // Rows count towards negative z, hence the sign change here and in oz.
    const int32_t row = static_cast<int32_t>(-p.z / patchDepth);
    const float ox = p.x - static_cast<float>(column) * patchWidth;
    const float oz = -p.z - static_cast<float>(row) * patchDepth;
    const gfx::Matrix worldTransposed = gfx::MatrixTranspose(getWorldMatrix());
    fillPatchPalette(item, column, row);
    item.matrix = worldTransposed;
    SubmitModelItem(item, true, false);
    if (!extraItems) return;
    int next = 0;
    auto drawInto = [&](int32_t c, int32_t r) {
        // Each patch needs its own item, because palette, column and row are stored in it. Up to
        // three are used, so extraItems must hold at least three.
        enRenderItem& extra = extraItems[next++];
        fillPatchPalette(extra, c, r);
        extra.matrix = worldTransposed;
        SubmitModelItem(extra, true, false);
    };
    // A model near a patch corner is drawn into up to four patches.
    if (ox < 2.0f * d) drawInto(column - 1, row);
    if (oz < 2.0f * d) drawInto(column, row - 1);
    if (ox < 2.0f * d && oz < 2.0f * d) drawInto(column - 1, row - 1);
}

void enMeshInstance::explodeParts(float radius) {
    // Remainders by zero have no value: radii under 1 scatter within one unit.
    const int32_t n = std::isfinite(radius) && radius >= 1.0f
                          ? (radius < 32768.0f ? static_cast<int32_t>(radius) : 32768)
                          : 1;
    // Centres the scatter: radius 10 gives whole offsets from -5 to 4 on each axis.
    const float half = std::isfinite(radius) ? radius / 2.0f : 0.0f;
    const uint32_t un = static_cast<uint32_t>(n);
    for (enBoneTransform* bone : bones) {
        bone->detachFromOwner();
        const gfx::Vec3 p = bone->getWorldPosition();
        gfx::Vec3 t = p;
        t.x += static_cast<float>(static_cast<uint32_t>(XRand()) % un) - half;
        t.z += static_cast<float>(static_cast<uint32_t>(XRand()) % un) - half;
        // A target less than 5 units away is pushed further along positive x and z: offset (3, -2)
        // has squared length 13, and remainders 4 and 0 turn it into (7, 0).
        if ((t.x - p.x) * (t.x - p.x) + (t.z - p.z) * (t.z - p.z) < 25.0f) {
            t.x += static_cast<float>(static_cast<uint32_t>(XRand()) % un) * 0.5f + 2.0f;
            t.z += static_cast<float>(static_cast<uint32_t>(XRand()) % un) * 0.5f + 2.0f;
        }
        // The height is taken last, at the final x and z, so the part lands on the surface there.
        t.y = MotionSurfaceHeight(t.x, t.z);
        enSceneCommand flight;
        flight.command = kDeathCommand;
        flight.position = t;
        bone->startCommand(flight, false, false);
    }
}

void enMeshInstance::revive() {
    for (enBoneTransform* bone : bones) bone->attachToOwner(this);
    resetBones();
    const gfx::Matrix world = getWorldMatrix();
    // A point ahead along the model's third axis, passed to alignToTerrain as the heading to face.
    const gfx::Vec3 lookAt = getWorldPosition() + gfx::Vec3{world.m[2][0], world.m[2][1], world.m[2][2]};
    // The zero step holds only for the parts; the animation clock still advances by
    // WorldFrameStep().
    animateBones(0.0f);
    alignToTerrain(*this, &lookAt);
}
