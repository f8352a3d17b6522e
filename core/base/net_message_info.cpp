/*
 * Fills a message's two text fields and decides whether its link may be opened. The fields come
 * either from terminated strings, where SetText's result can be handed to SetLink to read the
 * string behind it, or from one raw record. Reading a field back is bounded by its size, so it
 * stays inside the array even without a terminator.
 */
#include "core/base/net_message_info.h"

#include <cstring>

#include "core/base/user_data/log.h"
#include "platform/sys/launcher.h"

namespace {

const char* CopyNetField(char (&field)[XNetMessageInfo::kFieldSize], const char* source) {
    if (!source) return source;
    const size_t length = strnlen(source, XNetMessageInfo::kFieldSize);
    // strnlen gives 256 when it finds no zero, so 255 characters are the most that fit with the
    // terminator.
    if (length >= XNetMessageInfo::kFieldSize) return source;
    std::memcpy(field, source, length + 1);
    return source + length + 1;
}

std::string NetFieldText(const char (&field)[XNetMessageInfo::kFieldSize]) {
    return std::string(field, strnlen(field, XNetMessageInfo::kFieldSize));
}

bool StartsWithLower(const std::string& text, const char* prefix) {
    const size_t n = std::strlen(prefix);
    if (text.size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
        char c = text[i];
        // Only the text is lowered, so the prefix must be passed in lower case.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

const char* XNetMessageInfo::SetText(const char* source) {
    return CopyNetField(text, source);
}

const char* XNetMessageInfo::SetLink(const char* source) {
    return CopyNetField(link, source);
}

std::string XNetMessageInfo::Text() const {
    return NetFieldText(text);
}

std::string XNetMessageInfo::Link() const {
    return NetFieldText(link);
}

bool ReadNetMessageInfo(std::span<const uint8_t> bytes, XNetMessageInfo* out) {
    if (!out) return false;
    if (bytes.size() != XNetMessageInfo::kRecordSize) {
        LogError("net message record of %zu bytes refused (%zu expected)", bytes.size(),
                 XNetMessageInfo::kRecordSize);
        return false;
    }
    // The exact size test above keeps both copies inside the span; the link starts at byte 256.
    std::memcpy(out->text, bytes.data(), XNetMessageInfo::kFieldSize);
    std::memcpy(out->link, bytes.data() + XNetMessageInfo::kFieldSize, XNetMessageInfo::kFieldSize);
    // A field the server filled to its end has no terminator of its own.
    out->text[XNetMessageInfo::kFieldSize - 1] = '\0';
    out->link[XNetMessageInfo::kFieldSize - 1] = '\0';
    return true;
}

bool IsOpenableWebLink(const std::string& link) {
    return (StartsWithLower(link, "http://") || StartsWithLower(link, "https://")) &&
           plat::IsLaunchableAddress(link);
}
