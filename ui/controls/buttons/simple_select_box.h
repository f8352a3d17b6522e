#pragma once
// XSimpleSelectBox: a caption over a column of round options, one of them always checked once
// there are options. A click checks an option and calls the change callback with the box; the
// Up and Down arrows move the check while the box has the focus (without the callback). The box
// is a Tab stop; its caption turns yellow while it has the focus.
#include <string>
#include <vector>

#include "ui/callback.h"
#include "ui/win.h"

class XSimpleCheckBox;
class XTextCtrl;

class XSimpleSelectBox : public XWin {
public:
    static constexpr uint32_t kCaptionColor = 0xFFD4D5F5;
    static constexpr uint32_t kFocusedCaptionColor = 0xFFFFFF00;

    XSimpleSelectBox(const std::wstring& caption, bool multiplayer);
    ~XSimpleSelectBox() override;

    int OnKeyDown() override;
    int OnSetFocus() override;
    int OnKillFocus(XWin* newFocus) override;

    // Appends an option (checkedColor 0: the colour); the first option, and one added checked,
    // is checked. Returns the option.
    XSimpleCheckBox* AddOption(const std::wstring& caption, int32_t value, bool checked, uint32_t color,
                               uint32_t checkedColor);
    // Checks the option and unchecks the others; no callback.
    void Check(XSimpleCheckBox* option);
    int CheckAndNotify(XSimpleCheckBox* option);
    // The option at a 0-based index; out of range does nothing.
    void CheckIndex(int32_t index);
    // The first checked option, or null.
    XSimpleCheckBox* GetChecked() const;
    int32_t GetCheckedIndex() const;

    void SetChangeHandler(XCallback<XSimpleSelectBox*> change) { change_ = std::move(change); }
    const std::vector<XSimpleCheckBox*>& Options() const { return options_; }
    XTextCtrl* Caption() const { return caption_; }

private:
    XTextCtrl* caption_ = nullptr;
    XCallback<XSimpleSelectBox*> change_;
    std::vector<XSimpleCheckBox*> options_;  // each also a child; the list holds a reference
    bool multiplayer_ = false;
};
