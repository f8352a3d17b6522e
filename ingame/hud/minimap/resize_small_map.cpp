/*
 * Creates both buttons up front with the callbacks it is given, and SetMode then decides which one
 * is attached. The strip does not change mode on a click; its owner has to call SetMode.
 */
#include "ingame/hud/minimap/resize_small_map.h"

#include "core/base/texts/text_table.h"
#include "core/render/complex_sprite.h"
#include "ui/controls/buttons/local_button.h"
#include "ui/looks/load_sprite.h"

XResizeSmallMap::XResizeSmallMap(XCallback<> zoomIn, XCallback<> zoomOut) {
    SetSize(kWidth, kHeight);
    background_ = LoadSprite(kBackgroundName);
    zoomIn_ = new XLocalButton(std::move(zoomIn), kZoomInButton);
    zoomIn_->SetHelpText(GetText("zoom_in_tt").c_str());
    zoomOut_ = new XLocalButton(std::move(zoomOut), kZoomOutButton);
    zoomOut_->SetHelpText(GetText("zoom_out_tt").c_str());
}

XResizeSmallMap::~XResizeSmallMap() {
    if (background_) background_->Release();
    // At most one button is attached at a time, so both are destroyed through their own pointers.
    for (XLocalButton* button : {zoomIn_, zoomOut_})
        if (button) button->Destroy();
}

void XResizeSmallMap::SetMode(int32_t mode) {
    // Detaching both first keeps a repeated mode from attaching a button twice.
    zoomIn_->RemoveFromParent();
    zoomOut_->RemoveFromParent();
    mode_ = mode;
    XLocalButton* shown = mode == 0 ? zoomIn_ : mode == 1 ? zoomOut_ : nullptr;
    if (shown) AddChildAt(kButtonX, kButtonY, shown, true);
}

void XResizeSmallMap::Draw() {
    DrawSpriteAt(0, 0, background_);
    XWin::Draw();
}
