// The fire arrows a player sees, live and after a save and a load, in the sample games on the real
// 3D view (OpenGL under SDL's offscreen driver over the built game folder): the unit model's own
// fire script stands a shot's arrow in the world. The arrows of a combat phase stand until it
// ends. In the hot-seat game side 1 fires; side 2 watches the turn, whose shot draws its arrow
// again, and begins its own turn with none standing. Against the computer, the computer fires in
// each of its turns, and each of the player's next turns begins with none standing, also when the
// player skipped the display of the computer's turn in the frame its shot was applied. At each
// point the game is saved and loaded, and the world holds the same arrows as the live game did.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ingame/clicks/clicks_room.h"
#include "ingame/tests/disclosure_purchase.h"
#include "ingame/tests/engine_clock_hold.h"
#include "ingame/tests/view/hot_seat_gl_fixture.h"
#include "ingame/view/fire_arrow_key.h"
#include "model/commands/turns/end_phase_cmd.h"
#include "model/commands/turns/end_turn_cmd.h"
#include "model/commands/units/fire_cmd.h"
#include "model/commands/units/move_cmd.h"
#include "model/game_data.h"
#include "model/games/local_game.h"
#include "model/grid/hex_distance.h"
#include "model/history/turn_handover.h"
#include "model/links/computer_player.h"
#include "model/units/unit.h"
#include "scene/world/world.h"
#include "ui/controls/dialogs/std_dialog.h"
#include "ui/controls/dialogs/tip_table.h"
#include "ui/modal_stack.h"
#include "ui/window_tree.h"

namespace fire_arrows_turns {

constexpr int32_t kArrowKind = 106;
constexpr int32_t kNoType = 43;

// A unit of the local side, the hex it fires from (an empty hex it can move to, or its own) and an
// enemy its first weapon reaches from there. Kept at home, the unit invades no country (which
// would oblige the other side to raise guerillas).
struct FirePlan {
    int32_t unit = 0;
    XPOS from{-1, -1};
    XPOS to{-1, -1};
    int32_t enemy = 0;
    bool Moves() const { return !(from == to); }
};

FirePlan PlanMoveAndFire(XGameData& game, bool stayHome) {
    XUnitPtrList own, enemies;
    game.CollectLocalUnits(own);
    game.CollectOpponentUnits(enemies);
    for (XUnit* unit : own) {
        if (unit->GetType() >= kNoType || unit->GetMoveClass() == 4 || unit->type.WD < 1) continue;
        const auto enemyInReach = [&](XPOS from) {
            for (XUnit* e : enemies) {
                if (e->carried || e->GetType() >= kNoType) continue;
                const int32_t d = HexDistanceBetween(from, e->pos);
                if (d >= std::max(1, unit->type.min_WR) && d <= unit->type.WR) return e->id;
            }
            return 0;
        };
        // A move first (the shot then waits for the move's animation), the unit's own hex last.
        const int32_t home = game.GetGrid().GetCountryIdAt(unit->pos);
        XPosList reach;
        game.FindReachableHexes(reach, *unit, nullptr, 0, false);
        for (const XPOS& p : reach) {
            if (p == unit->pos || game.GetUnitAt(p) || !game.IsMoveValid(p, *unit)) continue;
            if (stayHome && game.GetGrid().GetCountryIdAt(p) != home) continue;
            if (const int32_t enemy = enemyInReach(p)) return {unit->id, unit->pos, p, enemy};
        }
        if (const int32_t enemy = enemyInReach(unit->pos)) return {unit->id, unit->pos, unit->pos, enemy};
    }
    return {};
}

// The computer's turn: it takes the player's turn, then in its combat phase moves a unit within
// reach of the player's and fires at it, and ends its turn.
class ShootingComputer : public XAITemplate {
public:
    ShootingComputer(XGameData& game, std::set<int32_t>* shots, int* fired)
        : game_(game), shots_(shots), fired_(fired) {}
    void PlayTurn() override {
        PullSharedCommands(game_);
        XHistory& previous = game_.GetPreviousHistory();
        game_.GetMainHistory().AppendTo(previous, true, false);
        previous.RedoToEnd(false);
        const int32_t side = game_.GetLocalSide();
        XHistory& history = game_.GetMainHistory();
        const auto enter = [&](int32_t from, int32_t to) {
            history.AddAndApply(std::make_unique<XEndPhaseCmd>(from, to, side), false);
            game_.SetPhase(to);
        };
        enter(kPhaseShowMovement, kPhaseGuerilla);
        enter(kPhaseGuerilla, kPhaseCombat);
        const FirePlan plan = PlanMoveAndFire(game_, true);
        if (plan.unit != 0 &&
            (!plan.Moves() ||
             history.AddAndApply(std::make_unique<XMoveCmd>(plan.unit, plan.from, plan.to), false) == 1) &&
            history.AddAndApply(std::make_unique<XFireCmd>(plan.unit, plan.enemy), false) == 1) {
            std::vector<XFireRecord> fired;
            history.CollectFires(0, fired);
            for (const XFireRecord& shot : fired)
                shots_->insert(FireArrowKey(shot.attacker, shot.target, shot.weapon));
            ++*fired_;
        }
        enter(kPhaseCombat, kPhaseDeployment);
        enter(kPhaseDeployment, kPhaseDisclose);
        enter(kPhaseDisclose, kPhaseEndTurn);
        history.AddAndApply(std::make_unique<XEndTurnCmd>(side), false);
        SendTurn(game_);
    }
    bool Load(XStream&) override { return true; }
    bool Save(XStream&) override { return true; }

private:
    XGameData& game_;
    std::set<int32_t>* shots_;
    int* fired_;
};

class ShootingComputers : public XComputerPlayerFactory {
public:
    std::unique_ptr<XAITemplate> Create(XGameData& game) override {
        return std::make_unique<ShootingComputer>(game, &shots, &fired);
    }
    // The arrow keys of the shots made, and their number.
    std::set<int32_t> shots;
    int fired = 0;
};

class FireArrowsTurnsGlTest : public hotseatgl::HotSeatGlFixture {
protected:
    void SetUp() override {
        HotSeatGlFixture::SetUp();
        if (HasFatalFailure()) return;
        clockHold.emplace(100.0f, gTimeScale);
        // Tips are answered as a player answers them to go on (the idle units' warnings and the
        // unspent money end the phase, a disclosure is confirmed); the rest take their Enter answer.
        script = [this](int) {
            clock.Advance(50);
            gEngineTime += 0.05f;
            if (auto* tip = dynamic_cast<XStdDialog*>(FrontModal())) {
                const int32_t id = tip->Row().id;
                const auto it = kAnswers.find(id);
                tip->Finish(it != kAnswers.end() ? it->second : FindTip(id).enterAnswer);
            } else {
                ingametest::CloseFront();
            }
        };
    }

