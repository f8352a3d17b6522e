#pragma once
// XTiledWin: the nine-piece skinned frame behind most panels and dialogs. Corners are drawn at
// their own size, edges and centre stretched (and so repeated) between them. The pieces of a
// style are the textures "Tiled_window_%d.dds" numbered from the style's first texture, in
// row-major order: 0 top-left, 1 top edge, 2 top-right, 3 left edge, 4 centre, 5 right edge,
// 6 bottom-left, 7 bottom edge, 8 bottom-right.
#include <array>
#include <cstdint>
#include <string>

#include "ui/win.h"

// One skin style: the widths and heights of its nine pieces and the number of its first texture.
struct XTiledSkin {
    int32_t w[9];
    int32_t h[9];
    int32_t firstTexture;
};

constexpr int32_t kTiledSkinCount = 9;
extern const XTiledSkin kTiledSkins[kTiledSkinCount];

// Whether a style has a centre piece (styles 0 and 8 are see-through in the middle).
bool TiledSkinHasCentre(int32_t style);
// The texture name of a piece of a style.
std::string TiledPieceName(int32_t style, int32_t piece);

class XTiledWin : public XWin {
public:
    // Name that shifts the frame 4 pixels right (frames drawn over a picture's own border).
    static constexpr const char* kNoBackgroundName = "NO_BG";

    // A style outside 0..8 is drawn with style 0.
    XTiledWin(int32_t width, int32_t height, int32_t style);
    ~XTiledWin() override;

    // Stores the frame's size and whether its middle strips show; the window's rectangle is left
    // as it is (callers resizing a frame set that themselves).
    void SetSize(int32_t width, int32_t height) override;
    // The frame's stored size (the rectangle's, through XWin, may differ after SetSize).
    int32_t GetWidth() const { return width_; }
    int32_t GetHeight() const { return height_; }
    int32_t GetStyle() const { return style_; }
    bool HasAcross() const { return hasAcross_ != 0; }
    bool HasDown() const { return hasDown_ != 0; }
    enComplexSprite* Piece(int i) const { return pieces_[static_cast<size_t>(i)]; }

    void Draw() override;

private:
    std::array<enComplexSprite*, 9> pieces_{};
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t style_ = 0;
    int32_t hasAcross_ = 0;
    int32_t hasDown_ = 0;
};
