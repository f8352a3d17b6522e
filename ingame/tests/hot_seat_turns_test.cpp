// Two turns of the sample hot-seat game as the program plays them: every frame ticks the window
// tree, and the screen's own playback turns the phase requests into their begin handlers, ends
// the turn, swaps the two sides' games and shows the turn just played to the other side one
// command at a time. The test is the player: it answers the tips as they open and ends each phase
// when the game waits for it. The scenario's victory rule notes each question of the victory check.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/engine_time.h"
#include "ingame/clicks/clicks_room.h"
#include "ingame/saves/saved_game_folders.h"
#include "ingame/tests/disclosure_purchase.h"
#include "ingame/tests/engine_clock_hold.h"
#include "ingame/tests/sample_hot_seat_fixture.h"
#include "ingame/tests/saves/saves_test_support.h"
#include "model/commands/turns/end_phase_cmd.h"
#include "model/commands/turns/end_turn_cmd.h"
#include "model/countries/country.h"
#include "model/game_data.h"
#include "model/links/local_game_link.h"
#include "ui/controls/dialogs/dialog.h"
#include "ui/controls/dialogs/std_dialog.h"
#include "ui/controls/dialogs/tip_table.h"
#include "ui/input_routing.h"
#include "ui/modal_stack.h"

namespace {

// The sample scenario's own victory rule, each question noted with the phase of the game it was
// asked about. While the game is undecided the victory check asks the rule every time it runs, so
// the notes are the checks themselves.
class NotingScenarioLink : public XLocalGameLink {
public:
    explicit NotingScenarioLink(XLocalGameLink& rule) : rule_(rule) {}
    std::unique_ptr<XLocalScenario> CreateScenario() override { return rule_.CreateScenario(); }
    bool FireEvent(XGameData& game, int32_t number, int32_t argument) override {
        return rule_.FireEvent(game, number, argument);
    }
    int32_t CheckForVictory(XGameData& game) override {
        checks.push_back(game.GetPhase());
        return rule_.CheckForVictory(game);
    }

    std::vector<int32_t> checks;

private:
    XLocalGameLink& rule_;
};

class HotSeatTurnsTest : public ingametest::SampleHotSeatFixture {
protected:
    void SetUp() override {
        SampleHotSeatFixture::SetUp();
        PrepareSampleGame();
        if (HasFatalFailure()) return;
        clockHold.emplace(100.0f, 1.0f);

        std::unique_ptr<XGameData> game, otherSide;
        StartSampleGame(game, otherSide);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(game && game->IsReady() && otherSide);
        screen = NewScreen<XGameMain>();
        keep = std::make_unique<XWinRef>(screen);
        ASSERT_NE(GetLocalGameLink(), nullptr);
        victory = std::make_unique<NotingScenarioLink>(*GetLocalGameLink());
        SetLocalGameLink(victory.get());
        first = game.get();
        second = otherSide.get();
        screen->StartGame(std::move(game), std::move(otherSide));
        // Tips are answered as the player would to go on: the warnings about units left idle
        // end the phase at once, the unspent money ends it now, a disclosure is confirmed, the
        // rest take their Enter answer.
        script = [this](int) {
            clock.Advance(50);
            gEngineTime += 0.05f;
            if (auto* tip = dynamic_cast<XStdDialog*>(FrontModal())) {
                const int32_t id = tip->Row().id;
                tips.push_back(id);
                const auto it = kAnswers.find(id);
                tip->Finish(it != kAnswers.end() ? it->second : FindTip(id).enterAnswer);
            } else {
                ingametest::CloseFront();
            }
        };
    }
    void TearDown() override {
        XGameMain::CloseCurrent();
        keep.reset();
        ReleaseSampleGame();
        victory.reset();
        clockHold.reset();
        SampleHotSeatFixture::TearDown();
    }

