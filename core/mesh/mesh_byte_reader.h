#pragma once
// A bounded little-endian reader over the bytes of a mesh file. Every read checks that its bytes
// are there; a failed read leaves the position alone, so the caller can refuse the file with one
// line saying what was missing.
#include <cstddef>
#include <cstdint>
#include <cstring>

class enMeshByteReader {
public:
    enMeshByteReader(const uint8_t* data, size_t size) : data_(data), size_(data ? size : 0) {}

    size_t remaining() const { return size_ - position_; }
    size_t position() const { return position_; }
    const uint8_t* current() const { return data_ + position_; }
    bool has(uint64_t bytes) const { return bytes <= remaining(); }
    // Whether the next bytes are exactly these four characters.
    bool peekMagic(const char* magic) const { return has(4) && std::memcmp(current(), magic, 4) == 0; }

    bool readInt32(int32_t* out) {
        if (!has(4)) return false;
        const uint8_t* p = current();
        *out =
            static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                 (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
        position_ += 4;
        return true;
    }
    bool readFloat(float* out) {
        int32_t bits = 0;
        if (!readInt32(&bits)) return false;
        std::memcpy(out, &bits, sizeof(float));
        return true;
    }
    bool skip(uint64_t bytes) {
        if (!has(bytes)) return false;
        position_ += static_cast<size_t>(bytes);
        return true;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t position_ = 0;
};

// Little-endian 32-bit values into a byte buffer (the writers of the mesh formats).
inline void PutMeshInt32(uint8_t* p, int32_t value) {
    const uint32_t v = static_cast<uint32_t>(value);
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}
