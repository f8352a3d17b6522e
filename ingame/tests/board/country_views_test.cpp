// Capitals with their flags, owner colours (the hot seat's first turn), money markers by phase,
// fire arrows with their keys and the undo's reconciliation of arrows and bases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ingame/board/unit_views.h"
#include "ingame/board/board_room.h"
#include "ingame/screen_mode.h"
#include "ingame/tests/views_test_support.h"
#include "model/commands/turns/end_turn_cmd.h"
#include "model/grid/hex_neighbours.h"

namespace {

using viewstest::AddUnit;

// Each test starts from a hot-seat game in the deployment phase with five countries and reads the
// board's output from cview. Played() gives each event as kind and object id, with the model or
// unit type as a third number for kind 3, which places an object; kind 4 removes one.
class CountryViewsTest : public ingametest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        gametest::InstallUnitTypes();
        SetBattlefieldView(&cview);
        screen = NewScreen();
        screen->SetGame(BareGame(kModeHotSeat, kPhaseDeployment));
        game = screen->GetGame();
        // 1: disclosed ally of side 1; 2: disclosed ally of side 2; 3: secret ally of side 1;
        // 4: neutral; 5: secret ally of side 2.
        for (int32_t id = 1; id <= 5; ++id) {
            XCountry* c = game->GetCountries().Create(id);
            // The capitals stand apart in one row: country 1 at (12, 10), country 5 at (20, 10).
            c->capital = XPOS(10 + 2 * id, 10);
            c->capitalModel = kModelDefaultCapital;
        }
        Country(1).allianceSide = 1;
        Country(1).disclosed = 1;
        Country(1).capitalOwnerSide = 1;
        Country(2).allianceSide = 2;
        Country(2).disclosed = 1;
        Country(2).capitalOwnerSide = 2;
        // Countries 3 and 5 get a side but no disclosure, which is what makes them secret allies.
        Country(3).allianceSide = 1;
        Country(5).allianceSide = 2;
    }
    // Valid only for ids that exist in the game, 1 to 5 after SetUp, since the pointer is
    // dereferenced unchecked.
    XCountry& Country(int32_t id) { return *game->GetCountry(id); }

    viewstest::CountryView cview;
    ingametest::RecordingScreen* screen = nullptr;
    XGameData* game = nullptr;
};

TEST_F(CountryViewsTest, CapitalsShowTheirModelAndFlagsByDisclosureAndAlliance) {
    // A model of 0 falls back to the default one: country 4 is expected below as 148, like the
    // others.
    Country(4).capitalModel = 0;
    screen->Board().RefreshAllCapitals();
    const auto uid = [](int32_t id) { return std::to_string(CountryUid(id)); };
    // A capital's flag is an object of its own, and its id is the capital's plus one.
    const auto flag = [](int32_t id) { return std::to_string(CountryUid(id) + 1); };
    // Countries come in id order, each capital before its flag. The flag model is 841 for side 1
    // and 842 for side 2. Event 149 follows only for the disclosed allies 1 and 2; country 3's
    // flag is placed without it.
    EXPECT_EQ(cview.Played(), (std::vector<std::string>{
                                  "3:" + uid(1) + ":148", "3:" + flag(1) + ":841", "149:" + flag(1),  // raised
                                  "3:" + uid(2) + ":148", "3:" + flag(2) + ":842", "149:" + flag(2),
                                  "3:" + uid(3) + ":148", "3:" + flag(3) + ":841",  // own secret ally
                                  "3:" + uid(4) + ":148",                           // neutral
                                  "3:" + uid(5) + ":148",                           // the other's secret
                              }));
    EXPECT_EQ(cview.events[0].values[0], kCapitalDefaultMaximum) << "no unit type matches model 148";
    EXPECT_FLOAT_EQ(cview.events[0].scale, 1.0f);
    EXPECT_EQ(XPOS(cview.events[0].column, cview.events[0].row), XPOS(12, 10));
    EXPECT_EQ(cview.flagsCleared, (std::vector<int32_t>{CountryUid(4)})) << "no capital unit type";

    // A replay does not show the own secret ally's flag; the both-sides mode shows no flags.
    cview.events.clear();
    // The replay flag is not taken back, so the both-sides check on country 1 below runs with it
    // too.
    game->SetModeFlags(kModeReplay);
    screen->Board().RefreshCapital(CountryUid(3), false);
    EXPECT_EQ(cview.Played(), (std::vector<std::string>{"3:" + uid(3) + ":148"}));
    cview.events.clear();
    screen->SetBothSidesMode(true);
    screen->Board().RefreshCapital(CountryUid(1), true);
    EXPECT_EQ(cview.Played(), (std::vector<std::string>{"3:" + uid(1) + ":148"}));
    cview.events.clear();
    screen->Board().RefreshCapital(CountryUid(77), true);
    EXPECT_TRUE(cview.events.empty()) << "an unknown country";
}

