#pragma once
// XBallonBox: the speech balloon of scripted scenes and of the in-game screen's prompt: a tiled
// frame (style 1 skin) with a wrapped text, optionally the icon of a unit type, and an arrow
// pointing left or right. The balloon's rectangle is the frame's, from its own top-left corner;
// the frame stands 20 pixels right of it so that the left arrow fits.
#include <cstdint>
#include <string>

#include "ui/win.h"

class enComplexSprite;
class XTextCtrlEx;
class XTiledWin;

class XBallonBox : public XWin {
public:
    static constexpr const char* kLeftArrowName = "Mob_arrow_left.dds";
    static constexpr const char* kRightArrowName = "Mob_arrow_right.dds";
    static constexpr uint32_t kTextColor = 0x67A3D4;
    // Styles.
    static constexpr int32_t kArrowLeft = 1;
    static constexpr int32_t kArrowRight = 2;
    static constexpr int32_t kLarge = 8;
    static constexpr int32_t kWideText = 0x20;
    // Unit types 0..42 have icons; 43 stands for no picture.
    static constexpr int32_t kNoPicture = 43;
    static constexpr int32_t kFrameOffset = 20;

    XBallonBox(const std::wstring& text, int32_t style, int32_t unitType);
    ~XBallonBox() override;

    // The frame and the text, then the arrow of the style and the picture.
    void Draw() override;

    // A unit type outside 0..42 becomes kNoPicture.
    static int32_t PictureType(int32_t unitType);

    int32_t GetStyle() const { return style; }
    int32_t GetContentHeight() const { return contentHeight; }
    bool HasPicture() const { return picture != nullptr; }
    XTiledWin* GetFrame() const { return frame_; }
    XTextCtrlEx* GetTextCtrl() const { return text_; }
    // The text as it is shown (leading breaks dropped).
    const std::wstring& GetText() const { return shownText_; }

    enComplexSprite* leftArrow = nullptr;
    enComplexSprite* rightArrow = nullptr;
    enComplexSprite* picture = nullptr;
    int32_t contentHeight = 0;
    int32_t style = 0;

private:
    XTiledWin* frame_ = nullptr;   // a child
    XTextCtrlEx* text_ = nullptr;  // a child of the frame
    std::wstring shownText_;
};

// The text a balloon shows for an 8-bit text or key: the text table's text of a known key, else
// the value widened character by character.
std::wstring BalloonText(const char* textOrKey);
