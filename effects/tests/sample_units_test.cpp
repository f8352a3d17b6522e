// The sample units as the battle shows them, built by kind on the null device from the game
// folder's content: each unit type's model kind (from the unit script's roster), with an
// explosion, smoke, a burning blast and a sound made on it, all living through some frames; and the
// music controller's sounds made through the bank.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

#include "effects/tests/bank_engine_support.h"
#include "platform/tests/source_tree.h"
#include "scene/effects/particles/particle_system.h"
#include "scene/effects/sound_effect.h"
#include "scene/effects/sound_effect_links.h"
#include "scene/effects/sprites/sprite_oriented_effect.h"
#include "scene/models/mesh_instance.h"

namespace {

using namespace effectstest;

constexpr int32_t kExplosionSprite = 44;
constexpr int32_t kTrailSmoke = 21;
constexpr int32_t kBlast = 37;
constexpr int32_t kBurning = 53;
constexpr int32_t kSetupSound = 591;

// The model kinds of the unit script's roster: the last number of every row.
std::vector<int32_t> RosterModelKinds() {
    std::ifstream in(qrvtest::SourcePath("content/scripts/units.lua"));
    std::vector<int32_t> kinds;
    std::string line;
    while (std::getline(in, line)) {
        const size_t open = line.find('{');
        const size_t close = line.rfind('}');
        if (open == std::string::npos || close == std::string::npos || line.find('"') == std::string::npos)
            continue;
        const size_t comma = line.rfind(',', close);
        if (comma == std::string::npos || comma < open) continue;
        kinds.push_back(std::atoi(line.c_str() + comma + 1));
    }
    return kinds;
}

class SampleUnitsTest : public BankEngineTest {};

TEST_F(SampleUnitsTest, EveryUnitModelWithItsBattleEffects) {
    const std::vector<int32_t> kinds = RosterModelKinds();
    ASSERT_GE(kinds.size(), 26u);
    for (int32_t kind : kinds) {
        // The 3D view makes a unit's model free-standing, then hangs effects on it.
        enTransform* model = factory().createEffect(kind, nullptr, nullptr);
        ASSERT_NE(model, nullptr) << kind;
        EXPECT_EQ(model->typeCode, kClassMeshInstance) << kind;
        model->setLocalPosition(100, 0, -100);
        struct Made {
            int32_t kind;
            int32_t typeCode;
        };
        for (const Made& m : {Made{kExplosionSprite, kClassOrientedSprite}, Made{kTrailSmoke, kClassParticleSystem},
                              Made{kBlast, kClassParticleSystem}, Made{kBurning, kClassParticleSystem}}) {
            enTransform* effect = factory().createEffect(m.kind, model, nullptr);
            ASSERT_NE(effect, nullptr) << kind << " " << m.kind;
            EXPECT_EQ(effect->typeCode, m.typeCode) << m.kind;
            EXPECT_EQ(effect->getTransformOwner(), model);
            effect->Release();
        }
        enTransform* sound = factory().createEffect(kSetupSound, model, nullptr);
        ASSERT_NE(sound, nullptr);
        EXPECT_NE(dynamic_cast<enSoundEffect*>(sound), nullptr);
        sound->Release();
        // Some frames of the battle.
        for (int frame = 0; frame < 20; ++frame) model->update(0.05f);
        for (enTransform* child : model->children) {
            const gfx::Vec3 at = child->getWorldPosition();
            EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z)) << kind;
        }
        model->removeAllEffects();
        model->Release();
    }
    EXPECT_EQ(log.Count("Resource not found"), 0);
    EXPECT_EQ(log.Count("could not be loaded"), 0);
}

TEST_F(SampleUnitsTest, SmokeEmitsWhereItsModelStands) {
    enTransform* model = factory().createEffect(84, nullptr, nullptr);
    ASSERT_NE(model, nullptr);
    model->setLocalPosition(40, 0, 60);
    enTransform* made = factory().createEffect(kTrailSmoke, model, nullptr);
    auto* smoke = dynamic_cast<enSimpleParticleSystemEffect*>(made);
    ASSERT_NE(smoke, nullptr);
    for (int frame = 0; frame < 10; ++frame) model->update(0.1f);
    uint32_t live = 0;
    for (int32_t t = 0; t < smoke->typeCount(); ++t) live += smoke->liveCount(t);
    EXPECT_GT(live, 0u);
    made->Release();
    model->removeAllEffects();
    model->Release();
}

TEST_F(SampleUnitsTest, TheMusicControllersSoundsAreTheBanksSoundEffects) {
    enSceneSoundEffects sounds;
    std::unique_ptr<enSoundEffectLink> byKind = sounds.createEffect(kSetupSound);
    ASSERT_NE(byKind, nullptr);
    EXPECT_EQ(byKind->kind(), kSetupSound);
    std::unique_ptr<enSoundEffectLink> track = sounds.createFromTemplate(kSetupSound, "intro.ogg");
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->kind(), kSetupSound);
    // A file that is not there makes no effect, and no link.
    EXPECT_EQ(sounds.createFromTemplate(kSetupSound, "no_such_track.ogg"), nullptr);
}

}  // namespace
