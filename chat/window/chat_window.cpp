/*
 * Builds, switches and places the chat window in three shapes: the full page with member list and
 * channel buttons, the small strip, and a simple strip that has been disconnected. MakeFull and
 * MakeSmall set mode_, drop the other shape's controls, create their own and then call Layout,
 * which picks the placement by mode_. A null control pointer means the control is absent, and the
 * placement code skips it. The text view and title serve both shapes, while the input line is
 * rebuilt with its text kept. The strip's height lives in the settings as a line count, which the
 * height buttons change before a new layout.
 */
#include "chat/window/chat_window.h"

#include <algorithm>

#include "chat/window/chat_geometry.h"
#include "chat/window/chat_user_rows.h"
#include "core/base/user_data/log.h"
#include "core/base/user_data/user_folders.h"
#include "core/render/complex_sprite.h"
#include "core/base/user_data/settings.h"
#include "core/base/texts/text_table.h"
#include "core/engine/engine.h"
#include "frontend/options/net_settings_dialog.h"
#include "lobby/window/internet_game_win.h"
#include "net/connection/game_server.h"
#include "platform/sys/clock.h"
#include "ui/controls/buttons/chat_channel_button.h"
#include "ui/controls/buttons/local_button.h"
#include "ui/controls/buttons/tiled_local_ctrl_item.h"
#include "ui/controls/lists/simple_list_ctrl.h"
#include "ui/controls/lists/transparent_multi_line_ctrl.h"
#include "ui/controls/pictures/border_with_bg.h"
#include "ui/controls/text/custom_text_input_ctrl.h"
#include "ui/controls/text/text_ctrl.h"
#include "ui/draw_target.h"
#include "ui/drop_child.h"
#include "ui/focus.h"
#include "ui/looks/load_sprite.h"
#include "ui/looks/ui_fonts.h"
#include "ui/window_tree.h"

XChat* gChat = nullptr;

namespace {

constexpr int32_t kButtonSkin = 4;
constexpr int32_t kButtonHeightGuess = 26;
constexpr int32_t kInputHeight = 20;
constexpr int32_t kInputLength = 500;
constexpr int32_t kTextFrameWidth = 500;
constexpr int32_t kListFrameWidth = 254;
constexpr int32_t kUserListWidth = 240;
constexpr int32_t kMenuButtonWidth = 100;
constexpr int32_t kSmallInputWidth = 300;
constexpr int32_t kFrameStyle = 1;
constexpr int32_t kTabRowHeight = 26;
constexpr const char* kBarTexture = "8513.dds";

}  // namespace

void ShowChat(bool full, int32_t width, int32_t height) {
    if (!gChat) {
        // The result isn't stored because the constructor registers the window in gChat itself.
        new XChat(full, width, height);
        return;
    }
    // Only a real change of shape does work. A simple strip asked for as not full stays simple,
    // since it is already not the full layout.
    if (full && gChat->LayoutMode() != kChatLayoutFull) {
        gChat->MakeFull();
    } else if (!full && gChat->LayoutMode() == kChatLayoutFull) {
        gChat->MakeSmall();
    }
}

XChat::XChat(bool full, int32_t width, int32_t height)
    : XMultiplayerBgWin(kPageKindChat, width, height, nullptr),
      clock_([] { return plat::TickCountMs(); }),
      joinNumbers_([] { return plat::TickCountMs(); }) {
    rows_ = std::make_unique<XChatRows>(this);
    // The first window keeps the global pointers; a second one leaves them alone, which is why
    // teardown clears them only when they point to this window.
    if (!gChat) gChat = this;
    if (!gChatWindow) gChatWindow = this;
    SetName("Chat");
    XGameServer* server = GetGameServer();
    // While the session flag is on, XChatRows blocks challenges and hides the watch button, so it
    // is cleared before the window is built.
    if (server->IsServerSessionOn()) server->SetServerSessionOn(false);
    fullWidth_ = width;
    fullHeight_ = height;
    // The size must be set before MakeFull, which works out the input line's first width from
    // GetWidth().
    SetSize(width, height);
    announceColour_ = true;
    mode_ = full ? kChatLayoutFull : kChatLayoutSmall;
    // Each bar loads the sprite for itself, and the destructor makes one Release for each.
    for (auto& bar : bars_) bar = LoadSprite(kBarTexture);
    reconnect_.SetLimit(ChatReconnectTimeLimit());
    // The client must exist before either shape is built, as both read its current channel and
    // private partner.
    MakeClient();
    if (full) {
        MakeFull();
        // These calls must follow MakeFull: SetButtonEnabled ignores null, so earlier they would
        // silently do nothing.
        SetButtonEnabled(joinButton_, false);
        SetButtonEnabled(privateButton_, false);
        SetButtonEnabled(createButton_, false);
    } else {
        MakeSmall();
    }
    LogNotice("Chat Created");
}

