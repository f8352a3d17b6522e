/*
 * Runs the chat's modal dialogs and hands their answers back as plain values. In the three dialog
 * classes OnOk stores result 0 and OnCancel stores 1 before Close(1), and the Run functions take a
 * DoModal answer of 0 as OK. Each Run function creates its dialog on the heap, keeps an XWinRef on
 * it while it is modal, and calls Destroy only after the answer has been read. Out-parameters are
 * written only on OK, so a cancelled dialog leaves the caller's value as it was.
 */
#include "chat/window/chat_dialogs.h"

#include <algorithm>

#include "chat/protocol/chat_texts.h"
#include "core/render/complex_sprite.h"
#include "chat/window/chat_window.h"
#include "core/base/texts/string_helpers.h"
#include "core/base/texts/text_table.h"
#include "lobby/challenges/position_log.h"
#include "lobby/window/lobby_message_box.h"
#include "model/player.h"
#include "platform/input/scan_codes.h"
#include "ui/controls/buttons/buttons_block.h"
#include "ui/controls/buttons/tiled_local_ctrl_item.h"
#include "ui/controls/lists/simple_list_ctrl.h"
#include "ui/controls/menus/universal_menu.h"
#include "ui/controls/pictures/icon.h"
#include "ui/controls/text/text_ctrl.h"
#include "ui/controls/text/text_input_ctrl.h"
#include "ui/focus.h"
#include "ui/input_routing.h"
#include "ui/looks/load_sprite.h"
#include "ui/looks/sprite_tint.h"
#include "ui/looks/tiled_win.h"
#include "ui/looks/ui_fonts.h"
#include "ui/window_tree.h"

namespace {

constexpr uint32_t kDialogTitleColour = 0xFFFF6901;
constexpr int32_t kChannelRowHeight = 24;
constexpr int32_t kChannelDialogWidth = 249;
constexpr int32_t kDialogStyle = 1;
constexpr int32_t kEntrySkin = 8;
constexpr int32_t kMenuWidth = 235;

// Works from the dialog's current size, so SetSize has to come first. A 249-wide dialog on a
// 1024-wide screen lands at x = 387.
void CentreOnScreen(XWin* dialog) {
    const XScreenSize screen = GetScreenSize();
    dialog->MoveTo((screen.width - dialog->GetWidth()) / 2, (screen.height - dialog->GetHeight()) / 2);
}

XTextCtrl* DialogTitle(const std::wstring& text) {
    return new XTextCtrl(text, kDialogTitleColour, gUIFonts[kSystemFont13], 225);
}

}  // namespace

std::vector<XChatChoice> ChannelDialogEntries(std::vector<XChatChoice> entries) {
    std::erase_if(entries, [](const XChatChoice& e) { return IsAIOpponentName(e.name); });
    // Public entries come before private ones, and names are compared within each group by
    // character code, so capitals precede small letters: public "Zed", public "amy", private
    // "bob".
    std::stable_sort(entries.begin(), entries.end(), [](const XChatChoice& a, const XChatChoice& b) {
        return a.isPrivate != b.isPrivate ? !a.isPrivate : a.name < b.name;
    });
    return entries;
}

// --- Channel list ---

