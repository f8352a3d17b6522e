/*
 * Builds the options menu as one column and runs its entries by their text keys. The constructor
 * decides once which entries exist, so a lobby that opens later shows up only in a new menu. Each
 * entry is bound to RunEntry, which compares the key and runs a dialog modally, opens the help or
 * leaves. Keyboard focus belongs to the column: it is handed over on show, whenever the dialog
 * itself gets the focus, and after each dialog that an entry ran.
 */
#include "frontend/options/settings_dialog.h"

#include <functional>

#include "core/base/texts/text_table.h"
#include "core/base/user_data/log.h"
#include "core/base/user_data/user_folders.h"
#include "frontend/options/audio_settings_dialog.h"
#include "frontend/options/dialog_settings_dialog.h"
#include "frontend/options/graphics_settings_dialog.h"
#include "frontend/options/net_settings_dialog.h"
#include "frontend/options/preferences_dialog.h"
#include "frontend/options/preferences_link.h"
#include "frontend/root/front_screens.h"
#include "frontend/root/game_screen_link.h"
#include "frontend/root/instant_menu.h"
#include "frontend/root/instant_menu_host.h"
#include "frontend/root/online_links.h"
#include "ui/controls/menus/universal_menu.h"
#include "ui/controls/text/text_ctrl_ex.h"
#include "ui/focus.h"
#include "ui/looks/ui_fonts.h"
#include "ui/modal_stack.h"
#include "ui/window_tree.h"

namespace {

constexpr int32_t kOptionsInGameKind = 1;
constexpr int32_t kOptionsMenusKind = 2;
constexpr int32_t kOptionsEntryTextX = 33;
constexpr int32_t kOptionsEntryTextY = 5;
constexpr int32_t kOptionsTitleX = 9;
constexpr int32_t kOptionsTitleY = 33;
constexpr int32_t kOptionsTitleWidth = 225;
constexpr int32_t kOptionsTitleHeight = 19;
constexpr int32_t kOptionsTitleFormat = 3;
constexpr uint32_t kOptionsEscape = 27;
constexpr uint32_t kOptionsOkCancel = 4 | 2;

// Without a registered link there is no in-game screen, and the constructor takes the column kind
// for the menus.
bool OptionsInGameScreen() {
    XPreferencesLink* link = GetPreferencesLink();
    return link && link->InGameScreenExists();
}

}  // namespace

// exitEntries_ keeps what was asked for, not what is shown: with another modal window open the
// exit entries are left out, yet TitleKey still picks "menu_text".
XSettingsDialog::XSettingsDialog(bool exitEntries) : exitEntries_(exitEntries ? 1 : 0) {
    result = 0;
    cancelKey = 0;
    SetName("Settings Dialog");
    // Decided before the menu itself is on the modal stack.
    const bool exitsShown = exitEntries && FrontModal() == nullptr;
    const bool lobby = GetOnlineLinks()->LobbyExists();

    column_ = new XUniversalMenu(OptionsInGameScreen() ? kOptionsInGameKind : kOptionsMenusKind, false, false);
    // keys_ grows in step with the column, so both have the same order. The callback captures its
    // own string copy of the key because it runs long after this constructor has returned.
    auto add = [this](const char* key, int32_t gap) {
        keys_.push_back(key);
        const std::string entry = key;
        column_->AddItem(XCallback<>(std::function<int()>([this, entry] { return RunEntry(entry); })), key,
                         kOptionsEntryTextX, kOptionsEntryTextY, gap);
    };
    add("menu_graphix", 0);
    add("menu_audio", 0);
    add("menu_gameplay", 0);
    add("menu_dialog", 0);
    add("menu_dialog2", 0);
    if (!gOwnAlias.empty()) add("menu_network", 0);
    // Both are needed: the entry belongs to the lobby, and its help is shown by the instant menu.
    if (lobby && GetInstantMenu()) add("menu_help", 0);
    if (exitsShown) {
        // Only the first exit entry has the gap, which sets the pair apart from the entries above.
        add("menu_exitto_main_menu", kExitGap);
        add("menu_exitwindows", 0);
    }
    add("menu_back", 0);
    AddChild(column_, false);
    column_->MoveToInParent(0, 0);

    // A child of the column, so its position counts from the column's corner. TitleKey reads
    // exitEntries_, which is already set here.
    title_ = new XTextCtrlEx(GetText(TitleKey()), kTitleColour, kOptionsTitleWidth,
                             kOptionsTitleHeight, gUIFonts[kSystemFont13], kOptionsTitleFormat);
    column_->AddChild(title_, false);
    title_->MoveToInParent(kOptionsTitleX, kOptionsTitleY);

    SetSize(kWidth, kHeight);
    OnScreenResize();
}

