/*
 * Stores the files of an online game by its number and converts them to and from packets and
 * streams. Paths of game files come from NetGameFile, and an empty one counts as failure before
 * the disk is touched. The turn files are only ever created, so an old one must be deleted before
 * the next is stored, while the record, clock, script and history can be replaced. The clock has
 * two layouts, one for its file and one for packets, and each reader must match its writer.
 */
#include "net/files/game_files.h"

#include "core/base/streams/memory_stream.h"
#include "core/base/crc32.h"
#include "core/base/streams/scrambled_file.h"
#include "core/base/user_data/user_folders.h"
#include "model/countries/country_list.h"
#include "model/history/received_turn.h"
#include "net/files/net_folders.h"
#include "net/files/stream_bytes.h"
#include "net/records/record_bytes.h"
#include "platform/sys/files.h"

namespace {

constexpr int32_t kDateBytes = 24;
// packet.in: one raw item around the turn (count, type, length, status).
constexpr size_t kMaxPacketInBytes = static_cast<size_t>(kMaxTurnBytes) + 16;

bool ReadGameFile(int32_t id, const char* name, std::vector<uint8_t>& bytes) {
    const std::string path = NetGameFile(id, name);
    return !path.empty() && ReadFileBytes(path, bytes);
}

bool GameFilePresent(int32_t id, const char* name) {
    const std::string path = NetGameFile(id, name);
    return !path.empty() && FileIsPresent(path);
}

XDeleteResult DeleteGameFile(int32_t id, const char* name) {
    const std::string path = NetGameFile(id, name);
    // Failed and not Missing: without a path nothing shows that the file is gone.
    return path.empty() ? XDeleteResult::Failed : DeleteFileAt(path);
}

// A new file only; the whole stream's bytes behind an optional checksum.
bool CreateTurnFile(int32_t id, const char* name, XStream& turn, bool withChecksum) {
    const std::string path = NetGameFile(id, name);
    std::vector<uint8_t> data;
    // An empty turn creates no file, so a turn file that exists was made from at least one byte.
    if (path.empty() || !StreamBytes(turn, data) || data.empty()) return false;
    std::vector<uint8_t> bytes;
    if (withChecksum) {
        // The checksum covers the turn alone and stands in front of it: a turn of 100 bytes makes
        // a file of 104.
        bytes.resize(4);
        XRecordWriter(bytes).U32(Crc32(data.data(), data.size()));
    }
    bytes.insert(bytes.end(), data.begin(), data.end());
    // Fails when the file exists, so a stored turn is never overwritten by a later one.
    return CreateFileBytes(path, bytes);
}

// An empty file counts as a failure, the same as a missing one.
bool CopyGameFileTo(int32_t id, const char* name, XStream& out) {
    std::vector<uint8_t> bytes;
    return ReadGameFile(id, name, bytes) && !bytes.empty() && WriteBytesTo(out, bytes);
}

// ok carries a failure along a chain of pops: once it is false nothing more is taken from the
// packet, and the returned date means nothing.
XDateTime PopDate(XPacket& packet, bool& ok) {
    uint8_t raw[kDateBytes] = {};
    ok = ok && packet.PopRaw(raw, kDateBytes);
    return XRecordReader(raw).Date();
}

}  // namespace

bool MakeGameFolder(int32_t id) {
    const std::string folder = NetGameFolder(id);
    if (folder.empty()) return false;
    EnsureNetProfileFolder();
    MakeDirectory(folder);
    // The steps above are not checked one by one; only the folder's presence counts, so one that
    // existed before is a success too.
    return plat::DirectoryExists(folder);
}

bool DeleteGameFolder(int32_t id) {
    const std::string folder = NetGameFolder(id);
    if (folder.empty()) return false;
    // Files are deleted by name and missing ones are passed over. A new kind of game file stays
    // behind, and keeps the folder, unless it is added here.
    for (const char* name : {"cl.bin", "info.bin", "packet.in", "packet.out", "mentor.out", "camera.bin",
                             "history.bin"}) {
        DeleteGameFile(id, name);
    }
    plat::RemoveEmptyDirectory(folder);  // stays while other files ("clock.bin") are in it
    // True means only that the game has a folder path, not that the folder is gone.
    return true;
}

std::string GameCameraPath(const std::string& alias, int32_t id) {
    // Game numbers start at 1, so 0 and negative ones give an empty path, as does an alias that
    // may not name a file.
    if (id < 1 || !IsPathSafeAlias(alias)) return std::string();
    const std::string& pattern = IsNetClanWarMode() ? gUserPaths.cw.camera : gUserPaths.net.camera;
    return FillUserPath(pattern, EncodeAliasFileName(alias), id);
}

