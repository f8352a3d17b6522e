// Scenario-editing, message and undo commands: their effects, refusals of bad fields from frames,
// and the requests they hand to the in-game screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/base/memory_stream.h"
#include "core/tests/support/log_capture.h"
#include "model/commands/command_screen.h"
#include "model/commands/scripted/capital_cmd.h"
#include "model/commands/scripted/change_cap_color_cmd.h"
#include "model/commands/turns/message_cmd.h"
#include "model/commands/scripted/region_cmds.h"
#include "model/commands/scripted/restrict_purchase_cmd.h"
#include "model/commands/scripted/set_unit_name_cmd.h"
#include "model/commands/turns/undo_cmd.h"
#include "model/event_regions.h"
#include "model/game_data.h"
#include "model/history/history.h"
#include "model/tests/game_test_support.h"

namespace {

// Records undo requests as three numbers: 1 for a unit, 2 for a shot and 3 for a phase, then the
// id or value, then the weapon. Where there is no weapon, the last number is -1 for a unit and 0
// for a phase. The flags are dropped, so these tests can't tell a shown undo from a hidden one.
struct RecordingScreen : XCommandScreen {
    RecordingScreen() { SetCommandScreen(this); }
    ~RecordingScreen() override { SetCommandScreen(nullptr); }
    // Until shown is set, this is false for any game; the fixture sets it in its constructor.
    bool ShowsGame(const XGameData& g) const override { return &g == shown; }
    bool IsReplaying() const override { return false; }
    void PostScriptEvent(const XScriptEvent& e) override { events.push_back(e); }
    void UndoUnit(int32_t unit, bool, bool) override { calls.push_back({1, unit, -1}); }
    void UndoFire(int32_t unit, int32_t weapon, bool) override { calls.push_back({2, unit, weapon}); }
    void RewindPhase(int32_t value, int32_t, bool) override { calls.push_back({3, value, 0}); }
    void RemoveFireMarkers() override {}
    const XGameData* shown = nullptr;
    std::vector<XScriptEvent> events;
    std::vector<std::array<int32_t, 3>> calls;
};

void PutField32(std::vector<uint8_t>& b, int32_t v) {
    // Writes the lowest byte first. The cast to unsigned makes the shift well defined for negative
    // values: -5 becomes FB FF FF FF.
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
}

struct EditingTest : ::testing::Test {
    EditingTest() {
        gametest::InstallUnitTypes();
        gametest::SetUpBoard(game, 8, 8, 1);
        country = gametest::AddCountry(game, 3, 0, 0, 3, 3, {1, 1});
        screen.shown = &game;
        // The regions are global and outlive a test, so leftovers from an earlier one would upset
        // the counts.
        gEventRegions.clear();
    }
    // Reads one frame of the type with the body into a fresh history; the command read.
    XBasicCmd* ReadFrame(int32_t type, int32_t version, const std::vector<uint8_t>& body) {
        std::vector<uint8_t> b;
        PutField32(b, type);
        PutField32(b, version);
        // The frame's body size is the real one. A test that wants a wrong length puts it inside
        // the body, so the frame itself is still read.
        PutField32(b, static_cast<int32_t>(body.size()));
        b.insert(b.end(), body.begin(), body.end());
        XMemoryStream s(4096);
        gametest::PutBytes(s, b);
        // Destroys the command read by the previous call, so a pointer from that call must not be
        // used again.
        history.Clear();
        history.Read(s, false);
        // The history keeps ownership of the returned command. Null means that no command was
        // taken from the frame.
        return history.Count() ? history.Commands().front().get() : nullptr;
    }
    qrvtest::TempDir dir;
    qrvtest::LogCapture log{dir.str()};
    XGameData game;
    // Separate from the game's main history, so clearing it doesn't touch commands applied there.
    // It refers to game and has to be declared after it.
    XHistory history{game};
    RecordingScreen screen;
    XCountry* country = nullptr;
};

}  // namespace

TEST_F(EditingTest, ChangeCapColorOfAMissingCountryChangesNothing) {
    XHistory& h = game.GetMainHistory();
    // The refused command leaves no event behind, so the single event counted below belongs to the
    // second command.
    EXPECT_EQ(h.AddAndApply(std::make_unique<XChangeCapColorCmd>(9, 2), false), 0);
    EXPECT_TRUE(screen.events.empty());
    EXPECT_EQ(h.AddAndApply(std::make_unique<XChangeCapColorCmd>(3, 2), true), 1);
    EXPECT_EQ(country->capitalOwnerSide, 2);
    ASSERT_EQ(screen.events.size(), 1u);
    EXPECT_EQ(screen.events[0].kind, kScriptEventControlChanged);
    EXPECT_EQ(screen.events[0].id, 3);
    EXPECT_EQ(screen.events[0].show, 1);
}

