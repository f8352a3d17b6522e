#pragma once
// What the chat asks of the game screen's network side when a notice or a game-room message
// arrives: the live stream of the running game, its chess clock, the opponent entering and leaving
// the room, a watcher to bring up to date, starting a game from a record. Network play registers
// it; without it there is no network game on screen (XNoChatGameSide). UI thread only.
#include <cstdint>
#include <span>
#include <string>

#include "net/records/game_record.h"

class XChatGameSide {
public:
    virtual ~XChatGameSide() = default;
    // The id of the network game on screen; 0 when none.
    virtual int32_t RunningGameId() = 0;
    virtual bool HasGameScreen() = 0;
    // Live command frames or history parts; nothing when no stream is open.
    virtual void AppendToSyncStream(std::span<const uint8_t> bytes) = 0;
    virtual void SetChessClock(int32_t seconds) = 0;
    // End turns of both sides in the running game's previous-turn history.
    virtual int32_t PreviousTurnEndTurns() = 0;
    virtual void SetObserverCatchUp(int32_t endTurns) = 0;
    // The opponent entered the room: it gets the main history as a live chunk and the clock value.
    virtual void OnOpponentJoined(const std::string& alias) = 0;
    virtual void LogOpponentLeft(const std::string& alias) = 0;
    // A watcher entered the room of a game in which one is a player: the sync counters go to it.
    virtual void SendSyncHistory(const std::string& watcher) = 0;
    // The opponent reported a bad turn (after the message box): back to the menu.
    virtual void ExitToMenu() = 0;
    virtual void StartNetworkGame(const XNetGameRecord& record) = 0;
};

// No network play registered (a program without the lobby, the chat's own tests): no network game
// is on screen, so what the chat hands it has nowhere to go.
class XNoChatGameSide final : public XChatGameSide {
public:
    int32_t RunningGameId() override { return 0; }
    bool HasGameScreen() override { return false; }
    void AppendToSyncStream(std::span<const uint8_t>) override {}
    void SetChessClock(int32_t) override {}
    int32_t PreviousTurnEndTurns() override { return 0; }
    void SetObserverCatchUp(int32_t) override {}
    void OnOpponentJoined(const std::string&) override {}
    void LogOpponentLeft(const std::string&) override {}
    void SendSyncHistory(const std::string&) override {}
    void ExitToMenu() override {}
    void StartNetworkGame(const XNetGameRecord&) override {}
};

// The registered side, or the one without a game; never null. Null puts that one back.
XChatGameSide& GetChatGameSide();
void SetChatGameSide(XChatGameSide* side);
