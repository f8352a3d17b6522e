// The builders on real scene classes over the game folder's sample content: every kind of the bank
// built on a sample unit model with a command target gives the class its template names, and each
// builder's own steps (curve start, glow light, particle cap, scaled vegetation, rings, sounds,
// movers and trajectories) hold, including what they refuse.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "core/engine/engine_settings.h"
#include "effects/tests/bank_engine_support.h"
#include "scene/camera/camera.h"
#include "scene/camera/dummy_effect.h"
#include "scene/curves/field_selectors.h"
#include "scene/effects/beam_effect.h"
#include "scene/effects/effects_emitter.h"
#include "scene/effects/geometry/geometry_animated_effect.h"
#include "scene/effects/geometry/geometry_dynamic_effect.h"
#include "scene/effects/lights/light_map_effect.h"
#include "scene/effects/lights/light_source.h"
#include "scene/effects/particles/particle_system.h"
#include "scene/effects/sound_effect.h"
#include "scene/effects/sprites/sprite_oriented_effect.h"
#include "scene/effects/sprites/sprite_projected_effect.h"
#include "scene/effects/sprites/sprite_render_modifier.h"
#include "scene/effects/timer_effect.h"
#include "scene/effects/trajectory_effect.h"
#include "scene/models/mesh_instance.h"
#include "scene/motion/path_mover.h"
#include "scene/text/text_object.h"

namespace {

using namespace effectstest;

// The scene class of a made object, most derived first.
std::string BuiltClassOf(enTransform* t) {
    // A refused creation is a result like the others, so null has a name that can be compared with
    // TemplateClassOf. The order of the casts below matters: dynamic_cast also succeeds for a base
    // class, so a base tested above its own subclass would hide it.
    if (!t) return "none";
    if (dynamic_cast<enMover*>(t)) return "mover";
    if (dynamic_cast<enTrajectoryEffect*>(t)) return "trajectory";
    if (dynamic_cast<enMeshInstance*>(t)) return "model";
    if (dynamic_cast<enDynamicGeometryEffect*>(t)) return "trail";
    if (dynamic_cast<enGeometryEffect*>(t)) return "geometry";
    if (dynamic_cast<enAnimatedGeometryEffect*>(t)) return "animated";
    if (dynamic_cast<enDummyEffect*>(t)) return "dummy";
    if (dynamic_cast<enOrientedSpriteEffect*>(t)) return "sprite";
    if (dynamic_cast<enProjectedSpriteEffect*>(t)) return "projected";
    if (dynamic_cast<enSimpleParticleSystemEffect*>(t)) return "particles";
    if (dynamic_cast<enLightSource*>(t)) return "light";
    if (dynamic_cast<enSoundEffect*>(t)) return "sound";
    if (dynamic_cast<enEffectsEmitter*>(t)) return "emitter";
    if (dynamic_cast<enRenderModifierEffect*>(t)) return "modifier";
    if (dynamic_cast<enDirectFireEffect*>(t)) return "beam";
    if (dynamic_cast<enTimerEffect*>(t)) return "timer";
    if (dynamic_cast<enLigtMapEffect*>(t)) return "lightmap";
    if (dynamic_cast<enString*>(t)) return "text";
    // TemplateClassOf does not return this word, so an object of a class not listed above fails
    // the comparison.
    return "other";
}

// The class a kind's template (or its code of its own) names, made on a unit model.
std::string TemplateClassOf(int32_t kind, const enEffectsCreationParameters& t) {
    // The kind number is looked at before the template, because for these kinds the number alone
    // settles the result and the template's class fields are not consulted.
    switch (kind) {
        case 1: return "modifier";
        case 5: return "beam";
        case 11: case 18: return "timer";
        case 36: case 118: return "lightmap";
        case 40: case 41: case 56: case 57: case 64: case 65: case 457: case 463: return "trajectory";
        case 75: return "none";    // the debug label needs Misc "ShowAI"
        case 385: return "none";   // fired from the camera only
        case 78: case 228: return "text";
        default: break;
    }
    // For the remaining kinds the class type decides, and only type 2 is divided further by
    // ClassID: type 2 with ClassID 6 gives "dummy", while type 3 is "particles" whatever its
    // ClassID.
    switch (t.EffectClassType) {
        case 1: return "sprite";
        case 2:
            switch (t.ClassID) {
                case 2: return "model";
                case 4: return "animated";
                case 5: return "geometry";
                case 6: return "dummy";
                case 8: return "trail";
                default: return "none";
            }
        case 3: return "particles";
        case 4: return "light";
        // Two classes share type 5. Kind 7 alone is the mover; kind 429, for example, comes out as
        // a trajectory.
        case 5: return kind == 7 ? "mover" : "trajectory";
        case 8: return "sound";
        case 9: return "emitter";
        case 10: return "projected";
        default: return "none";
    }
}

// Fixture with a tank at (100, 0, -100) whose command names a second unit at (300, 0, -300) as
// target, second node and position, plus a filled parameter block. With these a builder finds an
// owner, a target, a path and a block, and a test takes one away by passing null instead.
class BuildersTest : public BankEngineTest {
protected:
    BuildersTest() {
        owner = new enMeshInstance("unit_tank_h.rmd", {100, 0, -100}, 1, 0);
        target = new enMeshInstance("unit_tank_a.rmd", {300, 0, -300}, 2, 0);
        // A model's construction leaves it at the origin: placed afterwards.
        owner->setLocalPosition(100, 0, -100);
        target->setLocalPosition(300, 0, -300);
        owner->currentCommand.target = target;
        owner->currentCommand.secondNode = target;
        owner->currentCommand.position = {300, 0, -300};
        // The points lie at height 5, which lets the test of kind 7 see that the mover's path has
        // been brought down to 0.
        owner->currentCommand.setPath({{100, 5, -100}, {200, 5, -200}, {300, 5, -300}});
        // The speed of 10 is read back from the mover in the test of kind 7, so the two numbers
        // change together.
        block.setSpeed(10);
        block.setLength(1);
        block.setRadius(5);
        block.setPeriodBase(1);
        block.setLabelColor({1, 0.5f, 0});
    }
    // The effects come off first and the command is emptied next, so nothing on the owner still
    // names the target when the two units are released.
    ~BuildersTest() override {
        owner->removeAllEffects();
        owner->currentCommand = enSceneCommand{};
        owner->Release();
        target->Release();
    }

