/*
 * Draws a skinned frame from up to nine sprites chosen by style. The constructor loads the pieces,
 * SetSize stores the frame's size and works out from the skin table which middle strips show, and
 * Draw places the pieces from both. Draw takes only the position from rect; its extent comes from
 * the stored size, so a change of rect alone does not resize the frame.
 */
#include "ui/looks/tiled_win.h"

#include <cstdio>

#include "core/render/complex_sprite.h"
#include "ui/draw_target.h"
#include "ui/looks/load_sprite.h"

// Widths repeat per column and heights per row.
const XTiledSkin kTiledSkins[kTiledSkinCount] = {
    {{113, 8, 113, 113, 8, 113, 113, 8, 113}, {64, 64, 64, 8, 8, 8, 60, 60, 60}, 10},
    {{113, 8, 113, 113, 8, 113, 113, 8, 113}, {64, 64, 64, 8, 8, 8, 60, 60, 60}, 1},
    {{32, 8, 32, 32, 8, 32, 32, 8, 32}, {32, 32, 32, 8, 8, 8, 32, 32, 32}, 20},
    {{16, 4, 16, 16, 4, 16, 16, 4, 16}, {16, 16, 16, 4, 4, 4, 16, 16, 16}, 30},
    {{8, 4, 8, 8, 4, 8, 8, 4, 8}, {8, 8, 8, 4, 4, 4, 8, 8, 8}, 40},
    {{2, 2, 2, 2, 2, 2, 2, 2, 2}, {2, 2, 2, 2, 2, 2, 2, 2, 2}, 50},
    {{16, 2, 16, 16, 2, 16, 16, 2, 16}, {16, 16, 16, 2, 2, 2, 16, 16, 16}, 60},
    {{16, 16, 16, 16, 16, 16, 16, 16, 16}, {8, 8, 8, 8, 8, 8, 16, 16, 16}, 70},
    {{113, 8, 113, 113, 8, 113, 113, 8, 113}, {64, 64, 64, 8, 8, 8, 60, 60, 60}, 80},
};

namespace {

// The constructor stores only the result of this, so kTiledSkins[style_] needs no further range
// check.
int32_t ValidStyle(int32_t style) {
    return style >= 0 && style < kTiledSkinCount ? style : 0;
}

// 0 when the middle would be between 0 and one tile short of nothing, else 1.
int32_t MiddleShows(int32_t size, int32_t before, int32_t after, int32_t tile) {
    // With corners of 113 and a tile of 8, a width of 226 leaves 0 tiles and 220 leaves -0.75,
    // both hidden; 1065 leaves about 104.9 and shows. A tile of 0 counts as no tiles, which avoids
    // the division.
    const double tiles = tile != 0 ? static_cast<double>(size - before - after) / tile : 0.0;
    return tiles > -1.0 && tiles <= 0.0 ? 0 : 1;
}

}  // namespace

// Tests the number as given, without the fallback to style 0; the constructor passes its validated
// style_.
bool TiledSkinHasCentre(int32_t style) {
    return style != 0 && style != 8;
}

std::string TiledPieceName(int32_t style, int32_t piece) {
    char name[32];
    // Style 2 starts at 20, so its centre, piece 4, is "Tiled_window_24.dds".
    std::snprintf(name, sizeof name, "Tiled_window_%d.dds",
                  kTiledSkins[ValidStyle(style)].firstTexture + piece);
    return name;
}

XTiledWin::XTiledWin(int32_t width, int32_t height, int32_t style) : style_(ValidStyle(style)) {
    for (int32_t i = 0; i < 9; ++i) {
        // The centre of a see-through style is never loaded, so it can never be drawn.
        if (i == 4 && !TiledSkinHasCentre(style_)) continue;
        pieces_[static_cast<size_t>(i)] = LoadSprite(TiledPieceName(style_, i));
    }
    XTiledWin::SetSize(width, height);
    // The override above stores only the frame's size, so the window's rectangle is set separately
    // here.
    XWin::SetSize(width, height);
}

XTiledWin::~XTiledWin() {
    for (enComplexSprite*& piece : pieces_) {
        if (piece) piece->Release();
        piece = nullptr;
    }
}

void XTiledWin::SetSize(int32_t width, int32_t height) {
    const XTiledSkin& skin = kTiledSkins[style_];
    width_ = width;
    height_ = height;
    // The top row stands for all rows and the left column for all columns, which holds because the
    // table repeats widths per column and heights per row.
    hasAcross_ = MiddleShows(width, skin.w[0], skin.w[2], skin.w[1]);
    hasDown_ = MiddleShows(height, skin.h[0], skin.h[6], skin.h[3]);
}

void XTiledWin::Draw() {
    const XTiledSkin& s = kTiledSkins[style_];
    const float L = static_cast<float>(rect.left + (name == kNoBackgroundName ? 4 : 0));
    const float T = static_cast<float>(rect.top);
    const float W = static_cast<float>(width_), H = static_cast<float>(height_);
    auto w = [&](int i) { return static_cast<float>(s.w[i]); };
    auto h = [&](int i) { return static_cast<float>(s.h[i]); };
    auto piece = [&](int i) { return pieces_[static_cast<size_t>(i)]; };

    DrawSprite(piece(0), L, T);
    DrawSprite(piece(6), L, T + H - h(6));
    if (hasAcross_) {
        // The strips fill the gap between the corners: at width 1065 in style 0 the top edge runs
        // from 113 to 952.
        StretchSprite(piece(1), L + w(0), T, L + W - w(2), T + h(0));
        StretchSprite(piece(7), L + w(6), T + H - h(6), L + W - w(8), T + H);
    }
    DrawSprite(piece(2), L + W - w(2), T);
    DrawSprite(piece(8), L + W - w(8), T + H - h(8));
    if (hasDown_) {
        StretchSprite(piece(3), L, T + h(0), L + w(3), T + H - h(6));
        StretchSprite(piece(5), L + W - w(5), T + h(2), L + W, T + H - h(8));
    }
    // The centre is null for the see-through styles, whose piece 4 the constructor skips.
    if (piece(4) && (hasAcross_ || hasDown_))
        StretchSprite(piece(4), L + w(3), T + h(1), L + W - w(5), T + H - h(8));
    XWin::Draw();
}
