/*
 * Keeps the one store of the current profile with its account, player, server time, chat and id
 * list data. The free functions make, hand out and destroy it under an instance lock, while the
 * members guard the contents with the store's own lock, which is recursive because they call one
 * another. Construction reads the profile's cache files, some setters write a file along with the
 * memory, and destruction saves four id lists. A pointer from GetNetDataStore stays valid only
 * until a release, or until the next call after the own alias changed.
 */
#include "net/store/net_data_store.h"

#include <memory>

#include "core/base/user_data/settings.h"
#include "core/base/user_data/user_folders.h"
#include "net/files/account_file.h"
#include "net/files/file_io.h"
#include "net/files/net_clock.h"
#include "net/files/net_folders.h"
#include "net/files/profile_files.h"

namespace {

// Server times before this year are no server's stamp.
constexpr int32_t kFirstServerYear = 1970;

std::mutex gStoreInstanceLock;
std::unique_ptr<XNetDataStore> gNetDataStore;

}  // namespace

XNetDataStore* GetNetDataStore() {
    // Declared before the guard and so destroyed after it: the old store's destructor writes its
    // files once the instance lock is free again.
    std::unique_ptr<XNetDataStore> stale;
    std::lock_guard guard(gStoreInstanceLock);
    if (gNetDataStore && gNetDataStore->OwnerAlias() != gOwnAlias) stale = std::move(gNetDataStore);
    // Loading runs inside this constructor with the instance lock held, and std::mutex is not
    // recursive, so nothing it reaches, registered hooks included, may call GetNetDataStore.
    if (!gNetDataStore) gNetDataStore = std::make_unique<XNetDataStore>();
    return gNetDataStore.get();
}

XNetDataStore* PeekNetDataStore() {
    std::lock_guard guard(gStoreInstanceLock);
    return gNetDataStore.get();
}

void ReleaseNetDataStore() {
    // Outlives the inner block, so the destructor's file writes happen after the instance lock is
    // released.
    std::unique_ptr<XNetDataStore> old;
    {
        std::lock_guard guard(gStoreInstanceLock);
        old = std::move(gNetDataStore);
    }
}

XNetDataStore::XNetDataStore() : ownerAlias_(gOwnAlias) {
    chatEnabled_ = GetSettingInt("network", "ChatEnabled", 1) != 0;
    LoadAll();
}

XNetDataStore::~XNetDataStore() {
    std::lock_guard guard(lock_);
    // Uses the alias noted at construction, since gOwnAlias may already name another profile when
    // the store is let go.
    WriteIdListFileOf(acknowledgedGames_, kIdListAcknowledged, ownerAlias_);
    WriteIdListFileOf(seenPersonal_, kIdListSeenPersonal, ownerAlias_);
    WriteIdListFileOf(seenPublic_, kIdListSeenPublic, ownerAlias_);
    WriteIdListFileOf(ignored_, kIdListIgnore, ownerAlias_);
}

void XNetDataStore::LoadAll() {
    std::lock_guard guard(lock_);
    // Players must come before challenges: LoadChallenges asks CanAcceptChallenge, which refuses
    // an open challenge whose opponent is not in players_. The account can come last because that
    // check fetches it through LoadAccount when needed.
    LoadPlayers();
    LoadGames();
    LoadChallenges();
    accountLoaded_ = ReadPlayerInfoFile(account_);
}

void XNetDataStore::Reload() {
    LoadAll();
}

// --- Account ---

bool XNetDataStore::LoadAccount() {
    // A failed read leaves the flag clear, so the next call tries the file again. The caller holds
    // the lock.
    if (!accountLoaded_) accountLoaded_ = ReadPlayerInfoFile(account_);
    return accountLoaded_;
}

bool XNetDataStore::GetAccountRecord(XNetAccountRecord& out) {
    std::lock_guard guard(lock_);
    if (!LoadAccount()) return false;
    out = account_;
    return true;
}

bool XNetDataStore::SetAccountRecord(const XNetAccountRecord& record) {
    std::lock_guard guard(lock_);
    account_ = record;
    auto own = players_.find(gOwnAlias);
    if (own != players_.end()) account_.place = own->second.place;
    // Only a record the server stamped sets the offset: a local profile's record has no server
    // time, and "now minus the year 0" would put every server time stamp in the future.
    const int64_t serverTime = account_.serverTime.ToTime();
    if (account_.serverTime.year >= kFirstServerYear && serverTime != -1) SaveTimeOffset(serverTime);
    // A failed write clears the flag, so the next LoadAccount reads the file over the record just
    // set.
    accountLoaded_ = WriteAccountFile(account_);
    return accountLoaded_;
}

bool XNetDataStore::HasAccountDate() {
    std::lock_guard guard(lock_);
    return accountLoaded_ && account_.accountDate != XDateTime{};
}

