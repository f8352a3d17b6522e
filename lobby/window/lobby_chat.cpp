/*
 * Keeps one plain pointer to the chat, null until set and not owned here.
 */
#include "lobby/window/lobby_chat.h"

namespace {

XLobbyChat* gLobbyChat = nullptr;

}  // namespace

XLobbyChat* GetLobbyChat() {
    return gLobbyChat;
}

void SetLobbyChat(XLobbyChat* chat) {
    gLobbyChat = chat;
}
