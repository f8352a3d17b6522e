#pragma once
// The cache files of the profile's online folder other than the account record and the id lists:
// raw fixed-size records one after the other, 32-bit little-endian integers, no header except
// "chl2.bin", which starts with its record size. A file whose length is not a multiple of its
// record gives its complete records only.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "net/records/challenge_record.h"
#include "net/records/game_record.h"
#include "net/records/message_record.h"
#include "net/records/player_record.h"

// "pll.bin": every complete player record of the bytes.
std::vector<XNetPlayerRecord> ParsePlayerList(std::span<const uint8_t> bytes);
std::vector<uint8_t> SerializePlayerList(std::span<const XNetPlayerRecord> records);

// "chl2.bin": false (no records) unless the bytes start with the record size 456.
bool ParseChallengeCache(std::span<const uint8_t> bytes, std::vector<XChallengeRecord>& out);
std::vector<uint8_t> SerializeChallengeCache(std::span<const XChallengeRecord> records);

// "pllt.bin": the time "pll.bin" was last written.
bool WritePlayerListStamp();
// True when the stamp is missing, short, or at least that many whole days old.
bool IsPlayerListStampOld(int32_t days);
// Whole days since the stamp; 0 without one.
int32_t PlayerListStampAgeDays();

// "msgl.bin".
std::vector<XNetMessageRecord> ParseMessageList(std::span<const uint8_t> bytes);
// Empties the list and fills it when the file opens; the list is left alone otherwise.
bool ReadMessageList(std::vector<XNetMessageRecord>& list);
bool WriteMessageList(std::span<const XNetMessageRecord> list);
bool HasMessage(int32_t id);

// "broken.bin" and "finish.bin": game ids appended one at a time.
bool AppendBrokenGame(int32_t id);
// Appends the file's ids, then sorts the list and drops duplicates.
bool ReadBrokenList(std::vector<int32_t>& list);
bool DeleteBrokenList();
bool AppendFinishedGame(int32_t id);
// Appends the file's ids in file order.
bool ReadFinishedList(std::vector<int32_t>& list);
bool DeleteFinishedList();
// The ids of such a file's bytes, complete words only.
std::vector<int32_t> ParseGameIdFile(std::span<const uint8_t> bytes);

// "time.bin": the server time offset, 8 bytes.
bool WriteTimeOffsetFile(int64_t offset);
// 0 when the file is missing or short.
int64_t ReadTimeOffsetFile();

// "ch_ch.bin": the open chat channels, 19 bytes each.
inline constexpr size_t kChannelNameSize = 19;
using XChannelName = std::array<char, kChannelNameSize>;
bool WriteOpenChannels(std::span<const XChannelName> list);
// Appends each complete name; true when the list then holds one.
bool ReadOpenChannels(std::vector<XChannelName>& list);

// "gml.bin": written, never read.
bool WriteGameList(std::span<const XNetGameRecord> list);
// Deletes "gml.bin", "chl2.bin" and "msgl.bin".
bool DeleteMessageCaches();
