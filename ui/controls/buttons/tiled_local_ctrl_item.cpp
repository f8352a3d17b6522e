/*
 * Draws an item of any width from two caps and a stretched middle, with a caption cut to the room
 * left. The constructor looks up the skin's records, loads the caps, works out the caption's room
 * and then sizes the item; later steps need the widths found by earlier ones. SetText and SetWidth
 * repeat the cutting and centring from the whole caption in full_, while shown_ holds what is
 * drawn. Blinking works by changing the state that Draw turns into a look.
 */
#include "ui/controls/buttons/tiled_local_ctrl_item.h"

#include <algorithm>

#include "core/base/user_data/log.h"
#include "core/gfx/shaders/vertex_shader.h"
#include "core/render/complex_sprite.h"
#include "core/render/screen_text.h"
#include "ui/controls/buttons/button_looks.h"
#include "ui/draw_target.h"
#include "ui/looks/load_sprite.h"
#include "ui/looks/sprite_tint.h"
#include "ui/looks/text_fitting.h"
#include "ui/looks/ui_fonts.h"
#include "ui/ui_clock.h"

namespace {

// These index pieces_, records_, hasRecord_ and pieceWidth_ alike, and the loops run from left to
// right over them.
constexpr int kLeftPiece = 0;
constexpr int kMiddlePiece = 1;
constexpr int kRightPiece = 2;

// The grey tab keeps room right of its caption: a right cap of at least this much, and this
// many more pixels clear.
constexpr int32_t kGreyTabSkin = 12;
constexpr int32_t kGreyTabRightCap = 32;
constexpr int32_t kGreyTabCaptionGap = 5;

enFont* ItemCaptionFont() {
    return gUIFonts[kMenuFont];
}

}  // namespace

