// The clan-war store's loaders and savers over its files in the profile's clan-war folder.
#include <map>

#include "net/clan_war/clan_war_files.h"
#include "net/clan_war/clan_war_store.h"
#include "net/files/file_io.h"
#include "net/files/net_clock.h"
#include "net/files/net_folders.h"

namespace {

// The file's complete records; false when it cannot be read.
template <class R>
bool ReadRecords(const char* name, std::vector<R>& out) {
    // An empty path counts as a failed read, and out is left alone on failure.
    const std::string path = NetProfileFile(name);
    std::vector<uint8_t> bytes;
    if (path.empty() || !ReadFileBytes(path, bytes)) return false;
    out = ParseClanWarRecords<R>(bytes);
    return true;
}

template <class R>
bool WriteRecords(const char* name, const std::vector<R>& list) {
    const std::string path = NetProfileFile(name);
    return !path.empty() && ReplaceFileBytes(path, SerializeClanWarRecords<R>(list));
}

// The records by id in ascending order, the first of an id kept.
template <class R>
std::map<int32_t, R> FirstOfEachId(const std::vector<R>& records) {
    std::map<int32_t, R> byId;
    // emplace leaves an id already present alone: ids 5, 3, 5 become 3 and the first 5. The adders
    // by themselves would let the later 5 win.
    for (const R& r : records) byId.emplace(r.Id(), r);
    return byId;
}

// Spells the time as eight bytes, lowest first, whatever the machine's own byte order: 258
// (0x0102) becomes 02 01 followed by six zero bytes.
std::vector<uint8_t> StampBytes(int64_t now) {
    std::vector<uint8_t> bytes(8);
    for (size_t i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(static_cast<uint64_t>(now) >> (8 * i));
    return bytes;
}

}  // namespace

bool XClanWarStore::Load() {
    // The && chain runs the steps left to right and stops at the first false. On a repeated Load
    // that fails early, the containers of the later steps keep what they held. LoadMessages
    // returns true in every case, so messages cannot fail the load.
    const bool loaded = LoadPlayers() && LoadClans() && LoadPlanets() && LoadClusters() && LoadQueue() &&
                        LoadLevels() && LoadEvents() && LoadMessages();
    loadFailed_ = !loaded;
    return loaded;
}

bool XClanWarStore::LoadPlayers() {
    std::vector<XClanWarPlayerRecord> records;
    if (!ReadRecords(kClanWarPlayersFile, records)) return false;
    ClearPlayers();
    for (const XClanWarPlayerRecord& r : records) AddPlayer(r);  // a later record of an id wins
    // An empty player file thus ends Load before the clans are read, while an empty clan file lets
    // it go on.
    return !records.empty();
}

bool XClanWarStore::LoadClans() {
    std::vector<XClanRecord> records;
    if (!ReadRecords(kClanWarClansFile, records)) return false;
    ClearClans();
    // Ascending id order also decides shared names: of two clans with one name, the higher id
    // answers to it.
    for (const auto& [id, r] : FirstOfEachId(records)) AddClan(r);
    return true;
}

bool XClanWarStore::LoadPlanets() {
    std::vector<XClanWarPlanetRecord> records;
    if (!ReadRecords(kClanWarPlanetsFile, records)) return false;
    ClearPlanets();
    for (const auto& [id, r] : FirstOfEachId(records)) AddPlanet(r);
    return !records.empty();
}

bool XClanWarStore::LoadClusters() {
    std::vector<XClanWarClusterRecord> records;
    if (!ReadRecords(kClanWarClustersFile, records)) return false;
    ClearClusters();
    for (const auto& [id, r] : FirstOfEachId(records)) AddCluster(r);
    return !records.empty();
}

bool XClanWarStore::LoadQueue() {
    std::vector<XClanWarQueueRecord> records;
    if (!ReadRecords(kClanWarQueueFile, records)) return false;
    ClearQueue();
    // AddQueueEntry merges repeats of a player and planet: positions 2, then 0, for one pair leave
    // a single entry at 0.
    for (const XClanWarQueueRecord& r : records) AddQueueEntry(r);
    return true;
}

bool XClanWarStore::LoadEvents() {
    std::vector<XClanWarEventRecord> records;
    if (!ReadRecords(kClanWarEventsFile, records)) return false;
    ClearEvents();
    // File order survives within a player, but the multimap sorts between players: events of
    // players 7, 3, 7 come out as 3, 7, 7.
    for (const XClanWarEventRecord& r : records) AddEvent(r);
    return true;
}

bool XClanWarStore::LoadMessages() {
    std::vector<XClanWarMessageRecord> records;
    // Returns before ClearMessages, so messages already in memory stay when the file cannot be
    // read.
    if (!ReadRecords(kClanWarMessagesFile, records)) return true;
    std::map<int32_t, XClanWarMessageRecord> byId;
    // insert_or_assign lets the last record of an id win, the opposite of FirstOfEachId.
    for (const XClanWarMessageRecord& r : records) byId.insert_or_assign(r.Id(), r);
    ClearMessages();
    for (const auto& [id, r] : byId) AddMessage(r);
    return true;
}

bool XClanWarStore::LoadLevels() {
    return LoadLevelTable(levels_);
}

namespace {

// Replaces the file with the list, then the container with the list's records (cleared, then
// each taken in through the adder); the container stays as it was when the file cannot be written.
template <class R, class Clear, class Add>
bool SaveAndTake(const char* name, const std::vector<R>& list, Clear clear, Add add) {
    if (!WriteRecords(name, list)) return false;
    clear();
    for (const R& r : list) add(r);
    return true;
}

}  // namespace

bool XClanWarStore::SavePlayers(const std::vector<XClanWarPlayerRecord>& list) {
    // Does not go through SaveAndTake because the stamp is written between file and memory. The
    // list comes first, so a failed list write leaves the old stamp in place.
    if (!WriteRecords(kClanWarPlayersFile, list)) return false;
    // The stamp dates the list; a failed stamp only makes the list look old.
    const std::string stamp = NetProfileFile(kClanWarPlayersStampFile);
    if (!stamp.empty()) ReplaceFileBytes(stamp, StampBytes(NetNow()));
    ClearPlayers();
    for (const XClanWarPlayerRecord& r : list) AddPlayer(r);
    return true;
}

bool XClanWarStore::SaveClans(const std::vector<XClanRecord>& list) {
    return SaveAndTake(kClanWarClansFile, list, [this] { ClearClans(); }, [this](const XClanRecord& r) { AddClan(r); });
}

bool XClanWarStore::SavePlanets(const std::vector<XClanWarPlanetRecord>& list) {
    return SaveAndTake(kClanWarPlanetsFile, list, [this] { ClearPlanets(); },
                       [this](const XClanWarPlanetRecord& r) { AddPlanet(r); });
}

bool XClanWarStore::SaveClusters(const std::vector<XClanWarClusterRecord>& list) {
    return SaveAndTake(kClanWarClustersFile, list, [this] { ClearClusters(); },
                       [this](const XClanWarClusterRecord& r) { AddCluster(r); });
}

bool XClanWarStore::SaveQueue(const std::vector<XClanWarQueueRecord>& list) {
    // Repeats of a player and planet stay in the file but merge in memory, as LoadQueue would
    // merge them on the next read.
    return SaveAndTake(kClanWarQueueFile, list, [this] { ClearQueue(); },
                       [this](const XClanWarQueueRecord& r) { AddQueueEntry(r); });
}

bool XClanWarStore::SaveMessages(const std::vector<XClanWarMessageRecord>& list) {
    // A later record of an id replaces the earlier.
    return SaveAndTake(kClanWarMessagesFile, list, [this] { ClearMessages(); },
                       [this](const XClanWarMessageRecord& r) { AddMessage(r); });
}

bool SaveEvents(const XClanWarStore::XEventMap& events) {
    std::vector<XClanWarEventRecord> list;
    list.reserve(events.size());
    // The file takes over the multimap's order: by player id, then by order of adding.
    for (const auto& [playerId, r] : events) list.push_back(r);
    return WriteRecords(kClanWarEventsFile, list);
}
