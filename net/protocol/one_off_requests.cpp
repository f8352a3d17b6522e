/*
 * Writes each request as its request code followed by its items in the order of the pushes.
 * Records, the picture and the nested packet go through the helpers of packet_records. The avatar
 * upload alone can refuse, and it does so before it touches the packet.
 */
#include "net/protocol/one_off_requests.h"

#include <cctype>

#include "core/base/crc32.h"
#include "net/protocol/packet_records.h"
#include "net/protocol/server_protocol.h"

void BuildPlayerInfoRequest(XPacket& packet, const std::string& alias, bool cached, int32_t byteSum,
                            uint32_t crc) {
    packet.PushInt(kRequestPlayerInfo);
    packet.PushText(alias.c_str());
    if (cached) {
        packet.PushInt(kAvatarWithPicture);
        packet.PushInt(byteSum);
        // The cast keeps the bit pattern: a CRC of 0xFFFFFFFF is pushed as -1.
        packet.PushInt(static_cast<int32_t>(crc));
    } else {
        packet.PushInt(0);
    }
}

bool BuildAvatarUploadRequest(XPacket& packet, const std::string& fileName,
                              std::span<const uint8_t> picture) {
    // Without this test a shorter name would make size() - 4 wrap to a huge start, and substr
    // would throw std::out_of_range.
    if (fileName.size() < 4) return false;
    std::string ending = fileName.substr(fileName.size() - 4);
    // "PHOTO.JPG" passes too. The inner cast is needed because std::tolower is undefined for
    // negative char values other than EOF.
    for (char& c : ending) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ending != ".jpg") return false;
    int32_t sum = 0;
    for (const uint8_t b : picture) sum += b;
    XPacket nested;
    nested.PushInt(static_cast<int32_t>(picture.size()));
    nested.PushInt(static_cast<int32_t>(Crc32(picture.data(), picture.size())));
    nested.PushInt(sum);
    PushBlock(nested, picture);
    packet.PushInt(kRequestUploadAvatar);
    PushNestedPacket(packet, nested, true);
    return true;
}

void BuildAvatarDeleteRequest(XPacket& packet) {
    packet.PushInt(kRequestDeleteAvatar);
}

void BuildProfileChangeRequest(XPacket& packet, const XNetAccountRecord& record) {
    packet.PushInt(kRequestChangeProfile);
    PushAccountRecord(packet, record);
}

void BuildSendMessageRequest(XPacket& packet, const XNetMessageRecord& message) {
    packet.PushInt(kRequestSendMessage);
    PushMessageRecord(packet, message);
}

void BuildDeleteAccountRequest(XPacket& packet) {
    packet.PushInt(kRequestDeleteAccount);
}
