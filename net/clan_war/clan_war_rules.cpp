// The clan-war rules: read-only questions the store answers about its players, clans, planets,
// clusters, queues, messages and events. "Own" is the player record named as the own alias.
// Comparisons marked unsigned compare both sides as unsigned 32-bit values, as the rules were
// laid down; a negative amount of money therefore counts as a huge one.
#include <algorithm>

#include "core/base/user_data/user_folders.h"
#include "model/player.h"
#include "net/clan_war/clan_war_store.h"
#include "net/clan_war/game_info_file.h"
#include "net/records/game_record.h"
#include "net/records/record_bytes.h"
#include "net/store/net_data_store.h"
#include "net/store/server_time.h"

namespace {

// Money a free player needs before asking to join a clan.
constexpr uint32_t kJoinMoney = 1000;
// How long a planet event keeps its player out of the planet's queue, in seconds.
constexpr int64_t kEventHoldSeconds = 86400;
// Player ids the queues never take.
constexpr int32_t kRefusedPlayerA = 3, kRefusedPlayerB = 4;
// The message id under which requests stand, and the two message kinds.
constexpr int32_t kRequestMessageId = 0;
// A kind-0 message is answered by the clan's status-3 member, a kind-1 message by a status-1
// member; HasOpenMessageFrom pairs them that way.
constexpr int32_t kKindToLeader = 0, kKindToMember = 1;
// Flag bits of the game record the clan war reads.
constexpr int32_t kGameClanWarBit8 = 0x100, kGameClanWarBit9 = 0x200;
// Where a named planet's name starts in the record CanJoinNamedPlanetQueue is given.
constexpr size_t kNamedPlanetAt = 544;

// Filter flags of SelectGames.
constexpr uint32_t kSelectRunning = 0x01, kSelectNotRunning = 0x02, kSelectAIOpponent = 0x04,
                   kSelectPlanet = 0x10, kSelectPlayer = 0x40, kSelectBit9 = 0x80, kSelectNotBit9 = 0x100;
// The counts of the two queue rules: running bit-9 games of the planet, and of a player too.
constexpr uint32_t kPlanetGames = 177, kPlayerPlanetGames = 209;

// Both sides are cast before comparing, so -1 becomes 4294967295 and passes against 1000, while
// 999 does not.
bool U32AtLeast(int32_t a, int32_t b) {
    return static_cast<uint32_t>(a) >= static_cast<uint32_t>(b);
}

bool IsOpenKind(int32_t kind) {
    return kind == kKindToLeader || kind == kKindToMember;
}

bool HasGameFlag8Or9(const XNetGameRecord& game) {
    return (game.flags & (kGameClanWarBit8 | kGameClanWarBit9)) != 0;
}
bool HasGameFlag9(const XNetGameRecord& game) {
    return (game.flags & kGameClanWarBit9) != 0;
}

}  // namespace

// Looked up by alias at each call and null when the store has no such player, so callers must test
// the result before using it.
const XClanWarPlayerRecord* XClanWarStore::OwnPlayer() const {
    return FindPlayerByName(gOwnAlias);
}

// Looks only at the one message stored under id 0, not at the whole message list. A missing or
// closed message, another player's message or a kind other than 0 and 1 counts as no request.
bool XClanWarStore::HasOpenRequest(int32_t playerId) const {
    const XClanWarMessageRecord* m = GetMessage(kRequestMessageId);
    return m && m->PlayerId() == playerId && m->ClosedFlag() == 0 && IsOpenKind(m->Kind());
}

// As in the other ByName variants here that resolve a player first, an unknown name gives false.
bool XClanWarStore::HasOpenRequestByName(const std::string& name) const {
    const XClanWarPlayerRecord* player = FindPlayerByName(name);
    return player && HasOpenRequest(player->Id());
}

