/*
 * Keeps the clan war's records in memory and answers lookups on them. Named records and messages
 * are owned by maps keyed by id, queue entries by a map keyed by player; the maps by name and by
 * planet hold plain pointers to the same objects, so adders and clears must change both sides
 * together. Constructing the store runs Load, which feeds the file records through the adders.
 * Lookups hand out pointers to the owned objects, and these die with a clear or with the store.
 */
#include "net/clan_war/clan_war_store.h"

#include "core/base/user_data/log.h"
#include "net/files/net_folders.h"
#include "net/store/net_data_store.h"

namespace {

std::unique_ptr<XClanWarStore> gClanWarStore;

// The level whose record stands in for a level the table lacks.
constexpr int32_t kFallbackLevel = 60;

// Copies the record in under its id, then points its name at it. A record that changes its
// name under the same id no longer answers to the old one.
template <class R>
R* AddNamed(std::map<int32_t, std::unique_ptr<R>>& byId, std::map<std::string, R*>& byName, const R& record) {
    // An absent id gets an empty slot here, filled just below. A known id keeps its object and is
    // overwritten in place, so pointers handed out earlier stay valid and show the new data.
    std::unique_ptr<R>& slot = byId[record.Id()];
    if (!slot) {
        slot = std::make_unique<R>();
    } else {
        // Runs before the copy, while the slot still holds its old name. The pointer test spares a
        // name another id has since taken: with ids 1 and 2 both added as "A", the name leads to
        // 2, and renaming 1 to "B" must leave it there.
        const auto old = byName.find(slot->Name());
        if (old != byName.end() && old->second == slot.get()) byName.erase(old);
    }
    *slot = record;
    byName[slot->Name()] = slot.get();
    return slot.get();
}

template <class R>
const R* FindById(const std::map<int32_t, std::unique_ptr<R>>& byId, int32_t id) {
    const auto it = byId.find(id);
    return it == byId.end() ? nullptr : it->second.get();
}

template <class R>
const R* FindByName(const std::map<std::string, R*>& byName, const std::string& name) {
    const auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second;
}

}  // namespace

XClanWarStore::XClanWarStore() {
    Load();
}

XClanWarStore::~XClanWarStore() = default;

void XClanWarStore::AddPlayer(const XClanWarPlayerRecord& record) {
    AddNamed(players_, playersByName_, record);
}
void XClanWarStore::AddClan(const XClanRecord& record) {
    AddNamed(clans_, clansByName_, record);
}
void XClanWarStore::AddPlanet(const XClanWarPlanetRecord& record) {
    AddNamed(planets_, planetsByName_, record);
}
void XClanWarStore::AddCluster(const XClanWarClusterRecord& record) {
    AddNamed(clusters_, clustersByName_, record);
}

void XClanWarStore::AddQueueEntry(const XClanWarQueueRecord& record) {
    // A player has at most one entry per planet. For a known pair both multimap keys stay as they
    // are, so setting the position on the shared object serves both indexes at once.
    const auto [first, last] = queueByPlayer_.equal_range(record.PlayerId());
    for (auto it = first; it != last; ++it) {
        if (it->second->PlanetId() == record.PlanetId()) {
            it->second->SetPosition(record.Position());
            return;
        }
    }
    auto entry = std::make_unique<XClanWarQueueRecord>(record);
    // The plain pointer has to be taken before the move on the next line, which leaves entry null.
    queueByPlanet_.emplace(record.PlanetId(), entry.get());
    queueByPlayer_.emplace(record.PlayerId(), std::move(entry));
}

XClanWarMessageRecord* XClanWarStore::AddMessage(const XClanWarMessageRecord& record) {
    std::unique_ptr<XClanWarMessageRecord>& slot = messages_[record.Id()];
    if (!slot) slot = std::make_unique<XClanWarMessageRecord>();
    *slot = record;
    return slot.get();
}

void XClanWarStore::AddEvent(const XClanWarEventRecord& record) {
    // Equal keys go in behind the existing ones; the same event added twice is kept twice.
    events_.emplace(record.PlayerId(), record);
}

void XClanWarStore::ClearPlayers() {
    // The name index goes along with the records; left behind, it would hold pointers to freed
    // memory. The same holds for the other named kinds and for the queue's planet index.
    playersByName_.clear();
    players_.clear();
}
void XClanWarStore::ClearClans() {
    clansByName_.clear();
    clans_.clear();
}
void XClanWarStore::ClearPlanets() {
    planetsByName_.clear();
    planets_.clear();
}
void XClanWarStore::ClearClusters() {
    clustersByName_.clear();
    clusters_.clear();
}
void XClanWarStore::ClearQueue() {
    queueByPlanet_.clear();
    queueByPlayer_.clear();
}
void XClanWarStore::ClearMessages() {
    messages_.clear();
}

