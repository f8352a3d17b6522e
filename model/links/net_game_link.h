#pragma once
// What the game model needs of the online data store, which sits above it: the stored record of a
// network game and its per-game files. The network layer registers its implementation; without
// one a network game cannot be restored.
#include <cstdint>
#include <string>

#include "core/base/streams/memory_stream.h"
#include "model/games/chess_clock.h"

// The parts of a stored network game record the game model reads.
struct XNetGameInfo {
    int32_t gameType = 0;
    std::string alias1;           // side 1's player, at most 32 characters
    std::string alias2;           // side 2's player
    float clockLimit = 86400.0f;  // seconds per turn
};

class XNetGameLink {
public:
    virtual ~XNetGameLink() = default;
    // False for a game id the store does not know.
    virtual bool GetGameRecord(int32_t gameId, XNetGameInfo& out) = 0;
    // The per-game clock file; false when it cannot be read.
    virtual bool ReadGameClock(int32_t gameId, XChessClock& out) = 0;
    // The per-game history file (command frames); false when there is none.
    virtual bool ReadGameHistory(int32_t gameId, XMemoryStream& out) = 0;
    // The command block of the received turn ("packet.in"); false when there is none.
    virtual bool ReadGamePacketIn(int32_t gameId, XMemoryStream& out) = 0;

    // --- Turn hand-over ---
    // Whether an outgoing turn ("packet.out") still waits to be uploaded.
    virtual bool OpenGamePacketOut(int32_t gameId) = 0;
    // Stores the outgoing turn's command frames as "packet.out" (its CRC-32 first), only when none
    // waits; false when it cannot.
    virtual bool WritePendingTurn(int32_t gameId, XMemoryStream& frames) = 0;
    // Stores the computer opponent's turn of a network game as "mentor.out".
    virtual bool WritePendingMentorNote(int32_t gameId, XMemoryStream& frames) = 0;
    // Appends the received turn's frames to the game's "history.bin".
    virtual bool AppendGameHistory(int32_t gameId, XMemoryStream& frames) = 0;
    // Deletes "packet.in" once its turn is archived.
    virtual bool DeleteGamePacketIn(int32_t gameId) = 0;
    // Why the last of these writes that failed did, for the player ("No space left on device");
    // empty when the store cannot tell.
    virtual std::string LastWriteFailure() = 0;
};

void SetNetGameLink(XNetGameLink* link);
XNetGameLink* GetNetGameLink();