// Whether the own player is the one who can answer this player's request to the clan. The own
// player must be a status-1 or status-3 member of that clan, the sender must still be free, and
// the clan's mode must not be 2.
bool XClanWarStore::HasOpenMessageFrom(int32_t playerId, int32_t clanId) const {
    const XClanWarPlayerRecord* player = GetPlayer(playerId);
    const XClanWarPlayerRecord* own = OwnPlayer();
    if (clanId <= 0 || !player || !own) return false;
    if (!(own->IsStatus3Member() || own->IsStatus1Member()) || own->ClanId() != clanId) return false;
    if (!player->IsFree()) return false;
    const XClanRecord* clan = GetClan(clanId);
    if (!clan || clan->Mode() == 2) return false;
    const XClanWarMessageRecord* m = GetMessage(kRequestMessageId);
    if (!m || m->PlayerId() != playerId || m->ClanId() != clanId || m->ClosedFlag() != 0) return false;
    // The kind must fit the own standing: a status-1 member gets false for a kind-0 message even
    // though it is open and addressed to the right clan.
    return (m->Kind() == kKindToLeader && own->IsStatus3Member()) ||
           (m->Kind() == kKindToMember && own->IsStatus1Member());
}

bool XClanWarStore::HasOpenMessageFromByName(const std::string& name, int32_t clanId) const {
    const XClanWarPlayerRecord* player = FindPlayerByName(name);
    return player && HasOpenMessageFrom(player->Id(), clanId);
}

// Unlike HasOpenRequest, this walks every stored message, so an open one counts under whatever id
// it stands. An own player who is already in a clan or has a standing gets false at once.
bool XClanWarStore::HasOwnOpenMessageTo(int32_t clanId) const {
    const XClanWarPlayerRecord* own = OwnPlayer();
    if (!own || !own->IsFree()) return false;
    for (const auto& [id, m] : messages_) {
        if (m->PlayerId() == own->Id() && m->ClanId() == clanId && m->ClosedFlag() == 0 && IsOpenKind(m->Kind()))
            return true;
    }
    return false;
}

// Exactly 1000 is enough money. An open request under message id 0 blocks the player, so a second
// one is not started while the first is pending.
bool XClanWarStore::IsFreeWithFunds(int32_t playerId) const {
    const XClanWarPlayerRecord* player = GetPlayer(playerId);
    return player && player->IsFree() && U32AtLeast(player->Money(), kJoinMoney) && !HasOpenRequest(player->Id());
}

bool XClanWarStore::IsFreeWithFundsByName(const std::string& name) const {
    const XClanWarPlayerRecord* player = FindPlayerByName(name);
    return player && IsFreeWithFunds(player->Id());
}

// The money rule applies only to clans of mode 0; for any other mode a free player without an open
// request passes whatever the funds.
bool XClanWarStore::IsFreeForClan(int32_t playerId, const std::string& clanName) const {
    const XClanWarPlayerRecord* player = GetPlayer(playerId);
    const XClanRecord* clan = FindClanByName(clanName);
    if (!player || !clan || !player->IsFree()) return false;
    if (clan->Mode() == 0 && !U32AtLeast(player->Money(), kJoinMoney)) return false;
    return !HasOpenRequest(playerId);
}

bool XClanWarStore::IsFreeForClanByName(const std::string& playerName, const std::string& clanName) const {
    const XClanWarPlayerRecord* player = FindPlayerByName(playerName);
    return player && IsFreeForClan(player->Id(), clanName);
}

// False for free players and for status-3 members. A status-1 member passes only while the clan's
// tally is 0 or 1; a negative tally is huge as unsigned and fails. Every other standing, such as
// status 4, passes without looking at the clan.
bool XClanWarStore::PassesMembershipRule(int32_t playerId) const {
    const XClanWarPlayerRecord* player = GetPlayer(playerId);
    if (!player || player->IsFree() || player->IsStatus3Member()) return false;
    if (player->IsStatus1Member()) {
        const XClanRecord* clan = GetClan(player->ClanId());
        return clan && static_cast<uint32_t>(clan->Tally()) <= 1u;
    }
    return true;
}