XShowChannelsDlg::XShowChannelsDlg(const std::wstring& caption, const std::vector<XChatChoice>& entries, bool showOk)
    : entries_(ChannelDialogEntries(entries)), showOk_(showOk) {
    SetName("Chat Channels");
    cancelKey = kEscapeKey;
    // Caps the height, not the content: 30 entries give 12 rows, and all 30 still become items of
    // the list.
    rows_ = std::min<int32_t>(static_cast<int32_t>(entries_.size()), kChannelDialogMaxRows);
    // The entries first: a row is as high as an entry, so that every row the dialog counts shows
    // (a row lower than its entry left a one-entry list empty).
    const std::wstring privateMark = GetText("chat_014");
    std::vector<XTiledLocalCtrlItem*> items;
    int32_t rowHeight = kChannelRowHeight;
    for (size_t i = 0; i < entries_.size(); ++i) {
        const XChatChoice& e = entries_[i];
        // The private mark belongs to the label alone. The press handler goes back to entries_ for
        // the name, so the mark never reaches the caller.
        const std::wstring label = (e.isPrivate ? privateMark : std::wstring()) + NarrowToWString(e.name);
        auto* item = new XTiledLocalCtrlItem(label, kChannelDialogWidth - 20, 10, -1, kEntrySkin);
        // The item carries its index into entries_, which the press handler and Tick both use to
        // look the entry up. entries_ must therefore keep its order and size once the items exist.
        item->SetValue(static_cast<int32_t>(i));
        item->SetPressHandler(XCallback<XCtrlItem*>(std::function<int(XCtrlItem*)>([this](XCtrlItem* it) {
            const XChatChoice& chosen = entries_.at(static_cast<size_t>(it->GetValue()));
            selectedName = chosen.name;
            selectedPrivate = chosen.isPrivate;
            return 0;
        })));
        // Selects nothing itself: it confirms whatever the press handler or OnShow stored last.
        item->SetDoubleClickHandler(XCallback<XCtrlItem*>(std::function<int(XCtrlItem*)>([this](XCtrlItem*) {
            return OnOk();
        })));
        // In a list that is only to be read the items are disabled, and the block of buttons holds
        // Cancel alone.
        if (!showOk) item->Disable();
        rowHeight = std::max(rowHeight, item->GetHeight());
        items.push_back(item);
    }
    // An empty list keeps the height of one row. With 24-pixel rows, 3 entries give 72 pixels and
    // 30 entries give 12 * 24 = 288.
    const int32_t listHeight = std::max(rows_, 1) * rowHeight;
    auto* buttons = new XButtonsBlock(showOk ? 2 : 1);
    buttons_ = buttons;
    if (showOk) buttons->AddButton(GetText("stddb_ok"), XCallback<>(&XShowChannelsDlg::OnOk, this));
    buttons->AddButton(GetText("stddb_cancel"), XCallback<>(&XShowChannelsDlg::OnCancel, this));
    // The list starts at y = 55 and the buttons at listHeight + 113, which leaves 58 pixels
    // between them and one pixel below the buttons. Change these numbers together.
    const int32_t height = listHeight + 114 + buttons->GetHeight();
    SetSize(kChannelDialogWidth, height);
    CentreOnScreen(this);
    AddChildAt(0, 0, new XTiledWin(kChannelDialogWidth, height, kDialogStyle), false);
    AddChildAt(9, 30, DialogTitle(caption), false);
    list_ = new XSimpleListCtrl(kChannelDialogWidth, listHeight, true, 0, false);
    AddChildAt(0, 55, list_, false);
    for (XTiledLocalCtrlItem* item : items) list_->AddItem(item);
    list_->Relayout();
    AddChildAt((kChannelDialogWidth - buttons->GetWidth()) / 2, listHeight + 113, buttons, false);
}

// Preselects the first entry, so that OK works before any row has been pressed. A selection
// already made is kept, and a read-only list stays without one.
int XShowChannelsDlg::OnShow() {
    if (showOk_ && !entries_.empty() && selectedName.empty()) {
        selectedName = entries_.front().name;
        selectedPrivate = entries_.front().isPrivate;
    }
    SetFocus(list_);
    return XDialog::OnShow();
}

int32_t XShowChannelsDlg::ShownEntries() const {
    return list_->GetShownCount();
}

void XShowChannelsDlg::Tick() {
    // Where the entries and the first button are, for whoever drives the window from outside (the
    // walks through the chat).
    std::string shown = std::to_string(entries_.size()) + " entries";
    // The size check drops items whose value is no index; a negative value becomes huge in the
    // cast and fails it too. Items without a parent are left out of the text.
    for (XCtrlItem* item : list_->items) {
        const size_t i = static_cast<size_t>(item->GetValue());
        if (i < entries_.size() && item->parent) shown += " | " + entries_[i].name + " " + CentreText(item);
    }
    if (buttons_ && buttons_->GetButtonCount() > 0) shown += " | button " + CentreText(buttons_->GetButton(0)->button);
    LogPositionsWhenChanged("chat dialog", shown, lastLogged_);
    XDialog::Tick();
}

// Escape ends in OnCancel, just like the button; other characters go on to XDialog.
int XShowChannelsDlg::OnChar(uint32_t character) {
    if (character == static_cast<uint32_t>(kEscapeKey)) return OnCancel();
    return XDialog::OnChar(character);
}

// As OnShow preselects an entry, the warning is for a list with nothing in it, for instance when
// ChannelDialogEntries removed every name. The dialog then stays open.
int XShowChannelsDlg::OnOk() {
    if (selectedName.empty()) {
        RunLobbyMessageBox(GetText("select_channel_warning"), kLobbyBoxOk);
        return 0;
    }
    result = 0;
    Close(1);
    return 0;
}

