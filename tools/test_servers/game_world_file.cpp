// The test game server's world kept in a file, so that a server killed in the middle of a game and
// started again on the same file goes on with the same accounts, games, turns and deliveries.
// The file is one packet (the wire form of XPacket) of the world's parts in a fixed order; it is
// the test server's own, read only by itself.
#include <utility>

#include "core/base/streams/memory_stream.h"
#include "core/base/user_data/log.h"
#include "net/files/file_io.h"
#include "net/files/game_files.h"
#include "net/files/stream_bytes.h"
#include "net/protocol/packet_records.h"
#include "tools/test_servers/game_world.h"

namespace {

// ReadLocked accepts this number alone. Any change to the order or kind of items in WriteLocked
// needs a new one, or older files would be read wrongly.
constexpr int32_t kWorldFileVersion = 1;
// Counts in the file above this are a damaged file, never a world a test makes.
constexpr int32_t kMaxWorldCount = 1 << 20;

// Checks a count before a loop runs on it: 0 and 1048576 pass, -1 and 1048577 do not.
bool PopCount(XPacket& packet, int32_t* count) {
    return packet.PopInt(count) && *count >= 0 && *count <= kMaxWorldCount;
}

void PushBytes(XPacket& packet, const std::vector<uint8_t>& bytes) {
    PushBlock(packet, bytes);
}

}  // namespace

// The order of the pushes is the file format, and ReadLocked must pop in exactly the same order.
// The maps are walked in key order, so the order of insertion does not show in the bytes;
// SaveLocked compares those bytes to see whether anything changed. What a connection remembers,
// such as its offered game, is not part of the file.
void XGameWorld::WriteLocked(XPacket& out) const {
    out.PushInt(kWorldFileVersion);
    out.PushInt(nextGameId_);
    out.PushInt(nextChallengeId_);
    out.PushInt(nextAccountNumber_);
    PushBytes(out, countryList_);
    out.PushInt(static_cast<int32_t>(accounts_.size()));
    for (const auto& [alias, account] : accounts_) {
        out.PushText(alias.c_str());
        out.PushText(account.password.c_str());
        out.PushText(account.systemInfo.c_str());
        PushAccountRecord(out, account.record);
        PushBytes(out, account.picture);
    }
    out.PushInt(static_cast<int32_t>(games_.size()));
    for (const auto& [id, game] : games_) {
        out.PushInt(id);
        PushGameRecord(out, game.record);
        PushBytes(out, game.countryList);
        PushBytes(out, game.history);
        PushBytes(out, game.lastTurn);
        // Written for every game, with or without the chess-clock flag, so that the reader needs
        // no condition here.
        PushChessClockBlock(out, game.clock);
        out.PushInt(game.clockOnDelivery ? 1 : 0);
    }
    out.PushInt(static_cast<int32_t>(deliveries_.size()));
    for (const auto& [alias, list] : deliveries_) {
        out.PushText(alias.c_str());
        out.PushInt(static_cast<int32_t>(list.size()));
        for (const Delivery& d : list) {
            out.PushInt(d.kind);
            out.PushInt(d.gameId);
        }
    }
    out.PushInt(static_cast<int32_t>(challenges_.size()));
    // The id is not written separately as it is for games: ReadLocked takes the key from the
    // record, so a challenge's key and its record.id must agree.
    for (const auto& [id, challenge] : challenges_) PushChallengeRecord(out, challenge);
    out.PushInt(static_cast<int32_t>(messages_.size()));
    for (const auto& [alias, list] : messages_) {
        out.PushText(alias.c_str());
        out.PushInt(static_cast<int32_t>(list.size()));
        for (const XNetMessageRecord& m : list) PushMessageRecord(out, m);
    }
}

