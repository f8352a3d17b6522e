#pragma once
// The whole content of a stream as bytes, and bytes into a stream.
#include <cstdint>
#include <span>
#include <vector>

#include "core/base/streams/stream.h"

// Every byte from the start; false when the stream cannot be read back. The stream is left at its end.
bool StreamBytes(XStream& stream, std::vector<uint8_t>& out);
// Appends the bytes at the stream's position; false when the write fails or there is nothing.
bool WriteBytesTo(XStream& stream, std::span<const uint8_t> bytes);