const XClanWarPlayerRecord* XClanWarStore::GetPlayer(int32_t id) const {
    return FindById(players_, id);
}
const XClanRecord* XClanWarStore::GetClan(int32_t id) const {
    return FindById(clans_, id);
}
const XClanWarPlanetRecord* XClanWarStore::GetPlanet(int32_t id) const {
    return FindById(planets_, id);
}
const XClanWarClusterRecord* XClanWarStore::GetCluster(int32_t id) const {
    return FindById(clusters_, id);
}
const XClanWarMessageRecord* XClanWarStore::GetMessage(int32_t id) const {
    return FindById(messages_, id);
}
const XClanWarPlayerRecord* XClanWarStore::FindPlayerByName(const std::string& name) const {
    return FindByName(playersByName_, name);
}
const XClanRecord* XClanWarStore::FindClanByName(const std::string& name) const {
    return FindByName(clansByName_, name);
}
const XClanWarPlanetRecord* XClanWarStore::FindPlanetByName(const std::string& name) const {
    return FindByName(planetsByName_, name);
}
const XClanWarClusterRecord* XClanWarStore::FindClusterByName(const std::string& name) const {
    return FindByName(clustersByName_, name);
}

const XLevelRecord* XClanWarStore::GetLevelRecord(int32_t level) const {
    auto it = levels_.find(level);
    // The fallback serves gaps and low levels too: with just 59 and 60 in the table, 12 and 61
    // both give the record of 60.
    if (it == levels_.end()) it = levels_.find(kFallbackLevel);
    return it == levels_.end() ? nullptr : &it->second;
}

// Takes the planet first, while IsQueued takes the player first; both are int32_t, so the compiler
// accepts swapped arguments.
const XClanWarQueueRecord* XClanWarStore::FindQueueEntry(int32_t planetId, int32_t playerId) const {
    const auto [first, last] = queueByPlayer_.equal_range(playerId);
    for (auto it = first; it != last; ++it)
        if (it->second->PlanetId() == planetId) return it->second.get();
    return nullptr;
}

const XClanWarQueueRecord* XClanWarStore::GetQueueEntryAt(int32_t planetId, int32_t position) const {
    const auto [first, last] = queueByPlanet_.equal_range(planetId);
    for (auto it = first; it != last; ++it)
        if (it->second->Position() == position) return it->second;
    return nullptr;
}

int32_t XClanWarStore::GetQueueLength(int32_t planetId) const {
    return static_cast<int32_t>(queueByPlanet_.count(planetId));
}

void XClanWarStore::GetPlanetQueue(int32_t planetId, std::vector<const XClanWarQueueRecord*>& list) const {
    // One slot per entry, null until filled. Entries at positions 0, 2 and 2 give three slots: 0
    // and 2 are filled, the later entry at 2 is logged and skipped, and slot 1 stays null, so
    // callers must check for null.
    list.assign(static_cast<size_t>(GetQueueLength(planetId)), nullptr);
    const auto [first, last] = queueByPlanet_.equal_range(planetId);
    for (auto it = first; it != last; ++it) {
        const int32_t position = it->second->Position();
        if (position < 0 || static_cast<size_t>(position) >= list.size() || list[static_cast<size_t>(position)]) {
            LogWarning("clan war: planet %d has a queue entry at position %d of %zu", planetId, position, list.size());
            continue;
        }
        list[static_cast<size_t>(position)] = it->second;
    }
}

void XClanWarStore::GetPlanetQueueByName(const std::string& planetName,
                                         std::vector<const XClanWarQueueRecord*>& list) const {
    // With an unknown name the list is not even emptied, so whatever the caller had in it remains.
    if (const XClanWarPlanetRecord* planet = FindPlanetByName(planetName)) GetPlanetQueue(planet->Id(), list);
}

void XClanWarStore::ListClanMembers(int32_t clanId, std::vector<XClanWarPlayerRecord>& list) const {
    list.clear();
    for (const auto& [id, player] : players_)
        if (player->ClanId() == clanId) list.push_back(*player);
}

void XClanWarStore::ListClusterPlanets(int32_t clusterId, std::vector<const XClanWarPlanetRecord*>& list) const {
    for (const auto& [id, planet] : planets_)
        if (planet->ClusterId() == clusterId) list.push_back(planet.get());
}

// The mode is tested on each call, so should it end, the store is hidden but still held until
// ReleaseClanWarStore.
XClanWarStore* GetClanWarStore() {
    // Nothing of the clan war runs outside its own launch mode.
    if (!IsNetClanWarMode()) return nullptr;
    if (!gClanWarStore) {
        gClanWarStore = std::make_unique<XClanWarStore>();
        GetNetDataStore();
    }
    return gClanWarStore.get();
}

void ReleaseClanWarStore() {
    gClanWarStore.reset();
}

void DeleteClanWarStore(std::unique_ptr<XClanWarStore>& store) {
    store.reset();
}
