/*
 * Reads and writes the small cache files of the own online folder. Private helpers at the top find
 * the path, move whole files and cut them into fixed-size records or 8-byte numbers; the public
 * functions add the file name and the record type. Writes replace the whole file, except for the
 * two game id files, which grow by one id per call until they are deleted. Nothing is kept in
 * memory between calls, so each query reads its file again.
 */
#include "net/files/profile_files.h"

#include <algorithm>

#include "net/files/file_io.h"
#include "net/files/net_clock.h"
#include "net/files/net_folders.h"
#include "net/records/record_bytes.h"

namespace {

constexpr int64_t kSecondsPerDay = 86400;

bool ReadProfileFile(const char* name, std::vector<uint8_t>& bytes) {
    const std::string path = NetProfileFile(name);
    return !path.empty() && ReadFileBytes(path, bytes);
}

bool ReplaceProfileFile(const char* name, std::span<const uint8_t> bytes) {
    // The result is not needed: a refused alias gives an empty path below, and the write reports
    // its own failure.
    EnsureNetProfileFolder();
    const std::string path = NetProfileFile(name);
    return !path.empty() && ReplaceFileBytes(path, bytes);
}

bool DeleteProfileFile(const char* name) {
    const std::string path = NetProfileFile(name);
    return !path.empty() && DeleteFileAt(path) == XDeleteResult::Deleted;
}

template <typename Record, typename Parse>
std::vector<Record> ParseRecords(std::span<const uint8_t> bytes, Parse parse) {
    std::vector<Record> out;
    // Steps by whole records and drops a shorter tail: with 456-byte records, 1000 bytes give two
    // records and leave 88 bytes unread.
    for (size_t at = 0; at + Record::kSize <= bytes.size(); at += Record::kSize) {
        Record r;
        parse(bytes.subspan(at, Record::kSize), r);
        out.push_back(r);
    }
    return out;
}

// The serialized pieces are joined without separators, so each must be exactly Record::kSize bytes
// long for ParseRecords to find the next one.
template <typename Record, typename Serialize>
std::vector<uint8_t> SerializeRecords(std::span<const Record> records, Serialize serialize) {
    std::vector<uint8_t> out;
    out.reserve(records.size() * Record::kSize);
    for (const Record& r : records) {
        const auto raw = serialize(r);
        out.insert(out.end(), raw.begin(), raw.end());
    }
    return out;
}

std::vector<uint8_t> Int64Bytes(int64_t value) {
    std::vector<uint8_t> bytes(8);
    // Lowest byte first: 258 becomes 2, 1 and six zeros. The bit pattern is kept, so a negative
    // offset comes back unchanged from ReadInt64File.
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i));
    return bytes;
}

bool ReadInt64File(const char* name, int64_t& value) {
    std::vector<uint8_t> bytes;
    // On failure the value stays as the caller set it; bytes after the eighth are ignored.
    if (!ReadProfileFile(name, bytes) || bytes.size() < 8) return false;
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(bytes[i]) << (8 * i);
    value = static_cast<int64_t>(v);
    return true;
}

// Does not look for the id in the file, so a repeated call stores it twice. ReadBrokenList drops
// such duplicates, ReadFinishedList keeps them.
bool AppendGameId(const char* name, int32_t id) {
    EnsureNetProfileFolder();
    const std::string path = NetProfileFile(name);
    uint8_t bytes[4];
    XRecordWriter(bytes).Int(id);
    return !path.empty() && AppendFileBytes(path, bytes);
}

}  // namespace

std::vector<XNetPlayerRecord> ParsePlayerList(std::span<const uint8_t> bytes) {
    return ParseRecords<XNetPlayerRecord>(bytes, ParsePlayerRecord);
}

std::vector<uint8_t> SerializePlayerList(std::span<const XNetPlayerRecord> records) {
    return SerializeRecords<XNetPlayerRecord>(records, SerializePlayerRecord);
}

bool ParseChallengeCache(std::span<const uint8_t> bytes, std::vector<XChallengeRecord>& out) {
    out.clear();
    // The length test must stand first, as it guards the read of the size. A file with another
    // record size is refused as a whole, because cutting it in steps of this size would mix up
    // fields.
    if (bytes.size() < 4 || XRecordReader(bytes).Int() != static_cast<int32_t>(XChallengeRecord::kSize))
        return false;
    out = ParseRecords<XChallengeRecord>(bytes.subspan(4), ParseChallengeRecord);
    return true;
}

