// The phase display operations: the chooser pointed at a country, the selection cleared, the
// guerilla tip's hex, the hot-seat notice, camera flights to a hex, skipping the movement display
// (and its failures), taking the history's models out of the view, and the assault landing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "ingame/clicks/clicks_room.h"
#include "ingame/hud/hud_panels.h"
#include "ingame/phases/phases_room.h"
#include "ingame/pipeline/pipeline_room.h"
#include "ingame/screen_mode.h"
#include "ingame/tests/playback_test_support.h"
#include "ingame/undo/undo_room.h"
#include "ingame/view/battlefield_overlays.h"
#include "ingame/waits/invisible_animation_dialog.h"
#include "model/commands/turns/end_phase_cmd.h"
#include "model/commands/turns/end_turn_cmd.h"
#include "model/commands/units/setup_cmd.h"
#include "model/tests/game_test_support.h"
#include "ui/controls/dialogs/help_message_ctrl.h"
#include "ui/looks/wait_cursor.h"
#include "ui/window_tree.h"

namespace {

using playbacktest::ExitCodes;
using playbacktest::PlaybackScreen;
using playbacktest::ProbeCmd;

// A view that also notes the territory markers switched on and off.
class MarkerView : public ingametest::FakeView {
public:
    // Each call becomes one string, so ShowTerritoryMarker(3, false) leaves "3 off" and a test can
    // compare the whole order of calls at once.
    bool ShowTerritoryMarker(int32_t id, bool show) override {
        markers.push_back(std::to_string(id) + (show ? " on" : " off"));
        return true;
    }
    // The hexes of a highlight, by the centres FakeView gives them.
    void ShowMovementHighlight(const std::vector<XHighlightMark>& marks) override {
        // A new highlight replaces the previous one, so the list holds just the marks of the
        // latest call and its size can be compared with SelectCountry's result.
        highlighted.clear();
        // Undoes the centre calculation at ten units a hex, with z running against the rows: a
        // centre at x 40, z -20 becomes hex (4, 2). Rounding instead of truncating keeps 39.999 at
        // 4.
        for (const XHighlightMark& m : marks)
            highlighted.push_back(XPOS(static_cast<int32_t>(std::lround(m.point.x / 10.0f)),
                                       static_cast<int32_t>(std::lround(-m.point.z / 10.0f))));
    }
    std::vector<std::string> markers;
    std::vector<XPOS> highlighted;
};

// A set-up as a received frame holds it: with the unit id it created.
std::unique_ptr<XBasicCmd> AppliedSetup(int32_t type, int32_t country, XPOS hex, int32_t unitId) {
    // The command takes a round trip through its own stream format: written out, patched with the
    // unit id, then read back into a fresh command. The constructor takes no unit id, so the
    // patched bytes are what bring it in.
    XSetupCmd setup(type, country, hex.x, hex.y, kPhaseDeployment);
    XMemoryStream frame(kDefaultMemoryBlockSize);
    EXPECT_TRUE(setup.Write(frame));
    std::vector<uint8_t> bytes = gametest::StreamBytes(frame);
    // Header of three int32 values, then the country id and the unit id.
    std::memcpy(&bytes[16], &unitId, sizeof unitId);
    auto read = CreateCommand(cmdtype::kSetup);
    XMemoryStream body(kDefaultMemoryBlockSize);
    // The first 12 bytes are the three header values. CreateCommand has already settled the type,
    // so Read is given only what follows them; starting at another offset would shift the country
    // id and the unit id into the wrong fields.
    body.Write(bytes.data() + 12, static_cast<int32_t>(bytes.size() - 12));
    // Rewinds to the start, since the write just before moved the stream past the bytes that Read
    // needs.
    body.Seek(0, 0);
    EXPECT_EQ(read->Read(body), 1);
    return read;
}

// Gives each test a hot-seat game in the deployment phase on a 20 by 10 board, with the local
// player on side 1 and the opponent on side 2. Tests that need another phase or mode change this
// game after SetUp.
class PhaseDisplayTest : public playbacktest::PlaybackFixture {
protected:
    void SetUp() override {
        PlaybackFixture::SetUp();
        // Installed before the screen is created and given its game, so that what they send to the
        // view lands in the lists the tests read.
        SetBattlefieldView(&markerView);
        gametest::InstallUnitTypes();
        screen = NewScreen<PlaybackScreen>();
        auto game = BareGame(kModeHotSeat, kPhaseDeployment);
        gametest::SetUpBoard(*game, 20, 10, 3);
        game->GetLocalPlayer().side = 1;
        game->GetLocalPlayer().SetName(L"Ada");
        game->GetOpponent().side = 2;
        // Ownership passes to the screen here, and the local pointer is empty afterwards; tests
        // reach the game through Game().
        screen->SetGame(std::move(game));
    }
    XGameData* Game() { return screen->GetGame(); }
    XHistory& Main() { return Game()->GetMainHistory(); }
    // Shortens each view event to "kind:executor", so "4:50" is an event of kind 4 on unit 50.
    // Targets, values and blocks are dropped; a test that needs them reads markerView.events by
    // index.
    std::vector<std::string> Played() const {
        std::vector<std::string> out;
        for (const XViewEvent& e : markerView.events) out.push_back(std::to_string(e.kind) + ":" + std::to_string(e.executor));
        return out;
    }

