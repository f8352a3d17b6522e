/*
 * Loads all three badges up front and then keeps one number, side_, from which both the name label
 * and the badge follow. SetSide rewrites the label at once, while Draw picks the badge anew on
 * each call. ToggleSide goes through SetSide first and then stores the result, which the
 * constructor reads back for the next chooser.
 */
#include "frontend/scenarios/tolv_race_logo_ctrl.h"

#include "core/base/texts/text_table.h"
#include "core/base/user_data/settings.h"
#include "core/render/complex_sprite.h"
#include "frontend/scenarios/race_sides.h"
#include "ui/controls/text/text_ctrl_ex.h"
#include "ui/looks/load_sprite.h"
#include "ui/looks/ui_fonts.h"

XTolvRaceLogoCtrl::XTolvRaceLogoCtrl(bool allowRandom) : allowRandom_(allowRandom ? 1 : 0) {
    background_ = LoadSprite(kBackgroundName);
    for (int32_t side = 0; side < 3; ++side) badges_[side] = LoadSprite(RaceSideOf(side).badge);
    const XSpriteSize size = SpriteTextureSize(background_);
    SetSize(size.width, size.height);
    name_ = new XTextCtrlEx(L"", kNameColour, 128, 36, gUIFonts[kSystemFont13], 3);
    AddChild(name_, false);
    name_->MoveToInParent(113, 41);
    // The stored side is outside input: a value the chooser cannot offer shows the default.
    const int32_t stored = GetSettingInt("misc", "side", 1);
    // With random not allowed a stored 2 becomes 1, as a 7 would; the setting itself is left
    // alone.
    SetSide(stored == 0 || stored == 1 || (stored == 2 && allowRandom_) ? stored : 1);
}

XTolvRaceLogoCtrl::~XTolvRaceLogoCtrl() {
    if (background_) background_->Release();
    for (enComplexSprite* badge : badges_)
        if (badge) badge->Release();
}

void XTolvRaceLogoCtrl::SetSide(int32_t side) {
    side_ = side;
    name_->WrapText(GetText(RaceSideOf(side).nameKey), kNameColour, -1);
}

void XTolvRaceLogoCtrl::ToggleSide() {
    int32_t next = 0;
    if (side_ == 0)
        next = 1;
    else if (side_ == 1)
        next = allowRandom_ ? 2 : 0;
    SetSide(next);
    SetSettingInt("misc", "side", next);
}

enComplexSprite* XTolvRaceLogoCtrl::CurrentBadge() const {
    // Sides other than 0 and 1 share the third badge, so the index stays inside the array even
    // though SetSide checks nothing.
    return badges_[side_ == 0 || side_ == 1 ? side_ : 2];
}

void XTolvRaceLogoCtrl::Draw() {
    DrawSpriteAt(0, 0, background_);
    DrawSpriteAt(10, 15, CurrentBadge());
    XWin::Draw();
}
