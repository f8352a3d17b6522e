#pragma once
// XMessageBox: the stock box with a wrapped message. A named box (other than "ShowUnfiredUnits")
// carries the "dont_show_msg" check box: ticked when the box closes, the whole group of the name
// is switched off. Callers may add buttons of their own, then lay the box out again
// (OnScreenResize).
#include <cstdint>
#include <string>

#include "ui/controls/dialogs/original_dialog_box.h"

class XCheckBox;

class XMessageBox : public XOriginalDialogBox {
public:
    // The named confirmation that never offers the check box.
    static constexpr const char* kNoCheckBoxName = "ShowUnfiredUnits";

    XMessageBox(const std::wstring& text, uint32_t flags, const char* dialogName, int32_t sound);
    ~XMessageBox() override;

    void AddButton(const std::wstring& caption) { AddBlockButton(caption); }
    // keep-showing follows the check box: not ticked.
    int OnDontShowToggled();

    XCheckBox* CheckBox() const;

    void Draw() override;

private:
    int32_t framesDrawn_ = 0;
};