TEST_F(CountryViewsTest, ACountryWhoseCapitalLiesBeyondTheMapGetsNoModel) {
    // Two columns past the width puts the capital off the grid, while its row stays an ordinary
    // one.
    Country(4).capital = XPOS(game->GetGrid().GetWidth() + 2, 8);
    screen->Board().RefreshCapital(CountryUid(4), true);
    EXPECT_TRUE(cview.events.empty());
    screen->Board().RefreshAllCapitals();
    // Looks at the raw events rather than Played(), so an event of whatever kind that names
    // country 4 fails the test.
    for (const auto& e : cview.events) EXPECT_NE(e.executor, CountryUid(4));
}

TEST_F(CountryViewsTest, ACapitalOfAUnitTypeTakesItsHitPointsAndMoneyIsShownInThePurchasePhases) {
    // A unit type in place of the default model: the event then carries type 6 and that type's HP,
    // where a default capital carries kCapitalDefaultMaximum.
    Country(1).capitalModel = 6;
    Country(1).bank = 9;
    screen->Board().RefreshCapital(CountryUid(1), true);
    // Must stop the test when nothing was played, because the next lines index into the events.
    ASSERT_GE(cview.events.size(), 1u);
    EXPECT_EQ(cview.events[0].unitType, 6);
    EXPECT_EQ(cview.events[0].values[0], GetUnitDesc(6)->HP);
    EXPECT_EQ(cview.Played().back(), "185:" + std::to_string(CountryUid(1))) << "the bank of deployment";
    EXPECT_EQ(cview.events.back().column, 9) << "the amount rides in the column";
}

TEST_F(CountryViewsTest, ClearingUnitModelsRemovesOnlyTheCapitals) {
    // The unit is there to show that it gets no removal event; the expected list holds just the
    // five capitals, ids ascending.
    AddUnit(*game, 0, 1, XPOS(4, 4), 1);
    screen->Board().ClearAllUnitModels();
    std::vector<std::string> expected;
    for (int32_t id = 1; id <= 5; ++id) expected.push_back("4:" + std::to_string(CountryUid(id)));
    EXPECT_EQ(cview.Played(), expected);
}

