// Command frames: golden bytes, the type table, versions and the round trip of every type.
#include <gtest/gtest.h>

#include <vector>

#include "core/base/memory_stream.h"
#include "core/tests/support/log_capture.h"
#include "model/commands/command_types.h"
#include "model/commands/scripted/alliance_cmd.h"
#include "model/commands/scripted/dumb_setup_cmd.h"
#include "model/commands/turns/end_phase_cmd.h"
#include "model/commands/turns/end_turn_cmd.h"
#include "model/commands/units/fire_cmd.h"
#include "model/commands/scripted/money_cmd.h"
#include "model/commands/units/move_cmd.h"
#include "model/commands/scripted/ponton_cmd.h"
#include "model/commands/scripted/reinforcement_cmd.h"
#include "model/commands/units/setup_cmd.h"
#include "model/commands/scripted/strip_countries_cmd.h"
#include "model/commands/turns/surrender_cmd.h"
#include "model/commands/turns/undo_cmd.h"
#include "model/game_data.h"
#include "model/history/history.h"
#include "model/tests/game_test_support.h"

using gametest::I32At;
using gametest::StreamBytes;

namespace {

// Returns the bytes a command writes, header included. A refused write fails the calling test
// here, since Write has to return 1.
std::vector<uint8_t> FrameOf(const XBasicCmd& c) {
    XMemoryStream out(256);
    EXPECT_EQ(c.Write(out), 1);
    return StreamBytes(out);
}

void PutI32(std::vector<uint8_t>& b, int32_t v) {
    // Low byte first, so 300 becomes 2C 01 00 00. The cast to unsigned makes the shift of a
    // negative value well defined: -1 gives four FF bytes.
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
}

// Builds the expected frame by hand, independent of the command writers: type, version and body
// length in bytes, then the fields. Three fields give a length of 12 and a frame of 24 bytes.
std::vector<uint8_t> Frame(int32_t type, int32_t version, const std::vector<int32_t>& fields) {
    std::vector<uint8_t> b;
    PutI32(b, type);
    PutI32(b, version);
    PutI32(b, static_cast<int32_t>(fields.size() * 4));
    for (int32_t f : fields) PutI32(b, f);
    return b;
}

// Body length of a new command of the type, as the frame table gives it (no path, no text).
int32_t BodyBytes(int32_t type) {
    // These lengths are kept by hand. A type added to cmdtype::kAll needs its case here as well,
    // or it ends at -1 and the round trip test stops on it.
    switch (type) {
        case 1:
        case 155:
            return 40;  // 28 and one path point
        case 2:
        case 5:
        case 21:
        case 34:
        case 36:
        case 145:
        case 148:
        case 152:
        case 154:
            return 12;
        case 3:
        case 146:
            return 28;
        case 6:
        case 147:
            return 24;
        case 9:
        case 16:
        case 32:
        case 153:
        case 188:
            return 8;
        case 14:
            return 16;
        case 15:
        case 17:
            return type == 15 ? 20 : 16;
        case 20:
            return 30;
        case 64:
        case 151:
        case 256:
            return 4;
        case 161:
        case 162:
            return 70;
        case 176:
            return 0;
        case 177:
            return 12;
        case 178:
            return 20;
        case 179:
            return 13;
        case 180:
            return 516;
    }
    return -1;
}

struct FrameTest : ::testing::Test {
    qrvtest::TempDir dir;
    qrvtest::LogCapture log{dir.str()};
    XGameData game;
};

}  // namespace

TEST_F(FrameTest, GoldenFrames) {
    EXPECT_EQ(FrameOf(XCmdStripCountries()), Frame(176, 6, {}));
    // With no fields the frame is just the three header words, 3 x 4 = 12 bytes.
    EXPECT_EQ(FrameOf(XCmdStripCountries()).size(), 12u);
    EXPECT_EQ(FrameOf(XEndTurnCmd(2)), Frame(64, 6, {2}));
    EXPECT_EQ(FrameOf(XEndPhaseCmd(2, 5, 1)), Frame(34, 6, {2, 5, 1}));
    EXPECT_EQ(FrameOf(XMoneyCmd(12, 6, -300)), Frame(148, 6, {12, 6, -300}));
    EXPECT_EQ(FrameOf(XAllianceCmd(40, 3)), Frame(153, 6, {40, 3}));
    EXPECT_EQ(FrameOf(XSurrenderCmd(1)), Frame(151, 6, {1}));
}

