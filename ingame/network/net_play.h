#pragma once
// Everything of network play that the in-game screen calls: who is in the game's room of the
// chat, live command chunks, observers, leaving a game, the stored game record, the game server's
// session and turn updates, and the persona flag of a game against a built-in AI persona (whose
// worker the screen owns). The local implementation answers as a game without network does
// (nobody present, nothing sent); network play registers its own.
#include <cstdint>
#include <string>
#include <vector>

#include "core/base/date_time.h"

// The two player-state fields of a stored game record (1 playing, 2 won, 4 lost, 5 surrendered).
struct XNetGameStates {
    int32_t side1 = 0;
    int32_t side2 = 0;
};

// What the end of a turn and the network status read of a stored game record.
struct XNetGameTurns {
    int32_t side1 = 0;
    int32_t side2 = 0;
    int32_t chessClock = 0;
    // The players' names as the record holds them.
    std::string alias1;
    std::string alias2;
    // The option bits (0x80: the chess clock applies), the two player states and the turn limit:
    // in a chess-clock game its day field is each player's clock in days and its hours, minutes
    // and seconds the allowance of every move.
    int32_t flags = 0;
    XNetGameStates states;
    XDateTime turnLimit;
};

// Where a game's finished own turn stands on its way to the game server.
enum class XTurnSendState {
    kSent,     // the server accepted it (nothing of it is left to send)
    kSending,  // a session is sending it, or is about to
    kKept,     // kept on this machine: no session runs, it goes with the next one
};

class XNetPlay {
public:
    virtual ~XNetPlay() = default;

    // ---- Chat -----------------------------------------------------------------------------------
    virtual bool HasChat() = 0;
    // Whether the named player is in the chat room of the game.
    virtual bool IsPlayerInGame(const std::string& name, int32_t gameId) = 0;
    // Whether any chat user (an observer) is in the game.
    virtual bool IsUserInGame(int32_t gameId) = 0;
    // Whether the chat's user list holds the name.
    virtual bool IsUserListed(const std::string& name) = 0;
    virtual bool OpponentLeftFlag() = 0;
    virtual void ClearOpponentLeftFlag() = 0;
    // A chunk of framed commands to the game's opponent, or to the named user when not empty.
    virtual void SendHistoryChunk(const std::string& gameIdText, const std::vector<uint8_t>& frames,
                                  const std::string& user) = 0;
    virtual void StopObserving(const std::string& gameIdText) = 0;
    // Tells the chat server that the user left the game.
    virtual void LeaveGame(const std::string& gameIdText) = 0;
    // The chat client's own handling of a (persona) user leaving the game.
    virtual void OnUserLeftGame(const std::string& user, const std::string& gameIdText) = 0;

    // ---- Game server and data store -------------------------------------------------------------
    virtual bool HasGameServer() = 0;
    virtual bool IsServerSessionOn() = 0;
    virtual void SetServerSessionOn(bool on) = 0;
    virtual void UpdateTurns(bool force, int32_t gameId, const std::string& playerName) = 0;
    virtual XTurnSendState TurnSendState(int32_t gameId) = 0;
    // The stored record's player states; false when the game is unknown.
    virtual bool GetGameStates(int32_t gameId, XNetGameStates* out) = 0;
    virtual bool IsGameIdle(int32_t gameId) = 0;

    // ---- Games against a built-in AI persona ----------------------------------------------------
    virtual bool IsPersonaGame() = 0;
    virtual void SetPersonaGame(bool on) = 0;
    // Drops what the persona's command stream still holds.
    virtual void ClearPersonaStream() = 0;

    // ---- Replays --------------------------------------------------------------------------------
    // Whether the lobby's special map data of the scenario (the demo map "v6") can be opened; a
    // replay on a missing map plays on it.
    virtual bool IsMapDataAvailable(const std::string& /*mapName*/) = 0;
    // ---- The end of a turn and of a game ----------------------------------------------------------
    // The named player's chat presence code (5 offline); 0 when unknown.
    virtual int32_t GetPlayerPresence(const std::string& /*name*/) = 0;
    // The synchronizer: whether the opponent's last turn has arrived (asking the server urgently
    // when not).
    virtual bool GetOppTurnUrgently(int32_t /*gameId*/, int32_t /*side*/) = 0;
    // The stored game record's end-of-turn counts of sides 1 and 2, its chess-clock value
    // (seconds), names, option bits, player states and turn limit; false when the game is unknown.
    virtual bool GetGameTurns(int32_t /*gameId*/, XNetGameTurns* /*out*/) = 0;
    // Now on the game server's clock, seconds since 1970, which the chess clocks' start times are
    // measured against; 0 without a server.
    virtual int64_t ServerNow() = 0;
    // Stores the record's player states (results); false when it cannot.
    virtual bool SetGameStates(int32_t /*gameId*/, const XNetGameStates& /*states*/) = 0;
    // Whether the persona's finished turn of the game waits in its folder for upload.
    virtual bool HasPendingPersonaTurn(int32_t /*gameId*/) = 0;
    // The per-game camera file; empty when the game has none.
    virtual std::string GameCameraPath(int32_t /*gameId*/) = 0;
    // The gender of the player's record the online store holds (1 female); -1 when the store
    // knows no such player.
    virtual int32_t GetPlayerGender(const std::string& /*name*/) = 0;
};

// Answers as a game without network: nobody present, nothing sent.
class XLocalNetPlay : public XNetPlay {
public:
    bool HasChat() override { return false; }
    bool IsPlayerInGame(const std::string&, int32_t) override { return false; }
    bool IsUserInGame(int32_t) override { return false; }
    bool IsUserListed(const std::string&) override { return false; }
    bool OpponentLeftFlag() override { return false; }
    void ClearOpponentLeftFlag() override {}
    void SendHistoryChunk(const std::string&, const std::vector<uint8_t>&, const std::string&) override {}
    void StopObserving(const std::string&) override {}
    void LeaveGame(const std::string&) override {}
    void OnUserLeftGame(const std::string&, const std::string&) override {}
    bool HasGameServer() override { return false; }
    bool IsServerSessionOn() override { return false; }
    void SetServerSessionOn(bool) override {}
    void UpdateTurns(bool, int32_t, const std::string&) override {}
    // No server takes a turn here.
    XTurnSendState TurnSendState(int32_t) override { return XTurnSendState::kKept; }
    bool GetGameStates(int32_t, XNetGameStates*) override { return false; }
    bool IsGameIdle(int32_t) override { return true; }
    bool IsPersonaGame() override { return persona_; }
    void SetPersonaGame(bool on) override { persona_ = on; }
    void ClearPersonaStream() override {}
    bool IsMapDataAvailable(const std::string&) override { return false; }
    int32_t GetPlayerPresence(const std::string&) override { return 0; }
    // Nothing to wait for: no opponent's turn comes from anywhere.
    bool GetOppTurnUrgently(int32_t, int32_t) override { return true; }
    bool GetGameTurns(int32_t, XNetGameTurns*) override { return false; }
    int64_t ServerNow() override { return 0; }
    bool SetGameStates(int32_t, const XNetGameStates&) override { return false; }
    bool HasPendingPersonaTurn(int32_t) override { return false; }
    std::string GameCameraPath(int32_t) override { return std::string(); }
    int32_t GetPlayerGender(const std::string&) override { return -1; }

private:
    bool persona_ = false;
};

// Registers the network side; null puts the local answers back.
void SetNetPlay(XNetPlay* net);
// Never null.
XNetPlay& GetNetPlay();
