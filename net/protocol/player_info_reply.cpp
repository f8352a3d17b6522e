/*
 * Unpacks the reply in steps: the nested packet, the account record, then the picture if it
 * differs from the cached one. Only the first two steps can give an error; a picture that fails
 * still ends in kOk, with the account filled and pictureRead false.
 */
#include "net/protocol/player_info_reply.h"

#include "core/base/user_data/log.h"
#include "net/protocol/packet_records.h"
#include "net/protocol/reply_readers.h"
#include "net/protocol/server_protocol.h"

XPlayerInfoUnpack ReadPlayerInfoReply(XPacket& reply, bool cached, int32_t byteSum, uint32_t crc,
                                      XPlayerInfoReply* out) {
    *out = XPlayerInfoReply();
    XPacket nested;
    if (!PopNestedPacket(reply, nested)) return XPlayerInfoUnpack::kStream;
    if (!PopAccountRecord(nested, out->account)) return XPlayerInfoUnpack::kRecord;
    const int32_t localSum = cached ? byteSum : 0;
    const uint32_t localCrc = cached ? crc : 0;
    out->pictureDiffers = out->account.pictureState == kAvatarWithPicture &&
                          (out->account.pictureByteSum != localSum || out->account.pictureCrc != localCrc);
    if (!out->pictureDiffers) return XPlayerInfoUnpack::kOk;
    AVATAR_INFO info;
    int32_t unused = 0;
    // The word's value is not used, but it has to be popped to reach the picture's bytes behind
    // it.
    if (!PopAvatarInfo(nested, info) || !nested.PopInt(&unused)) return XPlayerInfoUnpack::kOk;
    if (info.size > kMaxAvatarBytes) {
        LogWarning("player information: a picture of %d bytes is refused", info.size);
        return XPlayerInfoUnpack::kOk;
    }
    if (info.size > 0 && !PopExactRaw(nested, static_cast<size_t>(info.size), out->picture)) {
        // PopExactRaw has already sized the vector, so a failed pop would otherwise leave bytes
        // that look like a picture.
        out->picture.clear();
        return XPlayerInfoUnpack::kOk;
    }
    out->pictureRead = true;
    return XPlayerInfoUnpack::kOk;
}
