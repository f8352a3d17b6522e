/*
 * Runs the connection log panel: lines queued by AddMessage are drawn into the log view, and
 * either an animation or a countdown to the next refresh is shown above it. Tick drives all of
 * this, and while chat is switched off it neither flushes lines nor opens the panel. The single
 * panel registers itself in gConnInfo, and the server probe is created beside it and ends with its
 * Destroy. A request to open the panel at a bad moment is kept in showPending for Tick to try
 * again. The waiting flag blocks closing by key or button.
 */
#include "lobby/window/conn_info.h"

#include "core/base/elapsed_ticks.h"
#include "core/base/texts/text_format.h"
#include "core/base/texts/text_table.h"
#include "core/base/user_data/log.h"
#include "core/base/user_data/settings.h"
#include "core/base/user_data/user_folders.h"
#include "frontend/root/game_screen_link.h"
#include "frontend/root/online_links.h"
#include "lobby/window/internet_game_win.h"
#include "lobby/window/lobby_chat.h"
#include "lobby/window/lobby_request_queues.h"
#include "net/connection/server_probe.h"
#include "net/connection/transparent_connection.h"
#include "net/store/net_data_store.h"
#include "platform/input/scan_codes.h"
#include "platform/sys/clock.h"
#include "ui/controls/buttons/buttons_block.h"
#include "ui/controls/buttons/check_box.h"
#include "ui/controls/lists/multi_line_ctrl.h"
#include "ui/controls/pictures/animate_sprite.h"
#include "ui/controls/text/markup_text.h"
#include "ui/controls/text/text_ctrl.h"
#include "ui/drop_child.h"
#include "ui/input_routing.h"
#include "ui/looks/tiled_win.h"
#include "ui/looks/ui_fonts.h"
#include "ui/modal_stack.h"
#include "ui/window_tree.h"

XConnInfo* gConnInfo = nullptr;

namespace {

constexpr int32_t kRefreshMinSeconds = 30;
constexpr int32_t kRefreshMaxSeconds = 1800;
constexpr uint32_t kCountdownColour = 0x68a3d3;
constexpr int32_t kLogViewWidth = 365;
constexpr int32_t kActivityTop = 30;
constexpr int32_t kButtonsTop = 290;
constexpr int32_t kCheckBoxTop = 223;
constexpr int32_t kBackgroundStyle = 1;

std::unique_ptr<XServerProbe> gServerProbe;

}  // namespace

int32_t GetAutoRefreshSeconds() {
    const int32_t stored = GetSettingInt("network", "autorefresh", 0);
    int32_t seconds = stored;
    // Compared as unsigned: a negative value is a very large one.
    if (static_cast<uint32_t>(seconds) > static_cast<uint32_t>(kRefreshMaxSeconds)) seconds = kRefreshMaxSeconds;
    else if (seconds >= 1 && seconds < kRefreshMinSeconds) seconds = kRefreshMinSeconds;
    if (seconds != stored) SetSettingInt("network", "autorefresh", seconds);
    return seconds;
}

XConnInfo* GetConnInfo() {
    // The result of new is not lost: the constructor stores the object in gConnInfo.
    if (!gConnInfo) new XConnInfo();
    // The alias may be set only after the panel exists, so each call tests again and makes the
    // probe once there is one.
    if (!gServerProbe && !gOwnAlias.empty()) gServerProbe = std::make_unique<XServerProbe>();
    gConnInfo->CheckBox()->checked = GetSettingInt("network", "ShowConnectionInfo", 1) == 0;
    return gConnInfo;
}

XServerProbe* GetServerProbe() {
    return gServerProbe.get();
}

int32_t GetOnlineState() {
    XLobbyChat* chat = GetLobbyChat();
    if (!chat || !GetNetDataStore()->IsChatEnabled()) return kOnlineOff;
    return chat->GetConnectState() == kChatConnected ? kOnlineFully : kOnlinePartly;
}