int XShowChannelsDlg::OnCancel() {
    result = 1;
    Close(1);
    return 0;
}

bool RunChannelListDialog(const std::wstring& caption, const std::vector<XChatChoice>& entries, bool showOk,
                          XChatChoice* chosen) {
    auto* dialog = new XShowChannelsDlg(caption, entries, showOk);
    XWinRef hold(dialog);
    const int32_t answer = dialog->DoModal(false);
    // An answer of 0 is not enough: a read-only list never reports a choice, nor does a dialog
    // without a selected name.
    const bool ok = answer == 0 && showOk && !dialog->selectedName.empty();
    if (ok) *chosen = {dialog->selectedName, dialog->selectedPrivate};
    dialog->Destroy();
    return ok;
}

// --- Create channel ---

XCreateChannelDlg::XCreateChannelDlg() {
    SetName("Chat Create Channel");
    SetSize(kWidth, kHeight);
    CentreOnScreen(this);
    AddChildAt(0, 0, new XTiledWin(kWidth, kHeight, kDialogStyle), false);
    AddChildAt(9, 30, DialogTitle(GetText("chat_create")), false);
    input_ = new XTextInputCtrl(170, kNameLength, false, XTextInputCtrl::kBorderStyle1);
    // Enter in the field runs the same checks as the OK button.
    input_->SetEnterHandler(XCallback<>(&XCreateChannelDlg::OnOk, this));
    AddChildAt(32, 54, input_, false);
    auto* buttons = new XButtonsBlock(2);
    buttons->AddButton(GetText("stddb_ok"), XCallback<>(&XCreateChannelDlg::OnOk, this));
    buttons->AddButton(GetText("stddb_cancel"), XCallback<>(&XCreateChannelDlg::OnCancel, this));
    AddChildAt((kWidth - buttons->GetWidth()) / 2, 140, buttons, false);
}

int XCreateChannelDlg::OnShow() {
    SetFocus(input_);
    return XDialog::OnShow();
}

int XCreateChannelDlg::OnChar(uint32_t character) {
    if (character == static_cast<uint32_t>(kEscapeKey)) return OnCancel();
    return XDialog::OnChar(character);
}

std::wstring XCreateChannelDlg::Name() const {
    return input_->GetText();
}

// Checks the narrow form of the text, the same conversion RunCreateChannelDialog returns, so the
// name tested is the name handed back. A refusal shows no message.
int XCreateChannelDlg::OnOk() {
    const std::string name = WStringToString(Name());
    if (name.empty() || IsAIOpponentName(name)) return 0;
    result = 0;
    Close(1);
    return 0;
}

int XCreateChannelDlg::OnCancel() {
    result = 1;
    Close(1);
    return 0;
}

bool RunCreateChannelDialog(std::string* name) {
    auto* dialog = new XCreateChannelDlg();
    XWinRef hold(dialog);
    const bool ok = dialog->DoModal(false) == 0;
    // Name() reads the input control itself, so this has to happen before Destroy.
    if (ok) *name = WStringToString(dialog->Name());
    dialog->Destroy();
    return ok;
}

// --- Colours ---

XChoiceColor16Dialog::XChoiceColor16Dialog(uint32_t initial, bool hasInitial) {
    SetName("Chat Colours");
    cancelKey = kEscapeKey;
    auto* buttons = new XButtonsBlock(2);
    buttons->AddButton(GetText("stddb_ok"), XCallback<>(&XChoiceColor16Dialog::OnOk, this));
    buttons->AddButton(GetText("stddb_cancel"), XCallback<>(&XChoiceColor16Dialog::OnCancel, this));
    // The dialog's height depends on the buttons, which is why they are built first and added
    // last.
    SetSize(kWidth, 254 + buttons->GetHeight());
    CentreOnScreen(this);
    AddChildAt(0, 0, new XTiledWin(kWidth, kHeight, kDialogStyle), false);
    // Five pixels larger each way than a 60 by 40 cell, so it surrounds the selected one. It must
    // exist before Press(start), which moves it there from 0, 0.
    frame_ = new XTiledWin(65, 45, 5);
    AddChildAt(0, 0, frame_, false);
    for (size_t k = 0; k < kChatPalette.size(); ++k) {
        enComplexSprite* sprite = LoadSprite("8511.dds");
        // The tint takes the low 24 bits only; chosenColour keeps the full palette value.
        if (sprite) TintSprite(sprite, kChatPalette[k] & 0xFFFFFF);
        auto* cell = new XIcon(sprite, nullptr);
        // Gives up the loop's own reference once the icon has been built. LoadSprite may return
        // null, hence both checks.
        if (sprite) sprite->Release();
        cell->SetSize(60, 40);
        const int32_t index = static_cast<int32_t>(k);
        cells_.push_back(cell);
        // Four cells to a row, 65 pixels apart across and 45 down: index 6 is column 2, row 1, at
        // x = 160, y = 75.
        AddChildAt(30 + 65 * (index % 4), 30 + 45 * (index / 4), cell, false);
    }
    int32_t start = 0;
    if (hasInitial) {
        const int32_t found = FindPaletteColour(initial);
        if (found >= 0) start = found;
    }
    // Needs the filled cells_, because Press ignores an index outside it. Starting on a cell, the
    // first one if the initial colour is not in the palette, gives chosenColour a palette value
    // even when OK comes at once.
    Press(start);
    AddChildAt((kWidth - buttons->GetWidth()) / 2, 254, buttons, false);
}

