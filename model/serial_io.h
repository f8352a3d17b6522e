#pragma once
// Little-endian field helpers for the game model's records (countries, units, map headers). Every
// value is written and read field by field with a fixed width, whatever the machine.
#include <cstdint>

#include "core/base/stream.h"
#include "model/grid/xpos.h"

namespace serial {

inline bool WriteI32(XStream& stream, int32_t value) {
    const uint32_t v = static_cast<uint32_t>(value);
    const uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                          static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)};
    return stream.Write(b, 4) != 0;
}

inline bool WriteU8(XStream& stream, uint8_t value) {
    return stream.Write(&value, 1) != 0;
}

inline bool ReadI32(XStream& stream, int32_t& value) {
    uint8_t b[4];
    if (!stream.Read(b, 4)) return false;
    value = static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                                 static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24);
    return true;
}

inline bool ReadU8(XStream& stream, uint8_t& value) {
    return stream.Read(&value, 1) != 0;
}

inline int32_t GetI32(const uint8_t* b) {
    return static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                                static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24);
}

inline void PutI32(uint8_t* out, int32_t value) {
    const uint32_t v = static_cast<uint32_t>(value);
    out[0] = static_cast<uint8_t>(v);
    out[1] = static_cast<uint8_t>(v >> 8);
    out[2] = static_cast<uint8_t>(v >> 16);
    out[3] = static_cast<uint8_t>(v >> 24);
}

// Positions read from records: anything a map can hold, "none" (-1, -1), and the far facing hexes
// units store, but nothing near the int32 limits, where distances and mirror points would
// overflow.
inline constexpr int32_t kMaxStoredCoordinate = 1 << 24;
constexpr bool IsSanePos(XPOS p) {
    return p.x >= -kMaxStoredCoordinate && p.x <= kMaxStoredCoordinate && p.y >= -kMaxStoredCoordinate &&
           p.y <= kMaxStoredCoordinate;
}

}  // namespace serial
