// The network games of the online data store: the game map, the new-turn and acknowledged lists,
// the per-game turn files with their pending-upload caches, and whether a game can be played now.
#include <charconv>

#include "core/base/streams/memory_stream.h"
#include "core/base/user_data/user_folders.h"
#include "model/game_data.h"
#include "model/player.h"
#include "net/files/game_files.h"
#include "net/files/net_folders.h"
#include "net/files/profile_files.h"
#include "net/store/net_data_store.h"
#include "net/store/net_store_hooks.h"
#include "net/store/server_time.h"
#include "platform/sys/files.h"

namespace {

// The game id of a folder name: its leading decimal digits, above 0 and within an int32.
int32_t GameIdOfFolderName(const std::string& name) {
    // Only the leading digits count: "12_old" gives 12, while "old12" or an empty name gives 0,
    // which LoadGames skips.
    size_t digits = 0;
    while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9') ++digits;
    int64_t value = 0;
    for (size_t i = 0; i < digits; ++i) {
        value = value * 10 + (name[i] - '0');
        // Checking after each digit keeps value well inside an int64 however long the name is:
        // 2147483647 passes, 2147483648 gives 0.
        if (value > INT32_MAX) return 0;
    }
    return static_cast<int32_t>(value);
}

// The side of the built-in opponent, 0 when neither alias is one.
int32_t AISide(const XNetGameRecord& record) {
    // The first alias is tested first, so a record where both aliases match counts as side 1.
    if (IsAIOpponentName(record.Alias1())) return 1;
    if (IsAIOpponentName(record.Alias2())) return 2;
    return 0;
}

}  // namespace

// The record is copied out under the lock, so later changes to the entry don't reach the caller. A
// null out or an unknown id gives false and leaves out untouched.
bool XNetDataStore::GetGameRecord(int32_t id, XNetGameRecord* out) {
    std::lock_guard guard(lock_);
    auto it = games_.find(id);
    if (!out || it == games_.end()) return false;
    CopyWholeRecord(*out, it->second);
    return true;
}

// Brings the map, both id lists and the record file in line with the new record. The result speaks
// only of the record file: when that write fails, the map and the lists already hold the new
// state.
bool XNetDataStore::UpdateGameRecord(int32_t id, const XNetGameRecord& record) {
    std::lock_guard guard(lock_);
    const bool ownTurn = record.IsOwnTurn();
    // An acknowledgement lasts for one own turn. Once the turn has passed on, the id leaves both
    // lists, so the next own turn counts as new again.
    if (!ownTurn) {
        RemoveFromIdList(newTurnGames_, id);
        RemoveFromIdList(acknowledgedGames_, id);
        WriteIdListFile(acknowledgedGames_, kIdListAcknowledged);
    }
    games_[id] = record;  // the store's copy over the entry (a new entry starts zeroed)
    // While it stays the own turn, repeated updates neither add the id twice nor bring back an
    // acknowledged game.
    if (ownTurn && !IdListHas(newTurnGames_, id) && !IdListHas(acknowledgedGames_, id)) newTurnGames_.push_back(id);
    return WriteGameRecordFile(id, record);
}

// True means that a list changed, so a second call in a row gives false. Whether the list file
// could be written isn't reported, and the id isn't looked up in games_.
bool XNetDataStore::AcknowledgeGame(int32_t id) {
    std::lock_guard guard(lock_);
    const bool removed = RemoveFromIdList(newTurnGames_, id);
    if (IdListHas(acknowledgedGames_, id)) {
        WriteIdListFile(acknowledgedGames_, kIdListAcknowledged);
        return removed;
    }
    acknowledgedGames_.push_back(id);
    WriteIdListFile(acknowledgedGames_, kIdListAcknowledged);
    return true;
}

bool XNetDataStore::IsNewTurnGame(int32_t id) {
    std::lock_guard guard(lock_);
    return IdListHas(newTurnGames_, id);
}

// ReadGameRecordFile takes lock_ again while it is held here, and other methods nest in the same
// way, so lock_ must let the same thread enter more than once.
void XNetDataStore::LoadGames() {
    std::lock_guard guard(lock_);
    games_.clear();
    newTurnGames_.clear();
    acknowledgedGames_.clear();
    // This has to come before the loop, which asks the list whether an own turn is new; otherwise
    // acknowledged games would come back as new.
    ReadIdListFile(acknowledgedGames_, kIdListAcknowledged);
    const std::string folder = NetProfileFolder();
    if (folder.empty()) return;
    for (const plat::DirEntry& entry : plat::ListDirectory(folder)) {
        const int32_t id = GameIdOfFolderName(entry.name);
        if (!entry.isDirectory || id < 1) continue;
        XNetGameRecord record;
        if (!ReadGameRecordFile(id, record)) continue;
        games_[id] = record;
        if (record.IsOwnTurn() && !IdListHas(acknowledgedGames_, id)) newTurnGames_.push_back(id);
    }
    SortIdList(newTurnGames_);
}

