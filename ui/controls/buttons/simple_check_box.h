#pragma once
// XSimpleCheckBox: one round option with a text label 20 pixels to its right, the option of the
// select box and the radio group. A click checks it (a checked option never unchecks itself) and
// calls the change callback with the option; its group unchecks the others. The label shows the
// checked colour while checked, the colour otherwise, half bright while disabled.
#include <string>

#include "ui/callback.h"
#include "ui/win.h"

class XTextCtrl;

class XSimpleCheckBox : public XWin {
public:
    // The caption copy keeps at most this many characters.
    static constexpr size_t kMaxCaption = 255;

    XSimpleCheckBox(const std::wstring& caption, int32_t value, uint32_t color, uint32_t checkedColor,
                    bool multiplayer);
    ~XSimpleCheckBox() override;

    void Draw() override;
    // Checks an unchecked option and calls the change callback, then passes the press on to the
    // parent; a disabled option takes and ignores it.
    int OnLButtonDown(XPoint point) override;

    void SetChangeHandler(XCallback<XSimpleCheckBox*> change) { change_ = std::move(change); }
    XTextCtrl* Label() const { return label_; }
    const std::wstring& GetCaption() const { return caption_; }
    // The label's colour for the option's state.
    uint32_t LabelColor() const;
    enComplexSprite* CheckedLook() const { return checkedLook_; }
    enComplexSprite* UncheckedLook() const { return uncheckedLook_; }

    uint8_t checked = 0;
    int32_t value = 0;
    uint32_t color = 0;
    uint32_t checkedColor = 0;
    uint8_t enabled = 1;

private:
    enComplexSprite* uncheckedLook_ = nullptr;
    enComplexSprite* checkedLook_ = nullptr;
    XTextCtrl* label_ = nullptr;
    XCallback<XSimpleCheckBox*> change_;
    std::wstring caption_;
};
