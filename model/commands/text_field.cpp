/*
 * Reads, writes and cuts the texts that commands carry. Write and Read both go through Clip, so
 * either way a text ends at its first terminator or at 255 characters.
 */
#include "model/commands/text_field.h"

#include <cstring>
#include <vector>

#include "core/base/user_data/log.h"
#include "model/serial_io.h"

namespace cmdtext {

std::string Clip(const std::string& text) {
    std::string t = text.substr(0, text.find('\0'));
    if (t.size() > kCommandTextBytes - 1) t.resize(kCommandTextBytes - 1);
    return t;
}

bool Write(XStream& body, const std::string& text) {
    const std::string t = Clip(text);
    // The terminator is counted: "abc" is written as length 4 and four bytes.
    const int32_t n = static_cast<int32_t>(t.size()) + 1;
    return serial::WriteI32(body, n) && body.Write(t.c_str(), n) != 0;
}

bool Read(XStream& body, std::string& text) {
    text.clear();
    int32_t n = 0;
    if (!serial::ReadI32(body, n)) return false;
    const int64_t left = body.Remaining();
    // The length is checked before the buffer is allocated. A negative remainder sets no limit
    // here.
    if (n < 0 || (left >= 0 && n > left)) {
        LogError("Command text of %d bytes refused", n);
        return false;
    }
    std::vector<char> bytes(static_cast<size_t>(n));
    if (n > 0 && !body.Read(bytes.data(), n)) return false;
    text = Clip(std::string(bytes.begin(), bytes.end()));
    return true;
}

std::string FromField(const uint8_t* field) {
    // The scan stops at 255, so a field without a terminator still gives a bounded text.
    size_t n = 0;
    while (n < kCommandTextBytes - 1 && field[n] != 0) ++n;
    return std::string(reinterpret_cast<const char*>(field), n);
}

}  // namespace cmdtext
