#pragma once
// XNetSettingsDialog: the settings of online play in section "network": automatic reconnection,
// the in-game chat, join notices, the players list, automatic lobby refresh, connecting at start
// and the connection information panel. Apply writes them and, in a network game, shows or hides
// the in-game chat at once; "opt_back" and Esc write nothing.
#include <cstdint>
#include <string>

#include "ui/controls/dialogs/dialog.h"

class XButtonsBlock;
class XCheckBox;
class XTextCtrlEx;
class XTiledWin;

class XNetSettingsDialog : public XDialog {
public:
    static constexpr int32_t kWidth = 600;
    static constexpr int32_t kHeight = 380;
    static constexpr int32_t kBoxX = 43;
    static constexpr uint32_t kLabelColour = 0xFF67A3D4;
    static constexpr int32_t kLabelWidth = 480;
    static constexpr int32_t kReconnectOn = 30000;
    static constexpr int32_t kReconnectAlways = 10000000;
    static constexpr int32_t kNewRefresh = 300;

    XNetSettingsDialog();
    ~XNetSettingsDialog() override;

    void Draw() override;
    // Enter applies, Esc closes without writing.
    int OnChar(uint32_t character) override;
    int OnScreenResize() override;

    // Ticks every box and words the reconnection as the settings (or the running chat) hold them
    // now, as a new dialog shows them.
    void ShowStoredValues();
    int Apply();
    int Back();

    // The reconnection label's text for a stored time limit (values below 30000 count as 0).
    static std::wstring ReconnectText(int32_t timeLimit);

    XCheckBox* GetReconnectBox() const { return reconnect_; }
    XCheckBox* GetIngameChatBox() const { return ingameChat_; }
    XCheckBox* GetJoinNoticesBox() const { return joinNotices_; }
    XCheckBox* GetPlayersListBox() const { return playersList_; }
    XCheckBox* GetRefreshBox() const { return refresh_; }
    XCheckBox* GetConnectBox() const { return connect_; }
    XCheckBox* GetConnectionInfoBox() const { return connectionInfo_; }
    XTextCtrlEx* GetReconnectLabel() const { return reconnectLabel_; }
    XTextCtrlEx* GetRefreshLabel() const { return refreshLabel_; }
    XButtonsBlock* GetButtons() const { return buttons_; }

private:
    XCheckBox* MakeBox(const char* captionKey, bool ticked, int32_t y);

    XTiledWin* background_ = nullptr;
    XCheckBox* reconnect_ = nullptr;
    XCheckBox* ingameChat_ = nullptr;
    XCheckBox* joinNotices_ = nullptr;
    XCheckBox* playersList_ = nullptr;
    XCheckBox* refresh_ = nullptr;
    XCheckBox* connect_ = nullptr;
    XCheckBox* connectionInfo_ = nullptr;
    XTextCtrlEx* reconnectLabel_ = nullptr;
    XTextCtrlEx* refreshLabel_ = nullptr;
    XButtonsBlock* buttons_ = nullptr;
    int32_t storedRefresh_ = 0;
};
