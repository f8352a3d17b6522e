/*
 * Lets the player edit the "network" settings through seven tick boxes. ShowStoredValues fills the
 * boxes from the settings, takes the reconnection limit from the chat when one exists, and
 * remembers the refresh value for Apply. Ticking a box changes nothing by itself; Apply reads them
 * all. Apply stores most values, closes the dialog, and then asks the registered link whether the
 * reconnection limit is to be stored and the chat window shown or removed. The link may be null,
 * and the dialog then works on the settings alone.
 */
#include "frontend/options/net_settings_dialog.h"

#include "core/base/texts/text_format.h"
#include "core/base/texts/text_table.h"
#include "core/base/user_data/settings.h"
#include "frontend/options/net_settings_link.h"
#include "ui/controls/buttons/buttons_block.h"
#include "ui/controls/buttons/check_box.h"
#include "ui/controls/text/text_ctrl_ex.h"
#include "ui/looks/tiled_win.h"
#include "ui/looks/ui_fonts.h"
#include "ui/window_tree.h"

namespace {

constexpr const char* kNetSection = "network";
constexpr uint32_t kNetEnter = 13;
constexpr uint32_t kNetEscape = 27;
// Any one of the bits 0x100 to 0x800 marks a network game for Apply. Both bits of
// kOfflineChatFlags lie inside this mask, so flags of 0x200 count as a network game and also get
// the simple chat.
constexpr uint32_t kNetworkGameFlags = 0xF00;
constexpr uint32_t kOfflineChatFlags = 0x200 | 0x400;
constexpr int32_t kSmallChatLayout = 2;

XNetSettingsLink* gNetSettingsLink = nullptr;

// The boxes need a callback, but their state is only read in Apply, so a click has nothing to do
// here.
int KeepNetSettingsBox() {
    return 0;
}

}  // namespace

// Keeps the bare pointer without owning it, so the link must outlive its registration; null takes
// it away again.
void SetNetSettingsLink(XNetSettingsLink* link) {
    gNetSettingsLink = link;
}

XNetSettingsLink* GetNetSettingsLink() {
    return gNetSettingsLink;
}

std::wstring XNetSettingsDialog::ReconnectText(int32_t timeLimit) {
    // Anything under 30000, negative values included, is worded as no reconnection, which matches
    // the unticked box in ShowStoredValues.
    const int32_t t = timeLimit < kReconnectOn ? 0 : timeLimit;
    if (t == 0) return GetText("no_reconnect_settings");
    if (t == kReconnectAlways) return GetText("always_reconnect_settings");
    // Whole units only, rounded down: 30000 gives 30 seconds, 59999 gives 59 seconds, and both
    // 60000 and 90000 give 1 minute.
    const int32_t seconds = t / 1000;
    if (seconds > 59) return FormatText(GetText("reconnect_settings"), t / 60000, GetText("min_str"));
    return FormatText(GetText("reconnect_settings"), seconds, GetText("sec_str"));
}

// A null key makes a box with an empty caption; the caller then places a separate label beside it.
// The dialog's child list gets the box, and the returned pointer is kept for reading the tick.
XCheckBox* XNetSettingsDialog::MakeBox(const char* captionKey, bool ticked, int32_t y) {
    auto* box = new XCheckBox(captionKey ? GetText(captionKey) : std::wstring(), ticked,
                              XCallback<>(std::function<int()>(&KeepNetSettingsBox)), gUIFonts[kSystemFont13], false);
    AddChild(box, false);
    box->MoveToInParent(kBoxX, y);
    return box;
}

XNetSettingsDialog::XNetSettingsDialog() {
    result = 0;
    cancelKey = 0;
    SetName("Network Settings Dialog");
    SetSize(kWidth, kHeight);
    background_ = new XTiledWin(kWidth, 312, 1);
    AddChild(background_, false);
    background_->SetSize(kWidth, 312);
    background_->MoveToInParent(0, 0);

    reconnect_ = MakeBox(nullptr, false, 28);
    reconnectLabel_ = new XTextCtrlEx(std::wstring(), kLabelColour, kLabelWidth, 16, gUIFonts[kSystemFont13], 0);
    AddChild(reconnectLabel_, false);
    reconnectLabel_->MoveToInParent(73, 35);

    ingameChat_ = MakeBox("chat_004", false, 75);
    joinNotices_ = MakeBox("chat_005", false, 105);
    playersList_ = MakeBox("get_pl_check_box", false, 135);
    refresh_ = MakeBox(nullptr, false, 165);
    refreshLabel_ = new XTextCtrlEx(GetText("chat_007"), kLabelColour, kLabelWidth, 16, gUIFonts[kSystemFont13], 0);
    AddChild(refreshLabel_, false);
    refreshLabel_->MoveToInParent(73, 172);
    // The last two boxes are placed from the measured height of the refresh label, so a taller
    // text pushes them down. A height of 16 puts them at 195 and 225, keeping the 30 pixel step of
    // the rows above; 32 puts them at 211 and 241.
    const int32_t h = refreshLabel_->GetTextHeight(false);
    connect_ = MakeBox("connect_to_server", false, h + 179);
    connectionInfo_ = MakeBox("net_info_show", false, h + 209);
    // Has to come after all boxes and the reconnection label exist, since it writes to each of
    // them without a null check.
    ShowStoredValues();

    buttons_ = new XButtonsBlock(2);
    buttons_->AddButton(GetText("opt_apply"), XCallback<>(&XNetSettingsDialog::Apply, this));
    buttons_->AddButton(GetText("opt_back"), XCallback<>(&XNetSettingsDialog::Back, this));
    AddChild(buttons_, false);
    buttons_->OnScreenResize();
    buttons_->MoveToInParent(190, 322);
    OnScreenResize();
}

