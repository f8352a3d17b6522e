#pragma once
// XSettingsDialog: the options menu: a column of entries, each running one options dialog
// (graphics, audio, gameplay, the two pages of message switches and, for a player with a network
// name, the network settings), help while the lobby is open and, when asked for, the entries that
// leave the lobby or the program. Run with DoModal(true) from the main menu, the quick menu, the
// quick tools outside a game and the lobby.
#include <cstdint>
#include <string>
#include <vector>

#include "ui/controls/dialogs/dialog.h"

class XTextCtrlEx;
class XUniversalMenu;

class XSettingsDialog : public XDialog {
public:
    static constexpr int32_t kWidth = 246;
    static constexpr int32_t kHeight = 250;
    static constexpr uint32_t kTitleColour = 0xFFFF6901;
    // The exit entries stand this far below the entry before them.
    static constexpr int32_t kExitGap = 15;

    explicit XSettingsDialog(bool exitEntries);
    ~XSettingsDialog() override;

    int OnShow() override;
    int OnSetFocus() override;
    int OnChar(uint32_t character) override;
    int OnScreenResize() override;
    // The column only: the menu dims nothing under it.
    void Draw() override;

    // Runs the entry of the key as a click on it does.
    int RunEntry(const std::string& key);

    XUniversalMenu* Column() const { return column_; }
    XTextCtrlEx* Title() const { return title_; }
    const char* TitleKey() const { return exitEntries_ ? "menu_text" : "menu_options"; }
    const std::vector<std::string>& EntryKeys() const { return keys_; }

private:
    void FocusColumn();
    // Runs a dialog modally, then gives the focus back to the column.
    void RunDialog(XDialog* dialog);

    XUniversalMenu* column_ = nullptr;
    XTextCtrlEx* title_ = nullptr;
    std::vector<std::string> keys_;
    uint8_t exitEntries_ = 0;
};

// Runs a new options menu modally.
void RunOptionsMenu(bool exitEntries);
// Registers the options menu with the main menu, the quick menu and the quick tools, and the
// links of the preferences to the in-game screen.
void InstallOptions();
