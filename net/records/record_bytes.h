#pragma once
// Field-by-field reading and writing of the fixed-size online records: 32-bit little-endian
// integers, IEEE single floats, fixed-width 8-bit text fields and embedded dates, each at the
// position the layout gives, whatever the host's byte order or padding.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "core/base/date_time.h"

class XRecordWriter {
public:
    explicit XRecordWriter(std::span<uint8_t> out) : out_(out) {}
    void Int(int32_t value) { U32(static_cast<uint32_t>(value)); }
    void U32(uint32_t value) {
        for (int i = 0; i < 4; ++i) out_[at_ + i] = static_cast<uint8_t>(value >> (8 * i));
        at_ += 4;
    }
    void Float(float value) {
        uint32_t bits;
        std::memcpy(&bits, &value, 4);
        U32(bits);
    }
    template <size_t N>
    void Chars(const char (&field)[N]) {
        std::memcpy(&out_[at_], field, N);
        at_ += N;
    }
    template <size_t N>
    void Bytes(const std::array<uint8_t, N>& field) {
        std::memcpy(&out_[at_], field.data(), N);
        at_ += N;
    }
    void Date(const XDateTime& d) {
        Int(d.year);
        Int(d.month);
        Int(d.day);
        Int(d.hour);
        Int(d.minute);
        Int(d.second);
    }
    size_t Position() const { return at_; }

private:
    std::span<uint8_t> out_;
    size_t at_ = 0;
};

class XRecordReader {
public:
    explicit XRecordReader(std::span<const uint8_t> in) : in_(in) {}
    int32_t Int() { return static_cast<int32_t>(U32()); }
    uint32_t U32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(in_[at_ + i]) << (8 * i);
        at_ += 4;
        return v;
    }
    float Float() {
        const uint32_t bits = U32();
        float value;
        std::memcpy(&value, &bits, 4);
        return value;
    }
    template <size_t N>
    void Chars(char (&field)[N]) {
        std::memcpy(field, &in_[at_], N);
        at_ += N;
    }
    template <size_t N>
    void Bytes(std::array<uint8_t, N>& field) {
        std::memcpy(field.data(), &in_[at_], N);
        at_ += N;
    }
    XDateTime Date() {
        XDateTime d;
        d.year = Int();
        d.month = Int();
        d.day = Int();
        d.hour = Int();
        d.minute = Int();
        d.second = Int();
        return d;
    }
    size_t Position() const { return at_; }

private:
    std::span<const uint8_t> in_;
    size_t at_ = 0;
};

// The text of a fixed field: up to its first zero byte, and never more than the field holds with
// its terminator, so that a field read without one never reads past itself and reads as the text
// SetFieldText would write back.
template <size_t N>
std::string FieldText(const char (&field)[N]) {
    size_t length = 0;
    while (length + 1 < N && field[length] != 0) ++length;
    return std::string(field, length);
}

// Copies the text into the field, cut to leave a terminator; the bytes behind it become zero.
template <size_t N>
void SetFieldText(char (&field)[N], const std::string& text) {
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), text.size() < N ? text.size() : N - 1);
}

// Whether the field holds a terminator: a text that fills its field entirely is not a valid alias.
template <size_t N>
bool FieldTerminated(const char (&field)[N]) {
    return std::memchr(field, 0, N) != nullptr;
}