XConnInfo::XConnInfo() {
    gConnInfo = this;
    // Seconds become milliseconds; the upper limit of 1800 gives 1800000, well within 32 bits.
    GetOnlineLinks()->SetAutoRefreshMs(GetAutoRefreshSeconds() * 1000);
    gConnectionStopTime = 0;

    AddChild(new XTiledWin(kWidth, kHeight, kBackgroundStyle), false);
    rect.right = rect.left + kWidth;
    rect.bottom = rect.top + kHeight;
    // The animation and the countdown are created without a parent. ShowActivity puts them on the
    // panel in turn, and Destroy drops them by pointer because they may be off it at that time.
    animation_ = new XAnimateSprite(0, 0, "Animate_%02d.tga", 150, 10, false);
    countdown_ = new XTextCtrl(L"", kCountdownColour, gUIFonts[kSystemFont13], -1);
    const int32_t animationHeight = animation_->GetHeight();
    // The log takes the height the animation leaves: with an animation 100 high, 280 - 100 - 90 =
    // 90.
    logView_ = new XMultiLineCtrl(kLogViewWidth, kHeight - animationHeight - 90, gUIFonts[kSystemFont10], 0);
    AddChildAt(30, animationHeight + 30, logView_, false);
    markup_ = std::make_unique<XMarkupText>(L"", true);

    buttons_ = new XButtonsBlock(1);
    buttons_->AddButton(GetText("net_close_info"), XCallback<>(&XConnInfo::OnOK, this));
    AddChildAt((kWidth - buttons_->GetWidth()) / 2, kButtonsTop, buttons_, false);
    // The setting says whether to show the panel and the box says not to, so the box is checked
    // when the setting is 0.
    checkBox_ = new XCheckBox(GetText("dont_show_msg"), GetSettingInt("network", "ShowConnectionInfo", 1) == 0,
                              XCallback<>(&XConnInfo::OnShowCheck, this), gUIFonts[kSystemFont10], true);
    AddChildAt((kWidth - checkBox_->GetWidth() - 30) / 2 + 15, kCheckBoxTop, checkBox_, false);
    Centre();
    closeAfterSession = true;
}

XConnInfo::~XConnInfo() {
    // Compared first, so that destroying an older panel does not clear the pointer to a newer one.
    if (gConnInfo == this) gConnInfo = nullptr;
}

void XConnInfo::Destroy() {
    if (gConnInfo == this) gConnInfo = nullptr;
    gServerProbe.reset();
    // The queued lines belonged to this panel.
    ConnLog().Flush([](const XConnLogLine&) {});
    DropChild(animation_);
    DropChild(countdown_);
    XDialog::Destroy();
}

void XConnInfo::Centre() {
    const XScreenSize screen = GetScreenSize();
    MoveTo((screen.width - kWidth) / 2, (screen.height - kHeight) / 2);
}

void XConnInfo::Draw() {
    if (buttons_) buttons_->PlaceConnector();
    XDialog::Draw();
}

int XConnInfo::OnChar(uint32_t character) {
    // While waiting, or without a chat, the key is swallowed and does not reach the dialog.
    if (waiting_ || !GetLobbyChat()) return 0;
    // Enter, Escape and Space all act as the close button.
    if (character == 13 || character == 27 || character == 32) return OnOK();
    return XDialog::OnChar(character);
}

int XConnInfo::OnKeyDown() {
    if (waiting_ || !GetLobbyChat()) return 0;
    if (IsKeyDown(plat::kScanF9, true)) return OnOK();
    // F5 does not end the handling: the key still goes on to the dialog below.
    if (IsKeyDown(plat::kScanF5, true) && gLobbyWin) RequestLobbyRefresh();
    return XDialog::OnKeyDown();
}

int XConnInfo::OnScreenResize() {
    Centre();
    return 0;
}

int32_t XConnInfo::DoModal(bool destroyAfter) {
    const bool lobbyOnScreen = gLobbyWin && (gLobbyWin->parent || IsGameOnScreen());
    // A refused request is tried again by Tick. It lasts only while the background connection
    // works, because ShowActivity clears showPending as soon as there is none.
    if (FrontModal() || gOwnAlias.empty() || gOwnAlias == "default" || !lobbyOnScreen) {
        showPending = true;
        return 1;
    }
    checkBox_->checked = GetSettingInt("network", "ShowConnectionInfo", 1) == 0;
    return XDialog::DoModal(destroyAfter);
}

void XConnInfo::PushShown() {
    if (!IsInModalStack(this)) PushModal(this, true);
}

void XConnInfo::AddMessage(const std::wstring& text, int32_t kind) {
    // Only queues the line; it reaches the view when Tick calls FlushMessages on the UI thread.
    ConnLog().Add(text, kind);
}

void XConnInfo::FlushMessages() {
    const size_t shown = ConnLog().Flush([this](const XConnLogLine& line) {
        // firstLine is a member and not a local, so only the first line since the panel was made
        // is marked as first, not the first of each flush.
        markup_->SetText(ConnLogMarkup(ConnLogTimeStamp(), line, firstLine));
        firstLine = false;
        markup_->RenderChapter(L"xxx", *logView_);
    });
    if (shown == 0) return;
    // The oldest lines go: a session that fails for hours must not grow the panel without end.
    while (logView_->GetItemCount() > static_cast<int32_t>(kMaxConnLogViewLines))
        logView_->RemoveItem(logView_->GetItem(0));
    // Removing old lines can leave the first visible index beyond the end, so it is corrected
    // before the newest line is selected and scrolled to.
    logView_->ClampFirstVisible();
    logView_->SelectIndex(logView_->GetItemCount() - 1);
    logView_->ScrollToEnd();
}

void XConnInfo::SetWaiting(bool waiting) {
    // The flag makes OnOK and the key handlers return early; disabling the button shows the same
    // state to the player.
    waiting_ = waiting;
    buttons_->EnableButton(0, !waiting);
}