// The skin number is the row, so the order matters: row 12 must stay the grey tab for
// kGreyTabSkin. Rows 1 to 4 share one middle and combine the same two pairs of ends.
const XTiledLocalCtrlItem::Skin XTiledLocalCtrlItem::kSkins[kSkinCount] = {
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

XTiledLocalCtrlItem::XTiledLocalCtrlItem(const std::wstring& caption, int32_t width, int32_t captionX,
                                         int32_t captionY, int32_t skin)
    : skin_(skin), captionX_(captionX), captionY_(captionY) {
    initMaterialRGBA(material_, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1);
    // Each record is looked up once: a missing one is logged once and its pieces stay empty.
    if (SkinKnown()) {
        const char* names[3] = {kSkins[skin].left, kSkins[skin].middle, kSkins[skin].right};
        for (int piece = kLeftPiece; piece <= kRightPiece; ++piece)
            hasRecord_[piece] = GetButtonRecord(names[piece], records_[piece]);
    } else {
        LogError("XTiledLocalCtrlItem: no skin style %d", skin);
    }
    // The caps come first because the caption's limit and MiddleCountFor need their widths.
    LoadPieces(kRightPiece, 1);
    LoadPieces(kLeftPiece, 1);
    // MiddleCountFor divides by this width, so it is taken from the record before the middle is
    // loaded.
    pieceWidth_[kMiddlePiece] = hasRecord_[kMiddlePiece] ? records_[kMiddlePiece].width : 0;

    if (skin_ == kGreyTabSkin) {
        if (pieceWidth_[kRightPiece] < 0) pieceWidth_[kRightPiece] = kGreyTabRightCap;
        // For example, a width of 200, a caption at 10 and a right cap of 32 leave 200 - 10 - 32 -
        // 5 = 153 for the caption.
        captionLimit_ = width - captionX - pieceWidth_[kRightPiece] - kGreyTabCaptionGap;
    } else {
        captionLimit_ = width - captionX;
    }
    const std::wstring shown = EllipsizeText(caption, captionLimit_, ItemCaptionFont());
    shown_ = CreateTextSprite(shown, ItemCaptionFont());
    full_ = CreateTextSprite(caption, ItemCaptionFont());
    // The tooltip is needed just when the caption was cut.
    if (shown != caption) SetHelpText(caption.c_str());

    // Measured on the caption as shown: a text 70 wide gives an item 100 wide.
    if (width < 0) width = TextObjectWidth(shown_) + 30;
    LoadPieces(kMiddlePiece, MiddleCountFor(width));
    state = kNormal;
    for (int piece = kLeftPiece; piece <= kRightPiece; ++piece)
        if (pieces_[piece][0]) pieces_[piece][0]->setMaterial(kTintedSpriteMaterial);
    // Loading the middle sized the item by whole tiles; this puts the exact width back.
    SetSize(width, hasRecord_[kMiddlePiece] ? records_[kMiddlePiece].height : 0);
    if (captionX < 0) {
        textCentred_ = 1;
        // Centring reads the item's size, so it must follow SetSize. textCentred_ makes SetText
        // and SetWidth centre again later.
        captionX_ = CentredX();
    }
    if (captionY < 0) captionY_ = CentredY();
}

XTiledLocalCtrlItem::~XTiledLocalCtrlItem() {
    for (auto& piece : pieces_)
        for (enComplexSprite*& sprite : piece) ReleaseLook(sprite);
    if (shown_) shown_->Release();
    if (full_) full_->Release();
}

void XTiledLocalCtrlItem::LoadPieces(int piece, int32_t count) {
    // Without a record there is nothing to load, but the middle's count is still kept.
    if (!hasRecord_[piece]) {
        if (piece == kMiddlePiece) middleCount_ = count;
        return;
    }
    const XButtonRecord& record = records_[piece];
    if (count >= 1) {
        for (int look = 0; look < kLookCount; ++look) {
            ReleaseLook(pieces_[piece][look]);
            pieces_[piece][look] = LoadButtonLook(record, look);
        }
    }
    pieceWidth_[piece] = record.width;
    if (piece == kMiddlePiece) {
        middleCount_ = count;
        // The item is sized by the texture's width here, whereas MiddleCountFor uses the record's
        // width.
        const int32_t tile = SpriteTextureSize(pieces_[kMiddlePiece][0]).width;
        SetSize(pieceWidth_[kRightPiece] + pieceWidth_[kLeftPiece] + count * tile, record.height);
    }
}

int32_t XTiledLocalCtrlItem::MiddleCountFor(int32_t width) const {
    const int32_t left = pieceWidth_[kLeftPiece], right = pieceWidth_[kRightPiece], tile = pieceWidth_[kMiddlePiece];
    const int32_t room = width - left - right;
    // A middle record of no width (or none at all) has no tiles to count.
    int32_t count = room > 0 && tile > 0 ? room / tile : 0;
    // Rounds up to cover the width. With caps of 12 and a tile of 16, a width of 200 gives 176 /
    // 16 = 11 tiles exactly, and 205 gives 12. A tile of no width still ends at 1 if the caps
    // leave room.
    if (count * tile + left + right < width) ++count;
    return count;
}

int32_t XTiledLocalCtrlItem::CentredX() const {
    const int32_t w = TextObjectWidth(shown_);
    // Centres in the part left of the right cap, then moves right by the gap: width 200, cap 32
    // and text 100 give 34 + 5 = 39. Other skins give 50.
    if (skin_ == kGreyTabSkin) return (GetWidth() - pieceWidth_[kRightPiece] - w) / 2 + kGreyTabCaptionGap;
    return (GetWidth() - w) / 2;
}

int32_t XTiledLocalCtrlItem::CentredY() const {
    // A height of 24 gives 8 for the grey tab and 6 for the others.
    return skin_ == kGreyTabSkin ? (GetHeight() - 8) / 2 : (GetHeight() - 12) / 2;
}

std::wstring XTiledLocalCtrlItem::GetShownText() const {
    return shown_ ? shown_->text() : std::wstring();
}

enComplexSprite* XTiledLocalCtrlItem::Piece(int piece, int look) const {
    if (piece < kLeftPiece || piece > kRightPiece || look < 0 || look >= kLookCount) return nullptr;
    return pieces_[piece][look];
}

int32_t XTiledLocalCtrlItem::PieceWidth(int piece) const {
    return piece >= kLeftPiece && piece <= kRightPiece ? pieceWidth_[piece] : 0;
}

void XTiledLocalCtrlItem::UpdateBlink() {
    if (!blinking_) return;
    blinkTime_ += UIClock().FrameStep();
    if (blinkTime_ < kBlinkInterval) return;
    blinkPhase_ = blinkPhase_ ? 0 : 1;
    blinkTime_ = 0.0f;
    // A disabled item keeps its state while the phase goes on changing.
    if (state != kDisabled) state = blinkPhase_ ? kHover : kNormal;
}

void XTiledLocalCtrlItem::Draw() {
    // Blink time advances here, so it stands still while the item is not drawn.
    UpdateBlink();
    int look = -1;
    int32_t shift = 0;
    // Selected goes before the other states, so a selected item looks pressed even when disabled.
    if (state == kPressed || selected) {
        look = XButtonRecord::kPressed;
        shift = 1;
    } else if (state == kNormal) {
        look = XButtonRecord::kNormal;
    } else if (state == kHover) {
        look = XButtonRecord::kFocused;
    } else if (state == kDisabled) {
        look = XButtonRecord::kDisabled;
    }
    // The left cap decides for all three pieces: if it lacks this look, just the children and the
    // caption are drawn.
    if (look >= 0 && pieces_[kLeftPiece][look]) {
        // Applied on each draw, so a material given to SetCaptionData shows from the next one.
        for (int piece = kLeftPiece; piece <= kRightPiece; ++piece) ApplyMaterialColors(pieces_[piece][look], material_);
        DrawSpriteAt(0, 0, pieces_[kLeftPiece][look]);
        // The count matters here just as zero or not, since one sprite is stretched between the
        // caps. An item from 100 to 300 with caps of 12 has its middle from 112 to 288.
        if (middleCount_ != 0 && pieces_[kMiddlePiece][look]) {
            const int32_t height = SpriteTextureSize(pieces_[kMiddlePiece][look]).height;
            StretchSprite(pieces_[kMiddlePiece][look], static_cast<float>(rect.left + pieceWidth_[kLeftPiece]),
                          static_cast<float>(rect.top), static_cast<float>(rect.right - pieceWidth_[kRightPiece]),
                          static_cast<float>(rect.top + height));
        }
        DrawSpriteAt(GetWidth() - pieceWidth_[kRightPiece], 0, pieces_[kRightPiece][look]);
    }
    XWin::Draw();
    XWin::DrawText(captionX_ + shift, captionY_ + shift, shown_, kCaptionColor);
}

int XTiledLocalCtrlItem::OnLButtonDown(XPoint point) {
    blinking_ = 0;
    // Clears a hover state that the blink may have left, before the base class handles the press.
    if (state != kDisabled) state = kNormal;
    return XCtrlItem::OnLButtonDown(point);
}

void XTiledLocalCtrlItem::SetText(const std::wstring& text, const wchar_t* helpText) {
    if (full_) full_->setText(text);
    const std::wstring shown = EllipsizeText(text, captionLimit_, ItemCaptionFont());
    if (shown_) shown_->setText(shown);
    if (helpText) {
        XWin::SetHelpText(nullptr);
        XWin::SetHelpText(shown == text ? helpText : text.c_str());
    }
    // Must follow the change of shown_, whose width CentredX measures.
    if (textCentred_) captionX_ = CentredX();
}

void XTiledLocalCtrlItem::GetText(std::wstring& out) {
    out = full_ ? full_->text() : std::wstring();
}

void XTiledLocalCtrlItem::SetWidth(int32_t width) {
    if (width == GetWidth()) return;
    captionLimit_ = width;
    // With an unknown skin the limit changes, but the size and the shown caption stay.
    if (!SkinKnown()) return;
    const int32_t count = MiddleCountFor(width);
    middleCount_ = count;
    // Looks already loaded are reused, as Draw stretches them to the new width; they are loaded
    // here if the middle has none.
    if (!pieces_[kMiddlePiece][0]) {
        LoadPieces(kMiddlePiece, count);
        if (pieces_[kMiddlePiece][0]) pieces_[kMiddlePiece][0]->setMaterial(kTintedSpriteMaterial);
    }
    SetSize(width, GetHeight());
    // A caption wider than the item would start left of it: width 80 and text 100 give -10, which
    // becomes 0.
    if (textCentred_) captionX_ = std::max(0, CentredX());
    captionLimit_ = width - captionX_;
    // Cut from the whole caption, so that a widened item shows again what now fits.
    std::wstring full;
    GetText(full);
    const std::wstring shown = EllipsizeText(full, captionLimit_, ItemCaptionFont());
    if (shown_) shown_->setText(shown);
    if (shown != full) XWin::SetHelpText(full.c_str());
}

void XTiledLocalCtrlItem::SetCaptionData(const plat::gfx::Material& newMaterial) {
    material_ = newMaterial;
}

void XTiledLocalCtrlItem::SetChecked() {
    // A repeated call does not restart the running interval.
    if (blinking_) return;
    blinking_ = 1;
    // The phase flips before it is used, so the first change, after 0.4 seconds, sets normal and
    // the next one hover.
    blinkPhase_ = 1;
    blinkTime_ = 0.0f;
}

void XTiledLocalCtrlItem::ClearChecked() {
    blinking_ = 0;
    if (state != kDisabled) state = kNormal;
}
