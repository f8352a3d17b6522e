/*
 * Answers the game model's calls about a stored network game by passing them to the online data
 * store or to the free functions over the game's files. The store is fetched anew in every call
 * that uses it, and a missing store gives false, as a failed read or write does.
 */
#include "net/links/net_game_link_impl.h"

#include "core/base/streams/packet.h"
#include "net/files/file_io.h"
#include "net/files/game_files.h"
#include "net/store/net_data_store.h"

namespace {

// The game's turn clock when its in-game limit counts; 86400 (never counted) for an unlimited one.
constexpr float kUncountedClock = 86400.0f;

}  // namespace

bool XStoreNetGameLink::GetGameRecord(int32_t gameId, XNetGameInfo& out) {
    XNetDataStore* store = GetNetDataStore();
    XNetGameRecord record;
    // Nothing is written to out before the record is found, so after false it still holds what the
    // caller put there.
    if (!store || !store->GetGameRecord(gameId, &record)) return false;
    out.gameType = record.flags;
    out.alias1 = record.Alias1();
    out.alias2 = record.Alias2();
    // A limit of 600 is handed on as 600.0f; a limit of 0 or less, or an unlimited one, becomes
    // 86400.0f.
    const bool counted = record.ingameLimit > 0 && !record.IsIngameLimitUnlimited();
    out.clockLimit = counted ? static_cast<float>(record.ingameLimit) : kUncountedClock;
    return true;
}

// The leading :: reaches the free function; without it the name would find this member, which
// would call itself without end.
bool XStoreNetGameLink::ReadGameClock(int32_t gameId, XChessClock& out) {
    return ::ReadGameClock(gameId, out);
}

bool XStoreNetGameLink::ReadGameHistory(int32_t gameId, XMemoryStream& out) {
    return ::ReadGameHistory(gameId, out);
}

// The turn block is popped only after the packet has been read.
bool XStoreNetGameLink::ReadGamePacketIn(int32_t gameId, XMemoryStream& out) {
    XPacket packet;
    return ::ReadGamePacketIn(gameId, &packet) && PopTurnBlock(packet, out, gameId);
}

bool XStoreNetGameLink::OpenGamePacketOut(int32_t gameId) {
    XNetDataStore* store = GetNetDataStore();
    return store && store->OpenGamePacketOut(gameId, nullptr, true);
}

bool XStoreNetGameLink::WritePendingTurn(int32_t gameId, XMemoryStream& frames) {
    XNetDataStore* store = GetNetDataStore();
    return store && store->WritePendingTurn(gameId, frames);
}

bool XStoreNetGameLink::WritePendingMentorNote(int32_t gameId, XMemoryStream& frames) {
    XNetDataStore* store = GetNetDataStore();
    return store && store->WritePendingAITurn(gameId, frames);
}

bool XStoreNetGameLink::AppendGameHistory(int32_t gameId, XMemoryStream& frames) {
    return ::AppendGameHistory(gameId, frames);
}

bool XStoreNetGameLink::DeleteGamePacketIn(int32_t gameId) {
    return ::DeleteGamePacketIn(gameId);
}

std::string XStoreNetGameLink::LastWriteFailure() {
    return LastFileWriteFailure();
}
