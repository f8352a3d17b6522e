/*
 * Runs a two-state toggle from mouse messages and draws it with one of four sprites picked from
 * the checked and hovered flags. Entering and leaving maintain hovered, a press arms the box, and
 * the release flips it and calls the handler. Enable and Disable also flag each sprite to have its
 * position invalidated before it is next drawn.
 */
#include "ui/controls/buttons/check_box.h"

#include "core/gfx/shaders/vertex_shader.h"
#include "core/render/complex_sprite.h"
#include "core/render/screen_text.h"
#include "ui/controls/buttons/button_looks.h"
#include "ui/looks/load_sprite.h"
#include "ui/looks/sprite_tint.h"
#include "ui/looks/ui_fonts.h"

namespace {

constexpr int32_t kCheckBoxSize = 26;
constexpr int32_t kMultiplayerCheckBoxSize = 24;
constexpr int32_t kCheckCaptionGap = 4;
constexpr float kDisabledCheckAlpha = 0.4f;

}  // namespace

uint32_t HalvedColor(uint32_t color) {
    // The shift carries each byte's low bit into the byte below and the 0x7F masks strip it:
    // 0x67A3D4 shifts to 0x33D1EA and becomes 0x33516A.
    return ((color >> 1) & 0x7F7F7F) & 0xFFFFFF;
}

XCheckBox::XCheckBox(const std::wstring& caption, bool isChecked, XCallback<> change, enFont* font,
                     bool multiplayer)
    : checked(isChecked ? 1 : 0), change_(std::move(change)) {
    caption_ = CreateTextSprite(caption, font);
    MoveTo(0, 0);
    const char* full = multiplayer ? "Multiplayer_checker_full.dds" : "Checker_enabled.dds";
    const char* empty = multiplayer ? "Multiplayer_checker_empty.dds" : "Checker_empty.dds";
    // Indexed by Look, so the order must follow the enum; a hovered look uses the same texture as
    // its plain one.
    const char* names[kLookCount] = {full, full, empty, empty};
    for (int i = 0; i < kLookCount; ++i) {
        looks_[i] = LoadSprite(names[i]);
        looks_[i]->setMaterial(kTintedSpriteMaterial);
    }
    const int32_t size = multiplayer ? kMultiplayerCheckBoxSize : kCheckBoxSize;
    SetSize(size, size);
}

XCheckBox::~XCheckBox() {
    for (enComplexSprite*& look : looks_) ReleaseLook(look);
    if (caption_) caption_->Release();
}

void XCheckBox::Enable() {
    for (uint8_t& flag : refresh_) flag = 1;
    enabled = 1;
}

void XCheckBox::Disable() {
    enabled = 0;
    for (uint8_t& flag : refresh_) flag = 1;
}

void XCheckBox::SetCaption(const std::wstring& caption) {
    if (caption_) caption_->setText(caption);
}

std::wstring XCheckBox::GetCaption() const {
    return caption_ ? caption_->text() : std::wstring();
}

uint32_t OpaqueTextColor(uint32_t color) {
    return (color & 0xFF000000u) ? color : (color | 0xFF000000u);
}

uint32_t XCheckBox::DrawnCaptionColor() const {
    return enabled ? captionColor : HalvedColor(captionColor);
}

void XCheckBox::Draw() {
    // For the 26 pixel box the caption lands at x 30, y 7; for the 24 pixel one at x 28, y 6.
    XWin::DrawText(GetWidth() + kCheckCaptionGap, (GetHeight() - 12) / 2, caption_,
                   OpaqueTextColor(DrawnCaptionColor()));
    plat::gfx::Material material;
    const float alpha = enabled ? 1.0f : kDisabledCheckAlpha;
    initMaterialRGBA(material, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, alpha);
    for (enComplexSprite* look : looks_) ApplyMaterialColors(look, material);
    const int look = checked ? (hovered ? kCheckedHover : kChecked) : (hovered ? kUncheckedHover : kUnchecked);
    if (refresh_[look] && looks_[look]) looks_[look]->invalidatePosition();
    // Only the drawn look's flag is cleared; the others wait until their look is shown.
    refresh_[look] = 0;
    DrawSpriteAt(0, 0, looks_[look]);
    XWin::Draw();
}

int XCheckBox::OnMouseEnter() {
    hovered = 1;
    return XWin::OnMouseEnter();
}

int XCheckBox::OnMouseLeave() {
    hovered = 0;
    // Disarms the box, so a press dragged off it and released after coming back does not toggle.
    pressed = 0;
    return XWin::OnMouseLeave();
}

int XCheckBox::OnLButtonDown(XPoint) {
    if (enabled && hovered) pressed = 1;
    return 0;
}

int XCheckBox::OnLButtonUp(XPoint) {
    if (enabled && pressed) {
        // Flipped before the call, so the handler reads the new value; the copy lets it replace
        // change_ while running.
        checked = checked ? 0 : 1;
        const XCallback<> change = change_;
        change();
    }
    return 0;
}