std::vector<uint8_t> SerializeChallengeCache(std::span<const XChallengeRecord> records) {
    std::vector<uint8_t> out(4);
    XRecordWriter(out).Int(static_cast<int32_t>(XChallengeRecord::kSize));
    const auto body = SerializeRecords<XChallengeRecord>(records, SerializeChallengeRecord);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

bool WritePlayerListStamp() {
    return ReplaceProfileFile("pllt.bin", Int64Bytes(NetNow()));
}

bool IsPlayerListStampOld(int32_t days) {
    int64_t stamp = 0;
    if (!ReadInt64File("pllt.bin", stamp)) return true;
    // The division drops part days: 259199 seconds, one short of three days, count as 2, so a
    // limit of 3 is not yet reached. A stamp ahead of the clock is not old for any limit above 0.
    return (NetNow() - stamp) / kSecondsPerDay >= days;
}

int32_t PlayerListStampAgeDays() {
    int64_t stamp = 0;
    // A missing stamp looks like a fresh one here, while IsPlayerListStampOld calls it old; use
    // that one to decide whether the list is out of date.
    if (!ReadInt64File("pllt.bin", stamp)) return 0;
    return static_cast<int32_t>((NetNow() - stamp) / kSecondsPerDay);
}

std::vector<XNetMessageRecord> ParseMessageList(std::span<const uint8_t> bytes) {
    return ParseRecords<XNetMessageRecord>(bytes, ParseMessageRecord);
}

bool ReadMessageList(std::vector<XNetMessageRecord>& list) {
    std::vector<uint8_t> bytes;
    if (!ReadProfileFile("msgl.bin", bytes)) return false;
    list = ParseMessageList(bytes);
    return true;
}

bool WriteMessageList(std::span<const XNetMessageRecord> list) {
    return ReplaceProfileFile("msgl.bin", SerializeRecords<XNetMessageRecord>(list, SerializeMessageRecord));
}

// Loads and parses the whole message file on each call, so for many ids it is cheaper to read the
// list once.
bool HasMessage(int32_t id) {
    std::vector<XNetMessageRecord> list;
    if (!ReadMessageList(list)) return false;
    return std::any_of(list.begin(), list.end(), [id](const XNetMessageRecord& m) { return m.id == id; });
}

// Fewer than four bytes at the end are left out: 10 bytes give two ids.
std::vector<int32_t> ParseGameIdFile(std::span<const uint8_t> bytes) {
    std::vector<int32_t> ids;
    XRecordReader in(bytes);
    while (in.Position() + 4 <= bytes.size()) ids.push_back(in.Int());
    return ids;
}

bool AppendBrokenGame(int32_t id) {
    return AppendGameId("broken.bin", id);
}

bool ReadBrokenList(std::vector<int32_t>& list) {
    std::vector<uint8_t> bytes;
    if (ReadProfileFile("broken.bin", bytes)) {
        const auto ids = ParseGameIdFile(bytes);
        list.insert(list.end(), ids.begin(), ids.end());
    }
    // Runs even without a file and over the ids the caller passed in, so the list comes back
    // sorted and unique in every case.
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    return true;
}

bool DeleteBrokenList() {
    return DeleteProfileFile("broken.bin");
}

bool AppendFinishedGame(int32_t id) {
    return AppendGameId("finish.bin", id);
}

bool ReadFinishedList(std::vector<int32_t>& list) {
    std::vector<uint8_t> bytes;
    // A missing file is no failure: the list stays as it was and the result is still true.
    if (ReadProfileFile("finish.bin", bytes)) {
        const auto ids = ParseGameIdFile(bytes);
        list.insert(list.end(), ids.begin(), ids.end());
    }
    return true;
}

bool DeleteFinishedList() {
    return DeleteProfileFile("finish.bin");
}

bool WriteTimeOffsetFile(int64_t offset) {
    return ReplaceProfileFile("time.bin", Int64Bytes(offset));
}

int64_t ReadTimeOffsetFile() {
    int64_t offset = 0;
    // A stored offset of 0 and a missing file look the same to the caller.
    return ReadInt64File("time.bin", offset) ? offset : 0;
}

bool WriteOpenChannels(std::span<const XChannelName> list) {
    std::vector<uint8_t> bytes;
    // Each name goes in at its full fixed width, padding included, which lets ReadOpenChannels cut
    // the file by size alone.
    for (const XChannelName& name : list) bytes.insert(bytes.end(), name.begin(), name.end());
    return ReplaceProfileFile("ch_ch.bin", bytes);
}

bool ReadOpenChannels(std::vector<XChannelName>& list) {
    std::vector<uint8_t> bytes;
    if (ReadProfileFile("ch_ch.bin", bytes)) {
        for (size_t at = 0; at + kChannelNameSize <= bytes.size(); at += kChannelNameSize) {
            XChannelName name;
            std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), kChannelNameSize, name.begin());
            list.push_back(name);
        }
    }
    // Judges the list and not the file: names the caller already had in it give true even when
    // nothing was read.
    return !list.empty();
}

bool WriteGameList(std::span<const XNetGameRecord> list) {
    return ReplaceProfileFile("gml.bin", SerializeRecords<XNetGameRecord>(list, SerializeGameRecord));
}

bool DeleteMessageCaches() {
    // The single results are dropped, so one file that is not there does not keep the others from
    // being deleted.
    DeleteProfileFile("gml.bin");
    DeleteProfileFile("chl2.bin");
    DeleteProfileFile("msgl.bin");
    return true;
}
