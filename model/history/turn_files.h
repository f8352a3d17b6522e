#pragma once
// The files a network game's turns pass through in its folder: the outgoing turn ("packet.out",
// its CRC-32 first, then the command frames), the computer opponent's turn ("mentor.out") and the
// archive of received turns ("history.bin"). Every write goes through a temporary file renamed
// over the old one, so a failed write never leaves half a turn behind.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

inline constexpr const char* kPacketOutName = "packet.out";
inline constexpr const char* kMentorOutName = "mentor.out";
inline constexpr const char* kPacketInName = "packet.in";
inline constexpr const char* kHistoryName = "history.bin";

// The CRC-32 of the frames (int32 little-endian), then the frames.
std::vector<uint8_t> EncodeTurnFile(std::span<const uint8_t> frames);
// The frames of a turn file; false (one log line) when it is shorter than its CRC or the CRC does
// not match.
bool DecodeTurnFile(std::span<const uint8_t> file, std::vector<uint8_t>& frames);

// Writes the turn file only when none exists at the path; false when one exists or the write fails.
bool WriteTurnFileOnce(const std::string& path, std::span<const uint8_t> frames);
// The file's bytes followed by the new ones, written through a temporary file.
bool AppendFileAtomically(const std::string& path, std::span<const uint8_t> bytes);
