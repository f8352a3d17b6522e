/*
 * Plays a frame-animated mesh by putting two of its frames and a blend factor into the render
 * item. Setting a mesh resets the play state, measures the box and fills the item's fixed parts.
 * After that, update advances the time and looks the frames up again, and draw adds matrices, sort
 * distance and shader constants before submitting. Both skip the mesh work when the lowest
 * visibility bit is clear.
 */
#include "scene/effects/geometry/geometry_animated_effect.h"

#include <utility>

#include "core/gfx/buffers/index_buffer.h"
#include "core/gfx/buffers/vertex_buffer.h"
#include "core/mesh/frame_animated_mesh.h"
#include "core/mesh/texture_skin.h"
#include "core/render/renderer.h"
#include "scene/effects/bounding_box.h"
#include "scene/links/view_camera.h"
#include "scene/world/world.h"

namespace gfx = plat::gfx;

enAnimatedGeometryEffect::enAnimatedGeometryEffect() {
    typeCode = kClassAnimatedGeometry;
}

enAnimatedGeometryEffect::~enAnimatedGeometryEffect() {
    if (mesh) std::exchange(mesh, nullptr)->Release();
}

void enAnimatedGeometryEffect::lookUpFrames() {
    if (!mesh) return;
    // The mesh works on a copy of the play state. If the lookup fails, the time, repeat count and
    // frames of the item stay as they were.
    enAnimationState state;
    state.animation = currentAnimation;
    state.time = animationTime;
    state.loops = repeatCount;
    enVertexBuffer* first = nullptr;
    enVertexBuffer* second = nullptr;
    float factor = 0.0f;
    if (mesh->getFramePair(state, &first, &second, &factor) < 0) return;
    // The lookup takes the state by itself and may change it, so time and repeat count are read
    // back for the next frame to continue from.
    animationTime = state.time;
    repeatCount = state.loops;
    item.vertexBuffer = first;
    item.secondVertexBuffer = second;
    item.blendFactor = factor;
    item.secondBlendWeight = 1.0f - factor;
}

void enAnimatedGeometryEffect::setMeshAndBounds(enFrameAnimatedMesh* newMesh) {
    // The new reference is taken before the old one is released, so setting the same mesh again
    // cannot destroy it in between.
    if (newMesh) newMesh->AddRef();
    if (mesh) mesh->Release();
    mesh = newMesh;
    if (localBox) localBox->Release();
    localBox = new enBoundingBox();
    localBox->setOwnerLink(this);
    localBox->setIgnoreCamera(ignoreCamera);
    currentAnimation = 0;
    animationTime = 0.0f;
    repeatCount = kLooping;
    if (!mesh) return;
    // The frames must be looked up before the box is measured, because the bounds come from the
    // item's first vertex buffer. If that is missing or empty, the box shrinks to the origin.
    lookUpFrames();
    gfx::Vec3 low{0, 0, 0}, high{0, 0, 0};
    if (item.vertexBuffer && item.vertexBuffer->vertexCount() > 0) item.vertexBuffer->getBounds(&low, &high);
    localBox->setBox(low, high);
    if (mesh->skin) {
        enTexture* side = nullptr;
        enTexture* damage = nullptr;
        if (mesh->skin->getTexture(&side, &damage, 1, 0) >= 0) {
            item.textures[0] = side;
            item.textures[1] = damage;
        }
    }
    lookUpFrames();
    item.indexBuffer = mesh->indexBuffer;
    setMaterial(mesh->material);
    item.vertexShader = mesh->vertexShader;
    item.primitiveType = gfx::kPtTriangleList;
    item.vertexCount = item.vertexBuffer ? item.vertexBuffer->vertexCount() : 0;
    // A triangle list uses three indices per triangle, so 36 indices give 12 primitives.
    item.primitiveCount = mesh->indexBuffer ? mesh->indexBuffer->getIndexCount() / 3 : 0;
}

uint32_t enAnimatedGeometryEffect::update(float dt) {
    if (visibility & 1) {
        // The animation runs on the world's frame step; dt goes only to the base update. While the
        // visibility bit is clear the time stands still, and playback later resumes from the same
        // point.
        animationTime += WorldFrameStep();
        lookUpFrames();
        nextAnimation();
    }
    return enEffect::update(dt);
}

int32_t enAnimatedGeometryEffect::draw() {
    if (owner) updateVisibility();
    if (visible && (visibility & 1) && mesh) {
        const gfx::Vec3 c = localBox ? localBox->centre : gfx::Vec3{0, 0, 0};
        const gfx::Matrix view = MainSceneCamera().viewMatrix();
        // This is the view-space depth of the box centre: the point as a row vector times the
        // third column of the view matrix, plus that column's translation.
        item.sortDistance = c.x * view.m[0][2] + c.y * view.m[1][2] + c.z * view.m[2][2] + view.m[3][2];
        const gfx::Matrix world = getWorldMatrix();
        item.transforms[2] = gfx::MatrixTranspose(world);
        item.transforms[1] = gfx::MatrixTranspose(computeRenderMatrix(false, false, 0, 0, false));
        item.position = {world.m[3][0], world.m[3][1], world.m[3][2]};
        item.secondBlendWeight = 1.0f - item.blendFactor;
        tweenConstants_[0] = item.blendFactor;
        // The item keeps a pointer to this member array, not a copy, so the effect must stay alive
        // while the item is in use.
        item.extra = tweenConstants_;
        item.extraCount = 4;
        item.primitiveCount = mesh->indexBuffer ? mesh->indexBuffer->getIndexCount() / 3 : 0;
    } else {
        item.primitiveCount = 0;
    }
    // The item is submitted even when nothing of the mesh is to be drawn; the zero primitive count
    // set above keeps its geometry out.
    if (gRenderer) gRenderer->addToDrawList(&item, visible != 0, true);
    return 0;
}
