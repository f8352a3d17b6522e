/*
 * Translates game notices between XGameNotice and their byte payloads. The Make functions start
 * from the type word and append fields in a fixed order; ReadGameNotice takes the same order back
 * through a cursor that cannot pass the end of the payload. Variable-length data comes last and
 * runs to the end, so it needs no length, except the older history of a sync notice, which is
 * followed by the newer one. Chat colours and their alias go through an XPacket.
 */
#include "chat/notices/game_notice.h"

#include <algorithm>
#include <cstring>

#include "core/base/streams/memory_stream.h"
#include "core/base/streams/packet.h"

namespace {

// Lowest byte first, whatever the host's byte order: 0x01020304 is stored as 04 03 02 01.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void PutBytes(std::vector<uint8_t>& out, std::span<const uint8_t> bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

std::vector<uint8_t> TypeOnly(XNoticeType type) {
    std::vector<uint8_t> out;
    PutU32(out, static_cast<uint32_t>(type));
    return out;
}

// Reads forward through a payload; every read checks what remains.
class XCursor {
public:
    explicit XCursor(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    bool U32(uint32_t& v) {
        // A short read leaves both v and the position unchanged, so the bytes left over can still
        // be taken by Rest.
        if (Remaining() < 4) return false;
        v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(bytes_[pos_ + i]) << (8 * i);
        pos_ += 4;
        return true;
    }
    bool I32(int32_t& v) {
        uint32_t u = 0;
        if (!U32(u)) return false;
        v = static_cast<int32_t>(u);
        return true;
    }
    // Shortens the request instead of failing: asking for 10 bytes with 3 left gives 3. Callers
    // that need an exact size must check Remaining first. The span points into the payload, so
    // data that is to outlive it must be copied.
    std::span<const uint8_t> Take(size_t n) {
        n = std::min(n, Remaining());
        std::span<const uint8_t> s = bytes_.subspan(pos_, n);
        pos_ += n;
        return s;
    }
    std::span<const uint8_t> Rest() { return Take(Remaining()); }
    // Cannot wrap below zero, because U32 and Take never move the position past the end.
    size_t Remaining() const { return bytes_.size() - pos_; }

private:
    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
};

bool ReadColour(XCursor& in, XGameNotice& out) {
    if (!in.U32(out.colour)) return false;
    const std::span<const uint8_t> rest = in.Rest();
    XMemoryStream stream;
    // Write returning 0 counts as failure, so an empty rest skips it and is left for Receive to
    // judge.
    if (!rest.empty() && stream.Write(rest.data(), static_cast<int32_t>(rest.size())) == 0) return false;
    stream.Seek(0, 0);
    XPacket packet;
    if (!packet.Receive(stream)) return false;
    char alias[kNoticeAliasCapacity] = {};
    int32_t length = 0;
    if (!packet.Pop(kPacketText, alias, kNoticeAliasCapacity, &length)) return false;
    // strnlen stops at the array's end, so an alias without a terminator is not read beyond it.
    out.alias.assign(alias, strnlen(alias, sizeof(alias)));
    return true;
}

}  // namespace

bool ReadGameNotice(std::span<const uint8_t> payload, XGameNotice& out) {
    XCursor in(payload);
    uint32_t type = 0;
    // Checked before the cast, so the switch sees only known types, and a refused type leaves out
    // untouched. Later failures may leave it partly filled.
    if (!in.U32(type) || type > 10 || type == 6) return false;
    out = XGameNotice{};
    out.type = static_cast<XNoticeType>(type);
    switch (out.type) {
        case XNoticeType::kLiveCommands: {
            const auto rest = in.Rest();
            out.newer.assign(rest.begin(), rest.end());
            return true;
        }
        case XNoticeType::kChessClock:
        case XNoticeType::kOpenGame:
            return in.I32(out.value);
        case XNoticeType::kCanReceiveTurn:
        case XNoticeType::kBadTurn:
            return true;
        case XNoticeType::kChatColour:
            return ReadColour(in, out);
        case XNoticeType::kSyncCounters: {
            if (!in.I32(out.a) || !in.I32(out.b)) return false;
            uint32_t n = 0;
            // With 12 bytes left after the length word, a length of 8 gives 8 to older and 4 to
            // newer, while 20 gives all 12 to older. A length that is zero or negative when signed
            // leaves older empty and everything goes to newer. If the length word itself is cut
            // short, its 1 to 3 bytes also land in newer.
            if (in.U32(n) && static_cast<int32_t>(n) > 0) {
                const auto older = in.Take(n);
                out.older.assign(older.begin(), older.end());
            }
            const auto rest = in.Rest();
            out.newer.assign(rest.begin(), rest.end());
            return true;
        }
        case XNoticeType::kNewGame:
        case XNoticeType::kOpponentJoined: {
            // Needed because Take would hand the parser a shortened record without complaint.
            if (in.Remaining() < XNetGameRecord::kSize) return false;
            if (!ParseGameRecord(in.Take(XNetGameRecord::kSize), out.game)) return false;
            if (out.type == XNoticeType::kOpponentJoined) {
                // Copied without being opened, so a notice can read well and still carry a country
                // packet that ParseCountryPacket refuses.
                const auto rest = in.Rest();
                out.countryPacket.assign(rest.begin(), rest.end());
            }
            return true;
        }
        case XNoticeType::kNewChallenge:
            if (in.Remaining() < XChallengeRecord::kSize) return false;
            return ParseChallengeRecord(in.Take(XChallengeRecord::kSize), out.challenge);
        case XNoticeType::kUnused:
            break;
    }
    return false;
}

std::vector<uint8_t> MakeLiveCommandsNotice(std::span<const uint8_t> commands) {
    std::vector<uint8_t> out = TypeOnly(XNoticeType::kLiveCommands);
    PutBytes(out, commands);
    return out;
}

std::vector<uint8_t> MakeChessClockNotice(int32_t seconds) {
    std::vector<uint8_t> out = TypeOnly(XNoticeType::kChessClock);
    PutU32(out, static_cast<uint32_t>(seconds));
    return out;
}

std::vector<uint8_t> MakeCanReceiveTurnNotice() {
    return TypeOnly(XNoticeType::kCanReceiveTurn);
}

std::vector<uint8_t> MakeOpenGameNotice(int32_t gameId) {
    std::vector<uint8_t> out = TypeOnly(XNoticeType::kOpenGame);
    PutU32(out, static_cast<uint32_t>(gameId));
    return out;
}

bool MakeChatColourNotice(uint32_t colour, const std::string& ownAlias, std::vector<uint8_t>& out) {
    // The terminator needs a place too: 31 characters fit, 32 are refused.
    if (ownAlias.size() + 1 > static_cast<size_t>(kNoticeAliasCapacity)) return false;
    XPacket packet;
    XMemoryStream stream;
    if (!packet.PushText(ownAlias.c_str()) || !packet.Send(stream)) return false;
    // Assigned only once the packet is built, so a failure up to here leaves the caller's buffer
    // as it was.
    out = TypeOnly(XNoticeType::kChatColour);
    PutU32(out, colour);
    const size_t at = out.size();
    out.resize(at + static_cast<size_t>(stream.Size()));
    stream.Seek(0, 0);
    return stream.Read(out.data() + at, stream.Size()) != 0;
}

std::vector<uint8_t> MakeSyncCountersNotice(int32_t a, int32_t b, std::span<const uint8_t> older,
                                            std::span<const uint8_t> newer) {
    std::vector<uint8_t> out = TypeOnly(XNoticeType::kSyncCounters);
    PutU32(out, static_cast<uint32_t>(a));
    PutU32(out, static_cast<uint32_t>(b));
    // This length is the reader's only way to find where older ends. With 3 older and 5 newer
    // bytes the payload is 16 + 3 + 5 = 24 bytes.
    PutU32(out, static_cast<uint32_t>(older.size()));
    PutBytes(out, older);
    PutBytes(out, newer);
    return out;
}

std::vector<uint8_t> MakeBadTurnNotice() {
    return TypeOnly(XNoticeType::kBadTurn);
}

std::vector<uint8_t> MakeNewGameNotice(const XNetGameRecord& game) {
    std::vector<uint8_t> out = TypeOnly(XNoticeType::kNewGame);
    PutBytes(out, SerializeGameRecord(game));
    return out;
}

std::vector<uint8_t> MakeNewChallengeNotice(const XChallengeRecord& challenge) {
    std::vector<uint8_t> out = TypeOnly(XNoticeType::kNewChallenge);
    PutBytes(out, SerializeChallengeRecord(challenge));
    return out;
}

std::vector<uint8_t> MakeOpponentJoinedNotice(const XNetGameRecord& game,
                                              std::span<const uint8_t> countryPacket) {
    std::vector<uint8_t> out = TypeOnly(XNoticeType::kOpponentJoined);
    // The record must come first: the reader takes its fixed size and treats what follows as the
    // packet.
    PutBytes(out, SerializeGameRecord(game));
    PutBytes(out, countryPacket);
    return out;
}

std::vector<uint8_t> MakeBinPayload(std::span<const XNoticeRecipient> recipients,
                                    std::span<const uint8_t> notice) {
    std::vector<uint8_t> out;
    PutU32(out, static_cast<uint32_t>(recipients.size()));
    PutU32(out, kNoticeRecipientSize);
    for (const XNoticeRecipient& r : recipients) {
        uint8_t alias[32] = {};
        // Copying at most 31 bytes keeps the last one zero, so the alias is terminated. With the
        // two integers the record is 32 + 4 + 4 = 40 bytes, matching kNoticeRecipientSize; two
        // recipients put the notice at offset 88.
        std::memcpy(alias, r.alias.data(), std::min<size_t>(r.alias.size(), 31));
        PutBytes(out, alias);
        PutU32(out, static_cast<uint32_t>(r.gameId));
        PutU32(out, static_cast<uint32_t>(r.joinNumber));
    }
    PutBytes(out, notice);
    return out;
}
