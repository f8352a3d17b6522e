// Transfers of planes between bases and bombing: frames, base changes (the capital's object made
// on demand), legacy bodies naming units by base and strip, refusals.
#include <gtest/gtest.h>

#include <cstring>

#include "core/base/memory_stream.h"
#include "core/tests/support/log_capture.h"
#include "model/commands/units/bomb_cmd.h"
#include "model/commands/units/transfer_cmd.h"
#include "model/game_data.h"
#include "model/history/history.h"
#include "model/serial_io.h"
#include "model/tests/commands/command_test_support.h"
#include "model/tests/game_test_support.h"

namespace {

// Moves a plane between bases and lets it bomb, using both newly made commands and hand-built
// version 3 frames. The fixture's plane 30 sits on carrier 20 at (8, 8), and country 3 has its
// capital at (4, 4) without a unit object. New commands go through Apply; old frames are read by
// ReadFrame, wait in the history and are applied with RedoNext. Version 3 frames name the plane by
// its place on the base, so its id is known after they have been applied.
constexpr int32_t kCountry = 3;
// The id under which the capital's object will be found. Nothing has this id until a plane is sent
// there.
const int32_t kCapitalUid = CountryUid(kCountry);

// Starts in phase 2 with a disclosed country of side 1 that holds its own capital, so a transfer
// there is allowed. Tests that expect a refusal change one part of the command.
struct AirTest : ::testing::Test {
    AirTest() {
        gametest::InstallUnitTypes();
        gametest::SetUpBoard(game, 20, 20, 2);
        XCountry* c = gametest::AddCountry(game, kCountry, 0, 0, 9, 9, {4, 4});
        c->allianceSide = 1;
        c->capitalOwnerSide = 1;
        c->disclosed = 1;
        gametest::RebuildHexLists(game);
        game.SetPhase(2);
        carrier = gametest::AddUnit(game, 12, 20, {8, 8});
        plane = gametest::AddCarried(game, 11, 30, *carrier);
        // The plane is in cargo slot 0 but on strip 2, so a lookup by slot and one by strip can be
        // told apart.
        plane->strip = 2;
        plane->movesLeft = 60;
    }
    int Apply(XBasicCmdPtr c, bool show = false) {
        return game.GetMainHistory().AddAndApply(std::move(c), show);
    }
    // One frame with the given version and int32 fields, read into a fresh history of the game.
    XBasicCmd* ReadFrame(int32_t type, int32_t version, const std::vector<int32_t>& fields) {
        XMemoryStream s(256);
        serial::WriteI32(s, type);
        serial::WriteI32(s, version);
        // The length counts the body without the 12-byte header: five fields give 20.
        serial::WriteI32(s, static_cast<int32_t>(fields.size() * 4));
        for (int32_t f : fields) serial::WriteI32(s, f);
        s.Seek(0, 0);
        // Drops a frame read earlier but not applied, so that GetCurrent below returns the one
        // just read. The history owns the returned command.
        game.GetMainHistory().DiscardUnapplied();
        EXPECT_TRUE(game.GetMainHistory().Read(s, true));
        return game.GetMainHistory().GetCurrent();
    }
    qrvtest::TempDir dir;
    qrvtest::LogCapture log{dir.str()};
    XGameData game;
    XUnit* carrier = nullptr;
    XUnit* plane = nullptr;
};

}  // namespace

TEST_F(AirTest, NewFramesCarryVersion4AndTheUnitIds) {
    XMemoryStream out(128);
    ASSERT_EQ(XTransferCmd(kCapitalUid, 30).Write(out), 1);
    ASSERT_EQ(XBombCmd(30, 4100).Write(out), 1);
    const auto b = gametest::StreamBytes(out);
    // The transfer takes 12 + 20 = 32 bytes and the bomb 12 + 16 = 28, so the bomb's frame starts
    // at offset 32.
    ASSERT_EQ(b.size(), 12u + 20u + 12u + 16u);
    // The first three numbers are the header: type, version and body length. The next field, which
    // holds the source base in version 3, stays 0 because the plane is named by id.
    const std::vector<int32_t> transfer = {15, 4, 20, 0, kCapitalUid, 30, 0, 1};
    for (size_t i = 0; i < transfer.size(); ++i) EXPECT_EQ(gametest::I32At(b, 4 * i), transfer[i]) << i;
    const std::vector<int32_t> bomb = {14, 4, 16, 0, 0, 4100, 30};
    for (size_t i = 0; i < bomb.size(); ++i) EXPECT_EQ(gametest::I32At(b, 32 + 4 * i), bomb[i]) << i;
    EXPECT_EQ(XTransferCmd(kCapitalUid, 30).GetActiveUnit(), 30);
    EXPECT_EQ(XBombCmd(30, 4100).GetActiveUnit(), 30);
    EXPECT_EQ(XBombCmd(30, 4100).GetPassiveUnit(), 4100);
}

