#pragma once
// Drawing steps shared by the geometry and sprite effects: binding a texture (an atlas or frame
// list shows the frame of the time) into a stage of a render item, and the wrapped drawing of an
// effect that stands near a patch border, which is drawn again for the neighbouring areas so that
// the patch camera's pictures show it whole.
#include <cstdint>

#include "core/gfx/render_item.h"

class enEffect;
class enTexture;

// The stage's texture at its frame of the time; for stage 0 the vertex programs' texture
// transform becomes the frame's scale and offset plus the item's own stage-0 offsets (the
// effect's scrolling). A null texture leaves the stage's texture as it is (an effect without a
// skin draws with what its creator put there, or with its material alone).
void BindItemTexture(enRenderItem& item, int32_t stage, enTexture* texture, float time);

// The three extra items of an effect drawn more than once, made on first use.
enRenderItem* ExtraItems(enEffect& effect);

struct enWrappedDrawing {
    // The reach of the effect around its position (its cell is found from position + reach).
    float reach = 0.0f;
    // List flags of the main item and of the extra items.
    bool mainAdd = true;
    bool mainChildren = false;
    bool extraAdd = true;
    bool extraChildren = false;
    // Sprites copy the main item's texture offsets and scales into the extras; geometry its
    // material colours.
    bool copyTextureFrame = false;
    bool copyMaterialColours = true;
    // Before the main item is listed (the sprite binds its texture here).
    void (*beforeMain)(enEffect& effect) = nullptr;
};

// Lists the main item for the cell (K, J) that holds position + reach and, when the reach
// crosses the cell's left or upper border, extra items for (K - 1, J), (K, J - 1) and
// (K - 1, J - 1), in that order. K and J are stored in the item's patch column and row. Without a
// terrain map the main item alone is listed for area (0, 0).
void DrawWrapped(enEffect& effect, const enWrappedDrawing& how);
