#pragma once
// XRadioGroupCtrl2: an uncaptioned column of round options, 21 pixels apart; a click on an
// unchecked, enabled option checks it, unchecks the others and calls the change callback with
// its index. Nothing is selected until a click or Select.
#include <string>
#include <vector>

#include "ui/callback.h"
#include "ui/win.h"

class XSimpleCheckBox;

class XRadioGroupCtrl2 : public XWin {
public:
    XRadioGroupCtrl2(XCallback<int32_t> change, int32_t width, uint32_t color, uint32_t checkedColor,
                     bool multiplayer);
    ~XRadioGroupCtrl2() override;

    // Appends an option with the help text (the caption when null); a disabled one cannot be
    // clicked but Select still checks it. Returns the option.
    XSimpleCheckBox* AddOption(const std::wstring& caption, const wchar_t* helpText, bool disabled);
    // Checks the option at the 0-based index and unchecks the others; out of range unchecks all
    // and keeps the selected index. No callback.
    void Select(int32_t index);
    int32_t GetSelectedIndex() const { return selected_; }
    // The option's place in the group by window id; -1 for null, a dead option or a stranger.
    int32_t IndexOf(XSimpleCheckBox* option) const;
    const std::vector<XSimpleCheckBox*>& Options() const { return options_; }

private:
    int OnOptionClicked(XSimpleCheckBox* option);

    uint32_t color_ = 0;
    uint32_t checkedColor_ = 0;
    bool multiplayer_ = false;
    XCallback<int32_t> change_;
    std::vector<XSimpleCheckBox*> options_;  // each also a child; the list holds a reference
    int32_t selected_ = -1;
};
