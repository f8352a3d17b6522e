/*
 * Keeps the list of won scenarios as a byte layout on disk and a vector of records in memory.
 * Reading goes through OpenCompletionFile, which first rewrites an old-layout file, so even a
 * plain read can write to disk. MarkScenarioCompleted reads the whole list, changes at most one
 * entry and writes the whole list back. The parse and store functions work on bytes alone and must
 * agree on the same offsets: name at 0, difficulty at 256, reserved bytes at 260.
 */
#include "frontend/scenarios/completion_record.h"

#include <algorithm>
#include <cstring>

#include "core/base/streams/file_stream.h"
#include "core/base/texts/name_compare.h"
#include "core/base/user_data/log.h"
#include "core/base/user_data/settings.h"
#include "core/base/user_data/user_folders.h"
#include "platform/sys/byte_order.h"
#include "platform/sys/files.h"

namespace {

// Names are compared by unsigned byte, as the record's sort always did.
bool CompletionNameLess(const std::string& a, const std::string& b) {
    // memcmp compares bytes as unsigned, whatever the signedness of char, and stops at the shorter
    // length so that neither string is read past its end.
    const int c = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
    // With an equal common part the shorter name comes first: "map" sorts before "map2".
    return c != 0 ? c < 0 : a.size() < b.size();
}

// Builds the complete file in memory before touching the disk. A failure is logged here, so
// callers need only the result.
bool WriteCompletionFile(const std::vector<CompletionRecord>& records) {
    const std::vector<uint8_t> bytes = SerializeCompletionFile(records);
    const std::string path = CompletionFilePath();
    if (!plat::WriteFileAtomically(path, bytes.data(), bytes.size())) {
        LogError("Cannot write %s: the recorded wins are kept as they were", path.c_str());
        return false;
    }
    return true;
}

// The rest of an open stream's records, one at a time as they come.
void ReadRemainingRecords(XFileStream& stream, std::vector<CompletionRecord>& out) {
    uint8_t bytes[kCompletionRecordSize];
    // Only one record is held in the buffer at a time, and the first failing read ends the loop
    // without adding anything.
    while (stream.Read(bytes, static_cast<int32_t>(kCompletionRecordSize)))
        out.push_back(ParseCompletionRecord(bytes));
}

}  // namespace

std::string CompletionFieldName(std::span<const uint8_t> field) {
    // The last byte of a full field is never taken as text: 256 bytes give a limit of 255, while a
    // shorter field is limited by its own size.
    const size_t limit = std::min(field.size(), kCompletionNameSize - 1);
    size_t length = 0;
    while (length < limit && field[length] != 0) ++length;
    return std::string(reinterpret_cast<const char*>(field.data()), length);
}

CompletionRecord ParseCompletionRecord(std::span<const uint8_t> bytes) {
    CompletionRecord record;
    // Short input yields a default record (empty name, difficulty 0, reserved bytes zero) instead
    // of reading beyond the span.
    if (bytes.size() < kCompletionRecordSize) return record;
    record.fileName = CompletionFieldName(bytes.first(kCompletionNameSize));
    record.difficulty = plat::LoadLeInt32(bytes.data() + kCompletionNameSize);
    // The reserved bytes are carried through unchanged, so rewriting the file keeps them for
    // records that are not replaced.
    std::memcpy(record.reserved.data(), bytes.data() + kCompletionNameSize + 4, kCompletionReservedSize);
    return record;
}

void StoreCompletionRecord(const CompletionRecord& record, std::span<uint8_t, kCompletionRecordSize> out) {
    // Clearing first supplies the padding and the terminator: the name fills at most bytes 0 to
    // 254, so byte 255 stays zero.
    std::fill(out.begin(), out.end(), uint8_t{0});
    const size_t length = std::min(record.fileName.size(), kCompletionNameSize - 1);
    std::memcpy(out.data(), record.fileName.data(), length);
    // The cast keeps the bit pattern, so a difficulty of -1 is stored as four 0xFF bytes and loads
    // as -1 again.
    plat::StoreLe32(out.data() + kCompletionNameSize, static_cast<uint32_t>(record.difficulty));
    std::memcpy(out.data() + kCompletionNameSize + 4, record.reserved.data(), kCompletionReservedSize);
}

std::vector<CompletionRecord> ParseCompletionRecords(std::span<const uint8_t> body) {
    std::vector<CompletionRecord> records;
    // The offset never passes the size, so the unsigned subtraction cannot wrap. A body of 600
    // bytes gives two records (552 bytes) and leaves 48 unread.
    for (size_t at = 0; body.size() - at >= kCompletionRecordSize; at += kCompletionRecordSize)
        records.push_back(ParseCompletionRecord(body.subspan(at, kCompletionRecordSize)));
    return records;
}

