/*
 * Helpers that fill and submit the render items of geometry effects. One binds a texture to a
 * stage and derives the texture transform from it. The other draws an effect in the terrain patch
 * cell it falls in and again for each neighbouring cell its reach crosses into, using up to three
 * extra items that the effect owns. Those repeats share the main item's geometry and differ in
 * patch cell and render matrix.
 */
#include "scene/effects/geometry/geometry_drawing.h"

#include <cmath>
#include <memory>

#include "core/gfx/textures/texture.h"
#include "core/render/renderer.h"
#include "scene/effect.h"
#include "scene/effects/geometry/geometry_terrain.h"

namespace gfx = plat::gfx;

void BindItemTexture(enRenderItem& item, int32_t stage, enTexture* texture, float time) {
    if (stage < 0 || stage >= enRenderItem::kStageCount) return;
    enSceneMaterial material;
    // The temporary material is addressed through slots 0 to 3, so a higher stage borrows slot 0;
    // the result still goes to the item's own stage.
    const int slot = stage < 4 ? stage : 0;
    if (texture) {
        texture->bindToMaterial(material, slot, time);
        // When binding fills no texture in the slot, the texture itself is used. A null texture
        // skips this block and leaves the stage's earlier texture in place.
        item.textures[stage] = material.textures[slot] ? material.textures[slot] : texture;
    }
    if (stage == 0) {
        // The transform holds scale and offset for the first axis, then for the second. Scales
        // multiply and offsets add: a material scale of 2 with an item scale of 0.5 gives 1.
        item.textureTransform[0] = material.scale[0][0] * item.textureScales[0];
        item.textureTransform[1] = material.offset[0][0] + item.textureOffsets[0];
        item.textureTransform[2] = material.scale[0][1] * item.textureScales[4];
        item.textureTransform[3] = material.offset[0][1] + item.textureOffsets[4];
    }
}

enRenderItem* ExtraItems(enEffect& effect) {
    // Made on first use and kept with the effect, because the draw list is handed pointers to
    // these items. Three are enough for the side, the row and the diagonal neighbour.
    if (!effect.extraItems) effect.extraItems = std::make_unique<enRenderItem[]>(3);
    return effect.extraItems.get();
}

void DrawWrapped(enEffect& effect, const enWrappedDrawing& how) {
    enRenderItem& main = effect.item;
    const gfx::Vec3 p = effect.getWorldPosition();
    const float reach = how.reach;
    float w = 0.0f, d = 0.0f;
    const bool cells = GeometryPatchCell(&w, &d);
    // The cell is chosen by the corner at x + reach and z - reach, with rows counted towards
    // negative z. For x 95, reach 10 and width 100, 105 / 100 truncates to column 1.
    const int32_t k = cells ? static_cast<int32_t>((p.x + reach) / w) : 0;
    const int32_t j = cells ? static_cast<int32_t>(-(p.z - reach) / d) : 0;
    main.patchColumn = k;
    main.patchRow = j;
    const bool drape = effect.drape != 0;
    main.transforms[1] = gfx::MatrixTranspose(
        effect.computeRenderMatrix(false, true, static_cast<float>(k), static_cast<float>(j), drape));
    // The hook runs after the patch cell and matrix are set but before submission, so its changes
    // to fields copied below also reach the extra items.
    if (how.beforeMain) how.beforeMain(effect);
    if (gRenderer) gRenderer->addToDrawList(&main, how.mainAdd, how.mainChildren);
    if (!cells) return;

    const float dx = (p.x + reach) - w * static_cast<float>(k);
    const float dz = -(p.z - reach) - d * static_cast<float>(j);
    // dx is how far the corner lies inside its cell, and the effect spans 2 x reach back from
    // there. Continuing the example, dx is 5 and 20 > 5, so column 0 is drawn too. Only the
    // adjacent cell is added, so a span wider than a cell is not fully covered.
    const bool left = 2.0f * reach > dx;
    const bool up = 2.0f * reach > dz;
    int32_t areas[3][2];
    int count = 0;
    auto push = [&](int32_t a, int32_t b) {
        areas[count][0] = a;
        areas[count][1] = b;
        ++count;
    };
    if (left) push(k - 1, j);
    if (up) push(k, j - 1);
    // The diagonal cell is touched only when both borders are crossed.
    if (left && up) push(k - 1, j - 1);
    if (count == 0) return;
    enRenderItem* extras = ExtraItems(effect);
    for (int i = 0; i < count; ++i) {
        enRenderItem& extra = extras[i];
        // The extra item draws the same geometry with its own matrices.
        extra.textures[0] = main.textures[0];
        extra.textures[1] = main.textures[1];
        extra.vertexBuffer = main.vertexBuffer;
        extra.secondVertexBuffer = main.secondVertexBuffer;
        extra.indexBuffer = main.indexBuffer;
        extra.material = main.material;
        extra.vertexShader = main.vertexShader;
        extra.pixelShader = main.pixelShader;
        extra.primitiveType = main.primitiveType;
        extra.firstVertex = main.firstVertex;
        extra.vertexCount = main.vertexCount;
        extra.firstIndex = main.firstIndex;
        extra.primitiveCount = main.primitiveCount;
        extra.position = main.position;
        extra.patchColumn = areas[i][0];
        extra.patchRow = areas[i][1];
        // Extra items persist between draws, so with this flag off they keep the material colours
        // they already held.
        if (how.copyMaterialColours) extra.d3dMaterial = main.d3dMaterial;
        if (how.copyTextureFrame) {
            for (int s = 0; s < 8; ++s) {
                extra.textureOffsets[s] = main.textureOffsets[s];
                extra.textureScales[s] = main.textureScales[s];
            }
            for (int s = 0; s < 4; ++s) extra.textureTransform[s] = main.textureTransform[s];
        }
        // Each repeat needs its own matrix for its patch cell; the second index's matrix, by
        // contrast, is shared with the main item.
        extra.transforms[1] = gfx::MatrixTranspose(effect.computeRenderMatrix(
            false, true, static_cast<float>(areas[i][0]), static_cast<float>(areas[i][1]), drape));
        extra.transforms[2] = main.transforms[2];
        if (gRenderer) gRenderer->addToDrawList(&extra, how.extraAdd, how.extraChildren);
    }
}
