// The chat window's connection: connecting, the per-frame tick with its retries and the client's
// poll, ending a session (with the open channels kept for the next one), and joining them again
// after the next log-in.
#include <algorithm>
#include <ctime>

#include "chat/protocol/chat_texts.h"
#include "chat/window/chat_question.h"
#include "chat/window/chat_window.h"
#include "chat/window/open_channels.h"
#include "core/base/user_data/log.h"
#include "core/base/user_data/settings.h"
#include "core/base/texts/string_helpers.h"
#include "core/base/texts/text_format.h"
#include "core/base/texts/text_table.h"
#include "frontend/root/root_window.h"
#include "lobby/window/conn_info.h"
#include "lobby/window/lobby_message_box.h"
#include "net/connection/game_server.h"
#include "net/files/net_clock.h"
#include "net/connection/server_probe.h"
#include "net/links/chat_game_side.h"
#include "net/store/net_data_store.h"
#include "ui/controls/lists/simple_list_ctrl.h"
#include "ui/window_tree.h"

namespace {

bool gChatRunning = false;

bool ChatClanWar() {
    return gGame && gGame->IsClanWarMode();
}

bool ChatSwitchedOn() {
    // The lobby made the store; the chat never makes one (at exit it may be gone already).
    XNetDataStore* store = PeekNetDataStore();
    return store && store->IsChatEnabled();
}

std::string DefaultChannelName() {
    return WStringToString(GetText("default_channel_name"));
}

}  // namespace

int32_t ChatReconnectTimeLimit() {
    return ClampReconnectLimit(GetSettingInt("network", "ReconnectTimeLimit", kDefaultReconnectLimitMs),
                               ChatClanWar());
}

void XChat::Connect() {
    if (mode_ == kChatLayoutSimple) return;
    announceColour_ = true;
    XGameServer* server = GetGameServer();
    if (server->IsServerSessionOn()) server->SetServerSessionOn(false);
    connectState_ = kChatConnecting;
    ResetPaletteCounts();
    // The own colour stays taken: users arriving get the others first.
    CountPaletteColour(client_->UserColour(OwnAlias()));
    const std::string host = GetSettingString("network", "chat", "127.0.0.1").substr(0, 255);
    const std::string port = GetSettingString("network", "chat_port", "6544").substr(0, 255);
    ClearView();
    AddInfoLine(GetText("chat_info_connect"));
    LogNotice("ConnectTOCHAT");
    client_->Connect(host, port);
}

void XChat::Reconnect() {
    if (loginState_ == 2) Disconnect();
    Connect();
}

bool XChat::TryConnectCompletion() {
    if (connectState_ != kChatConnecting || !client_->IsConnected(0)) return false;
    AddInfoLine(GetText("chat_info_connected"));
    connectState_ = kChatConnected;
    loginState_ = 2;
    socketUp_ = true;
    AddInfoLine(GetText("chat_info_authorize"));
    client_->Authorize();
    reconnect_.OnConnected();
    return true;
}

void XChat::RunReconnection() {
    switch (reconnect_.Tick(Now())) {
        case XReconnectAction::kNone: break;
        case XReconnectAction::kAskReconnectOrOffline: {
            if (gProgressBar) break;
            const auto seconds = reconnect_.Limit() / 1000;
            const std::wstring text = FormatText(GetCountedText("reconnect_failed_warning", seconds), seconds);
            constexpr int32_t kOfflineAnswer = 1;
            if (AskChatQuestion(text, {GetText("reconnect_btn"), GetText("offline_btn")}) == kOfflineAnswer) {
                SetChatOnline(false);
                Disconnect();
                reconnect_.OnChatOff();
                offline_ = true;
            } else {
                reconnect_.RestartWindow(Now());
            }
            break;
        }
        case XReconnectAction::kGoOffline:
            SetChatOnline(false);
            Disconnect();
            reconnect_.OnChatOff();
            offline_ = true;
            break;
        case XReconnectAction::kReconnect: Reconnect(); break;
    }
    if (connectState_ != kChatConnected) loginState_ = 1;
}

