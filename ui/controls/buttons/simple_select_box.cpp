/*
 * Keeps a captioned column of options and moves one check among them. The checked fields of the
 * options are the sole record of the choice: Check writes them, and GetChecked and GetCheckedIndex
 * search for them. Clicks arrive through CheckAndNotify, which also reports to the owner, while
 * keys and CheckIndex go straight to Check.
 */
#include "ui/controls/buttons/simple_select_box.h"

#include <algorithm>

#include "ui/controls/buttons/simple_check_box.h"
#include "ui/controls/text/text_ctrl.h"
#include "ui/input_routing.h"
#include "ui/looks/ui_fonts.h"

namespace {

constexpr uint8_t kSelectKeyUp = 200;
constexpr uint8_t kSelectKeyDown = 208;
// Equals the option height of 16 plus kSelectOptionGap, so positions and the growth of the box
// stay in step; change them together.
constexpr int32_t kSelectOptionStep = 18;
constexpr int32_t kSelectOptionGap = 2;

}  // namespace

XSimpleSelectBox::XSimpleSelectBox(const std::wstring& caption, bool multiplayer) : multiplayer_(multiplayer) {
    caption_ = new XTextCtrl(caption, kCaptionColor, gUIFonts[kSystemFont13], -1);
    caption_->AddRef();  // ours as well as the tree's
    AddChild(caption_, false);
    caption_->MoveTo(rect.left, rect.top);
    SetSize(caption_->GetWidth(), caption_->GetHeight());
    SetFlags(kWinFocusable);
}

XSimpleSelectBox::~XSimpleSelectBox() {
    for (XSimpleCheckBox* option : options_) option->Release();
    options_.clear();
    if (caption_) caption_->Release();
}

XSimpleCheckBox* XSimpleSelectBox::AddOption(const std::wstring& caption, int32_t value, bool checked,
                                             uint32_t color, uint32_t checkedColor) {
    auto* option = new XSimpleCheckBox(caption, value, color, checkedColor ? checkedColor : color, multiplayer_);
    if (checked) Check(option);
    // The new option is not in options_ yet, so GetChecked sees just the earlier ones. It gives
    // null for the first option, and also when the line above has cleared the others; checking the
    // new one twice does no harm.
    if (!GetChecked()) Check(option);
    option->AddRef();
    options_.push_back(option);
    option->SetChangeHandler(XCallback<XSimpleCheckBox*>(&XSimpleSelectBox::CheckAndNotify, this));
    AddChild(option, false);
    // The size already counts the new option, so the first lands 18 below the top, under the
    // caption, and the third 54 below.
    option->MoveTo(rect.left, rect.top + kSelectOptionStep * static_cast<int32_t>(options_.size()));
    SetSize(std::max(GetWidth(), option->GetWidth()), GetHeight() + option->GetHeight() + kSelectOptionGap);
    return option;
}

void XSimpleSelectBox::Check(XSimpleCheckBox* option) {
    // All options are cleared first, so a null option leaves none checked.
    for (XSimpleCheckBox* other : options_) {
        other->checked = 0;
        if (other->Label()) other->Label()->SetColor(other->color);
    }
    if (!option) return;
    option->checked = 1;
    if (option->Label()) option->Label()->SetColor(option->checkedColor);
}

int XSimpleSelectBox::CheckAndNotify(XSimpleCheckBox* option) {
    Check(option);
    XWinRef self(this);
    // The handler may replace change_, so a copy is called.
    const XCallback<XSimpleSelectBox*> change = change_;
    change(this);
    return 0;
}

void XSimpleSelectBox::CheckIndex(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(options_.size())) return;
    Check(options_[static_cast<size_t>(index)]);
}

XSimpleCheckBox* XSimpleSelectBox::GetChecked() const {
    for (XSimpleCheckBox* option : options_)
        if (option->checked) return option;
    return nullptr;
}

int32_t XSimpleSelectBox::GetCheckedIndex() const {
    for (size_t i = 0; i < options_.size(); ++i)
        if (options_[i]->checked) return static_cast<int32_t>(i);
    return -1;
}

int XSimpleSelectBox::OnKeyDown() {
    const int32_t checked = GetCheckedIndex();
    const int32_t last = static_cast<int32_t>(options_.size()) - 1;
    if (IsKeyDown(kSelectKeyDown, false)) {
        // The check does not wrap round: with three options it goes from 1 to 2 and stays there.
        // The key counts as handled even when nothing moves, also when no option is checked.
        if (checked >= 0 && checked < last) Check(options_[static_cast<size_t>(checked + 1)]);
        return 0;
    }
    if (IsKeyDown(kSelectKeyUp, false)) {
        if (checked > 0) Check(options_[static_cast<size_t>(checked - 1)]);
        return 0;
    }
    return XWin::OnKeyDown();
}

int XSimpleSelectBox::OnSetFocus() {
    caption_->SetColor(kFocusedCaptionColor);
    return XWin::OnSetFocus();
}

int XSimpleSelectBox::OnKillFocus(XWin* newFocus) {
    caption_->SetColor(kCaptionColor);
    return XWin::OnKillFocus(newFocus);
}