bool ReadGameRecordBytes(int32_t id, XNetGameRecord& out) {
    std::vector<uint8_t> bytes;
    return ReadGameFile(id, "info.bin", bytes) && ParseGameRecord(bytes, out);
}

bool WriteGameRecordBytes(int32_t id, const XNetGameRecord& record) {
    const std::string path = NetGameFile(id, "info.bin");
    return !path.empty() && ReplaceFileBytes(path, SerializeGameRecord(record));
}

bool WriteGamePacketOut(int32_t id, XStream& turn) {
    return CreateTurnFile(id, "packet.out", turn, true);
}

bool HasGamePacketOutFile(int32_t id) {
    return GameFilePresent(id, "packet.out");
}

// The stream receives the file as stored, with the four checksum bytes ahead of the turn.
bool ReadGamePacketOutFile(int32_t id, XStream& out) {
    return CopyGameFileTo(id, "packet.out", out);
}

// False for a missing file as well as for a failed deletion; DeleteGamePacketOutResult tells the
// two apart.
bool DeleteGamePacketOut(int32_t id) {
    return DeleteGameFile(id, "packet.out") == XDeleteResult::Deleted;
}

XDeleteResult DeleteGamePacketOutResult(int32_t id) {
    return DeleteGameFile(id, "packet.out");
}

// Stored without a checksum, so ReadGameAITurnFile hands back exactly the bytes of the turn.
bool WriteGameAITurn(int32_t id, XStream& turn) {
    return CreateTurnFile(id, "mentor.out", turn, false);
}

bool HasGameAITurnFile(int32_t id) {
    return GameFilePresent(id, "mentor.out");
}

bool ReadGameAITurnFile(int32_t id, XStream& out) {
    return CopyGameFileTo(id, "mentor.out", out);
}

XDeleteResult DeleteGameAITurnResult(int32_t id) {
    return DeleteGameFile(id, "mentor.out");
}

bool HasGamePacketIn(int32_t id) {
    return GameFilePresent(id, "packet.in");
}

// The packet is stored in the form Send gives it, which is what lets ParseGamePacketIn rebuild it
// with Receive. An earlier packet.in makes this fail.
bool WriteGamePacketInFile(int32_t id, XPacket& packet) {
    const std::string path = NetGameFile(id, "packet.in");
    XMemoryStream stream(kDefaultMemoryBlockSize);
    std::vector<uint8_t> bytes;
    if (path.empty() || !packet.Send(stream) || !StreamBytes(stream, bytes)) return false;
    return CreateFileBytes(path, bytes);
}

bool ParseGamePacketIn(std::span<const uint8_t> bytes, XPacket& packet) {
    XMemoryStream stream(kDefaultMemoryBlockSize);
    if (!bytes.empty() && !WriteBytesTo(stream, bytes)) return false;
    // Writing leaves the position behind the last byte; Receive has to start at the first.
    stream.Seek(0, 0);
    return packet.Receive(stream);
}

bool ReadGamePacketIn(int32_t id, XPacket* packet) {
    if (!HasGamePacketIn(id)) return false;
    // With a null packet the call only asks whether the file is there.
    if (!packet) return true;
    // A file written before received turns were bounded may hold far more than any turn: it is
    // refused on its size, before it is read.
    plat::ReadRefusal why = plat::ReadRefusal::kNone;
    auto bytes = plat::ReadRegularFile(NetGameFile(id, "packet.in"), kMaxPacketInBytes, &why);
    if (!bytes) {
        // The real size is not known here, so the limit plus one stands for it in the size check.
        if (why == plat::ReadRefusal::kTooLarge) CheckReceivedTurnSize(kMaxPacketInBytes + 1, id);
        return false;
    }
    return ParseGamePacketIn(*bytes, *packet);
}

bool PopTurnBlock(XPacket& packet, XStream& out, int32_t gameId) {
    int32_t length = 0;
    // The announced length is checked before the block is popped, so an oversized block is refused
    // without being copied. When no length can be peeked, PopBuffer decides.
    if (packet.PeekBlockLength(&length) && !CheckReceivedTurnSize(length, gameId)) return false;
    std::vector<uint8_t> block;
    if (!packet.PopBuffer(&block) || !CheckReceivedTurn(block, gameId)) return false;
    // An empty block that passed the check succeeds without a write. Up to this line nothing has
    // been put into out.
    return block.empty() || out.Write(block.data(), static_cast<int32_t>(block.size()));
}