// The globals are checked here again for a window deleted without Destroy, so that neither is left
// pointing to freed memory.
XChat::~XChat() {
    if (gChat == this) gChat = nullptr;
    if (gChatWindow == this) gChatWindow = nullptr;
    for (auto& bar : bars_) {
        if (bar) bar->Release();
        bar = nullptr;
    }
}

void XChat::Destroy() {
    LogNotice(" --- Disconnect from chat: XChat::~XChat");
    Disconnect();
    // client_ is still alive after this call, so its owner is cleared to keep it from calling back
    // into a window being torn down. Disconnect comes first, while the owner is still set.
    if (client_) client_->SetOwner(nullptr);
    if (gChat == this) gChat = nullptr;
    if (gChatWindow == this) gChatWindow = nullptr;
    XMultiplayerBgWin::Destroy();
}

void XChat::SetClock(std::function<uint32_t()> clock) {
    clock_ = std::move(clock);
}

void XChat::MakeClient() {
    client_ = std::make_unique<XMyChatClient>();
    client_->SetOwner(this);
}

std::string XChat::OwnAlias() {
    // The client keeps the alias it logged in with; before that it is the current player's.
    return socketUp_ && !client_->GetNick().empty() ? client_->GetNick() : gOwnAlias;
}

// Enable and Disable are called only on a change of state, so repeated refreshes cost nothing and
// a button that is absent is skipped.
void XChat::SetButtonEnabled(XTiledLocalCtrlItem* button, bool enabled) {
    if (!button) return;
    if (enabled && !button->IsEnabled()) button->Enable();
    if (!enabled && button->IsEnabled()) button->Disable();
}

// The text view and the title are left out on purpose of this list: the strip goes on using them.
void XChat::RemoveFullControls() {
    // The addresses of the members are listed, not their values, so that DropChild works on the
    // members themselves and not on copies.
    for (XTiledLocalCtrlItem** b : {&joinButton_, &createButton_, &privateButton_, &settingsButton_, &colourButton_})
        DropChild(*b);
    DropChild(textFrame_);
    DropChild(listFrame_);
    DropChild(userList_);
    DropChild(input_);
}

void XChat::RemoveSmallControls() {
    DropChild(stdHeightButton_);
    DropChild(maxHeightButton_);
    DropChild(closeButton_);
    DropChild(menuButton_);
}

void XChat::MakeInput(int32_t width) {
    // The typed text has to be read before the old control is dropped; this is how a half-written
    // message survives a switch of shape.
    const std::wstring kept = input_ ? input_->GetText() : std::wstring();
    DropChild(input_);
    input_ = new XCustomTextInputCtrl(width, kInputLength, false, XTextInputCtrl::kBorderStyle1);
    input_->SetSize(width, kInputHeight);
    const uint32_t own = GetUserColour(OwnAlias());
    // A colour of 0 means that none is set for the alias, and the common chat colour is used.
    input_->textColor = own ? own : kChatTextColour;
    input_->SetText(kept);
    input_->SetEnterHandler(XCallback<>(std::function<int()>([this] {
        OnSend();
        return 0;
    })));
    AddChild(input_, false);
}

