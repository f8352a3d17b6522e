// The node's operations: effects made on it with their parameter blocks, the fire arrow, sounds,
// particle systems and mask renders, the flights' set-ups, standing on the terrain by move type,
// and re-filing in the world after a move.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "scene/models/mesh_instance.h"
#include "scene/motion/point_movers.h"
#include "scene/motion/vehicle_movers.h"
#include "scene/motion/world_reinsert.h"
#include "scene/tests/models/model_test_support.h"
#include "scene/tests/motion/motion_test_support.h"
#include "scene/world/world.h"

namespace {

using namespace motiontest;
using scenetest::ExpectVecNear;
using scenetest::RefProbe;
using scenetest::TestEffect;

// Runs the node operations against a fake world and looks at what they leave behind: the kind and
// block that reached the recording factory, the children on the node, its command target, its
// place and its axes. The base fixture installs the factory and a flat terrain map; this one adds
// the test textures and a current device, which the mask render and the model tests draw on. Tests
// that want ground given by a formula take the map away first, and heights then come from the
// view. Effects come back as borrowed pointers held by the node's child list, so a test releases
// just the nodes and models it made itself.
class NodeMotionTest : public MotionTest {
protected:
    // Members are built before this body runs, so the test device is already current when the
    // loader that makes textures on it is installed.
    NodeMotionTest() { SetModelLoaders(nullptr, modeltest::LoadTestTexture); }
    // The loader goes before deviceScope puts the previous device back, since members are
    // destroyed after this body.
    ~NodeMotionTest() override { SetModelLoaders(nullptr, nullptr); }

    modeltest::ModelDeviceScope deviceScope;

