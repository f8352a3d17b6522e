/*
 * Gives every effect its two boxes and keeps its render items, world layer and render matrix
 * consistent. The matrix code is a free function over any node, so that boxes can share it with
 * effects.
 */
#include "scene/effect.h"

#include <utility>

#include "scene/effects/bounding_box.h"
#include "scene/links/scene_view.h"
#include "scene/links/view_camera.h"

namespace gfx = plat::gfx;

enEffect::enEffect() {
    localBox = new enBoundingBox();
    // Only the local box is linked to the effect. The aggregate box has no owner, so
    // fitWorldCornersOfTwo leaves its result in world space.
    localBox->setOwnerLink(this);
    localBox->setBox({0, 0, 0}, {0, 0, 0});
    aggregateBox = new enBoundingBox();
    aggregateBox->setBox({0, 0, 0}, {0, 0, 0});
}

enEffect::~enEffect() {
    if (localBox) std::exchange(localBox, nullptr)->Release();
    if (aggregateBox) std::exchange(aggregateBox, nullptr)->Release();
}

void enEffect::setMaterial(int32_t number) {
    item.material = number;
    if (extraItems) {
        // The extra items, when present, are an array of three and must follow the main item.
        for (int i = 0; i < 3; ++i) extraItems[i].material = number;
    }
}

void enEffect::setMaterialColors(const gfx::Material& material) {
    item.d3dMaterial = material;
    if (extraItems) {
        for (int i = 0; i < 3; ++i) extraItems[i].d3dMaterial = material;
    }
}

void enEffect::setWorldLayer(int32_t layer) {
    worldLayer = layer;
    if (!worldCell) return;
    enSceneView* view = GetSceneView();
    if (!view) return;
    // Holds the effect alive in case the cell had the last reference when it lets go.
    AddRef();
    view->removeFromCell(this);
    view->addTransform(this);
    Release();
}

gfx::Matrix enEffect::computeRenderMatrix(bool identityBase, bool secondCamera, float a, float b,
                                          bool resetRotation) {
    return ComputeRenderMatrix(*this, identityBase, secondCamera, a, b, resetRotation);
}

gfx::Matrix ComputeRenderMatrix(enTransform& node, bool identityBase, bool secondCamera, float a, float b,
                                bool resetRotation) {
    gfx::Matrix out = identityBase ? gfx::Matrix{} : node.getWorldMatrix();
    // Resets the 3x3 part alone; the translation in row 3 stays.
    if (resetRotation) {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) out.m[r][c] = r == c ? 1.0f : 0.0f;
    }
    const float* s = node.item.scale;
    // Multiplied from the left, the scale acts first, along the node's own axes. It comes after
    // the reset, which would otherwise wipe it out.
    if (s[0] != 1.0f || s[1] != 1.0f || s[2] != 1.0f)
        out = gfx::MatrixMultiply(gfx::MatrixScaling(s[0], s[1], s[2]), out);
    enViewCamera* camera = &MainSceneCamera();
    if (secondCamera) {
        camera = &SecondSceneCamera();
        // The camera must be aimed before its matrices are read below.
        camera->pointAtArea(a, b);
        if (node.owner) out.m[3][1] -= node.owner->getWorldPosition().y;
    }
    if (!node.ignoreCamera) out = gfx::MatrixMultiply(out, camera->viewMatrix());
    return gfx::MatrixMultiply(out, camera->projectionMatrix());
}