// Builds the whole world in local containers and moves them into the members only at the end. A
// file that fails halfway therefore leaves the present world as it was.
bool XGameWorld::ReadLocked(XPacket& in) {
    int32_t version = 0, count = 0;
    if (!in.PopInt(&version) || version != kWorldFileVersion) return false;
    int32_t nextGame = 0, nextChallenge = 0, nextAccount = 0;
    std::vector<uint8_t> countryList;
    if (!in.PopInt(&nextGame) || !in.PopInt(&nextChallenge) || !in.PopInt(&nextAccount) ||
        !in.PopBuffer(&countryList))
        return false;
    std::map<std::string, Account> accounts;
    if (!PopCount(in, &count)) return false;
    for (int32_t i = 0; i < count; ++i) {
        std::string alias;
        Account a;
        if (!in.PopText(&alias) || !in.PopText(&a.password) || !in.PopText(&a.systemInfo) ||
            !PopAccountRecord(in, a.record) || !in.PopBuffer(&a.picture))
            return false;
        accounts[alias] = std::move(a);
    }
    std::map<int32_t, Game> games;
    if (!PopCount(in, &count)) return false;
    for (int32_t i = 0; i < count; ++i) {
        int32_t id = 0, onDelivery = 0;
        Game g;
        // The order of these calls is the order of the items in the file, and the first failure
        // ends the reading.
        if (!in.PopInt(&id) || !PopGameRecord(in, g.record) || !in.PopBuffer(&g.countryList) ||
            !in.PopBuffer(&g.history) || !in.PopBuffer(&g.lastTurn) || !PopChessClockBlock(in, g.clock) ||
            !in.PopInt(&onDelivery))
            return false;
        g.clockOnDelivery = onDelivery != 0;
        games[id] = std::move(g);
    }
    std::map<std::string, std::deque<Delivery>> deliveries;
    if (!PopCount(in, &count)) return false;
    for (int32_t i = 0; i < count; ++i) {
        std::string alias;
        int32_t n = 0;
        if (!in.PopText(&alias) || !PopCount(in, &n)) return false;
        // The entry is made even when n is 0, so an empty queue comes back as an empty queue.
        std::deque<Delivery>& list = deliveries[alias];
        for (int32_t j = 0; j < n; ++j) {
            Delivery d;
            if (!in.PopInt(&d.kind) || !in.PopInt(&d.gameId)) return false;
            list.push_back(d);
        }
    }
    std::map<int32_t, XChallengeRecord> challenges;
    if (!PopCount(in, &count)) return false;
    for (int32_t i = 0; i < count; ++i) {
        XChallengeRecord r;
        if (!PopChallengeRecord(in, r)) return false;
        challenges[r.id] = r;
    }
    std::map<std::string, std::vector<XNetMessageRecord>> messages;
    if (!PopCount(in, &count)) return false;
    for (int32_t i = 0; i < count; ++i) {
        std::string alias;
        int32_t n = 0;
        if (!in.PopText(&alias) || !PopCount(in, &n)) return false;
        std::vector<XNetMessageRecord>& list = messages[alias];
        for (int32_t j = 0; j < n; ++j) {
            XNetMessageRecord m;
            if (!PopMessageRecord(in, m)) return false;
            list.push_back(m);
        }
    }
    // Items left over mean that the file does not have this layout, so it is refused before any
    // member changes.
    if (in.ItemCount() != 0) return false;
    // Nothing below can refuse the file any more. The counters come back with the maps, so new
    // games, challenges and accounts go on from the saved numbers instead of reusing those in the
    // file.
    nextGameId_ = nextGame;
    nextChallengeId_ = nextChallenge;
    nextAccountNumber_ = nextAccount;
    countryList_ = std::move(countryList);
    accounts_ = std::move(accounts);
    games_ = std::move(games);
    deliveries_ = std::move(deliveries);
    challenges_ = std::move(challenges);
    messages_ = std::move(messages);
    return true;
}

// With no file there yet, the world made so far stays and becomes the file's first content. A file
// that reads well replaces that world, including accounts and games added before this call, so
// anything to be added to a kept world has to come afterwards.
bool XGameWorld::KeepInFile(const std::string& path) {
    std::lock_guard<std::mutex> hold(lock_);
    std::vector<uint8_t> bytes;
    if (ReadFileBytes(path, bytes)) {
        XMemoryStream stream;
        XPacket in;
        // The stream must be rewound after the bytes are written into it, since Receive reads from
        // the current position.
        if (!WriteBytesTo(stream, bytes) || stream.Seek(0, 0) != 1 || !in.Receive(stream) || !ReadLocked(in)) {
            LogError("test game server: the world file %s cannot be read", path.c_str());
            return false;
        }
        LogNotice("test game server: world read from %s", path.c_str());
    }
    // Set only after a good read, so a file that was refused above does not become the target of
    // later saves.
    worldFile_ = path;
    // Emptied so that the comparison in SaveLocked cannot match: the file is written at once, and
    // a path that cannot be written shows here rather than at the first request.
    savedWorld_.clear();
    return SaveLocked();
}

// Serialises the whole world on each call and writes only if the bytes differ from the last ones
// written. Handle can thus call it after every request without knowing which ones change
// something. Without a file it does nothing and reports success.
bool XGameWorld::SaveLocked() {
    if (worldFile_.empty()) return true;
    XPacket out;
    WriteLocked(out);
    XMemoryStream stream;
    std::vector<uint8_t> bytes;
    if (!out.Send(stream) || !StreamBytes(stream, bytes)) return false;
    if (bytes == savedWorld_) return true;
    // A new file renamed over the old one: a server killed while writing leaves the old world.
    if (!ReplaceFileBytes(worldFile_, bytes)) {
        LogError("test game server: the world cannot be written to %s", worldFile_.c_str());
        return false;
    }
    // Updated only after a successful write, so that after a failure the next request tries again
    // even if it changes nothing.
    savedWorld_ = std::move(bytes);
    return true;
}
