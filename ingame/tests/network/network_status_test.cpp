// The network status of the game screen's tick: the clock counts down on the screen's label, and
// when it runs out the turn times out once, rolling back the disclosure the time ran out on.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/tests/support/log_capture.h"
#include "ingame/network/chess_clock_status.h"
#include "ingame/network/network_room.h"
#include "ingame/phases/phase_flow_state.h"
#include "ingame/screen_widgets.h"
#include "ingame/tests/phase_flow_test_support.h"
#include "model/commands/turns/disclose_country_cmd.h"
#include "model/commands/units/setup_cmd.h"
#include "model/units/unit_desc.h"
#include "ui/controls/text/text_ctrl.h"
#include "ui/ui_clock.h"
#include "ui/window_registry.h"

namespace {

using XIndicator = XNetworkRoom::XIndicator;

using flowtest::FlowFixture;

// The engine's clock, with a frame step of the test's own.
class StepClock : public XUIClock {
public:
    StepClock() { SetUIClock(this); }
    ~StepClock() override { SetUIClock(nullptr); }
    float AppTime() override { return engine.AppTime(); }
    float FrameTime() override { return engine.FrameTime(); }
    float FrameStep() override { return step; }
    float step = 0.5f;

private:
    XEngineUIClock engine;
};

class ClockNet : public ingametest::FakeNet {
public:
    bool GetGameTurns(int32_t, XNetGameTurns* out) override {
        *out = turns;
        return true;
    }
    XNetGameTurns turns;
};

// The game's stored record, which takes the turn a time-out ends.
class TimeOutTurnStore : public gametest::FakeNetLink {
public:
    TimeOutTurnStore() { records[5] = XNetGameInfo{0, "Ann", "Bob", 86400.0f}; }
    bool WritePendingTurn(int32_t, XMemoryStream&) override {
        ++writes;
        return true;
    }
    int writes = 0;
};

class NetworkStatusTest : public FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        screen->Network().SetTimeOutHandled(false);
        Game().SetModeFlags(kModeNetwork);
        Game().SetGameId(5);
        Game().GetLocalPlayer().SetName(L"Ann");
        Game().GetOpponent().SetName(L"Bob");
        clockNet.turns.chessClock = 900;
        clockNet.present = {"Ann", "Bob"};
        SetNetPlay(&clockNet);
        gTextTable["net_time_out"] = L"TIME OUT";
    }
    void TearDown() override {
        SetNetPlay(&net);
        gTextTable.erase("net_time_out");
        screen->Network().SetTimeOutHandled(false);
        FlowFixture::TearDown();
    }

    // The disclose phase begins (its snapshot, to which a rewind goes back before it replays the
    // history): the player's own country 1 has the price of one unit to spend, its ally 2, not yet
    // disclosed, 40.
    void BeginDisclosePhase() {
        Game().SetPhase(kPhaseDisclose);
        Country(1).allianceSide = 1;
        Country(1).disclosed = 1;
        Country(1).disclosureMoney = GetUnitDesc(1)->value;
        Country(2).allianceSide = 1;
        Country(2).disclosed = 0;
        Country(2).disclosureMoney = 40;
        screen->TakePhaseSnapshot();
    }
    // The player's commands, applied.
    void Apply(std::unique_ptr<XBasicCmd> cmd) {
        ASSERT_EQ(Game().GetMainHistory().AddAndApply(std::move(cmd), false), 1);
    }
    void Buy(int32_t countryId, XPOS hex) {
        Apply(std::make_unique<XSetupCmd>(1, countryId, hex.x, hex.y, kPhaseDisclose));
    }
    void Disclose() { Apply(std::make_unique<XDiscloseCountryCmd>(2, 1)); }
    // The turn's commands: those handed over with its end, then those still in the main history.
    std::vector<int32_t> TurnTypes() {
        std::vector<int32_t> types;
        for (const XHistory* history : {&Game().GetPreviousHistory(), &Game().GetMainHistory()})
            for (const auto& cmd : history->Commands()) types.push_back(cmd->GetTypeId());
        return types;
    }

    ClockNet clockNet;
    StepClock uiClock;
    TimeOutTurnStore store;
};