TEST_F(EditingTest, RestrictPurchaseOutOfRangeCannotBeMade) {
    // Each pair has one field out of range: types 100, -1 and 1 << 30, or countries 255 and -1.
    // Type 5 with country 3 is accepted further down.
    struct Case {
        int32_t type, country;
    } refused[] = {{100, 0}, {-1, 0}, {5, 255}, {5, -1}, {1 << 30, 1}};
    for (const Case& c : refused) {
        XCmdRestrictPurchase cmd(0, 1, c.type, c.country);
        EXPECT_EQ(cmd.CanBeMade(), 0) << c.type << " " << c.country;
        // The history takes ownership of what it is given, so it gets a clone and cmd stays
        // usable. The refusal has to hold here too, not just in CanBeMade.
        EXPECT_EQ(game.GetMainHistory().AddAndApply(cmd.Clone(), false), 0);
    }
    EXPECT_EQ(game.GetMainHistory().AddAndApply(std::make_unique<XCmdRestrictPurchase>(0, 0, 5, 3), false),
              1);
    const auto& stored = static_cast<const XCmdRestrictPurchase&>(*game.GetMainHistory().GetPrevious());
    EXPECT_EQ(stored.Side(), game.GetLocalSide()) << "side 0 is resolved and stored for later writes";
    EXPECT_FALSE(game.IsPurchaseAllowed(1, 5, 3)) << "row 1 is the local side's";
}

TEST_F(EditingTest, CapitalKeepsWhatIsMinusOne) {
    country->capitalModel = 417;
    // Built with the country alone, so the other fields keep their defaults and applying it must
    // leave the model at 417 and the position at (1, 1).
    XCmdCapital keep(3);
    keep.SetOwner(&game);
    EXPECT_EQ(keep.Apply(false), 1);
    EXPECT_EQ(country->capitalModel, 417);
    EXPECT_EQ(country->capital, (XPOS{1, 1}));
    // The last argument is the opposite of the field it sets: 0 gives airportClosed 1.
    XCmdCapital change(3, 2, 2, 148, 0);
    change.SetOwner(&game);
    change.Apply(false);
    EXPECT_EQ(country->capital, (XPOS{2, 2}));
    EXPECT_EQ(country->capitalModel, 148);
    EXPECT_EQ(country->airportClosed, 1);
    XCmdCapital missing(4);
    missing.SetOwner(&game);
    EXPECT_EQ(missing.Apply(false), 0);
}

TEST_F(EditingTest, MessageTextLengthsFromFrames) {
    // Six zero camera floats, 24 bytes, stand before the text length.
    std::vector<uint8_t> body(24, 0);
    PutField32(body, -5);
    // The cast gives null both for a command of another class and for no command, so the ASSERT
    // covers both.
    auto* bad = dynamic_cast<XMessageCmd*>(ReadFrame(20, 6, body));
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(bad->Text(), "") << "a negative length is refused";

    std::vector<uint8_t> longBody(24, 0);
    // All 600 bytes are present in the body, so this length is honest and just too long for the
    // field: 255 characters and a terminator remain.
    PutField32(longBody, 600);
    longBody.insert(longBody.end(), 600, 'q');
    auto* cut = dynamic_cast<XMessageCmd*>(ReadFrame(20, 6, longBody));
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->Text(), std::string(255, 'q')) << "cut to the 256-byte field";

    // This message type has 64 bytes before its length. The length claims 100 bytes where 10
    // follow, and the text is left empty instead of being cut to those 10.
    std::vector<uint8_t> overrun(64, 0);
    PutField32(overrun, 100);
    overrun.insert(overrun.end(), 10, 'z');
    auto* over = dynamic_cast<XMessageCmd2*>(ReadFrame(161, 6, overrun));
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->Text(), "") << "a length past the body is refused";
    // The frame was read as type 161, but the command reports 162.
    EXPECT_EQ(over->GetTypeId(), 162);
}

