// What commands ask of the 3D view besides events: model refreshes, capital and map rebuilds, the
// disclosure marker and its sound, message cameras, jump display paths, and the strip marks an
// end of turn clears.
#include <gtest/gtest.h>

#include <cstring>

#include "core/base/memory_stream.h"
#include "core/tests/support/log_capture.h"
#include "model/commands/scripted/capital_cmd.h"
#include "model/commands/turns/disclose_country_cmd.h"
#include "model/commands/turns/end_turn_cmd.h"
#include "model/commands/turns/message_cmd.h"
#include "model/commands/units/move_cmd.h"
#include "model/commands/scripted/power_cmd.h"
#include "model/commands/scripted/set_unit_name_cmd.h"
#include "model/commands/units/setup_cmd.h"
#include "model/commands/scripted/strip_countries_cmd.h"
#include "model/game_data.h"
#include "model/history/history.h"
#include "model/grid/movement_costs.h"
#include "model/player.h"
#include "model/serial_io.h"
#include "model/tests/commands/command_test_support.h"
#include "model/tests/game_test_support.h"

namespace {

constexpr int32_t kJumperType = 40;

struct ViewRequestTest : ::testing::Test {
    ViewRequestTest() {
        gametest::InstallUnitTypes();
        UNIT* jumper = logic_getUnitDescP(kJumperType);
        // The shared type description is changed here, before a test adds a unit of this type.
        jumper->ability = 8;
        jumper->HP = 10;
        jumper->MP = 200;
        gametest::SetUpBoard(game, 20, 20, 2);
        country = gametest::AddCountry(game, 3, 0, 0, 9, 9, {4, 4});
        gametest::RebuildHexLists(game);
        country->allianceSide = 1;
        country->capitalOwnerSide = 1;
        country->disclosed = 1;
        country->bank = 500;
        game.SetPhase(5);
    }
    // Runs a command through the main history, which takes ownership of it. The tests expect 1 for
    // success. Showing is the default, so a test passes false where it checks that the view is
    // left alone.
    int Apply(XBasicCmdPtr c, bool show = true) {
        return game.GetMainHistory().AddAndApply(std::move(c), show);
    }
    qrvtest::TempDir dir;
    qrvtest::LogCapture log{dir.str()};
    XGameData game;
    XCountry* country = nullptr;
    cmdtest::RecordingCommandView view;
};

}  // namespace

TEST_F(ViewRequestTest, SetUpAndNamingRefreshTheUnitModelOnlyWhenShown) {
    ASSERT_EQ(Apply(std::make_unique<XSetupCmd>(1, 3, 2, 2, 5)), 1);
    // The new unit's id is read back from the command just applied, so the test doesn't depend on
    // how ids are handed out.
    const int32_t id = game.GetMainHistory().GetPrevious()->GetActiveUnit();
    EXPECT_EQ(view.refreshedUnits, std::vector<int32_t>{id});
    // The same naming is applied hidden and then shown. The count stays at 1 after the first and
    // grows to 2 after the second, so the show flag alone makes the difference.
    ASSERT_EQ(Apply(std::make_unique<XCmdSetUnitName>(id, "Rex", "icon"), false), 1);
    EXPECT_EQ(view.refreshedUnits.size(), 1u);
    ASSERT_EQ(Apply(std::make_unique<XCmdSetUnitName>(id, "Rex", "icon")), 1);
    EXPECT_EQ(view.refreshedUnits, (std::vector<int32_t>{id, id}));
    ASSERT_EQ(Apply(std::make_unique<XCmdSetUnitName>(999, "Nobody", "")), 1) << "a missing unit is no error";
    EXPECT_EQ(view.refreshedUnits.size(), 2u);
}

TEST_F(ViewRequestTest, PowerOverHitPointsRefreshesTheCargo) {
    XUnit* ship = gametest::AddUnit(game, 10, 20, {6, 6});
    // The two carried units are what the test watches: after the hit points change, the refreshed
    // ids are 21 and 22, without the ship's own 20.
    gametest::AddCarried(game, 0, 21, *ship);
    gametest::AddCarried(game, 0, 22, *ship);
    ASSERT_EQ(Apply(std::make_unique<XPowerCmd>(20, 1, 15)), 1);
    ASSERT_EQ(view.events.size(), 1u);
    EXPECT_EQ(view.events[0].kind, 3);
    EXPECT_EQ(view.events[0].values[0], 15);
    EXPECT_EQ(view.refreshedUnits, (std::vector<int32_t>{21, 22}));
    // The list isn't cleared in between, so a size that stays at 2 means this command added no
    // refresh.
    ASSERT_EQ(Apply(std::make_unique<XPowerCmd>(20, 2, 5)), 1);
    EXPECT_EQ(view.refreshedUnits.size(), 2u) << "move points need no model";
}

TEST_F(ViewRequestTest, CapitalAndStripRebuildTheView) {
    // Even with -1 in each of the other fields, the capital's model is removed and then refreshed,
    // in that order.
    ASSERT_EQ(Apply(std::make_unique<XCmdCapital>(3, -1, -1, -1, -1)), 1);
    const std::string uid = std::to_string(CountryUid(3));
    EXPECT_EQ(view.requests, (std::vector<std::string>{"RemoveUnitModel " + uid, "RefreshCapital " + uid}));
    view.requests.clear();
    ASSERT_EQ(Apply(std::make_unique<XCmdStripCountries>(), false), 1);
    EXPECT_TRUE(view.requests.empty());
    // Gives the second strip a country to remove. If the view were rebuilt before the table was
    // emptied, the recorded count would be at least 1 instead of 0.
    game.GetCountries().Create(4);
    ASSERT_EQ(Apply(std::make_unique<XCmdStripCountries>()), 1);
    EXPECT_EQ(view.requests, (std::vector<std::string>{"ClearAllUnitModels", "RebuildMapView 0"}))
        << "the view takes the emptied table";
}

