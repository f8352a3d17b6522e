// The close camera of a deadly shot: its choice over the seeded generator (watch mode and play),
// the states it runs through with their flights and pace, and the camera targets of commands.
#include <gtest/gtest.h>

#include <cmath>

#include "core/base/random.h"
#include "core/engine/frame_timer.h"
#include "ingame/clicks/clicks_room.h"
#include "ingame/pipeline/pipeline_room.h"
#include "ingame/screen_mode.h"
#include "ingame/tests/playback_test_support.h"
#include "model/commands/scripted/reinforcement_cmd.h"
#include "model/commands/turns/disclose_country_cmd.h"
#include "model/commands/turns/end_turn_cmd.h"
#include "model/commands/units/bomb_cmd.h"
#include "model/commands/units/fire_cmd.h"
#include "model/commands/units/move_cmd.h"
#include "model/commands/units/setup_cmd.h"
#include "model/commands/units/transfer_cmd.h"
#include "model/commands/units/transport_cmds.h"
#include "model/tests/game_test_support.h"

namespace {

using playbacktest::PlaybackScreen;
using playbacktest::ProbeCmd;

// Types of the model's tests: 0 infantry (HP 10, size 1), 10 sea transport (HP 20, size 2),
// 12 aircraft carrier (HP 30, size 3), 11 fighter (an aircraft).
constexpr int32_t kShooterId = 4100;
// This id stays clear of the others placed on the board: 100 and up for the extra units, 4100 for
// the shooter, 4200 to 4202 for the aircraft and ships of the camera targets.
constexpr int32_t kTargetId = 7;

// One fixed shot serves all the tests: an infantry of side 2, the opponent, fires at a carrier of
// side 1, the local player, two columns further along the same row. The game stands in the
// movement display, where received commands are played. A test changes only the part of the shot
// it is about, such as the target's type or hit points.
class CloseCameraTest : public playbacktest::PlaybackFixture {
protected:
    // The base fixture comes first, and the unit types are installed before units of types 0 and
    // 12 are added.
    void SetUp() override {
        PlaybackFixture::SetUp();
        gametest::InstallUnitTypes();
        screen = NewScreen<PlaybackScreen>();
        auto game = BareGame(kModeHotSeat, kPhaseShowMovement);
        gametest::SetUpBoard(*game, 30, 20, 3);
        game->GetLocalPlayer().side = 1;
        game->GetOpponent().side = 2;
        screen->SetGame(std::move(game));
        shooter = gametest::AddUnit(*Game(), 0, kShooterId, XPOS(2, 2));
        shooter->side = 2;
        // A damage of 4 against the 3 hit points below makes the fixture's shot deadly: 3 - 4 is
        // below zero. Raising the hit points above 4 would take the close camera away from the
        // tests that rely on it.
        shooter->damage = 4;
        target = gametest::AddUnit(*Game(), 12, kTargetId, XPOS(4, 2));
        target->side = 1;
        target->hitPoints = 3;
        // A framed shot changes this global for its slow motion, so the value found here is kept
        // and put back in TearDown.
        savedTarget = gTimeScaleTarget;
    }
    void TearDown() override {
        gTimeScaleTarget = savedTarget;
        // The probes only pose as shots: the leaving screen, taking the history's fire arrows out of
        // the view, would read them as the shot commands they are not.
        if (Game()) Game()->GetMainHistory().Clear();
        // The base comes last, because the history above is reached through the screen, which must
        // still be there.
        PlaybackFixture::TearDown();
    }
    // The screen owns the game since SetUp moved it in; the pointer is only borrowed, and TearDown
    // allows for it being null.
    XGameData* Game() { return screen->GetGame(); }