// Both shapes call this; the view is made once, and its size here is only a start that the layout
// replaces.
void XChat::EnsureTextView() {
    if (textView_) return;
    textView_ = new XTransparentMultiLineCtrl(kTextFrameWidth, 494, gUIFonts[kSystemFont13], 0, 0);
    textView_->defaultColour = kChatTextColour;
    AddChild(textView_, false);
}

void XChat::MakeFull() {
    // The mode goes first because Layout chooses its branch by it.
    mode_ = kChatLayoutFull;
    RemoveSmallControls();
    const auto button = [this](const char* caption, const char* tooltip, std::function<int()> action) {
        auto* b = new XTiledLocalCtrlItem(GetText(caption), -1, -1, -1, kButtonSkin);
        b->SetHelpText(GetText(tooltip).c_str());
        b->SetClickHandler(XCallback<>(std::move(action)));
        AddChild(b, false);
        return b;
    };
    // The join button stands for all five: they are created together here and dropped together in
    // RemoveFullControls, so testing one is enough.
    if (!joinButton_) {
        joinButton_ = button("chat_join", "tooltip_join_channel", [this] {
            JoinChannelDialog();
            return 0;
        });
        createButton_ = button("chat_create", "tooltip_create_channel", [this] {
            CreateChannelDialog();
            return 0;
        });
        privateButton_ = button("chat_private", "tooltip_private_button", [this] {
            PrivateDialog();
            return 0;
        });
        settingsButton_ = button("chat_settings", "tooltip_settings_button", [] {
            (new XNetSettingsDialog())->DoModal(true);
            return 0;
        });
        colourButton_ = button("chat_font_color", "chat_font_color_tooltip", [this] {
            ColourDialog();
            return 0;
        });
    }
    // The colour button must exist by now, as its width is taken off; LayoutFull sets the final
    // width.
    MakeInput(GetWidth() - colourButton_->GetWidth() - 10);
    if (!textFrame_) {
        textFrame_ = new XBorderWithBg(kTextFrameWidth, 494, kFrameStyle);
        AddChildFirst(textFrame_, false);
    }
    EnsureTextView();
    if (!listFrame_) {
        listFrame_ = new XBorderWithBg(kListFrameWidth, 494, kFrameStyle);
        AddChildFirst(listFrame_, false);
    }
    if (!userList_) {
        userList_ = new XSimpleListCtrl(kUserListWidth, 486, true, 0, false);
        AddChild(userList_, false);
    }
    if (!titleText_) {
        titleText_ = new XTextCtrl(title_, kChatTitleColour, gUIFonts[kSystemFont13], -1);
        AddChild(titleText_, false);
    }
    SetFocus(input_);
    // This button is never added to the window. It is made only to measure the translated caption
    // and is destroyed at once.
    auto* more = new XTiledLocalCtrlItem(GetText("chat_more"), -1, -1, -1, 9);
    overflowWidth_ = more->GetWidth();
    more->Destroy();
    Layout();
    // With neither a channel nor a private partner there is no conversation to keep, so the view
    // is emptied and gets the general title. The hint to join is added only when joining is
    // possible.
    if (client_->currentChannel.empty() && client_->privatePartner.empty()) {
        ClearView();
        SetTitle(GetText("chat_001"));
        if (joinButton_->IsEnabled() && CanJoinMore()) AddInfoLine(GetText("chat_002"));
    }
    RebuildTabs();
    RefreshMemberList();
    UpdateJoinButton();
    RefreshButtons();
}

