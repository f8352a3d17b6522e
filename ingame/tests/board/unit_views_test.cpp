// Unit models at once and through the deferred refresh list: the flush as a table of queued
// entries against the events it plays, and what a queued unit brings along.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ingame/board/unit_views.h"
#include "ingame/board/board_room.h"
#include "ingame/tests/views_test_support.h"

namespace {

using Entry = XViewRefreshEntry;
using viewstest::AddUnit;

// Plays unit model refreshes against a recording view and compares the resulting events as text.
// SetUp builds a combat game with two units that can be shown, a fighter without hit points, a
// base and a country with a capital. A test either refreshes at once, and finds the event when the
// call returns, or fills the board room's queue and flushes it. A placement reads as kind 3, id
// and model, so unit 1 of type 0 is 3:1:0; a removal reads as kind 4 and id, as in 4:4097.
class UnitViewsTest : public ingametest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        gametest::InstallUnitTypes();
        // Set before the screen is made, so that what the screen shows from then on goes to this
        // recorder.
        SetBattlefieldView(&cview);
        screen = NewScreen();
        screen->SetGame(BareGame(kModeHotSeat, kPhaseCombat));
        game = screen->GetGame();
        game->GetCountries().Create(3)->capital = XPOS(10, 10);
        AddUnit(*game, 0, 1, XPOS(4, 4), 1);
        AddUnit(*game, 13, 4097, XPOS(6, 4), 2);
        XUnit* fighter = AddUnit(*game, 11, 5, XPOS(8, 8), 1);
        // Without hit points the fighter counts as shot down, which is what the cases with id 5
        // rely on.
        fighter->hitPoints = 0;
        AddUnit(*game, 99, 7, XPOS(9, 9), 1);
    }

    viewstest::CountryView cview;
    ingametest::RecordingScreen* screen = nullptr;
    // Belongs to the screen, which took the game over in SetGame.
    XGameData* game = nullptr;
};

