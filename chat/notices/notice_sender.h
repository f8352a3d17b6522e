#pragma once
// Sending game notices through the chat client. Built-in AI opponents are never sent to: for them
// a sender reports success at once.
#include <optional>
#include <span>
#include <string>

#include "chat/protocol/my_chat_client.h"

// "/PRIV_BIN" to the recipient with the game-id text and the recipient's join number as the own
// user list knows it (-1 when absent). True when nothing had to be sent, else the send's result.
bool SendGameNotice(XMyChatClient& client, const std::string& recipient, const std::string& gameIdText,
                    std::span<const uint8_t> payload);

// A live command chunk through "/BIN" so that one send reaches several users: with a recipient, the
// first user of that alias in the game's room; without, everybody in the room but oneself and the
// built-in opponents. False, and nothing sent, when there is nobody.
bool SendHistoryChunk(XMyChatClient& client, const std::string& gameIdText, std::span<const uint8_t> commands,
                      const std::optional<std::string>& recipient = std::nullopt);
