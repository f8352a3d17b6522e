#include "chat/window/chat_lobby_link.h"

namespace {
XChatLobbyActions gDefaultActions;
XChatLobbyActions* gActions = nullptr;
}  // namespace

XChatLobbyActions& GetChatLobbyActions() {
    return gActions ? *gActions : gDefaultActions;
}

void SetChatLobbyActions(XChatLobbyActions* actions) {
    gActions = actions;
}
