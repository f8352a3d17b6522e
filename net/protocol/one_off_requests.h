#pragma once
// The one-off requests the lobby sends through a connection dialog, in their wire form.
#include <cstdint>
#include <span>
#include <string>

#include "core/base/streams/packet.h"
#include "net/records/message_record.h"
#include "net/records/net_account_record.h"

// [93][alias] then, for a picture cached here, [2][byte sum][CRC-32], else [0].
void BuildPlayerInfoRequest(XPacket& packet, const std::string& alias, bool cached, int32_t byteSum,
                            uint32_t crc);
// [85][compressed: size, CRC-32, byte sum, picture]; false for a file name not ending in ".jpg".
bool BuildAvatarUploadRequest(XPacket& packet, const std::string& fileName, std::span<const uint8_t> picture);
void BuildAvatarDeleteRequest(XPacket& packet);
void BuildProfileChangeRequest(XPacket& packet, const XNetAccountRecord& record);
void BuildSendMessageRequest(XPacket& packet, const XNetMessageRecord& message);
void BuildDeleteAccountRequest(XPacket& packet);
