#include "core/base/texts/country_names_file.h"

#include <optional>
#include <vector>

#include "core/base/texts/tokens.h"
#include "core/base/user_data/log.h"
#include "platform/sys/files.h"

namespace {

const wchar_t* ReadCut(const wchar_t* text, std::wstring& token) {
    const wchar_t* next = ReadWideToken(text, token);
    if (token.size() > kCountryTokenMax) token.resize(kCountryTokenMax);
    return next;
}

}  // namespace

int ParseCountryNames(std::span<const uint8_t> bytes, XCountryNames& names) {
    const size_t length = bytes.size() < kCountryFileMaxChars ? bytes.size() : kCountryFileMaxChars;
    // Widened byte by byte; control characters (and any stray zero byte) become blanks, so the
    // text ends only at its real end.
    std::vector<wchar_t> text(length + 1, L'\0');
    for (size_t i = 0; i < length; ++i) {
        const wchar_t c = static_cast<wchar_t>(bytes[i]);
        text[i] = (c < 32) ? L' ' : c;
    }
    int registered = 0;
    const wchar_t* pos = text.data();
    std::wstring code;
    std::wstring unused;
    std::wstring name;
    while (pos && *pos) {
        const wchar_t* start = pos;
        pos = ReadCut(pos, code);
        if (pos) pos = ReadCut(pos, unused);
        if (pos) pos = ReadCut(pos, name);
        if (!pos) break;  // an unclosed quote ends the text
        if (pos == start) {
            // A comma outside quotes stops every token at the same place: nothing would ever be
            // read again, so the rest of the file is given up.
            LogWarning("countries.txt: reading stopped at a stray comma");
            break;
        }
        if (!name.empty()) {
            names.Register(name, code);
            ++registered;
        }
    }
    return registered;
}

void LoadCountryNames(const std::string& path) {
    FILE* file = plat::OpenFile(path, "rb");
    if (!file) return;
    std::vector<uint8_t> bytes(kCountryFileMaxChars + 1);
    const size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    if (got > kCountryFileMaxChars)
        LogWarning("%s is longer than %d bytes; the rest is not read", path.c_str(),
                   static_cast<int>(kCountryFileMaxChars));
    bytes.resize(got);
    ParseCountryNames(bytes, gCountryNames);
}
