#pragma once
// The receiving end of game notices: checks that a notice is meant for the receiver's current stay
// in a game room and that its sender may send it, reads it, and hands each kind to what acts on it
// (the game screen, the game-server session, the chat's colour map, the private conversations).
#include <cstdint>
#include <span>
#include <string>

#include "chat/notices/notice_rules.h"

// What a received notice acts on. The chat window implements it over the game screen, the online
// store and its own conversations.
class XNoticeSink {
public:
    virtual ~XNoticeSink() = default;
    // Live command frames or history parts for the running game's synchronisation stream.
    virtual void AppendToSyncStream(std::span<const uint8_t> bytes) = 0;
    virtual void SetChessClock(int32_t seconds) = 0;
    virtual void OnCanReceiveTurn() = 0;
    virtual void OpenGame(int32_t gameId) = 0;
    virtual void StoreColour(const std::string& alias, uint32_t colour) = 0;
    // End turns of both sides in the running game's previous-turn history (the watcher's own count).
    virtual int32_t OwnPreviousTurnEndTurns() = 0;
    virtual void SetObserverCatchUp(int32_t endTurns) = 0;
    virtual void OnBadTurn(const std::string& sender) = 0;
    virtual void OnNewGame(const std::string& sender, const XNetGameRecord& game) = 0;
    virtual void OnNewChallenge(const std::string& sender, const XChallengeRecord& challenge) = 0;
    virtual void OnOpponentJoined(const std::string& sender, const XGameNotice& notice) = 0;
};

// The receiver's own place: its game room and join number (-1 when not in the user list).
struct XNoticeReceiverState {
    int32_t ownGameId = -1;
    int32_t ownJoinNumber = -1;
};

enum class XNoticeOutcome {
    kHandled,
    kOtherStay,      // for another game or an earlier stay: dropped without a word
    kUnreadable,     // unknown kind or a payload shorter than its data
    kSenderRefused,  // one log line
};

XNoticeOutcome ReceiveGameNotice(const std::string& sender, const std::string& gameIdText,
                                 const std::string& joinText, std::span<const uint8_t> payload,
                                 const XNoticeReceiverState& state, const XNoticeSenderContext& senders,
                                 XNoticeSink& sink);
