#pragma once
// Small helpers the test game server's handlers share: fixed text fields, refusals, the picture
// checksums a client compares.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/crc32.h"
#include "core/base/streams/packet.h"
#include "net/protocol/packet_records.h"

namespace testworld {

template <size_t N>
void CopyText(char (&field)[N], const std::string& text) {
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

// The text of a fixed field, up to its first zero.
template <size_t N>
std::string FieldText(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

inline int32_t ByteSum(const std::vector<uint8_t>& bytes) {
    int32_t sum = 0;
    for (const uint8_t b : bytes) sum += b;
    return sum;
}

inline AVATAR_INFO DescribePicture(const std::string& alias, const std::vector<uint8_t>& picture) {
    AVATAR_INFO info;
    CopyText(info.alias, alias);
    info.size = static_cast<int32_t>(picture.size());
    info.byteSum = ByteSum(picture);
    info.crc = picture.empty() ? 0 : Crc32(picture.data(), picture.size());
    return info;
}

inline bool PopTextMax(XPacket& packet, std::string* out, size_t maxLength) {
    return packet.PopText(out) && out->size() <= maxLength;
}

// The reply becomes the server's error with that text; false, for the handler to return.
inline bool Refuse(XPacket& reply, const char* text) {
    reply.Clear();
    reply.PushText(text);
    reply.SetStatus(kPacketErrorReply);
    return false;
}

inline bool Malformed(XPacket& reply) { return Refuse(reply, "Malformed request."); }

}  // namespace testworld