    // Refers into the factory's own record, so read it before the next effect is made. It is
    // meaningful only after a helper that passes a block.
    const enEffectParameters& lastBlock() const { return sounds.blocks.back(); }
};

// One node takes all the cases in turn, so its children pile up and the factory's lists run
// parallel to the table: the entry at index 4 belongs to the fifth case, "move". A new case put
// before that one shifts the index checked after the loop.
TEST_F(NodeMotionTest, EffectsAreMadeOnTheNodeWithTheirBlockFields) {
    TestEffect* node = FreeNode({0, 0, 0});
    TestEffect* target = FreeNode({50, 0, 0});
    // The field block tells whether the factory is handed a parameter block at all. Cases without
    // one leave check null, because lastBlock() would not describe their effect.
    const struct {
        const char* name;
        std::function<enTransform*()> make;
        int32_t kind;
        bool block;
        std::function<void(const enEffectParameters&)> check;
    } cases[] = {
        {"simple", [&] { return addSimpleEffect(*node, 5); }, 5, true,
         [](const enEffectParameters& b) { EXPECT_EQ(b, enEffectParameters{}); }},
        {"radius", [&] { return addEffectWithRadius(*node, 6, 3.5f); }, 6, true,
         [](const enEffectParameters& b) { EXPECT_FLOAT_EQ(b.radius(), 3.5f); }},
        {"bullet", [&] { return addBulletEffect(*node, 7); }, 7, false, nullptr},
        {"params",
         [&] {
             enEffectParameters b;
             b.setGravity(9.0f);
             return addEffectWithParams(*node, 8, b);
         },
         8, true, [](const enEffectParameters& b) { EXPECT_FLOAT_EQ(b.gravity(), 9.0f); }},
        {"move", [&] { return addMoveEffect(*node, 9, 120.0f, target, 2.5f); }, 9, true,
         [](const enEffectParameters& b) {
             EXPECT_FLOAT_EQ(b.speed(), 120.0f);
             EXPECT_FLOAT_EQ(b.length(), 2.5f);
         }},
        {"move along", [&] { return addMoveEffect(*node, 10, 60.0f, std::vector<gfx::Vec3>{{1, 2, 3}, {4, 5, 6}}); },
         10, true,
         [](const enEffectParameters& b) {
             // This overload takes a path and no length, so 1000 is the helper's own value, while
             // the form with a target passes on the length it is given.
             EXPECT_FLOAT_EQ(b.speed(), 60.0f);
             EXPECT_FLOAT_EQ(b.length(), 1000.0f);
         }},
        {"rotation", [&] { return addRotationEffect(*node, 11, 2.0f, target); }, 11, true,
         [](const enEffectParameters& b) {
             // The caller gives just the speed; the length of 8 is filled in by the helper, as it
             // is for the turning aim below.
             EXPECT_FLOAT_EQ(b.speed(), 2.0f);
             EXPECT_FLOAT_EQ(b.length(), 8.0f);
         }},
        {"recoil", [&] { return gunRecoil(*node, 3, 1.5f, 2.5f); }, 41, true,
         [](const enEffectParameters& b) {
             EXPECT_EQ(b.bone(), 3);
             EXPECT_FLOAT_EQ(b.speed(), 1.5f);
             EXPECT_FLOAT_EQ(b.length(), 2.5f);
         }},
        {"instant aim", [&] { return aimGun(*node, 2, 4.0f, target, true); }, 40, true,
         [](const enEffectParameters& b) {
             // The last argument of aimGun picks the effect: true gives kind 40 with length 0,
             // false gives kind 56 with length 8. Bone and speed are passed on in the same way.
             EXPECT_EQ(b.bone(), 2);
             EXPECT_FLOAT_EQ(b.speed(), 4.0f);
             EXPECT_FLOAT_EQ(b.length(), 0.0f);
         }},
        {"turning aim", [&] { return aimGun(*node, 1, 4.0f, target, false); }, 56, true,
         [](const enEffectParameters& b) {
             EXPECT_EQ(b.bone(), 1);
             EXPECT_FLOAT_EQ(b.length(), 8.0f);
         }},
        {"life", [&] { return addLifeIndicator(*node, 0.5f, 1.0f, 0.5f, 0.0f); }, 78, true,
         [](const enEffectParameters& b) {
             // The first argument, 0.5, does not belong to the colour: the last three make up the
             // colour (1, 0.5, 0) and the first is stored in the float right after it.
             ExpectVecNear(b.labelColor(), {1.0f, 0.5f, 0.0f});
             EXPECT_FLOAT_EQ(b.getFloat(enEffectParameters::kLabelColor + 3), 0.5f);
         }},
        {"targetable", [&] { return addTargetAbleEffect(*node, 12, target); }, 12, false, nullptr},
        {"smart", [&] { return smartAddEffect(*node, 13); }, 13, true, nullptr},
    };
    // The checks that use back() must follow their own make() at once, as the next case appends to
    // the same lists.
    for (const auto& c : cases) {
        enTransform* made = c.make();
        ASSERT_NE(made, nullptr) << c.name;
        EXPECT_EQ(sounds.created.back(), c.kind) << c.name;
        EXPECT_EQ(sounds.hadBlock.back(), c.block) << c.name;
        if (c.check) c.check(lastBlock());
        // The node's child list alone holds it.
        EXPECT_TRUE(node->hasChild(made)) << c.name;
        // A count of one means that the helper gave up its creation reference after adding the
        // child, so the caller must not release the result.
        EXPECT_EQ(made->refCount, 1u) << c.name;
    }
    // The move target was the command target only while the effect was made.
    EXPECT_EQ(sounds.targets[4], target);
    // Unlike the target of a move, the path stays in the node's command after the effect is made;
    // its two points come from the "move along" case.
    EXPECT_EQ(node->currentCommand.path.size(), 2u);
    node->Release();
    target->Release();
}

// The command target is followed through three calls. The move shows its own target to the factory
// and then restores previous; the rotation leaves target in place; the aim replaces that with
// previous again. Code that relies on the command target must therefore expect rotation and aim to
// change it.
TEST_F(NodeMotionTest, AMoveTargetIsPutBackAndARotationTargetIsKept) {
    TestEffect* node = FreeNode({0, 0, 0});
    TestEffect* previous = FreeNode({1, 0, 0});
    TestEffect* target = FreeNode({2, 0, 0});
    node->currentCommand.target = previous;
    addMoveEffect(*node, 9, 1.0f, target, 1.0f);
    EXPECT_EQ(sounds.targets.back(), target);
    EXPECT_EQ(node->currentCommand.target, previous);
    addRotationEffect(*node, 11, 1.0f, target);
    EXPECT_EQ(node->currentCommand.target, target);
    aimGun(*node, 0, 1.0f, previous, true);
    EXPECT_EQ(node->currentCommand.target, previous);
    node->Release();
    previous->Release();
    target->Release();
}

TEST_F(NodeMotionTest, ARefusedKindGivesNull) {
    TestEffect* node = FreeNode({0, 0, 0});
    // The factory turns this kind down, so the helper has nothing to attach: it returns null and
    // the child list stays empty.
    sounds.refused[75] = true;
    EXPECT_EQ(addSimpleEffect(*node, 75), nullptr);
    EXPECT_TRUE(node->children.empty());
    // With no factory installed the helpers also return null instead of failing. The fixture's
    // destructor clears the factory anyway, so it need not be put back here.
    SetSceneEffectsFactory(nullptr);
    EXPECT_EQ(addSimpleEffect(*node, 5), nullptr);
    EXPECT_EQ(play3DSound(*node, "a.wav", 0), nullptr);
    EXPECT_EQ(addMaskRender(*node, 3), nullptr);
    node->Release();
}

// The UID packs the executor's uid into the high half and the target's into the low half. In these
// cases command 2 leaves the high half as it is and commands 3 and 0 add 0x4000 to it: executor 7
// and target 9 give 0x00070009 for command 2 and 0x40070009 for command 3. The last case shows
// that a target whose uid is 0 still gets an arrow, since a missing target means a null pointer.
TEST_F(NodeMotionTest, TheFireArrowCarriesExecutorAndTargetInItsUID) {
    const struct {
        int32_t command;
        int32_t executor;
        int32_t target;
        int32_t uid;
    } cases[] = {
        {2, 7, 9, (7 << 16) | 9},
        {3, 7, 9, ((0x4000 | 7) << 16) | 9},
        {0, 0x12, 0x345, ((0x4000 | 0x12) << 16) | 0x345},
        {2, 1, 0, 1 << 16},
    };
    for (const auto& c : cases) {
        TestEffect* node = FreeNode({0, 0, 0});
        TestEffect* executor = FreeNode({0, 0, 0});
        TestEffect* target = FreeNode({10, 0, 0});
        executor->uid = c.executor;
        target->uid = c.target;
        enTransform* arrow = addFireArrow(*node, executor, target, c.command);
        ASSERT_NE(arrow, nullptr);
        EXPECT_EQ(sounds.created.back(), kFireArrowKind);
        EXPECT_EQ(sounds.hadBlock.back(), false);
        // The arrow's target stays behind as the node's command target, as it does after a
        // rotation or an aim.
        EXPECT_EQ(node->currentCommand.target, target);
        EXPECT_EQ(arrow->getUID(), c.uid) << c.command;
        node->Release();
        executor->Release();
        target->Release();
    }
    // Without a target, or outside a command script: no arrow, one line each.
    TestEffect* node = FreeNode({0, 0, 0});
    // The target is what is missing here, as the node itself serves as executor. The short form on
    // the next line takes its data from a running command script, and none runs in this test. The
    // two causes are told apart by their log lines.
    EXPECT_EQ(addFireArrow(*node, node, nullptr, 2), nullptr);
    EXPECT_EQ(addFireArrow(*node), nullptr);
    EXPECT_EQ(log.Count("addFireArrow: the command has no target"), 1);
    EXPECT_EQ(log.Count("addFireArrow: no command script runs"), 1);
    node->Release();
}

TEST_F(NodeMotionTest, SoundsParticleSystemsAndMaskRenders) {
    TestEffect* node = FreeNode({0, 0, 0});
    // Both values differ from a fresh plain node of kind 300, so the mask checks below show that
    // kind and camera flag are taken from the node.
    node->effectKind = 321;
    node->ignoreCamera = 1;
    enTransform* sound = play3DSound(*node, "engine.wav", 1);
    ASSERT_NE(sound, nullptr);
    // Sounds reach the factory as a creation record, not as a kind, so file name and loop value
    // are looked up in the lists kept for records.
    EXPECT_EQ(sounds.soundFiles.back(), "engine.wav");
    EXPECT_EQ(sounds.soundLoops.back(), 1);
    EXPECT_TRUE(node->hasChild(sound));
    EXPECT_EQ(sound->refCount, 1u);

    enTransform* particles = addParticleSystem(*node, 14, 1, 2, 3);
    ASSERT_NE(particles, nullptr);
    EXPECT_EQ(particles->getTransformOwner(), node);
    EXPECT_TRUE(node->hasChild(particles));
    ExpectVecNear(particles->getLocalPosition(), {1, 2, 3});

    enTransform* mask = addMaskRender(*node, 17);
    ASSERT_NE(mask, nullptr);
    // The mask is made by asking the factory for the node's own kind, 321, and then turned into a
    // mask through its render mode, material and texture.
    EXPECT_EQ(sounds.created.back(), 321);
    EXPECT_EQ(mask->getEffectType(), 321);
    EXPECT_EQ(mask->renderMode, 4);
    EXPECT_EQ(mask->item.material, 17);
    EXPECT_EQ(mask->getTransformOwner(), node);
    EXPECT_EQ(mask->ignoreCamera, 1);
    EXPECT_TRUE(node->hasChild(mask));
    // Compared by address, which works because the resource cache hands out one object per name.
    // CachedTexture has already dropped its reference, so there is nothing to release.
    EXPECT_EQ(mask->item.textures[4], modeltest::CachedTexture("shadowcaster.dds"));
    node->Release();
}

// The node is never updated here, so no mover can finish: all five stay on it side by side and
// their starting fields can be read at leisure.
TEST_F(NodeMotionTest, FlightsSetUpTheirMovers) {
    TestEffect* node = FreeNode({0, 10, 0});
    TestEffect* target = FreeNode({0, 10, 300});
    // The box is symmetric about the target's origin, so its centre and its position are the same
    // point and the distance is 300 by either measure.
    target->localBox->setBox({-1, -1, -1}, {1, 1, 1});

    auto* forward = dynamic_cast<en3DLinearMover*>(forwardFly(*node, target, 50.0f));
    ASSERT_NE(forward, nullptr);
    // The limit is the distance from z 0 to z 300 at equal height, and the vector checked below is
    // the unit direction, without the speed of 50.
    EXPECT_FLOAT_EQ(forward->distanceLimit, 300.0f);
    EXPECT_EQ(forward->target.get(), target);
    EXPECT_EQ(forward->terrainFlag, 0);
    EXPECT_EQ(forward->facingFlag, 1);
    ExpectVecNear(forward->vector, {0, 0, 1});

    auto* straight = dynamic_cast<en3DLinearMover*>(linearFlyD(*node, {0, 0, 5}, 200.0f));
    ASSERT_NE(straight, nullptr);
    // No target is given, so the limit is a set 1500 and not a measured distance. Both flags are
    // the reverse of those of forwardFly.
    EXPECT_FLOAT_EQ(straight->distanceLimit, 1500.0f);
    EXPECT_EQ(straight->terrainFlag, 1);
    EXPECT_EQ(straight->facingFlag, 0);

    auto* thrown = dynamic_cast<en3DParabolicMover*>(parabolicFly(*node, {0, 1, 1}, 100.0f, true));
    ASSERT_NE(thrown, nullptr);
    EXPECT_FLOAT_EQ(thrown->distanceLimit, 1000.0f);
    // For this mover the field holds gravity, negative for downward. The launch speed sits in the
    // vector instead: (0, 1, 1) is normalised and scaled by 100, giving about (0, 70.7, 70.7).
    EXPECT_FLOAT_EQ(thrown->speedOrGravity, -150.0f);
    ExpectVecNear(thrown->vector, gfx::Vec3Normalize({0, 1, 1}) * 100.0f);

    auto* rocket = dynamic_cast<en3DRocketMover*>(rocketFly(*node, target));
    ASSERT_NE(rocket, nullptr);
    EXPECT_FLOAT_EQ(rocket->maxSpeed, 200.0f);
    EXPECT_EQ(rocket->target.get(), target);

    auto* ship = dynamic_cast<en3DShipMover*>(starshipFly(*node, {0, 10, 100}, 30.0f));
    ASSERT_NE(ship, nullptr);
    EXPECT_FLOAT_EQ(ship->setUpSpeed, 30.0f);
    // The movers have different types, so each is cast to the common base to share one list.
    for (enTransform* child : {static_cast<enTransform*>(forward), static_cast<enTransform*>(straight),
                               static_cast<enTransform*>(thrown), static_cast<enTransform*>(rocket),
                               static_cast<enTransform*>(ship)}) {
        EXPECT_EQ(child->getTransformOwner(), node);
        EXPECT_EQ(child->refCount, 1u);
    }
    node->Release();
    target->Release();
}

// Each call lowers the stored path itself by 20, so calls add up: the heights 100 and 50 become 80
// and 30, then 60 and 10. This happens whatever the last argument is.
TEST_F(NodeMotionTest, LinearFlyLowersTheCommandPathEachTime) {
    TestEffect* node = FreeNode({0, 0, 0});
    node->currentCommand.setPath({{1, 100, 1}, {2, 50, 2}});
    auto* first = dynamic_cast<en3DLinearMover*>(linearFly(*node, {0, 0, 30}, 10.0f, true));
    linearFly(*node, {0, 0, 40}, 10.0f, false);
    EXPECT_FLOAT_EQ(node->currentCommand.path[0].y, 60.0f);
    EXPECT_FLOAT_EQ(node->currentCommand.path[1].y, 10.0f);
    ASSERT_NE(first, nullptr);
    // The node stands at the origin, so the limit is the 30 units to the given point. The facing
    // flag follows the last argument, which was true for this first call.
    EXPECT_FLOAT_EQ(first->distanceLimit, 30.0f);
    EXPECT_EQ(first->facingFlag, 1);
    node->Release();
}

// The launch angle is the same for the three distances, so the mover has to fit the shot to the
// distance for it to land. Node and target both stand 0.2 above the level ground.
TEST_F(NodeMotionTest, AParabolicShotLandsOnItsTarget) {
    const float distances[] = {150.0f, 300.0f, 600.0f};
    for (float distance : distances) {
        TestEffect* node = FreeNode({0, 0.2f, 0});
        // Forward axis 30 degrees up towards +x.
        node->setLocalOrientation(gfx::Vec3Normalize({1, 0.577f, 0}), gfx::Vec3Normalize({-0.577f, 1, 0}));
        TestEffect* target = FreeNode({distance, 0.2f, 0});
        enTransform* mover = parabolicFly(*node, target);
        ASSERT_NE(mover, nullptr);
        // Steps of 0.01 up to 5000 allow 50 seconds of flight. A mover that never finishes gives
        // -1 and fails here, before the landing point is looked at.
        ASSERT_GT(RunUntilGone(*node, mover, 0.01f, 5000), 0);
        // The tolerance grows with the distance: 3 units at 150 and 12 units at 600.
        EXPECT_NEAR(node->getLocalPosition().x, distance, distance * 0.02f) << distance;
        node->Release();
        target->Release();
    }
}

TEST_F(NodeMotionTest, AlignToTerrainByMoveType) {
    // Without a map the height comes from the view function below. At x = 2 it gives 0.5 * 2 + 3 =
    // 4, the height expected of the nodes that are set on the ground.
    SetMotionTerrainMap(nullptr);
    view.height = [](float x, float z) { return 0.5f * x + 3.0f; };
    const gfx::Vec3 lookAt{10, 0, 10};
    struct Case {
        int32_t moveType;
        const gfx::Vec3* look;
        gfx::Vec3 position;
        gfx::Vec3 forward;
    };
    // From (2, 7, 0) to the look-at point the difference is (8, -7, 10). Move type 4 faces along
    // all of it and so tilts; type 5 drops the height and faces along (8, 0, 10).
    const Case cases[] = {
        // Turning only: the position stays, with no look-at point it faces +z.
        {4, nullptr, {2, 7, 0}, {0, 0, 1}},
        {4, &lookAt, {2, 7, 0}, gfx::Vec3Normalize(gfx::Vec3{10, 0, 10} - gfx::Vec3{2, 7, 0})},
        // Upright on the surface, facing along the ground.
        {5, &lookAt, {2, 4, 0}, gfx::Vec3Normalize({8, 0, 10})},
        {0, nullptr, {2, 4, 0}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        TestEffect* node = FreeNode({2, 7, 0}, c.moveType);
        alignToTerrain(*node, c.look);
        const gfx::Matrix m = node->getWorldMatrix();
        ExpectVecNear(node->getLocalPosition(), c.position);
        ExpectVecNear({m.m[2][0], m.m[2][1], m.m[2][2]}, c.forward);
        // Move type 4 may pitch towards its point, so its up axis is left out. The others must
        // stay upright although the ground slopes by one half.
        if (c.moveType != 4) ExpectVecNear({m.m[1][0], m.m[1][1], m.m[1][2]}, {0, 1, 0});
        node->Release();
    }
}

TEST_F(NodeMotionTest, LeaningNodesFollowTheTerrainNormal) {
    // A field rising along x.
    std::vector<uint8_t> blob = {4, 0, 4, 0};
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            // Height depends on the column alone, so the surface climbs towards +x and its normal
            // leans towards -x.
            const float h = 20.0f * static_cast<float>(col);
            uint8_t bytes[4];
            std::memcpy(bytes, &h, 4);
            blob.insert(blob.end(), bytes, bytes + 4);
        }
    }
    // The map holds its height field by raw pointer, so the old one is deleted before the new one
    // takes its place. The movers keep using the same map object and see the new field without
    // being told.
    delete map->heightField;
    map->heightField = new enHMap();
    map->heightField->load(blob.data(), blob.size());
    // The middle of the map, away from its edges. The map extends towards negative z, hence the
    // sign.
    const float x = map->getWorldWidth() / 2, z = -map->getWorldDepth() / 2;
    // Move type 1 leans with the ground. The start height of 500 is far above the field, so the
    // node must really be brought down.
    TestEffect* node = FreeNode({x, 500, z}, 1);
    alignToTerrain(*node, nullptr);
    gfx::Vec3 normal;
    map->getNormal(&normal, x, z);
    // Guards the test itself: on a level field the normal would be straight up and an upright node
    // would pass unnoticed.
    ASSERT_LT(normal.x, -0.01f);
    const gfx::Matrix m = node->getWorldMatrix();
    ExpectVecNear({m.m[1][0], m.m[1][1], m.m[1][2]}, normal);
    EXPECT_NEAR(node->getLocalPosition().y, map->getSurfaceHeight(x, z, node), 1e-4f);
    node->Release();
}