void XChat::MakeSmall() {
    mode_ = kChatLayoutSmall;
    // Takes the present size as the full one before the strip shrinks the window, in case no
    // usable width was given at construction. LayoutFull falls back on it when there is no lobby.
    if (fullWidth_ <= 0) {
        fullWidth_ = GetWidth();
        fullHeight_ = GetHeight();
    }
    RemoveFullControls();
    // The strip's buttons are created with no null check, so this method may run only when none
    // exist: from the constructor or from the full layout, as ShowChat ensures.
    stdHeightButton_ = new XLocalButton(XCallback<>(std::function<int()>([this] {
                                            OnStdHeight();
                                            return 0;
                                        })),
                                        "chat_std_height");
    maxHeightButton_ = new XLocalButton(XCallback<>(std::function<int()>([this] {
                                            OnMaxHeight();
                                            return 0;
                                        })),
                                        "chat_max_height");
    closeButton_ = new XLocalButton(XCallback<>(std::function<int()>([this] {
                                        OnCloseStrip();
                                        return 0;
                                    })),
                                    "chat_close");
    for (XLocalButton* b : {stdHeightButton_, maxHeightButton_, closeButton_}) AddChild(b, false);
    menuButton_ = new XTiledLocalCtrlItem(GetText("chat_menu"), kMenuButtonWidth, -1, -1, kButtonSkin);
    menuButton_->SetClickHandler(XCallback<>(std::function<int()>([this] {
        ShowChatMenu();
        return 0;
    })));
    AddChildAt(0, 0, menuButton_, false);
    MakeInput(kSmallInputWidth);
    EnsureTextView();
    if (!titleText_) {
        titleText_ = new XTextCtrl(title_, kChatTitleColour, gUIFonts[kSystemFont13], -1);
        AddChild(titleText_, false);
    }
    Layout();
    RebuildTabs();
    if (client_->currentChannel.empty() && client_->privatePartner.empty()) {
        ClearView();
        SetTitle(GetText("chat_001"));
    }
}

void XChat::MakeSimple() {
    // Only the small strip can become simple. The full page and an already simple strip are left
    // as they are.
    if (mode_ != kChatLayoutSmall) return;
    LogNotice(" --- Disconnect from chat: XChat::MakeSimple");
    Disconnect();
    // With the flag down, Poll no longer touches the client and OwnAlias returns gOwnAlias.
    socketUp_ = false;
    mode_ = kChatLayoutSimple;
    // Without the menu button, the next LayoutSmall takes its width as 0 and the input line gets
    // that room.
    DropChild(menuButton_);
    loginState_ = 2;
    ClearView();
}

void XChat::ShowInLobby(int32_t tab) {
    Layout();
    SelectLobbyPage(tab);
}

void XChat::Poll(int32_t milliseconds) {
    if (socketUp_) client_->Poll(milliseconds);
}

void XChat::Layout() {
    if (mode_ == kChatLayoutFull) LayoutFull();
    else LayoutSmall();
    LayoutTabs();
}

namespace {

XChatScreen ChatScreenNow(uint32_t panelMask) {
    XChatScreen screen;
    const XScreenSize size = GetScreenSize();
    screen.width = size.width;
    screen.height = size.height;
    // Bit 0 of the mask is panel A and bit 1 panel B, so a mask of 3 means both are shown.
    screen.panelA = (panelMask & 1) != 0;
    screen.panelB = (panelMask & 2) != 0;
    const std::wstring& sizes = GetText("right_panel_size");
    int32_t first = 0;
    // Only the first number of the text counts: "220 300" would give 220. Empty text, no number or
    // one not above zero keeps the default width of XChatScreen.
    if (!sizes.empty() && swscanf(sizes.c_str(), L"%d", &first) == 1 && first > 0) screen.rightPanelWidth = first;
    return screen;
}

}  // namespace