// Old fields carry only a name, so each record keeps the default difficulty 0 and zero reserved
// bytes. Fields "b.scl", "a.scl", "b.scl" become the two records "a.scl" and "b.scl".
std::vector<CompletionRecord> ConvertOldCompletionNames(std::span<const uint8_t> bytes) {
    std::vector<CompletionRecord> records;
    for (size_t at = 0; bytes.size() - at >= kCompletionNameSize; at += kCompletionNameSize) {
        CompletionRecord record;
        record.fileName = CompletionFieldName(bytes.subspan(at, kCompletionNameSize));
        records.push_back(std::move(record));
    }
    std::stable_sort(records.begin(), records.end(), [](const CompletionRecord& a, const CompletionRecord& b) {
        if (a.fileName != b.fileName) return CompletionNameLess(a.fileName, b.fileName);
        return a.difficulty < b.difficulty;
    });
    // std::unique removes only neighbouring repeats, so it depends on the sort above. The
    // comparison is case-sensitive: "A.scl" and "a.scl" both stay.
    records.erase(std::unique(records.begin(), records.end(),
                              [](const CompletionRecord& a, const CompletionRecord& b) {
                                  return a.fileName == b.fileName && a.difficulty == b.difficulty;
                              }),
                  records.end());
    return records;
}

std::vector<uint8_t> SerializeCompletionFile(const std::vector<CompletionRecord>& records) {
    // One format byte plus 276 per record: two records take 553 bytes, the second starting at
    // offset 277.
    std::vector<uint8_t> bytes(1 + records.size() * kCompletionRecordSize);
    bytes[0] = kCompletionFormat;
    for (size_t i = 0; i < records.size(); ++i)
        StoreCompletionRecord(records[i],
                              std::span<uint8_t, kCompletionRecordSize>(bytes.data() + 1 + i * kCompletionRecordSize,
                                                                        kCompletionRecordSize));
    return bytes;
}

std::string CompletionFilePath() {
    // A configured path takes precedence over the default name in the user data folder.
    if (!gUserPaths.completeFile.empty()) return FillUserPath(gUserPaths.completeFile);
    return gUserDataDir + "/complete.bin";
}

// Tries the current layout first and falls back to conversion when the first byte is missing or is
// not the format byte.
bool OpenCompletionFile(XFileStream& stream) {
    const std::string path = CompletionFilePath();
    if (!stream.Open(path, kFileOpenRead)) return false;
    uint8_t format = 0;
    if (stream.Read(&format, 1) && format == kCompletionFormat) return true;

    // The old layout (an empty file included): bare name fields, read as they come.
    stream.Close();
    // Reopening returns to the start, because the byte just tested belongs to the first name in
    // the old layout.
    if (!stream.Open(path, kFileOpenRead)) return false;
    std::vector<uint8_t> names;
    uint8_t field[kCompletionNameSize];
    while (stream.Read(field, static_cast<int32_t>(kCompletionNameSize)))
        names.insert(names.end(), field, field + kCompletionNameSize);
    stream.Close();
    // The stream is closed before the file is replaced, then opened again on the new content. An
    // empty old file becomes a file holding the format byte alone.
    if (!WriteCompletionFile(ConvertOldCompletionNames(names))) return false;
    if (!stream.Open(path, kFileOpenRead)) return false;
    // Skips the format byte just written, leaving the stream at the first record as in the direct
    // case.
    if (!stream.Read(&format, 1)) {
        stream.Close();
        return false;
    }
    return true;
}

std::vector<CompletionRecord> ReadCompletionRecords() {
    std::vector<CompletionRecord> records;
    XFileStream stream;
    if (!OpenCompletionFile(stream)) return records;
    ReadRemainingRecords(stream, records);
    stream.Close();
    return records;
}

void MarkScenarioCompleted(const char* fileName) {
    if (!fileName) return;
    std::vector<CompletionRecord> records = ReadCompletionRecords();
    // An unset "AILevel" counts as 1 and is recorded as difficulty 0; a setting of 0 gives -1.
    const int32_t difficulty = GetSettingInt("misc", "AILevel", 1) - 1;

    std::string key = fileName;
    const size_t slash = key.find_last_of("\\/");
    // Both separators count, so "net\duel.scl" and "net/duel.scl" give the key "duel.scl". A text
    // ending in a separator leaves nothing and is refused below.
    if (slash != std::string::npos) key.erase(0, slash + 1);
    if (key.empty()) {
        LogWarning("No scenario name to record a win for: %s", fileName);
        return;
    }
    // Cut to the length a stored name can have; otherwise a longer name would never match its own
    // record on the next win.
    key.resize(std::min(key.size(), kCompletionNameSize - 1));

    const auto found = std::find_if(records.begin(), records.end(), [&key](const CompletionRecord& record) {
        return EqualNoCase(record.fileName, key);
    });
    if (found != records.end()) {
        // An equal win also returns here, so the file is rewritten only for a new scenario or a
        // higher difficulty.
        if (found->difficulty >= difficulty) return;
        records.erase(found);
    }
    // The replacement takes the new spelling of the name and zero reserved bytes; nothing is
    // copied from the erased record.
    CompletionRecord record;
    record.fileName = key;
    record.difficulty = difficulty;
    records.push_back(std::move(record));
    WriteCompletionFile(records);
}

// Difficulties outside 0 to 2, such as the -1 recorded for an "AILevel" of 0, are worth 0.
int32_t CompletionValueOfDifficulty(int32_t difficulty) {
    switch (difficulty) {
        case 0: return 20;
        case 1: return 40;
        case 2: return 90;
        default: return 0;
    }
}
