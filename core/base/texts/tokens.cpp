/*
 * Cuts text into tokens and converts them to numbers. The narrow and wide readers share one
 * template; the integer and hex readers call the narrow one and parse its copy of the token. No
 * state is kept between calls, so the returned pointer is the only progress: the caller passes it
 * to the next read and steps over a comma itself. A null text gives null back, so a failed read
 * carries through a chain of reads.
 */
#include "core/base/texts/tokens.h"

#include <limits>

namespace {

// Codes are compared unsigned, so that 8-bit characters above 127 are characters, not blanks.
template <typename C>
uint32_t Code(C c) {
    if constexpr (sizeof(C) == 1) {
        return static_cast<unsigned char>(c);
    } else {
        return static_cast<uint32_t>(c);
    }
}

template <typename C>
const C* ReadTokenOf(const C* text, std::basic_string<C>& token) {
    token.clear();
    if (!text) return nullptr;
    const C* p = text;
    while (*p && Code(*p) <= 32) ++p;
    if (*p == C('"')) {
        const C* start = ++p;
        while (*p && *p != C('"')) ++p;
        // The token was cleared on entry, so an unclosed quote leaves it empty, not half filled.
        if (!*p) return nullptr;
        token.assign(start, p);
        return p + 1;
    }
    const C* start = p;
    while (*p && Code(*p) > 32 && *p != C(',')) ++p;
    token.assign(start, p);
    return p;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Where the conversion starts: after the white space in front, which a quoted token may hold and
// the C library's conversions skip.
size_t FirstNonSpace(const std::string& token) {
    size_t i = 0;
    while (i < token.size() && (token[i] == ' ' || (token[i] >= '\t' && token[i] <= '\r'))) ++i;
    return i;
}

}  // namespace

const char* ReadToken(const char* text, std::string& token) {
    return ReadTokenOf(text, token);
}

const wchar_t* ReadWideToken(const wchar_t* text, std::wstring& token) {
    return ReadTokenOf(text, token);
}

const char* ReadIntToken(const char* text, int32_t& value) {
    std::string token;
    const char* next = ReadToken(text, token);
    // A quoted empty token ("") ends here too, although ReadToken itself succeeds on it.
    if (!next || token.empty()) return nullptr;
    size_t i = FirstNonSpace(token);
    bool negative = false;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) negative = token[i++] == '-';
    // Accumulated in 64 bits and clamped, so that long digit runs cannot overflow.
    int64_t magnitude = 0;
    // One above the int32 maximum, so that "-2147483648" comes out exactly; the same digits
    // without the sign are cut to 2147483647 below.
    const int64_t limit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + (token[i] - '0');
        if (magnitude > limit) magnitude = limit;
    }
    int64_t result = negative ? -magnitude : magnitude;
    if (result > std::numeric_limits<int32_t>::max()) result = std::numeric_limits<int32_t>::max();
    value = static_cast<int32_t>(result);
    // The position is after the whole token, even where the digits ended early: "12abc" gives 12
    // and "abc" is skipped.
    return next;
}

const char* ReadHexToken(const char* text, uint32_t& value) {
    std::string token;
    const char* next = ReadToken(text, token);
    if (!next || token.empty()) return nullptr;
    size_t i = FirstNonSpace(token);
    bool negative = false;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) negative = token[i++] == '-';
    bool anyDigit = false;
    if (i + 1 < token.size() && token[i] == '0' && (token[i + 1] == 'x' || token[i + 1] == 'X')) {
        // "0x" with nothing after it still reads the zero.
        anyDigit = true;
        i += 2;
    }
    uint32_t result = 0;
    for (; i < token.size() && HexDigit(token[i]) >= 0; ++i) {
        // Nothing is clamped here: the shift drops the top digit, so "123456789" gives 0x23456789.
        result = (result << 4) | static_cast<uint32_t>(HexDigit(token[i]));
        anyDigit = true;
    }
    if (!anyDigit) return nullptr;
    // Unsigned subtraction wraps, so "-1" gives 0xFFFFFFFF.
    value = negative ? 0u - result : result;
    return next;
}

bool IsUtf16Bom(const void* buffer, size_t size) {
    if (size == 0) return true;
    // Both bytes must exist before they are read below.
    if (size < 2 || !buffer) return false;
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    return bytes[0] == 0xFF && bytes[1] == 0xFE;
}