void XChat::LayoutSmall() {
    const XChatScreen screen = ChatScreenNow(panelMask_);
    const XChatStripLayout strip =
        LayOutChatStrip(screen, GetSettingInt("network", "IngameChatLinesCount", 0));
    // The line count the layout settled on is written back, so the setting agrees with the strip's
    // real height the next time it is read.
    SetSettingInt("network", "IngameChatLinesCount", strip.lines);
    SetSize(strip.width, strip.height);
    const int32_t shown = ChatLinesShown(strip.height);
    if (stdHeightButton_) {
        // Each height button is disabled once the strip is at that button's limit, and enabled
        // again when it leaves it.
        if (shown <= kChatMinLines) stdHeightButton_->SetWindowStateDisabled();
        else stdHeightButton_->SetWindowStateEnabled();
    }
    if (maxHeightButton_) {
        if (shown >= ChatMaxLineCount(screen)) maxHeightButton_->SetWindowStateDisabled();
        else maxHeightButton_->SetWindowStateEnabled();
    }
    const int32_t oldTop = rect.top;
    // The strip must be sized and moved before its children, because all their positions below are
    // taken from rect.
    MoveTo(strip.x, strip.y);
    (void)oldTop;
    const int32_t w = strip.width;
    const int32_t h = strip.height;
    if (menuButton_) menuButton_->MoveTo(rect.right - menuButton_->GetWidth(), rect.bottom - menuButton_->GetHeight());
    EnsureTextView();
    textView_->Resize(w - 6, h - kChatFrameHeight);
    textView_->MoveTo(rect.left + 3, rect.top + 17);
    // The three small buttons step left from the corner by 16 pixels each: close, maximum,
    // standard.
    if (closeButton_) closeButton_->MoveTo(rect.right - 16, rect.top + 2);
    if (maxHeightButton_) maxHeightButton_->MoveTo(rect.right - 32, rect.top + 2);
    if (stdHeightButton_) stdHeightButton_->MoveTo(rect.right - 48, rect.top + 2);
    if (input_) {
        const int32_t menuWidth = menuButton_ ? menuButton_->GetWidth() : 0;
        // A strip 600 wide with a menu button of 100 leaves 474 for the input; with no menu button
        // it is 574.
        input_->SetWidth(w - menuWidth - 26);
        input_->SetSize(w - menuWidth - 26, kInputHeight);
        // The line starts 32 above the bottom edge, where Draw begins the lower bar, so the two
        // offsets must change together.
        input_->MoveTo(rect.left, rect.top + h - 32);
    }
    if (titleText_) titleText_->MoveTo(rect.left + 3, rect.top);
}

void XChat::LayoutFull() {
    // Inside the lobby the page decides the size; the stored full size is used only without one.
    if (gLobbyWin) {
        const XRect page = gLobbyWin->GetPageRect();
        SetSize(page.right - page.left, page.bottom - page.top);
    } else {
        SetSize(fullWidth_, fullHeight_);
    }
    const int32_t w = GetWidth();
    const int32_t h = GetHeight();
    const int32_t buttonWidth = (w - 24) / 4;
    for (XTiledLocalCtrlItem* b : {joinButton_, createButton_, privateButton_, settingsButton_, colourButton_})
        if (b) b->SetWidth(buttonWidth);
    // The height guess stands in while there is no join button or it reports no height, so the
    // rows below never collapse to zero.
    const int32_t buttonHeight = joinButton_ && joinButton_->GetHeight() > 0 ? joinButton_->GetHeight()
                                                                           : kButtonHeightGuess;
    if (input_) {
        // At a width of 824 the buttons are 200 wide and the input 614, from 8 to 622, which
        // leaves 10 pixels before the colour button at 632.
        input_->SetWidth(w - buttonWidth - 10);
        input_->SetSize(w - buttonWidth - 10, kInputHeight);
    }
    // With a height of 600 and buttons of 26 the frames are 474 high, from 30 to 504, and the
    // input row starts at 532. The gap is 54 minus the button height, so taller buttons eat into
    // it.
    const int32_t frameHeight = h - buttonHeight - kInputHeight - 80;
    // At a width of 824 the text frame is 530 wide and ends at 538, while the list frame starts at
    // 562.
    const int32_t textWidth = w - kListFrameWidth - 40;
    if (textFrame_) textFrame_->SetSize(textWidth, frameHeight);
    // The 22 and 10 taken off are twice the insets of 11 and 5 used when the view is moved below;
    // change them as pairs.
    if (textView_) textView_->Resize(textWidth - 22, frameHeight - 10);
    if (listFrame_) listFrame_->SetSize(kListFrameWidth, frameHeight);
    if (userList_) userList_->SetSize(kUserListWidth, frameHeight - 14);

    const int32_t bottom = rect.bottom - 8;
    int32_t x = rect.left + 8;
    for (XTiledLocalCtrlItem* b : {joinButton_, createButton_, privateButton_, settingsButton_}) {
        if (!b) continue;
        b->MoveTo(x, bottom - buttonHeight);
        x += buttonWidth + 8;
    }
    const int32_t rowTop = bottom - 2 * buttonHeight - 8;
    // After the loop x is one step past the last button, so one step back puts the colour button
    // straight above the settings button.
    if (colourButton_) colourButton_->MoveTo(x - buttonWidth - 8, rowTop);
    // The lower input line is centred on the button row: buttons of 26 and an input of 20 give an
    // offset of 3.
    if (input_) input_->MoveTo(rect.left + 8, rowTop + (buttonHeight - kInputHeight) / 2);
    const int32_t top = rect.top + kTabRowHeight + 4;
    if (textFrame_) textFrame_->MoveTo(rect.left + 8, top);
    if (textView_) textView_->MoveTo(rect.left + 8 + 11, top + 5);
    if (listFrame_) listFrame_->MoveTo(rect.right - kListFrameWidth - 8, top);
    if (userList_) userList_->MoveTo(rect.right - kListFrameWidth - 8 + 6, top + 8);
    if (titleText_) titleText_->MoveTo(rect.right - kListFrameWidth - 8, rect.top + 4);
    // The member rows are refreshed last, when the list already has its new size.
    RefreshMemberList();
}

