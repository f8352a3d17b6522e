/*
 * Chooses the text shown for a server error: ServerErrorLines looks the text up by exact match and
 * either fetches the matching table lines or widens the raw bytes.
 */
#include "net/protocol/server_errors.h"

#include "core/base/texts/text_table.h"

std::vector<const char*> KnownServerErrorKeys(const std::string& serverText) {
    // The comparison covers case and the full stop, so "User not found" without the stop counts as
    // unknown.
    if (serverText == "User not found.") return {"nc_030", "nc_031", "nc_015", "nc_016"};
    if (serverText == "Invalid password.") return {"nc_032", "nc_031", "nc_015", "nc_016"};
    return {};
}

std::vector<std::wstring> ServerErrorLines(const std::string& serverText) {
    std::vector<std::wstring> lines;
    const std::vector<const char*> keys = KnownServerErrorKeys(serverText);
    if (keys.empty()) {
        lines.push_back(WidenBytes(serverText));
        return lines;
    }
    for (const char* key : keys) lines.push_back(GetText(key));
    return lines;
}

std::wstring JoinTexts(const std::vector<const char*>& keys) {
    std::wstring joined;
    for (const char* key : keys) {
        if (!joined.empty()) joined += L' ';
        joined += GetText(key);
    }
    return joined;
}

std::wstring WidenBytes(const std::string& text) {
    std::wstring wide;
    wide.reserve(text.size());
    // Without the unsigned step a signed char 0xE9 would be -23 and widen to a huge value; this
    // way it becomes 0x00E9.
    for (const char c : text) wide += static_cast<wchar_t>(static_cast<unsigned char>(c));
    return wide;
}