// An entry is id, kind and extra: kind 0 places a unit, 1 removes it, 2 creates a fire arrow and 3
// removes one. Several entries for one object come down to one outcome, and a placement beats a
// removal if the unit can be shown. Creating an arrow plays a removal of the same key first, hence
// 4 and then 3 for one arrow. In the case with extras 4097 comes before 1 because its extra is 1.
TEST_F(UnitViewsTest, TheFlushPlaysEachQueuedObjectOnceInItsOrder) {
    const int32_t arrow = FireArrowKey(1, 4097, 1);
    const int32_t uid = CountryUid(3);
    const struct {
        const char* what;
        bool combat;
        std::vector<Entry> queued;
        std::vector<std::string> played;
    } cases[] = {
        {"one unit twice", true, {{1, 0, 0}, {1, 0, 0}}, {"3:1:0"}},
        {"a re-place wins over a removal", true, {{1, 1, 0}, {1, 0, 0}}, {"3:1:0"}},
        {"a gone unit loses its model", true, {{77, 0, 0}, {77, 1, 0}}, {"4:77"}},
        {"a gone unit without a removal plays nothing", true, {{77, 0, 0}}, {}},
        {"a removal alone", true, {{4097, 1, 0}}, {"4:4097"}},
        {"placements before removals", true, {{4097, 1, 0}, {1, 0, 0}}, {"3:1:0", "4:4097"}},
        {"the arrow's creation wins over its removal", true, {{arrow, 3, 0}, {arrow, 2, 0}},
         {"4:" + std::to_string(arrow), "3:" + std::to_string(arrow) + ":106"}},
        {"no arrow outside combat", false, {{arrow, 2, 0}}, {}},
        {"an arrow removal outside combat", false, {{arrow, 3, 0}}, {"4:" + std::to_string(arrow)}},
        {"a dead aircraft and a base get no model", true, {{5, 0, 0}, {7, 0, 0}}, {}},
        {"a shot-down aircraft queued for removal loses its model", true, {{5, 0, 0}, {5, 1, 0}}, {"4:5"}},
        {"higher extra first, then ids unsigned", true, {{4097, 0, 1}, {1, 0, 0}, {arrow, 3, 0}, {4097, 1, 0}},
         {"3:4097:13", "3:1:0", "4:" + std::to_string(arrow)}},
        {"a country's capital is no unit", true, {{uid, 0, 0}, {uid, 1, 0}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        game->GetMainHistory().Clear();
        viewstest::EnterPhase(*game, c.combat ? kPhaseCombat : kPhaseDeployment);
        // Cleared after the phase is entered, so that the comparison sees the flush's events
        // alone.
        cview.events.clear();
        for (const Entry& e : c.queued) screen->Board().QueueViewRefresh(e);
        screen->Board().FlushViewRefreshes();
        EXPECT_EQ(cview.Played(), c.played);
        // The flush has to empty the queue even when it plays nothing, or entries would leak into
        // the next case.
        EXPECT_TRUE(screen->Board().Queued().empty());
    }
}

// True as the second argument refreshes at once, without the queue. The second point, (7, 4), lies
// one column beside the unit's (6, 4) and gives the facing; 5 hit points are expected as a scale
// of 0.5.
TEST_F(UnitViewsTest, ASetUpAtOnceCarriesTheUnitsPlaceFacingAndHealth) {
    XUnit* unit = game->GetUnit(4097);
    unit->hitPoints = 5;
    unit->baseId = 0;
    screen->Board().RefreshUnitView(unit, true);
    // Stops the test here if there is no event, since the next line takes the first one.
    ASSERT_EQ(cview.events.size(), 1u);
    const XViewEvent& e = cview.events[0];
    EXPECT_EQ(e.kind, 3);
    EXPECT_EQ(e.executor, 4097);
    EXPECT_EQ(e.target, 0);
    EXPECT_EQ(e.unitType, 13) << "the model is the unit type";
    EXPECT_EQ(XPOS(e.column, e.row), XPOS(6, 4));
    EXPECT_EQ(XPOS(e.column2, e.row2), XPOS(7, 4));
    EXPECT_FLOAT_EQ(e.scale, 0.5f);
    EXPECT_EQ(e.values[0], 10);

    cview.events.clear();
    screen->Board().RefreshUnitView(nullptr, true);
    screen->Board().RefreshUnitView(game->GetUnit(5), true);
    screen->Board().RefreshUnitView(game->GetUnit(7), true);
    EXPECT_TRUE(cview.events.empty()) << "null, a dead aircraft and a base show nothing";
}

TEST_F(UnitViewsTest, AQueuedUnitInACarrierBringsTheCarrierItsCargoTheirTargetsAndArrows) {
    XUnit* truck = AddUnit(*game, 6, 20, XPOS(12, 12), 1);
    XUnit* rider = AddUnit(*game, 0, 21, XPOS(12, 12), 1);
    XUnit* other = AddUnit(*game, 0, 22, XPOS(12, 12), 1);
    viewstest::Board(*truck, *rider);
    viewstest::Board(*truck, *other);
    viewstest::EnterPhase(*game, kPhaseCombat);
    // The shot comes from the other passenger, not from the rider that is refreshed, so its arrow
    // can be reached only by way of the carrier's cargo.
    viewstest::AddShot(*game, 22, 4097, 1);

    screen->Board().RefreshUnitView(rider, false);
    std::vector<std::string> queued;
    for (const Entry& e : screen->Board().Queued())
        queued.push_back(std::to_string(e.id) + "/" + std::to_string(e.kind));
    const std::string key = std::to_string(FireArrowKey(22, 4097, 1));
    // The rider; the carrier and (through the carrier) its cargo; then the cargo one by one with
    // the target and the arrow of the shot from aboard.
    EXPECT_EQ(queued, (std::vector<std::string>{"21/0", "20/0", "21/0", "22/0", "21/0", "22/0", "4097/0",
                                                  key + "/2"}));
    // The eight entries name five objects: 20, 21, 22, 4097 and the arrow. They give six events,
    // as the arrow is removed before it is created, and carrier 20 now precedes rider 21, which
    // was queued first.
    screen->Board().FlushViewRefreshes();
    EXPECT_EQ(cview.Played(), (std::vector<std::string>{"3:20:6", "3:21:0", "3:22:0", "3:4097:13", "4:" + key,
                                                         "3:" + key + ":106"}));

    // Outside combat the arrow is not queued.
    viewstest::EnterPhase(*game, kPhaseDeployment);
    screen->Board().RefreshUnitView(rider, false);
    for (const Entry& e : screen->Board().Queued()) EXPECT_NE(e.kind, 2);
    screen->Board().ClearViewRefreshQueue();
    EXPECT_TRUE(screen->Board().Queued().empty());
}

TEST_F(UnitViewsTest, RemovingAtOnceOrQueuedAndNeverACapital) {
    screen->Board().RemoveUnitView(4097, true);
    EXPECT_EQ(cview.Played(), (std::vector<std::string>{"4:4097"}));
    screen->Board().RemoveUnitView(1, false);
    ASSERT_EQ(screen->Board().Queued().size(), 1u);
    EXPECT_EQ(screen->Board().Queued()[0].kind, 1);
    screen->Board().RemoveUnitView(CountryUid(3), true);
    screen->Board().RemoveUnitView(CountryUid(3), false);
    // Still one event from the removal at once and one entry from the queued one: the capital
    // added to neither.
    EXPECT_EQ(cview.events.size(), 1u);
    EXPECT_EQ(screen->Board().Queued().size(), 1u);
}

TEST_F(UnitViewsTest, RebuildingAllUnitsDropsWhatWasQueuedAndPlacesEveryShownUnit) {
    // This removal would play 4:4097 if it outlived the rebuild. What is expected instead is the
    // two placements, without the dead fighter 5 and the base 7.
    screen->Board().QueueViewRefresh({4097, 1, 0});
    screen->Board().RefreshAllUnitViews();
    EXPECT_EQ(cview.Played(), (std::vector<std::string>{"3:1:0", "3:4097:13"}));
    EXPECT_TRUE(screen->Board().Queued().empty());
}

}  // namespace
