/*
 * Loads all the pictures in the constructor and holds them until the destructor releases each one;
 * between the two, SetPicture only changes an index, which Draw reads.
 */
#include "ingame/hud/logo_ctrl.h"

#include "core/base/texts/text_format.h"
#include "core/render/complex_sprite.h"
#include "ui/draw_target.h"
#include "ui/looks/load_sprite.h"

XLogoCtrl::XLogoCtrl() {
    SetSize(kWidth, kHeight);
    for (int32_t i = 0; i < kPictureCount; ++i) pictures_[static_cast<size_t>(i)] = LoadSprite(PictureName(i));
}

XLogoCtrl::~XLogoCtrl() {
    for (enComplexSprite* picture : pictures_)
        if (picture) picture->Release();
}

std::string XLogoCtrl::PictureName(int32_t index) {
    // The names count in hexadecimal: index 10 gives 0x8350 + 10 = 0x835A, so 835A.dds.
    return FormatTextNarrow("%X.dds", 0x8350 + index);
}

void XLogoCtrl::SetPicture(int32_t index) {
    current_ = index >= 0 && index < kPictureCount ? index : kNone;
}

void XLogoCtrl::Draw() {
    if (current_ != kNone) DrawSpriteAt(0, 0, pictures_[static_cast<size_t>(current_)]);
    XWin::Draw();
}