// The one place that changes the selection, so that selected_, chosenColour and the frame stay in
// step. An index out of range leaves all three alone.
void XChoiceColor16Dialog::Press(int32_t cell) {
    if (cell < 0 || cell >= static_cast<int32_t>(cells_.size())) return;
    selected_ = cell;
    chosenColour = kChatPalette[static_cast<size_t>(cell)];
    XWin* w = cells_[static_cast<size_t>(cell)];
    if (frame_) frame_->MoveTo(w->rect.left - 2, w->rect.top - 2);
}

int XChoiceColor16Dialog::OnKeyDown() {
    int32_t column = selected_ % 4;
    int32_t row = selected_ / 4;
    // Adding 3 modulo 4 steps back without going negative. The arrows wrap within their own row or
    // column: Up from row 0 goes to row 3, and Right from cell 3 goes to cell 0, not 4.
    if (IsKeyDown(plat::kScanUp, false)) row = (row + 3) % 4;
    else if (IsKeyDown(plat::kScanDown, false)) row = (row + 1) % 4;
    else if (IsKeyDown(plat::kScanLeft, false)) column = (column + 3) % 4;
    else if (IsKeyDown(plat::kScanRight, false)) column = (column + 1) % 4;
    else if (IsKeyDown(plat::kScanReturn, false)) return OnOk();
    else return XDialog::OnKeyDown();
    Press(column + 4 * row);
    return 1;
}

int XChoiceColor16Dialog::OnOk() {
    result = 0;
    Close(1);
    return 0;
}

int XChoiceColor16Dialog::OnCancel() {
    result = 1;
    Close(1);
    return 0;
}

bool RunColourDialog(uint32_t initial, bool hasInitial, uint32_t* chosen) {
    auto* dialog = new XChoiceColor16Dialog(initial, hasInitial);
    XWinRef hold(dialog);
    const bool ok = dialog->DoModal(false) == 0;
    if (ok) *chosen = dialog->chosenColour;
    dialog->Destroy();
    return ok;
}

// --- The strip's menu ---

std::string RunChatMenu(const std::vector<std::string>& entries) {
    auto* dialog = new XDialog();
    XWinRef hold(dialog);
    dialog->SetName("Chat Menu");
    dialog->cancelKey = kEscapeKey;
    auto* menu = new XUniversalMenu(2, false, false);
    std::string chosen;
    for (const std::string& key : entries) {
        // The key is captured by value because the handler outlives the loop step. chosen can be
        // captured by reference, since DoModal returns before this function does.
        menu->AddItem(XCallback<>(std::function<int()>([dialog, &chosen, key] {
                          // The back entry closes the menu without a choice, so the caller gets
                          // the same empty string as after Escape.
                          if (key != "menu_back") chosen = key;
                          dialog->result = 0;
                          dialog->Close(1);
                          return 0;
                      })),
                      key.c_str(), -1, -1, 0);
    }
    dialog->AddChildAt(0, 0, menu, false);
    dialog->SetSize(kMenuWidth, menu->GetHeight());
    CentreOnScreen(dialog);
    // The menu was added before the dialog was centred, so it is moved to the dialog's final
    // corner here.
    menu->MoveTo(dialog->rect.left, dialog->rect.top);
    dialog->DoModal(false);
    dialog->Destroy();
    return chosen;
}