// --- Players ---

std::optional<XNetPlayerRecord> XNetDataStore::FindPlayer(const std::string& alias) {
    std::lock_guard guard(lock_);
    auto it = players_.find(alias);
    if (it == players_.end()) return std::nullopt;
    return it->second;
}

bool XNetDataStore::GetPlayer(const std::string& alias, XNetPlayerRecord& out) {
    auto found = FindPlayer(alias);
    if (!found) return false;
    out = *found;
    return true;
}

void XNetDataStore::StorePlayer(const XNetPlayerRecord& record) {
    std::lock_guard guard(lock_);
    // Changes memory only, and a record with the same alias is replaced.
    players_[record.Alias()] = record;
}

bool XNetDataStore::SetPlayers(const std::vector<XNetPlayerRecord>& records) {
    std::lock_guard guard(lock_);
    EnsureNetProfileFolder();
    const std::string path = NetProfileFile("pll.bin");
    if (path.empty() || !ReplaceFileBytes(path, SerializePlayerList(records))) return false;
    WritePlayerListStamp();
    players_.clear();
    for (const XNetPlayerRecord& r : records) StorePlayer(r);
    return true;
}

bool XNetDataStore::LoadPlayers() {
    std::lock_guard guard(lock_);
    const std::string path = NetProfileFile("pll.bin");
    std::vector<uint8_t> bytes;
    // An unreadable file leaves the present players in place, while a readable one without records
    // empties the map and also returns false.
    if (path.empty() || !ReadFileBytes(path, bytes)) return false;
    const std::vector<XNetPlayerRecord> records = ParsePlayerList(bytes);
    for (const XNetPlayerRecord& r : records) {
        // The global maximum only rises here: with 1600 stored, ratings of 1500 and 1700 make it
        // 1700.
        if (r.rating > gMaxPlayerRating) gMaxPlayerRating = r.rating;
    }
    players_.clear();
    for (const XNetPlayerRecord& r : records) StorePlayer(r);
    return !records.empty();
}

void XNetDataStore::ClearPlayers() {
    std::lock_guard guard(lock_);
    players_.clear();
}

std::map<std::string, XNetPlayerRecord> XNetDataStore::Players() {
    std::lock_guard guard(lock_);
    return players_;
}

bool XNetDataStore::HasPlayers() {
    std::lock_guard guard(lock_);
    return !players_.empty();
}

// --- Server time ---

bool XNetDataStore::SaveTimeOffset(int64_t serverTime) {
    std::lock_guard guard(lock_);
    // Local minus server: local 1000 and server 940 give 60, which ServerNow later subtracts
    // again.
    timeOffset_ = NetNow() - serverTime;
    return WriteTimeOffsetFile(timeOffset_);
}

bool XNetDataStore::GetTimeOffset(int64_t& out) {
    std::lock_guard guard(lock_);
    // Zero doubles as "not read yet", so the file is read again on each call while the offset is
    // 0.
    if (timeOffset_ == 0) timeOffset_ = ReadTimeOffsetFile();
    out = timeOffset_;
    return true;
}

// --- Chat switch ---

void XNetDataStore::SetChatEnabled(bool enabled) {
    std::lock_guard guard(lock_);
    chatEnabled_ = enabled;
    SetSettingInt("network", "ChatEnabled", enabled ? 1 : 0);
}

bool XNetDataStore::IsChatEnabled() {
    std::lock_guard guard(lock_);
    return chatEnabled_;
}

// --- Id lists ---

XIdList XNetDataStore::NewTurnGames() {
    std::lock_guard guard(lock_);
    return newTurnGames_;
}

XIdList XNetDataStore::AcknowledgedGames() {
    std::lock_guard guard(lock_);
    return acknowledgedGames_;
}

XIdList XNetDataStore::NewPublicChallenges() {
    std::lock_guard guard(lock_);
    return newPublic_;
}

XIdList XNetDataStore::NewPersonalChallenges() {
    std::lock_guard guard(lock_);
    return newPersonal_;
}

// The part of the new public ids whose opponent the chat could see at the last
// RebuildChallengeLists; a later change of presence shows only after another rebuild.
XIdList XNetDataStore::OnlinePublicChallenges() {
    std::lock_guard guard(lock_);
    return onlinePublic_;
}

XIdList XNetDataStore::OfflinePublicChallenges() {
    std::lock_guard guard(lock_);
    return offlinePublic_;
}

XIdList XNetDataStore::SeenPublicChallenges() {
    std::lock_guard guard(lock_);
    return seenPublic_;
}

XIdList XNetDataStore::SeenPersonalChallenges() {
    std::lock_guard guard(lock_);
    return seenPersonal_;
}

XIdList XNetDataStore::IgnoredChallenges() {
    std::lock_guard guard(lock_);
    return ignored_;
}