    MarkerView markerView;
    PlaybackScreen* screen = nullptr;
};

// SelectCountry's result has two meanings, and both are checked: the current phase while no
// placement is being shown, and the number of highlighted hexes once a unit type is chosen for the
// country.
TEST_F(PhaseDisplayTest, SelectCountryByPhaseAndChoice) {
    const XScreenSize size = GetScreenSize();
    // The three numbers are width, left edge and gap at the bottom, as hintsPlaced builds them. On
    // a screen 1024 wide the hint is 507 wide at 121 with the chooser open, and 624 wide at 8
    // without it.
    const std::string chooserHelp = "help " + std::to_string(size.width - 517) + " 121 8";
    const std::string plainHelp = "help " + std::to_string(size.width - 400) + " 8 8";
    XPlainHudPanels& hud = ingametest::PlainHud(*screen);
    // The hint panel with one hint; where it stands ("help", the width a new hint is given, its
    // left edge, its bottom's distance from the screen's).
    auto* hints = new XHelpMessageCtrl();
    screen->AddChild(hints, false);
    screen->Clicks().SetHintPanel(hints);
    hints->AddMessage(L"A hint");
    auto hintsPlaced = [&] {
        // The position is read before the probe hint goes in. The width has to come from a newly
        // added hint, because the panel's current width is applied when a hint is made. Clearing
        // and adding one hint again leaves the panel as it was for the next call.
        const int32_t left = hints->rect.left;
        const int32_t gap = size.height - hints->rect.bottom;
        hints->AddMessage(L"Another hint");
        const int32_t width = hints->Messages().back()->GetWidth();
        hints->Clear();
        hints->AddMessage(L"A hint");
        return "help " + std::to_string(width) + " " + std::to_string(left) + " " + std::to_string(gap);
    };

    // The movement display leaves the chooser alone.
    Game()->SetPhase(kPhaseShowMovement);
    // Neither closing nor choosing a country has an effect in this phase: both calls return the
    // phase, and the chooser keeps country 0 and stays hidden.
    EXPECT_EQ(screen->SelectCountry(0, 0), kPhaseShowMovement);
    EXPECT_EQ(screen->SelectCountry(3, 0), kPhaseShowMovement);
    EXPECT_EQ(hud.chooserCountry, 0);
    EXPECT_FALSE(hud.chooserShown);

    // A country in deployment: chooser shown beside the help message, the country drawn plain.
    Game()->SetPhase(kPhaseDeployment);
    EXPECT_EQ(screen->SelectCountry(3, 0), kPhaseDeployment);
    EXPECT_EQ(hud.chooserPhase, kPhaseDeployment);
    EXPECT_EQ(hud.chooserCountry, 3);
    EXPECT_TRUE(hud.chooserShown);
    EXPECT_EQ(hintsPlaced(), chooserHelp);
    EXPECT_EQ(markerView.markers, std::vector<std::string>{"3 off"});
    EXPECT_EQ(hud.countryPanelPhase, kPhaseDeployment);

    // A chosen type: its set-up hexes in the country are highlighted, and their count is the result.
    XCountry* country = gametest::AddCountry(*Game(), 3, 10, 0, 13, 3, XPOS(12, 2));
    // The country is made a disclosed ally of the local side 1 with money in its bank, so that it
    // can take purchases. The hex lists are rebuilt only after the country has been added, as they
    // have to include its land.
    country->allianceSide = 1;
    country->capitalOwnerSide = 1;
    country->disclosed = 1;
    country->bank = 1000;
    gametest::RebuildHexLists(*Game());
    // Makes FakeView supply the hex centres that ShowMovementHighlight turns back into hexes.
    markerView.hexCentres = true;
    // Type 0 is a real unit type, not a sign for "nothing chosen", so the call must return a count
    // of hexes here and not the phase.
    hud.chooserUnitType = 0;
    const int32_t placements = screen->SelectCountry(3, 0);
    EXPECT_GT(placements, 0);
    EXPECT_EQ(static_cast<size_t>(placements), markerView.highlighted.size());
    for (const XPOS& hex : markerView.highlighted)
        EXPECT_EQ(Game()->GetGrid().GetCountryId(hex.x, hex.y), 3) << hex.x << " " << hex.y;

    // Closing it.
    hud.chooserUnitType = 43;
    EXPECT_EQ(screen->SelectCountry(0, 0), kPhaseDeployment);
    EXPECT_EQ(hud.chooserCountry, 0);
    EXPECT_EQ(hintsPlaced(), plainHelp);
    EXPECT_EQ(hud.countryPanelPhase, 0);
}

// A screen that was never given a game answers 0 even for a real country id, without needing a
// phase to return.
TEST_F(PhaseDisplayTest, SelectCountryWithoutAGame) {
    PlaybackScreen* bare = NewScreen<PlaybackScreen>();
    EXPECT_EQ(bare->SelectCountry(3, 0), 0);
    bare->Destroy();
}

TEST_F(PhaseDisplayTest, ClearSelectionByKindOfUnit) {
    // No unit in this test has this id, so an event on 4120 can come only from the threat marks.
    constexpr int32_t kThreat = 4120;
    XUnit* carrier = gametest::AddUnit(*Game(), 12, 20, XPOS(4, 2));
    XUnit* fighter = gametest::AddUnit(*Game(), 11, 21, XPOS(4, 2), false);
    // This link decides the order expected for the aircraft: its base 20 is unmarked first, then
    // unit 21 itself.
    fighter->baseId = carrier->id;
    gametest::AddUnit(*Game(), 0, 22, XPOS(8, 2));
    const struct {
        const char* name;
        int32_t selected;
        std::vector<std::string> events;
        // Clearing a ground unit also resets the last actor and carrier to 0. With nothing
        // selected, or with an aircraft, the 5 and 6 set below must survive.
        bool actorsCleared;
    } cases[] = {
        {"nothing selected", 0, {}, false},
        {"an aircraft: its base, then itself", 21, {"129:20", "129:21"}, false},
        {"a ground unit", 22, {"129:22"}, true},
    };
    for (const auto& c : cases) {
        markerView.events.clear();
        screen->log.clear();
        // Every value is set to something other than its cleared state, so that a reset which did
        // not happen shows up in the checks.
        screen->Clicks().SetSelectedUnit(c.selected);
        screen->Clicks().SetChosenWeapon(1);
        screen->Clicks().SetLastActor(5, 6);
        // A unit marked as a threat to the hovered hex; its mark goes with the hover's.
        screen->Clicks().SetThreatMarks({kThreat});
        // The counter keeps running over the cases, so only its increase by one is compared.
        const int32_t noUnitBefore = ingametest::PlainHud(*screen).noUnitShown;
        screen->ClearSelection();
        std::vector<std::string> played = Played();
        const std::string threatUnmarked = "129:" + std::to_string(kThreat);
        // The threat's event must come exactly once, but its place among the others is left open.
        // It is taken out of the list before the remaining events are compared in order.
        EXPECT_EQ(std::count(played.begin(), played.end(), threatUnmarked), 1) << c.name;
        played.erase(std::remove(played.begin(), played.end(), threatUnmarked), played.end());
        EXPECT_EQ(played, c.events) << c.name;
        EXPECT_EQ(screen->Clicks().SelectedUnit(), 0) << c.name;
        EXPECT_EQ(screen->Clicks().ChosenWeapon(), -1) << c.name;
        EXPECT_EQ(ingametest::PlainHud(*screen).noUnitShown, noUnitBefore + 1) << c.name;
        EXPECT_TRUE(screen->Clicks().ThreatMarks().empty()) << c.name;
        EXPECT_EQ(screen->Clicks().LastActor(), c.actorsCleared ? 0 : 5) << c.name;
        EXPECT_EQ(screen->Clicks().LastCarrier(), c.actorsCleared ? 0 : 6) << c.name;
        EXPECT_EQ(screen->cursorKind, 0) << c.name;
    }
}

TEST_F(PhaseDisplayTest, GuerillaFocusHex) {
    XCountry* country = gametest::AddCountry(*Game(), 3, 4, 2, 9, 5, XPOS(6, 4));
    // Traced: (4, 2) and (8, 2) average to (6, 2). The three units of the uneven case give x 15 /
    // 3 = 5 and y 7 / 3 = 2 after truncation; on this board x + y is even for a hex, so (5, 2) is
    // none and the focus moves to (6, 2). In the last case (14, 4) lies outside the country's
    // columns 4 to 9 and (4, 4) is the local side's, which leaves (8, 4) alone.
    const struct {
        const char* name;
        std::vector<XPOS> enemies;  // units of side 2 (the local side is 1)
        std::vector<XPOS> own;
        XPOS expected;
    } cases[] = {
        {"no units of others: the capital", {}, {XPOS(5, 3)}, XPOS(6, 4)},
        {"the average", {XPOS(4, 2), XPOS(8, 2)}, {}, XPOS(6, 2)},
        {"an uneven average: the hex to its right", {XPOS(4, 2), XPOS(6, 2), XPOS(5, 3)}, {}, XPOS(6, 2)},
        {"own units and units outside are not counted", {XPOS(8, 4), XPOS(14, 4)}, {XPOS(4, 4)}, XPOS(8, 4)},
    };
    // Counts on through all cases, so an id is not used twice even though units are erased in
    // between.
    int32_t next = 100;
    for (const auto& c : cases) {
        std::vector<int32_t> ids;
        for (const XPOS& p : c.enemies) {
            XUnit* u = gametest::AddUnit(*Game(), 13, next, p, false);
            u->side = 2;
            ids.push_back(next++);
        }
        for (const XPOS& p : c.own) {
            XUnit* u = gametest::AddUnit(*Game(), 0, next, p, false);
            u->side = 1;
            ids.push_back(next++);
        }
        const XPOS focus = screen->Phases().GetGuerillaFocusHex(country);
        EXPECT_EQ(focus.x, c.expected.x) << c.name;
        EXPECT_EQ(focus.y, c.expected.y) << c.name;
        // Units left standing would enter the next case's average.
        for (int32_t id : ids) Game()->GetUnitStore().Erase(id);
    }
    // A null country is accepted and gives column 0.
    EXPECT_EQ(screen->Phases().GetGuerillaFocusHex(nullptr).x, 0);
}

TEST_F(PhaseDisplayTest, HotSeatNoticeOnlyInHotSeatGamesAndOutsideWatchMode) {
    screen->ShowHotSeatTurn();
    EXPECT_EQ(tips, std::vector<int32_t>{1});
    screen->SetWatchMode(true);
    screen->ShowHotSeatTurn();
    // Watch mode is switched off again before the game's mode changes, so the third call is held
    // back by the training mode alone.
    screen->SetWatchMode(false);
    Game()->SetModeFlags(kModeTraining);
    screen->ShowHotSeatTurn();
    EXPECT_EQ(tips.size(), 1u);
}

TEST_F(PhaseDisplayTest, FlyCameraToHexAndWait) {
    markerView.flying = true;
    int waited = 0;
    // Plays the part of passing time: the flight ends at the third call. A version that returned
    // without waiting would leave the count below 3.
    script = [&](int) {
        if (++waited == 3) markerView.flying = false;
    };
    screen->FlyCameraToHex(7, 3, true);
    ASSERT_EQ(camera.flights.size(), 1u);
    EXPECT_EQ(camera.flights[0].kind, XCameraFlight::kLookAt);
    // Ten units a hex: column 7 gives 70 and row 3 gives 30.
    EXPECT_EQ(camera.flights[0].point[0], 70.0f);
    EXPECT_EQ(camera.flights[0].point[2], 30.0f);
    EXPECT_GE(waited, 3) << "the flight was waited for";
    screen->FlyCameraToHex(1, 1, false);
    EXPECT_EQ(camera.flights.size(), 2u);
}

TEST_F(PhaseDisplayTest, SkippingWithNothingPendingDoesNothing) {
    // An applied set-up: its unit's model is one of the history's models.
    Main().Append(std::make_unique<ProbeCmd>(3, 50));
    // Moves past the set-up, so it counts as applied and no command is left pending.
    Main().MoveToEnd();
    Game()->SetPhase(kPhaseShowMovement);
    screen->onSkipMovement();
    EXPECT_EQ(log.Count("onSkipMovement begin"), 0);
    EXPECT_TRUE(markerView.events.empty()) << "the history's models stay";
}

TEST_F(PhaseDisplayTest, SkippingAppliesEveryPendingCommand) {
    for (int oldSkip : {0, 1}) {
        markerView.events.clear();
        // An applied set-up, whose unit's model the skip takes out of the view with the history's
        // other models (the unit is in no store: nothing else would take it out).
        Main().Append(std::make_unique<ProbeCmd>(3, 50));
        // Everything up to here becomes applied, so just the five commands appended below are
        // pending for the skip.
        Main().MoveToEnd();
        SetSettingInt("misc", "OldSkip", oldSkip);
        Game()->SetPhase(kPhaseShowMovement);
        // The counter is static and would otherwise carry the first pass's 5 into the second.
        ProbeCmd::applied = 0;
        screen->log.clear();
        for (int i = 0; i < 5; ++i) Main().Append(std::make_unique<ProbeCmd>(1000));
        screen->Pipeline().SetCameraState(4);
        screen->onSkipMovement();
        EXPECT_EQ(ProbeCmd::applied, 5) << oldSkip;
        // A null current command means the history stands past its last entry.
        EXPECT_EQ(Main().GetCurrent(), nullptr) << oldSkip;
        EXPECT_EQ(screen->Pipeline().CameraState(), -1) << oldSkip;
        const std::vector<std::string> played = Played();
        // The event is searched for, not compared as a whole list, because the skip may play other
        // events besides.
        EXPECT_NE(std::find(played.begin(), played.end(), "4:50"), played.end()) << oldSkip;
        EXPECT_EQ(gWaitCursor, nullptr) << "the busy cursor is gone: " << oldSkip;
    }
    // This log is not cleared between the passes, so 2 stands for one skip under each setting.
    EXPECT_EQ(log.Count("onSkipMovement begin"), 2);
    EXPECT_EQ(log.Count("onSkipMovement end"), 2);
}

TEST_F(PhaseDisplayTest, SkippingAReplayPutsItsBarBackInItsFullForm) {
    for (int32_t flags : {kModeReplay, kModeReplay | kModeObserving}) {
        auto* s = NewScreen<ingametest::RecordingScreen>();
        // The extra reference keeps the screen readable after the skip and until the current game
        // has been closed; Release gives it back.
        s->AddRef();
        s->SetGame(BareGame(flags, kPhaseShowMovement));
        // Starts from the reduced bar, so the replay has to change it to false, while the
        // observer's game must leave it at true.
        ingametest::PlainHud(*s).SetCombatSpeedPauseOnly(true);
        s->GetGame()->GetMainHistory().Append(std::make_unique<ProbeCmd>(1000));
        s->onSkipMovement();
        const bool observer = (flags & kModeObserving) != 0;
        EXPECT_EQ(ingametest::PlainHud(*s).IsCombatSpeedShown(), !observer) << flags;
        EXPECT_EQ(ingametest::PlainHud(*s).pauseOnly, observer) << "an observer's game has no bar: " << flags;
        XGameMain::CloseCurrent();
        s->Release();
    }
}

TEST_F(PhaseDisplayTest, AnObserverSkipsToTheEndOfTheTurn) {
    Game()->SetModeFlags(kModeObserving);
    Game()->SetPhase(kPhaseShowMovement);
    Main().Append(std::make_unique<ProbeCmd>(1000));
    // The end of the turn is where the skip stops. The probe before it is applied, both move to
    // the previous history, hence the count of 2, and the probe 1001 behind it stays current and
    // unapplied.
    Main().Append(std::make_unique<XEndTurnCmd>(2));
    Main().Append(std::make_unique<ProbeCmd>(1001));
    // Makes sure the snapshot found at the end was taken by the skip itself.
    ASSERT_FALSE(screen->Undo().HasSnapshot());
    screen->onSkipMovement();
    EXPECT_EQ(ProbeCmd::applied, 1);
    EXPECT_EQ(Game()->GetPreviousHistory().Count(), 2) << "the shown turn went to the previous history";
    ASSERT_NE(Main().GetCurrent(), nullptr);
    EXPECT_EQ(Main().GetCurrent()->GetTypeId(), 1001);
    EXPECT_TRUE(screen->Undo().HasSnapshot());
}

TEST_F(PhaseDisplayTest, ACommandThatCannotBeMadeWhileSkipping) {
    const struct {
        const char* name;
        int32_t flags;
        bool commandLineReplay;
        bool tip;
        bool report;
        // -1 means that no exit code may be recorded.
        int exitCode;
    } cases[] = {
        {"local game", kModeHotSeat, false, true, false, -1},
        {"network game", kModeNetwork, false, false, true, -1},
        {"command-line replay", kModeReplay, true, false, false, 2},
    };
    for (const auto& c : cases) {
        tipHost.commandLineReplay = c.commandLineReplay;
        tips.clear();
        ExitCodes().clear();
        PlaybackScreen* s = NewScreen<PlaybackScreen>();
        // A failing skip takes the screen out of its parent, and the checks below still read it,
        // so the test holds a reference of its own.
        s->AddRef();
        s->SetGame(BareGame(c.flags, kPhaseShowMovement));
        s->GetGame()->GetMainHistory().Append(std::make_unique<ProbeCmd>(1000));
        // The last argument makes this probe the one that fails. It stands behind a good one, so
        // the failure comes in the middle of the skip, with the busy cursor already in use.
        s->GetGame()->GetMainHistory().Append(std::make_unique<ProbeCmd>(1000, 0, 0, false));
        s->onSkipMovement();
        EXPECT_EQ(!tips.empty(), c.tip || c.report) << c.name;
        // The report is offered with tip 39 (declined here).
        EXPECT_EQ(std::count(tips.begin(), tips.end(), 39), c.report ? 1 : 0) << c.name;
        EXPECT_EQ(s->parent, nullptr) << "the game is left: " << c.name;
        if (c.exitCode >= 0) {
            EXPECT_EQ(ExitCodes(), std::vector<int>{c.exitCode}) << c.name;
        } else {
            EXPECT_TRUE(ExitCodes().empty()) << c.name;
        }
        EXPECT_EQ(gWaitCursor, nullptr) << c.name;
        XGameMain::CloseCurrent();
        s->Release();
    }
    tipHost.commandLineReplay = false;
}

TEST_F(PhaseDisplayTest, RemovingTheHistorysModels) {
    gametest::AddCountry(*Game(), 1, 0, 0, 3, 3, XPOS(2, 2));
    gametest::AddCountry(*Game(), 2, 10, 0, 13, 3, XPOS(12, 2));
    // Country 1's capital object holds two units.
    XUnit* capital = gametest::AddUnit(*Game(), 99, CountryUid(1), XPOS(2, 2), false);
    capital->cargo[0] = 40;
    capital->cargo[1] = 41;
    Main().Append(std::make_unique<ProbeCmd>(3, 50));
    Main().Append(std::make_unique<ProbeCmd>(3, CountryUid(2)));
    Main().Append(std::make_unique<ProbeCmd>(147, 51));
    // Divides the history: 50, the object of country 2 and 51 are applied, while 52, appended
    // afterwards, stays pending and must not appear in the result.
    Main().MoveToEnd();
    Main().Append(std::make_unique<ProbeCmd>(3, 52));  // not applied: its model does not exist
    Game()->GetPreviousHistory().Append(std::make_unique<ProbeCmd>(3, 53));
    Game()->GetPreviousHistory().MoveToEnd();
    screen->RemoveHistoryModels();
    // The order is fixed: the countries by id, each capital followed by the units it holds, then
    // the current history, then the previous one. Uids of countries are two apart, so
    // CountryUid(1) + 1 still belongs to country 1. Country 2 appears once, although a set-up
    // names its object as well.
    const std::vector<std::string> expected = {
        "4:" + std::to_string(CountryUid(1) + 1), "4:40", "4:41", "4:" + std::to_string(CountryUid(2) + 1),
        "4:50", "4:51", "4:53"};
    EXPECT_EQ(Played(), expected);
}

// Prepares an assault game whose history holds two applied set-ups, units 10 and 11, followed by a
// phase change that is still pending.
class AssaultLandingTest : public PhaseDisplayTest {
protected:
    void SetUp() override {
        PhaseDisplayTest::SetUp();
        Game()->SetModeFlags(kModeAssault);
        // Country 1 fills rows 0 to 3; the rest of the board is open ground, and every open hex of
        // row 4 has three of its hexes around it.
        gametest::AddCountry(*Game(), 1, 0, 0, 19, 3, XPOS(2, 2));
        // Hexes above one another are two rows apart. (7, 5) therefore touches (6, 4) and (8, 4)
        // in row 4, while (4, 2) touches only (4, 4); these are the three landing places the tests
        // expect.
        Main().Append(AppliedSetup(0, 1, XPOS(7, 5), 10));
        Main().Append(AppliedSetup(12, 1, XPOS(4, 2), 11));
        Main().MoveToEnd();
        Main().Append(std::make_unique<XEndPhaseCmd>(5, 2, 1));
    }
};

// With the setting on, nothing is played at all: not even the dropped units are taken out of the
// view.
TEST_F(AssaultLandingTest, SkippedBySetting) {
    SetSettingInt("misc", "skip_assault_landing", 1);
    screen->ShowAssaultLanding();
    EXPECT_TRUE(markerView.events.empty());
    EXPECT_TRUE(camera.flights.empty());
}

TEST_F(AssaultLandingTest, TransportsFlyInWhereUnitsLandedBesideTheHomeCountry) {
    screen->ShowAssaultLanding();
    // Units landed within one hex of (4, 4) (unit 11), (6, 4) and (8, 4) (unit 10).
    const std::vector<std::string> expected = {
        "4:10",   "4:11",                                       // the dropped units vanish
        "3:7777", "3:11", "1:7777", "17:11", "149:7777",        // at (4, 4)
        "3:7777", "3:10", "1:7777", "17:10", "149:7777",        // at (6, 4)
        "3:7777", "3:10", "1:7777", "17:10", "149:7777",        // at (8, 4)
        "4:7777"};
    // Unit 10 is flown in twice because its hex borders two landing places. The transport 7777
    // serves every landing and is removed once, after the last.
    EXPECT_EQ(Played(), expected);
    ASSERT_EQ(camera.flights.size(), 3u);
    // One flight for each landing place, from left to right: columns 4, 6 and 8 give 40, 60 and
    // 80, and row 4 gives 40.
    EXPECT_EQ(camera.flights[0].point[0], 40.0f);
    EXPECT_EQ(camera.flights[1].point[0], 60.0f);
    EXPECT_EQ(camera.flights[2].point[0], 80.0f);
    EXPECT_EQ(camera.flights[2].point[2], 40.0f);
    float height = 0.0f;
    // The block is raw bytes, so its first float is copied out instead of being read through a
    // cast pointer. Index 2 is the transport's first appearance, after the two events that remove
    // the dropped units.
    std::memcpy(&height, markerView.events[2].block.data(), sizeof height);
    EXPECT_EQ(height, 600.0f);
    EXPECT_EQ(markerView.events[2].unitType, 98);
    EXPECT_EQ(markerView.events[3].target, 7777) << "aboard the transport";
    EXPECT_EQ(markerView.events[6].values[0], 600);
    EXPECT_EQ(screen->Pipeline().CameraState(), -1);
}

TEST_F(AssaultLandingTest, EscapeEndsTheDisplayAndRebuildsTheViews) {
    // Keeps an animation running, so the display has to wait and the script gets its chance to
    // press Escape (character 27) in the waiting dialog. Any other dialog in front is simply
    // closed.
    markerView.animating = true;
    script = [](int) {
        if (auto* wait = dynamic_cast<XInvisibleAnimationDialog*>(FrontModal())) wait->OnChar(27);
        else ingametest::CloseFront();
    };
    screen->ShowAssaultLanding();
    // The first landing breaks off after the transport's event 1: neither "17:11" nor the places
    // at (6, 4) and (8, 4) follow. The transport is still removed, so it does not stay in the
    // view.
    const std::vector<std::string> expected = {"4:10", "4:11", "3:7777", "3:11", "1:7777", "4:7777"};
    EXPECT_EQ(Played(), expected);
    // Leaving early has to reset the camera state just as the full display does.
    EXPECT_EQ(screen->Pipeline().CameraState(), -1);
}

}  // namespace