    void TearDown() override {
        HotSeatGlFixture::TearDown();
        SetComputerPlayerFactory(nullptr);
        clockHold.reset();
    }

    // The game's own screen (a load and the swap of the sides take every model out of the view)
    // with the sample hot-seat game, or the game against the computer.
    void StartHotSeat() {
        screen = StartSampleGame<XGameMain>();
        ASSERT_NE(screen, nullptr);
        AimCameraAt(10, 8);
    }
    void StartAgainstComputer() {
        SetComputerPlayerFactory(&computers);
        std::unique_ptr<XGameData> game, copy;
        XLocalGameOptions options;
        options.modeFlags = kModeTraining;
        options.localFaction = 1;
        ASSERT_TRUE(StartLocalGame(game, copy, "versus_ai.scl", options));
        ASSERT_TRUE(game && game->IsReady() && copy);
        screen = NewScreen<XGameMain>();
        ASSERT_EQ(screen->StartGame(std::move(game), std::move(copy)), 1);
        AimCameraAt(10, 8);
    }
    XGameData& Game() { return *screen->GetGame(); }

    // One frame of the program: the battlefield drawn (the world and its scripts step), then the
    // window tree's tick and the windows posted meanwhile.
    void Frame() {
        gEngineTime += 0.35f;
        clock.Advance(50);
        renderer_->drawFrame();
        TickWindows();
        if (afterTick) afterTick();
        ProcessPostedWindows();
        // What the display of the other side's turn showed.
        if (screen->GetGame() && screen->GetGame()->GetPhase() == kPhaseShowMovement)
            for (int32_t id : Arrows()) seenInDisplay.insert(id);
    }
    // The game waits for its player in one of the phases of a turn, with nothing moving.
    bool WaitsForPlayer() {
        XGameData* game = screen->GetGame();
        if (!game || !gModalStack.empty() || game->GetMainHistory().GetCurrent()) return false;
        const int32_t phase = game->GetPhase();
        return (phase == kPhaseGuerilla || phase == kPhaseCombat || phase == kPhaseDeployment ||
                phase == kPhaseDisclose) &&
               !viewport_->IsAnimating(7) && !viewport_->IsCameraFlying();
    }
    bool RunUntilPlayerMoves() {
        for (int frame = 0; frame < 3000 && !WaitsForPlayer(); ++frame) Frame();
        return WaitsForPlayer();
    }

    // The arrows standing in the world, by their ids.
    std::set<int32_t> Arrows() {
        std::vector<enTransform*> found;
        viewport_->World()->collectEffectsOfKind(found, kArrowKind);
        std::set<int32_t> ids;
        for (enTransform* arrow : found) ids.insert(arrow->getUID());
        return ids;
    }

