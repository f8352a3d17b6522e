/*
 * Tests whether the configured game server can be reached, by starting a connection and polling
 * until it is made, and switches the chat on or off.
 */
#include "net/connection/server_probe.h"

#include "core/base/texts/text_table.h"
#include "net/connection/net_session_hooks.h"
#include "net/connection/transparent_connection.h"
#include "net/protocol/server_protocol.h"
#include "net/store/net_data_store.h"

XServerProbe::XServerProbe() : host_(ServerHostSetting()), port_(ServerPortSetting()) {
    Start();
}

void XServerProbe::Start() {
    socket_ = std::make_unique<XSocket>();
    // The port is checked before the cast, which would turn 70000 into 4464.
    connected_ =
        port_ > 0 && port_ <= 65535 && socket_->Connect(host_.c_str(), static_cast<uint16_t>(port_), true);
}

bool XServerProbe::Poll(int32_t milliseconds) {
    if (!connected_) {
        // A start that failed is tried again here, and its outcome is left for the next poll.
        Start();
        return false;
    }
    // Writable with no pending error: the connection was made.
    return socket_->FinishConnect(milliseconds) == 1;
}

void XServerProbe::Close() {
    socket_.reset();
    connected_ = false;
}

void SetChatOnline(bool on) {
    GetNetDataStore()->SetChatEnabled(on);
    XNetSessionHooks& hooks = GetNetSessionHooks();
    if (on) {
        if (hooks.HasChatWindow() && !hooks.IsChatConnected()) hooks.ConnectChat();
        return;
    }
    // Going off line also ends the background connection, chat window or not.
    XTransparentConnection::Stop();
    if (hooks.HasChatWindow()) {
        hooks.DisconnectChat();
        hooks.ShowChatInfo(GetText("chat_info_not_connected"));
    }
}