// The own player is not a fellow of itself. Only the own standing is checked for status 1 or 3;
// for the other player the matching clan id is enough.
bool XClanWarStore::IsFellowClanMember(int32_t playerId, int32_t clanId) const {
    const XClanWarPlayerRecord* own = OwnPlayer();
    if (!own || own->Id() == playerId) return false;
    if (!(own->IsStatus3Member() || own->IsStatus1Member())) return false;
    const XClanWarPlayerRecord* player = GetPlayer(playerId);
    return player && player->ClanId() == own->ClanId() && own->ClanId() == clanId;
}

// Only queued players of status 3 or 4 stand for their clan; a status-1 member in the queue does
// not make the clan count as queued. Clan id 0 is refused first, since it means no clan.
bool XClanWarStore::IsClanQueuedForPlanet(int32_t clanId, int32_t planetId) const {
    if (clanId == 0 || !GetPlanet(planetId)) return false;
    const auto [first, last] = queueByPlanet_.equal_range(planetId);
    for (auto it = first; it != last; ++it) {
        const XClanWarPlayerRecord* player = GetPlayer(it->second->PlayerId());
        if (player && player->IsStatus3Or4Member() && player->ClanId() == clanId) return true;
    }
    return false;
}

bool XClanWarStore::HasCategory3(const std::string& name) const {
    const XClanWarPlayerRecord* player = FindPlayerByName(name);
    return player && player->Category() == 3;
}

// A missing own record counts as new. Otherwise the level must be 0 and the stage count 0 or 1; a
// negative count is huge as unsigned and so not new.
bool XClanWarStore::IsOwnPlayerNew() const {
    const XClanWarPlayerRecord* own = OwnPlayer();
    return !own || (own->Level() == 0 && static_cast<uint32_t>(own->StageCount()) < 2u);
}

// Only a status-3 own player can get true. The clan's level must reach the cluster's required
// level, and its money must reach the amount in the record of the clan's own level, not of the
// cluster's.
bool XClanWarStore::ClanMeetsClusterLevel(const std::string& clusterName) const {
    const XClanWarPlayerRecord* own = OwnPlayer();
    if (!own || !own->IsStatus3Member()) return false;
    const XClanRecord* clan = GetClan(own->ClanId());
    const XClanWarClusterRecord* cluster = FindClusterByName(clusterName);
    if (!clan || !cluster || !U32AtLeast(clan->Level(), cluster->RequiredLevel())) return false;
    const XLevelRecord* level = GetLevelRecord(clan->Level());
    return level && U32AtLeast(clan->Money(), level->clanMoney);
}

// Player id 0 stands for the own player and level 0 for the own level plus one. That default
// follows the own level even when another player is named: with an own level of 4 it asks about 5,
// which a target already at 6 fails.
bool XClanWarStore::CanRaiseLevel(int32_t playerId, int32_t level) const {
    const XClanWarPlayerRecord* own = OwnPlayer();
    if (!own) return false;
    if (playerId == 0) playerId = own->Id();
    if (level == 0) level = own->Level() + 1;
    // Reusing the own pointer matters: the test target != own below compares addresses, not ids.
    const XClanWarPlayerRecord* target = playerId == own->Id() ? own : GetPlayer(playerId);
    if (!target || target->Level() >= level) return false;
    int32_t budget = 0;
    // Who pays depends on the own standing. A status-3 member draws on the clan's money, and only
    // for players of the same clan; a status-4 member may raise nobody; everyone else may raise
    // only themselves, with their own money.
    if (own->IsStatus3Member()) {
        const XClanRecord* clan = GetClan(own->ClanId());
        if (target->ClanId() != own->ClanId() || !clan) return false;
        budget = clan->Money();
    } else if (own->ClanId() > 0 && own->ClanStatus() == 4) {
        return false;
    } else {
        if (target != own) return false;
        budget = own->Money();
    }
    const XLevelRecord* record = GetLevelRecord(level);
    // Only the requested level's price counts, also when it lies several levels above the
    // target's; a budget equal to the price is enough.
    return record && record->raiseMoney <= budget;
}

bool XClanWarStore::CanRaiseLevelByName(const std::string& name) const {
    // Two zeros select the own player and the next level.
    if (name == gOwnAlias) return CanRaiseLevel(0, 0);
    const XClanWarPlayerRecord* player = FindPlayerByName(name);
    // Another player is asked about the next level, as the own player is.
    return player && CanRaiseLevel(player->Id(), player->Level() + 1);
}

