#pragma once
// XOriginalDialogBox: the stock modal box whose buttons are picked by flag bits (OK, Yes, Cancel,
// ...), in a fixed order left to right. Its result is 0 for the first button, Enter or Space, 1
// for the second button or Escape and 2 for any later button. A named box is a confirmation the
// player may switch off: when it closes with keep-showing cleared, its whole group is switched
// off in the settings.
#include <cstdint>
#include <string>

#include "ui/controls/dialogs/dialog.h"

class XButtonsBlock;

// Flag bits of the stock buttons.
constexpr uint32_t kStdOk = 0x4;
constexpr uint32_t kStdYes = 0x8;
constexpr uint32_t kStdOk2 = 0x40000;
constexpr uint32_t kStdCancel = 0x2;
constexpr uint32_t kStdNo = 0x10;
// Adds no button: the message is left-aligned.
constexpr uint32_t kStdLeftAligned = 0x800000;

struct XStockButton {
    uint32_t bit;
    const char* key;
};
constexpr int32_t kStockButtonCount = 22;
extern const XStockButton gStockButtons[kStockButtonCount];

// Results of the stock boxes.
constexpr int32_t kBoxFirst = 0;
constexpr int32_t kBoxSecond = 1;
constexpr int32_t kBoxLater = 2;

class XOriginalDialogBox : public XDialog {
public:
    static constexpr size_t kNameSize = 36;

    // sound: not used by the box.
    XOriginalDialogBox(uint32_t flags, const char* dialogName, int32_t sound);
    ~XOriginalDialogBox() override;

    void Draw() override;
    // Enter and Space answer 0, Escape 1, each closing the box; other characters go to XDialog.
    int OnChar(uint32_t character) override;
    // The block centred at the foot of the box, the box centred on the screen.
    int OnScreenResize() override;
    // A block button was pressed: its index, at most 2, is the result.
    virtual int OnButton();

    XButtonsBlock* Block() const { return block_; }
    const std::string& DialogName() const { return dialogName_; }

    uint8_t keepShowing = 0;
    // Destroyed with the box (the check box of a message box).
    XWin* attachedWindow = nullptr;
    // The message text or the text input.
    XWin* contentWindow = nullptr;

protected:
    // Adds a button acting through OnButton; keep-showing becomes 1.
    void AddBlockButton(const std::wstring& caption);
    // Switches the named group off when the player asked not to be shown it again, then closes.
    void CloseBox();

private:
    std::string dialogName_;
    XButtonsBlock* block_ = nullptr;
};
