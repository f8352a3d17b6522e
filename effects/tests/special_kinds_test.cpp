// The kinds with code of their own on real scene classes: guns aimed and recoiled by their bone
// tags, timers, the life label's colour, the beam's far end, light maps, and the shots computed
// from the owner's command (kind 64 and the shells and shots that become it), including what they
// refuse and the commands whose directions degenerate.
#include <gtest/gtest.h>

#include <cmath>

#include "effects/builder_support.h"
#include "effects/tests/bank_engine_support.h"
#include "scene/camera/dummy_effect.h"
#include "scene/effects/beam_effect.h"
#include "scene/effects/lights/light_map_effect.h"
#include "scene/effects/sprites/sprite_render_modifier.h"
#include "scene/effects/timer_effect.h"
#include "scene/effects/trajectory_effect.h"
#include "scene/models/bone_transform.h"
#include "scene/models/mesh_instance.h"
#include "scene/text/text_object.h"

namespace {

using namespace effectstest;

bool FiniteMatrix(const gfx::Matrix& m) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (!std::isfinite(m.m[i][j])) return false;
    return true;
}

class SpecialKindsTest : public BankEngineTest {
protected:
    SpecialKindsTest() {
        tank = new enMeshInstance("unit_tank_h.rmd", {}, 1, 0);
        target = new enMeshInstance("unit_tank_a.rmd", {}, 2, 0);
        tank->setLocalPosition(0, 50, 0);
        target->setLocalPosition(0, 0, 400);
        tank->currentCommand.target = target;
        tank->currentCommand.position = {0, 0, 400};
        block.setSpeed(2);
        block.setLength(8);
        block.setPeriodBase(1.5f);
    }
    ~SpecialKindsTest() override {
        tank->removeAllEffects();
        tank->currentCommand = enSceneCommand{};
        tank->Release();
        target->Release();
    }

    // The effect of a kind on the tank with the test's block, the creator's reference dropped (the
    // tank's child list holds it).
    enTransform* Make(int32_t kind, const enEffectParameters* with) {
        enTransform* effect = factory().createEffect(kind, tank, with);
        if (effect) effect->Release();
        return effect;
    }
    enTransform* Make(int32_t kind) { return Make(kind, &block); }

    enMeshInstance* tank = nullptr;
    enMeshInstance* target = nullptr;
    enEffectParameters block;
};

TEST_F(SpecialKindsTest, WhatEachKindNeedsIsRefusedWithoutIt) {
    enDummyEffect* bare = new enDummyEffect();  // an owner without a command target
    struct Case {
        int32_t kind;
        enTransform* owner;
        bool withBlock;
    };
    const Case cases[] = {
        {5, nullptr, true},   {5, bare, true},      {11, tank, false},    {18, nullptr, true},
        {18, tank, false},    {40, nullptr, true},  {40, tank, false},    {41, tank, false},
        {56, nullptr, true},  {57, nullptr, true},  {64, nullptr, true},  {65, nullptr, true},
        {65, bare, true},     {78, nullptr, true},  {78, tank, false},    {385, tank, true},
        {385, nullptr, true}, {457, nullptr, true}, {463, nullptr, true}, {463, bare, true},
        {41, bare, true},     {57, bare, true},     {106, nullptr, true},
    };
    for (const Case& c : cases) {
        const int before = log.Count("createEffect");
        EXPECT_EQ(factory().createEffect(c.kind, c.owner, c.withBlock ? &block : nullptr), nullptr) << c.kind;
        EXPECT_EQ(log.Count("createEffect"), before + 1) << c.kind;
    }
    EXPECT_TRUE(bare->children.empty());
    bare->Release();
}

