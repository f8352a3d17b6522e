#pragma once
// The reply to the player information request (93): a compressed block holding a packet with the
// player's 776-byte account record and, when the server's confirmed picture differs from the one
// cached here, the picture's description, a word and the picture's bytes.
#include <cstdint>
#include <vector>

#include "core/base/streams/packet.h"
#include "net/records/net_account_record.h"

enum class XPlayerInfoUnpack {
    kOk,
    kStream,  // the block is missing or holds no whole packet
    kRecord,  // the packet holds no account record
};

struct XPlayerInfoReply {
    XNetAccountRecord account;
    // The server's picture differs from the cached one: the cached one is stale.
    bool pictureDiffers = false;
    // The description and its word were read; with a size above 0 the bytes follow.
    bool pictureRead = false;
    std::vector<uint8_t> picture;
};

// cached: a picture of the player is cached here, with its byte sum and CRC-32 (both count as 0
// without one). A picture that is announced but cut, or larger than the avatar limit, leaves
// pictureRead false: the dialog then shows none.
XPlayerInfoUnpack ReadPlayerInfoReply(XPacket& reply, bool cached, int32_t byteSum, uint32_t crc,
                                      XPlayerInfoReply* out);