    // Whether the running game waits for its player to end the phase.
    bool WaitsForPlayer() const {
        XGameData* game = screen->GetGame();
        if (!game || !gModalStack.empty() || game->GetMainHistory().GetCurrent()) return false;
        const int32_t phase = game->GetPhase();
        return phase == kPhaseGuerilla || phase == kPhaseCombat || phase == kPhaseDeployment ||
               phase == kPhaseDisclose;
    }

    // One frame of the program, as its main loop runs it: the window tree's tick (the screen's
    // playback in it), then the windows posted meanwhile. The phase the frame left the played
    // turn's game in is noted when it changed.
    void Frame(float seconds) {
        gEngineTime += seconds;
        TickWindows();
        ProcessPostedWindows();
        if (turnGame && turnPhases.back() != turnGame->GetPhase()) turnPhases.push_back(turnGame->GetPhase());
    }
    void RunFrames(int n) {
        for (int frame = 0; frame < n; ++frame) Frame(0.35f);
    }
    // Frames until the game waits for its player.
    void RunUntilPlayerMoves() {
        for (int frame = 0; frame < 2000 && screen->GetGame() && !WaitsForPlayer(); ++frame) Frame(0.35f);
    }

    // The first disclosure is obliged: the player clicks a secret ally, confirms it, and spends
    // its money.
    void DiscloseAndSpend() {
        XGameData& game = *screen->GetGame();
        const int32_t side = game.GetLocalSide();
        XCountryPtrList allies;
        game.CollectSecretAllies(allies);
        ASSERT_FALSE(allies.empty());
        XCountry& ally = *allies.front();
        ASSERT_FALSE(ally.landHexes.empty());
        const XPOS clicked = ally.landHexes.front();
        ASSERT_TRUE(screen->Clicks().Orders().OnDiscloseClick(clicked.x, clicked.y));
        RunFrames(3);
        ASSERT_TRUE(ally.IsDisclosedAllyOf(side));
        EXPECT_TRUE(ingametest::SpendDisclosureMoney(*screen, ally, [this] { RunFrames(3); }))
            << game.GetAvailableMoney(&ally, 0, 0) << " left";
    }

    // The player ends the phase the game waits in.
    int EndPhase() {
        switch (screen->GetGame()->GetPhase()) {
            case kPhaseGuerilla:
                return screen->EndGuerillaPhase();
            case kPhaseCombat:
                return screen->OnEndCombat();
            case kPhaseDeployment:
                return screen->EndDeploymentPhase();
            case kPhaseDisclose:
                return screen->EndDisclosePhase();
            default:
                return 0;
        }
    }

    // One side's turn: from the frames that begin it to the end that hands it over. The phases its
    // game went through, as the frames left them.
    std::vector<int32_t> PlayTurn() {
        XGameData* game = screen->GetGame();
        turnGame = game;
        turnPhases = {game->GetPhase()};
        RunUntilPlayerMoves();
        for (int guard = 0; guard < 10 && screen->GetGame() == game; ++guard) {
            EXPECT_TRUE(WaitsForPlayer()) << "phase " << game->GetPhase();
            if (!WaitsForPlayer()) break;
            const int32_t phase = game->GetPhase();
            if (phase == kPhaseDisclose) DiscloseAndSpend();
            EXPECT_EQ(EndPhase(), 1) << "phase " << phase;
            // The request made by the end runs in the next frames; the end of the turn swaps.
            for (int frame = 0; frame < 50 && screen->GetGame() == game && !WaitsForPlayer(); ++frame)
                Frame(0.35f);
        }
        turnGame = nullptr;
        return turnPhases;
    }

    // The display of the other side's turn, frame by frame: how many frames applied a command.
    int WatchDisplay(XGameData& game) {
        int applied = 0;
        for (int frame = 0; frame < 2000 && game.GetPhase() == kPhaseShowMovement; ++frame) {
            const int32_t before = game.GetMainHistory().CountApplied();
            Frame(0.1f);
            if (game.GetMainHistory().CountApplied() != before) ++applied;
            if (screen->GetGame() != &game) break;
        }
        return applied;
    }