TEST_F(SpecialKindsTest, GunsAreChosenByTheirTags) {
    // The tank carries a turret (tag 9) and its barrel (tag 10), and no tag 8.
    enTransform* turret = tank->findBoneByTag(9, 0);
    enTransform* barrel = tank->findBoneByTag(10, 0);
    ASSERT_NE(turret, nullptr);
    ASSERT_NE(barrel, nullptr);
    struct Case {
        int32_t kind;
        enTransform* gun;
    };
    for (const Case& c : {Case{40, turret}, Case{56, turret}, Case{41, barrel}, Case{57, turret}}) {
        enTransform* made = Make(c.kind);
        ASSERT_NE(made, nullptr) << c.kind;
        EXPECT_EQ(made->getTransformOwner(), c.gun) << c.kind;
        EXPECT_EQ(made->getEffectType(), c.kind);
        EXPECT_NE(dynamic_cast<enTrajectoryEffect*>(made), nullptr);
    }
    // A recoil plays the owner's command on the gun, without its number.
    tank->currentCommand.command = 2;
    ASSERT_NE(Make(41), nullptr);
    EXPECT_EQ(barrel->currentCommand.command, 0);
    EXPECT_EQ(barrel->currentCommand.target, target);
    tank->currentCommand.command = 0;
    // Bone indices the model does not have: no gun to recoil, and the aim turns the model itself.
    block.setBone(5);
    EXPECT_EQ(Make(41), nullptr);
    enTransform* turn = Make(40);
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(turn->getTransformOwner(), tank);
    // A gun bone given as the owner is the gun.
    block.setBone(0);
    enTransform* onBone = factory().createEffect(41, barrel, &block);
    ASSERT_NE(onBone, nullptr);
    EXPECT_EQ(onBone->getTransformOwner(), barrel);
    onBone->Release();
}

TEST_F(SpecialKindsTest, RecoilNeedsAGunBone) {
    auto* plain = new enMeshInstance(static_cast<enRigidSkinnedMesh*>(nullptr), {}, 3, 0);
    EXPECT_EQ(factory().createEffect(41, plain, &block), nullptr);
    EXPECT_EQ(factory().createEffect(57, plain, &block), nullptr);
    EXPECT_EQ(log.Count("no gun bone"), 2);
    plain->Release();
}

TEST_F(SpecialKindsTest, AimingTurnsTheGunTowardsTheTarget) {
    auto* turn = dynamic_cast<enTrajectoryEffect*>(Make(40));
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(turn->motionType, 1);
    // The target stands ahead and below: the barrel's forward axis dips towards it.
    const gfx::Vec3 forward{turn->endMatrix.m[2][0], turn->endMatrix.m[2][1], turn->endMatrix.m[2][2]};
    EXPECT_NEAR(forward.x, 0.0f, 1e-5f);
    EXPECT_LT(forward.y, 0.0f);
    EXPECT_GT(forward.z, 0.0f);
    EXPECT_NEAR(gfx::Vec3Length(forward), 1.0f, 1e-4f);
    // The spread aim picks the higher of two directions 3.14 / 4 apart from it.
    auto* spread = dynamic_cast<enTrajectoryEffect*>(Make(56));
    ASSERT_NE(spread, nullptr);
    EXPECT_GT(spread->endMatrix.m[2][1], forward.y);
    // A spread divisor of 0 does not spread (and makes no number that is not one).
    block.setLength(0);
    auto* flat = dynamic_cast<enTrajectoryEffect*>(Make(56));
    ASSERT_NE(flat, nullptr);
    EXPECT_TRUE(FiniteMatrix(flat->endMatrix));
    EXPECT_NEAR(flat->endMatrix.m[2][1], forward.y, 1e-4f);
}

TEST_F(SpecialKindsTest, TimersLastTheirBlocksDuration) {
    block.setPeriodSpread(0);
    block.setRepeatCount(3);
    auto* timer = dynamic_cast<enTimerEffect*>(Make(11));
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->period, 1.5f);
    EXPECT_EQ(timer->repeatsLeft, 3);
    EXPECT_EQ(timer->getTransformOwner(), nullptr);
    EXPECT_TRUE(tank->hasChild(timer));
    block.setPeriodSpread(2);
    for (int i = 0; i < 20; ++i) {
        auto* random = dynamic_cast<enTimerEffect*>(Make(11));
        ASSERT_NE(random, nullptr);
        EXPECT_GE(random->period, 1.5f);
        EXPECT_LE(random->period, 3.5f);
    }
    // Kind 18 counts the command's count of spreads.
    tank->currentCommand.number = 3;
    auto* counted = dynamic_cast<enTimerEffect*>(Make(18));
    ASSERT_NE(counted, nullptr);
    EXPECT_FLOAT_EQ(counted->period, 1.5f + 3 * 2.0f);
    EXPECT_EQ(counted->repeatsLeft, 1);
}

