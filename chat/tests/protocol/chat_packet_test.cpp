/*
 * Checks the chat packet's wire form in both directions: a command, four arguments and a payload,
 * each led by a four-byte length. The expected bytes come from Body, not from the packet's own
 * writer, so a mistake shared by writing and parsing would still show. One group of tests compares
 * Body() output with such bytes, another feeds damaged or odd bodies to Parse and looks at what is
 * left in the fields. The rest pins the payload's stream position, which copying, parsing and
 * serialising treat differently.
 */
#include "chat/protocol/chat_packet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Body bytes written by hand: length words and texts.
class Body {
public:
    // Writes the lowest byte first. The cast to unsigned keeps the shifts well defined for
    // negative values: -3 becomes FD FF FF FF.
    Body& Word(int32_t v) {
        const uint32_t u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(u >> (8 * i)));
        return *this;
    }
    Body& Bytes(const std::string& s) {
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    // The length is taken from the text itself, so it is right by construction. A body whose
    // length disagrees with its bytes has to be built from Word and Bytes separately.
    Body& Field(const std::string& s) { return Word(static_cast<int32_t>(s.size())).Bytes(s); }
    std::vector<uint8_t> bytes;
};

// Rewinds before reading, so the result is the whole payload wherever its position stood. This
// moves the position, so a test that checks it must do so before calling.
std::string PayloadText(XChatPacket& p) {
    std::string out(static_cast<size_t>(p.Payload().Size()), '\0');
    p.Payload().Seek(0, 0);
    if (!out.empty()) p.Payload().Read(out.data(), static_cast<int32_t>(out.size()));
    return out;
}

// Four length bytes and the five of "/LIST" make 9, and five empty parts of four bytes each bring
// it to 29. Empty parts are written as a zero word, not left out.
TEST(ChatPacketTest, ListIsATwentyNineByteBody) {
    XChatPacket list("/LIST");
    const std::vector<uint8_t> expected =
        Body().Word(5).Bytes("/LIST").Word(0).Word(0).Word(0).Word(0).Word(0).bytes;
    EXPECT_EQ(list.Body(), expected);
    EXPECT_EQ(expected.size(), 29u);
}

TEST(ChatPacketTest, EveryFieldAndThePayloadGoInOrder) {
    XMemoryStream source;
    // Writing leaves the source's position at its end, yet the packet must still carry all seven
    // bytes.
    source.Write("PAYLOAD", 7);
    XChatPacket p("/SHOW_MSG", "chan", "", "hello", "2026-12-15 20:00:00", &source);
    const auto expected = Body()
                              .Field("/SHOW_MSG")
                              .Field("chan")
                              .Word(0)
                              .Field("hello")
                              .Field("2026-12-15 20:00:00")
                              .Field("PAYLOAD")
                              .bytes;
    EXPECT_EQ(p.Body(), expected);
    XChatPacket back;
    ASSERT_TRUE(back.Parse(expected));
    EXPECT_EQ(back.Command(), "/SHOW_MSG");
    EXPECT_EQ(back.Arg(1), "chan");
    EXPECT_EQ(back.Arg(2), "");
    EXPECT_EQ(back.Arg(3), "hello");
    EXPECT_EQ(back.Arg(4), "2026-12-15 20:00:00");
    // Checked before PayloadText, which would move it: a parsed payload is ready to be read from
    // its start.
    EXPECT_EQ(back.Payload().Position(), 0);
    EXPECT_EQ(PayloadText(back), "PAYLOAD");
}

struct ParseCase {
    const char* name;
    std::vector<uint8_t> body;
    // Needs five entries, since the loop below indexes 0 to 4 without a check.
    std::vector<std::string> fields;  // command, arguments 1..4
    std::string payload;
};