TEST_F(FrameTest, GoldenFramesOfUnitCommands) {
    XMoveCmd move(5, {1, 1}, {3, 1});
    move.SetPath({{2, 2, 10}, {3, 1, 20}}, 20);
    // The body is the unit, both end hexes, the path cost 20 and the point count 2, then x, y and
    // cost of each point: 13 words, or 28 + 2 x 12 = 52 bytes.
    EXPECT_EQ(FrameOf(move), Frame(1, 6, {5, 1, 1, 3, 1, 20, 2, 2, 2, 10, 3, 1, 20}));
    EXPECT_EQ(FrameOf(XFireCmd(5, 9)), Frame(2, 6, {5, 9, -1}));
    EXPECT_EQ(FrameOf(XFire2Cmd(5, 9, 1)), Frame(152, 6, {5, 9, 1}));
    // The frame's order is not the constructor's: country 3 comes first, type 1 third and the last
    // argument, 5, fourth.
    EXPECT_EQ(FrameOf(XSetupCmd(1, 3, 4, 6, 5)), Frame(3, 6, {3, 0, 1, 5, 4, 6, -1}));
    EXPECT_EQ(FrameOf(XDumbSetupCmd(0, 3, 2, 2, -1, 12)), Frame(147, 6, {3, 12, 0, 2, 2, -1}));
    EXPECT_EQ(FrameOf(XReinforcementCmd(6, 8)), Frame(145, 6, {6, 8, 0}));
    EXPECT_EQ(FrameOf(XPontonCmd(500, {2, 6}, {6, 6}, {8, 6})), Frame(146, 6, {500, 2, 6, 6, 6, 8, 6}));
    EXPECT_EQ(FrameOf(XCmdUndo(3, 1)), Frame(188, 6, {3, 1}));
}

TEST_F(FrameTest, BaseCommandHasNoFrameAndAScriptComment) {
    XBasicCmd base(148, 6);
    XMemoryStream out(64);
    // The base class refuses to write a frame and leaves the stream empty, so the same stream can
    // take the script text below and hold nothing else.
    EXPECT_EQ(base.Write(out), 0);
    EXPECT_EQ(out.Size(), 0);
    XMoneyCmd money;
    EXPECT_EQ(money.ToScript(out), 1);
    const std::vector<uint8_t> b = StreamBytes(out);
    EXPECT_EQ(std::string(b.begin(), b.end()),
              "\r\n--Command 148 doesn't have the appropriate script command\r\n");
}

TEST_F(FrameTest, WritersRefuseOversizeBodies) {
    // The 2001 bytes go straight to WriteFramed, which tests the limit apart from any command's
    // own fields.
    std::vector<uint8_t> bytes(2001, 'a');
    XMemoryStream out(256);
    XMemoryStream tooLong(4096);
    tooLong.Write(bytes.data(), 2001);
    EXPECT_EQ(XEndTurnCmd(1).WriteFramed(out, tooLong), 0);
    EXPECT_EQ(out.Size(), 0);
    // A move's path makes the longest bodies: 28 bytes and 12 per point.
    XMoveCmd move(5, {0, 0}, {2, 0});
    move.SetPath(std::vector<XPathPoint>(164, XPathPoint{2, 0, 10}), 10);
    EXPECT_EQ(move.Write(out), 1) << "28 + 164 x 12 = 1996 bytes";
    const int32_t written = out.Size();
    // One more point makes 28 + 165 x 12 = 2008 bytes, which is refused. The stream still holds
    // the accepted frame, so an unchanged size shows that not even a header was written.
    move.SetPath(std::vector<XPathPoint>(165, XPathPoint{2, 0, 10}), 10);
    EXPECT_EQ(move.Write(out), 0);
    EXPECT_EQ(out.Size(), written) << "nothing of the refused frame is written";
}

