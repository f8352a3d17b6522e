/*
 * Draws a list item as a left cap, a stretched middle and a right cap, with a caption shortened to
 * fit. The constructor loads the pieces first, because their widths decide the caption's limit,
 * the middle count and the item's height. The whole caption is kept beside the shown one, so later
 * width changes can fit it afresh. Blinking is advanced by Draw and works by switching the item's
 * state between hover and normal.
 */
#include "ui/controls/skin_item.h"

#include "core/base/engine_time.h"
#include "core/render/complex_sprite.h"
#include "core/render/screen_text.h"
#include "ui/controls/buttons_file.h"
#include "ui/draw_target.h"
#include "ui/load_sprite.h"
#include "ui/text_fitting.h"
#include "ui/ui_fonts.h"

namespace {

// The button records of the left cap, the middle and the right cap of each style.
constexpr const char* kSkinPieces[kSkinStyleCount][3] = {
    {"tolv_ttb_left", "tolv_ttb_mid", "tolv_ttb_right"},
    {"tolv_round_lleft", "tolv_round_lmid", "tolv_round_lright"},
    {"tolv_round_rleft", "tolv_round_lmid", "tolv_round_rright"},
    {"tolv_round_rleft", "tolv_round_lmid", "tolv_round_lright"},
    {"tolv_round_lleft", "tolv_round_lmid", "tolv_round_rright"},
    {"tolv_ailevel_left", "tolv_ailevel_mid", "tolv_ailevel_right"},
    {"sort_left", "sort_mid", "sort_right"},
    {"briefing_left", "briefing_mid", "briefing_right"},
    {"tolv_listitem_left", "tolv_listitem_mid", "tolv_listitem_right"},
    {"tab_left", "tab_mid", "tab_right"},
    {"big_green_left", "big_green_mid", "big_green_right"},
    {"scroll_left", "slider_horizontal", "scroll_right"},
    {"tab_grey_left", "tab_grey_mid", "tab_grey_right"},
};

// The grey tab keeps room for a close box right of its caption.
constexpr int32_t kGreyTabRightRoom = 5;
constexpr float kBlinkSeconds = 0.4f;

}  // namespace

XSkinItem::XSkinItem(const std::wstring& caption, int32_t width, int32_t captionX, int32_t captionY,
                     int32_t skin)
    : skin_(skin), captionX_(captionX), captionY_(captionY) {
    int32_t unused = 0;
    if (skin_ >= 0 && skin_ < kSkinStyleCount) {
        LoadPiece(2, rightWidth_, unused);
        LoadPiece(0, leftWidth_, unused);
        LoadPiece(1, middleWidth_, middleHeight_);
    }
    const int32_t x = captionX_ < 0 ? 0 : captionX_;
    if (skin_ == kSkinGreyTab && rightWidth_ < 32) rightWidth_ = 32;
    // For a grey tab 200 wide with captionX 10 and a right cap of 32, the limit is 200 - 10 - 32 -
    // 5 = 153; other skins would get 190.
    limit_ = skin_ == kSkinGreyTab ? width - x - rightWidth_ - kGreyTabRightRoom : width - x;
    caption_ = caption;
    shown_ = CreateTextSprite(width < 0 ? caption : EllipsizeText(caption, limit_, gUIFonts[kMenuFont]),
                              gUIFonts[kMenuFont]);
    if (shown_->text() != caption_) SetHelpText(caption_.c_str());
    // A negative width asks the item to fit its caption, which is therefore not shortened: a text
    // 90 wide gives an item of 120, and with captionX 10 a limit of 110.
    if (width < 0) {
        width = TextObjectWidth(shown_) + 30;
        limit_ = width - x;
    }
    middleCount_ = MiddleCount(width);
    SetSize(width, middleHeight_);
    // A negative captionX asks for centring. This has to come after SetSize, since CentredX reads
    // the window's width.
    if (captionX_ < 0) {
        centred_ = 1;
        captionX_ = CentredX();
    }
    // A negative captionY centres vertically: with a height of 32 the caption starts at 10, or at
    // 12 on a grey tab.
    if (captionY_ < 0) captionY_ = skin_ == kSkinGreyTab ? (middleHeight_ - 8) / 2 : (middleHeight_ - 12) / 2;
}

XSkinItem::~XSkinItem() {
    for (Looks& looks : pieces_)
        for (enComplexSprite* sprite : looks)
            if (sprite) sprite->Release();
    if (shown_) shown_->Release();
}

// Needs skin_ to be inside the style table. Without a record the piece gets no sprites, and width
// and height keep the values the caller had.
void XSkinItem::LoadPiece(int piece, int32_t& width, int32_t& height) {
    XButtonRecord record;
    if (!GetButtonRecord(kSkinPieces[skin_][piece], record)) return;
    for (int look = 0; look < 5; ++look) {
        if (!record.Texture(look)[0]) continue;
        enComplexSprite* sprite = LoadSprite(record.Texture(look));
        sprite->setMaterial(kTintedSpriteMaterial);
        pieces_[static_cast<size_t>(piece)][static_cast<size_t>(look)] = sprite;
    }
    width = record.width;
    height = record.height;
}

int32_t XSkinItem::MiddleCount(int32_t width) const {
    if (middleWidth_ <= 0) return 0;
    const int32_t room = width - leftWidth_ - rightWidth_;
    int32_t count = room > 0 ? room / middleWidth_ : 0;
    // Rounds up so that the tiles cover the room. Width 100 with caps of 10 and tiles of 30 leaves
    // 80, which holds two whole tiles; 80 covered is less than 100, so the count becomes 3.
    if (count * middleWidth_ + leftWidth_ + rightWidth_ < width) ++count;
    return count;
}