    int VictoryChecksIn(int32_t phase) const {
        return static_cast<int>(std::count(victory->checks.begin(), victory->checks.end(), phase));
    }

    const std::map<int32_t, int32_t> kAnswers = {{5, 3}, {6, 3}, {42, 3}, {43, 3},
                                                 {3, 0}, {4, 0}, {2, 0},  {23, 17}};
    XGameMain* screen = nullptr;
    std::unique_ptr<XWinRef> keep;
    std::unique_ptr<NotingScenarioLink> victory;
    XGameData* first = nullptr;
    XGameData* second = nullptr;
    std::vector<int32_t> tips;
    std::optional<ingametest::EngineClockHold> clockHold;
    // The game whose turn is being played, and the phases the frames left it in.
    XGameData* turnGame = nullptr;
    std::vector<int32_t> turnPhases;
};

TEST_F(HotSeatTurnsTest, TwoTurnsRunThroughEveryPhaseTheSwapAndTheOtherSidesDisplay) {
    ASSERT_EQ(screen->GetGame(), first);
    ASSERT_EQ(first->GetLocalSide(), 1);
    ASSERT_EQ(second->GetLocalSide(), 2);

    // Side 1: its (empty) display, then its phases up to the end of the turn.
    const std::vector<int32_t> turn1 = PlayTurn();
    ASSERT_EQ(screen->GetGame(), second) << "the sides changed places";
    EXPECT_EQ(
        first->GetPreviousHistory().CountEndTurns(1, false) + first->GetMainHistory().CountEndTurns(1, false),
        1);
    EXPECT_EQ(second->GetPhase(), kPhaseShowMovement);
    const int32_t shown = second->GetMainHistory().Count();
    EXPECT_GT(shown, 0) << "side 1's turn waits to be shown to side 2";
    // The automatic save lies in the user data folder's saves (the test's scratch folder).
    const std::string autosave = AutoSavePath(kModeHotSeat);
    const std::vector<std::string> saves = SavesWritten();
    EXPECT_EQ(std::count(saves.begin(), saves.end(), autosave), 1);
    EXPECT_TRUE(std::filesystem::exists(autosave));
    EXPECT_EQ(autosave.rfind(dir.str(), 0), 0u) << autosave;

    // Side 2 watches side 1's turn, one command a frame at most, then plays its own.
    const int applied = WatchDisplay(*second);
    EXPECT_GT(applied, 1) << "the display shows the commands one by one";
    EXPECT_EQ(second->GetPreviousHistory().CountEndTurns(1, false), 1);
    const std::vector<int32_t> turn2 = PlayTurn();
    ASSERT_EQ(screen->GetGame(), first);
    EXPECT_EQ(second->GetPreviousHistory().CountEndTurns(2, false) +
                  second->GetMainHistory().CountEndTurns(2, false),
              1);

    // Side 1 watches side 2's turn and its own next turn begins.
    WatchDisplay(*first);
    EXPECT_EQ(first->GetPreviousHistory().CountEndTurns(2, false), 1);
    EXPECT_EQ(first->CountEndTurns(1, false, true), 1);
    EXPECT_NE(first->GetPhase(), kPhaseShowMovement);

    // Each turn went on from the movement display (side 2's was watched before) through combat,
    // the deployment and the disclosure to the end of the turn; the empty guerilla phase's
    // handler went straight on to combat.
    const std::vector<int32_t> played = {kPhaseCombat, kPhaseDeployment, kPhaseDisclose, kPhaseEndTurn};
    std::vector<int32_t> firstTurn = {kPhaseShowMovement};
    firstTurn.insert(firstTurn.end(), played.begin(), played.end());
    EXPECT_EQ(turn1, firstTurn);
    EXPECT_EQ(turn2, played);
    EXPECT_EQ(log.Count("Show Movement"), 2);
    // The phase changes each side recorded (both sides' turns, in side 1's game): the empty
    // guerilla phase was skipped without a record, every other phase was entered and ended.
    std::vector<std::pair<int32_t, int32_t>> changes;
    for (const auto& cmd : first->GetPreviousHistory().Commands())
        if (auto* p = dynamic_cast<const XEndPhaseCmd*>(cmd.get()); p && p->PhaseLeft() != 0)
            changes.emplace_back(p->PhaseLeft(), p->PhaseEntered());
    const std::vector<std::pair<int32_t, int32_t>> oneTurn = {{kPhaseShowMovement, kPhaseCombat},
                                                              {kPhaseCombat, kPhaseDeployment},
                                                              {kPhaseDeployment, kPhaseDisclose},
                                                              {kPhaseDisclose, kPhaseEndTurn}};
    std::vector<std::pair<int32_t, int32_t>> twoTurns = oneTurn;
    twoTurns.insert(twoTurns.end(), oneTurn.begin(), oneTurn.end());
    EXPECT_EQ(changes, twoTurns);
    // The combat phase's tip opened on each side's turn, the obliged disclosure was confirmed, and
    // each display told the watching side of the other side's disclosure.
    EXPECT_GE(std::count(tips.begin(), tips.end(), 24), 2);
    EXPECT_EQ(std::count(tips.begin(), tips.end(), 23), 2);
    EXPECT_EQ(std::count(tips.begin(), tips.end(), 20), 2);
    // A disclosed ally's purchases do not each tell that the enemy took control of it.
    EXPECT_LE(std::count(tips.begin(), tips.end(), 34), 2) << "at most once a country";

    // The victory check: before each begin handler, computed once more after it, and at the end
    // of the turn after the turn was sent and before the swap.
    ASSERT_FALSE(victory->checks.empty());
    EXPECT_EQ(victory->checks.front(), kPhaseShowMovement) << "before the first guerilla phase";
    EXPECT_GT(VictoryChecksIn(kPhaseCombat), 0) << "after the combat phase began";
    EXPECT_EQ(VictoryChecksIn(kPhaseEndTurn), 4)
        << "after the send and before the swap, in each of the two turns";
}

TEST_F(HotSeatTurnsTest, ASideWithoutAKeptViewSeesItsOwnCapitalThenEachSideWhereItLeftTheCamera) {
    view.hexCentres = true;
    // Side 1 leaves its camera over a place of its choice; side 2's game keeps no view (as a game
    // whose block still holds the mark of no camera, instead of the start view both games get).
    const float side1View[16] = {1, 0, 0, 0, 0, 0.6f, 0.8f, 0, 0, -0.8f, 0.6f, 0, 120, 400, -300, 1};
    std::copy(std::begin(side1View), std::end(side1View), view.camera);
    second->savedCamera.fill(0.0f);
    second->savedCamera[0] = XGameData::kNoSavedCamera;
    PlayTurn();
    ASSERT_EQ(screen->GetGame(), second);
    XPOS capital(-1, -1);
    for (int32_t id = 1; id <= kMaxCountryId && capital.x < 0; ++id)
        if (const XCountry* c = second->GetCountry(id); c && c->capitalOwnerSide == 2) capital = c->capital;
    ASSERT_GE(capital.x, 0);
    // The camera looks down along side 1's direction at side 2's first capital.
    ASSERT_EQ(view.movedTo.size(), 6u) << "side 2 got the mark of no camera as its view";
    const float* p = view.movedTo.data();
    const float* d = p + 3;
    EXPECT_NEAR(d[1], -0.8f, 1e-4f);
    const float t = (p[1] - 5.0f) / -d[1];
    EXPECT_NEAR(p[0] + d[0] * t, 10.0f * static_cast<float>(capital.x), 0.01f);
    EXPECT_NEAR(p[2] + d[2] * t, -10.0f * static_cast<float>(capital.y), 0.01f);
    EXPECT_GT(p[1], 300.0f);

    // The display of side 1's moves takes the camera elsewhere; side 2's first turn flies back
    // over its own capital.
    view.movedTo.clear();
    view.camera[12] = 900.0f;
    view.flights.clear();
    WatchDisplay(*second);
    ASSERT_FALSE(view.flights.empty()) << "side 2's turn began without a flight";
    const std::vector<float>& back = view.flights.front();
    const float reach = (back[13] - 5.0f) / -back[9];
    EXPECT_NEAR(back[12] + back[8] * reach, 10.0f * static_cast<float>(capital.x), 0.01f);
    EXPECT_NEAR(back[14] + back[10] * reach, -10.0f * static_cast<float>(capital.y), 0.01f);

    // Side 2 ends its turn elsewhere: side 1 gets back exactly the view it left.
    view.camera[12] = 900.0f;
    PlayTurn();
    ASSERT_EQ(screen->GetGame(), first);
    EXPECT_TRUE(view.movedTo.empty());
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(view.camera[i], side1View[i]) << i;
}

TEST_F(HotSeatTurnsTest, AGameSavedInTheSecondSidesTurnLoadsAndPlaysOnInTheSamePhaseWithTheSameUnits) {
    first->GetPlayerBySide(1).SetName(L"Ada");
    first->GetPlayerBySide(2).SetName(L"Brun");
    second->GetPlayerBySide(1).SetName(L"Ada");
    second->GetPlayerBySide(2).SetName(L"Brun");
    // Side 1's turn is played and shown to side 2, whose turn begins: the save holds both a
    // previous turn and the current one.
    PlayTurn();
    ASSERT_EQ(screen->GetGame(), second);
    WatchDisplay(*second);
    RunUntilPlayerMoves();
    ASSERT_TRUE(WaitsForPlayer());
    const savestest::GamePicture saved = savestest::PictureOf(*second);
    ASSERT_FALSE(saved.previous.empty());
    ASSERT_FALSE(saved.current.empty());
    const std::string path = (dir.path() / "savegame" / "turn2.svg").string();
    ASSERT_TRUE(screen->WriteSaveGameFile(path));

    ASSERT_TRUE(screen->LoadSavedGame(path));
    XGameData* loaded = screen->GetGame();
    XGameData* copy = screen->GetAIGame();
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(copy, nullptr) << "the other side's copy is built again";
    first = second = nullptr;  // both replaced
    EXPECT_EQ(loaded->GetLocalSide(), 2);
    EXPECT_EQ(copy->GetLocalSide(), 1);
    savestest::ExpectSamePicture(savestest::PictureOf(*loaded), saved);
    ASSERT_TRUE(WaitsForPlayer()) << "the loaded phase waits for its player again";

    // Side 2 plays on to the end of its turn; side 1's copy shows it and side 1's turn begins.
    const std::vector<int32_t> turn = PlayTurn();
    ASSERT_EQ(screen->GetGame(), copy) << "the sides changed places";
    ASSERT_FALSE(turn.empty());
    EXPECT_EQ(turn.back(), kPhaseEndTurn);
    EXPECT_EQ(loaded->GetPreviousHistory().CountEndTurns(1, false), 1);
    EXPECT_EQ(loaded->GetPreviousHistory().CountEndTurns(2, false) +
                  loaded->GetMainHistory().CountEndTurns(2, false),
              1);
    EXPECT_GT(WatchDisplay(*copy), 1) << "side 2's turn is shown command by command";
    EXPECT_EQ(copy->GetPreviousHistory().CountEndTurns(1, false), 1);
    EXPECT_EQ(copy->GetPreviousHistory().CountEndTurns(2, false), 1);
    EXPECT_NE(copy->GetPhase(), kPhaseShowMovement) << "side 1's next turn began";
}

}  // namespace

