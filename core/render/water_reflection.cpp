// The water's reflection: the pass that draws the scene as the camera mirrored in the water sees
// it into the 512 x 512 reflection target, the clip that keeps what lies under the water out of
// it, and the reflective branch of the water lists that lays the target over the water surfaces
// through each vertex's place in the mirrored camera's picture.
#include <memory>

#include "core/engine/engine_slots.h"
#include "core/gfx/device.h"
#include "core/gfx/shaders/vertex_shader.h"
#include "core/gfx/textures/surface.h"
#include "core/gfx/textures/texture.h"
#include "core/render/reflection_fingerprint.h"
#include "core/render/renderer.h"

namespace gfx = plat::gfx;

namespace {

constexpr int32_t kReflectiveWaterShader = 13;
constexpr int32_t kReflectiveWaterMaterial = 36;
// Vertex shader registers c20 to c23: object space to the reflection texture.
constexpr uint32_t kReflectionConstant = 20;
// The scene light's direction, which the scene sets as it submits its items.
constexpr uint32_t kLightConstant = 92;

}  // namespace

gfx::Matrix ReflectInWaterPlane(const gfx::Matrix& world, float level) {
    // The reflection in the plane y = level: y becomes 2 level - y.
    gfx::Matrix mirror;
    mirror.m[1][1] = -1.0f;
    mirror.m[3][1] = 2.0f * level;
    gfx::Matrix out = gfx::MatrixMultiply(world, mirror);
    for (int c = 0; c < 3; ++c) out.m[1][c] = -out.m[1][c];
    return out;
}

void enRenderer::setReflectionClip() {
    enRendererView* view = GetRendererView();
    if (!camera || !view) return;
    const gfx::Matrix projection = camera->projectionMatrix();
    gfx::Matrix inverse;
    if (!gfx::MatrixInverse(gfx::MatrixMultiply(camera->viewMatrix(), projection), &inverse)) return;
    const gfx::Plane water = gfx::PlaneNormalize({0.0f, 1.0f, 0.0f, -view->waterLevel()});
    gfx::Vec4 clip = gfx::Vec4Transform({water.a, water.b, water.c, water.d}, gfx::MatrixTranspose(inverse));
    if (clip.w == 0.0f) return;
    if (clip.w > 0.0f) clip = {-clip.x, -clip.y, -clip.z, -clip.w};
    // Clip depth becomes a quarter of the distance above the water: below it is clipped away.
    gfx::Matrix oblique;
    oblique.m[0][2] = clip.x * 0.25f;
    oblique.m[1][2] = clip.y * 0.25f;
    oblique.m[2][2] = clip.z * 0.25f;
    oblique.m[3][2] = clip.w * 0.25f;
    camera->setProjectionMatrix(gfx::MatrixMultiply(projection, oblique));
}

void enRenderer::drawReflection() {
    gfx::Device* d3d = device_.d3dDevice();
    enRendererView* view = GetRendererView();
    if (!d3d || !camera || !view || !view->viewShown() || !reflectiveWater()) return;
    std::shared_ptr<gfx::Surface> savedTarget, savedDepth;
    d3d->renderTarget(&savedTarget);
    d3d->depthStencilSurface(&savedDepth);
    device_.setRenderTarget(reflection_->topSurface(), reflectionDepth_->surface);

    const gfx::Matrix world = camera->worldMatrix();
    camera->setWorldMatrixUnclamped(ReflectInWaterPlane(world, view->waterLevel()));
    const gfx::Matrix projection = camera->projectionMatrix();
    setReflectionClip();
    // The scene submits its mirrored items (and advances its per-frame state) every frame; only
    // drawing them is saved when they would draw what the reflection texture already holds.
    view->drawScene(true);
    const enReflectionPrint now =
        FingerprintReflection(lists_, kDrawListCount, camera->viewMatrix(), camera->projectionMatrix(),
                              device_.cache().vertexConstants[kLightConstant], ShaderEnvironment());
    camera->setProjectionMatrix(projection);
    enFingerprint looks;
    looks.addValue(now.view);
    looks.addValue(shadowsOn_);
    looks.addValue(shadowLevel_);
    looks.addValue(treesShadows);
    const enReflectionPrint print{looks.value(), now.scene};
    // Kept when it would be drawn the same (a picture of held time drawn twice is the same
    // picture), and while the mirrored camera and the light stay, also when only the scene moved,
    // until reflectionRefreshFrames frames have passed since it was drawn: what moves is seen
    // through the water's moving bumps, where a few frames' delay does not show, and the pass
    // costs a calm frame on a software rasterizer a good part of its time.
    const bool sameView = reflectionKept_ && !renderToggle && print.view == reflectionPrint_.view;
    const bool same =
        sameView && (print.scene == reflectionPrint_.scene || reflectionAge_ + 1 < reflectionRefreshFrames);
    if (same) {
        clearDrawLists();
        ++reflectionsReused;
        ++reflectionAge_;
        if (counting_) ++fragmentCounts_.reflectionsKept;
    } else {
        device_.clear();
        flushDrawLists(true);
        reflectionPrint_ = print;
        reflectionKept_ = !renderToggle;
        reflectionAge_ = 0;
    }

    camera->setWorldMatrixUnclamped(world);
    device_.setRenderTarget(savedTarget, savedDepth);
    ++reflectionPasses;
    reflectedThisFrame_ = true;
}

void enRenderer::drawReflectiveWater(int list) {
    for (enRenderItem* item : lists_[list]) {
        enRenderItem copy = *item;
        copy.vertexShader = kReflectiveWaterShader;
        copy.material = kReflectiveWaterMaterial;
        copy.textures[1] = reflection_;
        copy.textures[2] = item->textures[1];
        if (list == 3) copy.textures[3] = item->textures[3];
        // The program's outputs change linearly across a flat surface: its position and
        // coordinates are linear in the vertex, its light has one normal, and its alpha stays 1
        // while the camera looks down on the water.
        if (item->coarseIndexBuffer) {
            copy.indexBuffer = item->coarseIndexBuffer;
            copy.firstIndex = 0;
            copy.primitiveCount = item->coarsePrimitiveCount;
        }
        device_.setItemStates(copy);
        // The item's own space to the reflection texture (rows of the transpose, as the vertex
        // programs read matrices).
        const gfx::Matrix toTexture =
            gfx::MatrixMultiply(gfx::MatrixTranspose(item->transforms[2]), reflectionTextureMatrix);
        device_.setVertexShaderConstant(kReflectionConstant, gfx::MatrixTranspose(toTexture).data(), 4);
        device_.drawItem(copy);
    }
}
