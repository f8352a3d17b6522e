#pragma once
// Little-endian field helpers for the game model's records (countries, units, map headers). Every
// value is written and read field by field with a fixed width, whatever the machine.
#include <cstdint>

#include "core/base/streams/stream.h"
#include "model/grid/xpos.h"
#include "platform/sys/byte_order.h"

namespace serial {

inline bool WriteI32(XStream& stream, int32_t value) {
    uint8_t b[4];
    plat::StoreLe32(b, static_cast<uint32_t>(value));
    return stream.Write(b, 4) != 0;
}

inline bool WriteU8(XStream& stream, uint8_t value) {
    return stream.Write(&value, 1) != 0;
}

inline bool ReadI32(XStream& stream, int32_t& value) {
    uint8_t b[4];
    if (!stream.Read(b, 4)) return false;
    value = plat::LoadLeInt32(b);
    return true;
}

inline bool ReadU8(XStream& stream, uint8_t& value) {
    return stream.Read(&value, 1) != 0;
}

inline int32_t GetI32(const uint8_t* b) {
    return plat::LoadLeInt32(b);
}

inline void PutI32(uint8_t* out, int32_t value) {
    plat::StoreLe32(out, static_cast<uint32_t>(value));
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
