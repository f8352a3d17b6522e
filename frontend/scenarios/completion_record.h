#pragma once
// "complete.bin" in the user data folder: the scenarios the local player has won, each with the
// highest difficulty won, shared by every local profile. The file is a format byte (5) followed
// by 276-byte records; an older layout without the byte holds bare 256-byte name fields and is
// converted on first read.
//
// The file is outside input: a name field without a terminator is cut at 255 characters, a
// trailing piece shorter than a record is ignored, and records are read as they come, so nothing
// is allocated from what the file claims. Every rewrite goes to a temporary file in the same
// folder that is renamed over the old one: a crash or a full disk never loses the recorded wins.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class XFileStream;

inline constexpr uint8_t kCompletionFormat = 5;
inline constexpr size_t kCompletionNameSize = 256;
inline constexpr size_t kCompletionReservedSize = 16;
inline constexpr size_t kCompletionRecordSize = kCompletionNameSize + 4 + kCompletionReservedSize;
static_assert(kCompletionRecordSize == 276);

struct CompletionRecord {
    std::string fileName;  // without folder, case kept, at most 255 characters
    int32_t difficulty = 0;
    std::array<uint8_t, kCompletionReservedSize> reserved{};
};

// The name of a 256-byte field: up to its first zero byte, at most 255 characters.
std::string CompletionFieldName(std::span<const uint8_t> field);
// One record from its 276 bytes.
CompletionRecord ParseCompletionRecord(std::span<const uint8_t> bytes);
// Its 276 bytes: the name (cut to 255) zero-padded, the difficulty little-endian, the reserved bytes.
void StoreCompletionRecord(const CompletionRecord& record, std::span<uint8_t, kCompletionRecordSize> out);
// Records of the current layout's body (after the format byte); a short tail is ignored.
std::vector<CompletionRecord> ParseCompletionRecords(std::span<const uint8_t> body);
// An old-layout file's names as records of difficulty 0, sorted by name (byte order), then
// difficulty, without repeats.
std::vector<CompletionRecord> ConvertOldCompletionNames(std::span<const uint8_t> bytes);
// The whole file of the current layout: the format byte, then every record in order.
std::vector<uint8_t> SerializeCompletionFile(const std::vector<CompletionRecord>& records);

// The file's path (the user data folder's "complete.bin").
std::string CompletionFilePath();
// Opens "complete.bin" for reading, converting an old-layout file first: true with the stream
// positioned at the first record; false (the stream closed) when there is no usable file.
bool OpenCompletionFile(XFileStream& stream);
// Every record of the file in file order; empty without a usable file.
std::vector<CompletionRecord> ReadCompletionRecords();
// Records a win of the scenario (a file name with or without folder) at the current difficulty,
// [misc] "AILevel" minus 1. A better or equal win already recorded leaves the file as it is; a
// lower one is replaced by a record at the end of the file.
void MarkScenarioCompleted(const char* fileName);
// The catalogue's value of a recorded difficulty: 0 gives 20, 1 gives 40, 2 gives 90, others 0.
int32_t CompletionValueOfDifficulty(int32_t difficulty);