// Events are keyed by player, so only this player's are visited. One of another kind or planet
// does not block, nor does one exactly 86400 seconds old.
bool XClanWarStore::HasNoRecentEvent(int32_t playerId, int32_t planetId) const {
    const auto [first, last] = events_.equal_range(playerId);
    for (auto it = first; it != last; ++it) {
        const XClanWarEventRecord& e = it->second;
        if (e.Kind() == XClanWarEventRecord::kPlanetEventKind && e.PlanetId() == planetId &&
            SecondsSince(e.Time()) < kEventHoldSeconds)
            return false;
    }
    return true;
}

// The checks run from identity to queue, level, cluster and past events, and some branches return
// early, so their order is part of the rule.
bool XClanWarStore::CanJoinPlanetQueue(int32_t playerId, int32_t planetId) const {
    if (playerId <= 0 || planetId <= 0 || playerId == kRefusedPlayerA || playerId == kRefusedPlayerB) return false;
    const XClanWarPlanetRecord* planet = GetPlanet(planetId);
    const XClanWarPlayerRecord* player = GetPlayer(playerId);
    if (!planet || !player) return false;
    if (FindQueueEntry(planetId, playerId)) return false;
    // A clan gets one place per planet: a status-3 or status-4 player is refused when such a
    // member of the same clan already waits.
    if (player->IsStatus3Or4Member() && IsClanQueuedForPlanet(player->ClanId(), planetId)) return false;
    if (planet->HolderId() == playerId) return false;
    const XClanWarClusterRecord* cluster = GetCluster(planet->ClusterId());
    if (!cluster) return false;
    const int32_t required = cluster->RequiredLevel();
    const XLevelRecord* level = GetLevelRecord(required);
    if (!level || player->Level() < required || required < level->int3) return false;
    // An entry needs a free place: with a capacity of 5, a queue of 4 still takes one and a queue
    // of 5 does not.
    if (GetQueueLength(planetId) >= planet->QueueCapacity()) return false;
    // In a cluster of required level 0, a player with stage count 0 is accepted here, skipping the
    // cluster and event checks below. A count of 2 or more is refused, and a count of 1 goes on to
    // those checks.
    if (required == 0) {
        if (player->StageCount() == 0) return true;
        if (static_cast<uint32_t>(player->StageCount()) >= 2u) return false;
    }
    // Players of status 3 or 4 are judged by their clan's access to the cluster; all others get in
    // only up to level 10.
    if (player->IsStatus3Or4Member() ? !cluster->IsOpenFor(player->ClanId()) : !cluster->IsLowLevel()) return false;
    // A held planet is decided by the event rule alone; the count over the cluster's planets below
    // matters only for a planet without a holder.
    if (planet->HolderId() != 0) return HasNoRecentEvent(playerId, planetId);

    std::vector<const XClanWarPlanetRecord*> planets;
    ListClusterPlanets(cluster->Id(), planets);
    const auto count = std::count_if(planets.begin(), planets.end(),
                                     [playerId](const XClanWarPlanetRecord* p) { return p->OtherPlayerId() == playerId; });
    // Counts this player's entries as the other player across the cluster. Two refuse outright;
    // one is still accepted in a low-level cluster.
    if (count == 2) return false;
    const bool holdsCluster = player->IsStatus3Or4Member() && cluster->HolderRef() == playerId;
    if (!(cluster->IsLowLevel() || holdsCluster || count == 0)) return false;
    return HasNoRecentEvent(playerId, planetId);
}

bool XClanWarStore::CanJoinNamedPlanetQueue(std::span<const uint8_t> record) const {
    // A record too short to hold a name has none.
    if (record.size() <= kNamedPlanetAt) return false;
    std::string name;
    // The name ends at its NUL or at the end of the record, whichever comes first.
    for (size_t i = kNamedPlanetAt; i < record.size() && record[i] != 0; ++i) name.push_back(static_cast<char>(record[i]));
    const XClanWarPlanetRecord* planet = FindPlanetByName(name);
    const XClanWarPlayerRecord* own = OwnPlayer();
    if (!planet || !own) return false;
    return CanJoinPlanetQueue(own->Id(), planet->Id());
}