TEST_F(AirTest, TransferToACapitalWithoutPlanesCreatesItsObject) {
    cmdtest::RecordingCommandView view;
    // Shows that the object found later was made by the transfer and was not on the board before.
    ASSERT_EQ(game.GetUnit(kCapitalUid), nullptr);
    ASSERT_EQ(Apply(std::make_unique<XTransferCmd>(kCapitalUid, 30), true), 1) << cmdtest::LogText(log);
    const XUnit* capital = game.GetUnit(kCapitalUid);
    ASSERT_NE(capital, nullptr);
    EXPECT_EQ(capital->GetType(), 99);
    EXPECT_EQ(capital->pos, (XPOS{4, 4}));
    // The plane has to be entered in the new base's cargo, taken out of the old one, and given the
    // new base id and position; missing one step would leave it on two bases or none.
    EXPECT_TRUE(capital->HasCargo(30));
    EXPECT_FALSE(carrier->HasCargo(30));
    EXPECT_EQ(plane->baseId, kCapitalUid);
    EXPECT_EQ(plane->pos, (XPOS{4, 4}));
    ASSERT_EQ(view.events.size(), 1u);
    EXPECT_EQ(view.events[0].kind, 1);
    EXPECT_EQ(view.events[0].executor, 30);
    EXPECT_EQ(view.events[0].target, kCapitalUid);
    EXPECT_TRUE(view.events[0].points.empty());
    EXPECT_EQ(view.events[0].scale, 1.0f);
}

TEST_F(AirTest, TransferRefusals) {
    struct Case {
        const char* what;
        int32_t destination;
        int32_t plane;
    };
    const Case cases[] = {
        {"a destination that is neither a capital nor a unit", 555, 30},
        {"a plane that does not exist", kCapitalUid, 31},
        {"its own base", 20, 30},
        {"a base of no one", 0, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Apply(std::make_unique<XTransferCmd>(c.destination, c.plane)), 0);
        EXPECT_EQ(plane->baseId, 20);
        // A refused transfer must not create an object for a destination it doesn't know.
        EXPECT_EQ(game.GetUnit(555), nullptr);
        EXPECT_TRUE(log.Count("Cannot execute Transfer command.") > 0);
    }
}

TEST_F(AirTest, LegacyTransferFindsThePlaneByItsSlot) {
    // The third field is a cargo slot in version 3, where version 4 has the plane's id. Slot 0 of
    // base 20 is plane 30.
    XBasicCmd* c = ReadFrame(15, 3, {20, kCapitalUid, 0, 0, 1});
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetActiveUnit(), 0) << "not known before it is applied";
    EXPECT_EQ(c->GetPassiveUnit(), 20);
    ASSERT_EQ(game.GetMainHistory().RedoNext(false), 1) << cmdtest::LogText(log);
    EXPECT_EQ(c->GetActiveUnit(), 30);
    EXPECT_EQ(plane->baseId, kCapitalUid);
    EXPECT_EQ(plane->strip, 0);
    XMemoryStream out(64);
    ASSERT_EQ(c->Write(out), 1);
    // The slot is the third field, at 12 + 2 * 4 = 20. It stays 0 although the plane's id is known
    // by now, so the frame keeps its old meaning.
    EXPECT_EQ(gametest::I32At(gametest::StreamBytes(out), 20), 0)
        << "the legacy slot is written back as read";
}

TEST_F(AirTest, BombHitsWithTheFirstWeaponAndShowsStrengthOne) {
    cmdtest::RecordingCommandView view;
    XUnit* target = gametest::AddUnit(game, 13, 4100, {10, 8});
    ASSERT_EQ(Apply(std::make_unique<XBombCmd>(30, 4100), true), 1) << cmdtest::LogText(log);
    EXPECT_EQ(target->hitPoints, 10 - 5);
    ASSERT_EQ(view.events.size(), 1u);
    EXPECT_EQ(view.events[0].kind, 149);
    EXPECT_EQ(view.events[0].executor, 30);
    EXPECT_EQ(view.events[0].target, 4100);
    // Strength 1 out of 10 gives 0.1, which has no exact binary form, hence the tolerant
    // comparison.
    EXPECT_FLOAT_EQ(view.events[0].scale, 1.0f / 10.0f);
    EXPECT_EQ(view.events[0].values[0], 1);
    EXPECT_TRUE(log.Count("BOMB: ") > 0);
    EXPECT_EQ(game.GetMainHistory().FindFire(30, -1), 4100) << "a bomb counts as the plane's fire";
}

TEST_F(AirTest, BombOutOfReachOrWithoutUnitsIsRefused) {
    // The plane flies from its carrier at (8, 8), so a target on (18, 18) is out of its reach. The
    // two bombs after it lack a target and a bomber.
    XUnit* far = gametest::AddUnit(game, 13, 4101, {18, 18});
    EXPECT_EQ(Apply(std::make_unique<XBombCmd>(30, 4101)), 0);
    EXPECT_EQ(far->hitPoints, 10);
    EXPECT_TRUE(log.Count("Bomb command cannot be executed.") > 0);
    EXPECT_EQ(Apply(std::make_unique<XBombCmd>(30, 4999)), 0);
    EXPECT_EQ(Apply(std::make_unique<XBombCmd>(31, 4101)), 0);
}

TEST_F(AirTest, LegacyBombFindsTheBomberByBaseAndStrip) {
    XUnit* target = gametest::AddUnit(game, 13, 4100, {10, 8});
    // Names the bomber as strip 2 of base 20, which is plane 30, and gives the target by its id.
    XBasicCmd* c = ReadFrame(14, 3, {20, 2, 4100, 0});
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(game.GetMainHistory().RedoNext(false), 1) << cmdtest::LogText(log);
    EXPECT_EQ(c->GetActiveUnit(), 30);
    EXPECT_EQ(target->hitPoints, 5);
    // This frame is read but not applied: CanBeMade has to look the plane up itself and refuse
    // when the strip is empty.
    EXPECT_EQ(ReadFrame(14, 3, {20, 3, 4100, 0})->CanBeMade(), 0) << "no plane on strip 3";
}