TEST_F(NetworkStatusTest, TheLabelCountsDownAndALimitAboveTwoHoursShowsNoClock) {
    Game().SetPhase(kPhaseCombat);
    Game().chessClockLimit = 62.0f;
    screen->Network().SetUpChessClockLabel();
    ASSERT_NE(screen->Network().ChessClockLabel(), nullptr);
    screen->Network().UpdateStatus();
    EXPECT_FLOAT_EQ(Game().chessClockLimit, 61.5f);
    EXPECT_EQ(screen->Network().ChessClockLabel()->GetText(), L"01:01");
    screen->Network().UpdateStatus();
    screen->Network().UpdateStatus();
    EXPECT_EQ(screen->Network().ChessClockLabel()->GetText(), L"01:00");

    // A record of 121 minutes or more has no clock: nothing counts.
    clockNet.turns.chessClock = 7260;
    screen->Network().UpdateStatus();
    EXPECT_FLOAT_EQ(Game().chessClockLimit, 60.5f);
}

TEST_F(NetworkStatusTest, TheTimeOutRollsTheDisclosureBackAndEndsTheTurnOnce) {
    BeginDisclosePhase();
    Buy(1, XPOS(6, 4));  // all of the country's money
    Disclose();
    Buy(2, XPOS(16, 4));
    Buy(2, XPOS(16, 6));
    if (HasFatalFailure()) return;
    Game().chessClockLimit = 0.25f;
    for (int frame = 0; frame < 4; ++frame) screen->Network().UpdateStatus();

    // The two purchases into the disclosed country and the disclosure go, the purchase into the
    // player's own country stays; the turn ends with its change of phase and its end, is stored
    // once to be sent, and the screen waits for the opponent's turn.
    EXPECT_EQ(TurnTypes(), (std::vector<int32_t>{cmdtype::kSetup, cmdtype::kEndPhase, cmdtype::kEndTurn}));
    EXPECT_EQ(Country(2).disclosed, 0);
    EXPECT_EQ(Country(2).disclosureMoney, 40);
    EXPECT_EQ(Game().GetUnitAt(XPOS(16, 4)), nullptr);
    EXPECT_EQ(Game().GetUnitAt(XPOS(16, 6)), nullptr);
    EXPECT_NE(Game().GetUnitAt(XPOS(6, 4)), nullptr);
    EXPECT_EQ(store.writes, 1);
    EXPECT_EQ(Game().GetPhase(), kPhaseShowMovement);
    EXPECT_TRUE(screen->Network().TimeOutHandled());
}

TEST_F(NetworkStatusTest, TheRollBackStopsAtTheFirstPurchaseOfTheOwnMoney) {
    BeginDisclosePhase();
    Disclose();
    Buy(2, XPOS(16, 4));
    Buy(1, XPOS(6, 4));
    if (HasFatalFailure()) return;
    Game().chessClockLimit = -1.0f;
    screen->Network().UpdateStatus();
    EXPECT_EQ(TurnTypes(), (std::vector<int32_t>{cmdtype::kDiscloseCountry, cmdtype::kSetup, cmdtype::kSetup,
                                                 cmdtype::kEndPhase, cmdtype::kEndTurn}));
    EXPECT_EQ(Country(2).disclosed, 1);
    EXPECT_EQ(store.writes, 1);
}

TEST_F(NetworkStatusTest, NoTimeOutWhileTheOpponentsTurnIsShownOrWithoutAClock) {
    Game().SetPhase(kPhaseShowMovement);
    Game().chessClockLimit = -1.0f;
    screen->Network().UpdateStatus();
    Game().SetPhase(kPhaseCombat);
    Game().chessClockLimit = kUnlimitedChessClock;
    screen->Network().UpdateStatus();
    Game().SetModeFlags(kModeNetwork | kModeObserving);
    Game().chessClockLimit = -1.0f;
    screen->Network().UpdateStatus();
    EXPECT_TRUE(TurnTypes().empty()) << "no end of turn recorded";
    EXPECT_EQ(store.writes, 0);
    EXPECT_FALSE(screen->Network().TimeOutHandled());
}