TEST_F(SpecialKindsTest, LifeLabelColourAndPlace) {
    struct Case {
        gfx::Vec3 rgb;
        uint32_t argb;
    };
    const float nan = std::nanf("");
    const Case cases[] = {
        {{1, 0.5f, 0}, 0x00FF7F00u},
        {{0.2f, 0.4f, 0.6f}, 0x00336699u},
        {{2, -1, nan}, 0x00FF0000u},  // script values outside 0..1 are held at its ends
    };
    for (const Case& c : cases) {
        block.setLabelColor(c.rgb);
        auto* label = dynamic_cast<enString*>(Make(78));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->color, c.argb);
        EXPECT_EQ(label->typeCode, kClassText);
        gfx::Vec3 top = effectsbank::BoxPoint(*tank, 9, tank->getWorldPosition());
        ExpectVecNear(label->getLocalPosition(), {top.x, top.y + 5.0f, top.z});
        EXPECT_TRUE(label->text().empty());
    }
    auto* caption = dynamic_cast<enString*>(Make(228));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->color, 0u);
    EXPECT_EQ(caption->item.material, 20);
    ExpectVecNear(caption->getLocalPosition(), {0, 0, -1});
    EXPECT_EQ(log.Count("Resource not found"), 0);
}

TEST_F(SpecialKindsTest, BeamLightMapsAndModifier) {
    auto* beam = dynamic_cast<enDirectFireEffect*>(Make(5));
    ASSERT_NE(beam, nullptr);
    EXPECT_EQ(beam->currentCommand.target, target);
    EXPECT_EQ(beam->getScriptSet(), 24);
    EXPECT_NE(beam->texture, nullptr);
    auto* large = dynamic_cast<enLigtMapEffect*>(Make(36));
    auto* small = dynamic_cast<enLigtMapEffect*>(Make(118));
    ASSERT_NE(large, nullptr);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(large->radius, 100.0f);
    EXPECT_EQ(large->colour, 0x80804040u);
    EXPECT_EQ(small->radius, 50.0f);
    EXPECT_EQ(small->colour, 0x00A0A080u);
    EXPECT_EQ(small->item.material, 9);
    auto* wire = dynamic_cast<enRenderModifierEffect*>(Make(1));
    ASSERT_NE(wire, nullptr);
    EXPECT_EQ(wire->renderCount, 1);
    EXPECT_EQ(wire->getTransformOwner(), tank);
}

TEST_F(SpecialKindsTest, ShotFromTheTargetRestoresTheTarget) {
    tank->currentCommand.life = 3.0f;                  // speed factor
    tank->currentCommand.secondPosition = {0.5f, 1.0f, 0};  // pitch, yaw
    auto* shot = dynamic_cast<enTrajectoryEffect*>(Make(64));
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(tank->currentCommand.target, target);
    EXPECT_EQ(shot->getEffectType(), 64);
    EXPECT_EQ(shot->currentCommand.target, nullptr);
    EXPECT_EQ(shot->speed, 3.0f);
}

TEST_F(SpecialKindsTest, TurningToFaceTheTarget) {
    auto* turn = dynamic_cast<enTrajectoryEffect*>(Make(65));
    ASSERT_NE(turn, nullptr);
    ExpectVecNear({turn->endMatrix.m[2][0], turn->endMatrix.m[2][1], turn->endMatrix.m[2][2]},
                  gfx::Vec3Normalize(gfx::Vec3{0, -50, 400}));
    // A target on the owner's own spot, or straight above it: still a matrix of numbers.
    for (gfx::Vec3 at : {gfx::Vec3{0, 50, 0}, gfx::Vec3{0, 300, 0}}) {
        target->setLocalPosition(at.x, at.y, at.z);
        auto* degenerate = dynamic_cast<enTrajectoryEffect*>(Make(65));
        ASSERT_NE(degenerate, nullptr);
        EXPECT_TRUE(FiniteMatrix(degenerate->endMatrix));
    }
}

