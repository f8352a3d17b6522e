/*
 * Turns server replies into typed results by popping items off an XPacket in wire order, so the
 * order of the calls is the format itself. Games, sync-games, player-list, profile and avatar
 * replies wrap their items in a nested packet that has to be opened first. The chess-clock and
 * challenge readers collect into a local list and hand it over only when it is complete, while the
 * sync-games, player-list and avatar readers clear the result and keep what came before the first
 * bad record. ReadAvatarEntries serves both the avatar sync and the observe reply.
 */
#include "net/protocol/reply_readers.h"

#include <cstring>

#include "core/base/user_data/log.h"
#include "model/history/received_turn.h"
#include "net/files/game_files.h"
#include "net/protocol/packet_records.h"
#include "net/protocol/server_protocol.h"

namespace {

// The clock block follows a record with the chess-clock flag; a missing block is no failure.
void TakeClock(XPacket& packet, const XNetGameRecord& record, bool* hasClock, XChessClock* clock) {
    *hasClock = (record.flags & kGameChessClock) != 0 && PopChessClockBlock(packet, *clock);
}

}  // namespace

std::string XAvatarEntry::Alias() const {
    // A full 32-byte field has no terminating zero, so the length is capped by the size of the
    // field.
    return std::string(info.alias, strnlen(info.alias, sizeof info.alias));
}

bool ReadLoginReply(XPacket& reply, XNetAccountRecord& out) {
    return reply.GetStatus() == kPacketOk && PopAccountRecord(reply, out);
}

bool GamesReplyHasGame(const XGamesReply& reply) {
    return reply.kind == kGamesTurn || reply.kind == kGamesNewGame;
}

XGamesRead ReadGamesReply(XPacket& reply, XGamesReply& out) {
    XPacket nested;
    XGamesReply r;
    if (PopNestedPacketStep(reply, nested) != XNestedPop::kRead) return XGamesRead::kNotUnpacked;
    if (!nested.PopInt(&r.kind)) return XGamesRead::kNoKind;
    // A kind without a game leaves here with only the kind set. Assigning the fresh r also wipes
    // whatever an earlier reply left in out.
    if (!GamesReplyHasGame(r)) {
        out = r;
        return XGamesRead::kRead;
    }
    // The id has to be known before the turn, because both turn checks and the record comparison
    // below use it.
    if (!nested.PopInt(&r.gameId) || r.gameId <= 0) return XGamesRead::kCutShort;
    if (r.kind == kGamesNewGame && (!nested.PopBuffer(&r.countryList) || !nested.PopBuffer(&r.history)))
        return XGamesRead::kCutShort;
    // The turn's size is bounded before it is unpacked, and its frames before anything is built.
    int32_t turnBytes = 0;
    // A failed peek is no verdict yet: the pop below then decides, and its failure is kCutShort,
    // not kTurnRefused.
    if (nested.PeekBlockLength(&turnBytes) && !CheckReceivedTurnSize(turnBytes, r.gameId))
        return XGamesRead::kTurnRefused;
    if (!nested.PopBuffer(&r.turn)) return XGamesRead::kCutShort;
    if (!CheckReceivedTurn(r.turn, r.gameId)) return XGamesRead::kTurnRefused;
    int32_t unused = 0;
    // The ids are compared only once the record has popped. The int behind the record is dropped,
    // but it must be taken off or the clock block would not be next in line.
    if ( !PopGameRecord(nested, r.record) || r.record.id != r.gameId ||
        !nested.PopInt(&unused))
        return XGamesRead::kCutShort;
    TakeClock(nested, r.record, &r.hasClock, &r.clock);
    out = std::move(r);
    return XGamesRead::kRead;
}

bool ReadSendTurnReply(XPacket& reply, XSendTurnReply& out) {
    XSendTurnReply r;
    if (!reply.PopInt(&r.code) || !reply.PopText(&r.message) || r.message.size() > 255) return false;
    if (r.code == 1) {
        // With code 1 a record that does not pop still gives true, with hasRecord false. No clock
        // is looked for then, since the flag announcing it sits in the record.
        r.hasRecord = PopGameRecord(reply, r.record);
        if (r.hasRecord) TakeClock(reply, r.record, &r.hasClock, &r.clock);
    }
    out = std::move(r);
    return true;
}

bool ReadSyncGamesReply(XPacket& reply, std::vector<XNetGameRecord>& out) {
    XPacket nested;
    int32_t count = 0;
    if (!PopNestedPacket(reply, nested) || !nested.PopInt(&count)) return false;
    out.clear();
    // A count of 10 with 7 good records in front gives 7 records and true; a count of zero or
    // below runs no round and gives an empty list.
    for (int32_t i = 0; i < count; ++i) {
        XNetGameRecord record;
        if (!PopGameRecord(nested, record)) break;
        out.push_back(record);
    }
    return true;
}

bool ReadChessClockReply(XPacket& reply, std::vector<XNetGameRecord>& out) {
    int32_t count = 0;
    if (!reply.PopInt(&count) || count < 0) return false;
    // Filled aside so that a bad third record leaves out as the caller passed it. Nothing is
    // reserved from count, so a huge number alone allocates nothing.
    std::vector<XNetGameRecord> list;
    for (int32_t i = 0; i < count; ++i) {
        XNetGameRecord record;
        if (!PopGameRecord(reply, record)) return false;
        list.push_back(record);
    }
    out = std::move(list);
    return true;
}

