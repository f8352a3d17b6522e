#pragma once
// The lobby's quick test whether the game server can be reached: a non-blocking connect to the
// configured host and port, polled for completion.
#include <cstdint>
#include <memory>
#include <string>

#include "core/base/streams/socket.h"

class XServerProbe {
public:
    // Reads the host and port and starts the connect.
    XServerProbe();
    void Start();
    // True when the connect finished within the time; a failed start is tried again.
    bool Poll(int32_t milliseconds);
    void Close();

private:
    std::unique_ptr<XSocket> socket_;
    bool connected_ = false;
    std::string host_;
    int32_t port_ = 0;
};

// Puts the chat and the background session on or off line together.
void SetChatOnline(bool on);
