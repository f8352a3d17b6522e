// The player information reply read as the dialog reads it: the account, and the picture only when
// the server's confirmed one differs from the one cached here; a picture announced but cut, or too
// large, is left out; an unreadable block or a packet without the account is refused.
#include "net/protocol/player_info_reply.h"

#include <gtest/gtest.h>

#include <cstring>

#include "net/protocol/packet_records.h"
#include "net/protocol/reply_readers.h"
#include "net/protocol/server_protocol.h"

namespace {

// The defaults describe a complete reply with a picture of three bytes; each case overrides just
// what it needs. The announced size and the bytes really sent are separate fields, so that a case
// can make them disagree.
struct Parts {
    bool account = true;
    int32_t state = kAvatarWithPicture;
    int32_t sum = 258;
    uint32_t crc = 0xABCD;
    bool info = true;
    int32_t size = 3;
    int32_t bytesSent = 3;
};

// Builds the reply in the order the reader takes it apart: account, picture description, a number,
// picture bytes, all packed into one nested block.
void Reply(const Parts& p, XPacket& reply) {
    XPacket nested;
    if (p.account) {
        XNetAccountRecord account;
        std::strcpy(account.alias, "Bert");
        std::strcpy(account.email, "bert@example.org");
        account.pictureState = p.state;
        account.pictureByteSum = p.sum;
        account.pictureCrc = p.crc;
        PushAccountRecord(nested, account);
    }
    if (p.info) {
        AVATAR_INFO info;
        info.size = p.size;
        PushAvatarInfo(nested, info);
        nested.PushInt(2);
        // With nothing to send no block is pushed at all, which differs from pushing an empty one.
        if (p.bytesSent > 0) PushBlock(nested, std::vector<uint8_t>(static_cast<size_t>(p.bytesSent), 0x55));
    }
    PushNestedPacket(reply, nested, true);
}

TEST(PlayerInfoReplyTest, ThePictureOnlyWhenItDiffers) {
    // Whether the picture differs and whether it was read are separate answers. In the "cut" case
    // four bytes are announced and three arrive: the picture differs, is not read and leaves no
    // bytes, while the reply as a whole is still kOk. A size of 0 or -5 counts as an empty picture
    // that was read, whereas three announced bytes without a block count as not read. With the
    // description missing the picture still differs, since the account alone tells that.
    const struct {
        const char* what;
        Parts parts;
        bool cached;
        int32_t cachedSum;
        uint32_t cachedCrc;
        XPlayerInfoUnpack result;
        bool differs;
        bool read;
        size_t bytes;
    } cases[] = {
        {"nothing cached: sent", {}, false, 0, 0, XPlayerInfoUnpack::kOk, true, true, 3},
        {"the cached one matches", {.info = false}, true, 258, 0xABCD, XPlayerInfoUnpack::kOk, false, false, 0},
        {"another byte sum", {}, true, 259, 0xABCD, XPlayerInfoUnpack::kOk, true, true, 3},
        {"another CRC", {}, true, 258, 0xABCE, XPlayerInfoUnpack::kOk, true, true, 3},
        {"no confirmed picture", {.state = 1, .info = false}, true, 258, 0xABCD, XPlayerInfoUnpack::kOk, false,
         false, 0},
        {"an empty picture", {.size = 0, .bytesSent = 0}, false, 0, 0, XPlayerInfoUnpack::kOk, true, true, 0},
        {"announced, not sent", {.bytesSent = 0}, false, 0, 0, XPlayerInfoUnpack::kOk, true, false, 0},
        {"cut", {.size = 4, .bytesSent = 3}, false, 0, 0, XPlayerInfoUnpack::kOk, true, false, 0},
        {"above the limit", {.size = kMaxAvatarBytes + 1, .bytesSent = 3}, false, 0, 0, XPlayerInfoUnpack::kOk,
         true, false, 0},
        {"a negative size", {.size = -5, .bytesSent = 0}, false, 0, 0, XPlayerInfoUnpack::kOk, true, true, 0},
        {"description missing", {.info = false}, false, 0, 0, XPlayerInfoUnpack::kOk, true, false, 0},
        {"no account", {.account = false}, false, 0, 0, XPlayerInfoUnpack::kRecord, false, false, 0},
    };
    // Each round uses a new reply and a new result, so no picture bytes carry over from the case
    // before.
    for (const auto& c : cases) {
        XPacket reply;
        Reply(c.parts, reply);
        XPlayerInfoReply read;
        EXPECT_EQ(ReadPlayerInfoReply(reply, c.cached, c.cachedSum, c.cachedCrc, &read), c.result) << c.what;
        EXPECT_EQ(read.pictureDiffers, c.differs) << c.what;
        EXPECT_EQ(read.pictureRead, c.read) << c.what;
        EXPECT_EQ(read.picture.size(), c.bytes) << c.what;
        // The alias is compared only after a successful read; the case without an account has none
        // to compare.
        if (c.result == XPlayerInfoUnpack::kOk) {
            EXPECT_STREQ(read.account.alias, "Bert") << c.what;
        }
    }
    // Both packets lack a nested block, one by being empty and one by holding a text in its place.
    // They give kStream, while a readable block that lacks the account gives kRecord in the table
    // above.
    XPacket empty, text;
    text.PushText("not a block");
    XPlayerInfoReply read;
    EXPECT_EQ(ReadPlayerInfoReply(empty, false, 0, 0, &read), XPlayerInfoUnpack::kStream);
    EXPECT_EQ(ReadPlayerInfoReply(text, false, 0, 0, &read), XPlayerInfoUnpack::kStream);
}

}  // namespace
