#pragma once
// The game screen's network side as online play answers it: presence and live commands through
// the chat, the session, turn updates and stored records through the game server and the online
// data store, and the worker of a game against a built-in AI persona. Installed with the network
// services in place of the local answers; local games ask the same questions and, with no game
// of theirs stored, get the local answers.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "ingame/network/net_play.h"

class XOnlineNetPlay : public XNetPlay {
public:
    bool HasChat() override;
    bool IsPlayerInGame(const std::string& name, int32_t gameId) override;
    bool IsUserInGame(int32_t gameId) override;
    bool IsUserListed(const std::string& name) override;
    bool OpponentLeftFlag() override;
    void ClearOpponentLeftFlag() override;
    void SendHistoryChunk(const std::string& gameIdText, const std::vector<uint8_t>& frames,
                          const std::string& user) override;
    void StopObserving(const std::string& gameIdText) override;
    void LeaveGame(const std::string& gameIdText) override;
    void OnUserLeftGame(const std::string& user, const std::string& gameIdText) override;

    bool HasGameServer() override;
    bool IsServerSessionOn() override;
    void SetServerSessionOn(bool on) override;
    void UpdateTurns(bool force, int32_t gameId, const std::string& playerName) override;
    // Sent once the game's packet.out is gone (the server's acceptance deletes it); sending while
    // a session runs or the player's reconnect waits for the next frame; kept otherwise.
    XTurnSendState TurnSendState(int32_t gameId) override;
    bool GetGameStates(int32_t gameId, XNetGameStates* out) override;
    bool IsGameIdle(int32_t gameId) override;

    bool IsPersonaGame() override { return persona_; }
    void SetPersonaGame(bool on) override { persona_ = on; }
    void ClearPersonaStream() override;

    bool IsMapDataAvailable(const std::string& mapName) override;
    int32_t GetPlayerPresence(const std::string& name) override;
    // The synchronizer: true when the record says the side may send (the opponent's turn is in)
    // and the action queue is idle; otherwise asks the server for what is missing and says false.
    bool GetOppTurnUrgently(int32_t gameId, int32_t side) override;
    bool GetGameTurns(int32_t gameId, XNetGameTurns* out) override;
    // The local clock corrected by the data store's offset to the server's.
    int64_t ServerNow() override;
    bool SetGameStates(int32_t gameId, const XNetGameStates& states) override;
    std::string GameCameraPath(int32_t gameId) override;
    int32_t GetPlayerGender(const std::string& name) override;
    bool HasPendingPersonaTurn(int32_t gameId) override;

private:
    bool persona_ = false;
    // One waiting line per wait, not per call.
    std::atomic<bool> waitLogged_{false};
};

// The installed instance.
XOnlineNetPlay& OnlineNetPlay();