bool DeleteGamePacketIn(int32_t id) {
    return DeleteGameFile(id, "packet.in") == XDeleteResult::Deleted;
}

bool AppendGameHistory(int32_t id, XStream& turn) {
    std::vector<uint8_t> bytes;
    return StreamBytes(turn, bytes) && AppendGameHistoryBytes(id, bytes);
}

bool AppendGameHistoryBytes(int32_t id, std::span<const uint8_t> bytes) {
    const std::string path = NetGameFile(id, "history.bin");
    // Nothing to add is a failure here, and the file is then not created.
    return !path.empty() && !bytes.empty() && AppendFileBytes(path, bytes);
}

// Replaces the whole history. Empty bytes are accepted, unlike when appending, but ReadGameHistory
// then returns false for the empty file.
bool WriteGameHistory(int32_t id, std::span<const uint8_t> bytes) {
    const std::string path = NetGameFile(id, "history.bin");
    return !path.empty() && ReplaceFileBytes(path, bytes);
}

bool ReadGameHistory(int32_t id, XStream& out) {
    return CopyGameFileTo(id, "history.bin", out);
}

bool ParseGameClock(std::span<const uint8_t> bytes, XChessClock& out) {
    // Bytes beyond the fixed size are ignored; with fewer, out keeps its old value.
    if (bytes.size() < kGameClockFileSize) return false;
    XRecordReader in(bytes);
    XChessClock clock;
    // In the file each count comes before its date, the order SerializeGameClock writes.
    clock.count1 = in.Int();
    clock.time1 = in.Date();
    clock.count2 = in.Int();
    clock.time2 = in.Date();
    out = clock;
    return true;
}

std::array<uint8_t, kGameClockFileSize> SerializeGameClock(const XChessClock& clock) {
    std::array<uint8_t, kGameClockFileSize> out{};
    XRecordWriter w(out);
    w.Int(clock.count1);
    w.Date(clock.time1);
    w.Int(clock.count2);
    w.Date(clock.time2);
    return out;
}

bool ReadGameClock(int32_t id, XChessClock& out) {
    std::vector<uint8_t> bytes;
    return ReadGameFile(id, "clock.bin", bytes) && ParseGameClock(bytes, out);
}

bool WriteGameClock(int32_t id, const XChessClock& clock) {
    const std::string path = NetGameFile(id, "clock.bin");
    return !path.empty() && ReplaceFileBytes(path, SerializeGameClock(clock));
}

// In a packet each date comes before its count, the reverse of the file, so neither reader can
// take the other's data. out changes only when all four items were read.
bool PopChessClockBlock(XPacket& packet, XChessClock& out) {
    bool ok = true;
    XChessClock clock;
    clock.time1 = PopDate(packet, ok);
    ok = ok && packet.PopInt(&clock.count1);
    clock.time2 = PopDate(packet, ok);
    ok = ok && packet.PopInt(&clock.count2);
    if (ok) out = clock;
    return ok;
}

// The order of the pushes must stay that of PopChessClockBlock: date, count, date, count, with
// each date a raw item of 24 bytes.
void PushChessClockBlock(XPacket& packet, const XChessClock& clock) {
    uint8_t raw[kDateBytes];
    XRecordWriter(raw).Date(clock.time1);
    packet.Push(kPacketRaw, raw, kDateBytes);
    packet.PushInt(clock.count1);
    XRecordWriter(raw).Date(clock.time2);
    packet.Push(kPacketRaw, raw, kDateBytes);
    packet.PushInt(clock.count2);
}

bool SaveGameCountryList(int32_t id, std::span<const uint8_t> bytes) {
    const std::string path = NetGameFile(id, "cl.bin");
    XMemoryStream stream(8192);
    if (path.empty() || !WriteBytesTo(stream, bytes)) return false;
    // The stream stands at its end after the write, and saving has to begin at the first byte.
    stream.Seek(0, 0);
    return SaveScrambledFile(stream, path);
}

bool LoadGameCountryList(int32_t id, XCountryList& list) {
    const std::string path = NetGameFile(id, "cl.bin");
    XMemoryStream stream(8192);
    if (path.empty() || !LoadFile(stream, path)) return false;
    // Back to the start, so that the list is read from the first loaded byte.
    stream.Seek(0, 0);
    return list.Read(stream);
}

// Replaces an earlier script, where the turn files would refuse.
bool WriteGameScript(int32_t id, std::span<const uint8_t> bytes) {
    const std::string path = NetGameFile(id, "script.bin");
    return !path.empty() && ReplaceFileBytes(path, bytes);
}

bool HasGameScript(int32_t id) {
    return GameFilePresent(id, "script.bin");
}
