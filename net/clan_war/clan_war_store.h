#pragma once
// XClanWarStore: the local picture of a clan war: its players, clans, planets, clusters of
// planets, the queues of players waiting for a planet, clan messages, an event log and the level
// table, each kept in memory and in a file of fixed-size records in the own profile's clan-war
// folder. The store exists only while the program runs in clan-war mode: GetClanWarStore makes
// it on first use there and answers null in every other mode. Its rules are read-only questions
// about the own player (the record whose name is the own alias) and the others.
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "net/clan_war/clan_war_records.h"
#include "net/clan_war/level_table.h"

// The store's files in the profile's clan-war folder. The players have their own name: "pll.bin"
// in the same folder is the online data store's player cache, of another record size.
inline constexpr const char* kClanWarPlayersFile = "cwpll.bin";
inline constexpr const char* kClanWarPlayersStampFile = "cwpllt.bin";
inline constexpr const char* kClanWarClansFile = "clans.bin";
inline constexpr const char* kClanWarPlanetsFile = "planets.bin";
inline constexpr const char* kClanWarClustersFile = "clusters.bin";
inline constexpr const char* kClanWarQueueFile = "queue.bin";
inline constexpr const char* kClanWarMessagesFile = "message.bin";
inline constexpr const char* kClanWarEventsFile = "events.bin";

class XClanWarStore {
public:
    template <class R>
    using XOwnedMap = std::map<int32_t, std::unique_ptr<R>>;
    template <class R>
    using XNameMap = std::map<std::string, R*>;
    using XEventMap = std::multimap<int32_t, XClanWarEventRecord>;
    using XQueueByPlayer = std::multimap<int32_t, std::unique_ptr<XClanWarQueueRecord>>;
    using XQueueByPlanet = std::multimap<int32_t, XClanWarQueueRecord*>;

    // Loads every file.
    XClanWarStore();
    ~XClanWarStore();
    XClanWarStore(const XClanWarStore&) = delete;
    XClanWarStore& operator=(const XClanWarStore&) = delete;

    // ---- Files --------------------------------------------------------------------------------
    // Players, clans, planets, clusters, queue, levels, events, messages, stopping at the first
    // that fails; the containers of the steps not run stay empty.
    bool Load();
    bool IsLoaded() const { return !loadFailed_; }
    void SetLoaded(bool loaded) { loadFailed_ = !loaded; }
    // A file that cannot be read gives false with nothing changed. Players, planets and clusters
    // also give false for a file without a record (after emptying their container).
    bool LoadPlayers();
    bool LoadClans();
    bool LoadPlanets();
    bool LoadClusters();
    bool LoadQueue();
    bool LoadEvents();
    // A missing file is no failure.
    bool LoadMessages();
    bool LoadLevels();
    // Each replaces its file with the list and then makes the list the container's content;
    // false, file and container unchanged, when the file cannot be written.
    bool SavePlayers(const std::vector<XClanWarPlayerRecord>& list);
    bool SaveClans(const std::vector<XClanRecord>& list);
    bool SavePlanets(const std::vector<XClanWarPlanetRecord>& list);
    bool SaveClusters(const std::vector<XClanWarClusterRecord>& list);
    bool SaveQueue(const std::vector<XClanWarQueueRecord>& list);
    bool SaveMessages(const std::vector<XClanWarMessageRecord>& list);

    // ---- Adders: the record is copied in ------------------------------------------------------
    void AddPlayer(const XClanWarPlayerRecord& record);
    void AddClan(const XClanRecord& record);
    void AddPlanet(const XClanWarPlanetRecord& record);
    void AddCluster(const XClanWarClusterRecord& record);
    // The player's entry for the planet is overwritten, or a new one goes after the others.
    void AddQueueEntry(const XClanWarQueueRecord& record);
    XClanWarMessageRecord* AddMessage(const XClanWarMessageRecord& record);
    // Events of a player keep the order they were added in.
    void AddEvent(const XClanWarEventRecord& record);

    void ClearPlayers();
    void ClearClans();
    void ClearPlanets();
    void ClearClusters();
    void ClearQueue();
    void ClearMessages();
    void ClearEvents() { events_.clear(); }
    void ClearLevels() { levels_.clear(); }

    // ---- Lookups: valid until the next clear, save, load or release; null when absent ----
    const XClanWarPlayerRecord* GetPlayer(int32_t id) const;
    const XClanRecord* GetClan(int32_t id) const;
    const XClanWarPlanetRecord* GetPlanet(int32_t id) const;
    const XClanWarClusterRecord* GetCluster(int32_t id) const;
    const XClanWarMessageRecord* GetMessage(int32_t id) const;
    // The whole name, byte for byte, case-sensitive.
    const XClanWarPlayerRecord* FindPlayerByName(const std::string& name) const;
    const XClanRecord* FindClanByName(const std::string& name) const;
    const XClanWarPlanetRecord* FindPlanetByName(const std::string& name) const;
    const XClanWarClusterRecord* FindClusterByName(const std::string& name) const;
    bool IsClanNameTaken(const std::string& name) const { return clansByName_.count(name) != 0; }
    // The level's record, else that of level 60; null when the table has neither.
    const XLevelRecord* GetLevelRecord(int32_t level) const;

