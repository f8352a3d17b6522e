// Unit models: construction with a node per part, the look by side and damage, the life label,
// death, revival and explosion, part look-ups by tag, commands played by every part, posing and
// the skinning palette.
#include <gtest/gtest.h>

#include "core/base/user_data/log.h"
#include "scene/models/bone_transform.h"
#include "scene/models/mesh_instance.h"
#include "scene/tests/models/model_test_support.h"
#include "scene/world/world.h"

namespace {

using namespace modeltest;
using scenetest::ExpectMatrixNear;
using scenetest::ExpectVecNear;
using scenetest::RefProbe;

// A tank: body, turret (tag 9) with its gun (tag 8), a part playing set 92 (tag 7) and four
// contact parts (13, 13, 14, 14).
const std::vector<Part> kModelTestTank = {
    {-1, 1, {0, 0, 0}}, {0, 9, {0, 10, 0}}, {1, 8, {0, 10, 5}}, {0, 7, {0, 5, -5}},
    {0, 13, {-5, 0, 5}}, {0, 13, {5, 0, 5}}, {0, 14, {5, 0, -5}}, {0, 14, {-5, 0, -5}},
};

// A frame time of zero, installed as the world's source by the fixture, so no time passes between
// frames except what a test hands to update itself.
float ModelTestZeroStep() {
    return 0.0f;
}

// The frame sources are process-wide, so the destructor clears them again for the tests that
// follow.
class MeshInstanceTest : public ModelTest {
protected:
    MeshInstanceTest() { SetWorldFrameSources(ModelTestZeroStep, nullptr); }
    ~MeshInstanceTest() override { SetWorldFrameSources(nullptr, nullptr); }
};

TEST_F(MeshInstanceTest, ConstructionMakesOnePartPerMeshBone) {
    enMeshInstance* model = MakeModel(kModelTestTank);
    EXPECT_EQ(model->typeCode, kClassMeshInstance);
    EXPECT_EQ(model->getBonesCount(), 8);
    ASSERT_EQ(model->bones.size(), 8u);
    EXPECT_EQ(model->nation, 1);
    EXPECT_EQ(model->damageLevel, 0);
    EXPECT_FLOAT_EQ(model->getLife(), 1.0f);
    EXPECT_FLOAT_EQ(model->getMaxHP(), 1.0f);
    EXPECT_EQ(model->worldLayer, 1);
    EXPECT_EQ(model->item.paletteCount, 8u);
    ExpectMatrixNear(model->localMatrix, gfx::MatrixIdentity());
    for (int32_t i = 0; i < 8; ++i) {
        enBoneTransform* bone = model->getBoneAt(i);
        ASSERT_NE(bone, nullptr);
        EXPECT_EQ(bone->typeCode, kClassBone);
        EXPECT_EQ(bone->boneIndex, i);
        EXPECT_EQ(bone->owner, model);
        EXPECT_EQ(bone->model, model);
        EXPECT_EQ(bone->moveType, 4);
        EXPECT_EQ(bone->worldLayer, 1);
        // Part 3 is the one with tag 7, which plays set 92; the other seven play 38.
        EXPECT_EQ(bone->getScriptSet(), i == 3 ? 92 : 38) << i;
        // Parts are not children of the model.
        EXPECT_FALSE(model->hasChild(bone));
    }
    // Descendants hold the whole subtree, not just direct children: six parts hang from the body
    // itself, and the gun, which hangs from the turret, makes seven.
    EXPECT_EQ(model->getBoneAt(0)->descendants.size(), 7u);
    ASSERT_EQ(model->getBoneAt(1)->descendants.size(), 1u);
    EXPECT_EQ(model->getBoneAt(1)->descendants[0], model->getBoneAt(2));
    // Indices outside 0 to 7 give null on both sides, so callers have to check the result.
    EXPECT_EQ(model->getBoneAt(8), nullptr);
    EXPECT_EQ(model->getBoneAt(-1), nullptr);
    model->Release();
}

TEST_F(MeshInstanceTest, ConstructionTakesTheTexturesOfTheSideAndItsReflectionMask) {
    enMeshInstance* model = MakeModel(kModelTestTank);
    // Stage 0 holds the side's texture, stage 1 the damage look, stage 2 the environment and stage
    // 3 the reflection mask.
    EXPECT_EQ(model->item.textures[0], CachedTexture(kSideNames[1]));
    EXPECT_EQ(model->item.textures[1], CachedTexture("not_damaged.dds"));
    EXPECT_EQ(model->item.textures[2], CachedTexture("environment_map.dds"));
    EXPECT_EQ(model->reflectionMaskName, "test_nation0_r.dds");
    EXPECT_EQ(model->item.textures[3], CachedTexture("test_nation0_r.dds"));
    model->Release();

    // A skin without a texture for the side: stages 0 and 1 stay empty, the mask is black.
    enMeshInstance* plain = MakeModel(kModelTestTank, 300, false);
    EXPECT_EQ(plain->item.textures[0], nullptr);
    EXPECT_EQ(plain->reflectionMaskName, "black.dds");
    EXPECT_EQ(plain->item.textures[3], CachedTexture("black.dds"));
    // The same skin does have a texture for side 0, so changing the side fills the empty stage.
    plain->setNation(0);
    EXPECT_EQ(plain->item.textures[0], CachedTexture(kSideNames[0]));
    plain->Release();
}

TEST_F(MeshInstanceTest, ReflectionMaskNamesInsertBeforeTheLastDot) {
    EXPECT_EQ(ReflectionMaskName("human_nation0.dds"), "human_nation0_r.dds");
    // Only the last dot marks the ending; a name without a dot gets the suffix at its end.
    EXPECT_EQ(ReflectionMaskName("a.b.dds"), "a.b_r.dds");
    EXPECT_EQ(ReflectionMaskName("plain"), "plain_r");
}

TEST_F(MeshInstanceTest, NationPicksTheSkinRow) {
    enMeshInstance* model = MakeModel(kModelTestTank);
    const struct {
        int32_t nation;
        const char* texture;
    } cases[] = {{2, kSideNames[2]}, {0, kSideNames[0]}, {1, kSideNames[1]}};
    // The model starts on side 1, so beginning with 2 makes each call a real change. The list ends
    // on 1, the texture that must still be there after the row that does not exist.
    for (const auto& c : cases) {
        model->setNation(c.nation);
        EXPECT_EQ(model->nation, c.nation);
        EXPECT_EQ(model->item.textures[0], CachedTexture(c.texture)) << c.nation;
    }
    // A row outside the skin leaves the textures as they were.
    model->setNation(7);
    EXPECT_EQ(model->item.textures[0], CachedTexture(kSideNames[1]));
    model->Release();
}

TEST_F(MeshInstanceTest, DamageLevelsFollowTheLifeFraction) {
    enMeshInstance* model = MakeModel(kModelTestTank);
    const struct {
        float life;
        int32_t level;
    } cases[] = {{1.0f, 0}, {0.75f, 0}, {0.7499f, 1}, {0.5f, 1}, {0.4999f, 2}, {0.25f, 2},
                 {0.2499f, 3}, {0.0001f, 3}, {0.0f, 4}, {-0.5f, 4}};
    // The argument is the life left, not the harm done. Each limit belongs to the healthier level:
    // 0.75 is still level 0 and 0.7499 is level 1. Anything above zero stays at level 3 or better,
    // and zero or less is level 4.
    for (const auto& c : cases) {
        model->setDamage(c.life);
        EXPECT_EQ(model->damageLevel, c.level) << c.life;
        // Life is kept as given, even below zero; it is not clamped.
        EXPECT_FLOAT_EQ(model->getLife(), c.life);
        EXPECT_EQ(model->item.textures[1], CachedTexture(SkinDamageTextureName(c.level))) << c.life;
    }
    model->Release();
}

TEST_F(MeshInstanceTest, LifeLabelShowsTheHitPointsLeft) {
    // The count drops the fraction of the hit points, 10.7 becoming 10, and the label shows count
    // times life, rounded. With numbers on it is written as digits, otherwise as one character per
    // point, so 3 points at 0.1 give "0" or an empty text.
    const struct {
        float hitPoints;
        float life;
        int32_t numbers;
        std::string text;
    } cases[] = {
        {10.7f, 0.5f, 1, "5"},
        {10.7f, 0.5f, 0, std::string(5, '\x7f')},
        {10.0f, 0.05f, 1, "1"},  // 0.5 rounds away from zero
        {10.0f, 0.05f, 0, std::string(1, '\x7f')},
        {4.0f, 1.0f, 1, "4"},
        {3.0f, 0.1f, 1, "0"},
        {3.0f, 0.1f, 0, ""},
    };
    for (const auto& c : cases) {
        SetModelHitPointsByNumbers(c.numbers);
        enMeshInstance* model = MakeModel(kModelTestTank);
        RecordingLabel* label = AddLabel(*model);
        model->setLifeParams(c.hitPoints, c.life);
        EXPECT_EQ(model->maxHitPoints, static_cast<uint32_t>(c.hitPoints));
        EXPECT_EQ(model->currentCommand.hitPoints, static_cast<int32_t>(c.hitPoints));
        EXPECT_FLOAT_EQ(model->currentCommand.life, c.life);
        // Stops the test here if the label got no text, since back() on an empty list is
        // undefined.
        ASSERT_FALSE(label->texts.empty());
        EXPECT_EQ(label->texts.back(), c.text) << c.hitPoints << " " << c.life << " " << c.numbers;
        model->Release();
    }
}

TEST_F(MeshInstanceTest, ALabelThatShowsNoTextAndNoLabelAreLeftAlone) {
    enMeshInstance* model = MakeModel(kModelTestTank);
    // The child has the label's kind but is another class, so a look-up by kind alone is not
    // enough: the model has to check the type before it sets a text.
    scenetest::AddChild(*model, enMeshInstance::kLifeLabelKind);  // not a text object
    model->setLifeParams(10, 0.5f);
    // Converting a float that does not fit to an integer is undefined in C++, so the value has to
    // be tested first; the count then becomes 0.
    model->setLifeParams(1e30f, 1.0f);  // more hit points than the count holds
    EXPECT_EQ(model->maxHitPoints, 0u);
    model->Release();
}

TEST_F(MeshInstanceTest, DeathStartsCommandTwelveOnce) {
    enMeshInstance* model = MakeModel(kModelTestTank);
    model->applyDamage(1.0f);
    // A death leaves life slightly below zero rather than at it, even when the damage equals the
    // life exactly.
    EXPECT_NEAR(model->getLife(), -0.0001f, 1e-7f);
    EXPECT_EQ(model->damageLevel, 4);
    EXPECT_EQ(log.Count("command = 12"), 1);
    // Hitting a dead model must not start the death command again, so the count in the log stays
    // at 1.
    model->applyDamage(1.0f);
    EXPECT_EQ(log.Count("command = 12"), 1);
    model->Release();
}

TEST_F(MeshInstanceTest, RevivalBringsThePartsBackAndResetsThePose) {
    enMeshInstance* model = MakeModel(kModelTestTank);
    model->setLocalPosition(100, 0, 50);
    // The turret gets a rotation of its own so that the reset to identity after the revival is a
    // visible change.
    model->getBoneAt(1)->setLocalMatrix(gfx::MatrixRotationY(1.0f));
    model->applyDamage(2.0f);
    model->explode(10);
    // Exploded parts have lost their owner, though the model still lists them in bones; that list
    // is how the revival finds them.
    for (enBoneTransform* bone : model->bones) EXPECT_EQ(bone->owner, nullptr);
    // Setting a life above zero on a dead model revives it: each part is owned by the model again,
    // leaves the world and drops its own matrix.
    model->setLifeParams(5, 0.5f);
    EXPECT_FLOAT_EQ(model->getLife(), 0.5f);
    for (enBoneTransform* bone : model->bones) {
        EXPECT_EQ(bone->owner, model);
        EXPECT_FALSE(view.holds(bone));
        ExpectMatrixNear(bone->localMatrix, gfx::MatrixIdentity());
    }
    // Negative damage revives too.
    model->applyDamage(1.0f);
    model->explode(10);
    // The damage of 1 above had killed the model again from 0.5, so this starts from a dead and
    // scattered model too.
    model->applyDamage(-1.0f);
    for (enBoneTransform* bone : model->bones) EXPECT_EQ(bone->owner, model);
    model->Release();
}

TEST_F(MeshInstanceTest, PartsByTag) {
    enMeshInstance* model = MakeModel(kModelTestTank);
    // Tag 16 matches each part, so the second number is then simply the part index, and 8 is one
    // past the end.
    EXPECT_EQ(model->getBone(16, 3), model->getBoneAt(3));  // any part
    EXPECT_EQ(model->getBone(16, 8), nullptr);
    EXPECT_EQ(model->getBone(7, 0), model->getBoneAt(3));
    // The second number counts from zero among the parts that share the tag, in part order. Tag 13
    // is on parts 4 and 5, so 1 gives part 5 and 2 finds nothing.
    EXPECT_EQ(model->getBone(13, 1), model->getBoneAt(5));
    EXPECT_EQ(model->getBone(13, 2), nullptr);
    EXPECT_EQ(model->getBone(14, 0), model->getBoneAt(6));
    EXPECT_EQ(model->getBoneAt(2)->getTag(), 8u);
    // Below a part: its descendants only.
    EXPECT_EQ(model->findBoneByTag(model->getBoneAt(0), 8, 0), model->getBoneAt(2));
    EXPECT_EQ(model->findBoneByTag(model->getBoneAt(1), 8, 0), model->getBoneAt(2));
    // Part 3 has nothing below it, so the search ends empty although the model does have a gun
    // elsewhere. A null start gives null as well.
    EXPECT_EQ(model->findBoneByTag(model->getBoneAt(3), 8, 0), nullptr);
    EXPECT_EQ(model->findBoneByTag(nullptr, 8, 0), nullptr);
    model->Release();
}

TEST_F(MeshInstanceTest, EveryPartPlaysTheModelsCommand) {
    enMeshInstance* model = MakeModel(kModelTestTank);
    enSceneCommand record;
    record.command = 50;
    model->executeCommandRecord(record);
    EXPECT_EQ(log.Count("command = 50"), 9) << "the model and its eight parts";
    model->Release();
}

// A part has no script for most of the model's commands (an undo re-places the model with command
// 19 and every part is handed it): that is a debug line, while a model without the script is
// still a notice a reader sees at the notice level.
TEST_F(MeshInstanceTest, APartWithoutTheModelsScriptSaysSoOnlyAtTheDebugLevel) {
    enMeshInstance* model = MakeModel(kModelTestTank);
    // The mask is global. It is narrowed only around the command and then put back, so that other
    // tests log as before.
    const uint8_t saved = gLogMask;
    gLogMask = 2 | 4 | 8;
    enSceneCommand record;
    record.command = 19;
    model->executeCommandRecord(record);
    gLogMask = saved;
    EXPECT_EQ(log.Count("command = 19"), 1) << "the model's own line only";
    model->Release();
}

TEST_F(MeshInstanceTest, APartsOwnMatrixTurnsItAndEverythingBelowIt) {
    enMeshInstance* model = MakeModel(kModelTestTank);
    model->setLocalPosition(100, 0, 0);
    model->getBoneAt(1)->setLocalMatrix(gfx::MatrixTranslation(1, 2, 3));
    EXPECT_EQ(model->update(0.1f), 0u);
    // The model's 100 and the turret's own (1, 2, 3) add up. The offset of 10 from the part table
    // does not show here; it enters only through the skin matrix.
    ExpectVecNear(model->getBoneAt(1)->getWorldPosition(), {101, 2, 3});
    // The gun hangs from the turret and takes the same shift, while part 3 hangs from the body and
    // stays at the model's place.
    ExpectVecNear(model->getBoneAt(2)->getWorldPosition(), {101, 2, 3});
    ExpectVecNear(model->getBoneAt(3)->getWorldPosition(), {100, 0, 0});
    // Skin matrix = the part's offset x its pose.
    ExpectMatrixNear(model->skinMatrices[2],
                     gfx::MatrixMultiply(gfx::MatrixTranslation(0, -10, -5), gfx::MatrixTranslation(1, 2, 3)));
    // An effect on the gun follows it.
    scenetest::TestEffect* flash = scenetest::AddChild(*model->getBoneAt(2), 5);
    // One unit along z from the gun at (101, 2, 3) gives (101, 2, 4).
    flash->setLocalPosition(0, 0, 1);
    ExpectVecNear(flash->getWorldPosition(), {101, 2, 4});
    model->Release();
}

TEST_F(MeshInstanceTest, FreePartsAreDrawnAtTheirOwnPlacement) {
    enMeshInstance* model = MakeModel(kModelTestTank);
    model->setLocalPosition(100, 0, 0);
    // The update builds the pose that render copies into the palette, so it has to run first, and
    // again after the explosion.
    model->update(0.1f);
    model->render();
    // Attached: skin x world.
    ExpectMatrixNear(model->item.palette[4],
                     gfx::MatrixTranspose(gfx::MatrixMultiply(model->skinMatrices[4], model->getWorldMatrix())));
    model->explode(1);
    model->update(0.1f);
    model->render();
    for (size_t i = 0; i < model->bones.size(); ++i) {
        enBoneTransform* bone = model->bones[i];
        EXPECT_EQ(bone->owner, nullptr);
        EXPECT_TRUE(view.holds(bone));
        // Still the model's: its pose is its own world placement, drawn without the model's matrix.
        EXPECT_EQ(bone->model, model);
        ExpectMatrixNear(model->boneMatrices[i], bone->localMatrix);
        // A free part's matrix is already a world placement. Multiplying by the model's matrix as
        // well would add its shift of 100 a second time.
        ExpectMatrixNear(model->item.palette[i], gfx::MatrixTranspose(model->skinMatrices[i]));
    }
    model->Release();
    // The model's going takes its parts out of the world.
    EXPECT_TRUE(view.world.empty());
}

TEST_F(MeshInstanceTest, ExplosionScattersThePartsOntoTheSurfaceWithCommandTwelve) {
    view.flatHeight = 7.0f;
    // Zero and negative radii are included because they leave no room to scatter in; the parts
    // must still come free and enter the world.
    for (int32_t radius : {40, 1, 0, -3}) {
        enMeshInstance* model = MakeModel(kModelTestTank);
        // The log keeps growing over the loop, so the count is taken as a difference. Eight is one
        // line per part, with none from the model itself.
        const int before = log.Count("command = 12");
        model->explode(radius);
        EXPECT_EQ(log.Count("command = 12") - before, 8) << radius;
        for (enBoneTransform* bone : model->bones) {
            EXPECT_EQ(bone->owner, nullptr);
            EXPECT_TRUE(view.holds(bone));
        }
        model->Release();
    }
}

TEST_F(MeshInstanceTest, ModelsForwardNodeOperationsToTheirParts) {
    enMeshInstance* model = MakeModel(kModelTestTank);
    // The effect sits on a part, and parts are not children of the model, so the model has to pass
    // look-ups, flags and removal on to its bones.
    scenetest::TestEffect* onGun = scenetest::AddChild(*model->getBoneAt(2), 33);
    onGun->uid = 4242;
    EXPECT_EQ(model->findEffect(33, 0), onGun);
    EXPECT_EQ(model->findByUID(4242), onGun);
    int32_t counter = 0;
    EXPECT_EQ(model->findEffectRecursive(33, counter), onGun);
    model->setIgnoreCamera(1);
    for (enBoneTransform* bone : model->bones) EXPECT_EQ(bone->ignoreCamera, 1);
    // The probe keeps the effect alive past its removal, so that the references left to it can
    // still be counted; zero others means that nothing else holds it.
    RefProbe probe(onGun);
    model->removeAllEffects();
    EXPECT_EQ(probe.others(), 0u);
    EXPECT_TRUE(model->getBoneAt(2)->children.empty());
    model->Release();
}

TEST_F(MeshInstanceTest, ADeadModelsUpdateFinishes) {
    enMeshInstance* model = MakeModel(kModelTestTank);
    // Destroying only marks the model as dead. The object lives on until Release, and its next
    // update reports that it is finished.
    model->destroy();
    EXPECT_EQ(model->update(0.1f), enTransform::kFinished);
    model->Release();
}

TEST_F(MeshInstanceTest, AModelWithoutMeshIsEmptyButSafe) {
    // The cast gives the null pointer the mesh's type, so that the constructor taking a mesh is
    // chosen.
    auto* model = new enMeshInstance(static_cast<enRigidSkinnedMesh*>(nullptr), {1, 2, 3}, 7, 300);
    EXPECT_EQ(model->getBonesCount(), 0);
    EXPECT_EQ(model->getUID(), 7);
    EXPECT_EQ(model->getBone(16, 0), nullptr);
    EXPECT_EQ(model->update(0.1f), 0u);
    // With no parts there is nothing to scatter or to fill a palette with, and both calls have to
    // cope with the empty lists.
    model->explode(5);
    model->render();
    // Both start at 0, so the 1e10 seen afterwards must have been written by the call, even though
    // it returns 0 for no animation.
    float first = 0, last = 0;
    EXPECT_EQ(model->getAnimationFrame(nullptr, &first, &last), 0);
    EXPECT_EQ(first, 1e10f);
    model->Release();
}

}  // namespace
