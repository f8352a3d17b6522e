/*
 * Changes letter case and converts between 8-bit and wide text by plain arithmetic on each
 * character, so no result depends on a locale or code page. The pointer versions of the case
 * functions edit the caller's text and return the same pointer, null included, while the string
 * versions work on their own copy. Converters from a pointer stop at the first zero and give an
 * empty string for null; those from a string object also carry embedded zeros across.
 */
#include "core/base/texts/string_helpers.h"

#include <cstring>

namespace {
template <typename C>
C Lower(C c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<C>(c - 'A' + 'a') : c;
}
template <typename C>
C Upper(C c) {
    return (c >= 'a' && c <= 'z') ? static_cast<C>(c - 'a' + 'A') : c;
}
}  // namespace

char* StrUpper(char* text) {
    for (char* p = text; p && *p; ++p) *p = Upper(*p);
    return text;
}

char* StrLower(char* text) {
    for (char* p = text; p && *p; ++p) *p = Lower(*p);
    return text;
}

wchar_t* WStrUpper(wchar_t* text) {
    for (wchar_t* p = text; p && *p; ++p) *p = Upper(*p);
    return text;
}

std::string StrLower(std::string text) {
    for (char& c : text) c = Lower(c);
    return text;
}

std::string StrUpper(std::string text) {
    for (char& c : text) c = Upper(c);
    return text;
}

std::string WideToString(const wchar_t* text) {
    std::string out;
    for (const wchar_t* p = text; p && *p; ++p) out.push_back(static_cast<char>(static_cast<unsigned>(*p) & 0xFF));
    return out;
}

std::string WStringToString(const std::wstring& text) {
    std::string out;
    out.reserve(text.size());
    for (wchar_t c : text) out.push_back(static_cast<char>(static_cast<unsigned>(c) & 0xFF));
    return out;
}

std::wstring NarrowToWString(const char* text) {
    std::wstring out;
    for (const char* p = text; p && *p; ++p) out.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*p)));
    return out;
}

std::wstring NarrowToWString(const std::string& text) {
    std::wstring out;
    out.reserve(text.size());
    for (char c : text) out.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    return out;
}

bool NarrowToWideInPlace(wchar_t* buffer, int capacity) {
    if (!buffer || capacity <= 0) return true;
    const char* narrow = reinterpret_cast<const char*>(buffer);
    // The narrow text occupies the buffer's first bytes; its terminator lies within the buffer.
    size_t maxBytes = static_cast<size_t>(capacity) * sizeof(wchar_t);
    // The limit is in bytes, so the scan stays inside the buffer even when no zero is found.
    size_t len = strnlen(narrow, maxBytes);
    // One unit is left for the terminator: with capacity 4 and "abcdef" in the buffer, len is 6,
    // keep is 3 and the result is "abc".
    size_t keep = len < static_cast<size_t>(capacity - 1) ? len : static_cast<size_t>(capacity - 1);
    // Widen from the end so that no byte is overwritten before it is read.
    for (size_t i = keep; i-- > 0;) buffer[i] = static_cast<wchar_t>(static_cast<unsigned char>(narrow[i]));
    buffer[keep] = 0;
    return true;
}
