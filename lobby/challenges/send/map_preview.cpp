/*
 * Draws a scenario's small map stretched to the preview's own rectangle. The icon it holds is not
 * drawn itself: it supplies the picture, the help text and the child windows drawn on top.
 */
#include "lobby/challenges/send/map_preview.h"

#include "ui/controls/pictures/small_map_icon.h"
#include "ui/draw_target.h"

XChallengeMapPreview::XChallengeMapPreview(XSmallMapIcon* icon, int32_t size) : icon_(icon) {
    XWin::SetSize(size, size);
    if (icon_ && icon_->GetHelpText()) SetHelpText(icon_->GetHelpText());
}

XChallengeMapPreview::~XChallengeMapPreview() = default;

void XChallengeMapPreview::Destroy() {
    if (icon_) {
        // The member is cleared before the icon is destroyed, so a nested call finds no icon.
        XSmallMapIcon* icon = icon_;
        icon_ = nullptr;
        icon->Destroy();
    }
    XWin::Destroy();
}

void XChallengeMapPreview::Draw() {
    if (icon_) {
        if (icon_->Picture())
            StretchSprite(icon_->Picture(), static_cast<float>(rect.left), static_cast<float>(rect.top),
                          static_cast<float>(rect.right), static_cast<float>(rect.bottom));
        // The notice of a scenario that cannot be played, at the preview's place.
        icon_->MoveTo(rect.left, rect.top);
        // Drawn after the picture so that they cover it.
        for (XWin* child : icon_->children) child->Draw();
    }
    XWin::Draw();
}
