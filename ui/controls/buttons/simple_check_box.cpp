/*
 * Draws a round option with its label and turns a press into a check and a callback. The
 * constructor builds the label and loads the two looks, and Draw picks look and label colour
 * afresh from the public fields. Owners can therefore change checked or enabled directly, and the
 * next Draw shows it.
 */
#include "ui/controls/buttons/simple_check_box.h"

#include "ui/controls/buttons/button_looks.h"
#include "ui/controls/buttons/check_box.h"
#include "ui/controls/text/text_ctrl.h"
#include "ui/looks/load_sprite.h"
#include "ui/looks/ui_fonts.h"

namespace {

constexpr int32_t kRadioLabelX = 20;
constexpr int32_t kRadioLabelY = -1;
constexpr int32_t kRadioOptionHeight = 16;

}  // namespace

XSimpleCheckBox::XSimpleCheckBox(const std::wstring& caption, int32_t optionValue, uint32_t optionColor,
                                 uint32_t optionCheckedColor, bool multiplayer)
    : value(optionValue), color(optionColor), checkedColor(optionCheckedColor),
      caption_(caption.substr(0, kMaxCaption)) {
    // The label gets the whole caption, while caption_ holds the shortened copy.
    label_ = new XTextCtrl(caption, optionColor, gUIFonts[kSystemFont13], -1);
    label_->AddRef();  // kept for the colour also once the tree has let it go
    AddChild(label_, false);
    label_->MoveTo(rect.left + kRadioLabelX, rect.top + kRadioLabelY);
    uncheckedLook_ = LoadSprite(multiplayer ? "Multiplayer_radiobutton_normal.dds" : "Radio_button_empty.dds");
    checkedLook_ = LoadSprite(multiplayer ? "Multiplayer_radiobutton_active.dds" : "Radio_button_full.dds");
    SetSize(kRadioLabelX + label_->GetWidth(), kRadioOptionHeight);
}

XSimpleCheckBox::~XSimpleCheckBox() {
    if (label_) label_->Release();
    ReleaseLook(uncheckedLook_);
    ReleaseLook(checkedLook_);
}

uint32_t XSimpleCheckBox::LabelColor() const {
    // Disabled goes before checked: a checked, disabled option shows half of color, not of
    // checkedColor.
    if (!enabled) return HalvedColor(color);
    return checked ? checkedColor : color;
}

void XSimpleCheckBox::Draw() {
    // This replaces on each draw whatever colour a group has set on the label.
    label_->SetColor(OpaqueTextColor(LabelColor()));
    DrawSpriteAt(0, 0, checked ? checkedLook_ : uncheckedLook_);
    XWin::Draw();
}

int XSimpleCheckBox::OnLButtonDown(XPoint point) {
    if (!enabled) return 0;
    // The callback may end the option or its group; the press goes on from a live window.
    XWinRef self(this);
    if (!checked) {
        // Set before the callback, so that the handler already finds the option checked.
        checked = 1;
        const XCallback<XSimpleCheckBox*> change = change_;
        change(this);
    }
    return XWin::OnLButtonDown(point);
}