// A model standing on feet placed by its parts' own matrices (tag 13 front, 14 back).
enMeshInstance* ModelOnFeet(const std::vector<gfx::Vec3>& feet) {
    // Part 0 is the root and the feet are its direct children, so foot i becomes bone i + 1. The
    // first two feet get the front tag and the rest the back tag.
    std::vector<modeltest::Part> parts = {{-1, 1, {}}};
    for (size_t i = 0; i < feet.size(); ++i) parts.push_back({0, i < 2 ? 13u : 14u, {}});
    enMeshInstance* model = modeltest::MakeModel(parts);
    for (size_t i = 0; i < feet.size(); ++i)
        model->getBoneAt(static_cast<int32_t>(i + 1))->setLocalMatrix(gfx::MatrixTranslation(feet[i].x, 0, feet[i].z));
    // A step of zero time passes the new foot matrices through the model before its feet are used.
    model->update(0.0f);
    model->moveType = 1;
    return model;
}

TEST_F(NodeMotionTest, AModelStandsOnThePlaneOfItsFeetTheHigherOfTwoWithFour) {
    SetMotionTerrainMap(nullptr);
    // The ground is raised by 10 under the back left foot only.
    view.height = [](float x, float z) { return x < 1.0f && z < -1.0f ? 10.0f : 0.0f; };
    // With three feet the plane is 0 at z = 5 and 10 at z = -5, so it passes the origin at 5.
    const struct {
        std::vector<gfx::Vec3> feet;
        float y;
    } cases[] = {
        // Four feet: the plane through the three level feet gives 0, the one through the raised
        // foot 5; the model stands on the higher.
        {{{0, 0, 5}, {10, 0, 5}, {10, 0, -5}, {0, 0, -5}}, 5.0f},
        // Three feet: the one plane.
        {{{0, 0, 5}, {10, 0, 5}, {0, 0, -5}}, 5.0f},
        // Four level feet away from the raised ground.
        {{{2, 0, 5}, {10, 0, 5}, {10, 0, 0}, {2, 0, 0}}, 0.0f},
    };
    for (const auto& c : cases) {
        enMeshInstance* model = ModelOnFeet(c.feet);
        alignToTerrain(*model, nullptr);
        EXPECT_NEAR(model->getLocalPosition().y, c.y, 1e-3f) << c.feet.size();
        // The up axis: the feet's normal (turned up), and with four the mean of two.
        std::vector<gfx::Vec3> f;
        // The model stands at the world origin, so the local foot places also serve as world
        // places for the height lookup.
        for (const gfx::Vec3& foot : c.feet) f.push_back({foot.x, view.height(foot.x, foot.z), foot.z});
        // The sign of a cross product depends on the order of the feet, so a normal that points
        // down is turned over before it is compared or averaged.
        auto up = [](gfx::Vec3 n) {
            n = gfx::Vec3Normalize(n);
            return n.y < 0 ? n * -1.0f : n;
        };
        gfx::Vec3 n = up(gfx::Vec3Cross(f[1] - f[0], f[2] - f[1]));
        // For the raised foot the two normals are (0, 1, 0) and (0.707, 0.707, 0), and their
        // normalised sum is about (0.383, 0.924, 0).
        if (f.size() == 4) n = gfx::Vec3Normalize(n + up(gfx::Vec3Cross(f[2] - f[1], f[3] - f[2])));
        const gfx::Matrix m = model->getWorldMatrix();
        ExpectVecNear({m.m[1][0], m.m[1][1], m.m[1][2]}, n);
        model->Release();
    }
}

