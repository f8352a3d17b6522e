/*
 * Defines the pointer controls share to reach the chat, null at program start.
 */
#include "ui/chat_service.h"

XChatService* gChatService = nullptr;
