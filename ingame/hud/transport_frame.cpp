/*
 * Draws a frame of variable width from a left end, one tile per slot and a right end.
 */
#include "ingame/hud/transport_frame.h"

#include "core/render/complex_sprite.h"
#include "ui/load_sprite.h"
#include "ui/win.h"

namespace {

void ReleaseFramePiece(enComplexSprite*& sprite) {
    if (sprite) sprite->Release();
    sprite = nullptr;
}

}  // namespace

XTransportFrame::XTransportFrame()
    : left_(LoadSprite(kLeftName)), tile_(LoadSprite(kTileName)), right_(LoadSprite(kRightName)) {}

XTransportFrame::~XTransportFrame() {
    ReleaseFramePiece(left_);
    ReleaseFramePiece(tile_);
    ReleaseFramePiece(right_);
}

void XTransportFrame::Draw(XWin& win, int32_t slots) const {
    win.DrawSpriteAt(0, 0, left_);
    for (int32_t i = 0; i < slots; ++i) win.DrawSpriteAt(kFirstTileX + kSlotWidth * i, kTileY, tile_);
    // The right end follows the last tile: three slots put it three slot widths after kFirstTileX,
    // no slots at kFirstTileX itself.
    win.DrawSpriteAt(kFirstTileX + kSlotWidth * slots, 0, right_);
}