void XChat::Draw() {
    // The bars belong to the strip shapes only. They are drawn before the base class so that
    // whatever it draws lies on top.
    if (mode_ != kChatLayoutFull && bars_[0]) {
        StretchSprite(bars_[0], static_cast<float>(rect.left), static_cast<float>(rect.top + 17),
                      static_cast<float>(rect.right), static_cast<float>(rect.bottom - 65));
        StretchSprite(bars_[1], static_cast<float>(rect.left), static_cast<float>(rect.bottom - 32),
                      static_cast<float>(rect.right), static_cast<float>(rect.bottom));
    }
    XMultiplayerBgWin::Draw();
}

void XChat::Tick() {
    // Where the input line is once it moved, for whoever drives the window from outside (the walks
    // through it): the lobby places the page after its layout.
    if (input_ && parent && (input_->rect.left != loggedInput_.left || input_->rect.top != loggedInput_.top)) {
        loggedInput_ = input_->rect;
        LogDebug("chat input at %d %d %d %d", input_->rect.left, input_->rect.top, input_->rect.right,
                 input_->rect.bottom);
    }
    if (privateButton_ && privateButton_->parent) {
        const XRect& r = privateButton_->rect;
        const int32_t enabled = privateButton_->IsEnabled() ? 1 : 0;
        // A line is logged only when the position or the enabled state differs from the last one
        // logged; otherwise every tick would write one. The point given is the button's middle, so
        // edges at 100 and 300 give 200.
        if (r.left != loggedPrivate_.left || r.top != loggedPrivate_.top || enabled != loggedPrivateEnabled_) {
            loggedPrivate_ = r;
            loggedPrivateEnabled_ = enabled;
            LogDebug("chat private button at %d %d enabled %d", (r.left + r.right) / 2, (r.top + r.bottom) / 2,
                     enabled);
        }
    }
    Run();
}

void XChat::SetTitle(const std::wstring& text) {
    // The text is kept even with no title control, because MakeFull and MakeSmall create the
    // control from title_.
    title_ = text;
    if (titleText_) titleText_->SetText(text);
}

void XChat::OnStdHeight() {
    // The height isn't set directly: the handler stores a line count, and Layout reads it back,
    // fits it to the screen and resizes the strip.
    SetSettingInt("network", "IngameChatLinesCount", ChatLinesAfterStdHeight(GetHeight()));
    Layout();
}

void XChat::OnMaxHeight() {
    // The maximum depends on the screen and the panels shown, so they are read afresh at each
    // click.
    SetSettingInt("network", "IngameChatLinesCount", ChatLinesAfterMaxHeight(ChatScreenNow(panelMask_), GetHeight()));
    Layout();
}

void XChat::OnCloseStrip() {
    SetSettingInt("network", "ShowIngameChat", 0);
    // The strip is only taken out of its parent, not destroyed here, so gChat still points to it
    // and no disconnect is made.
    if (parent) RemoveFromParent();
}