    // The player ends the phase the game waits in; with the turn's obliged disclosure first.
    void EndPhase() {
        const int32_t phase = Game().GetPhase();
        if (phase == kPhaseDisclose) Disclose();
        int result = 0;
        switch (phase) {
            case kPhaseGuerilla:
                result = screen->EndGuerillaPhase();
                break;
            case kPhaseCombat:
                result = screen->OnEndCombat();
                break;
            case kPhaseDeployment:
                result = screen->EndDeploymentPhase();
                break;
            case kPhaseDisclose:
                result = screen->EndDisclosePhase();
                break;
            default:
                break;
        }
        EXPECT_EQ(result, 1) << "phase " << phase;
    }
    void Disclose() {
        XGameData& game = Game();
        XCountryPtrList allies;
        game.CollectSecretAllies(allies);
        if (allies.empty() || game.GetRemainingDisclosures() == 0) return;
        XCountry& ally = *allies.front();
        ASSERT_FALSE(ally.landHexes.empty());
        const XPOS clicked = ally.landHexes.front();
        ASSERT_TRUE(screen->Clicks().Orders().OnDiscloseClick(clicked.x, clicked.y));
        RunUntilPlayerMoves();
        ASSERT_TRUE(ally.IsDisclosedAllyOf(game.GetLocalSide()));
        EXPECT_TRUE(ingametest::SpendDisclosureMoney(*screen, ally, [this] { RunUntilPlayerMoves(); }));
    }
    // Phases are ended until the game waits in the phase.
    void PlayInto(int32_t phase) {
        for (int guard = 0; guard < 8 && Game().GetPhase() != phase; ++guard) {
            ASSERT_TRUE(RunUntilPlayerMoves()) << "phase " << Game().GetPhase();
            if (Game().GetPhase() == phase) break;
            EndPhase();
            if (HasFatalFailure()) return;
        }
        ASSERT_TRUE(RunUntilPlayerMoves()) << "phase " << Game().GetPhase();
        ASSERT_EQ(Game().GetPhase(), phase);
    }

    // The local side ends the phases left in its turn; the frames run until the next turn (of the
    // other side at a hot seat, of the player after the computer's) waits for its player.
    void EndTurn() {
        XGameData* const ending = screen->GetGame();
        const int32_t side = ending->GetLocalSide();
        const int32_t ended = ending->CountLocalEndTurns(false);
        const auto next = [&] {
            XGameData* game = screen->GetGame();
            return game && (game->GetLocalSide() != side || game->CountLocalEndTurns(false) > ended) &&
                   game->GetPhase() != kPhaseShowMovement && WaitsForPlayer();
        };
        // The side waits in the next phase of the turn it is ending.
        const auto nextPhase = [&] {
            return WaitsForPlayer() && screen->GetGame() == ending &&
                   ending->CountLocalEndTurns(false) == ended;
        };
        for (int guard = 0; guard < 6 && !next(); ++guard) {
            ASSERT_TRUE(RunUntilPlayerMoves()) << "phase " << Game().GetPhase();
            EndPhase();
            if (HasFatalFailure()) return;
            for (int frame = 0; frame < 3000 && !next() && !nextPhase(); ++frame) Frame();
        }
        ASSERT_TRUE(next()) << "phase " << Game().GetPhase();
    }

    // Saves the running game and loads it back; the arrows standing once the loaded view settled.
    std::set<int32_t> ArrowsAfterSaveAndLoad(const std::string& name) {
        const std::string path = (dir.path() / "savegame" / name).string();
        std::filesystem::create_directories(dir.path() / "savegame");
        EXPECT_TRUE(screen->WriteSaveGameFile(path));
        EXPECT_TRUE(screen->LoadSavedGame(path));
        EXPECT_TRUE(RunUntilPlayerMoves()) << "the loaded game waits for its player";
        return Arrows();
    }