void XChat::RunConnected() {
    if (client_->Poll(1) < 0) {
        Disconnect();
        offline_ = true;
        MakeClient();
        return;
    }
    ExpireAutomaticLines();
    if (!client_->PendingCommands().empty()) {
        loginState_ = 1;
        if (client_->PendingExpired(NetNow())) {
            Disconnect();
            LogNotice("CHAT: Wait time limit expired...");
            return;
        }
    } else {
        loginState_ = 2;
        if (client_->loggedIn && client_->channelsListed && client_->namesListed && !client_->rejoinDone)
            RejoinChannels();
    }
    if (client_->closed || !ChatSwitchedOn()) {
        LogNotice(" --- Disconnect from chat: XChat::Run");
        if (connectState_ == kChatConnected) Disconnect();
        offline_ = false;
    }
    if (client_->reconnectRequested) {
        client_->reconnectRequested = false;
        client_->Connect(client_->reconnectHost, client_->reconnectPort);
        connectState_ = kChatConnecting;
        socketUp_ = false;
    }
}

void XChat::Run() {
    if (gChatRunning) return;
    gChatRunning = true;
    XWinRef self(this);
    reconnect_.SetLimit(ChatReconnectTimeLimit());
    if (mode_ == kChatLayoutFull) {
        SetButtonEnabled(createButton_, connectState_ == kChatConnected);
        SetButtonEnabled(colourButton_, connectState_ == kChatConnected && ChatSwitchedOn());
    }
    if (parent) newPrivateMessage_ = false;
    if (mode_ != kChatLayoutSimple && ChatSwitchedOn()) {
        TryConnectCompletion();
        if (connectState_ != kChatConnected) RunReconnection();
        if (socketUp_) RunConnected();
    } else {
        reconnect_.OnChatOff();
    }
    gChatRunning = false;
    XMultiplayerBgWin::Tick();
}

void XChat::Disconnect() {
    if (mode_ == kChatLayoutSimple) return;
    if (ChatSwitchedOn()) reconnect_.OnDisconnected(Now(), true);
    SetButtonEnabled(joinButton_, false);
    SetButtonEnabled(privateButton_, false);
    SetButtonEnabled(createButton_, false);
    RemoveAllTabs();
    if (mode_ == kChatLayoutFull && userList_) userList_->Clear();
    if (client_->loggedIn && client_->channelsListed && client_->namesListed && client_->rejoinDone &&
        !client_->rejoinRunning) {
        if (StoreOpenChannels()) LogNotice("Stored open channels");
        else LogError("Failed to store open channels");
    }
    client_->currentChannel.clear();
    client_->privatePartner.clear();
    LogNotice("Disconnecting from chat...");
    loginState_ = 0;
    socketUp_ = false;
    client_->loggedIn = false;
    client_->channelsListed = false;
    client_->namesListed = false;
    client_->rejoinDone = false;
    client_->rejoinRunning = false;
    client_->closed = false;
    if (connectState_ == kChatConnected) {
        client_->SendQuit();
        client_->Poll(100);
    }
    client_->Reset();
    XGameServer* server = GetGameServer();
    if (server->IsServerSessionOn()) server->SetServerSessionOn(false);
    connectState_ = kChatNotConnected;
    loginState_ = 0;
}

bool XChat::StoreOpenChannels() {
    std::vector<XOpenChannel> open;
    const std::string own = OwnAlias();
    for (const XChatChannelRecord& channel : client_->Channels()) {
        if (std::find(channel.members.begin(), channel.members.end(), own) == channel.members.end()) continue;
        open.push_back({false, channel.name == client_->currentChannel, channel.name});
    }
    for (const XChatChannelRecord& talk : client_->Conversations())
        open.push_back({true, talk.name == client_->privatePartner, talk.name});
    const auto records = EncodeOpenChannels(open);
    return WriteOpenChannels(records);
}

