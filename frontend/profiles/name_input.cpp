/*
 * Asks for one player name and writes it to the settings under a key picked at construction. The
 * field filters characters as they are typed, StoredLocalName trims and narrows the text, and OnOK
 * stores it and closes. Enter and the single button both lead to OnOK, which keeps the dialog open
 * while the name is empty.
 */
#include "frontend/profiles/name_input.h"

#include "core/base/texts/text_table.h"
#include "core/base/user_data/log.h"
#include "core/base/user_data/settings.h"
#include "model/games/local_game.h"
#include "ui/controls/buttons/buttons_block.h"
#include "ui/controls/buttons/buttons_block.h"
#include "ui/controls/text/text_ctrl.h"
#include "ui/controls/text/text_ctrl.h"
#include "ui/focus.h"
#include "ui/looks/tiled_win.h"
#include "ui/looks/ui_fonts.h"
#include "ui/window_tree.h"

namespace {

constexpr uint32_t kNameInputEnter = 13;
constexpr int32_t kNameLabelY = 40;
constexpr int32_t kNameInputWidth = 120;
constexpr XPoint kNameInputPlace{80, 70};
constexpr uint32_t kNameTextColour = 0xFFFFFFFF;
// The buttons sit this far below the background.
constexpr int32_t kNameButtonsGap = 20;

}  // namespace

XNameField::XNameField(int32_t width, int32_t maximumLength)
    : XTextInputCtrl(width, maximumLength, false, XTextInputCtrl::kTiles) {}

bool XNameField::Keeps(uint32_t character) {
    // Leaves 0x20 to 0x7E and 0xA0 to 0xFF; the gap between them holds control codes. So 0xE9 is
    // kept, while 0x20AC is refused because it does not fit into one byte.
    return character >= 0x20 && character != 0x7F && (character < 0x80 || character >= 0xA0) && character <= 0xFF;
}

int XNameField::OnChar(uint32_t character) {
    // Printable characters the name cannot keep are swallowed; keys below the printable range
    // (Enter, backspace, paste) keep their meaning.
    if (character >= 0x20 && !Keeps(character)) return 0;
    return XTextInputCtrl::OnChar(character);
}

std::string StoredLocalName(const std::wstring& typed) {
    // The two indices close in on the text: "  Ann " has 6 characters, first stops at 2 and last
    // at 5. With blanks alone they meet and the name is empty, which OnOK refuses. Inner blanks
    // stay.
    size_t first = 0;
    size_t last = typed.size();
    while (first < last && typed[first] == L' ') ++first;
    while (last > first && typed[last - 1] == L' ') --last;
    std::string name;
    for (size_t i = first; i < last; ++i) name.push_back(static_cast<char>(typed[i] & 0xFF));
    return name;
}

// Any value other than kSecondPlayer asks for the first player's name.
XNameInput::XNameInput(int32_t player)
    : settingKey_(player == kSecondPlayer ? kSecondPlayerNameKey : kLocalPlayerNameKey) {
    result = 0;
    cancelKey = 0;
    SetSize(kWidth, kHeight);
    background_ = new XTiledWin(kWidth, kHeight, 1);
    AddChild(background_, false);
    background_->MoveToInParent(0, 0);

    label_ = new XTextCtrl(GetText(player == kSecondPlayer ? "enter_second_name" : "enter_your_name"), kLabelColour,
                           gUIFonts[kSystemFont13], 0);
    AddChild(label_, false);
    label_->MoveToInParent((kWidth - label_->GetWidth()) / 2, kNameLabelY);

    input_ = new XNameField(kNameInputWidth, kMaxName);
    // The typed name in white, as every other input of the profile screens shows it: the
    // control's own black is lost on the dialog's dark blue.
    input_->textColor = kNameTextColour;
    input_->SetEnterHandler(XCallback<>(&XNameInput::OnOK, this));
    AddChild(input_, false);
    input_->MoveToInParent(kNameInputPlace.x, kNameInputPlace.y);

    buttons_ = new XButtonsBlock(1);
    buttons_->AddButton(GetText("stddb_ok"), XCallback<>(&XNameInput::OnOK, this));
    AddChild(buttons_, false);
    OnScreenResize();
}

int XNameInput::OnShow() {
    LogDebug("name dialog shown");
    XWin::OnShow();
    if (input_) SetFocus(input_);
    return 0;
}

int XNameInput::OnSetFocus() {
    // The base keeps the reference that losing the focus gives back.
    XWin::OnSetFocus();
    // Focus that lands on the dialog itself is passed on, so that typing reaches the field.
    if (input_) SetFocus(input_);
    return 0;
}

int XNameInput::OnChar(uint32_t character) {
    // Covers an Enter that arrives at the dialog instead of the field, whose own handler also
    // calls OnOK.
    if (character == kNameInputEnter) return OnOK();
    return XDialog::OnChar(character);
}

void XNameInput::Draw() {
    buttons_->PlaceConnector();
    XDialog::Draw();
}

int XNameInput::OnScreenResize() {
    const XScreenSize screen = GetScreenSize();
    MoveTo((screen.width - kWidth) / 2, (screen.height - kHeight) / 2);
    buttons_->OnScreenResize();
    // The buttons lie outside the dialog's own height, at 100 + 20 = 120, and the centring above
    // does not count them.
    buttons_->MoveToInParent((kWidth - buttons_->GetWidth()) / 2, kHeight + kNameButtonsGap);
    return 0;
}

int XNameInput::OnOK() {
    const std::string name = StoredLocalName(input_->GetText());
    if (name.empty()) {
        SetFocus(input_);
        return 0;
    }
    // Stored before Close, so the setting is in place when the caller goes on.
    SetSettingString("misc", settingKey_, name.c_str());
    LogDebug("name dialog: the name is kept");
    result = 0;
    Close(1);
    return 0;
}