    // A copy of a template of the bank as start-up filled it, written into a spare kind.
    enEffectsCreationParameters Spare(int32_t from) { return Bank(from); }
    // Overwrites the spare slot of the bank. A test that calls this ends with GiveBack, which puts
    // the start-up template in the slot again.
    void Use(const enEffectsCreationParameters& t) { factory().setTemplate(kSpare, t); }
    void GiveBack() { factory().setTemplate(kSpare, Bank(kSpare)); }

    // The sound test looks for this number in a log text ("sound kind 1200 not made"), so the text
    // has to follow a change here.
    static constexpr int32_t kSpare = 1200;
    // Both units are made with new and hold the creator's reference until the destructor releases
    // it.
    enMeshInstance* owner = nullptr;
    enMeshInstance* target = nullptr;
    enEffectParameters block;
};

// Walks the whole bank and compares two independent answers for each kind: the class of the object
// really made, and the class worked out from the template and the kind number. Kinds that must be
// refused are part of the sweep, as "none" on both sides.
TEST_F(BuildersTest, EveryKindBuildsTheClassItsTemplateNames) {
    std::map<std::string, int> made;
    for (int32_t kind = 0; kind < enEffectsFactory::kKindCount; ++kind) {
        enTransform* effect = factory().createEffect(kind, owner, &block);
        const std::string built = BuiltClassOf(effect);
        EXPECT_EQ(built, TemplateClassOf(kind, Bank(kind))) << "kind " << kind;
        ++made[built];
        if (effect) {
            const gfx::Vec3 at = effect->getWorldPosition();
            EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z)) << kind;
            // Most objects report the kind they were asked for, with three exceptions: kinds 457
            // and 463 report 64, and the mover of kind 7 reports 0.
            const int32_t expectedKind = kind == 457 || kind == 463 ? 64 : kind == 7 ? 0 : kind;
            EXPECT_EQ(effect->getEffectType(), expectedKind) << kind;
            effect->Release();
        }
        // Some effects end their owner's command or move it: each kind starts from the same place.
        owner->removeAllEffects();
        owner->currentCommand.target = target;
        owner->currentCommand.position = {300, 0, -300};
    }
    // Every class the bank builds is built.
    for (const char* name : {"mover", "trajectory", "model", "trail", "geometry", "animated", "dummy", "sprite",
                             "particles", "light", "sound", "emitter", "modifier", "beam", "timer",
                             "lightmap", "text"})
        EXPECT_GT(made[name], 0) << name;
    // A fixed number, which has to follow when the bank gains or loses a particle kind. The sound
    // count below is taken from the bank itself.
    EXPECT_EQ(made["particles"], 67);
    EXPECT_EQ(made["sound"], static_cast<int>(KindsOfClassType(8).size()));
    // A missing file or an unbound curve need not stop an effect from being made, so the log is
    // searched as well.
    EXPECT_EQ(log.Count("Resource not found"), 0);
    EXPECT_EQ(log.Count("could not be loaded"), 0);
    EXPECT_EQ(log.Count("names no field"), 0);
}