TEST_F(CountryViewsTest, CapitalFlagsFollowTheirBits) {
    const int32_t uid = CountryUid(1);
    const std::string f = std::to_string(uid + 1);
    // from and to are the flag bits before and after; present says whether the view already holds
    // the flag object. A missing object is built anew even when the bits are equal (4 to 4). A
    // present one changing from 2 to 4 gets just event 149, while gaining bit 0x10 (2 to 0x12)
    // removes and places it again. Bits of 0 remove a present flag and play nothing for a missing
    // one.
    const struct {
        int32_t from, to;
        bool present;
        std::vector<std::string> played;
    } cases[] = {
        {0, 0, false, {}},
        {4, 4, true, {}},
        {0, 4, false, {"4:" + f, "3:" + f + ":841", "149:" + f}},
        {0, 2, false, {"4:" + f, "3:" + f + ":841", "150:" + f}},
        {2, 4, true, {"149:" + f}},
        {2, 0x12, true, {"4:" + f, "3:" + f + ":841", "150:" + f}},
        {4, 4, false, {"4:" + f, "3:" + f + ":841", "149:" + f}},
        {4, 0, true, {"4:" + f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        cview.events.clear();
        // An object left from the case before would make the next flag count as present: the 4 to
        // 4 case inserts it, and the 0 to 4 case after it needs it gone.
        cview.objects.clear();
        if (c.present) cview.objects.insert(uid + 1);
        EXPECT_EQ(screen->Board().SetCapitalFlag(uid, c.from, c.to), c.to);
        EXPECT_EQ(cview.Played(), c.played);
    }
}

TEST_F(CountryViewsTest, TheHotSeatsFirstTurnHidesTheSecondPlayersCountries) {
    // As the commands recorded it when side 2 took the country.
    Country(2).recordedControl = Country(2).GetCountryControl(game->GetGrid());
    ASSERT_EQ(Country(2).recordedControl, 2);
    screen->Board().RefreshCountryOwners(true);
    // The first number is the side holding the capital. The second is 0 while the country is shown
    // as it stands, and the viewing side while it is hidden: country 1 gives (1, 0), country 2
    // gives (2, 1), and the neutral country 4 gives (0, 0).
    EXPECT_EQ(cview.borders[1], std::make_pair(1, 0));
    EXPECT_EQ(cview.borders[2], std::make_pair(2, 1)) << "side 2 hidden: the capital holder and the other";
    EXPECT_EQ(Country(2).recordedControl, 2)
        << "hidden on the screen, the commands' record of the control stays: the next unit set up there "
           "takes nothing";
    EXPECT_EQ(cview.borders[4], std::make_pair(0, 0));
    // With true the refresh also plays an event of kind 9 on the capital, whose unitType field
    // carries a side instead of a unit type.
    EXPECT_EQ(cview.Played().front(), "9:" + std::to_string(CountryUid(1)));
    EXPECT_EQ(cview.events.front().unitType, 1) << "the capital holder's colour";

    // A turn has passed: side 2's countries show.
    game->GetPreviousHistory().Append(std::make_unique<XEndTurnCmd>(1));
    cview.events.clear();
    screen->Board().RefreshCountryOwner(2, false);
    EXPECT_EQ(cview.borders[2], std::make_pair(2, 0));
    EXPECT_EQ(Country(2).recordedControl, 2);
    EXPECT_TRUE(cview.events.empty()) << "without colour no capital event";

    // The other side's copy: side 1's turn, shown to it, stands in its previous-turn history;
    // side 1's countries stay hidden until side 2 has ended its own first turn.
    game->SwapPlayers();
    // The pairs below are read from side 2's view, so the test cannot go on unless the swap made
    // it the local side.
    ASSERT_EQ(game->GetLocalSide(), 2);
    screen->Board().RefreshCountryOwners(false);
    EXPECT_EQ(cview.borders[1], std::make_pair(1, 2)) << "side 1 hidden from side 2 in its first turn";
    EXPECT_EQ(cview.borders[2], std::make_pair(2, 0));
    game->GetPreviousHistory().Append(std::make_unique<XEndTurnCmd>(2));
    // Side 2's own end of turn now stands in the history as well, which takes country 1's second
    // number from 2 to 0.
    screen->Board().RefreshCountryOwners(false);
    EXPECT_EQ(cview.borders[1], std::make_pair(1, 0));
    // Side 1 becomes local again, so the last check asks about country 2, the one this viewer
    // could not see at the start.
    game->SwapPlayers();

    // Not a hot-seat game: shown from the start.
    game->GetPreviousHistory().Clear();
    game->SetModeFlags(kModeSingle);
    // The history is empty again, as it was when the hot seat gave (2, 1), so only the mode can
    // explain that country 2 is shown.
    screen->Board().RefreshCountryOwner(2, false);
    EXPECT_EQ(cview.borders[2], std::make_pair(2, 0));
}

TEST_F(CountryViewsTest, MoneyMarkersShowNothingInCombatAndTheMovementDisplay) {
    // Countries 1 and 3 both have an amount to offer, so the silence in the two phases below comes
    // from the phase and not from empty accounts.
    Country(1).bank = 7;
    Country(1).disclosureMoney = 0;
    Country(3).disclosureMoney = 12;
    game->GetLocalPlayer().flags = 0x40;
    for (int32_t phase : {kPhaseCombat, kPhaseShowMovement}) {
        game->SetPhase(phase);
        cview.events.clear();
        // The return value is checked along with the events: in these phases the amount itself is
        // reported as 0, although the bank holds 7.
        EXPECT_EQ(screen->Board().ShowCountryMoney(&Country(1)), 0);
        screen->Board().RefreshMoneyMarkers();
        screen->Board().MarkPurchaseCountries(nullptr);
        screen->Board().MarkSpentCountries({1, 2});
        EXPECT_TRUE(cview.events.empty()) << phase;
        EXPECT_TRUE(cview.markers.empty()) << phase;
    }

    game->SetPhase(kPhaseDeployment);
    EXPECT_EQ(screen->Board().ShowCountryMoney(&Country(1)), 7);
    ASSERT_FALSE(cview.events.empty());
    EXPECT_EQ(cview.events.back().kind, kViewEventMoneyMarker);
    EXPECT_EQ(cview.events.back().column, 7) << "the marker shows the amount its column carries";
    EXPECT_EQ(screen->Board().ShowCountryMoney(&Country(2)), 0) << "the other side's bank";
    // No country has the id 0, so nothing is held back from the marking here; further down a 3
    // holds back country 3.
    ingametest::PlainHud(*screen).chooserCountry = 0;
    screen->Board().RefreshMoneyMarkers();
    // Only country 1 is marked. Its bank counts in deployment, while country 3's disclosure money
    // of 12 does not count before the disclose phase.
    EXPECT_EQ(ingametest::PlainHud(*screen).minimapMarks, (std::vector<int32_t>{1}));
    EXPECT_TRUE(cview.markers[1]);
    EXPECT_EQ(cview.markerSides[1], std::make_pair(1, 1));

    // The disclose phase: a secret ally offers its disclosure money, plus the bonus on the label.
    game->SetPhase(kPhaseDisclose);
    cview.events.clear();
    EXPECT_EQ(screen->Board().ShowCountryMoney(&Country(3)), 12);
    screen->Board().RefreshMoneyMarkers();
    // Starts at -1 so that a missing label cannot pass for an amount; the loop keeps the last
    // label played for country 3.
    int32_t label = -1;
    for (const XViewEvent& e : cview.events)
        if (e.kind == kViewEventMoneyLabel && e.executor == CountryUid(3)) label = e.column;
    // ShowCountryMoney returned 12 and the label reads 14, so the bonus of 2 goes into the label
    // and not into the returned amount.
    EXPECT_EQ(label, 14);

    // The chooser's country is not highlighted.
    cview.markers.clear();
    ingametest::PlainHud(*screen).chooserCountry = 3;
    std::vector<int32_t> list;
    screen->Board().MarkPurchaseCountries(&list);
    // Country 3 is held back as the chooser's, and country 1 has a disclosureMoney of 0, so its
    // bank of 7 does not bring it into the list.
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(cview.markers.count(3) && cview.markers[3]);
    EXPECT_FALSE(cview.markers[1]) << "no money in the disclose phase for a disclosed ally's bank";
}

TEST_F(CountryViewsTest, SpentCountriesAreMarkedWithZeroMoney) {
    game->SetPhase(kPhaseDeployment);
    Country(1).bank = 0;
    Country(2).bank = 5;
    // The list mixes a spent ally, a country of the other side with 5 in its bank, and an id that
    // no country has, which must be passed over.
    screen->Board().MarkSpentCountries({1, 2, 99});
    int32_t zeroMarkers = 0;
    for (const XViewEvent& e : cview.events)
        if (e.executor == CountryUid(1) && (e.kind == 185 || e.kind == 187) && e.column == 0) ++zeroMarkers;
    // Events of kind 185 and kind 187 both count when their column holds 0, and at least two of
    // them must name country 1.
    EXPECT_GE(zeroMarkers, 2);
    EXPECT_EQ(cview.markerSides[1], std::make_pair(1, 1));
    screen->SetBothSidesMode(true);
    cview.events.clear();
    // The same spent country again, now in the both-sides mode, where marking it plays nothing.
    screen->Board().MarkSpentCountries({1});
    EXPECT_TRUE(cview.events.empty());
}

TEST_F(CountryViewsTest, ClearingMarkersOutsideTheMovementDisplay) {
    ingametest::PlainHud(*screen).minimapMarks = {1, 2};
    screen->Board().ClearCountryMarkers();
    // One clearing event for each of the five countries, not only for the two that the minimap had
    // marked.
    EXPECT_EQ(cview.events.size(), 5u);
    EXPECT_EQ(cview.events[0].kind, kViewEventMarkerCleared);
    EXPECT_FALSE(cview.markers[5]);
    EXPECT_TRUE(ingametest::PlainHud(*screen).minimapMarks.empty());
    game->SetPhase(kPhaseShowMovement);
    cview.events.clear();
    // In the movement display the call leaves the markers alone and plays no event.
    screen->Board().ClearCountryMarkers();
    EXPECT_TRUE(cview.events.empty());
}

TEST_F(CountryViewsTest, FireArrowKeysPackWeaponShooterAndTarget) {
    // The weapon sits from bit 30 up, the shooter in bits 16 to 29 and the target in the low 16
    // bits. Shooter 12, target 34 and weapon 1 give 1073741824 + 786432 + 34 = 1074528290.
    EXPECT_EQ(FireArrowKey(12, 34, 1), (1 << 30) | (12 << 16) | 34);
    EXPECT_EQ(static_cast<uint32_t>(FireArrowKey(5, 9, 0)), (5u << 16) | 9u);
    // These are the largest ids that fit: 14 bits for the shooter and 16 for the target. A shooter
    // of 16384 shifted by 16 would equal 1 << 30, the key of weapon 1.
    EXPECT_TRUE(FitsFireArrowKey(16383, 65535, 1));
    EXPECT_FALSE(FitsFireArrowKey(16384, 1, 0)) << "would run into the weapon bits";
    EXPECT_FALSE(FitsFireArrowKey(1, 65536, 0));
    EXPECT_FALSE(FitsFireArrowKey(-1, 1, 0));
}

TEST_F(CountryViewsTest, ArrowsOfAUnitAndTheirRemovalAndAShooterBeyondTheKeyMakesNone) {
    viewstest::EnterPhase(*game, kPhaseCombat);
    // A weapon of -1 is keyed as weapon 0, which is why k1 below is built with 0 for this shot.
    viewstest::AddShot(*game, 1, 4097, -1);
    viewstest::AddShot(*game, 1, 4098, 1);
    // Shooters 20000 and 20001 lie above 16383, so their shots have no key and can get no arrow.
    viewstest::AddShot(*game, 20000, 4097, 0);
    viewstest::AddShot(*game, 20001, 4097, 0);
    screen->Board().ShowFireArrowsOfUnit(1);
    const std::string k1 = std::to_string(FireArrowKey(1, 4097, 0));
    const std::string k2 = std::to_string(FireArrowKey(1, 4098, 1));
    // Latest shot first.
    EXPECT_EQ(cview.Played(),
              (std::vector<std::string>{"4:" + k2, "3:" + k2 + ":106", "4:" + k1, "3:" + k1 + ":106"}));
    EXPECT_EQ(log.Count("SETUP ARROW"), 2);

    cview.events.clear();
    screen->Board().ShowFireArrowsOfUnit(20000);
    screen->Board().RemoveAllFireArrows();
    // Two such shooters and two calls that meet them still leave a single log line.
    EXPECT_EQ(log.Count("left out"), 1) << "logged once";
    // Removing all arrows touches only the two keyed ones, again with the latest shot first.
    EXPECT_EQ(cview.Played(), (std::vector<std::string>{"4:" + k2, "4:" + k1}));
    // The targets of all four shots, latest first, with those of the two shooters that have no key
    // among them.
    EXPECT_EQ(cview.outOfTree, (std::vector<int32_t>{4097, 4097, 4098, 4097}));
}

TEST_F(CountryViewsTest, DiffingArrowsQueuesTheRemovalOfVanishedShotsInCombat) {
    viewstest::EnterPhase(*game, kPhaseCombat);
    std::vector<XFireRecord> before{{1, 10, 0}, {1, 11, 1}, {1, 12, 0}};
    std::vector<XFireRecord> after{{1, 11, 1}, {1, 10, 0}};
    // Equal records are struck from both lists whatever their order. What remains in before has
    // vanished: here only {1, 12, 0}, so the call returns 1 and queues one removal under that
    // shot's key.
    EXPECT_EQ(screen->Board().DiffFireArrows(1, before, after), 1);
    EXPECT_EQ(before, (std::vector<XFireRecord>{{1, 12, 0}}));
    EXPECT_TRUE(after.empty());
    ASSERT_EQ(screen->Board().Queued().size(), 1u);
    EXPECT_EQ(screen->Board().Queued()[0].id, FireArrowKey(1, 12, 0));
    // This is a kind of the refresh queue, which is numbered apart from the view events, where 3
    // places an object.
    EXPECT_EQ(screen->Board().Queued()[0].kind, 3);

    screen->Board().ClearViewRefreshQueue();
    std::vector<XFireRecord> same1{{1, 10, 0}};
    std::vector<XFireRecord> same2{{1, 10, 0}};
    EXPECT_EQ(screen->Board().DiffFireArrows(1, same1, same2), 0);
    viewstest::EnterPhase(*game, kPhaseDeployment);
    std::vector<XFireRecord> gone{{1, 10, 1}};
    std::vector<XFireRecord> none;
    // The vanished shot is still counted and returned; only the queueing depends on the combat
    // phase.
    EXPECT_EQ(screen->Board().DiffFireArrows(1, gone, none), 1);
    EXPECT_TRUE(screen->Board().Queued().empty()) << "outside combat nothing is queued";
}

TEST_F(CountryViewsTest, ComparingABasePosition) {
    XUnit* unit = AddUnit(*game, 0, 1, XPOS(4, 4), 1);
    XUnit* truck = AddUnit(*game, 6, 20, XPOS(5, 5), 1);
    AddUnit(*game, 32, 21, XPOS(6, 6), 1);
    viewstest::EnterPhase(*game, kPhaseCombat);
    viewstest::AddShot(*game, 1, 4097, 0);

    // The fields are the hex, the base's id and the base's type; 0 and -1 stand for a unit that
    // was in no base.
    XBoardRoom::XRecordedBase here{XPOS(4, 4), 0, -1};
    EXPECT_EQ(screen->Board().CompareBasePosition(here, *unit), 0);
    EXPECT_TRUE(screen->Board().Queued().empty()) << "still on its hex";
    XBoardRoom::XRecordedBase elsewhere{XPOS(3, 3), 0, -1};
    // A different hex without a change of base still returns 0; the move shows only as one queued
    // entry of kind 2.
    EXPECT_EQ(screen->Board().CompareBasePosition(elsewhere, *unit), 0);
    ASSERT_EQ(screen->Board().Queued().size(), 1u);
    EXPECT_EQ(screen->Board().Queued()[0].kind, 2);
    screen->Board().ClearViewRefreshQueue();

    // Only the base id is written and the unit is not moved, so the recorded hex in here still
    // matches and the result turns on the bases alone.
    unit->baseId = 21;  // into a type-32 carrier
    EXPECT_EQ(screen->Board().CompareBasePosition(here, *unit), 1);
    unit->baseId = 20;  // a land transport is no carrier type
    EXPECT_EQ(screen->Board().CompareBasePosition(here, *unit), -1) << "from no base";
    XBoardRoom::XRecordedBase fromCarrier{XPOS(4, 4), 21, 32};
    // Out of carrier 21 and into truck 20 gives -1, the same as coming from no base.
    EXPECT_EQ(screen->Board().CompareBasePosition(fromCarrier, *unit), -1);
    XBoardRoom::XRecordedBase fromTruck{XPOS(4, 4), 22, 6};
    // From one truck to another gives 0: the ids differ, 22 and 20, but both bases are of type 6.
    EXPECT_EQ(screen->Board().CompareBasePosition(fromTruck, *unit), 0);
    (void)truck;
}

TEST_F(CountryViewsTest, ACapitalFacesTheFirstNeighbourOfTerrainFour) {
    XHexGrid& grid = game->GetGrid();
    const XPOS at(10, 10);
    // Without a neighbour of terrain 4 the answer falls back to direction 0.
    EXPECT_EQ(GetCapitalFacingHex(grid, at.x, at.y), HexNeighbour(at, 0)) << "none of terrain 4";
    const XPOS third = HexNeighbour(at, 3);
    grid.SetTerrain(third.x, third.y, 4);
    EXPECT_EQ(GetCapitalFacingHex(grid, at.x, at.y), third);
    const XPOS second = HexNeighbour(at, 1);
    grid.SetTerrain(second.x, second.y, 4);
    // Directions 1 and 3 now both have terrain 4, and the lower one wins, since the neighbours are
    // tried in direction order.
    EXPECT_EQ(GetCapitalFacingHex(grid, at.x, at.y), second);
    // At the grid's corner the off-grid neighbours are passed over.
    EXPECT_EQ(GetCapitalFacingHex(grid, 0, 0), HexNeighbour(XPOS(0, 0), 0));
}

}  // namespace
