#pragma once
// The game notices that players and watchers send each other as private binary chat messages:
// a u32 type word, then the type's data, integers 32-bit little-endian. Reading checks every
// length against the payload, so a short or hostile payload gives false and nothing else.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "net/records/challenge_record.h"
#include "net/records/game_record.h"

enum class XNoticeType : uint32_t {
    kLiveCommands = 0,
    kChessClock = 1,
    kCanReceiveTurn = 2,
    kOpenGame = 3,
    kChatColour = 4,
    kSyncCounters = 5,
    kUnused = 6,
    kBadTurn = 7,
    kNewGame = 8,
    kNewChallenge = 9,
    kOpponentJoined = 10,
};

// The size of one recipient record of a live command chunk sent through "/BIN".
inline constexpr uint32_t kNoticeRecipientSize = 40;
// The alias in a chat-colour notice's packet, terminator included.
inline constexpr int32_t kNoticeAliasCapacity = 32;

// One notice as read. Only the fields of its type are set.
struct XGameNotice {
    XNoticeType type = XNoticeType::kUnused;
    int32_t value = 0;           // chess-clock seconds (1) or the game id to open (3)
    uint32_t colour = 0;         // chat colour (4)
    std::string alias;           // the alias in the colour packet (4)
    int32_t a = 0, b = 0;        // sync counters (5): end turns of the previous-turn and main histories
    std::vector<uint8_t> older;  // previous-turn history (5)
    std::vector<uint8_t> newer;  // live command frames (0) or the main history (5)
    XNetGameRecord game;         // (8, 10)
    XChallengeRecord challenge;  // (9)
    std::vector<uint8_t> countryPacket;  // the packet after the record of an opponent-joined notice (10)
};

// False for a type above 10, type 6, or a payload shorter than its type's data. Type 5 reads what
// is there: a negative or too long older-part length takes what remains as the older part.
bool ReadGameNotice(std::span<const uint8_t> payload, XGameNotice& out);

// The payloads the senders build.
std::vector<uint8_t> MakeLiveCommandsNotice(std::span<const uint8_t> commands);
std::vector<uint8_t> MakeChessClockNotice(int32_t seconds);
std::vector<uint8_t> MakeCanReceiveTurnNotice();
std::vector<uint8_t> MakeOpenGameNotice(int32_t gameId);
// False when the alias does not fit the packet's 32 bytes.
bool MakeChatColourNotice(uint32_t colour, const std::string& ownAlias, std::vector<uint8_t>& out);
std::vector<uint8_t> MakeSyncCountersNotice(int32_t a, int32_t b, std::span<const uint8_t> older,
                                            std::span<const uint8_t> newer);
std::vector<uint8_t> MakeBadTurnNotice();
std::vector<uint8_t> MakeNewGameNotice(const XNetGameRecord& game);
std::vector<uint8_t> MakeNewChallengeNotice(const XChallengeRecord& challenge);
// The country-list packet is appended as given (an XPacket holding one compressed buffer).
std::vector<uint8_t> MakeOpponentJoinedNotice(const XNetGameRecord& game,
                                              std::span<const uint8_t> countryPacket);

// One recipient of a live command chunk.
struct XNoticeRecipient {
    std::string alias;
    int32_t gameId = 0;
    int32_t joinNumber = 0;
};

// The "/BIN" payload: recipient count, the record size 40, the 40-byte records (alias cut to 31
// characters, zero padded), then the notice.
std::vector<uint8_t> MakeBinPayload(std::span<const XNoticeRecipient> recipients,
                                    std::span<const uint8_t> notice);
