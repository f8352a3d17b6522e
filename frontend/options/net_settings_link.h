#pragma once
// What the network settings ask of the chat and the running game, which sit above the front end
// or are reached through it: the network side registers its implementation; without one there is
// no chat and no network game.
#include <cstdint>

class XNetSettingsLink {
public:
    virtual ~XNetSettingsLink() = default;
    virtual bool ChatExists() = 0;
    // The chat's reconnection time limit in milliseconds, clamped by the chat.
    virtual int32_t ChatReconnectTimeLimit() = 0;
    // Whether the in-game screen holds a game, and its game-mode flags.
    virtual bool GameRunning() = 0;
    virtual uint32_t GameModeFlags() = 0;
    // The chat window in the game screen.
    virtual bool IsChatWindowShown() = 0;
    virtual void RemoveChatWindow() = 0;
    // Adds the chat window to the in-game screen (kept alive when it is removed later).
    virtual void ShowChatWindowInGame() = 0;
    virtual int32_t ChatLayout() = 0;
    virtual void MakeChatSmall() = 0;
    virtual void MakeChatSimple() = 0;
};

void SetNetSettingsLink(XNetSettingsLink* link);
XNetSettingsLink* GetNetSettingsLink();
