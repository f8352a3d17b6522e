/*
 * Turns flag bits into a row of buttons, and a click or key press into a small result number.
 * Clicks, Enter, Space and Escape set the result first and then go through CloseBox, where a named
 * box may switch its group off. The button block is made in the constructor and placed by
 * OnScreenResize.
 */
#include "ui/controls/dialogs/original_dialog_box.h"

#include <algorithm>

#include "core/base/texts/text_table.h"
#include "ui/controls/buttons/buttons_block.h"
#include "ui/controls/dialogs/named_dialogs.h"
#include "ui/window_tree.h"

// Row order is button order, whatever the bit values: flags 0x6 match 0x4 first and 0x2 later,
// giving OK with result 0 and Cancel with result 1.
const XStockButton gStockButtons[kStockButtonCount] = {
    {0x4, "stddb_ok"},
    {0x8, "stddb_yes"},
    {0x100000, "stddb_showcountries"},
    {0x20000000, "stddb_showcountry"},
    {0x40000, "stddb_ok"},
    {0x20, "cancel_challenge"},
    {0x200, "stddb_continue"},
    {0x100, "stddb_invade"},
    {0x4000000, "stddb_redirfire"},
    {0x400000, "stddb_end_phase"},
    {0x80000, "stddb_fire"},
    {0x20000, "stddb_show_next"},
    {0x4000, "stddb_finishem"},
    {0x2, "stddb_cancel"},
    {0x10, "stddb_no"},
    {0x400, "stddb_restart"},
    {0x40, "stddb_back"},
    {0x200000, "stddb_go"},
    {0x1000000, "stddb_move"},
    {0x2000000, "stddb_dontmove"},
    {0x8000000, "stddb_connectnow"},
    {0x10000000, "stddb_connectlater"},
};

// The name is cut to 35 characters; a null name becomes an empty one, which CloseBox takes as no
// group.
XOriginalDialogBox::XOriginalDialogBox(uint32_t flags, const char* dialogName, int32_t /*sound*/)
    : dialogName_(dialogName ? std::string(dialogName).substr(0, kNameSize - 1) : std::string()) {
    block_ = new XButtonsBlock(0);
    AddChild(block_, false);
    for (const XStockButton& stock : gStockButtons)
        if (flags & stock.bit) AddBlockButton(GetText(stock.key));
}

XOriginalDialogBox::~XOriginalDialogBox() {
    if (attachedWindow) attachedWindow->Destroy();
}

void XOriginalDialogBox::AddBlockButton(const std::wstring& caption) {
    block_->AddButton(caption, XCallback<>(&XOriginalDialogBox::OnButton, this), XButtonsBlock::kAutomatic,
                      -1, -1, -1);
    // Set with each added button, so a box with buttons leaves its group on unless something
    // clears this later.
    keepShowing = 1;
}

void XOriginalDialogBox::Draw() {
    block_->PlaceConnector();
    XDialog::Draw();
}

int XOriginalDialogBox::OnScreenResize() {
    block_->MoveToInParent((GetWidth() - block_->GetWidth()) / 2, GetHeight() - 60);
    const XScreenSize screen = GetScreenSize();
    MoveTo((screen.width - GetWidth()) / 2, (screen.height - GetHeight()) / 2);
    return 0;
}

void XOriginalDialogBox::CloseBox() {
    if (!keepShowing && !dialogName_.empty()) SwitchDialogGroup(dialogName_.c_str(), false);
    Close(1);
}

int XOriginalDialogBox::OnButton() {
    // A click on the fourth button, index 3, gives 2.
    result = std::min(block_->GetClickedIndex(), kBoxLater);
    CloseBox();
    return 0;
}

int XOriginalDialogBox::OnChar(uint32_t character) {
    if (character == 13 || character == 32) {
        result = kBoxFirst;
        CloseBox();
    } else if (character == 27) {
        result = kBoxSecond;
        CloseBox();
    } else {
        XDialog::OnChar(character);
    }
    return 0;
}