TEST_F(NetworkStatusTest, TheTurnIndicatorsFollowWhoseMoveItIs) {
    auto shown = [&](XIndicator w) { return screen->Network().IsShown(w); };
    Game().SetPhase(kPhaseCombat);
    Game().chessClockLimit = 600.0f;
    const bool localTurn = Game().IsLocalTurn();
    screen->Network().UpdateStatus();
    EXPECT_EQ(shown(XIndicator::kYourTurn), localTurn);
    EXPECT_EQ(shown(XIndicator::kOpponentTurn), !localTurn);

    // The movement display of the opponent's turn: the opponent's indicator whoever is to move.
    Game().SetPhase(kPhaseShowMovement);
    screen->Network().UpdateStatus();
    EXPECT_FALSE(shown(XIndicator::kYourTurn));
    EXPECT_TRUE(shown(XIndicator::kOpponentTurn));
    XWin* opponent = screen->Network().Indicator(XIndicator::kOpponentTurn).get();
    screen->Network().UpdateStatus();
    EXPECT_EQ(screen->Network().Indicator(XIndicator::kOpponentTurn).get(), opponent);  // one picture, kept
}

TEST_F(NetworkStatusTest, TheWatchIndicatorComesAndGoesWithBothPlayersPresentOnce) {
    qrvtest::TempDir dir;
    qrvtest::LogCapture log{dir.str()};
    clockNet.chat = true;
    Game().SetPhase(kPhaseCombat);
    Game().chessClockLimit = 600.0f;
    for (int frame = 0; frame < 3; ++frame) screen->Network().UpdateStatus();
    EXPECT_TRUE(screen->Network().IsShown(XIndicator::kWatch));
    EXPECT_EQ(log.Count("Opponent is started watching..."), 1);
    // The watch picture stands centred 5 pixels under the turn indicator.
    const XWin* turn = Game().IsLocalTurn() ? screen->Network().Indicator(XIndicator::kYourTurn).get()
                                            : screen->Network().Indicator(XIndicator::kOpponentTurn).get();
    const XWin* watch = screen->Network().Indicator(XIndicator::kWatch).get();
    EXPECT_EQ(watch->rect.top, turn->rect.top + turn->GetHeight() + 5);
    EXPECT_EQ(watch->rect.left + watch->GetWidth() / 2, turn->rect.left + turn->GetWidth() / 2);

    clockNet.present = {"Ann"};
    for (int frame = 0; frame < 3; ++frame) screen->Network().UpdateStatus();
    EXPECT_FALSE(screen->Network().IsShown(XIndicator::kWatch));
    EXPECT_EQ(log.Count("Opponent finished watching..."), 1);

    // Without the chat the picture is left alone.
    clockNet.present = {"Ann", "Bob"};
    clockNet.chat = false;
    screen->Network().UpdateStatus();
    EXPECT_FALSE(screen->Network().IsShown(XIndicator::kWatch));
}

// The window registry holds a reference of its own on every window: a picture only released, not
// destroyed, stays in it and lives to the program's end, past the device its texture was made on.
class IndicatorLifetimeTest : public NetworkStatusTest {
protected:
    void ExpectIndicatorsGoWith(const std::function<void()>& end) {
        clockNet.chat = true;
        Game().SetPhase(kPhaseCombat);
        Game().chessClockLimit = 600.0f;
        screen->Network().UpdateStatus();
        std::vector<int32_t> ids;
        for (const XKeptWindow* w : {&screen->Network().Indicator(XIndicator::kYourTurn),
                                     &screen->Network().Indicator(XIndicator::kOpponentTurn),
                                     &screen->Network().Indicator(XIndicator::kWatch)})
            if (*w) ids.push_back((*w)->id);
        ASSERT_EQ(ids.size(), 2u);  // one turn indicator and the watch picture
        for (int32_t id : ids) ASSERT_NE(FindWindowById(id), nullptr);
        end();
        for (int32_t id : ids) EXPECT_EQ(FindWindowById(id), nullptr) << "window " << id << " left behind";
        EXPECT_FALSE(screen->Network().Indicator(XIndicator::kYourTurn) ||
                     screen->Network().Indicator(XIndicator::kOpponentTurn) ||
                     screen->Network().Indicator(XIndicator::kWatch));
    }
};

TEST_F(IndicatorLifetimeTest, TheScreenExiting) {
    ExpectIndicatorsGoWith([] { XGameMain::CloseCurrent(); });
}

TEST_F(IndicatorLifetimeTest, TheScreenDestroyed) {
    ExpectIndicatorsGoWith([this] {
        screen->RemoveFromParent();
        screen->Destroy();
    });
}

}  // namespace
