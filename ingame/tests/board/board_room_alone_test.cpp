// The board room needs nothing of the screen but XBoardScreen: given a screen of its own that
// only records what it is asked, the corrections several operations queue (an undo's way) are
// played once, in the flush's order, and a room whose screen has no game (a screen left
// meanwhile) plays, queues and asks nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ingame/board/board_room.h"
#include "ingame/board/board_screen.h"
#include "ingame/tests/views_test_support.h"

namespace {

// Answers with its own game, and records every request that acts or reads the HUD.
class RecordingBoardScreen : public XBoardScreen {
public:
    XGameData* Game() const override { return game; }
    bool BothSidesMode() const override { return false; }
    int32_t ChooserCountry() const override {
        calls.push_back("chooser");
        return 0;
    }
    void SetMinimapMarks(const std::vector<int32_t>& countryIds) override {
        calls.push_back("minimap " + std::to_string(countryIds.size()));
    }

    XGameData* game = nullptr;
    mutable std::vector<std::string> calls;
};

class BoardRoomAloneTest : public ingametest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        gametest::InstallUnitTypes();
        SetBattlefieldView(&cview);
        game = BareGame(kModeHotSeat, kPhaseCombat);
        game->GetCountries().Create(1)->capital = XPOS(12, 10);
        viewstest::EnterPhase(*game, kPhaseCombat);
        screen.game = game.get();
    }

    viewstest::CountryView cview;
    std::unique_ptr<XGameData> game;
    RecordingBoardScreen screen;
    XBoardRoom room{screen};
};

TEST_F(BoardRoomAloneTest, CorrectionsQueuedBySeveralOperationsAreFlushedOnce) {
    XUnit* truck = viewstest::AddUnit(*game, 6, 20, XPOS(4, 4), 1);
    XUnit* rider = viewstest::AddUnit(*game, 0, 1, XPOS(4, 4), 1);
    viewstest::Board(*truck, *rider);
    viewstest::AddUnit(*game, 13, 4097, XPOS(6, 4), 2);

    room.QueueViewRefresh({4097, XBoardRoom::kRefreshRemoveUnit, 0});
    room.QueueViewRefresh({20, XBoardRoom::kRefreshPlaceUnit, 0});
    room.QueueViewRefresh({CountryUid(1), XBoardRoom::kRefreshRemoveUnit, 0});
    room.QueueViewRefresh({4097, XBoardRoom::kRefreshPlaceUnit, 0});
    // A transport brings what it carries; a country's capital is no unit.
    std::vector<std::pair<int32_t, int32_t>> queued;
    for (const XViewRefreshEntry& e : room.Queued()) queued.emplace_back(e.id, e.kind);
    EXPECT_EQ(queued, (std::vector<std::pair<int32_t, int32_t>>{{4097, 1}, {20, 0}, {1, 0}, {4097, 0}}));
    EXPECT_TRUE(cview.events.empty()) << "nothing is played while the corrections are collected";

    room.FlushViewRefreshes();
    // Each object once, ids in order; the re-place of 4097 wins over its removal.
    EXPECT_EQ(cview.Played(), (std::vector<std::string>{"3:1:0", "3:20:6", "3:4097:13"}));
    EXPECT_TRUE(room.Queued().empty());
    cview.events.clear();
    room.FlushViewRefreshes();
    EXPECT_TRUE(cview.events.empty()) << "a second flush has nothing left to play";
    EXPECT_TRUE(screen.calls.empty()) << "the corrections ask the screen for nothing but its game";
}

TEST_F(BoardRoomAloneTest, WithoutAGameNothingIsQueuedPlayedOrAsked) {
    XUnit* unit = viewstest::AddUnit(*game, 0, 1, XPOS(4, 4), 1);
    viewstest::AddShot(*game, 1, 4097, 0);
    screen.game = nullptr;

    room.RefreshUnitView(unit, false);
    room.RefreshUnitView(unit, true);
    room.RemoveUnitView(1, false);
    room.QueueViewRefresh({1, XBoardRoom::kRefreshPlaceUnit, 0});
    room.RefreshAllUnitViews();
    room.ClearAllUnitModels();
    room.RefreshAllCapitals();
    room.RebuildCapitalViews();
    room.RefreshCapital(CountryUid(1), true);
    EXPECT_EQ(room.SetCapitalFlag(CountryUid(1), 0, 4), 4);
    room.RefreshCountryOwners(true);
    EXPECT_EQ(room.ShowCountryMoney(game->GetCountry(1)), 0);
    room.RefreshMoneyMarkers();
    room.MarkPurchaseCountries(nullptr);
    room.MarkSpentCountries({1});
    room.ClearCountryMarkers();
    room.ShowFireArrowsOfUnit(1);
    room.RemoveAllFireArrows();
    room.RemoveFireMarkers();
    EXPECT_FALSE(room.IsCombatPhaseRecorded());
    room.FlushViewRefreshes();

    EXPECT_TRUE(room.Queued().empty());
    EXPECT_TRUE(cview.events.empty());
    EXPECT_TRUE(cview.markers.empty());
    EXPECT_TRUE(cview.borders.empty());
    EXPECT_TRUE(screen.calls.empty());
}

}  // namespace