XSettingsDialog::~XSettingsDialog() = default;

void XSettingsDialog::FocusColumn() {
    SetFocus(column_);
}

int XSettingsDialog::OnShow() {
    LogDebug("options menu shown");
    FocusColumn();
    return XDialog::OnShow();
}

// Passes the focus on to the column, then calls the handler of XWin directly, not that of XDialog.
int XSettingsDialog::OnSetFocus() {
    FocusColumn();
    XWin::OnSetFocus();
    return 0;
}

int XSettingsDialog::OnChar(uint32_t character) {
    if (character == kOptionsEscape) {
        Close(1);
        return 0;
    }
    return XDialog::OnChar(character);
}

int XSettingsDialog::OnScreenResize() {
    // On a 1024 x 768 screen this gives (1024 - 246) / 2 = 389 and (768 - 250) / 2 = 259.
    const XScreenSize screen = GetScreenSize();
    MoveTo((screen.width - kWidth) / 2, (screen.height - kHeight) / 2);
    return 0;
}

void XSettingsDialog::Draw() {
    XWin::Draw();
}

// Takes a newly made dialog. With DoModal(true) nothing here destroys or touches it afterwards,
// whereas the refresh rate trial uses DoModal(false) and calls Destroy itself.
void XSettingsDialog::RunDialog(XDialog* dialog) {
    dialog->DoModal(true);
    FocusColumn();
}

// The keys must match those given to add in the constructor; an unknown key does nothing and also
// returns 0.
int XSettingsDialog::RunEntry(const std::string& key) {
    // Held because the nested modal loops below return into code that still uses this menu.
    XWinRef self(this);
    if (key == "menu_graphix") {
        RunDialog(new XGraphicsSettingsDialog());
    } else if (key == "menu_audio") {
        RunDialog(new XAudioSettingsDialog());
    } else if (key == "menu_gameplay") {
        RunDialog(new XPreferencesDialog());
    } else if (key == "menu_dialog") {
        RunDialog(new XDialogSettingsDialog(1));
    } else if (key == "menu_dialog2") {
        RunDialog(new XDialogSettingsDialog(2));
    } else if (key == "menu_network") {
        RunDialog(new XNetSettingsDialog());
    } else if (key == "menu_help") {
        // Asked for again, as the instant menu found when the column was built may be gone by now.
        if (XInstantMenu* quickTools = GetInstantMenu()) quickTools->ShowHelp();
    } else if (key == "menu_exitto_main_menu") {
        // The menu closes in any case; the lobby is left only when no game is on screen and the
        // lobby still exists.
        Close(1);
        if (!IsGameOnScreen() && GetOnlineLinks()->LobbyExists()) GetOnlineLinks()->LeaveLobby();
    } else if (key == "menu_exitwindows") {
        XInstantMenuHost* host = GetInstantMenuHost();
        // An answer of 0 is the consent to leave. After any other answer the menu stays open and
        // the column needs its focus back.
        if (host->RunMessageBox(GetText("warning_030"), kOptionsOkCancel, nullptr) == 0) host->CloseMainWindow();
        FocusColumn();
    } else if (key == "menu_back") {
        LogDebug("options menu left");
        Close(1);
    }
    return 0;
}

void RunOptionsMenu(bool exitEntries) {
    auto* menu = new XSettingsDialog(exitEntries);
    menu->DoModal(true);
}