// The frame of a command as it writes it: type, version, body size and body.
std::vector<uint8_t> EditFrameOf(const XBasicCmd& c) {
    XMemoryStream out(1024);
    EXPECT_EQ(c.Write(out), 1);
    // The size is taken before rewinding; the stream has to go back to its start so that the read
    // begins at the header.
    std::vector<uint8_t> bytes(static_cast<size_t>(out.Size()));
    out.Seek(0, 0);
    out.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

// Name and icon fields from a peer are terminated on reading (cut to 255 characters), so neither
// the game nor what the command writes on to saves and the opponent holds an unterminated field.
// A terminated field keeps the bytes behind its terminator.
TEST_F(EditingTest, UnitNameFieldWithoutTerminatorIsCut) {
    gametest::AddUnit(game, 0, 5, {2, 2});
    std::vector<uint8_t> name(256, 'n');
    std::vector<uint8_t> icon = {'i', 'c', 0};
    // Fills the field behind the terminator with 'z', so that a writer that cleared those bytes
    // would be noticed.
    icon.resize(256, 'z');
    // The unterminated field is tried as the name, as the icon and as both, so a fix-up that
    // handled just one of the two would fail.
    const struct {
        std::vector<uint8_t> name, icon;
        std::string nameText, iconText;
    } cases[] = {
        {name, icon, std::string(255, 'n'), "ic"},
        {icon, name, "ic", std::string(255, 'n')},
        {name, name, std::string(255, 'n'), std::string(255, 'n')},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> body;
        PutField32(body, 5);
        body.insert(body.end(), c.name.begin(), c.name.end());
        body.insert(body.end(), c.icon.begin(), c.icon.end());
        XBasicCmd* read = ReadFrame(180, 6, body);
        ASSERT_NE(read, nullptr);
        read->Apply(false);
        EXPECT_EQ(game.GetUnit(5)->name, c.nameText);
        EXPECT_EQ(game.GetUnit(5)->icon, c.iconText);

        const std::vector<uint8_t> frame = EditFrameOf(*read);
        // A 12-byte header, the 4-byte unit id and two fields of 256 bytes: 528 bytes.
        ASSERT_EQ(frame.size(), 12u + 4 + 512);
        // The name starts at 16, after the header and the unit id, and the icon 256 bytes later,
        // at 272.
        for (const size_t field : {size_t{16}, size_t{16 + 256}}) {
            const auto begin = frame.begin() + static_cast<long>(field);
            const std::vector<uint8_t> sent(begin, begin + 256);
            const std::vector<uint8_t>& received = field == 16 ? c.name : c.icon;
            // A zero anywhere in the received field makes it terminated, and it must then match
            // byte for byte. Otherwise the first 255 bytes match and the last one is replaced by
            // zero.
            if (std::find(received.begin(), received.end(), 0) != received.end()) {
                EXPECT_EQ(sent, received) << "a terminated field goes on as received";
            } else {
                EXPECT_EQ(std::vector<uint8_t>(sent.begin(), sent.end() - 1),
                          std::vector<uint8_t>(received.begin(), received.end() - 1));
                EXPECT_EQ(sent.back(), 0) << "an unterminated field goes on cut and terminated";
            }
        }
    }
}

TEST_F(EditingTest, UndoAsksTheScreenAndVersion4HasNoWeapon) {
    // A version-4 body is just the unit id, here 7. With no weapon in it, the command reports -1.
    XBasicCmd* old = ReadFrame(188, 4, {7, 0, 0, 0});
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(static_cast<XCmdUndo*>(old)->Weapon(), -1);
    XMemoryStream out(64);
    old->Write(out);
    // The 12-byte header and the 4-byte id. The command is written back in the version it was read
    // in, without adding a weapon.
    EXPECT_EQ(out.Size(), 16) << "a version-4 undo has a 4-byte body";
    // The history no longer holds the command after this, so old must not be used from here on.
    history.RedoNext(false);
    EXPECT_EQ(history.Count(), 0) << "the marker never stays";
    XHistory& h = game.GetMainHistory();
    h.AddAndApply(std::make_unique<XCmdUndo>(7, 1), true);
    h.AddAndApply(std::make_unique<XCmdUndo>(0, -1), true);
    // The first entry comes from the redo above: unit 7 without a weapon undoes the unit. Unit 7
    // with weapon 1 undoes the shot, and unit 0 rewinds the phase.
    EXPECT_EQ(screen.calls, (std::vector<std::array<int32_t, 3>>{{1, 7, -1}, {2, 7, 1}, {3, 0, 0}}));
}

TEST_F(EditingTest, RegionsAreReplacedAndDeleted) {
    XHistory& h = game.GetMainHistory();
    h.AddAndApply(std::make_unique<XAddRegionCmd>(1, 0, 1, 2, 2, 3), false);
    h.AddAndApply(std::make_unique<XAddRegionCmd>(2, 0, 2, 4, 4, 1), false);
    // Uses id 1 again: the old region is taken out and the new one added at the back, so the order
    // goes from 1, 2 to 2, 1.
    h.AddAndApply(std::make_unique<XAddRegionCmd>(1, 9, 1, 5, 5, 2), false);
    ASSERT_EQ(gEventRegions.size(), 2u);
    EXPECT_EQ(gEventRegions[1].id, 1) << "a replaced region moves to the end";
    EXPECT_EQ(gEventRegions[1].unit, 9);
    EXPECT_EQ(h.AddAndApply(std::make_unique<XAddRegionCmd>(-1), false), 0);
    // There is no region 5, so nothing is logged as deleted.
    h.AddAndApply(std::make_unique<XDeleteRegionCmd>(5), false);
    EXPECT_EQ(log.Count("DELETE REGION"), 0);
    // For a delete, -1 stands for the whole list and removes both regions; for an add, the same id
    // is refused above.
    h.AddAndApply(std::make_unique<XDeleteRegionCmd>(-1), false);
    EXPECT_TRUE(gEventRegions.empty());
}
