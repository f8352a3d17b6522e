// A server message record comes from the game server as two 256-byte text fields that need not
// end in a zero. Reads arbitrary bytes as one record and checks that both fields come out
// terminated and that only web links are ever offered to the browser.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/base/net_message_info.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    XNetMessageInfo info;
    if (!ReadNetMessageInfo(std::span<const uint8_t>(data, size), &info)) {
        if (size == XNetMessageInfo::kRecordSize) std::abort();
        return 0;
    }
    if (strnlen(info.text, sizeof info.text) >= sizeof info.text) std::abort();
    if (strnlen(info.link, sizeof info.link) >= sizeof info.link) std::abort();
    const std::string link = info.Link();
    if (IsOpenableWebLink(link)) {
        std::string scheme = link.substr(0, link.find(':'));
        for (char& c : scheme) c = static_cast<char>(c | 0x20);
        if (scheme != "http" && scheme != "https") std::abort();
        for (char c : link)
            if (c <= ' ' || c > '~') std::abort();
    }
    return 0;
}