    const XOwnedMap<XClanRecord>& Clans() const { return clans_; }
    const XOwnedMap<XClanWarPlanetRecord>& Planets() const { return planets_; }
    const XOwnedMap<XClanWarClusterRecord>& Clusters() const { return clusters_; }
    const XOwnedMap<XClanWarMessageRecord>& Messages() const { return messages_; }
    const XEventMap& Events() const { return events_; }
    const XQueueByPlayer& QueueByPlayer() const { return queueByPlayer_; }
    const XQueueByPlanet& QueueByPlanet() const { return queueByPlanet_; }
    const XLevelTable& Levels() const { return levels_; }
    size_t PlayerCount() const { return players_.size(); }

    // ---- Queues -------------------------------------------------------------------------------
    const XClanWarQueueRecord* FindQueueEntry(int32_t planetId, int32_t playerId) const;
    bool IsQueued(int32_t playerId, int32_t planetId) const { return FindQueueEntry(planetId, playerId) != nullptr; }
    const XClanWarQueueRecord* GetQueueEntryAt(int32_t planetId, int32_t position) const;
    int32_t GetQueueLength(int32_t planetId) const;
    // The planet's entries at the index of their position; an entry whose position is outside
    // 0..n-1, or repeats one already placed, is left out (its slot, if any, stays empty).
    void GetPlanetQueue(int32_t planetId, std::vector<const XClanWarQueueRecord*>& list) const;
    // Nothing happens when no planet has that name.
    void GetPlanetQueueByName(const std::string& planetName, std::vector<const XClanWarQueueRecord*>& list) const;

    // ---- Lists --------------------------------------------------------------------------------
    // Copies of the clan's members in ascending id order (the list emptied first).
    void ListClanMembers(int32_t clanId, std::vector<XClanWarPlayerRecord>& list) const;
    // The cluster's planets in ascending id order, appended.
    void ListClusterPlanets(int32_t clusterId, std::vector<const XClanWarPlanetRecord*>& list) const;

    // ---- Rules (clan_war_rules.cpp): read-only questions --------------------------------------
    bool HasOpenRequest(int32_t playerId) const;
    bool HasOpenRequestByName(const std::string& name) const;
    bool HasOpenMessageFrom(int32_t playerId, int32_t clanId) const;
    bool HasOpenMessageFromByName(const std::string& name, int32_t clanId) const;
    bool HasOwnOpenMessageTo(int32_t clanId) const;
    bool IsFreeWithFunds(int32_t playerId) const;
    bool IsFreeWithFundsByName(const std::string& name) const;
    bool IsFreeForClan(int32_t playerId, const std::string& clanName) const;
    bool IsFreeForClanByName(const std::string& playerName, const std::string& clanName) const;
    bool PassesMembershipRule(int32_t playerId) const;
    bool IsFellowClanMember(int32_t playerId, int32_t clanId) const;
    bool IsClanQueuedForPlanet(int32_t clanId, int32_t planetId) const;
    bool HasCategory3(const std::string& name) const;
    bool IsOwnPlayerNew() const;
    bool ClanMeetsClusterLevel(const std::string& clusterName) const;
    bool CanRaiseLevel(int32_t playerId, int32_t level) const;
    bool CanRaiseLevelByName(const std::string& name) const;
    bool HasNoRecentEvent(int32_t playerId, int32_t planetId) const;
    bool CanJoinPlanetQueue(int32_t playerId, int32_t planetId) const;
    // A record whose text from byte 544 on names a planet (up to its NUL or the record's end).
    bool CanJoinNamedPlanetQueue(std::span<const uint8_t> record) const;
    bool IsLastInQueueWithoutGame(int32_t planetId) const;
    bool IsPredecessorWithoutGame(int32_t planetId) const;
    // The online data store's games that pass the filter flags, appended in ascending id order.
    void SelectGames(int32_t playerId, int32_t planetId, uint32_t flags, std::vector<int32_t>& list) const;
    int32_t CountGames(int32_t playerId, int32_t planetId, uint32_t flags) const;

private:
    // The own player: the record named as the own alias.
    const XClanWarPlayerRecord* OwnPlayer() const;

    XOwnedMap<XClanWarPlayerRecord> players_;
    XOwnedMap<XClanRecord> clans_;
    XOwnedMap<XClanWarPlanetRecord> planets_;
    XOwnedMap<XClanWarClusterRecord> clusters_;
    XOwnedMap<XClanWarMessageRecord> messages_;
    XNameMap<XClanWarPlayerRecord> playersByName_;
    XNameMap<XClanRecord> clansByName_;
    XNameMap<XClanWarPlanetRecord> planetsByName_;
    XNameMap<XClanWarClusterRecord> clustersByName_;
    XEventMap events_;
    XQueueByPlanet queueByPlanet_;
    XQueueByPlayer queueByPlayer_;
    XLevelTable levels_;
    bool loadFailed_ = true;
};

// Writes the events to "events.bin" in their order; nothing in memory changes.
bool SaveEvents(const XClanWarStore::XEventMap& events);

// The store, made and loaded on first use, while the program runs in clan-war mode; null in
// every other mode.
XClanWarStore* GetClanWarStore();
// Destroys the store; the next use reads the then own alias's files again.
void ReleaseClanWarStore();
void DeleteClanWarStore(std::unique_ptr<XClanWarStore>& store);
