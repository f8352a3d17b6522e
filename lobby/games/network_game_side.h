#pragma once
// The game screen's side of what the chat receives for the running network game: live commands
// into the synchronisation stream, the opponent's clock, the opponent entering (who gets the
// main history and the clock) and leaving, a watcher to bring up to date, and games the chat
// asks to open. Registered with the lobby; without a game screen every call does nothing.
#include "net/links/chat_game_side.h"

class XScreenChatGameSide : public XChatGameSide {
public:
    int32_t RunningGameId() override;
    bool HasGameScreen() override;
    void AppendToSyncStream(std::span<const uint8_t> bytes) override;
    void SetChessClock(int32_t seconds) override;
    int32_t PreviousTurnEndTurns() override;
    void SetObserverCatchUp(int32_t endTurns) override;
    void OnOpponentJoined(const std::string& alias) override;
    void LogOpponentLeft(const std::string& alias) override;
    void SendSyncHistory(const std::string& watcher) override;
    void ExitToMenu() override;
    void StartNetworkGame(const XNetGameRecord& record) override;
};

XScreenChatGameSide& ScreenChatGameSide();
