/*
 * Keeps a column of round options in which a click leaves one checked. AddOption builds each
 * option, hooks its click to OnOptionClicked and makes the group taller. A click comes back with
 * the option itself, is turned into an index, applied by Select, and then passed to the group's
 * own callback.
 */
#include "ui/controls/buttons/radio_group.h"

#include "ui/controls/buttons/simple_check_box.h"
#include "ui/controls/text/text_ctrl.h"

namespace {

constexpr int32_t kRadioOptionGap = 5;

}  // namespace

XRadioGroupCtrl2::XRadioGroupCtrl2(XCallback<int32_t> change, int32_t width, uint32_t color,
                                   uint32_t checkedColor, bool multiplayer)
    : color_(color), checkedColor_(checkedColor), multiplayer_(multiplayer), change_(std::move(change)) {
    rect.right = rect.left + width;
    // No height yet: AddOption adds each option's share.
    rect.bottom = rect.top;
}

XRadioGroupCtrl2::~XRadioGroupCtrl2() {
    for (XSimpleCheckBox* option : options_) option->Release();
    options_.clear();
}

XSimpleCheckBox* XRadioGroupCtrl2::AddOption(const std::wstring& caption, const wchar_t* helpText,
                                            bool disabled) {
    auto* option = new XSimpleCheckBox(caption, 0, color_, checkedColor_, multiplayer_);
    option->SetChangeHandler(XCallback<XSimpleCheckBox*>(&XRadioGroupCtrl2::OnOptionClicked, this));
    option->SetHelpText(helpText ? helpText : option->GetCaption().c_str());
    if (disabled) option->enabled = 0;
    // This reference belongs to options_ and is given back in the destructor.
    option->AddRef();
    options_.push_back(option);
    AddChild(option, false);
    const int32_t n = static_cast<int32_t>(options_.size());
    // With options 16 high and the gap of 5, the third option sits 2 * 21 = 42 below the top.
    option->MoveTo(rect.left, rect.top + (n - 1) * (option->GetHeight() + kRadioOptionGap));
    SetSize(GetWidth(), GetHeight() + option->GetHeight() + kRadioOptionGap);
    return option;
}

int XRadioGroupCtrl2::OnOptionClicked(XSimpleCheckBox* option) {
    const int32_t index = IndexOf(option);
    if (index < 0) return 0;
    Select(index);
    XWinRef self(this);
    // The handler may replace change_ or end the group, so a local copy is called while self holds
    // the window.
    const XCallback<int32_t> change = change_;
    change(index);
    return 0;
}

void XRadioGroupCtrl2::Select(int32_t index) {
    for (size_t i = 0; i < options_.size(); ++i) {
        XSimpleCheckBox* option = options_[i];
        const bool chosen = static_cast<int32_t>(i) == index;
        option->checked = chosen ? 1 : 0;
        if (option->Label()) option->Label()->SetColor(chosen ? option->checkedColor : option->color);
        if (chosen) selected_ = index;
    }
}

int32_t XRadioGroupCtrl2::IndexOf(XSimpleCheckBox* option) const {
    if (!option || !option->alive) return -1;
    for (size_t i = 0; i < options_.size(); ++i)
        if (options_[i]->id == option->id) return static_cast<int32_t>(i);
    return -1;
}
