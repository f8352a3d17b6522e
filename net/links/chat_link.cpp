/*
 * Keeps the registered chat and game side as plain pointers it does not own, and answers with a
 * static fallback object while one is null.
 */
#include "net/links/chat_game_side.h"
#include "net/links/chat_link.h"

namespace {

XNoChatLink gNoChat;
XChatLink* gChatLink = nullptr;
XNoChatGameSide gNoGameSide;
XChatGameSide* gChatGameSide = nullptr;

}  // namespace

XChatLink& GetChatLink() {
    return gChatLink ? *gChatLink : gNoChat;
}

void SetChatLink(XChatLink* link) {
    gChatLink = link;
}

XChatGameSide& GetChatGameSide() {
    return gChatGameSide ? *gChatGameSide : gNoGameSide;
}

void SetChatGameSide(XChatGameSide* side) {
    gChatGameSide = side;
}
