// The registration and restore requests in their wire form, written by hand, and the registration
// reply's reader: acceptance, a refusal with its message block, and the replies it must refuse.
#include "net/protocol/registration_request.h"

#include <gtest/gtest.h>

#include <cstring>

#include "net/tests/net_test_support.h"
#include "net/tests/protocol/wire_golden.h"

namespace {

using nettest::Wire;

// The same form is sent twice: once full, once with the system info emptied and both trailing
// numbers 0. The count stays nine both times, so an empty text or a zero must still travel as an
// item of its own and never be left out, or the items behind it would move up.
TEST(RegistrationRequestTest, NineItemsInTheirOrder) {
    XRegistrationForm form;
    form.name = "Anna Berg";
    form.email = "anna@example.org";
    form.country = "Germany";
    form.alias = "Anna";
    form.password = "Secret1";
    form.systemInfo = "{OS: test}";
    form.emailNotify = 1;
    form.gender = 1;
    XPacket packet;
    BuildRegistrationRequest(packet, form);
    EXPECT_EQ(nettest::Uncompressed(nettest::WireOf(packet)), Wire(9)
                                                                  .Int(12)
                                                                  .Text("Anna Berg")
                                                                  .Text("anna@example.org")
                                                                  .Text("Germany")
                                                                  .Text("Anna")
                                                                  .Text("Secret1")
                                                                  .Text("{OS: test}")
                                                                  .Int(1)
                                                                  .Int(1)
                                                                  .End());
    // Just three fields change here; name, email, country, alias and password keep their values
    // from the first request.
    XPacket withoutInfo;
    form.systemInfo.clear();
    form.emailNotify = 0;
    form.gender = 0;
    BuildRegistrationRequest(withoutInfo, form);
    EXPECT_EQ(nettest::Uncompressed(nettest::WireOf(withoutInfo)),
              Wire(9).Int(12).Text("Anna Berg").Text("anna@example.org").Text("Germany").Text("Anna").Text("Secret1")
                  .Text("").Int(0).Int(0).End());
    // The restore request takes no form: its one number is the whole packet.
    XPacket restore;
    BuildRestoreRequest(restore);
    EXPECT_EQ(nettest::Uncompressed(nettest::WireOf(restore)), Wire(1).Int(56).End());
}

// Builds a message block of the given size: text at byte 0, link at byte 256, both ended by zeros.
// Bytes from 512 on stay 'x', so a 520-byte block ends in eight bytes of filler. Below 512 the
// whole block is 'x' and the texts are not written. The copies are not bounded: the text must stay
// under 256 bytes to keep its terminator and not run into the link.
std::vector<uint8_t> MessageBlock(size_t size, const std::string& text, const std::string& link) {
    std::vector<uint8_t> block(size, 'x');
    if (size >= 512) {
        std::memset(block.data(), 0, 512);
        std::memcpy(block.data(), text.data(), text.size());
        std::memcpy(block.data() + 256, link.data(), link.size());
    }
    return block;
}

// Of the block sizes 512, 519, 520 and 521 only 520 is read, so the size must match exactly. Items
// after an accepting 0 do no harm.
TEST(RegistrationRequestTest, RepliesReadAndRefused) {
    // The result and text of a row count only where read is true; the loop leaves a refused row
    // before comparing them.
    const struct {
        const char* what;
        std::vector<uint8_t> wire;
        bool read;
        int32_t result;
        const char* text;
    } cases[] = {
        {"accepted", Wire(1).Int(0).End(), true, 0, ""},
        {"accepted, more after it", Wire(2).Int(0).Text("x").End(), true, 0, ""},
        {"refused with its message", Wire(2).Int(3).Raw(MessageBlock(520, "Taken.", "http://example.org/")).End(),
         true, 3, "Taken."},
        {"a negative refusal", Wire(2).Int(-1).Raw(MessageBlock(520, "No.", "")).End(), true, -1, "No."},
        {"no result", Wire(0).End(), false, 0, ""},
        {"the result as text", Wire(1).Text("0").End(), false, 0, ""},
        {"a refusal without its block", Wire(1).Int(3).End(), false, 3, ""},
        {"a block one byte short", Wire(2).Int(3).Raw(MessageBlock(519, "Taken.", "")).End(), false, 3, ""},
        {"a block one byte long", Wire(2).Int(3).Raw(MessageBlock(521, "Taken.", "")).End(), false, 3, ""},
        {"the bare 512-byte record", Wire(2).Int(3).Raw(MessageBlock(512, "Taken.", "")).End(), false, 3, ""},
        {"a text in its place", Wire(2).Int(3).Text("Taken.").End(), false, 3, ""},
        {"fields without terminators", Wire(2).Int(3).Raw(std::vector<uint8_t>(520, 'A')).End(), true, 3,
         nullptr},
    };
    for (const auto& c : cases) {
        XPacket reply;
        ASSERT_TRUE(nettest::PacketOf(c.wire, reply)) << c.what;
        XRegistrationReply read;
        EXPECT_EQ(ReadRegistrationReply(reply, &read), c.read) << c.what;
        if (!c.read) continue;
        EXPECT_EQ(read.result, c.result) << c.what;
        // A null text marks the row whose block is 520 times 'A', with no terminator anywhere.
        if (c.text) {
            EXPECT_EQ(read.message.Text(), c.text) << c.what;
        } else {
            // The text field is 256 bytes and the link begins right behind it; one byte is kept
            // for the terminator, which leaves 255 characters.
            EXPECT_EQ(read.message.Text(), std::string(255, 'A')) << "cut inside its field: " << c.what;
        }
    }
}

}  // namespace
