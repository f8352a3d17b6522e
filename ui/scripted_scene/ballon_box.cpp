/*
 * Builds a speech balloon from a tiled frame, a wrapped text and optional sprites, and draws it.
 * The constructor does the whole layout once: it measures the text with a temporary control,
 * derives the frame's height from the result and places the children. Draw then adds the arrow and
 * the picture to what the base window draws. BalloonText prepares the wide text that the
 * constructor takes from a script's 8-bit argument.
 */
#include "ui/scripted_scene/ballon_box.h"

#include <algorithm>

#include "core/base/texts/text_table.h"
#include "core/render/complex_sprite.h"
#include "model/units/unit_desc.h"
#include "ui/controls/buttons/check_box.h"
#include "ui/controls/text/text_ctrl_ex.h"
#include "ui/draw_target.h"
#include "ui/looks/load_sprite.h"
#include "ui/looks/tiled_win.h"
#include "ui/looks/ui_fonts.h"

namespace {

constexpr int32_t kBalloonSkin = 1;
constexpr const wchar_t* kBalloonLineBreak = L"[br]";
constexpr size_t kBalloonLineBreakLength = 4;
constexpr uint32_t kCentredBlock = kTextCentreBlock;

// The style without its wide-text bit: 1 left arrow, 2 right arrow, 8 large.
int32_t ShapeOf(int32_t style) {
    return style & ~XBallonBox::kWideText;
}

// Skips four characters for each leading break, so "[br][br]Hi" gives "Hi". At the end of the text
// the rest is empty and differs from the break, so the position never passes the text's length and
// substr cannot throw.
std::wstring WithoutLeadingBreaks(const std::wstring& text) {
    size_t at = 0;
    while (text.compare(at, kBalloonLineBreakLength, kBalloonLineBreak) == 0) at += kBalloonLineBreakLength;
    return text.substr(at);
}

}  // namespace

std::wstring BalloonText(const char* textOrKey) {
    if (!textOrKey) return {};
    if (GetTextNarrow(textOrKey)) return GetText(textOrKey);
    std::wstring widened;
    // Through unsigned char, because plain char may be signed: the byte 0xE9 must become 0x00E9,
    // not a sign-extended value.
    for (const char* c = textOrKey; *c; ++c)
        widened.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*c)));
    return widened;
}

int32_t XBallonBox::PictureType(int32_t unitType) {
    return unitType >= 0 && unitType < kNoPicture ? unitType : kNoPicture;
}

XBallonBox::XBallonBox(const std::wstring& text, int32_t style_, int32_t unitType) : style(style_) {
    shownText_ = WithoutLeadingBreaks(text);
    const bool large = ShapeOf(style) == kLarge;
    const int32_t type = PictureType(unitType);
    const bool withPicture = type != kNoPicture;
    const uint32_t colour = OpaqueTextColor(kTextColor);
    enFont* font = gUIFonts[kSystemFont13];

    // The text's height at the width it will have (the wide style measures at the plain width).
    const int32_t measureWidth = withPicture ? (large ? 325 : 185) : (large ? 390 : 250);
    // This control only measures and never joins the window tree, so it is destroyed by hand.
    auto* measure = new XTextCtrlEx(shownText_, colour, measureWidth, large ? 94 : 10, font, kCentredBlock);
    const int32_t textHeight = measure->GetTextHeight(false);
    measure->Destroy();

    if (withPicture) {
        if (const UNIT* unit = GetUnitDesc(type)) picture = LoadSprite(unit->unit_icon_id);
    }
    // A text 40 high gives 40 + 8 = 48, raised to 64, and a plain frame of 128. With a picture it
    // gives 70 + 8 = 78 and a frame of 142. A large frame stays 168 high whatever the text needs.
    contentHeight = std::max(textHeight, withPicture ? 70 : 0);
    contentHeight = std::max(contentHeight + 8, 64);

    leftArrow = LoadSprite(kLeftArrowName);
    rightArrow = LoadSprite(kRightArrowName);

    const int32_t frameWidth = large ? 640 : 320;
    const int32_t frameHeight = large ? 168 : contentHeight + 64;
    frame_ = new XTiledWin(frameWidth, frameHeight, kBalloonSkin);
    frame_->SetSize(frameWidth, frameHeight);
    AddChild(frame_, false);
    frame_->MoveTo(rect.left + kFrameOffset, rect.top);
    rect.right = rect.left + frameWidth;
    rect.bottom = rect.top + frameHeight;

    int32_t textWidth = 0;
    // The wide style takes its width from the frame: 320 - 128 = 192 with a picture and 320 - 68 =
    // 252 without, against the fixed 185 and 250.
    if (style & kWideText)
        textWidth = frameWidth - (withPicture ? 128 : 68);
    else
        textWidth = large ? (withPicture ? 502 : 573) : (withPicture ? 185 : 250);
    const int32_t textBoxHeight = large ? 136 : contentHeight;
    text_ = new XTextCtrlEx(shownText_, colour, textWidth, textBoxHeight, font, kCentredBlock);
    frame_->AddChild(text_, false);
    const int32_t textTop = large ? (withPicture ? 36 : 16) : 32;
    text_->MoveTo(frame_->rect.left + (withPicture ? 94 : 30), frame_->rect.top + textTop);
}

// Releases just the sprites, each of which may be null; the frame and the text are children and
// belong to the window tree.
XBallonBox::~XBallonBox() {
    for (enComplexSprite* sprite : {leftArrow, rightArrow, picture})
        if (sprite) sprite->Release();
}

void XBallonBox::Draw() {
    XWin::Draw();
    // The shape is compared as a whole, not bit by bit: 9 (large with a left arrow) or the
    // prompt's 4 draws no arrow.
    const int32_t shape = ShapeOf(style);
    if (shape == kArrowLeft)
        DrawSprite(leftArrow, static_cast<float>(rect.left - 6), static_cast<float>(rect.bottom - 25));
    if (shape == kArrowRight)
        DrawSprite(rightArrow, static_cast<float>(rect.right), static_cast<float>(rect.bottom - 25));
    if (picture) DrawSpriteAt(48, 30, picture);
}