// A disclosed ally's money too small for any unit does not hold the player in the phase: the
// phase ends without the spend-it tip, and the coins left are lost with it.
TEST_F(HotSeatTurnsTest, DisclosureMoneyTooSmallForAnyUnitIsLostWhenThePhaseEnds) {
    XGameData& game = *first;
    RunUntilPlayerMoves();
    for (int guard = 0; guard < 5 && game.GetPhase() != kPhaseDisclose; ++guard) {
        ASSERT_TRUE(WaitsForPlayer()) << "phase " << game.GetPhase();
        ASSERT_EQ(EndPhase(), 1);
        for (int frame = 0; frame < 50 && !WaitsForPlayer(); ++frame) Frame(0.35f);
    }
    ASSERT_EQ(game.GetPhase(), kPhaseDisclose);
    XCountryPtrList allies;
    game.CollectSecretAllies(allies);
    ASSERT_FALSE(allies.empty());
    XCountry& ally = *allies.front();
    ASSERT_TRUE(screen->Clicks().Orders().OnDiscloseClick(ally.landHexes.front().x, ally.landHexes.front().y));
    RunFrames(3);
    ASSERT_TRUE(ally.IsDisclosedAllyOf(game.GetLocalSide()));
    // The cheapest unit of the side, and a purchase that leaves less than its price.
    int32_t cheapest = 1000;
    for (int32_t t = 0; t < kUnitTypeCount; ++t)
        if (const UNIT* d = GetUnitDesc(t); d && d->race == game.GetLocalPlayer().GetFaction() && d->value > 0)
            cheapest = std::min(cheapest, d->value);
    const int32_t money = game.GetAvailableMoney(&ally, 0, 0);
    bool bought = false;
    for (int32_t t = 0; t < kUnitTypeCount && !bought; ++t) {
        const UNIT* d = GetUnitDesc(t);
        const int32_t left = d ? money - d->value : 0;
        if (!d || d->value <= 0 || left <= 0 || left >= cheapest) continue;
        for (const XPOS& hex : ally.landHexes) {
            if (!game.CanSetupUnit(hex.x, hex.y, *d, game.GetLocalSide(), kPhaseDisclose)) continue;
            screen->AddCommand(std::make_unique<XSetupCmd>(t, ally.id, hex.x, hex.y, kPhaseDisclose));
            RunFrames(3);
            bought = true;
            break;
        }
    }
    ASSERT_TRUE(bought) << "no purchase leaves less than $" << cheapest << " of $" << money;
    const int32_t left = game.GetAvailableMoney(&ally, 0, 0);
    ASSERT_GT(left, 0);
    ASSERT_LT(left, cheapest);

    EXPECT_TRUE(screen->DisclosedMoneySpent());
    tips.clear();
    EXPECT_EQ(screen->EndDisclosePhase(), 1) << "the phase ends";
    EXPECT_EQ(std::count(tips.begin(), tips.end(), 8), 0) << "no tip asks to spend what buys nothing";
    for (int frame = 0; frame < 50 && game.GetPhase() == kPhaseDisclose; ++frame) Frame(0.35f);
    EXPECT_NE(game.GetPhase(), kPhaseDisclose);
    EXPECT_EQ(ally.disclosureMoney, 0) << "the coins left are lost with the phase";
}

