#pragma once
// XNameInput: asks for the player's name before the first game at this machine and keeps it as
// misc "local_alias", the local player's name in single-player and hot-seat games; before the
// first hot-seat game it asks the second player's name the same way and keeps it as misc
// "second_alias". It cannot be left without a name.
#include <cstdint>
#include <string>

#include "ui/controls/dialogs/dialog.h"
#include "ui/controls/text/text_input_ctrl.h"

class XButtonsBlock;
class XTextCtrl;
class XTiledWin;

// The name's input: it takes only characters that the 8-bit settings file keeps as they are
// (no control characters, nothing beyond one byte), so the stored name reads back as typed.
class XNameField : public XTextInputCtrl {
public:
    XNameField(int32_t width, int32_t maximumLength);
    int OnChar(uint32_t character) override;
    // Whether the character is one a stored name keeps as typed.
    static bool Keeps(uint32_t character);
};

class XNameInput : public XDialog {
public:
    static constexpr int32_t kWidth = 300;
    static constexpr int32_t kHeight = 100;
    static constexpr int32_t kMaxName = 20;
    static constexpr uint32_t kLabelColour = 0xFF67A3D4;

    // Which name is asked: the first (local) player's or the second hot-seat player's.
    static constexpr int32_t kFirstPlayer = 1;
    static constexpr int32_t kSecondPlayer = 2;

    explicit XNameInput(int32_t player = kFirstPlayer);

    int OnShow() override;
    int OnSetFocus() override;
    int OnChar(uint32_t character) override;
    void Draw() override;
    int OnScreenResize() override;

    // OK and Enter: with a name, stores it and closes with result 0; without one, stays.
    int OnOK();

    XNameField* Input() const { return input_; }
    XTextCtrl* Label() const { return label_; }
    XButtonsBlock* Buttons() const { return buttons_; }

private:
    XTiledWin* background_ = nullptr;
    XTextCtrl* label_ = nullptr;
    XNameField* input_ = nullptr;
    XButtonsBlock* buttons_ = nullptr;
    const char* settingKey_ = "local_alias";
};

// The name as the dialog stores it: the typed text without blanks at either end (the settings
// file trims them), narrowed to 8 bits.
std::string StoredLocalName(const std::wstring& typed);