bool XNetDataStore::ReadGameRecordFile(int32_t id, XNetGameRecord& out) {
    std::lock_guard guard(lock_);
    const bool ok = ReadGameRecordBytes(id, out);
    // A stored limit of 0 is replaced in the caller's record only; the file keeps its 0 until the
    // record is written again.
    if (out.ingameLimit == 0) out.ingameLimit = kDefaultIngameLimit;
    return ok;
}

bool XNetDataStore::WriteGameRecordFile(int32_t id, const XNetGameRecord& record) {
    std::lock_guard guard(lock_);
    return MakeGameFolder(id) && WriteGameRecordBytes(id, record);
}

// Returns a copy of the map, so callers can loop over it without the lock and call back into the
// store while they do.
std::map<int32_t, XNetGameRecord> XNetDataStore::Games() {
    std::lock_guard guard(lock_);
    return games_;
}

// --- Turn files ---

bool XNetDataStore::OpenGamePacketOut(int32_t id, XStream* out, bool includeAITurn) {
    std::lock_guard guard(lock_);
    auto it = games_.find(id);
    if (it == games_.end()) return false;
    const XNetGameRecord& r = it->second;
    const int32_t aiSide = AISide(r);
    // Against the built-in opponent the outgoing packet is held back while that side is to move.
    // OpenGameAITurn asks for just the opposite, so with both flags false at most one of the two
    // succeeds for the same record.
    if (aiSide != 0 && !includeAITurn && IsSideToMove(aiSide, r.ended1, r.ended2)) return false;
    if (!HasGamePacketOutFile(id)) return false;
    // A null out asks only whether the file is there; nothing is read.
    return out ? ReadGamePacketOutFile(id, *out) : true;
}

bool XNetDataStore::OpenGameAITurn(int32_t id, XStream* out, bool anySide) {
    std::lock_guard guard(lock_);
    auto it = games_.find(id);
    if (it == games_.end()) return false;
    const XNetGameRecord& r = it->second;
    const int32_t aiSide = AISide(r);
    if (aiSide == 0) return false;
    if (!anySide && !IsSideToMove(aiSide, r.ended1, r.ended2)) return false;
    if (!HasGameAITurnFile(id)) return false;
    return out ? ReadGameAITurnFile(id, *out) : true;
}

bool XNetDataStore::WriteGamePacketIn(int32_t id, XPacket& packet) {
    std::lock_guard guard(lock_);
    XMemoryStream pending(kDefaultMemoryBlockSize);
    // An incoming packet is refused while the own turn still waits to be sent, and one that is
    // already there isn't overwritten.
    if (OpenGamePacketOut(id, &pending, false) || HasGamePacketIn(id)) return false;
    return WriteGamePacketInFile(id, packet);
}

bool XNetDataStore::HasPendingTurn(int32_t id) {
    std::lock_guard guard(lock_);
    auto it = pendingTurns_.find(id);
    if (it != pendingTurns_.end()) return it->second;
    // The first question goes to the file. Its answer is kept, a false one too, and later calls
    // use it until a write or delete changes the entry.
    return pendingTurns_[id] = OpenGamePacketOut(id, nullptr, false);
}

bool XNetDataStore::WritePendingTurn(int32_t id, XStream& turn) {
    std::lock_guard guard(lock_);
    if (WriteGamePacketOut(id, turn)) {
        pendingTurns_[id] = true;
        return true;
    }
    // After a failed write the state of the file is uncertain, so the entry is dropped instead of
    // set to false and the next HasPendingTurn looks at the disk.
    pendingTurns_.erase(id);
    return false;
}

// Takes no lock itself; DeletePendingTurn and DeletePendingAITurn hold it around the call.
bool XNetDataStore::DeleteTurnFile(int32_t id, bool aiTurn) {
    auto& cache = aiTurn ? pendingAITurns_ : pendingTurns_;
    const XDeleteResult result = aiTurn ? DeleteGameAITurnResult(id) : DeleteGamePacketOutResult(id);
    if (result == XDeleteResult::Failed) {
        cache.erase(id);
        return false;
    }
    cache[id] = false;
    return true;
}

bool XNetDataStore::DeletePendingTurn(int32_t id) {
    std::lock_guard guard(lock_);
    return DeleteTurnFile(id, false);
}

bool XNetDataStore::HasPendingAITurn(int32_t id) {
    std::lock_guard guard(lock_);
    auto it = pendingAITurns_.find(id);
    if (it != pendingAITurns_.end()) return it->second;
    return pendingAITurns_[id] = OpenGameAITurn(id, nullptr, false);
}

