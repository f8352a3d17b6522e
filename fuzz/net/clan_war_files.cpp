// The clan-war store's files. The input is cut into the seven files (players, clans, planets,
// clusters, queue, messages, events), each preceded by a 16-bit little-endian length, the rest of
// the input being the last; the records are taken in as the loaders take them, written back to
// the same bytes, and the queues and rules that read them are asked about every id and name in
// them. The store reads no file: without an own alias it has no folder.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "net/clan_war/clan_war_files.h"
#include "net/clan_war/clan_war_store.h"

namespace {

std::span<const uint8_t> NextFile(std::span<const uint8_t>& rest) {
    if (rest.size() < 2) {
        const auto all = rest;
        rest = {};
        return all;
    }
    const size_t length = std::min<size_t>(rest[0] | (rest[1] << 8), rest.size() - 2);
    const auto file = rest.subspan(2, length);
    rest = rest.subspan(2 + length);
    return file;
}

template <class R>
std::vector<R> Records(std::span<const uint8_t> file) {
    std::vector<R> records = ParseClanWarRecords<R>(file);
    const std::vector<uint8_t> back = SerializeClanWarRecords<R>(records);
    if (back.size() > file.size() || !std::equal(back.begin(), back.end(), file.begin())) std::abort();
    return records;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> rest(data, size);
    const auto players = Records<XClanWarPlayerRecord>(NextFile(rest));
    const auto clans = Records<XClanRecord>(NextFile(rest));
    const auto planets = Records<XClanWarPlanetRecord>(NextFile(rest));
    const auto clusters = Records<XClanWarClusterRecord>(NextFile(rest));
    const auto queue = Records<XClanWarQueueRecord>(NextFile(rest));
    const auto messages = Records<XClanWarMessageRecord>(NextFile(rest));
    const auto events = Records<XClanWarEventRecord>(NextFile(rest));

    XClanWarStore store;
    for (const auto& r : players) store.AddPlayer(r);
    for (const auto& r : clans) store.AddClan(r);
    for (const auto& r : planets) store.AddPlanet(r);
    for (const auto& r : clusters) store.AddCluster(r);
    for (const auto& r : queue) store.AddQueueEntry(r);
    for (const auto& r : messages) store.AddMessage(r);
    for (const auto& r : events) store.AddEvent(r);
    XLevelRecord level60;
    level60.level = 60;

    for (const auto& p : planets) {
        std::vector<const XClanWarQueueRecord*> list;
        store.GetPlanetQueue(p.Id(), list);
        if (list.size() != static_cast<size_t>(store.GetQueueLength(p.Id()))) std::abort();
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] && list[i]->Position() != static_cast<int32_t>(i)) std::abort();
        for (const auto& q : queue) {
            store.CanJoinPlanetQueue(q.PlayerId(), p.Id());
            store.IsClanQueuedForPlanet(q.PlayerId(), p.Id());
            store.HasNoRecentEvent(q.PlayerId(), p.Id());
        }
        std::vector<const XClanWarQueueRecord*> byName;
        store.GetPlanetQueueByName(p.Name(), byName);
        std::vector<uint8_t> named(560, 0);
        std::copy_n(p.bytes.begin() + XClanWarPlanetRecord::kNameAt, 16, named.begin() + 544);
        store.CanJoinNamedPlanetQueue(named);
    }
    for (const auto& p : players) {
        const std::string name = p.Name();
        // A later record of an id takes its place and its name.
        const XClanWarPlayerRecord* found = store.FindPlayerByName(name);
        if (found && found->Name() != name) std::abort();
        store.IsFreeWithFundsByName(name);
        store.HasOpenRequestByName(name);
        store.PassesMembershipRule(p.Id());
        store.CanRaiseLevelByName(name);
        store.HasCategory3(name);
        for (const auto& c : clans) {
            store.IsFreeForClanByName(name, c.Name());
            store.HasOpenMessageFromByName(name, c.Id());
            store.IsFellowClanMember(p.Id(), c.Id());
        }
        for (const auto& k : clusters) store.ClanMeetsClusterLevel(k.Name());
        std::vector<XClanWarPlayerRecord> members;
        store.ListClanMembers(p.ClanId(), members);
    }
    store.IsOwnPlayerNew();
    for (const auto& k : clusters) {
        std::vector<const XClanWarPlanetRecord*> list;
        store.ListClusterPlanets(k.Id(), list);
        store.GetLevelRecord(k.RequiredLevel());
    }
    return 0;
}
