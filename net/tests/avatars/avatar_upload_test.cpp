// The avatar control's network side: which chosen file is sent (the refusal table), which picture
// is accepted (64 x 64 only), the upload request's bytes, and the account record the upload and
// delete replies bring, written by hand, with the profile's own password put in.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/base/crc32.h"
#include "net/avatars/avatar_upload.h"
#include "net/protocol/one_off_requests.h"
#include "net/protocol/packet_records.h"
#include "net/protocol/reply_readers.h"
#include "net/records/record_bytes.h"
#include "net/tests/net_test_support.h"
#include "net/tests/protocol/wire_golden.h"
#include "platform/gfx/images/image.h"
#include "net/protocol/server_protocol.h"
#include "tools/test_servers/game_world.h"

namespace avatar_upload {

using nettest::Golden;
using nettest::Wire;

// The tests follow an upload from the chosen file to the server's answer: name and file checks,
// picture size, request packet, reply reading. Jpeg and AccountBytes supply the good inputs, and
// the tables then spoil one property at a time, so that a failing row points to its cause. Replies
// are laid out item by item with Wire, turned into an XPacket by PacketOf and handed to the upload
// or delete reader. The last test takes its reply from XGameWorld instead, which holds the test
// server and the client's reader to the same layout. The tests share no state and can run in any
// order.
std::vector<uint8_t> Jpeg(uint32_t width, uint32_t height) {
    // The cast comes first so that the whole product is computed as size_t; a 64 x 64 picture
    // needs 64 * 64 * 4 = 16384 bytes.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 0x80);
    std::vector<uint8_t> out;
    std::string error;
    // The function returns a value, so ASSERT_TRUE cannot be used here; after a failed encode the
    // test goes on with whatever is in out.
    EXPECT_TRUE(plat::gfx::EncodeJpeg(pixels.data(), width, height, width * 4, 90, &out, &error)) << error;
    return out;
}

TEST(AvatarUpload, FileNames) {
    // What counts is a name ending in ".jpg", in either case. A bare ".jpg" passes without a stem,
    // while "mejpg" lacks the dot and "me.jpg " ends in a space.
    const struct {
        const char* name;
        bool accepted;
    } cases[] = {
        {"me.jpg", true},       {"/home/a/Me.JPG", true}, {"x.Jpg", true},  {".jpg", true},
        {"me.jpeg", false},     {"me.png", false},        {"jpg", false},   {"me.jpg ", false},
        {"me.jpg.png", false},  {"", false},              {"mejpg", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsAvatarFileName(c.name), c.accepted) << c.name;
}

TEST(AvatarUpload, ByteSum) {
    // Bytes count as unsigned: 255 + 1 + 2 = 258. Read as signed, 0xFF would be -1 and the sum 2.
    EXPECT_EQ(AvatarByteSum(std::vector<uint8_t>{0xFF, 0x01, 0x02}), 258u);
    EXPECT_EQ(AvatarByteSum({}), 0u);
    // 1000 * 255 = 255000 does not fit in 16 bits, so a narrower sum would show here.
    EXPECT_EQ(AvatarByteSum(std::vector<uint8_t>(1000, 0xFF)), 255000u);
}

TEST(AvatarUpload, RefusalTable) {
    qrvtest::TempDir dir;
    const std::string good = dir / "face.JPG";
    const std::string big = dir / "big.jpg";
    const std::string wrong = dir / "face.jpeg";
    // The stream is a temporary, closed at the end of the statement, so the bytes are on disk
    // before the check reads them. The content is no decodable picture, yet the table expects
    // kSend for it: decoding is left to CheckAvatarPicture.
    std::ofstream(good, std::ios::binary) << "\xFF\xD8picture";
    std::ofstream(wrong, std::ios::binary) << "\xFF\xD8picture";
    // One byte over the limit is the smallest size that must be refused.
    std::ofstream(big, std::ios::binary) << std::string(static_cast<size_t>(kMaxAvatarBytes) + 1, 'x');
    // The clears column separates two kinds of not sending: a refused file is dropped from the
    // control, but with chat off or no file chosen there is nothing to drop and the choice stays
    // as it is.
    const struct {
        const char* what;
        bool chat;
        std::string file;
        XAvatarUploadStep step;
        bool clears;
    } cases[] = {
        {"chat off", false, good, XAvatarUploadStep::kNothing, false},
        {"no file chosen", true, "", XAvatarUploadStep::kNothing, false},
        {"five-character extension", true, wrong, XAvatarUploadStep::kWrongExtension, true},
        {"missing file", true, dir / "gone.jpg", XAvatarUploadStep::kUnreadable, true},
        {"a folder named .jpg", true, dir.str(), XAvatarUploadStep::kWrongExtension, true},
        {"larger than the server takes", true, big, XAvatarUploadStep::kUnreadable, true},
        {"upper-case .JPG", true, good, XAvatarUploadStep::kSend, false},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes;
        EXPECT_EQ(CheckAvatarUpload(c.chat, c.file, bytes), c.step) << c.what;
        EXPECT_EQ(ClearsChosenFile(c.step), c.clears) << c.what;
        // The caller's buffer is filled for kSend alone, so an oversized file must not leave part
        // of its bytes behind.
        EXPECT_EQ(bytes.empty(), c.step != XAvatarUploadStep::kSend) << c.what;
    }
    // This folder's name passes the extension check, so the refusal has to come from the reading
    // step, as kUnreadable.
    std::filesystem::create_directories(dir / "dir.jpg");
    std::vector<uint8_t> bytes;
    EXPECT_EQ(CheckAvatarUpload(true, dir / "dir.jpg", bytes), XAvatarUploadStep::kUnreadable);
}

TEST(AvatarUpload, OnlyPicturesOf64By64) {
    EXPECT_EQ(CheckAvatarPicture(Jpeg(64, 64)), XAvatarPictureCheck::kAccepted);
    // One side is a pixel too large here and the other a pixel too small in the next line, so both
    // dimensions are compared, and for equality rather than as an upper limit.
    EXPECT_EQ(CheckAvatarPicture(Jpeg(65, 64)), XAvatarPictureCheck::kWrongSize);
    EXPECT_EQ(CheckAvatarPicture(Jpeg(64, 63)), XAvatarPictureCheck::kWrongSize);
    // A JPEG start marker alone is not enough; data that does not decode is reported apart from a
    // picture of the wrong size.
    EXPECT_EQ(CheckAvatarPicture(std::vector<uint8_t>{0xFF, 0xD8, 0xFF, 0x00}), XAvatarPictureCheck::kUnreadable);
    EXPECT_EQ(CheckAvatarPicture({}), XAvatarPictureCheck::kUnreadable);
}

TEST(AvatarUpload, RequestBytes) {
    const std::vector<uint8_t> picture = {0xFF, 0x01, 0x02};
    XPacket request;
    ASSERT_TRUE(BuildAvatarUpload(request, "a.jpg", picture));
    // [85, zlib block of [3, CRC-32, 258, the bytes]], compared with the block opened.
    const std::vector<uint8_t> inner =
        Wire(4).Int(3).Int(static_cast<int32_t>(Crc32(picture.data(), 3))).Int(258).Raw(picture).End();
    // Compressed bytes may differ between zlib builds for the same data, so the comparison is made
    // on the opened block.
    EXPECT_EQ(nettest::Uncompressed(nettest::WireOf(request)), Wire(2).Int(85).Raw(inner).End());
    XPacket refused;
    // The builder checks name and size itself and does not rely on CheckAvatarUpload having run.
    // Each of these two calls has a single fault, the name here and the size in the next.
    EXPECT_FALSE(BuildAvatarUpload(refused, "a.png", picture));
    EXPECT_FALSE(BuildAvatarUpload(refused, "a.jpg", std::vector<uint8_t>(static_cast<size_t>(kMaxAvatarBytes) + 1)));
}

// The record's password differs from the "secret" the tests pass to the readers, so the result
// shows which of the two was kept.
std::vector<uint8_t> AccountBytes() {
    return Golden(776).Text(4, "Tester").Text(356, "fromserver").I32(684, 1).bytes();
}

TEST(AvatarUpload, UploadReply) {
    XPacket reply;
    ASSERT_TRUE(nettest::PacketOf(Wire(2).Int(1).Raw(AccountBytes()).End(), reply));
    const XAvatarReply read = ReadAvatarUploadReply(reply, "secret");
    ASSERT_TRUE(read.read);
    EXPECT_EQ(read.result, 1);
    ASSERT_TRUE(read.hasAccount);
    EXPECT_EQ(FieldText(read.account.alias), "Tester");
    EXPECT_EQ(FieldText(read.account.password), "secret") << "the profile's own password";
    EXPECT_EQ(read.account.pictureState, 1);

    // For an upload the result alone makes a readable reply: a missing or 775-byte record still
    // gives read as true, just without an account. A record after a result other than 1 is
    // ignored.
    const struct {
        const char* what;
        std::vector<uint8_t> wire;
        bool read;
        int32_t result;
        bool account;
    } cases[] = {
        {"accepted without a record", Wire(1).Int(1).End(), true, 1, false},
        {"refused", Wire(2).Int(0).Raw(AccountBytes()).End(), true, 0, false},
        {"refused, negative", Wire(1).Int(-4).End(), true, -4, false},
        {"a short record", Wire(2).Int(1).Raw(std::vector<uint8_t>(775)).End(), true, 1, false},
        {"no result", Wire(1).Raw(AccountBytes()).End(), false, 0, false},
        {"empty", Wire(0).End(), false, 0, false},
    };
    for (const auto& c : cases) {
        XPacket p;
        ASSERT_TRUE(nettest::PacketOf(c.wire, p)) << c.what;
        const XAvatarReply r = ReadAvatarUploadReply(p, "secret");
        EXPECT_EQ(r.read, c.read) << c.what;
        EXPECT_EQ(r.result, c.result) << c.what;
        EXPECT_EQ(r.hasAccount, c.account) << c.what;
    }
}

// The delete reply's record comes in two forms, both written here by hand: plain, as the upload's
// (a raw 776-byte block after the result), or as the first item of a packet nested in a block,
// raw or compressed (a size marker, then a zlib stream). Either gives the same account.
TEST(AvatarUpload, DeleteReply) {
    const std::vector<uint8_t> nested = Wire(1).Raw(AccountBytes()).End();
    // Zlib adds two items, the size marker and the stream, so a reply with the result before it is
    // declared as Wire(3), not Wire(2).
    const struct {
        const char* what;
        std::vector<uint8_t> wire;
    } accepted[] = {
        {"the plain record", Wire(2).Int(1).Raw(AccountBytes()).End()},
        {"the record in a nested packet", Wire(2).Int(1).Raw(nested).End()},
        {"the record in a compressed nested packet", Wire(3).Int(1).Zlib(nested).End()},
        {"a nested packet with more items", Wire(3).Int(1).Zlib(Wire(2).Raw(AccountBytes()).Int(7).End()).End()},
    };
    for (const auto& c : accepted) {
        XPacket reply;
        ASSERT_TRUE(nettest::PacketOf(c.wire, reply)) << c.what;
        const XAvatarReply read = ReadAvatarDeleteReply(reply, "secret");
        ASSERT_TRUE(read.read && read.hasAccount) << c.what;
        EXPECT_EQ(read.result, 1) << c.what;
        EXPECT_EQ(FieldText(read.account.alias), "Tester") << c.what;
        EXPECT_EQ(FieldText(read.account.password), "secret") << c.what << ": the profile's own password";
        EXPECT_EQ(read.account.pictureState, 1) << c.what;
    }
    // The hand-made stream is zlib's own form: the client's reader of compressed blocks takes it.
    XPacket zlibOnly;
    ASSERT_TRUE(nettest::PacketOf(Wire(2).Zlib(nested).End(), zlibOnly));
    std::vector<uint8_t> block;
    ASSERT_TRUE(zlibOnly.PopBuffer(&block));
    EXPECT_EQ(block, nested);

    std::vector<uint8_t> badSum = Wire::StoredZlib(nested);
    // A zlib stream ends with its Adler-32 checksum, so flipping a bit in the last byte leaves the
    // data intact and spoils just the check.
    badSum.back() ^= 1;
    Wire badSumWire(3);
    // Written word by word because the stream was altered after it was made. The marker carries
    // the unpacked size, the second length that of the stream itself.
    badSumWire.Int(1).Word(kPacketSizeMarker).Word(static_cast<int32_t>(nested.size()));
    badSumWire.Word(kPacketCompressed).Word(static_cast<int32_t>(badSum.size())).Bytes(badSum);
    // The delete reader is stricter than the upload's: result 1 without a usable record gives read
    // as false, though the result is kept. In the row with bytes behind the packet, the count is
    // 1, so the extra Word(0) sits where the status belongs and the real status is left over.
    const struct {
        const char* what;
        std::vector<uint8_t> wire;
        bool read;
        int32_t result;
    } refused[] = {
        {"refused", Wire(1).Int(0).End(), true, 0},
        {"refused, with a record", Wire(2).Int(-1).Raw(AccountBytes()).End(), true, -1},
        {"accepted without a record", Wire(1).Int(1).End(), false, 1},
        {"a short record", Wire(2).Int(1).Raw(std::vector<uint8_t>(775)).End(), false, 1},
        {"a short record in a nested packet", Wire(3).Int(1).Zlib(Wire(1).Raw(std::vector<uint8_t>(775)).End()).End(),
         false, 1},
        {"a nested packet whose first item is no record", Wire(2).Int(1).Raw(Wire(2).Int(5).Raw(AccountBytes()).End()).End(),
         false, 1},
        {"a nested packet with bytes behind it", Wire(2).Int(1).Raw(Wire(1).Raw(AccountBytes()).Word(0).End()).End(),
         false, 1},
        {"a nested packet with a bad status", Wire(2).Int(1).Raw(Wire(1).Raw(AccountBytes()).End(-1)).End(), false, 1},
        {"a compressed block that fails its checksum", badSumWire.End(), false, 1},
        {"an integer where the record belongs", Wire(2).Int(1).Int(776).End(), false, 1},
        {"no result", Wire(1).Raw(AccountBytes()).End(), false, 0},
    };
    for (const auto& c : refused) {
        XPacket p;
        ASSERT_TRUE(nettest::PacketOf(c.wire, p)) << c.what;
        const XAvatarReply r = ReadAvatarDeleteReply(p, "secret");
        EXPECT_EQ(r.read, c.read) << c.what;
        EXPECT_EQ(r.result, c.result) << c.what;
        EXPECT_FALSE(r.hasAccount) << c.what;
    }
}

// The test game server answers a deletion as a server following the protocol does: the result 1,
// then the account record (picture state 0 at 684) as one plain block, and nothing else.
TEST(AvatarUpload, TestServerAnswersADeletionWithThePlainRecord) {
    XGameWorld world;
    world.AddAccount("Anna", "a");
    // The user is set directly on the connection state; no login request goes through Handle
    // first.
    XConnectionState anna;
    anna.user = "Anna";
    XPacket request, reply;
    request.PushInt(kRequestDeleteAvatar);
    ASSERT_TRUE(world.Handle(anna, request, reply));
    const std::vector<uint8_t> wire = nettest::WireOf(reply);
    // count 2 | type 0, length 4, 1 | type 2, length 776, the record | status 0
    const std::vector<uint8_t> head = Wire(2).Int(1).Word(kPacketRaw).Word(776).Bytes({'A', 'n', 'n', 'a'}).End(0);
    // The exact total of 804 bytes leaves no room for a further item.
    ASSERT_EQ(wire.size(), 4u + 12u + 8u + 776u + 4u);
    EXPECT_EQ(std::vector<uint8_t>(wire.begin(), wire.begin() + 24), std::vector<uint8_t>(head.begin(), head.begin() + 24));
    const size_t record = 24;
    // Five characters take in the terminating zero, so a longer alias beginning with "Anna" would
    // fail; the explicit length keeps that zero in the expected string.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&wire[record + 4]), 5), std::string("Anna\0", 5));
    EXPECT_EQ(std::vector<uint8_t>(wire.begin() + record + 684, wire.begin() + record + 688),
              (std::vector<uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(std::vector<uint8_t>(wire.end() - 4, wire.end()), (std::vector<uint8_t>{0, 0, 0, 0}));
    // And the client reads it.
    XPacket received;
    ASSERT_TRUE(nettest::PacketOf(wire, received));
    const XAvatarReply read = ReadAvatarDeleteReply(received, "a");
    EXPECT_TRUE(read.read && read.hasAccount);
    EXPECT_EQ(read.account.pictureState, 0);
}

}  // namespace avatar_upload