bool XNetDataStore::WritePendingAITurn(int32_t id, XStream& turn) {
    std::lock_guard guard(lock_);
    if (WriteGameAITurn(id, turn)) {
        pendingAITurns_[id] = true;
        return true;
    }
    pendingAITurns_.erase(id);
    return false;
}

bool XNetDataStore::DeletePendingAITurn(int32_t id) {
    std::lock_guard guard(lock_);
    return DeleteTurnFile(id, true);
}

bool XNetDataStore::IsGameIdle(int32_t id) {
    std::lock_guard guard(lock_);
    return !HasPendingTurn(id) && !HasPendingAITurn(id);
}

// --- Whether the own player may open a game now ---

bool XNetDataStore::CanPlayGame(const XNetGameRecord* record) {
    std::lock_guard guard(lock_);
    if (!record) return false;
    const XNetGameRecord& r = *record;
    const std::string opponent = r.GetOpponentAlias();
    if (opponent.empty()) return false;
    XNetStoreHooks& hooks = GetNetStoreHooks();
    const int32_t presence = hooks.HasChat() ? hooks.GetPlayerPresence(opponent, r.id) : kPresenceUnknown;
    const bool present = presence == kPresenceInThisGame;
    // Out of turn, a game opens only while the opponent is present in this same game. Without chat
    // the presence is unknown.
    if (!r.IsOwnTurn() && !present) return false;
    const bool syncRunning = hooks.IsGameSyncRunning();
    if (syncRunning) return false;
    if (!chatEnabled_ && r.IsAgainstAI()) return false;
    if ((r.flags & kGameChessClock) && r.IsBothPlaying() && !present &&
        ChessClockStatus(r.id, r.turnLimit, true) == 1) {
        return false;
    }
    const bool ownToMove = IsSideToMove(r.OwnSide(), r.ended1, r.ended2);
    if (hooks.HasBackgroundConnection()) {
        // With a background connection the rule turns round: a present opponent now refuses the
        // game, and the own side must be to move.
        if (present) return false;
        if (!syncRunning) {
            std::vector<int32_t> broken;
            ReadBrokenList(broken);
            if (IdListHas(broken, r.id)) return false;
        }
        if (!ownToMove) return false;
    }
    if (hooks.GetScenarioStatus(r.Scenario()) != kScenarioStatusPlayable) return false;
    if (!IsGameIdle(r.id)) return false;
    // With ended1 at 0 no incoming packet is needed; otherwise one must be stored, or the opponent
    // must be present.
    if (r.ended1 == 0) return true;
    return ReadGamePacketIn(r.id, nullptr) || present;
}

// --- Collections over the stored games ---

void CollectGameIds(std::vector<int32_t>& list) {
    XNetDataStore* store = GetNetDataStore();
    if (!store) return;
    for (const auto& [id, record] : store->Games()) list.push_back(id);
}

void CollectGameRecords(std::vector<XNetGameRecord>& list) {
    XNetDataStore* store = GetNetDataStore();
    if (!store) return;
    for (const auto& [id, record] : store->Games()) list.push_back(record);
}

void CollectGamesWithPendingTurn(std::vector<int32_t>& list) {
    std::vector<int32_t> ids;
    CollectGameIds(ids);
    for (int32_t id : ids) {
        // The store needs no null check here: without one, CollectGameIds leaves ids empty and the
        // loop doesn't run.
        if (GetNetDataStore()->OpenGamePacketOut(id, nullptr, false)) list.push_back(id);
    }
}

void CollectGamesWithPendingAITurn(std::vector<int32_t>& list) {
    XNetDataStore* store = GetNetDataStore();
    if (!store) return;
    for (const auto& [id, record] : store->Games()) {
        if (!store->OpenGameAITurn(id, nullptr, false)) continue;
        // Games with the built-in opponent as second alias go to the back, those with it as first
        // alias to the front, which reverses their id order. Ids 3 (first), 5 (second) and 8
        // (first) give 8, 3, 5.
        if (IsAIOpponentName(record.Alias2())) list.push_back(id);
        else if (IsAIOpponentName(record.Alias1())) list.insert(list.begin(), id);
    }
}

void CollectChessClockGames(std::vector<int32_t>& list) {
    XNetDataStore* store = GetNetDataStore();
    if (!store) return;
    for (const auto& [id, record] : store->Games()) {
        if ((record.flags & kGameChessClock) && record.IsBothPlaying()) list.push_back(id);
    }
}

void CollectGamesWithPacketIn(std::vector<int32_t>& list) {
    std::vector<int32_t> ids;
    CollectGameIds(ids);
    for (int32_t id : ids) {
        if (HasGamePacketIn(id)) list.push_back(id);
    }
}

bool IsGameKnown(int32_t id) {
    XNetGameRecord record;
    XNetDataStore* store = GetNetDataStore();
    return store && store->GetGameRecord(id, &record);
}