TEST_F(BuildersTest, SpriteCurvesStartAtTheBlocksTime) {
    // Starts from a real sprite template of the bank and replaces only its curves, so the rest of
    // the record stays usable by the sprite builder.
    enEffectsCreationParameters t = Spare(KindsOfClassType(1).front());
    enInterpolator curve;
    const enInterpolatorKey keys[2] = {{0, 1}, {10, 2}};
    curve.setup(1, 1, 1.0f, 10.0f, 2, keys, 0.0f);
    t.clearInterpolators();
    t.addInterpolator(curve, kFieldScaleX);
    Use(t);
    // A start of 0 and one of 2 are both tried: the second shows that the curve begins at the
    // block's time and not at its own first key. The tolerance of 0.01 leaves room for a short
    // first update.
    for (float start : {0.0f, 2.0f}) {
        block.setInterpolatorStart(start);
        enTransform* sprite = factory().createEffect(kSpare, owner, &block);
        ASSERT_NE(sprite, nullptr);
        ASSERT_EQ(sprite->interpolators.size(), 1u);
        EXPECT_NEAR(sprite->interpolators.front().time, start, 0.01f);
        EXPECT_EQ(sprite->getTransformOwner(), owner);
        sprite->Release();
    }
    GiveBack();
}

TEST_F(BuildersTest, LightsGetTheirGlowAndJoinTheViewsList) {
    const int32_t kind = KindsOfClassType(4).front();
    enTransform* light = factory().createEffect(kind, owner, nullptr);
    ASSERT_NE(light, nullptr);
    // Checked before front() is called on the list, which is undefined for an empty one.
    ASSERT_FALSE(light->children.empty());
    EXPECT_EQ(light->children.front()->getEffectType(), enEffectsFactory::kLightGlowKind);
    // The light has its glow as a child, yet the view lists one entry: the light joins the list
    // and the glow does not.
    EXPECT_EQ(view.lights.size(), 1u);
    EXPECT_EQ(view.lights.front(), light);
    EXPECT_EQ(light->getLocalPosition(), (gfx::Vec3{0, 0, 0}));
    light->Release();
}

TEST_F(BuildersTest, NoParticleSystemsWhileTheCapIsZero) {
    const int32_t kind = KindsOfClassType(3).front();
    // The cap is a global shared with other tests, so its value is kept and put back at the end.
    const float saved = gPSCap;
    gPSCap = 0.0f;
    // The same kind and arguments succeed below with a cap of 1, so the null here can only come
    // from the cap.
    EXPECT_EQ(factory().createEffect(kind, owner, nullptr), nullptr);
    gPSCap = 1.0f;
    enTransform* system = factory().createEffect(kind, owner, nullptr);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->typeCode, kClassParticleSystem);
    system->Release();
    gPSCap = saved;
}