// Positions count from 0, so the last entry's position plus one equals the queue length: position
// 2 in a queue of 3 passes. Positions 0 and 1 are refused before that.
bool XClanWarStore::IsLastInQueueWithoutGame(int32_t planetId) const {
    const XClanWarPlayerRecord* own = OwnPlayer();
    if (planetId <= 0 || !own) return false;
    const XClanWarQueueRecord* entry = FindQueueEntry(planetId, own->Id());
    if (!entry || static_cast<uint32_t>(entry->Position()) <= 1u) return false;
    if (static_cast<int64_t>(GetQueueLength(planetId)) != static_cast<int64_t>(entry->Position()) + 1) return false;
    // The player id is 0 because this flag set lacks kSelectPlayer, so any player's running bit-9
    // game on the planet counts.
    return CountGames(0, planetId, kPlanetGames) == 0;
}

bool XClanWarStore::IsPredecessorWithoutGame(int32_t planetId) const {
    const XClanWarPlayerRecord* own = OwnPlayer();
    if (planetId <= 0 || !own) return false;
    const XClanWarQueueRecord* entry = FindQueueEntry(planetId, own->Id());
    if (!entry || static_cast<uint32_t>(entry->Position()) <= 1u) return false;
    // With the own entry at position 2, the player at position 1 is looked up; a gap there gives
    // false.
    const XClanWarQueueRecord* before = GetQueueEntryAt(planetId, entry->Position() - 1);
    return before && CountGames(before->PlayerId(), planetId, kPlayerPlanetGames) == 0;
}

// Appends to the list without clearing it, and leaves it as it is when there is no data store. The
// two id arguments matter only when kSelectPlayer or kSelectPlanet is set.
void XClanWarStore::SelectGames(int32_t playerId, int32_t planetId, uint32_t flags, std::vector<int32_t>& list) const {
    XNetDataStore* store = GetNetDataStore();
    if (!store) return;
    std::vector<int32_t> ids;
    CollectGameIds(ids);
    for (int32_t id : ids) {
        XNetGameRecord game;
        XGameInfoRecord info;
        // A game needs both its stored record and its info file, as the filters below read from
        // both.
        if (!store->GetGameRecord(id, &game) || !ReadGameInfoFile(id, info)) continue;
        if (!HasGameFlag8Or9(game)) continue;
        const bool running = game.state1 == kGameStatePlaying && game.state2 == kGameStatePlaying;
        // Running means both states are playing. With neither state flag given, nothing is
        // selected; with both, the state does not matter.
        if (running ? !(flags & kSelectRunning) : !(flags & kSelectNotRunning)) continue;
        if ((flags & kSelectPlayer) && info.FirstPlayerId() != playerId && info.SecondPlayerId() != playerId) continue;
        if ((flags & kSelectAIOpponent) && !IsAIOpponentName(FieldText(game.alias1)) &&
            !IsAIOpponentName(FieldText(game.alias2)))
            continue;
        if ((flags & kSelectPlanet) && info.PlanetId() != planetId) continue;
        // The two bit-9 flags narrow the choice only when exactly one is set; both or neither let
        // games through with or without the bit.
        const bool bit9 = (flags & kSelectBit9) != 0, notBit9 = (flags & kSelectNotBit9) != 0;
        if (bit9 && !notBit9 && !HasGameFlag9(game)) continue;
        if (notBit9 && !bit9 && HasGameFlag9(game)) continue;
        list.push_back(id);
    }
}

// For example, 209 is 0x80 + 0x40 + 0x10 + 0x01: running bit-9 games of this player on this
// planet. Without a data store the count is 0, which the queue rules take as no game.
int32_t XClanWarStore::CountGames(int32_t playerId, int32_t planetId, uint32_t flags) const {
    std::vector<int32_t> list;
    SelectGames(playerId, planetId, flags, list);
    return static_cast<int32_t>(list.size());
}
