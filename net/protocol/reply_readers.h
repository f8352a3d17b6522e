#pragma once
// Readers of the game server's replies. Every reply is outside input: each reader pops the items
// front to back with the types the protocol gives, refuses a wrong type, a short or oversized
// block and a missing item, and fills its result only from a reply it could read whole, so that
// nothing reaches the disk from a reply cut short. Counts are never trusted beyond the items
// that are there.
#include <cstdint>
#include <string>
#include <vector>

#include "core/base/streams/packet.h"
#include "model/games/chess_clock.h"
#include "net/records/avatar_info.h"
#include "net/records/challenge_record.h"
#include "net/records/game_record.h"
#include "net/records/message_record.h"
#include "net/records/net_account_record.h"
#include "net/records/player_record.h"

// The largest avatar picture taken from the server.
inline constexpr int32_t kMaxAvatarBytes = 4 * 1024 * 1024;

// The login reply: the account record first.
bool ReadLoginReply(XPacket& reply, XNetAccountRecord& out);

// A reply of request 92 and of its follow-ups.
struct XGamesReply {
    int32_t kind = 0;
    int32_t gameId = 0;
    std::vector<uint8_t> countryList;  // kind 2
    std::vector<uint8_t> history;      // kind 2
    std::vector<uint8_t> turn;
    XNetGameRecord record;
    bool hasClock = false;  // the record has the chess-clock flag and the block was there
    XChessClock clock;
};
// How far a games reply was read. A kind the protocol does not list is read (kRead) with nothing
// after it: it changes nothing, and the queue goes on.
enum class XGamesRead {
    kRead,
    kNotUnpacked,  // the block is missing or does not hold one packet
    kNoKind,       // the nested packet has no kind
    kCutShort,     // a turn or a new game with an item missing, of the wrong type or another game's
    kTurnRefused,  // the turn is beyond any honest turn's bounds (logged once by the reader)
};
XGamesRead ReadGamesReply(XPacket& reply, XGamesReply& out);
// Kinds 1 and 2 carry a game; any other kind carries nothing the client reads.
bool GamesReplyHasGame(const XGamesReply& reply);

// A reply of request 68.
struct XSendTurnReply {
    int32_t code = 0;
    std::string message;
    bool hasRecord = false;  // only with code 1
    XNetGameRecord record;
    bool hasClock = false;
    XChessClock clock;
};
bool ReadSendTurnReply(XPacket& reply, XSendTurnReply& out);

// Request 73: the records in the nested packet (as many as pop, up to the count).
bool ReadSyncGamesReply(XPacket& reply, std::vector<XNetGameRecord>& out);
// Request 84: every record must pop.
bool ReadChessClockReply(XPacket& reply, std::vector<XNetGameRecord>& out);
// Request 75: the players (as many as pop, up to the count).
bool ReadPlayerListReply(XPacket& reply, std::vector<XNetPlayerRecord>& out);
// Request 46: every record must pop.
bool ReadChallengesReply(XPacket& reply, std::vector<XChallengeRecord>& out);
// Request 62: records that do not pop are skipped.
bool ReadMessagesReply(XPacket& reply, std::vector<XNetMessageRecord>& out);
// Request 90.
bool ReadProfileReply(XPacket& reply, XNetAccountRecord& out, int32_t* newerClient);

// An avatar entry: the picture is sent when its size is not 0 and the state is 2 or the alias is
// the own one.
struct XAvatarEntry {
    AVATAR_INFO info;
    int32_t state = 0;
    bool hasPicture = false;
    std::vector<uint8_t> picture;
    std::string Alias() const;
};
// Entries one after the other; false at the first that does not read (those before it are kept).
bool ReadAvatarEntries(XPacket& packet, int32_t count, const std::string& ownAlias,
                       std::vector<XAvatarEntry>& out);
// Request 110: the count and, above 0, the nested entries. False when the nested packet is missing;
// entries that read are kept even when a later one does not.
bool ReadSyncAvatarsReply(XPacket& reply, const std::string& ownAlias, std::vector<XAvatarEntry>& out);

// Request 67.
struct XAcceptedGameReply {
    int32_t gameId = 0;
    std::vector<uint8_t> countryList;
    XNetGameRecord record;
    bool hasClock = false;
    XChessClock clock;
};
// 1 read; -3 malformed; -2 a record of another game.
int32_t ReadAcceptedGameReply(XPacket& reply, XAcceptedGameReply& out);

// Request 71.
struct XObserveReply {
    std::vector<uint8_t> gameData;
    std::vector<XAvatarEntry> sides;
};
// 1 read; -5 the game data missing; -3 the avatar entries unreadable.
int32_t ReadObserveReply(XPacket& reply, const std::string& ownAlias, XObserveReply& out);