int32_t XConnInfo::GetOnlineButtonTip(std::string* tooltipKey) {
    // The key stays empty when chat is off or everything works. With the chat down and the server
    // session failed the state is partly online with the "both" text; if just one of them is down,
    // the text names that one.
    std::string key;
    int32_t state = kOnlineFully;
    XLobbyChat* chat = GetLobbyChat();
    if (!chat || !GetNetDataStore()->IsChatEnabled()) {
        state = kOnlineOff;
    } else if (chat->GetConnectState() != kChatConnected) {
        state = kOnlinePartly;
        key = serverFailed_ ? "onoffline_btn_both_tt" : "onoffline_btn_chat_tt";
    } else if (serverFailed_) {
        state = kOnlinePartly;
        key = "onoffline_btn_server_tt";
    }
    if (tooltipKey) *tooltipKey = key;
    return state;
}

void XConnInfo::ClosePanel() {
    // A modal loop is ended even while waiting, since only the path below tests the flag; OnOK
    // tests it before coming here.
    if (inModalLoop) {
        XWin::Close(1);
        return;
    }
    if (!waiting_) RemoveFromParent();
}

int XConnInfo::OnOK() {
    if (waiting_) return 0;
    closeAfterSession = GetSettingInt("network", "ShowConnectionInfo", 1) != 0;
    ClosePanel();
    LogDebug("XConnInfo::OnOK()");
    return 0;
}

int XConnInfo::OnShowCheck() {
    const bool checked = checkBox_->checked != 0;
    SetSettingInt("network", "ShowConnectionInfo", checked ? 0 : 1);
    // Kept in step with the setting just written, as OnOK does when it reads the setting again.
    closeAfterSession = !checked;
    return checked ? 1 : 0;
}

std::wstring XConnInfo::GetTimeLeftText() {
    const uint32_t now = plat::TickCountMs();
    // After a pause the start time is moved forward so that the pause does not count. With 20000
    // ms frozen and the clock now at 500000, the start becomes 480000 and the countdown goes on
    // from 20 seconds elapsed. The unsigned subtraction stays right when the tick counter wraps.
    if (!paused_ && frozenElapsed_ >= 0) {
        gConnectionStopTime = now - static_cast<uint32_t>(frozenElapsed_);
        frozenElapsed_ = -1;
    }
    const int64_t elapsed = ElapsedTicks(gConnectionStopTime, now);
    // Kept at zero once the refresh is overdue, so the text stays at 00:00 and does not go
    // negative.
    const int64_t left = std::max<int64_t>(0, GetOnlineLinks()->autoRefreshMs - elapsed);
    if (paused_ && frozenElapsed_ < 0) frozenElapsed_ = elapsed;
    wchar_t text[16];
    // Fractions of a second are cut off: 89999 ms left reads 01:29.
    std::swprintf(text, 16, L"%02d:%02d", static_cast<int>(left / 60000), static_cast<int>((left / 1000) % 60));
    return text;
}

void XConnInfo::ShowActivity() {
    if (gTransparentConnection) {
        if (countdown_->parent) countdown_->RemoveFromParent();
        // The parent test keeps the animation from being added again on every tick.
        if (animation_->parent != this) AddChildAt((kWidth - animation_->GetWidth()) / 2, kActivityTop, animation_, true);
        animation_->Play();
        return;
    }
    showPending = false;
    animation_->Stop();
    if (animation_->parent) animation_->RemoveFromParent();
    if (GetSettingInt("network", "autorefresh", 0) == 0) return;
    const int32_t x = (kWidth - countdown_->GetWidth()) / 2;
    // Centres the countdown within the animation's height: for heights of 50 and 20 it is 30 + 15
    // = 45. The position is worked out on each tick, so it follows a change in the countdown's
    // size.
    const int32_t y = kActivityTop + (animation_->GetHeight() - countdown_->GetHeight()) / 2;
    if (countdown_->parent != this) AddChildAt(x, y, countdown_, true);
    else countdown_->MoveToInParent(x, y);
}

void XConnInfo::Tick() {
    paused_ = !GetNetDataStore()->IsChatEnabled();
    if (!paused_) {
        if (showPending) {
            // Cleared before the call, because DoModal sets it again when it has to refuse.
            showPending = false;
            DoModal(false);
        }
        FlushMessages();
        ShowActivity();
        if (GetOnlineLinks()->autoRefreshMs != 0) {
            countdown_->SetText(FormatText(GetText("left_connection_time"), GetTimeLeftText()));
            XDialog::Tick();
            // Returning here keeps the countdown on the panel; when paused or without automatic
            // refresh, control falls through to its removal below.
            return;
        }
    } else if (animation_->parent) {
        animation_->Stop();
        animation_->RemoveFromParent();
    }
    if (countdown_->parent) countdown_->RemoveFromParent();
    XDialog::Tick();
}