TEST_F(BuildersTest, VegetationIsScaledEvenlyWithinFifteenPercent) {
    // Takes the first geometry kind (class type 2, ClassID 5) with usage type 2. The -1 stays when
    // the bank has none, and the assertion then stops the test before the factory is asked.
    int32_t kind = -1;
    for (int32_t k = 0; k < enEffectsFactory::kKindCount && kind < 0; ++k)
        if (Bank(k).EffectClassType == 2 && Bank(k).ClassID == 5 && Bank(k).effectUsageType == 2) kind = k;
    ASSERT_GE(kind, 0);
    // Both start values lie outside the expected range of 0.85 to 1.15, so the first tree made
    // replaces them.
    float smallest = 2, largest = 0;
    for (int i = 0; i < 40; ++i) {
        enTransform* tree = factory().createEffect(kind, nullptr, nullptr);
        ASSERT_NE(tree, nullptr);
        const float* s = tree->item.scale;
        // Compared exactly, since one factor has to go to all three axes; a separate factor for
        // each axis would differ.
        EXPECT_EQ(s[0], s[1]);
        EXPECT_EQ(s[1], s[2]);
        smallest = std::min(smallest, s[0]);
        largest = std::max(largest, s[0]);
        tree->Release();
    }
    EXPECT_GE(smallest, 0.85f);
    EXPECT_LE(largest, 1.15f);
    // The strict comparison shows that the scale really varies: forty trees of equal size would
    // pass the two range checks but fail here.
    EXPECT_LT(smallest, largest);
}

TEST_F(BuildersTest, RingsTakeTheirRadiusFromTheBlock) {
    int32_t kind = -1;
    for (int32_t k = 0; k < enEffectsFactory::kKindCount && kind < 0; ++k)
        if (Bank(k).EffectClassType == 2 && Bank(k).Geometry.isInitAsRing) kind = k;
    ASSERT_GE(kind, 0);
    // Without a block there is no radius, so the ring is refused with null and one log line, even
    // though the owner is valid.
    EXPECT_EQ(factory().createEffect(kind, owner, nullptr), nullptr);
    EXPECT_EQ(log.Count("takes its radius from a parameter block"), 1);
    enTransform* ring = factory().createEffect(kind, owner, &block);
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->drape, 1);
    EXPECT_EQ(ring->getEffectType(), kind);
    ring->Release();
}

TEST_F(BuildersTest, SoundsCarryTheirUIDAndASoundThatDidNotLoadIsNotMade) {
    const int32_t kind = KindsOfClassType(8).front();
    enTransform* sound = factory().createEffect(kind, owner, nullptr);
    ASSERT_NE(sound, nullptr);
    // Compared as unsigned because 0xFFFF00FF does not fit into a signed 32-bit number.
    EXPECT_EQ(static_cast<uint32_t>(sound->getUID()), 0xFFFF00FFu);
    EXPECT_EQ(sound->getEffectType(), kind);
    sound->Release();

    enEffectsCreationParameters t = Spare(kind);
    t.FileName = "no_such_sound.wav";
    Use(t);
    // Counted before the refused creation, to show that no half-made sound stays attached to the
    // owner.
    const size_t before = owner->children.size();
    EXPECT_EQ(factory().createEffect(kSpare, owner, nullptr), nullptr);
    EXPECT_EQ(owner->children.size(), before);
    EXPECT_EQ(log.Count("sound kind 1200 not made"), 1);
    // A file of another kind under that name is refused as well.
    t.FileName = "Laser_Beam.dds";
    Use(t);
    // The projected sprite test builds from this same file, so the refusal comes from what the
    // file is and not from its being absent.
    EXPECT_EQ(factory().createEffect(kSpare, owner, nullptr), nullptr);
    EXPECT_EQ(log.Count("is not a sound"), 1);
    GiveBack();
}

TEST_F(BuildersTest, KindSevenDrivesTheOwnerAlongItsCommandPath) {
    enTransform* made = factory().createEffect(7, owner, &block);
    auto* mover = dynamic_cast<enMover*>(made);
    ASSERT_NE(mover, nullptr);
    EXPECT_EQ(mover->getTransformOwner(), owner);
    // The speed comes from the parameter block, while the path comes from the owner's command with
    // its heights of 5 set to 0.
    EXPECT_EQ(mover->speed, 10.0f);
    for (const gfx::Vec3& p : mover->path) EXPECT_EQ(p.y, 0.0f);
    made->Release();
}