    PlaybackScreen* screen = nullptr;
    // Both units belong to the game's unit store. These are plain pointers into it, not to be
    // deleted here.
    XUnit* shooter = nullptr;
    XUnit* target = nullptr;
    float savedTarget = 1.0f;
};

// Seeds the generator twice alike, first for a reference written out in the test, then for the
// pipeline, and compares choice by choice. This fixes the order and the number of draws as well as
// the odds: one draw too many in a single call would shift all the later ones.
TEST_F(CloseCameraTest, WatchModeChoiceFollowsTheSeededGenerator) {
    screen->SetWatchMode(true);
    XFireCmd fire(kShooterId, kTargetId);
    XBombCmd bomb(kShooterId, kTargetId);
    // The casts give both pointers the one type that the braced list needs.
    for (const XBasicCmd* cmd : {static_cast<const XBasicCmd*>(&fire), static_cast<const XBasicCmd*>(&bomb)}) {
        const bool isBomb = cmd == &bomb;
        // A bomb counts one point of damage.
        target->hitPoints = isBomb ? 1 : 3;
        for (int32_t type : {12, 0}) {
            // Only the type description changes; the hit points set above stay, so the shot
            // remains deadly for the infantry as for the carrier.
            target->type = *GetUnitDesc(type);
            const bool large = type == 12;
            // The reference draws of the rule: 1/10 for a large target, else 1/5 for a framing.
            XSrand(77);
            std::vector<int32_t> expected;
            for (int i = 0; i < 2000; ++i) {
                // The short circuits decide how many draws a call takes. A shot at a large target
                // takes one or two, a shot at a small one takes one, a bomb on a large target
                // takes one, and a bomb on a small target takes none.
                if (large && XRand() % 10 == 0) {
                    expected.push_back(1);
                } else if (!isBomb && XRand() % 5 == 0) {
                    expected.push_back(4);
                } else {
                    expected.push_back(-1);
                }
            }
            XSrand(77);
            int ones = 0, fours = 0;
            // The same target is chosen again and again here without ForgetShownClose, so the
            // once-only rule of play does not apply in watch mode.
            for (int i = 0; i < 2000; ++i) {
                // Each call starts from the same idle state, whatever the previous choice left
                // behind.
                screen->Pipeline().SetCameraState(-1);
                const int32_t chosen = screen->Pipeline().ChooseCloseCamera(*cmd);
                // Stops at the first difference, since after one shifted draw the later
                // comparisons would say nothing.
                ASSERT_EQ(chosen, expected[static_cast<size_t>(i)]) << i;
                ones += chosen == 1;
                fours += chosen == 4;
            }
            if (large) {
                // About 200 of 2000 choices, with 60 either way allowed.
                EXPECT_NEAR(ones / 2000.0, 0.1, 0.03);
            } else {
                EXPECT_EQ(ones, 0);
            }
            if (isBomb) {
                EXPECT_EQ(fours, 0) << "a bomb never frames in watch mode";
            } else {
                // The framing draw is reached only when the one for a large target fails: 0.9 *
                // 0.2 = 0.18. A small target skips that first draw and keeps the full 0.2.
                EXPECT_NEAR(fours / 2000.0, large ? 0.18 : 0.2, 0.04);
            }
        }
    }
}

// A target counts as destroyed when its hit points are above zero and no greater than the damage,
// which is 4 for the shot and 1 for the bomb. A capital under either unit rules a shot out, while
// a bomb may still come from one.
TEST_F(CloseCameraTest, OnlyShotsThatDestroyTheirTargetOffCapitals) {
    screen->SetWatchMode(true);
    const struct {
        const char* name;
        int32_t targetHp;
        bool shooterOnCapital;
        bool targetOnCapital;
        bool bomb;
        bool candidate;
    } cases[] = {
        {"deadly shot", 3, false, false, false, true},
        {"exactly deadly", 4, false, false, false, true},
        {"target survives", 5, false, false, false, false},
        {"target already dead", 0, false, false, false, false},
        {"shooter on a capital", 3, true, false, false, false},
        {"target on a capital", 3, false, true, false, false},
        {"bomb counts 1 damage", 1, false, false, true, true},
        {"bomb leaves the target alive", 2, false, false, true, false},
        {"bomb from a capital", 1, true, false, true, true},
    };
    for (const auto& c : cases) {
        target->hitPoints = c.targetHp;
        // Both capitals are placed anew for each case, either under the unit or on a hex away from
        // both units, so no case inherits the capital of the one before.
        Game()->GetCountries().Create(1)->capital = c.shooterOnCapital ? shooter->pos : XPOS(20, 10);
        Game()->GetCountries().Create(2)->capital = c.targetOnCapital ? target->pos : XPOS(22, 10);
        // Over many draws a candidate is framed at least once; others never are.
        int chosen = 0;
        // Seeding inside the loop keeps each case independent of its place in the table.
        XSrand(5);
        // Even the rarest candidate, a bomb with a chance of 1 in 10, would be missed 200 times
        // running with a probability of only 0.9^200, below one in a billion.
        for (int i = 0; i < 200; ++i) {
            screen->Pipeline().SetCameraState(-1);
            const int32_t state = c.bomb
                                      ? screen->Pipeline().ChooseCloseCamera(XBombCmd(kShooterId, kTargetId))
                                      : screen->Pipeline().ChooseCloseCamera(XFireCmd(kShooterId, kTargetId));
            chosen += state > 0;
        }
        EXPECT_EQ(chosen > 0, c.candidate) << c.name;
    }
}

// In play the generator does not decide whether a camera starts, only which one. A size-3 target
// qualifies with at most one other unit of its type or when it carries something, a size-2 target
// only as the last of its type, and a size-1 target not at all.
TEST_F(CloseCameraTest, InPlayARareOrLoadedLargeTargetIsShownOnce) {
    const struct {
        const char* name;
        int32_t type;
        int32_t sameTypeUnits;  // besides the target
        bool carries;
        bool chosen;
    } cases[] = {
        {"size 3, last of its type", 12, 0, false, true},
        {"size 3, two of its type", 12, 1, false, true},
        {"size 3, three of its type", 12, 2, false, false},
        {"size 3, many but carrying", 12, 4, true, true},
        {"size 2, last of its type", 10, 0, false, true},
        {"size 2, two of its type", 10, 1, false, false},
        {"size 1 never", 0, 0, false, false},
    };
    XSrand(11);
    int fours = 0, total = 0;
    for (const auto& c : cases) {
        // All cases shoot at the same unit id, so a target shown in one case would otherwise be
        // refused in the next.
        screen->Pipeline().ForgetShownClose();
        target->type = *GetUnitDesc(c.type);
        // Emptied for each case, or the load of the carrying case would stay aboard for the rows
        // after it.
        target->cargo = {};
        if (c.carries) target->cargo[0] = 9;
        std::vector<int32_t> extra;
        for (int32_t i = 0; i < c.sameTypeUnits; ++i) {
            // The extra units stand two columns apart, from (10, 4) on, with ids from 100. They
            // get the target's side and hit points above zero.
            XUnit* other = gametest::AddUnit(*Game(), c.type, 100 + i, XPOS(10 + 2 * i, 4), false);
            other->side = 1;
            other->hitPoints = 5;
            extra.push_back(other->id);
        }
        screen->Pipeline().SetCameraState(-1);
        const int32_t state = screen->Pipeline().ChooseCloseCamera(XFireCmd(kShooterId, kTargetId));
        EXPECT_EQ(state > 0, c.chosen) << c.name;
        if (c.chosen) {
            EXPECT_TRUE(state == 1 || state == 4) << c.name;
            EXPECT_TRUE(screen->Pipeline().WasShownClose(kTargetId)) << c.name;
            // The state is reset but the record of shown targets is not, so the -1 below comes
            // from that record and not from a camera still running.
            screen->Pipeline().SetCameraState(-1);
            EXPECT_EQ(screen->Pipeline().ChooseCloseCamera(XFireCmd(kShooterId, kTargetId)), -1)
                << "once only: " << c.name;
        }
        // Left in place, the extra carriers would add up: the one of the second row and the two of
        // the third would make four of the type instead of three.
        for (int32_t id : extra) Game()->GetUnitStore().Erase(id);
    }
    // Three in four close cameras frame both units.
    target->type = *GetUnitDesc(12);
    // The carrier is again the last of its type and its record is cleared on each pass, so all
    // 2000 calls must choose a camera. State 4 is then expected about 1500 times, with 80 either
    // way allowed.
    for (int i = 0; i < 2000; ++i) {
        screen->Pipeline().ForgetShownClose();
        screen->Pipeline().SetCameraState(-1);
        const int32_t state = screen->Pipeline().ChooseCloseCamera(XFireCmd(kShooterId, kTargetId));
        fours += state == 4;
        total += state > 0;
    }
    EXPECT_EQ(total, 2000);
    EXPECT_NEAR(fours / 2000.0, 0.75, 0.04);
}

// The shot is the deadly one that starts a close camera elsewhere, but neither watch mode nor the
// setting is switched on. It must then be applied in the ordinary way, without a flight.
TEST_F(CloseCameraTest, WithoutFancyCameraOrWatchModeNoCloseCameraStarts) {
    target->type = *GetUnitDesc(12);
    for (int i = 0; i < 50; ++i) {
        Game()->GetMainHistory().Append(std::make_unique<ProbeCmd>(2, kShooterId, kTargetId));
        screen->Pipeline().ForgetShownClose();
        // Clears the pause left by the previous command; otherwise the next one would wait on the
        // engine clock and not be applied in this step.
        screen->Pipeline().SetNextCommandTime(0.0f);
        screen->Pipeline().PlayReceivedTurn();
        EXPECT_LE(screen->Pipeline().CameraState(), 0);
    }
    EXPECT_TRUE(camera.flights.empty());
    EXPECT_EQ(ProbeCmd::applied, 50);
}

// Walks the whole sequence one playback step at a time. The close flight goes 1, 2, 6 and the
// framing of both units 4, 5, 6; from there both go on through 3 to 0. The seed decides which way
// a pass takes, and the branches below accept either.
TEST_F(CloseCameraTest, TheStatesOfACloseCamera) {
    SetSettingInt("replay", "IngameFancyCamera", 1);
    target->type = *GetUnitDesc(12);
    screen->Clicks().SetSelectedUnit(0);
    // A pace other than 1 shows that the way back restores the pace found at the start and not a
    // fixed one.
    gTimeScale = 0.8f;
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        camera.flights.clear();
        screen->Pipeline().ForgetShownClose();
        screen->Pipeline().SetCameraState(-1);
        ProbeCmd::applied = 0;
        Game()->GetMainHistory().Append(std::make_unique<ProbeCmd>(2, kShooterId, kTargetId));
        XSrand(seed);
        // The choice, and the first flight.
        EXPECT_EQ(screen->Pipeline().PlayReceivedTurn(), 1);
        // The camera's place, angles and pace are stored before the first flight. The flight back
        // at the end is checked against the same origin.
        EXPECT_EQ(XPipelineRoom::CloseCameraOrigin().closeCameraPosition[1], 101.0f);
        EXPECT_EQ(XPipelineRoom::CloseCameraOrigin().closeCameraAngles[2], 1.0f);
        EXPECT_FLOAT_EQ(XPipelineRoom::CloseCameraOrigin().closeCameraPace, 0.8f);
        ASSERT_EQ(camera.flights.size(), 1u);
        // A copy, so it does not depend on the list of flights, which grows with the next steps.
        const XCameraFlight first = camera.flights[0];
        EXPECT_EQ(first.speed, 400.0f);
        EXPECT_EQ(first.object, kTargetId);
        // The command stays pending while the camera flies; the shot is shown only in the next
        // step.
        EXPECT_EQ(ProbeCmd::applied, 0);
        if (first.kind == XCameraFlight::kFlyClose) {
            EXPECT_EQ(screen->Pipeline().CameraState(), 2);
            // Follow the target while the shot is shown.
            EXPECT_EQ(screen->Pipeline().PlayReceivedTurn(), 1);
            ASSERT_EQ(camera.flights.size(), 2u);
            EXPECT_EQ(camera.flights[1].kind, XCameraFlight::kFollow);
            EXPECT_EQ(camera.flights[1].object, kTargetId);
        } else {
            ASSERT_EQ(first.kind, XCameraFlight::kFrameTwo);
            EXPECT_EQ(first.secondObject, kShooterId);
            EXPECT_TRUE(first.flag == 0 || first.flag == 1);
            EXPECT_EQ(screen->Pipeline().CameraState(), 5);
            // The shot in slow motion.
            EXPECT_EQ(screen->Pipeline().PlayReceivedTurn(), 1);
            EXPECT_FLOAT_EQ(gTimeScaleTarget, 0.5f);
            EXPECT_FLOAT_EQ(gTimeScaleTransition, 0.2f);
        }
        // Both ways meet here: the shot applied exactly once, and state 6 waiting for its effects
        // to end.
        EXPECT_EQ(ProbeCmd::applied, 1);
        EXPECT_EQ(screen->Pipeline().CameraState(), 6);
        // Waits while something animates, then flies back.
        view.animating = true;
        screen->Pipeline().PlayReceivedTurn();
        EXPECT_EQ(screen->Pipeline().CameraState(), 6);
        view.animating = false;
        screen->Pipeline().PlayReceivedTurn();
        EXPECT_EQ(screen->Pipeline().CameraState(), 3);
        // The count differs by way, two flights after a close flight and one after a framing, so
        // only the increase is checked.
        const size_t before = camera.flights.size();
        screen->Pipeline().PlayReceivedTurn();
        ASSERT_EQ(camera.flights.size(), before + 1);
        const XCameraFlight& back = camera.flights.back();
        EXPECT_EQ(back.kind, XCameraFlight::kToStored);
        EXPECT_EQ(back.speed, 300.0f);
        EXPECT_EQ(back.point[0], 100.0f);
        EXPECT_EQ(back.angles[1], 0.5f);
        // The framing had lowered the target to 0.5; now it is the stored 0.8 again.
        EXPECT_FLOAT_EQ(gTimeScaleTarget, 0.8f);
        EXPECT_FLOAT_EQ(gTimeScaleTransition, 1.0f);
        EXPECT_EQ(screen->Pipeline().CameraState(), 0);
    }
}