// Every accepted id reads a frame of its table length and writes the same bytes back (161 as 162),
// keeping the frame's version; so no command forgets or adds a field.
TEST_F(FrameTest, EveryTypeRoundTripsByteForByte) {
    for (int32_t type : cmdtype::kAll) {
        SCOPED_TRACE(type);
        const int32_t size = BodyBytes(type);
        ASSERT_GE(size, 0);
        std::vector<uint8_t> in;
        PutI32(in, type);
        // Version 5 differs from the 6 that new commands carry, so a command that writes its own
        // default instead of the version it read is caught.
        PutI32(in, 5);
        PutI32(in, size);
        // Neighbouring bytes differ by 7, so a field that is dropped, swapped or read at the wrong
        // width changes the bytes written back.
        for (int32_t i = 0; i < size; ++i) in.push_back(static_cast<uint8_t>(i * 7 + type));
        // Message texts: a length word (2), then "x" and its terminator.
        const bool message = type == 20 || type == 161 || type == 162;
        if (type == 1 || type == 155) {
            // A path of one point: the count word, then 12 bytes.
            in.resize(in.size() - 16);
            PutI32(in, 1);
            PutI32(in, 3);
            PutI32(in, 5);
            PutI32(in, 9);
        }
        if (message) {
            // The text takes the last 6 bytes of the body: 4 for its length and 2 for the
            // characters. Cutting 6 and adding 6 keeps the header's length right.
            const size_t at = in.size() - 6;
            in.resize(at);
            PutI32(in, 2);
            in.push_back('x');
            in.push_back(0);
        }
        XMemoryStream stream(4096);
        gametest::PutBytes(stream, in);
        XHistory history(game);
        ASSERT_TRUE(history.Read(stream, false));
        ASSERT_EQ(history.Count(), 1);
        const XBasicCmd& c = *history.Commands().front();
        EXPECT_EQ(c.GetVersion(), 5);
        EXPECT_EQ(c.GetOwner(), &game);
        std::vector<uint8_t> expected = in;
        // The type is stored low byte first, so changing byte 0 turns 161 into 162 and leaves the
        // other three at zero.
        if (type == 161) expected[0] = 162;
        EXPECT_EQ(FrameOf(c), expected);
        // A clone keeps the fields and the version but belongs to no game, so it needs SetOwner
        // before it is used on one.
        auto clone = c.Clone();
        EXPECT_EQ(clone->GetOwner(), nullptr);
        EXPECT_EQ(FrameOf(*clone), expected);
    }
}

TEST_F(FrameTest, FieldsOfIntCommandsSurviveTheRoundTrip) {
    XHistory out(game);
    out.Append(std::make_unique<XEndPhaseCmd>(4, 5, 2));
    out.Append(std::make_unique<XMoneyCmd>(7, 3, 99));
    out.Append(std::make_unique<XAllianceCmd>(9, 8));
    out.Append(std::make_unique<XEndTurnCmd>(2));
    XMemoryStream s(1024);
    out.Write(s);
    // Goes back to the first frame, so that the second history reads what the first one wrote.
    s.Seek(0, 0);
    XHistory in(game);
    ASSERT_TRUE(in.Read(s, false));
    ASSERT_EQ(in.Count(), 4);
    auto it = in.Commands().begin();
    // The cast to a reference throws if the reader made another class for the type, so the class
    // is tested along with the fields and the order.
    EXPECT_EQ(dynamic_cast<XEndPhaseCmd&>(**it++).Fields(), (std::array<int32_t, 3>{4, 5, 2}));
    EXPECT_EQ(dynamic_cast<XMoneyCmd&>(**it++).Fields(), (std::array<int32_t, 3>{7, 3, 99}));
    EXPECT_EQ(dynamic_cast<XAllianceCmd&>(**it++).Fields(), (std::array<int32_t, 2>{9, 8}));
    EXPECT_EQ(dynamic_cast<XEndTurnCmd&>(**it++).Side(), 2);
    EXPECT_EQ(in.GetCurrent(), in.Commands().front().get()) << "read commands are pending";
}