bool ReadPlayerListReply(XPacket& reply, std::vector<XNetPlayerRecord>& out) {
    XPacket nested;
    int32_t count = 0;
    float unused = 0;
    int32_t length = 0;
    // The float's value is dropped, but it must be popped and be exactly 4 bytes long, because the
    // player records come after it.
    if (!PopNestedPacket(reply, nested) || !nested.PopInt(&count) ||
        !nested.Pop(kPacketRaw, &unused, sizeof unused, &length) || length != 4)
        return false;
    out.clear();
    for (int32_t i = 0; i < count; ++i) {
        XNetPlayerRecord record;
        if (!PopPlayerRecord(nested, record)) break;
        out.push_back(record);
    }
    return true;
}

bool ReadChallengesReply(XPacket& reply, std::vector<XChallengeRecord>& out) {
    int32_t count = 0;
    if (!reply.PopInt(&count) || count < 0) return false;
    std::vector<XChallengeRecord> list;
    for (int32_t i = 0; i < count; ++i) {
        XChallengeRecord record;
        if (!PopChallengeRecord(reply, record)) return false;
        list.push_back(record);
    }
    out = std::move(list);
    return true;
}

bool ReadMessagesReply(XPacket& reply, std::vector<XNetMessageRecord>& out) {
    int32_t count = 0;
    if (!reply.PopInt(&count) || count < 0) return false;
    out.clear();
    // A record that fails is left out without ending the loop; the item test ends it once the
    // packet is empty, however large the count.
    for (int32_t i = 0; i < count && reply.ItemCount() > 0; ++i) {
        XNetMessageRecord record;
        if (PopMessageRecord(reply, record)) out.push_back(record);
    }
    return true;
}

bool ReadProfileReply(XPacket& reply, XNetAccountRecord& out, int32_t* newerClient) {
    XPacket nested;
    XNetAccountRecord record;
    if (!PopNestedPacket(reply, nested) || !PopAccountRecord(nested, record)) return false;
    int32_t newer = 0;
    // The trailing int is optional: without it the caller gets 0, not a stale value.
    if (!nested.PopInt(&newer)) newer = 0;
    out = record;
    *newerClient = newer;
    return true;
}

bool ReadAvatarEntries(XPacket& packet, int32_t count, const std::string& ownAlias,
                       std::vector<XAvatarEntry>& out) {
    for (int32_t i = 0; i < count; ++i) {
        XAvatarEntry entry;
        if (!PopAvatarInfo(packet, entry.info)) {
            LogError("XMultiplayerBgWin::onSentSyncAvatars_2 - failed to pop AVATAR_INFO");
            return false;
        }
        if (!packet.PopInt(&entry.state)) {
            LogError("XMultiplayerBgWin::onSentSyncAvatars_2 - failed to pop avatar state");
            return false;
        }
        // This test alone decides whether a picture block is popped, so it must match what was
        // sent or every later entry is read out of step. With size 5000, state 1 and a foreign
        // alias the next item is taken as the next entry; with state 2 it is taken as 5000 picture
        // bytes.
        if (entry.info.size != 0 && (entry.state == kAvatarWithPicture || entry.Alias() == ownAlias)) {
            if (entry.info.size < 0 || entry.info.size > kMaxAvatarBytes ||
                !PopExactRaw(packet, static_cast<size_t>(entry.info.size), entry.picture))
                return false;
            entry.hasPicture = true;
        }
        out.push_back(std::move(entry));
    }
    return true;
}

bool ReadSyncAvatarsReply(XPacket& reply, const std::string& ownAlias, std::vector<XAvatarEntry>& out) {
    int32_t count = 0;
    if (!reply.PopInt(&count) || count < 0) {
        LogError("XMultiplayerBgWin::onSentSyncAvatars_1 - no count of avatars");
        return false;
    }
    out.clear();
    // With no avatars the nested packet is not asked for, so its absence is no failure here.
    if (count == 0) return true;
    XPacket nested;
    switch (PopNestedPacketStep(reply, nested)) {
        case XNestedPop::kRead:
            break;
        case XNestedPop::kNoBlock:
            LogError("XMultiplayerBgWin::onSentSyncAvatars_1 - failed to unpack compressed stream");
            return false;
        case XNestedPop::kNotAPacket:
            LogError("XMultiplayerBgWin::onSentSyncAvatars_2 - failed to unpack compressed stream");
            return false;
    }
    // A broken entry ends the list; the entries before it stand.
    ReadAvatarEntries(nested, count, ownAlias, out);
    return true;
}

int32_t ReadAcceptedGameReply(XPacket& reply, XAcceptedGameReply& out) {
    XAcceptedGameReply r;
    if (!reply.PopInt(&r.gameId) || r.gameId <= 0 || !reply.PopBuffer(&r.countryList)) return -3;
    // A record that does not pop gives -2 as well, the same as one with a different id.
    if (!PopGameRecord(reply, r.record) || r.record.id != r.gameId) return -2;
    if (r.record.flags & kGameChessClock) {
        // Unlike TakeClock, this reader insists on the clock block once the flag is set.
        if (!PopChessClockBlock(reply, r.clock)) return -3;
        r.hasClock = true;
    }
    out = std::move(r);
    return 1;
}

int32_t ReadObserveReply(XPacket& reply, const std::string& ownAlias, XObserveReply& out) {
    XObserveReply r;
    int32_t first = 0;
    XPacket avatars;
    if (!reply.PopInt(&first) || first < 0 || !reply.PopBuffer(&r.gameData) ||
        !PopNestedPacket(reply, avatars)) {
        return -5;
    }
    for (int side = 0; side < 2; ++side) {
        int32_t n = 0;
        // Each side has its own count: below 1 adds nothing, and any higher number still reads a
        // single entry. sides therefore holds 0 to 2 entries, and an entry's index does not tell
        // which side it belongs to.
        if (!avatars.PopInt(&n) || (n >= 1 && !ReadAvatarEntries(avatars, 1, ownAlias, r.sides))) return -3;
    }
    out = std::move(r);
    return 1;
}
