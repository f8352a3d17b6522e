#pragma once
// What the chat asks of the game screen's network side when a notice or a game-room message
// arrives: the live stream of the running game, its chess clock, the opponent entering and leaving
// the room, a watcher to bring up to date, starting a game from a record. Network play registers
// it; without it there is no network game on screen and every call does nothing. UI thread only.
#include <cstdint>
#include <span>
#include <string>

#include "net/records/game_record.h"

class XChatGameSide {
public:
    virtual ~XChatGameSide() = default;
    // The id of the network game on screen; 0 when none.
    virtual int32_t RunningGameId() { return 0; }
    virtual bool HasGameScreen() { return false; }
    // Live command frames or history parts; nothing when no stream is open.
    virtual void AppendToSyncStream(std::span<const uint8_t> bytes) {}
    virtual void SetChessClock(int32_t seconds) {}
    // End turns of both sides in the running game's previous-turn history.
    virtual int32_t PreviousTurnEndTurns() { return 0; }
    virtual void SetObserverCatchUp(int32_t endTurns) {}
    // The opponent entered the room: it gets the main history as a live chunk and the clock value.
    virtual void OnOpponentJoined(const std::string& alias) {}
    virtual void LogOpponentLeft(const std::string& alias) {}
    // A watcher entered the room of a game in which one is a player: the sync counters go to it.
    virtual void SendSyncHistory(const std::string& watcher) {}
    // The opponent reported a bad turn (after the message box): back to the menu.
    virtual void ExitToMenu() {}
    virtual void StartNetworkGame(const XNetGameRecord& record) {}
};

// The registered side, or the one without a game; never null. Null puts that one back.
XChatGameSide& GetChatGameSide();
void SetChatGameSide(XChatGameSide* side);
