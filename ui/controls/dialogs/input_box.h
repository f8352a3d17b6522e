#pragma once
// XInputBox: a stock box asking for a text: a prompt on a strip inside its top edge, a
// multi-line input of 250 characters on a dark framed field that keeps the focus, and the buttons
// of its flags. Ctrl+Enter (or Enter once
// the input is full) accepts with 0, Escape cancels with 1; the caller reads the text from the
// input after the modal loop.
#include <string>

#include "ui/controls/dialogs/original_dialog_box.h"

class XMultiTextInputCtrl;

class XInputBox : public XOriginalDialogBox {
public:
    static constexpr int32_t kSound = 714;
    static constexpr const char* kStripName = "8513.dds";
    // The opaque panel under the input's dark field.
    static constexpr const char* kFieldName = "Style_1_back_tile.dds";
    // The input's top inside the box, and the prompt's above it, under the frame's top edge.
    static constexpr int32_t kInputTop = 25;
    static constexpr int32_t kPromptTop = 6;
    static constexpr int32_t kPromptPadding = 8;
    // The input's field reaches this far around the input on every side.
    static constexpr int32_t kFieldMargin = 4;

    XInputBox(const std::wstring& prompt, uint32_t flags);
    ~XInputBox() override;

    XMultiTextInputCtrl* Input() const;

    int OnShow() override;
    void Draw() override;
    int OnChar(uint32_t character) override;
    int OnKeyDown() override;
    int OnSetFocus() override;

private:
    enComplexSprite* strip_ = nullptr;
    enScreenText* caption_ = nullptr;
};