    const std::map<int32_t, int32_t> kAnswers = {{5, 3}, {6, 3}, {42, 3}, {43, 3},
                                                 {3, 0}, {4, 0}, {2, 0},  {23, 17}};
    XGameMain* screen = nullptr;
    ShootingComputers computers;
    std::set<int32_t> seenInDisplay;
    // What the player does in a frame once the window tree ticked.
    std::function<void()> afterTick;
    std::optional<ingametest::EngineClockHold> clockHold;
};

TEST_F(FireArrowsTurnsGlTest, ACombatPhasesArrowsStandUntilItEndsLiveAndLoaded) {
    ASSERT_NO_FATAL_FAILURE(StartHotSeat());
    ASSERT_NO_FATAL_FAILURE(PlayInto(kPhaseCombat));
    ASSERT_EQ(Game().GetLocalSide(), 1);
    EXPECT_TRUE(Arrows().empty()) << "nothing was shot yet";

    // Side 1 moves a unit within reach of an enemy and fires at it.
    const FirePlan plan = PlanMoveAndFire(Game(), false);
    ASSERT_NE(plan.unit, 0) << "no unit of side 1 can move within reach of an enemy";
    if (plan.Moves()) {
        screen->AddCommand(std::make_unique<XMoveCmd>(plan.unit, plan.from, plan.to));
        ASSERT_TRUE(RunUntilPlayerMoves());
    }
    screen->AddCommand(std::make_unique<XFireCmd>(plan.unit, plan.enemy));
    ASSERT_TRUE(RunUntilPlayerMoves());
    std::vector<XFireRecord> shots;
    ASSERT_EQ(Game().GetMainHistory().CollectFires(0, shots), 1) << "the shot was made";
    const int32_t key = FireArrowKey(shots[0].attacker, shots[0].target, shots[0].weapon);

    // The shot's arrow stands through the combat phase, and a load of it draws it again.
    const std::set<int32_t> shooting = Arrows();
    EXPECT_EQ(shooting, std::set<int32_t>{key}) << "live, after the shot";
    EXPECT_EQ(ArrowsAfterSaveAndLoad("combat.svg"), shooting) << "loaded in the combat phase";
    ASSERT_EQ(Game().GetPhase(), kPhaseCombat);

    // The end of the combat phase takes it down.
    ASSERT_NO_FATAL_FAILURE(PlayInto(kPhaseDeployment));
    EXPECT_TRUE(Arrows().empty()) << "live, after the combat phase";
    EXPECT_TRUE(ArrowsAfterSaveAndLoad("deployment.svg").empty()) << "loaded after the combat phase";

    // Side 2 watches the turn (the shot draws its arrow once more, its phase's end takes it
    // down) and begins its own turn with no arrow standing, live and loaded.
    ASSERT_NO_FATAL_FAILURE(EndTurn());
    ASSERT_EQ(Game().GetLocalSide(), 2) << "the sides changed places";
    EXPECT_EQ(seenInDisplay, std::set<int32_t>{key}) << "side 2's display drew side 1's shot";
    EXPECT_TRUE(Arrows().empty()) << "live, at side 2's turn start";
    EXPECT_TRUE(ArrowsAfterSaveAndLoad("turn2.svg").empty()) << "loaded at side 2's turn start";
}

// The player skips the rest of the computer's turn in the frame its shot was applied, before the
// shooter's fire script ran.
TEST_F(FireArrowsTurnsGlTest, SkippingTheComputersTurnRightAfterItsShotLeavesNoArrow) {
    ASSERT_NO_FATAL_FAILURE(StartAgainstComputer());
    ASSERT_TRUE(RunUntilPlayerMoves());
    bool skipped = false;
    afterTick = [&] {
        XGameData* game = screen->GetGame();
        std::vector<XFireRecord> shots;
        if (skipped || !game || game->GetPhase() != kPhaseShowMovement ||
            game->GetMainHistory().CollectFires(0, shots) == 0)
            return;
        skipped = true;
        screen->onSkipMovement();
    };
    ASSERT_NO_FATAL_FAILURE(EndTurn());
    EXPECT_TRUE(skipped);
    EXPECT_TRUE(Arrows().empty()) << "live, at the player's turn 2";
    EXPECT_TRUE(ArrowsAfterSaveAndLoad("turn2.svg").empty()) << "loaded at the player's turn 2";
}

TEST_F(FireArrowsTurnsGlTest, TheComputersShotsLeaveNoArrowAtThePlayersNextTurnsLiveOrLoaded) {
    ASSERT_NO_FATAL_FAILURE(StartAgainstComputer());
    ASSERT_EQ(Game().GetLocalSide(), 1);
    ASSERT_TRUE(RunUntilPlayerMoves());
    // Two turns of the computer's, each with a shot; the player's turns 2 and 3 begin clear.
    for (int turn = 2; turn <= 3; ++turn) {
        const int32_t turns = Game().CountLocalEndTurns(false);
        const int fired = computers.fired;
        ASSERT_NO_FATAL_FAILURE(EndTurn()) << "turn " << turn;
        ASSERT_EQ(computers.fired, fired + 1) << "the computer fired before turn " << turn;
        EXPECT_EQ(seenInDisplay, computers.shots) << "the display drew the computer's shots, turn " << turn;
        ASSERT_EQ(Game().CountLocalEndTurns(false), turns + 1) << "the player's turn " << turn << " began";
        EXPECT_TRUE(Arrows().empty()) << "live, at the player's turn " << turn;
    }
    EXPECT_TRUE(ArrowsAfterSaveAndLoad("turn3.svg").empty()) << "loaded at the player's turn 3";
}

}  // namespace fire_arrows_turns