TEST(ChatPacketTest, ReceivedBodiesTable) {
    // The explicit count keeps the bytes after the NUL; from the literal alone the string would
    // end at "ab".
    const std::string nul("ab\0cd", 5);
    // A length that runs past the end leaves its own field and the later ones empty, while earlier
    // fields stay: with 50 claimed and 5 bytes there, "/CMD" and "one" survive. A payload that
    // claims 100 with 40 left is dropped whole, not shortened. A negative length counts as an
    // empty field, and parsing goes on right after its word.
    const ParseCase cases[] = {
        {"24 zero bytes", std::vector<uint8_t>(24, 0), {"", "", "", "", ""}, ""},
        {"command of 10 with 6 bytes", Body().Word(10).Bytes("/ABCDE").bytes, {"", "", "", "", ""}, ""},
        {"argument 2 runs past the end",
         Body().Field("/CMD").Field("one").Word(50).Bytes("short").bytes,
         {"/CMD", "one", "", "", ""},
         ""},
        {"a NUL cuts the value, the next field follows all bytes",
         Body().Field("/CMD").Word(5).Bytes(nul).Field("next").Word(0).Word(0).Word(0).bytes,
         {"/CMD", "ab", "next", "", ""},
         ""},
        {"a negative length is one word",
         Body().Field("/CMD").Word(-3).Field("after").Word(0).Word(0).Word(0).bytes,
         {"/CMD", "", "after", "", ""},
         ""},
        {"payload of 100 with 40 left",
         Body()
             .Field("/CMD")
             .Field("a")
             .Field("b")
             .Field("c")
             .Field("d")
             .Word(100)
             .Bytes(std::string(40, 'x'))
             .bytes,
         {"/CMD", "a", "b", "c", "d"},
         ""},
        {"negative payload length",
         Body().Field("/CMD").Word(0).Word(0).Word(0).Word(0).Word(-1).Bytes("zz").bytes,
         {"/CMD", "", "", "", ""},
         ""},
        {"bytes after the payload are ignored",
         Body().Field("/CMD").Word(0).Word(0).Word(0).Word(0).Field("pay").Bytes("trailing").bytes,
         {"/CMD", "", "", "", ""},
         "pay"},
        {"no payload word at all",
         Body().Field("/CMD").Word(0).Word(0).Word(0).Word(0).bytes,
         {"/CMD", "", "", "", ""},
         ""},
        {"one byte", {7}, {"", "", "", "", ""}, ""},
        {"three bytes", {1, 0, 0}, {"", "", "", "", ""}, ""},
        {"huge command length", Body().Word(0x7fffffff).Bytes("/CMD").bytes, {"", "", "", "", ""}, ""},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with every text field filled, so an expected empty field proves that Parse clears
        // old values and does not merely skip them.
        XChatPacket p("/OLD", "old", "old", "old", "old");
        // The body is copied to an exact-size buffer, so that a read past its end is caught.
        std::vector<uint8_t> exact(c.body);
        // Parse succeeds even for cut bodies; the damage shows only in the empty fields.
        ASSERT_TRUE(p.Parse(exact));
        EXPECT_EQ(p.Command(), c.fields[0]);
        for (int i = 1; i <= 4; ++i)
            EXPECT_EQ(p.Arg(i), c.fields[static_cast<size_t>(i)]) << "argument " << i;
        EXPECT_EQ(PayloadText(p), c.payload);
    }
}

// Null data with a length and valid data with length zero are both refused, whereas a single byte
// is enough for success in the table above.
TEST(ChatPacketTest, OnlyAnEmptyBodyFails) {
    XChatPacket p;
    EXPECT_FALSE(p.Parse(nullptr, 10));
    const uint8_t one = 0;
    EXPECT_FALSE(p.Parse(&one, 0));
}

TEST(ChatPacketTest, PayloadPositions) {
    XMemoryStream source;
    source.Write("0123456789", 10);
    // The packet takes over the whole source, 10 bytes, and also its position 7, and taking it
    // does not disturb the source. CopyFrom keeps the position in the same way.
    source.Seek(7, 0);
    XChatPacket p("/X", nullptr, nullptr, nullptr, nullptr, &source);
    EXPECT_EQ(p.Payload().Position(), 7);
    EXPECT_EQ(source.Position(), 7);
    EXPECT_EQ(p.Payload().Size(), 10);

    XChatPacket copy;
    copy.CopyFrom(p);
    EXPECT_EQ(copy.Payload().Position(), 7);
    EXPECT_EQ(p.Payload().Position(), 7);
    EXPECT_EQ(copy.Command(), "/X");

    // Six length words make 24 bytes, "/X" adds 2 and the payload 10, so the payload is written
    // whole although its position was 7.
    EXPECT_EQ(p.Body().size(), 24u + 2 + 10);
    EXPECT_EQ(p.Payload().Position(), 10);  // serialising leaves the payload at its end
}

TEST(ChatPacketTest, SerializeNeedsBothOutPointers) {
    XChatPacket p("/LIST");
    std::unique_ptr<uint8_t[]> buffer;
    int32_t size = -1;
    EXPECT_FALSE(p.Serialize(nullptr, &size));
    EXPECT_FALSE(p.Serialize(&buffer, nullptr));
    // A refused call must not touch the size, so the starting value -1 is still there.
    EXPECT_EQ(size, -1);
    ASSERT_TRUE(p.Serialize(&buffer, &size));
    EXPECT_EQ(size, 29);
}

}  // namespace