// For each kind of command, checks the point to look at and the two heights. Most commands that
// span two places add their distance to the near height, so the fake camera's ten units per hex
// can be followed by hand.
TEST_F(CloseCameraTest, CameraTargetsOfCommands) {
    // The fake camera puts hex (x, y) at (10x, 0, 10y).
    XCountry* country = Game()->GetCountries().Create(3);
    country->capital = XPOS(8, 6);
    XUnit* fighter = gametest::AddUnit(*Game(), 11, 4200, XPOS(12, 2));
    fighter->side = 2;
    XUnit* carrier = gametest::AddUnit(*Game(), 12, 4201, XPOS(12, 2));
    carrier->side = 2;
    // The fighter flies from the carrier's hex, so its bomb and its transfer start from x = 120.
    fighter->baseId = carrier->id;
    XUnit* transport = gametest::AddUnit(*Game(), 10, 4202, XPOS(16, 2));
    transport->side = 2;
    XTransferCmd transfer(transport->id, fighter->id);
    transfer.SetOwner(Game());

    // Hexes 2 and 6 lie at x = 20 and x = 60, which gives the midpoint 40 and the distance 40.
    const XMoveCmd move(kShooterId, XPOS(2, 2), XPOS(6, 2));
    const XFireCmd fire(kShooterId, kTargetId);
    const XSetupCmd setup(12, 3, 8, 6);
    // The base is at x = 120 and the target at x = 40. The expected 60 is 40 + 80 / 4, and the
    // near height 330 is the distance 80 plus 250.
    const XBombCmd bomb(fighter->id, kTargetId);
    const XLoadCmd load(transport->id, kShooterId);
    const XDiscloseCountryCmd disclose(3, 2);
    const XReinforcementCmd reinforcement(10, 8);
    const XEndTurnCmd end(1);
    const struct {
        const char* name;
        const XBasicCmd* cmd;
        float x, z, nearHeight, farHeight;
    } cases[] = {
        {"move: midpoint, distance 40 + 270 - 20", &move, 40, 20, 290, 590},
        {"fire: midpoint, distance 20 + 270 - 20", &fire, 30, 20, 270, 570},
        {"set-up of a size-3 type", &setup, 80, 60, 240, 540},
        {"bomb: a quarter from the base", &bomb, 60, 20, 330, 530},
        {"transfer: midpoint of the bases", &transfer, 140, 20, 290, 490},
        {"load: the carrier's hex, the unit's size", &load, 160, 20, 250, 450},
        {"disclosure: the capital", &disclose, 80, 60, 400, 600},
        {"reinforcement", &reinforcement, 100, 80, 800, 1100},
    };
    // The height of the point itself, point[1], is not checked.
    for (const auto& c : cases) {
        float point[3] = {};
        float nearHeight = 0.0f, farHeight = 0.0f;
        ASSERT_TRUE(screen->Pipeline().GetCommandCameraTarget(point, &nearHeight, &farHeight, c.cmd))
            << c.name;
        EXPECT_FLOAT_EQ(point[0], c.x) << c.name;
        EXPECT_FLOAT_EQ(point[2], c.z) << c.name;
        EXPECT_FLOAT_EQ(nearHeight, c.nearHeight) << c.name;
        EXPECT_FLOAT_EQ(farHeight, c.farHeight) << c.name;
    }
    float point[3];
    float nearHeight = 0.0f, farHeight = 0.0f;
    // An end of turn has no place on the board, so there is nothing to fly to. The same false
    // answer covers a shooter id that no unit has and a null command.
    EXPECT_FALSE(screen->Pipeline().GetCommandCameraTarget(point, &nearHeight, &farHeight, &end));
    const XFireCmd ghost(999, kTargetId);
    EXPECT_FALSE(screen->Pipeline().GetCommandCameraTarget(point, &nearHeight, &farHeight, &ghost))
        << "no shooter";
    EXPECT_FALSE(screen->Pipeline().GetCommandCameraTarget(point, &nearHeight, &farHeight, nullptr));
}

}  // namespace
