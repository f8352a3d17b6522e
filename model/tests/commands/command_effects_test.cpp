// Damage, destruction and hex entry: what fire, moves and the end of combat share.
#include <gtest/gtest.h>

#include <vector>

#include "core/tests/support/log_capture.h"
#include "model/commands/command_screen.h"
#include "model/countries/country.h"
#include "model/game_data.h"
#include "model/grid/map_effects.h"
#include "model/scenario/event_regions.h"
#include "model/tests/game_test_support.h"

namespace {

// Takes the place of the in-game screen and keeps each posted script event in order. It registers
// itself on construction and clears the registration on destruction, so no pointer to it outlives
// the test. ShowsGame answers true for any game, since the tests read their results from the
// posted events.
struct Screen : XCommandScreen {
    Screen() { SetCommandScreen(this); }
    ~Screen() override { SetCommandScreen(nullptr); }
    bool ShowsGame(const XGameData&) const override { return true; }
    bool IsReplaying() const override { return false; }
    void PostScriptEvent(const XScriptEvent& e) override { events.push_back(e); }
    void UndoUnit(int32_t, bool, bool) override {}
    void UndoFire(int32_t, int32_t, bool) override {}
    void RewindPhase(int32_t, int32_t, bool) override {}
    void RemoveFireMarkers() override {}
    std::vector<int32_t> Kinds() const {
        std::vector<int32_t> k;
        for (const auto& e : events) k.push_back(e.kind);
        return k;
    }
    std::vector<XScriptEvent> events;
};

// Board for the tests: 12 x 12 hexes with country 3 over (0, 0) to (7, 7) and its capital at (4,
// 4). The unit types go in before any unit is added. Alliance side 2 makes the country hostile to
// the side 1 units that enter it.
struct EffectsTest : ::testing::Test {
    EffectsTest() {
        gametest::InstallUnitTypes();
        gametest::SetUpBoard(game, 12, 12, 2);
        country = gametest::AddCountry(game, 3, 0, 0, 7, 7, {4, 4});
        gametest::RebuildHexLists(game);
        country->allianceSide = 2;
        cmd.SetOwner(&game);
    }
    qrvtest::TempDir dir;
    qrvtest::LogCapture log{dir.str()};
    XGameData game;
    XCountry* country = nullptr;
    Screen screen;
    XBasicCmd cmd{1, 6};
};

}  // namespace

TEST_F(EffectsTest, DeathIsReportedOnce) {
    XUnit* u = gametest::AddUnit(game, 0, 5, {9, 9});
    u->hitPoints = 2;
    cmd.ApplyDamage(*u, 5, true);
    // Damage is subtracted without a floor: 2 - 5 = -3. The second hit finds the unit already dead
    // and must add no second event.
    EXPECT_EQ(u->hitPoints, -3);
    cmd.ApplyDamage(*u, 5, true);
    EXPECT_EQ(screen.Kinds(), (std::vector<int32_t>{kScriptEventUnitDead}));
    EXPECT_EQ(screen.events[0].id, 5);
}

TEST_F(EffectsTest, CargoDiesWithItsCarrier) {
    XUnit* truck = gametest::AddUnit(game, 6, 10, {9, 9});
    truck->hitPoints = 3;
    XUnit* alive = gametest::AddCarried(game, 0, 11, *truck);
    alive->hitPoints = 4;
    XUnit* dead = gametest::AddCarried(game, 0, 12, *truck);
    dead->hitPoints = 0;
    // The truck falls to exactly 3 - 3 = 0, which already counts as destroyed. Living cargo is set
    // to -1 whatever it had left, while cargo at 0 keeps its value and posts nothing. That gives
    // two events, the carrier's first and then unit 11's.
    cmd.ApplyDamage(*truck, 3, false);
    EXPECT_EQ(alive->hitPoints, -1);
    EXPECT_EQ(dead->hitPoints, 0);
    ASSERT_EQ(screen.Kinds(), (std::vector<int32_t>{kScriptEventUnitDead, kScriptEventUnitDead}));
    EXPECT_EQ(screen.events[1].id, 11);
}

TEST_F(EffectsTest, EnteringAnEnemyCountryInvadesIt) {
    XUnit* u = gametest::AddUnit(game, 0, 5, {2, 2});
    // Hex (2, 2) belongs to the country but is not its capital, so the invader is set and the
    // capital stays with side 2.
    cmd.OnHexEntered({2, 2}, u, true);
    EXPECT_EQ(country->invaderSide, 1);
    EXPECT_EQ(country->capitalOwnerSide, 2);
    ASSERT_FALSE(screen.events.empty());
    EXPECT_EQ(screen.events[0].kind, kScriptEventCountryInvaded);
    EXPECT_EQ(screen.events[0].firstOption, 1);
}

TEST_F(EffectsTest, SeaHexNeverInvades) {
    // The same hex as in the invasion test, turned to sea, so the terrain alone must stop the
    // invasion.
    game.GetGrid().SetTerrain(2, 2, 1);
    XUnit* u = gametest::AddUnit(game, 8, 5, {2, 2});
    cmd.OnHexEntered({2, 2}, u, true);
    EXPECT_EQ(country->invaderSide, 0);
    EXPECT_TRUE(screen.events.empty());
}