TEST_F(SpecialKindsTest, ShellsFallOnTheTargetPointWithinTheirDescent) {
    // The owner high above a target 400 ahead, flag word 0: the shell starts at the owner's height.
    tank->setLocalPosition(0, 300, 0);
    tank->currentCommand.life = 1.0f;
    for (int i = 0; i < 30; ++i) {
        auto* shell = dynamic_cast<enTrajectoryEffect*>(Make(457));
        ASSERT_NE(shell, nullptr);
        EXPECT_EQ(shell->getEffectType(), 64);
        EXPECT_EQ(tank->currentCommand.target, target);
        const gfx::Matrix& m = shell->endMatrix;  // where the set-up keeps the placement it was given
        ASSERT_TRUE(FiniteMatrix(m));
        const gfx::Vec3 w{m.m[2][0], m.m[2][1], m.m[2][2]};
        const gfx::Vec3 S{m.m[3][0], m.m[3][1], m.m[3][2]};
        EXPECT_NEAR(S.y, 300.0f, 1e-3f);
        // The line from the start along w passes through the target point.
        const float t = (0.0f - S.y) / w.y;
        ExpectVecNear(S + w * t, {0, 0, 400}, 1e-2f);
        const float descent = std::asin(-w.y);
        const float a = 210.0f / (300.0f + 400.0f) + 0.4f;
        EXPECT_LE(descent, 1.2707963f + 1e-4f);
        EXPECT_GE(descent, 3.14159265f / 2 - a - 1e-4f);
    }
    // The height band of the command (flag word 1): the start lies between its two heights.
    tank->currentCommand.number = 1;
    tank->currentCommand.setPath({{100, 200, 0}});
    auto* banded = dynamic_cast<enTrajectoryEffect*>(Make(457));
    ASSERT_NE(banded, nullptr);
    EXPECT_GE(banded->endMatrix.m[3][1], 100.0f - 1e-3f);
    EXPECT_LE(banded->endMatrix.m[3][1], 200.0f + 1e-3f);
}

TEST_F(SpecialKindsTest, ShellsFromDegenerateCommandsStartAboveTheTarget) {
    struct Case {
        gfx::Vec3 owner;
        gfx::Vec3 point;
        bool made;
    };
    const float nan = std::nanf("");
    const Case cases[] = {
        {{0, 0, 400}, {0, 0, 400}, true},      // the owner on the target point
        {{0, -390, 0}, {0, 0, 400}, true},     // so low that no descent reaches the point
        {{0, -400, 0}, {0, 0, 400}, true},     // the height term divides by zero
        {{0, 50, 0}, {nan, 0, 400}, false},    // a target that is not a number
    };
    for (const Case& c : cases) {
        tank->setLocalPosition(c.owner.x, c.owner.y, c.owner.z);
        tank->currentCommand.position = c.point;
        enTransform* made = Make(457);
        ASSERT_EQ(made != nullptr, c.made) << c.owner.y;
        if (!made) continue;
        auto* shell = dynamic_cast<enTrajectoryEffect*>(made);
        ASSERT_NE(shell, nullptr);
        EXPECT_TRUE(FiniteMatrix(shell->endMatrix)) << c.owner.y;
        EXPECT_TRUE(std::isfinite(shell->speed));
    }
}

TEST_F(SpecialKindsTest, ShotsBetweenTwoNodes) {
    auto* second = new enDummyEffect();
    second->setLocalPosition(400, 0, 0);
    tank->currentCommand.secondNode = second;
    for (int32_t flag : {0, 1}) {
        tank->currentCommand.number = flag;
        auto* shot = dynamic_cast<enTrajectoryEffect*>(Make(463));
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(shot->getEffectType(), 64);
        ASSERT_TRUE(FiniteMatrix(shot->endMatrix));
        // The shot flies towards the first node from behind the second.
        const gfx::Vec3 S{shot->endMatrix.m[3][0], shot->endMatrix.m[3][1], shot->endMatrix.m[3][2]};
        const gfx::Vec3 w{shot->endMatrix.m[2][0], shot->endMatrix.m[2][1], shot->endMatrix.m[2][2]};
        const gfx::Vec3 toward = (flag ? second : static_cast<enTransform*>(target))->getWorldPosition();
        EXPECT_GT(gfx::Vec3Dot(w, toward - S), 0.0f) << flag;
        EXPECT_EQ(tank->currentCommand.target, target);
    }
    // Both nodes on one spot: a shot straight down.
    tank->currentCommand.number = 0;
    second->setLocalPosition(0, -30, 400);
    target->localBox->setBox({0, 0, 0}, {0, 0, 0});
    auto* down = dynamic_cast<enTrajectoryEffect*>(Make(463));
    ASSERT_NE(down, nullptr);
    EXPECT_TRUE(FiniteMatrix(down->endMatrix));
    tank->currentCommand.secondNode = nullptr;
    second->Release();
}

TEST_F(SpecialKindsTest, KindsAboveTheSpecialOnesUseTheirTemplates) {
    // 386 to 456 and 458 to 462 are not special: their templates build them.
    for (int32_t kind : {386, 456, 458, 462, 229, 0}) {
        enTransform* made = factory().createByKind(kind, tank, &block);
        EXPECT_EQ(made != nullptr, Bank(kind).EffectClassType != 0) << kind;
        if (made) made->Release();
    }
}

}  // namespace