TEST_F(ViewRequestTest, DisclosureMarkerAndSound) {
    // Two conditions vary apart from each other: a marker that already exists drops one event,
    // from 2 to 1, but leaves the sound, while a phase other than 4 or a computer player drops the
    // sound but leaves both events.
    struct Case {
        const char* what;
        bool markerExists;
        int32_t phase;
        int32_t computer;
        size_t events;
        bool sound;
    };
    const Case cases[] = {
        {"human player disclosing", false, 4, 0, 2, true},
        {"marker already there", true, 4, 0, 1, true},
        {"outside the disclosure phase", false, 2, 0, 2, false},
        {"computer player", false, 4, 1, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The view is shared by the cases, so what the last one recorded has to be cleared before
        // the next is applied.
        view.events.clear();
        view.requests.clear();
        view.worldObjects.clear();
        // The marker is looked up under the country's uid plus one. Listing that id makes
        // HasWorldObject return true, and the marker event is then left out.
        if (c.markerExists) view.worldObjects.push_back(CountryUid(3) + 1);
        game.SetPhase(c.phase);
        game.GetLocalPlayer().computer = c.computer;
        ASSERT_EQ(Apply(std::make_unique<XDiscloseCountryCmd>(3, 1)), 1);
        // Has to be an ASSERT: back() on the next line must not be called on an empty list.
        ASSERT_EQ(view.events.size(), c.events);
        EXPECT_EQ(view.events.back().kind, 149);
        if (c.events == 2) {
            EXPECT_EQ(view.events[0].unitType, 841);
        }
        EXPECT_EQ(view.requests,
                  c.sound ? std::vector<std::string>{"PickSoundVariant 592"} : std::vector<std::string>{});
    }
}

TEST_F(ViewRequestTest, MessageCarriesItsCameraVectors) {
    XMemoryStream frame(128);
    serial::WriteI32(frame, 20);
    serial::WriteI32(frame, 6);
    // The body size is 31 bytes: six floats take 24, the text length takes 4, and the text with
    // its terminator takes 3.
    serial::WriteI32(frame, 24 + 4 + 3);
    for (float f : {1.5f, -2.0f, 3.25f, 400.0f, 0.0f, -7.5f}) {
        uint32_t bits = 0;
        // Copies the bit pattern of the float. A plain cast to an integer would turn 1.5 into 1.
        std::memcpy(&bits, &f, sizeof bits);
        serial::WriteI32(frame, static_cast<int32_t>(bits));
    }
    serial::WriteI32(frame, 3);
    // The length of 3 covers "hi" and its terminating zero, yet the event's text is just "hi".
    frame.Write("hi", 3);
    frame.Seek(0, 0);
    XHistory& h = game.GetMainHistory();
    ASSERT_TRUE(h.Read(frame, false));
    // Reading has put the command into the history; redoing it with show on is what brings the
    // event to the view.
    ASSERT_EQ(h.RedoNext(true), 1);
    ASSERT_EQ(view.events.size(), 1u);
    const XViewEvent& e = view.events[0];
    EXPECT_EQ(e.kind, 20);
    EXPECT_EQ(e.text, "hi");
    EXPECT_EQ(e.scale, 100.0f);
    EXPECT_EQ(e.cameraVectors, (std::array<float, 6>{1.5f, -2.0f, 3.25f, 400.0f, 0.0f, -7.5f}));
}

TEST_F(ViewRequestTest, AJumpIsShownAroundWhatItsClassCannotEnter) {
    // A wall of terrain 3 between columns 7 and 10, open only below row 12.
    for (int32_t y = 0; y <= 12; ++y) game.GetGrid().SetTerrain((y & 1) == 0 ? 8 : 9, y, 3);
    XUnit* jumper = gametest::AddUnit(game, kJumperType, 30, {4, 4});
    auto move = std::make_unique<XDumbMoveCmd>(30, XPOS{4, 4}, XPOS{12, 4});
    // The stored path runs straight through the wall: its point (8, 4) lies on an even row, at
    // column 8, so on terrain 3. The unit still arrives, but the points shown must avoid that
    // terrain, so they can't be a copy of this path.
    move->SetPath({{6, 4, 10}, {8, 4, 20}, {10, 4, 30}, {12, 4, 40}}, 40);
    ASSERT_EQ(Apply(std::move(move)), 1) << cmdtest::LogText(log);
    EXPECT_EQ(jumper->pos, (XPOS{12, 4}));
    ASSERT_EQ(view.events.size(), 1u);
    const XPosList& shown = view.events[0].points;
    // Guards the calls to back() and front() below.
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), (XPOS{12, 4}));
    EXPECT_NE(shown.front(), (XPOS{4, 4})) << "the unit's own hex is not shown";
    for (XPOS p : shown) EXPECT_NE(game.GetGrid().GetTerrainAt(p), 3) << p.x << "," << p.y;
    EXPECT_GT(shown.size(), 1u) << "the way round needs a turn";
}

TEST_F(ViewRequestTest, EndOfTurnClearsTheCapitalsStripMarks) {
    country->stripMarks = {2, 2, 1};
    // Applied with show off, so the marks have to be cleared in the game state itself and not as
    // part of drawing.
    ASSERT_EQ(Apply(std::make_unique<XEndTurnCmd>(1), false), 1);
    // Comparing with a value-initialised object of the same type keeps the check valid if the
    // number of marks changes.
    EXPECT_EQ(country->stripMarks, (decltype(country->stripMarks){}));
}