TEST_F(EffectsTest, SecretAllyIsNotAttacked) {
    // The country now stands on the entering unit's own side. The entry leaves it uninvaded and
    // writes one log line instead.
    country->allianceSide = 1;
    XUnit* u = gametest::AddUnit(game, 0, 5, {2, 2});
    cmd.OnHexEntered({2, 2}, u, false);
    EXPECT_EQ(country->invaderSide, 0);
    EXPECT_EQ(log.Count("Attack of own country prohibited"), 1);
}

TEST_F(EffectsTest, TakingACapitalDestroysItsThreePlanes) {
    // The capital's unit carries the country's uid, which ties the two together, and the planes
    // are its cargo.
    XUnit* capital = gametest::AddUnit(game, 99, country->GetUid(), {4, 4}, false);
    capital->side = 2;
    std::vector<XUnit*> planes;
    for (int32_t i = 0; i < 3; ++i) {
        planes.push_back(gametest::AddCarried(game, 24, 30 + i, *capital));
        planes.back()->side = 2;
        planes.back()->hitPoints = 8;
    }
    XUnit* u = gametest::AddUnit(game, 0, 5, {4, 4});
    cmd.OnHexEntered({4, 4}, u, true);
    EXPECT_EQ(country->capitalOwnerSide, 1);
    EXPECT_EQ(capital->hitPoints, -1);
    EXPECT_EQ(capital->GetCargoCount(), 0);
    // The planes are read through their old pointers after leaving the cargo, so destroying a unit
    // must not free it at once.
    for (XUnit* p : planes) EXPECT_EQ(p->hitPoints, -1);
    std::vector<int32_t> dead;
    for (const auto& e : screen.events)
        if (e.kind == kScriptEventUnitDead) dead.push_back(e.id);
    EXPECT_EQ(dead, (std::vector<int32_t>{30, 31, 32})) << "in slot order";
}

TEST_F(EffectsTest, LeavingAHexOnlyReportsAControlChange) {
    country->invaderSide = 1;
    country->capitalOwnerSide = 2;
    country->recordedControl = 1;
    // A null unit means the hex was left. The country's control is worked out again and compared
    // with recordedControl; a difference posts one event and updates the record, and the invader
    // stays as it was.
    cmd.OnHexEntered({2, 2}, nullptr, true);
    EXPECT_EQ(country->invaderSide, 1);
    EXPECT_EQ(screen.Kinds(), (std::vector<int32_t>{kScriptEventCountryLeft}));
    EXPECT_EQ(country->recordedControl, country->GetCountryControl(game.GetGrid()));
}

// A region waits for a unit of its side within its radius; the first one to enter fires it
// (a map effect and "OnRegion") and removes it, also on a sea hex, which never invades.
TEST_F(EffectsTest, ARegionFiresOnceForTheFirstUnitToEnter) {
    struct Entered {
        int32_t region, side, unit;
        XPOS hex;
    };
    std::vector<Entered> entered;
    // The recorder holds a reference to the local vector, so it has to be unset before this test
    // returns.
    SetRegionEnteredRecorder([&entered](int32_t region, int32_t side, int32_t unit, XPOS hex) {
        entered.push_back({region, side, unit, hex});
    });
    // Both regions reach (2, 4), which lies at distance 1 from (2, 2). Region 6 still must not
    // fire, because it waits for unit 4200 alone and ignores the side.
    gEventRegions = {XEventRegion(5, 0, 1, 2, 2, 1), XEventRegion(6, 4200, 2, 2, 2, 3)};
    gMapEffects.clear();
    game.GetGrid().SetTerrain(2, 4, 1);
    XUnit* sailor = gametest::AddUnit(game, 8, 5, {2, 4});
    cmd.OnHexEntered({2, 4}, nullptr, true);
    EXPECT_TRUE(screen.events.empty()) << "a departure is no entry";
    cmd.OnHexEntered({2, 4}, sailor, true);
    ASSERT_EQ(screen.Kinds(), (std::vector<int32_t>{kScriptEventRegion}));
    EXPECT_EQ(screen.events[0].id, 5);
    EXPECT_EQ(country->invaderSide, 0) << "sea never invades";
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_EQ(entered[0].region, 5);
    EXPECT_EQ(entered[0].side, 1);
    EXPECT_EQ(entered[0].unit, 5);
    EXPECT_EQ(entered[0].hex, (XPOS{2, 4}));
    ASSERT_EQ(gEventRegions.size(), 1u);
    EXPECT_EQ(gEventRegions[0].id, 6);
    // Kept for the scripts (above) and for the battlefield.
    EXPECT_EQ(gMapEffects, (std::vector<XMapEffect>{{kMapEffectRegion, 5, 1, 5, 2, 4}}));

    screen.events.clear();
    // From (2, 2) to (3, 5) the distance is (1 + 3) / 2 = 2, inside region 6's radius of 3, so
    // only the unit id holds that region back.
    XUnit* second = gametest::AddUnit(game, 8, 6, {3, 5});
    game.GetGrid().SetTerrain(3, 5, 1);
    cmd.OnHexEntered({3, 5}, second, true);
    EXPECT_TRUE(screen.events.empty()) << "the region is gone; the other waits for unit 4200";
    EXPECT_EQ(gMapEffects.size(), 1u);
    // Recorder, regions and map effects are globals that outlive the fixture; left filled, they
    // would leak into the next test.
    SetRegionEnteredRecorder(nullptr);
    gEventRegions.clear();
    gMapEffects.clear();
}