// The road of a load in the middle of a game: side 2, in its own turn, loads the automatic save
// written at the end of side 1's turn from inside a modal window (the quick menu runs it from its
// frame); side 1 ends its disclosure phase, side 2 skips the display, ends its combat and buys a
// carrier and two bombers in the deployment phase, then ends the phase.
TEST_F(HotSeatTurnsTest, ALoadInTheMiddleOfAGamePlaysOnThroughTheDisplayAndAPurchaseOfAircraft) {
    PlayTurn();
    ASSERT_EQ(screen->GetGame(), second);
    WatchDisplay(*second);
    RunUntilPlayerMoves();
    ASSERT_TRUE(WaitsForPlayer());
    const std::string autosave = AutoSavePath(kModeHotSeat);
    ASSERT_TRUE(std::filesystem::exists(autosave));

    // The load runs in the frame of a modal window, as the quick menu's does.
    struct LoadingWindow : XDialog {
        XGameMain* screen = nullptr;
        std::string path;
        bool loaded = false;
        void Tick() override {
            XDialog::Tick();
            if (loaded) return;
            loaded = true;
            XWinRef self(this);
            screen->LoadSavedGame(path);
            Close(1);
        }
    };
    auto* loader = new LoadingWindow();
    loader->screen = screen;
    loader->path = autosave;
    loader->DoModal(true);
    first = second = nullptr;
    XGameData* loaded = screen->GetGame();
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->GetLocalSide(), 1) << "phase " << loaded->GetPhase();
    RunUntilPlayerMoves();

    // Side 1 ends what is left of its turn.
    for (int guard = 0; guard < 5 && screen->GetGame() == loaded; ++guard) {
        ASSERT_TRUE(WaitsForPlayer()) << "phase " << loaded->GetPhase();
        EXPECT_EQ(EndPhase(), 1);
        for (int frame = 0; frame < 50 && screen->GetGame() == loaded && !WaitsForPlayer(); ++frame)
            Frame(0.35f);
    }
    XGameData* side2 = screen->GetGame();
    ASSERT_NE(side2, loaded) << "the sides changed places";
    ASSERT_EQ(side2->GetPhase(), kPhaseShowMovement);
    // Side 2 skips the display after its first frames and ends its combat phase.
    Frame(0.1f);
    Frame(0.1f);
    screen->onSkipMovement();
    RunUntilPlayerMoves();
    ASSERT_EQ(side2->GetPhase(), kPhaseCombat);
    ASSERT_EQ(screen->OnEndCombat(), 1);
    for (int frame = 0; frame < 50 && !WaitsForPlayer(); ++frame) Frame(0.35f);
    ASSERT_EQ(side2->GetPhase(), kPhaseDeployment);

    // A carrier on the first sea hex of a country of side 2 that has one, two bombers at its capital.
    XCountryPtrList deployment;
    side2->CollectDeploymentCountries(deployment);
    ASSERT_FALSE(deployment.empty());
    const UNIT* carrier = GetUnitDesc(12);
    const UNIT* bomber = GetUnitDesc(11);
    ASSERT_TRUE(carrier && bomber);
    int bought = 0;
    for (XCountry* country : deployment) {
        for (const XPOS& hex : country->waterHexes) {
            if (bought > 0 || !side2->CanSetupUnit(hex.x, hex.y, *carrier, 2, kPhaseDeployment)) continue;
            screen->AddCommand(std::make_unique<XSetupCmd>(12, country->id, hex.x, hex.y, kPhaseDeployment));
            RunFrames(3);
            ++bought;
        }
        for (int n = 0; n < 2 && bought > 0; ++n) {
            if (!side2->CanSetupUnit(country->capital.x, country->capital.y, *bomber, 2, kPhaseDeployment)) break;
            screen->AddCommand(
                std::make_unique<XSetupCmd>(11, country->id, country->capital.x, country->capital.y, kPhaseDeployment));
            RunFrames(3);
            ++bought;
        }
        if (bought > 0) break;
    }
    ASSERT_GE(bought, 2) << "a carrier and a bomber at least (the bank may not pay for two)";
    EXPECT_EQ(screen->EndDeploymentPhase(), 1);
    for (int frame = 0; frame < 50 && !WaitsForPlayer(); ++frame) Frame(0.35f);
    EXPECT_EQ(screen->GetGame(), side2);
    EXPECT_EQ(side2->GetPhase(), kPhaseDisclose);
}
