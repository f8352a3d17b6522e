#pragma once
// The start the walks' own chat clients share: the user folder of $XDG_DATA_HOME, the alias and
// password, a connection to the test chat server on 127.0.0.1 and the log-in asked for.
#include <chrono>

#include "chat/protocol/my_chat_client.h"
#include "core/base/user_data/settings.h"
#include "core/base/user_data/user_folders.h"
#include "frontend/profiles/profiles.h"

// How long such a client waits for anything: a slow build under a virtual display.
inline std::chrono::steady_clock::time_point TestChatDeadline() {
    return std::chrono::steady_clock::now() + std::chrono::minutes(4);
}

// False when the connection is not made before the deadline.
inline bool StartTestChatLogin(XMyChatClient& client, XChatOwner& owner, const char* port, const char* alias,
                               const char* password, std::chrono::steady_clock::time_point deadline) {
    SetupUserFolders();
    InitSettingsPath();
    gOwnAlias = alias;
    gOwnPassword = password;
    client.SetOwner(&owner);
    client.Connect("127.0.0.1", port);
    while (!client.IsConnected(10)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
    }
    client.Authorize();
    return true;
}