int32_t XSkinItem::CentredX() const {
    const int32_t w = shown_ ? TextObjectWidth(shown_) : 0;
    // A grey tab centres in the part left of its right cap, moved by 5: width 200, cap 32 and text
    // 60 give 59, where other skins give 70. The result is negative when the text is wider than
    // the space.
    return skin_ == kSkinGreyTab ? (GetWidth() - rightWidth_ - w) / 2 + 5 : (GetWidth() - w) / 2;
}

std::wstring XSkinItem::GetShownText() const {
    return shown_ ? shown_->text() : std::wstring();
}

void XSkinItem::SetText(const std::wstring& caption, const wchar_t* helpText) {
    caption_ = caption;
    const std::wstring shown = EllipsizeText(caption, limit_, gUIFonts[kMenuFont]);
    shown_->setText(shown);
    // A shortened caption takes over the tooltip so it can still be read in full; a null helpText
    // leaves the tooltip as it was.
    if (helpText) SetHelpText(shown == caption ? helpText : caption.c_str());
    if (centred_) captionX_ = CentredX();
}

void XSkinItem::SetWidth(int32_t width) {
    if (width == GetWidth()) return;
    limit_ = width;
    if (skin_ < 0 || skin_ >= kSkinStyleCount) return;
    middleCount_ = MiddleCount(width);
    SetSize(width, GetHeight());
    if (centred_) {
        captionX_ = CentredX();
        // The old text may be wider than the new width: 150 in 100 gives -25, and without the
        // clamp the limit would come out as 125 instead of 100.
        if (captionX_ < 0) captionX_ = 0;
    }
    limit_ = width - captionX_;
    // Fitted from the whole caption, so a widened item shows more of it again.
    const std::wstring shown = EllipsizeText(caption_, limit_, gUIFonts[kMenuFont]);
    shown_->setText(shown);
    // Centred again because the refitted text can have another width than the one used for the
    // limit.
    if (centred_) captionX_ = CentredX() < 0 ? 0 : CentredX();
    if (shown != caption_) SetHelpText(caption_.c_str());
}

void XSkinItem::SetChecked() {
    // A repeated call leaves the running blink's phase and time alone.
    if (blinking_) return;
    blinking_ = 1;
    blinkPhase_ = 1;
    blinkTime_ = 0.0f;
}

void XSkinItem::ClearChecked() {
    blinking_ = 0;
    if (state != kDisabled) state = kNormal;
}

void XSkinItem::SetTint(float red, float green, float blue) {
    tint_[0] = red;
    tint_[1] = green;
    tint_[2] = blue;
}

void XSkinItem::Draw() {
    if (blinking_) {
        blinkTime_ += gFrameTime;
        if (blinkTime_ >= kBlinkSeconds) {
            blinkPhase_ = blinkPhase_ ? 0 : 1;
            blinkTime_ = 0.0f;
            // The phase starts at 1, so the first switch, after 0.4 s of drawing, goes to normal
            // and the next to hover. A disabled item keeps its look.
            if (state != kDisabled) state = blinkPhase_ ? kHover : kNormal;
        }
    }
    const bool pressed = state == kPressed || selected;
    // Selected or pressed wins over hover and disabled. The numbers index the record's textures,
    // where hover is 4 and disabled 3, and a look is not replaced by another when its texture is
    // absent.
    const size_t look = pressed ? 2 : state == kHover ? 4 : state == kDisabled ? 3 : 0;
    // Without a left cap for this look the middle and right cap are skipped too, but the caption
    // is still drawn.
    if (enComplexSprite* left = pieces_[0][look]) {
        auto tinted = [this](enComplexSprite* sprite) {
            // The colour is applied just before drawing, so a SetTint call shows at the next Draw.
            sprite->setColor(tint_[0], tint_[1], tint_[2], 1.0f);
            sprite->invalidatePosition();
            return sprite;
        };
        DrawSprite(tinted(left), static_cast<float>(rect.left), static_cast<float>(rect.top));
        // The count only tells whether there is a middle at all; the span comes from the caps.
        // With caps of 10 and 12, an item 200 wide fills 10 to 188.
        if (enComplexSprite* middle = pieces_[1][look]; middle && middleCount_ != 0)
            StretchSprite(tinted(middle), static_cast<float>(rect.left + leftWidth_), static_cast<float>(rect.top),
                          static_cast<float>(rect.right - rightWidth_),
                          static_cast<float>(rect.top + middleHeight_));
        if (enComplexSprite* right = pieces_[2][look])
            DrawSprite(tinted(right), static_cast<float>(rect.right - rightWidth_), static_cast<float>(rect.top));
    }
    XWin::Draw();
    // The caption comes last, on top of the pieces and the base content, and moves one pixel right
    // and down while pressed or selected.
    DrawCaption(pressed ? 1 : 0);
}

void XSkinItem::DrawCaption(int32_t shift) {
    if (shown_ && !shown_->text().empty()) XWin::DrawText(captionX_ + shift, captionY_ + shift, shown_, 0xFFFFFFFF);
}

int XSkinItem::OnLButtonDown(XPoint point) {
    // A press ends the blink and clears the hover state it may have left, before the base class
    // handles the press.
    blinking_ = 0;
    if (state != kDisabled) state = kNormal;
    return XCtrlItem::OnLButtonDown(point);
}