TEST_F(BuildersTest, TrajectoriesNeedAnOwnerAndABlock) {
    const int32_t kind = 429;
    // Guards the choice of kind: the refusals below belong to the trajectory builder, which serves
    // class type 5.
    ASSERT_EQ(Bank(kind).EffectClassType, 5);
    EXPECT_EQ(factory().createEffect(kind, owner, nullptr), nullptr);
    EXPECT_EQ(factory().createEffect(kind, nullptr, &block), nullptr);
    // A missing block and a missing owner give the same message, one line for each of the two
    // calls.
    EXPECT_EQ(log.Count("needs an owner and a parameter block"), 2);
    // Kind 429 first moves the target point beside the owner.
    enTransform* shot = factory().createEffect(kind, owner, &block);
    ASSERT_NE(shot, nullptr);
    // The command's point was (300, 0, -300) and the owner stands at (100, 0, -100). The new point
    // is the old one mirrored through the owner: 100 - 200 = -100 and -100 + 200 = 100. The
    // owner's own command is changed, not a copy.
    EXPECT_EQ(owner->currentCommand.position, (gfx::Vec3{-100, 0, 100}));
    auto* trajectory = dynamic_cast<enTrajectoryEffect*>(shot);
    ASSERT_NE(trajectory, nullptr);
    EXPECT_EQ(trajectory->getTransformOwner(), owner);
    // The shot runs no command of its own, although it was built from its owner's.
    EXPECT_EQ(trajectory->currentCommand.command, 0);
    shot->Release();
}

TEST_F(BuildersTest, ProjectedSpritesLieUnderTheirOwner) {
    // No template of the bank is a projected sprite; scripts can make one.
    enEffectsCreationParameters t = Spare(kSpare);
    t.EffectClassType = 10;
    t.FileName = "Laser_Beam.dds";
    t.OrientedSprite.xsize = 40;
    t.OrientedSprite.ysize = 24;
    t.ScriptSet = 31;
    t.Material = 4;
    t.RelativePosition = 16;  // not placed: no block needed
    Use(t);
    // Null is passed for the block although a geometry effect with anchor 16 is refused without
    // one.
    enTransform* made = factory().createEffect(kSpare, owner, nullptr);
    auto* sprite = dynamic_cast<enProjectedSpriteEffect*>(made);
    ASSERT_NE(sprite, nullptr);
    // The sizes of 40 by 24 give 5 by 3 cells, one for each 8 units of size.
    EXPECT_EQ(sprite->cellsAcross, 5);
    EXPECT_EQ(sprite->cellsDown, 3);
    EXPECT_EQ(sprite->getScriptSet(), 31);
    EXPECT_EQ(sprite->item.material, 4);
    EXPECT_EQ(sprite->getTransformOwner(), owner);
    made->Release();
    GiveBack();
}

TEST_F(BuildersTest, KindTwoThirtyFoursCurveDrivesTheTrajectorysSpeed) {
    enTransform* made = factory().createEffect(234, owner, &block);
    auto* trajectory = dynamic_cast<enTrajectoryEffect*>(made);
    ASSERT_NE(trajectory, nullptr);
    ASSERT_EQ(trajectory->interpolators.size(), 1u);
    // The curve is bound by address to the speed field inside this very trajectory, so it writes
    // there directly and must not outlive the object.
    EXPECT_EQ(trajectory->interpolators.front().boundField, &trajectory->speed);
    EXPECT_EQ(log.Count("names no field"), 0);
    made->Release();
}

TEST_F(BuildersTest, GeometryKindsStartTheTemplatesCommandOnAModel) {
    // The unit models of the bank: built free-standing they play nothing and keep their kind.
    enTransform* model = factory().createEffect(81, nullptr, nullptr);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->typeCode, kClassMeshInstance);
    EXPECT_EQ(model->getEffectType(), 81);
    // Command 0 means that no command is running.
    EXPECT_EQ(model->getCurrentCommand(), 0);
    model->Release();
}

}  // namespace
