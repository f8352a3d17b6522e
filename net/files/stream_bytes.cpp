/*
 * Copies a whole stream into a byte vector and writes bytes into a stream, turning both outcomes
 * into a bool.
 */
#include "net/files/stream_bytes.h"

#include <limits>

bool StreamBytes(XStream& stream, std::vector<uint8_t>& out) {
    out.clear();
    const int32_t size = stream.Size();
    if (size < 0 || !stream.Seek(0, 0)) return false;
    out.resize(static_cast<size_t>(size));
    // An empty stream succeeds without a read, whose result of 0 would count as failure.
    return size == 0 || stream.Read(out.data(), size) != 0;
}

bool WriteBytesTo(XStream& stream, std::span<const uint8_t> bytes) {
    // The stream takes a 32-bit signed length, so a larger size would not survive the cast below.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return false;
    return stream.Write(bytes.data(), static_cast<int32_t>(bytes.size())) != 0;
}