TEST_F(NodeMotionTest, RevivalStandsTheModelOnTheTerrainFacingAsBefore) {
    SetMotionTerrainMap(nullptr);
    view.flatHeight = 12.0f;
    enMeshInstance* model = ModelOnFeet({{-5, 0, 5}, {5, 0, 5}, {5, 0, -5}, {-5, 0, -5}});
    // The model starts 18 above the ground and faces +x, so both a missing drop and a heading
    // reset to +z would show.
    model->setLocalPosition(40, 30, 40);
    model->setLocalOrientation({1, 0, 0}, {0, 1, 0});
    model->applyDamage(2.0f);
    model->explode(4);
    // Revival resets the parts, which gathers the feet in one point: no plane, so the model keeps
    // the terrain's normal and standing height.
    model->setLifeParams(10, 1.0f);
    ExpectVecNear(model->getLocalPosition(), {40, 12, 40}, 1e-3f);
    const gfx::Matrix m = model->getWorldMatrix();
    // Aligning without a look-at point faces +z in the move type test, so an unchanged +x shows
    // that revival keeps the heading.
    ExpectVecNear({m.m[2][0], m.m[2][1], m.m[2][2]}, {1, 0, 0});
    model->Release();
}

TEST_F(NodeMotionTest, ANodeIsFiledAgainWhenItLeavesItsCell) {
    enWorld world;
    ASSERT_TRUE(world.setMap(map.get()));
    TestEffect* node = FreeNode({20, 0, -20});
    world.addTransform(node);
    enWorldPatch* first = node->worldCell;
    ASSERT_NE(first, nullptr);
    // The probe holds a reference of its own, which others() leaves out, so the counts below are
    // those of the test and the world.
    RefProbe probe(node);
    // A small move inside the cell changes nothing.
    node->setLocalPosition(25, 0, -25);
    ReinsertIntoWorld(world, *node);
    EXPECT_EQ(node->worldCell, first);
    // Across the map: another cell, still held once.
    node->setLocalPosition(map->getWorldWidth() - 20, 0, -map->getWorldDepth() + 20);
    ReinsertIntoWorld(world, *node);
    EXPECT_NE(node->worldCell, nullptr);
    EXPECT_NE(node->worldCell, first);
    EXPECT_EQ(probe.others(), 2u);  // the test's and the world's

    // An owned node is carried by its owner.
    TestEffect* child = scenetest::AddChild(*node, 3);
    // A child gets no cell of its own, and its worldCell stays null even when it is passed in
    // directly.
    ReinsertIntoWorld(world, *child);
    EXPECT_EQ(child->worldCell, nullptr);

    // A node of the loose table joins the world once.
    TestEffect* loose = FreeNode({30, 0, -30});
    world.addLooseTransform(loose);
    RefProbe looseProbe(loose);
    ReinsertIntoWorld(world, *loose);
    // Two holders, the test and the world: the loose table's reference must not remain beside a
    // new one, or this would be 3. The second call shows that repeating the move adds nothing.
    EXPECT_EQ(looseProbe.others(), 2u);
    ReinsertIntoWorld(world, *loose);
    EXPECT_EQ(looseProbe.others(), 2u);
    // A node in no table at all joins it.
    TestEffect* outside = FreeNode({40, 0, -40});
    RefProbe outsideProbe(outside);
    ReinsertIntoWorld(world, *outside);
    EXPECT_EQ(outsideProbe.others(), 2u);
    // The world drops its references first; the test then gives up its own. The child belongs to
    // node's list and is not released here.
    world.clear();
    node->Release();
    loose->Release();
    outside->Release();
}

}  // namespace
