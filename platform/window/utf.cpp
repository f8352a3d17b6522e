// UTF-8 <-> UTF-16 for the text that crosses into SDL (clipboard, typed text).
#include <cstdint>
#include <string>

#include "platform/window/main_window.h"

namespace plat {
namespace {

constexpr uint32_t kReplacement = 0xFFFD;

// Each byte after the first carries six bits under the prefix 10. 0xE9 takes two bytes, C3 A9;
// 0x20AC takes three, E2 82 AC.
void PutUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void PutUtf16(std::wstring& out, uint32_t cp) {
    if (cp >= 0x10000) {
        // The 20 bits left after the subtraction are split in two halves: 0x1F600 becomes 0xF600,
        // which gives D83D and DE00.
        cp -= 0x10000;
        out += static_cast<wchar_t>(0xD800 + (cp >> 10));
        out += static_cast<wchar_t>(0xDC00 + (cp & 0x3FF));
    } else {
        out += static_cast<wchar_t>(cp);
    }
}

}  // namespace

std::string Utf16ToUtf8(const std::wstring& units) {
    std::string out;
    for (size_t i = 0; i < units.size(); ++i) {
        // One element holds one UTF-16 unit even where wchar_t is 32 bits wide, so only the low 16
        // bits count.
        uint32_t u = static_cast<uint32_t>(units[i]) & 0xFFFF;
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size()) {
            const uint32_t low = static_cast<uint32_t>(units[i + 1]) & 0xFFFF;
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // Reverses the split in PutUtf16: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
                // 0x1F600.
                PutUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        // A surrogate without its partner has no UTF-8 form. Only this unit is replaced; the next
        // is read afresh.
        if (u >= 0xD800 && u <= 0xDFFF) u = kReplacement;
        PutUtf8(out, u);
    }
    return out;
}

std::wstring Utf8ToUtf16(const std::string& text) {
    std::wstring out;
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const auto b = static_cast<uint8_t>(text[i]);
        size_t len = 0;
        uint32_t cp = 0;
        if (b < 0x80) {
            len = 1;
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            len = 2;
            cp = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            len = 3;
            cp = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            len = 4;
            cp = b & 0x07;
        }
        // A length of 0 marks a byte that cannot start a character; the second test catches a
        // sequence cut off by the end of the text.
        bool ok = len != 0 && i + len <= n;
        for (size_t k = 1; ok && k < len; ++k) {
            const auto c = static_cast<uint8_t>(text[i + k]);
            if ((c & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Overlong forms, surrogates and values beyond Unicode are not characters.
        static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        // C0 AF decodes to 0x2F, below the two-byte minimum of 0x80, and is refused.
        if (ok && (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (!ok) {
            PutUtf16(out, kReplacement);
            // Only one byte is skipped, so a valid character right after a broken one survives. A
            // lone E2 82 gives two replacements.
            ++i;
            continue;
        }
        PutUtf16(out, cp);
        i += len;
    }
    return out;
}

std::string Utf16ToLatin1(const std::wstring& units) {
    std::string out;
    out.reserve(units.size());
    for (wchar_t unit : units) {
        const auto u = static_cast<uint32_t>(unit);
        // One byte comes out for each unit, so a surrogate pair becomes two question marks.
        out += u < 0x100 ? static_cast<char>(static_cast<uint8_t>(u)) : '?';
    }
    return out;
}

}  // namespace plat
