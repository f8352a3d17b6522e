#pragma once
// The frame shared by the weapon choice and the passengers panel: a left piece, one slot tile
// every 70 pixels and a right piece, 89 pixels high.
#include <cstdint>
#include <vector>

class XWin;
class enComplexSprite;

class XTransportFrame {
public:
    static constexpr const char* kLeftName = "Transport_window_left.dds";
    static constexpr const char* kTileName = "Transport_tile.dds";
    static constexpr const char* kRightName = "Transport_window_right.dds";
    static constexpr int32_t kHeight = 89;
    static constexpr int32_t kSlotWidth = 70;
    // The first tile's place, and the width the two end pieces add to the slots.
    static constexpr int32_t kFirstTileX = 14;
    static constexpr int32_t kTileY = 3;
    static constexpr int32_t kEndsWidth = 28;
    // A slot's button inside the frame: (17 + 70 i, 11).
    static constexpr int32_t kButtonX = 17;
    static constexpr int32_t kButtonY = 11;

    XTransportFrame();
    ~XTransportFrame();
    XTransportFrame(const XTransportFrame&) = delete;
    XTransportFrame& operator=(const XTransportFrame&) = delete;

    // The width of a frame of that many slots.
    static int32_t WidthFor(int32_t slots) { return slots * kSlotWidth + kEndsWidth; }
    // Draws the pieces relative to the window's top-left corner.
    void Draw(XWin& win, int32_t slots);

private:
    enComplexSprite* left_ = nullptr;
    // One sprite per slot: a sprite is drawn once per frame, at the place it was given last.
    std::vector<enComplexSprite*> tiles_;
    enComplexSprite* right_ = nullptr;
};
