// The phase flow: phases with nothing to do are skipped without a recorded change, begin handlers
// introduce their phases with tips and camera visits, end handlers refuse while something is
// left undone and issue the request for the next phase otherwise.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/base/user_data/settings.h"
#include "ingame/board/unit_views.h"
#include "ingame/network/network_room.h"
#include "ingame/phases/phases_room.h"
#include "ingame/phases/phase_flow_texts.h"
#include "ingame/saves/saved_game_folders.h"
#include "ingame/tests/phase_flow_test_support.h"
#include "ingame/undo/undo_room.h"
#include "model/commands/turns/disclose_country_cmd.h"
#include "ingame/view/event_playback.h"
#include "model/commands/turns/end_turn_cmd.h"
#include "model/history/shared_command_streams.h"
#include "model/links/scenario_link.h"
#include "script/scenario/victory_check.h"

namespace {

using flowtest::FlowFixture;
using flowtest::RecordedChanges;
using flowtest::RunPendingRequests;

class PhaseFlowTest : public FlowFixture {
public:
    // The pending phase request's target; 0 when none.
    int32_t RequestedPhase() {
        auto* p = dynamic_cast<XEndPhaseCmd*>(Game().GetMainHistory().GetCurrent());
        return p && p->PhaseLeft() == 0 ? p->PhaseEntered() : 0;
    }
    // Camera visits (events 184) on country objects, in order, as country ids.
    std::vector<int32_t> VisitedCountries() {
        std::vector<int32_t> ids;
        for (const XViewEvent& e : view.events)
            if (e.kind == 184 && e.executor >= kCountryUidBase) ids.push_back((e.executor - kCountryUidBase) / 2);
        return ids;
    }
    void MakeLocalHeld(int32_t id, int32_t bank) {
        XCountry& c = Country(id);
        c.allianceSide = 1;
        c.disclosed = 1;
        c.capitalOwnerSide = 1;
        c.bank = bank;
    }
};

TEST_F(PhaseFlowTest, ATurnWithNothingToDoRunsCombatThenTheEndOfTurn) {
    Game().SetModeFlags(kModeSingle);
    Game().GetOpponent().computer = 1;
    EnsureSharedCommandStreams();
    screen->computerTurn = [] { gLocalTurnStream->Reset(); };
    RequestGuerilla();
    EXPECT_EQ(RunPendingRequests(*screen), (std::vector<int32_t>{kPhaseGuerilla, kPhaseCombat}));
    EXPECT_EQ(Game().GetPhase(), kPhaseCombat);
    EXPECT_EQ(screen->Phases().Flow().phaseBegun, 1);

    EXPECT_EQ(screen->OnEndCombat(), 1);
    EXPECT_EQ(RunPendingRequests(*screen),
              (std::vector<int32_t>{kPhaseDeployment, kPhaseDisclose, kPhaseEndTurn}));
    // The turn went to the computer: everything of it is in the previous-turn history.
    const XHistory& previous = Game().GetPreviousHistory();
    EXPECT_EQ(RecordedChanges(previous),
              (std::vector<std::pair<int32_t, int32_t>>{{kPhaseShowMovement, kPhaseCombat},
                                                       {kPhaseCombat, kPhaseEndTurn}}));
    EXPECT_EQ(previous.CountEndTurns(1, false), 1);
    EXPECT_EQ(Game().GetPhase(), kPhaseShowMovement);
    EXPECT_EQ(SavesWritten(), (std::vector<std::string>{AutoSavePath(kModeSingle)}));
    const auto& calls = screen->log;
    EXPECT_NE(std::find(calls.begin(), calls.end(), "computer plays"), calls.end());
    EXPECT_EQ(log.Count("Show Movement"), 1) << "the computer's turn is shown";
}

TEST_F(PhaseFlowTest, TheCombatPhaseBeginsOnlyAgainstAnOpponentWithUnits) {
    Game().SetScenarioRules(std::make_unique<XScenario>(&Game()));
    gametest::AddUnit(Game(), 0, 1, XPOS{2, 2});
    const struct {
        bool enemyUnit;
        int32_t phase, requested;
        size_t recorded;
        int combatTips;
    } cases[] = {
        // Introduced by its tip, the change recorded.
        {true, kPhaseCombat, 0, 1, 1},
        // Nothing to fight: the deployment is asked for instead.
        {false, kPhaseShowMovement, kPhaseDeployment, 0, 0},
    };
    for (const auto& c : cases) {
        Game().GetMainHistory().Clear();
        Game().SetPhase(kPhaseShowMovement);
        Game().GetUnitStore().Erase(kSide2FirstUnitId);
        if (c.enemyUnit) gametest::AddUnit(Game(), 0, kSide2FirstUnitId, XPOS{20, 12});
        player.tips.clear();
        EXPECT_EQ(screen->BeginCombatPhase(), 0);
        EXPECT_EQ(Game().GetPhase(), c.phase) << c.enemyUnit;
        EXPECT_EQ(RequestedPhase(), c.requested) << c.enemyUnit;
        EXPECT_EQ(RecordedChanges(Game().GetMainHistory()).size(), c.recorded) << c.enemyUnit;
        EXPECT_EQ(player.CountTips(24), c.combatTips) << c.enemyUnit;
    }
}

TEST_F(PhaseFlowTest, ATurnEndedByTheChessClockIsForgottenAtTheNextTurnAndByANewScreen) {
    screen->Network().SetTimeOutHandled(true);
    RequestGuerilla();
    RunPendingRequests(*screen);
    EXPECT_FALSE(screen->Network().TimeOutHandled());
    // The screen's second-stage construction, which a new screen runs.
    screen->Network().SetTimeOutHandled(true);
    screen->Init();
    EXPECT_FALSE(screen->Network().TimeOutHandled());
}

TEST_F(PhaseFlowTest, TheGuerillaPhaseIsIntroducedPerCountryAndCannotEndWhileAHexIsFree) {
    XCountry& alpha = Country(1);
    alpha.invaderSide = 2;
    alpha.guerillaMoney = 5;
    alpha.revenueDose = 7;
    alpha.allianceSide = 1;
    alpha.contribution = 3;
    Game().GetLocalPlayer().SetName(L"Ann");
    ASSERT_FALSE(screen->Undo().HasSnapshot());
    RequestGuerilla();
    EXPECT_EQ(RunPendingRequests(*screen), (std::vector<int32_t>{kPhaseGuerilla}));
    EXPECT_EQ(Game().GetPhase(), kPhaseGuerilla);
    EXPECT_EQ(RecordedChanges(Game().GetMainHistory()),
              (std::vector<std::pair<int32_t, int32_t>>{{kPhaseShowMovement, kPhaseGuerilla}}));
    // The side's first turn in the hot seat: the notice calls its player to the screen first.
    ASSERT_EQ(player.tips.size(), 2u);
    EXPECT_EQ(player.tips[0].id, 1);
    EXPECT_EQ(player.tips[0].text, L"Ann takes the seat");
    EXPECT_EQ(player.tips[1].id, 27);
    EXPECT_EQ(player.tips[1].text, L"Guerrilla in Alpha");
    EXPECT_EQ(player.tips[1].more, L"Pays 7. Alpha gives 3.");
    ASSERT_EQ(camera.flights.size(), 1u) << "the camera goes to the country's free hex";
    EXPECT_EQ(camera.flights[0].kind, XCameraFlight::kLookAt);
    EXPECT_EQ(camera.flights[0].point[0], 40.0f);
    EXPECT_EQ(camera.flights[0].point[2], 40.0f);
    EXPECT_TRUE(screen->Undo().HasSnapshot()) << "the phase can be taken back";

    // Free hexes: the camera goes there and the phase goes on.
    view.events.clear();
    EXPECT_EQ(screen->EndGuerillaPhase(), 0);
    EXPECT_EQ(player.CountTips(48), 1);
    EXPECT_EQ(VisitedCountries(), std::vector<int32_t>{1});
    EXPECT_EQ(RequestedPhase(), 0);

    // Every hex taken: the player is asked; answer 1 keeps the phase, 0 ends it.
    int32_t id = 100;
    for (const XPOS& hex : alpha.landHexes) gametest::AddUnit(Game(), 0, id++, hex);
    player.tipAnswers[2] = {1, 0};
    EXPECT_EQ(screen->EndGuerillaPhase(), 0);
    ASSERT_EQ(player.CountTips(2), 1);
    EXPECT_EQ(player.tips.back().text, L"Guerrilla left in Alpha. End?");
    EXPECT_EQ(RequestedPhase(), 0);
    EXPECT_EQ(screen->EndGuerillaPhase(), 1);
    EXPECT_EQ(RequestedPhase(), kPhaseCombat);
}

TEST_F(PhaseFlowTest, ATipIsPutUpOnlyForAPlayerAtTheScreen) {
    const struct {
        bool watching;
        int tipsShown;
        int32_t answer;
    } cases[] = {
        {false, 1, 1},
        // Watching, nothing is asked: the tip's switched-off answer stands.
        {true, 0, 0},
    };
    for (const auto& c : cases) {
        screen->SetWatchMode(c.watching);
        player.tips.clear();
        player.tipAnswers[2] = {1};
        EXPECT_EQ(screen->AskPhaseTip(2), c.answer) << c.watching;
        EXPECT_EQ(player.CountTips(2), c.tipsShown) << c.watching;
    }
    screen->SetWatchMode(false);
}

TEST_F(PhaseFlowTest, ForgottenUnitsAreShownOnceEachAndAnswersDecide) {
    Game().SetPhase(kPhaseCombat);
    // Two riflemen that can still fire; a transport has no weapon to forget.
    gametest::AddUnit(Game(), 0, 1, XPOS{2, 2});
    gametest::AddUnit(Game(), 0, 2, XPOS{6, 6});
    gametest::AddUnit(Game(), 6, 3, XPOS{8, 8});
    // The first unit: "more remain" (43), kept.
    player.tipAnswers[43] = {1};
    EXPECT_EQ(screen->OnEndCombat(), 0);
    EXPECT_EQ(player.CountTips(43), 1);
    EXPECT_EQ(RequestedPhase(), 0);
    // Again: only the second unit is left to show (42); ending the phase ends it.
    player.tipAnswers[42] = {3};
    EXPECT_EQ(screen->OnEndCombat(), 1);
    EXPECT_EQ(player.CountTips(42), 1);
    EXPECT_EQ(player.CountTips(43), 1);
    EXPECT_EQ(RequestedPhase(), kPhaseDeployment);
    EXPECT_EQ(screen->Phases().Flow().forgottenUnitWarned, (std::set<int32_t>{1, 2}));
    // Each was selected where the player sees it: the selection's ring was put on it.
    for (int32_t id : {1, 2}) {
        EXPECT_TRUE(std::any_of(view.events.begin(), view.events.end(), [id](const XViewEvent& e) {
            return e.kind == viewevent::kSelect && e.executor == id;
        })) << id;
    }
}

TEST_F(PhaseFlowTest, EndPhaseAnsweredOnceEndsTheCombatPhaseWithoutFurtherWarnings) {
    Game().SetPhase(kPhaseCombat);
    // Unit 1 can still reach the enemy beside it; units 2 and 3 did nothing and could fire.
    gametest::AddUnit(Game(), 0, 1, XPOS{2, 2});
    gametest::AddUnit(Game(), 0, kSide2FirstUnitId, XPOS{3, 3});
    gametest::AddUnit(Game(), 0, 2, XPOS{12, 12});
    gametest::AddUnit(Game(), 0, 3, XPOS{16, 16});
    player.tipAnswers[5] = {3};
    EXPECT_EQ(screen->OnEndCombat(), 1);
    EXPECT_EQ(player.CountTips(5), 1);
    EXPECT_EQ(player.CountTips(42) + player.CountTips(43), 0) << "one answer ends the whole phase";
    EXPECT_EQ(RequestedPhase(), kPhaseDeployment);
}

TEST_F(PhaseFlowTest, EndingDeploymentToursTheCountriesThatBoughtNothing) {
    Game().SetPhase(kPhaseDeployment);
    MakeLocalHeld(1, 10);
    MakeLocalHeld(2, 20);
    const struct {
        std::deque<int32_t> answers;
        int32_t result;
        std::vector<int32_t> visited;
    } cases[] = {
        {{1}, 0, {1}},
        {{4, 0}, 1, {1, 2}},
        {{4, 4, 0}, 1, {1, 2, 1}},
        {{4, 4, 4, 0}, 1, {1, 2, 1, 2}},
    };
    for (const auto& c : cases) {
        view.events.clear();
        player.tips.clear();
        player.tipAnswers[4] = c.answers;
        EXPECT_EQ(screen->EndDeploymentPhase(), c.result);
        EXPECT_EQ(VisitedCountries(), c.visited);
        ASSERT_FALSE(player.tips.empty());
        EXPECT_EQ(player.tips[0].text, L"Nothing bought in Alpha, Beta!");
        EXPECT_EQ(RequestedPhase(), c.result ? kPhaseDisclose : 0);
        if (c.result) Game().GetMainHistory().DropCurrent();
    }

    // The drop of an assault game refuses while money is left.
    Game().SetModeFlags(kModeAssault);
    player.tips.clear();
    EXPECT_EQ(screen->EndDeploymentPhase(), 0);
    EXPECT_EQ(player.CountTips(46), 1);
    EXPECT_EQ(RequestedPhase(), 0);
}

TEST_F(PhaseFlowTest, TheDeploymentPhaseNamesTheCountriesWhoseRevenueEnds) {
    for (int32_t id = 1; id <= 3; ++id) {
        MakeLocalHeld(id, 10);
        Country(id).totalRevenue = 5;
        Country(id).revenueDose = 5;
    }
    Game().SetPhase(kPhaseDisclose);
    SetSettingInt("dialogs", "ShowPhaseRevenue", 0);
    player.tipAnswers[14] = {10};
    screen->OnBeginDeployment();
    EXPECT_EQ(Game().GetPhase(), kPhaseDeployment);
    ASSERT_EQ(player.CountTips(14), 1);
    EXPECT_EQ(player.tips.back().text, L"Last revenue of Alpha, Beta and Gamma");
    EXPECT_EQ(VisitedCountries(), (std::vector<int32_t>{1, 2, 3}));

    // With the phase tip on and answered to show the countries: each is visited and named.
    SetSettingInt("dialogs", "ShowPhaseRevenue", 1);
    Game().SetPhase(kPhaseDisclose);
    for (int32_t id = 1; id <= 3; ++id) Country(id).totalRevenue = 5;
    view.events.clear();
    player.tips.clear();
    player.tipAnswers[25] = {22};
    screen->OnBeginDeployment();
    EXPECT_EQ(player.CountTips(25), 1);
    EXPECT_EQ(player.CountTips(13), 3);
    EXPECT_EQ(VisitedCountries(), (std::vector<int32_t>{1, 2, 3}));
}

TEST_F(PhaseFlowTest, TheCountryPanelShowsTheCountryTheTurnsTipNames) {
    // One country to buy in: the tip names it, and the panel shows it, not the one it showed.
    MakeLocalHeld(2, 10);
    Country(2).totalRevenue = 20;
    Country(2).revenueDose = 5;
    screen->Clicks().Selection().ShowCountryPanel(3, true);
    Game().SetPhase(kPhaseDisclose);
    SetSettingInt("dialogs", "ShowPhaseRevenue", 1);
    player.tipAnswers[26] = {0};
    screen->OnBeginDeployment();
    ASSERT_EQ(player.CountTips(26), 1);
    EXPECT_EQ(screen->Clicks().LastShownCountry(), 2);

    // Each country the camera visits is shown as it is visited.
    MakeLocalHeld(1, 10);
    Country(1).totalRevenue = 20;
    Country(1).revenueDose = 5;
    screen->Clicks().Selection().ShowCountryPanel(3, true);
    Game().SetPhase(kPhaseDisclose);
    player.tipAnswers[25] = {22};
    screen->OnBeginDeployment();
    EXPECT_EQ(VisitedCountries().back(), screen->Clicks().LastShownCountry());
    EXPECT_NE(screen->Clicks().LastShownCountry(), 3);
}

TEST_F(PhaseFlowTest, TheDisclosePhaseShowsTheSecretAllies) {
    Country(3).allianceSide = 1;
    Game().SetPhase(kPhaseDeployment);
    player.tipAnswers[21] = {13};
    screen->BeginDisclosePhase();
    EXPECT_EQ(Game().GetPhase(), kPhaseDisclose);
    EXPECT_EQ(player.CountTips(21), 1);
    EXPECT_EQ(VisitedCountries(), std::vector<int32_t>{3});

    // Without a secret ally the phase is skipped.
    Country(3).allianceSide = 0;
    Game().SetPhase(kPhaseDeployment);
    const size_t recorded = RecordedChanges(Game().GetMainHistory()).size();
    screen->BeginDisclosePhase();
    EXPECT_EQ(RequestedPhase(), kPhaseEndTurn);
    EXPECT_EQ(RecordedChanges(Game().GetMainHistory()).size(), recorded);
}

TEST_F(PhaseFlowTest, TheFirstDiscloseTipSaysWhenTheScenarioObligesADisclosure) {
    gTextTable["tip_001_must_one"] = L"must one";
    gTextTable["tip_001_must"] = L"must %d";
    struct Case {
        int32_t firstDisclose;
        bool obliged;
        int32_t allies;
        std::wstring text;  // empty: the table's own text
    };
    const Case cases[] = {
        {2, false, 2, L""},
        {2, true, 2, L"must 2"},
        {2, true, 1, L"must one"},
        {1, true, 2, L"must one"},
    };
    for (const Case& c : cases) {
        for (int32_t id = 1; id <= 4; ++id) Country(id).allianceSide = id <= c.allies ? 1 : 0;
        Game().SetScenarioRules(std::make_unique<flowtest::FirstDiscloseRules>(c.firstDisclose, c.obliged));
        Game().SetPhase(kPhaseDeployment);
        player.tips.clear();
        screen->BeginDisclosePhase();
        ASSERT_EQ(player.CountTips(21), 1);
        EXPECT_EQ(player.tips.back().text, c.text) << c.firstDisclose << " " << c.obliged << " " << c.allies;
    }
    gTextTable.erase("tip_001_must_one");
    gTextTable.erase("tip_001_must");
}

TEST_F(PhaseFlowTest, APurchasePhaseBeginsWithoutThePreviousPhasesMoneyMarkers) {
    // Country 1 is the local side's with money left in its bank; country 3 a secret ally.
    MakeLocalHeld(1, 2);
    Country(1).disclosureMoney = 0;
    Country(3).allianceSide = 1;
    Country(3).disclosureMoney = 8;
    const auto markerEvents = [this] {
        std::vector<int32_t> kinds;
        for (const XViewEvent& e : view.events)
            if ((e.kind == kViewEventMoneyMarker || e.kind == kViewEventMarkerCleared) &&
                e.executor == Country(1).GetUid())
                kinds.push_back(e.kind);
        return kinds;
    };
    // The deployment's marker over the bank goes, and none comes back: the country offers no
    // disclose money.
    Game().SetPhase(kPhaseDeployment);
    view.events.clear();
    player.tipAnswers[21] = {13};
    screen->BeginDisclosePhase();
    ASSERT_EQ(Game().GetPhase(), kPhaseDisclose);
    std::vector<int32_t> kinds = markerEvents();
    ASSERT_FALSE(kinds.empty());
    EXPECT_EQ(kinds.back(), kViewEventMarkerCleared);
    // The deployment begins with the markers cleared before the bank's are shown.
    Game().SetPhase(kPhaseCombat);
    view.events.clear();
    screen->OnBeginDeployment();
    kinds = markerEvents();
    ASSERT_FALSE(kinds.empty());
    EXPECT_EQ(kinds.front(), kViewEventMarkerCleared);
}

TEST_F(PhaseFlowTest, TheDisclosePhaseEndsOnlyWhenTheDisclosuresAndTheirMoneyAreSpent) {
    // Gamma is the local side's secret ally.
    Country(3).allianceSide = 1;
    const struct {
        const char* what;
        bool obliged, disclosed;
        int32_t money;
        int32_t tip;  // 0: the phase ends
    } cases[] = {
        {"nothing asked", false, false, 0, 0},
        {"the scenario obliges a disclosure", true, false, 0, 7},
        {"the disclosed ally can still buy a rifleman", false, true, 10, 8},
        {"what the ally has left buys nothing", false, true, 9, 0},
    };
    for (const auto& c : cases) {
        Game().GetMainHistory().Clear();
        Game().SetPhase(kPhaseDisclose);
        Game().SetScenarioRules(std::make_unique<flowtest::FirstDiscloseRules>(1, c.obliged));
        Country(3).disclosed = c.disclosed ? 1 : 0;
        Country(3).disclosureMoney = c.money;
        if (c.disclosed) {
            // Made this phase, and applied.
            Game().GetMainHistory().Append(std::make_unique<XDiscloseCountryCmd>(3, 1));
            Game().GetMainHistory().MoveToEnd();
        }
        screen->SelectCountry(0, 0);
        player.tips.clear();
        EXPECT_EQ(screen->EndDisclosePhase(), c.tip ? 0 : 1) << c.what;
        EXPECT_EQ(RequestedPhase(), c.tip ? 0 : kPhaseEndTurn) << c.what;
        ASSERT_EQ(player.tips.size(), c.tip ? 1u : 0u) << c.what;
        if (c.tip) {
            EXPECT_EQ(player.tips[0].id, c.tip) << c.what;
        }
        // The ally whose money waits is the one the chooser offers.
        EXPECT_EQ(screen->GetChooserCountry(), c.tip == 8 ? 3 : 0) << c.what;
    }
}

class PresenceNet : public ingametest::FakeNet {
public:
    int32_t GetPlayerPresence(const std::string&) override { return presence; }
    int32_t presence = 0;
};

TEST_F(PhaseFlowTest, TheFirstNetworkTurnWaitsForAnOfflineOpponent) {
    PresenceNet presenceNet;
    presenceNet.chat = true;
    presenceNet.session = true;
    presenceNet.presence = 5;
    SetNetPlay(&presenceNet);
    Game().SetModeFlags(kModeNetwork);
    Game().SetGameId(7);
    Game().SetPhase(kPhaseDisclose);
    player.boxAnswers = {1};
    EXPECT_EQ(screen->EndDisclosePhase(), 0);
    ASSERT_EQ(player.boxes.size(), 1u);
    EXPECT_EQ(player.boxes[0], L"wait offline");
    EXPECT_EQ(screen->Phases().Flow().waitingForOpponent, 1);
    EXPECT_EQ(RequestedPhase(), 0);
    // Not confirmed: the turn goes.
    player.boxAnswers = {0};
    presenceNet.presence = 1;
    EXPECT_EQ(screen->EndDisclosePhase(), 1);
    EXPECT_EQ(player.boxes.back(), L"wait");
    SetNetPlay(&net);
}

TEST_F(PhaseFlowTest, SetPhaseRecordsTheChangeOnlyWhenAskedAndDropsTheSelection) {
    gametest::AddUnit(Game(), 0, 1, XPOS{2, 2});
    Game().SetPhase(kPhaseCombat);
    const struct {
        int32_t phase;
        bool record;
        size_t recorded;  // phase changes in the history afterwards
    } cases[] = {
        {kPhaseDeployment, true, 1},
        // Into the movement display nothing is recorded, asked or not.
        {kPhaseShowMovement, true, 1},
        {kPhaseCombat, false, 1},
    };
    for (const auto& c : cases) {
        screen->Clicks().SetSelectedUnit(1);
        screen->SetPhase(c.phase, c.record);
        EXPECT_EQ(Game().GetPhase(), c.phase);
        EXPECT_EQ(RecordedChanges(Game().GetMainHistory()).size(), c.recorded) << c.phase;
        EXPECT_EQ(screen->Clicks().SelectedUnit(), 0) << c.phase;
    }
    EXPECT_EQ(RecordedChanges(Game().GetMainHistory()),
              (std::vector<std::pair<int32_t, int32_t>>{{kPhaseCombat, kPhaseDeployment}}));
}

TEST(PhaseFlowTexts, NameListsJoinAsTheWarningsNeedThem) {
    const struct {
        std::vector<std::wstring> names;
        std::wstring joined, withConjunction;
    } cases[] = {
        {{}, L"", L""},
        {{L"A"}, L"A", L"A"},
        {{L"A", L"B"}, L"A, B", L"A and B"},
        {{L"A", L"B", L"C"}, L"A, B, C", L"A, B and C"},
        {{L"A", L"B", L"C", L"D"}, L"A, B, C, D", L"A, B, C and D"},
        {{L"%s", L"%d"}, L"%s, %d", L"%s and %d"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JoinNamesWithCommas(c.names), c.joined);
        EXPECT_EQ(JoinNamesWithConjunction(c.names, L"and"), c.withConjunction);
    }
}

}  // namespace