void XChat::RejoinChannels() {
    if (client_->rejoinDone) return;
    std::vector<XChannelName> stored;
    ReadOpenChannels(stored);
    const std::string defaultChannel = DefaultChannelName();
    const auto list = RejoinList(DecodeOpenChannels(stored), defaultChannel);
    selectAfterJoin_.clear();
    partnerAfterJoin_.clear();
    std::vector<std::string> joins;
    bool privateOpened = false;
    for (const XOpenChannel& entry : list) {
        if (entry.privateTalk) {
            if (client_->Users().count(entry.name)) {
                OpenPrivate(entry.name);
                privateOpened = true;
            }
            if (entry.current) partnerAfterJoin_ = entry.name;
        } else {
            if (client_->FindChannel(entry.name)) joins.push_back(entry.name);
            if (entry.current) selectAfterJoin_ = entry.name;
        }
    }
    if (joins.empty() && !privateOpened) {
        joins.push_back(defaultChannel);
        selectAfterJoin_ = defaultChannel;
    }
    client_->pendingJoins = joins;
    client_->rejoinRunning = !joins.empty();
    for (const std::string& name : joins) {
        AddInfoLine(GetText("chat_info_join_channel"));
        client_->SendJoin(name);
    }
    client_->rejoinDone = true;
    UpdateJoinButton();
    RefreshButtons();
    if (joinButton_ && joinButton_->IsEnabled() && !client_->rejoinRunning) AddInfoLine(GetText("chat_002"));
}

void XChat::OnJoined(const std::string& channel) {
    const bool wasPending = client_->rejoinRunning;
    if (wasPending) std::erase(client_->pendingJoins, channel);
    // The names list leaves the own alias out: a joined channel holds it from here on.
    client_->AddChannelMember(channel, OwnAlias());
    if (!FindTab(channel, false)) AddTab(channel, true, false);
    SelectChannel(channel);
    if (wasPending && client_->pendingJoins.empty()) {
        client_->rejoinRunning = false;
        if (!partnerAfterJoin_.empty()) OpenPrivate(partnerAfterJoin_);
        else if (!selectAfterJoin_.empty() && client_->FindChannel(selectAfterJoin_)) SelectChannel(selectAfterJoin_);
        partnerAfterJoin_.clear();
        selectAfterJoin_.clear();
        UpdateJoinButton();
        RefreshButtons();
        LogNotice("Chat Initialization finished.");
    }
}

void XChat::OnAuthorised() {
    RefreshButtons();
    SetTitle(GetText("chat_001"));
    ShowInfo(GetText("chat_info_authorize_finished"));
}

void XChat::ShowConnectionStatus() {
    ClearView();
    SetTitle(GetText("chat_001"));
    std::wstring line;
    std::string tip;
    if (gConnInfo && gConnInfo->GetOnlineButtonTip(nullptr) == 1) {
        const int32_t limit = ChatReconnectTimeLimit();
        if (limit >= kDefaultReconnectLimitMs) {
            const std::wstring period =
                limit == kEndlessReconnectLimitMs ? GetText("always_reconnect") : ReconnectPeriodText(limit);
            line = FormatText(GetText("chat_info_trying_connect"), period);
        } else {
            line = GetText("chat_info_no_reconnect");
        }
    } else {
        line = GetText(mode_ == kChatLayoutFull ? "chat_info_not_connected" : "chat_012");
    }
    if (!client_->failureText.empty()) line += L" " + NarrowToWString(client_->failureText);
    AddInfoLine(line);
}

bool XChat::RunningNetworkGame(int32_t* gameId) {
    const int32_t id = GetChatGameSide().RunningGameId();
    *gameId = id;
    return id != 0;
}
