/*
 * Draws a frame that stretches to a slot count from a left piece, repeated tiles and a right
 * piece. Tiles are loaded when first needed and kept for later draws until the destructor releases
 * them.
 */
#include "ingame/hud/combat/transport_frame.h"

#include "core/render/complex_sprite.h"
#include "ui/looks/load_sprite.h"
#include "ui/win.h"

namespace {

void ReleaseFramePiece(enComplexSprite*& sprite) {
    if (sprite) sprite->Release();
    sprite = nullptr;
}

}  // namespace

XTransportFrame::XTransportFrame()
    : left_(LoadSprite(kLeftName)), right_(LoadSprite(kRightName)) {}

XTransportFrame::~XTransportFrame() {
    ReleaseFramePiece(left_);
    for (enComplexSprite*& tile : tiles_) ReleaseFramePiece(tile);
    ReleaseFramePiece(right_);
}

void XTransportFrame::Draw(XWin& win, int32_t slots) {
    win.DrawSpriteAt(0, 0, left_);
    while (static_cast<int32_t>(tiles_.size()) < slots) tiles_.push_back(LoadSprite(kTileName));
    for (int32_t i = 0; i < slots; ++i) win.DrawSpriteAt(kFirstTileX + kSlotWidth * i, kTileY, tiles_[static_cast<size_t>(i)]);
    // For 3 slots this is x = 14 + 70 * 3 = 224.
    win.DrawSpriteAt(kFirstTileX + kSlotWidth * slots, 0, right_);
}
