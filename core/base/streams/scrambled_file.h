#pragma once
// The light scrambled container of some stored files (replays, country lists of online games):
// a 20-byte header, then the body with each byte mixed with its position and a per-file key.
// Readers go through LoadFile, which takes scrambled and plain files alike.
//
// Header (32-bit little-endian): "BRAK", two filler words, the key word (only its low byte is
// used), "ENCR". Readers also accept the magic pair 0x5E252423 / 0x6D483D5F.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/base/streams/packet.h"
#include "core/base/streams/stream.h"

constexpr int32_t kScrambledHeaderSize = 20;

// Header words chosen by the writer; the key's low byte drives the body transformation.
struct XScrambleHeader {
    int32_t filler1 = 0;
    int32_t filler2 = 0;
    int32_t key = 0;
};

// True when the bytes begin with one of the accepted header magic pairs.
bool IsScrambled(std::span<const uint8_t> bytes);
// The container of the plain bytes with the given header words.
std::vector<uint8_t> EncodeScrambled(std::span<const uint8_t> plain, const XScrambleHeader& header);
// The plain bytes of a container, or the bytes unchanged when they are not one (plain files and
// anything shorter than the header pass through).
std::vector<uint8_t> DecodeScrambled(std::span<const uint8_t> bytes);

// Writes Size bytes of the source from its current position (callers seek it to 0) to the path
// in the container, with a fresh random key. The file is replaced whole or left as it was.
bool SaveScrambledFile(XStream& source, const std::string& path);
// The largest file LoadFile reads by default: a container of one packet at the packet's limit.
constexpr size_t kMaxLoadedFileBytes = static_cast<size_t>(XPacket::kMaxPacketBytes) + kScrambledHeaderSize;

// Appends the file's plain contents to the stream at its current position: unscrambled when it
// is a container, copied unchanged otherwise. False with one log line when the file cannot be
// read, is not a regular file or is larger than maxBytes.
bool LoadFile(XStream& stream, const std::string& path, size_t maxBytes = kMaxLoadedFileBytes);
