#pragma once
// The account record of a profile ("player_info220.bin"): 776 bytes of fixed layout, the fields
// the profile code touches named, the rest kept as it was read. Stored field by field; the
// 14-byte password field is scrambled in the file with a fixed key.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

constexpr size_t kAccountRecordSize = 776;
constexpr size_t kAccountAliasSize = 32;
constexpr size_t kAccountNameSize = 32;
constexpr size_t kAccountEmailSize = 256;
constexpr size_t kAccountCountrySize = 32;
constexpr size_t kAccountPasswordSize = 14;
// The account record file in a profile's online folder.
constexpr const char* kAccountRecordFileName = "player_info220.bin";

struct XAccountRecord {
    std::array<uint8_t, 4> head{};                    // offset 0, kept as read
    std::array<char, kAccountAliasSize> alias{};      // offset 4
    std::array<char, kAccountNameSize> name{};        // offset 36
    std::array<char, kAccountEmailSize> email{};      // offset 68
    std::array<char, kAccountCountrySize> country{};  // offset 324
    // offset 356; a password of all 14 characters has its terminator in middle[0].
    std::array<char, kAccountPasswordSize> password{};
    std::array<uint8_t, 274> middle{};  // offset 370, kept as read
    int32_t emailNotify = 0;            // offset 644
    std::array<uint8_t, 128> tail{};    // offset 648, kept as read
};

// The text of a fixed field: up to its first zero byte or its end, so an unterminated field
// never reads past itself.
template <size_t N>
std::string AccountFieldText(const std::array<char, N>& field) {
    size_t length = 0;
    while (length < N && field[length] != 0) ++length;
    return std::string(field.data(), length);
}
// Copies the text into the field, cut to leave a terminator, the rest zero.
template <size_t N>
void SetAccountFieldText(std::array<char, N>& field, const std::string& text) {
    field.fill(0);
    const size_t length = text.size() < N ? text.size() : N - 1;
    for (size_t i = 0; i < length; ++i) field[i] = text[i];
}
// The password takes all 14 bytes when it is that long; its terminator then lies just behind.
void SetAccountPassword(XAccountRecord& record, const std::string& password);
// At most 14 characters.
std::string AccountPassword(const XAccountRecord& record);

// The record from stored bytes as they are (no unscrambling); false, with the record left as it
// was, for an input shorter than a record (a cut file is not a profile). Bytes beyond the record
// are ignored. The last byte of each text field (alias, name, e-mail, country) is its terminator,
// whatever the file holds there.
bool ParseAccountRecord(std::span<const uint8_t> bytes, XAccountRecord* out);
std::array<uint8_t, kAccountRecordSize> SerializeAccountRecord(const XAccountRecord& record);

// Scrambles the 14-byte password field in place: the bytes after the terminator are filled with
// random padding (each 0..254) before the whole field is XORed with the key; a password of 14
// characters is scrambled whole. The padding comes from a generator of the scrambler's own, so
// that scrambling never disturbs the game's random sequence.
void ScrambleProfileField(char* field);
// Undoes the key: XOR of the 14 bytes.
void UnscrambleProfileField(char* field);