XNetSettingsDialog::~XNetSettingsDialog() = default;

void XNetSettingsDialog::ShowStoredValues() {
    XNetSettingsLink* link = gNetSettingsLink;
    // An existing chat's own limit wins over the stored one. With neither a chat nor a stored
    // value the limit is 30000, so the box starts ticked.
    const int32_t timeLimit = link && link->ChatExists() ? link->ChatReconnectTimeLimit()
                                                         : GetSettingInt(kNetSection, "ReconnectTimeLimit", kReconnectOn);
    reconnect_->checked = timeLimit >= kReconnectOn ? 1 : 0;
    reconnectLabel_->WrapText(ReconnectText(timeLimit), kLabelColour, -1);
    ingameChat_->checked = GetSettingInt(kNetSection, "ShowIngameChat", 0) != 0 ? 1 : 0;
    joinNotices_->checked = GetSettingInt(kNetSection, "ShowJoinedMessages", 0) != 0 ? 1 : 0;
    playersList_->checked = GetSettingInt(kNetSection, "GetPlayersList", 1) != 0 ? 1 : 0;
    // The number itself is kept, not just whether it is zero, because the box can only show on or
    // off and Apply needs the old value.
    storedRefresh_ = GetSettingInt(kNetSection, "autorefresh", 0);
    refresh_->checked = storedRefresh_ != 0 ? 1 : 0;
    connect_->checked = GetSettingInt(kNetSection, "ConnectToServer", 1) != 0 ? 1 : 0;
    connectionInfo_->checked = GetSettingInt(kNetSection, "ShowConnectionInfo", 1) != 0 ? 1 : 0;
}

void XNetSettingsDialog::Draw() {
    buttons_->PlaceConnector();
    XWin::Draw();
}

int XNetSettingsDialog::OnScreenResize() {
    const XScreenSize screen = GetScreenSize();
    // Centres the dialog: on a 1024x768 screen it lands at 212, 194.
    MoveTo((screen.width - kWidth) / 2, (screen.height - kHeight) / 2);
    return 0;
}

int XNetSettingsDialog::OnChar(uint32_t character) {
    if (character == kNetEnter) return Apply();
    if (character == kNetEscape) return Back();
    return XDialog::OnChar(character);
}

int XNetSettingsDialog::Back() {
    Close(1);
    return 0;
}

int XNetSettingsDialog::Apply() {
    // The boxes are still read after Close below, so this reference is held until the method
    // returns.
    XWinRef self(this);
    // A box left ticked keeps the stored number, so 120 stays 120; switching on from 0 stores 300,
    // and an unticked box stores 0.
    const int32_t refresh = !refresh_->checked ? 0 : (storedRefresh_ != 0 ? storedRefresh_ : kNewRefresh);
    {
        XSettingsBatch batch;
        SetSettingInt(kNetSection, "autorefresh", refresh);
        SetSettingInt(kNetSection, "ShowIngameChat", ingameChat_->checked ? 1 : 0);
        SetSettingInt(kNetSection, "ShowJoinedMessages", joinNotices_->checked ? 1 : 0);
        SetSettingInt(kNetSection, "ConnectToServer", connect_->checked ? 1 : 0);
        SetSettingInt(kNetSection, "GetPlayersList", playersList_->checked ? 1 : 0);
        SetSettingInt(kNetSection, "ShowConnectionInfo", connectionInfo_->checked ? 1 : 0);
    }
    Close(1);

    XNetSettingsLink* link = gNetSettingsLink;
    if (!link) return 0;
    const bool running = link->GameRunning();
    // The mode flags are only asked for while a game runs; otherwise they count as 0.
    const uint32_t flags = running ? link->GameModeFlags() : 0;
    const bool inGame = running && (flags & kNetworkGameFlags) != 0;
    // Goes on in a network game, or with no game running while the chat exists. In any other
    // running game, or with neither game nor chat, the reconnection limit stays as stored.
    if (!inGame && (running || !link->ChatExists())) return 0;
    SetSettingInt(kNetSection, "ReconnectTimeLimit", reconnect_->checked ? kReconnectOn : 0);
    if (!inGame || !link->ChatExists()) return 0;
    const bool shown = link->IsChatWindowShown();
    // Acts only when the window's state differs from the box, so applying twice neither adds nor
    // removes it again. The layout calls follow only a window that was just shown.
    if (!ingameChat_->checked && shown) {
        link->RemoveChatWindow();
    } else if (ingameChat_->checked && !shown) {
        link->ShowChatWindowInGame();
        if (link->ChatLayout() == kSmallChatLayout) link->MakeChatSmall();
        if ((flags & kOfflineChatFlags) != 0) link->MakeChatSimple();
    }
    return 0;
}
