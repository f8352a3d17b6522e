/*
 * Splits a layout text into tokens once, then converts a token only when it is asked for by index.
 * A missing index gives zero or an empty string, so callers need no count check.
 */
#include "ingame/hud/tolv_layout.h"

#include <cwchar>

#include "core/base/texts/text_table.h"

XTolvLayout::XTolvLayout(std::wstring_view text) {
    std::wstring token;
    for (wchar_t c : text) {
        if (c == L' ' || c == L',' || c == L'\t' || c == L'\r' || c == L'\n') {
            // Runs of separators make no empty tokens: "10,  20" gives two, so a value can't be
            // skipped by doubling a comma.
            if (!token.empty()) tokens_.push_back(std::move(token));
            token.clear();
        } else {
            token.push_back(c);
        }
    }
    if (!token.empty()) tokens_.push_back(std::move(token));
}

XTolvLayout XTolvLayout::Read(std::string_view key) { return XTolvLayout(GetText(key)); }

int32_t XTolvLayout::Int(size_t index) const {
    if (index >= tokens_.size()) return 0;
    // Like atoi: the leading number, saturated instead of overflowing.
    const std::wstring& t = tokens_[index];
    size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == L'-' || t[i] == L'+')) negative = t[i++] == L'-';
    int64_t value = 0;
    for (; i < t.size() && t[i] >= L'0' && t[i] <= L'9'; ++i) {
        value = value * 10 + (t[i] - L'0');
        // Checked after every digit, so the 64-bit value can't overflow. "99999999999" gives
        // 2147483647, and with a minus sign -2147483647.
        if (value > INT32_MAX) {
            value = INT32_MAX;
            break;
        }
    }
    return static_cast<int32_t>(negative ? -value : value);
}

uint32_t XTolvLayout::Color(size_t index) const {
    if (index >= tokens_.size()) return 0;
    const std::wstring& t = tokens_[index];
    size_t i = 0;
    if (t.size() >= 2 && t[0] == L'0' && (t[1] == L'x' || t[1] == L'X')) i = 2;
    uint32_t value = 0;
    for (; i < t.size(); ++i) {
        wchar_t c = t[i];
        uint32_t digit;
        if (c >= L'0' && c <= L'9') digit = c - L'0';
        else if (c >= L'a' && c <= L'f') digit = c - L'a' + 10;
        else if (c >= L'A' && c <= L'F') digit = c - L'A' + 10;
        else break;
        // Stops at the first non-hex character; beyond eight digits the earliest ones are shifted
        // out.
        value = (value << 4) | digit;
    }
    return value;
}

std::wstring XTolvLayout::Text(size_t index) const {
    return index < tokens_.size() ? tokens_[index] : std::wstring();
}
