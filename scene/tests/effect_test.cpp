// The effect base: its kind and boxes, the material setters, the world layer and the render
// matrix; and the node's placement helpers, animation queue and visibility bits.
#include <gtest/gtest.h>

#include <cmath>

#include "scene/effects_creation_parameters.h"
#include "scene/tests/scene_test_support.h"

namespace {

using namespace scenetest;

class EffectTest : public SceneTest {};

TEST_F(EffectTest, ANewEffectHasKindZeroAndTwoEmptyBoxes) {
    TestEffect effect;
    // The kind is set by hand, so the check below reads back this value; the boxes are the ones
    // the constructor made.
    effect.effectKind = 0;
    EXPECT_EQ(effect.getEffectType(), 0);
    ASSERT_NE(effect.localBox, nullptr);
    ASSERT_NE(effect.aggregateBox, nullptr);
    for (enBoundingBox* box : {effect.localBox, effect.aggregateBox}) {
        EXPECT_EQ(box->typeCode, kClassBoundingBox);
        EXPECT_EQ(box->minimum, (gfx::Vec3{0, 0, 0}));
        EXPECT_EQ(box->maximum, (gfx::Vec3{0, 0, 0}));
        EXPECT_EQ(box->radius, 0.0f);
        // One reference each: no one but the effect holds its boxes.
        EXPECT_EQ(box->refCount, 1u);
    }
    // The local box is tied to the effect, whereas the aggregate box has no owner whose transform
    // could apply to it.
    EXPECT_EQ(effect.localBox->owner, &effect);
    EXPECT_EQ(effect.aggregateBox->owner, nullptr);
    // The boxes are not children.
    EXPECT_TRUE(effect.children.empty());

    TestEffect screen;
    screen.setIgnoreCamera(1);
    // The child takes over the owner's flag on being added, without a setter call of its own.
    TestEffect* label = AddChild(screen);
    EXPECT_EQ(label->ignoreCamera, 1);
}

TEST_F(EffectTest, MaterialSettersReachTheExtraItemsWhenThereAreAny) {
    TestEffect plain;
    gfx::Material colours;
    colours.emissive = {0.25f, 0.5f, 0.75f, 1};
    colours.power = 3;
    plain.setMaterial(9);
    plain.setMaterialColors(colours);
    EXPECT_EQ(plain.item.material, 9);
    EXPECT_EQ(plain.item.d3dMaterial, colours);
    EXPECT_EQ(plain.extraItems, nullptr);

    TestEffect wrapped;
    // The array does not know its own length, so the loop below repeats the three allocated here.
    wrapped.extraItems = std::make_unique<enRenderItem[]>(3);
    wrapped.setMaterial(12);
    wrapped.setMaterialColors(colours);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(wrapped.extraItems[i].material, 12);
        EXPECT_EQ(wrapped.extraItems[i].d3dMaterial, colours);
    }
}

TEST_F(EffectTest, TheWorldLayerMovesAnEffectOfACellAndIsOnlyRecordedOtherwise) {
    auto* effect = new TestEffect();
    // The effect has no world cell yet, so the layer is stored and the view hears nothing.
    effect->setWorldLayer(1);
    EXPECT_EQ(effect->worldLayer, 1);
    EXPECT_TRUE(view.calls.empty());

    view.addTransform(effect);
    effect->worldCell = reinterpret_cast<enWorldPatch*>(effect);  // any cell: it is only compared
    // Drops the call logged by addTransform, so that the comparison sees the layer change alone.
    view.calls.clear();
    effect->setWorldLayer(2);
    EXPECT_EQ(effect->worldLayer, 2);
    // The order matters: the effect leaves its old cell and the world before it is added again
    // under the new layer.
    EXPECT_EQ(view.calls, (std::vector<std::string>{"remove from cell", "remove", "add"}));
    EXPECT_TRUE(view.holds(effect));
    // One reference is the test's and one is the world's, so the move neither leaked a reference
    // nor lost one.
    EXPECT_EQ(effect->refCount, 2u);
    effect->Release();
}

// The render matrix cases: options and what it must equal, built from the same parts.
TEST_F(EffectTest, TheRenderMatrixComposesScaleWorldViewAndProjection) {
    // The two cameras differ in both view and projection, so a matrix built with the wrong one
    // cannot match.
    camera.view = gfx::MatrixLookAtLH({0, 50, -100}, {0, 0, 0}, {0, 1, 0});
    camera.projection = gfx::MatrixPerspectiveFovLH(1.0f, 4.0f / 3.0f, 10.0f, 1000.0f);
    secondCamera.view = gfx::MatrixTranslation(0, 0, 30);
    secondCamera.projection = gfx::MatrixOrthoLH(100, 100, 1, 200);

    auto* owner = new TestEffect();
    // The owner's height of 8 matters in the last case. With the child's offset (3, 4, 5), the
    // child stands at world height 12.
    owner->setLocalPosition(0, 8, 0);
    TestEffect* effect = AddChild(*owner);
    effect->setLocalMatrix(gfx::MatrixMultiply(gfx::MatrixRotationY(0.5f), gfx::MatrixTranslation(3, 4, 5)));
    const gfx::Matrix world = effect->getWorldMatrix();
    const gfx::Matrix viewProjection = gfx::MatrixMultiply(camera.view, camera.projection);
    // Multiplies from left to right, starting from a default matrix that has to be the identity.
    // Vectors are rows, so the leftmost factor applies first.
    auto product = [](std::initializer_list<gfx::Matrix> ms) {
        gfx::Matrix out;
        for (const gfx::Matrix& m : ms) out = gfx::MatrixMultiply(out, m);
        return out;
    };

    // Plain: world x view x projection.
    ExpectMatrixNear(effect->computeRenderMatrix(false, false, 0, 0, false),
                     gfx::MatrixMultiply(world, viewProjection));
    // Scale (2, 1, 1): Scale x world x view x projection.
    effect->setScale(2, 1, 1);
    ExpectMatrixNear(effect->computeRenderMatrix(false, false, 0, 0, false),
                     product({gfx::MatrixScaling(2, 1, 1), world, viewProjection}));
    // Back to unit scale, or the factor of 2 would leak into the cases that follow.
    effect->setScale(1, 1, 1);
    // Identity base: the view and projection alone.
    ExpectMatrixNear(effect->computeRenderMatrix(true, false, 0, 0, false), viewProjection);
    // Reset rotation: the translation stays, the turn goes.
    gfx::Matrix unturned = gfx::MatrixTranslation(world.m[3][0], world.m[3][1], world.m[3][2]);
    ExpectMatrixNear(effect->computeRenderMatrix(false, false, 0, 0, true),
                     gfx::MatrixMultiply(unturned, viewProjection));
    // Ignore-camera: world x projection.
    effect->setIgnoreCamera(1);
    ExpectMatrixNear(effect->computeRenderMatrix(false, false, 0, 0, false),
                     gfx::MatrixMultiply(world, camera.projection));
    effect->setIgnoreCamera(0);
    // The second camera, pointed at the area first; the owner's height taken off.
    gfx::Matrix lowered = world;
    // The world height of 12 drops to 4, the child's height above its owner.
    lowered.m[3][1] -= 8.0f;
    ExpectMatrixNear(effect->computeRenderMatrix(false, true, 3, 7, false),
                     product({lowered, secondCamera.view, secondCamera.projection}));
    // The two numbers passed to computeRenderMatrix reach the second camera as the area to point
    // at.
    EXPECT_EQ(secondCamera.pointedAt, (std::vector<float>{3, 7}));
    owner->Release();
}

TEST_F(EffectTest, WorldViewMatricesAndPlacement) {
    camera.view = gfx::MatrixTranslation(0, 0, 10);
    TestEffect node;
    node.setLocalPosition(1, 2, 3);
    // The camera's view adds 10 to z, so (1, 2, 3) becomes (1, 2, 13). With the camera ignored,
    // the world position comes out as it is.
    ExpectVecNear(gfx::Vec3TransformCoord({0, 0, 0}, node.getWorldViewMatrix()), {1, 2, 13});
    node.setIgnoreCamera(1);
    ExpectVecNear(gfx::Vec3TransformCoord({0, 0, 0}, node.getWorldViewMatrix()), {1, 2, 3});

    // The script's orientation: up (0, 1, 0) and forward (0, 0, 1) give side (1, 0, 0).
    node.orient(0, 1, 0, 0, 0, 1);
    EXPECT_EQ(node.localMatrix.m[0][0], 1.0f);
    EXPECT_EQ(node.localMatrix.m[0][1], 0.0f);
    EXPECT_EQ(node.localMatrix.m[1][1], 1.0f);
    EXPECT_EQ(node.localMatrix.m[2][2], 1.0f);
    // Nothing is normalised.
    node.setLocalOrientation({0, 0, 2}, {0, 3, 0});
    // Here the forward vector comes first and the up vector second, the reverse of orient. The
    // side is their cross product: (0, 3, 0) x (0, 0, 2) gives (6, 0, 0).
    EXPECT_EQ(node.localMatrix.m[0][0], 6.0f);
    // setLocalAxes normalises the side and gives the upright up back.
    gfx::Vec3 up{0, 1, 1};
    // The up vector is also an output. (0, 1, 1) x (0, 0, 1) gives the side (1, 0, 0), and forward
    // x side then gives the upright (0, 1, 0).
    node.setLocalAxes({0, 0, 1}, up);
    ExpectVecNear(up, {0, 1, 0});
    EXPECT_NEAR(node.localMatrix.m[0][0], 1.0f, 1e-6f);

    // Script positions go through the world.
    node.moveTo(4, 5, 6);
    ExpectVecNear(node.getLocalPosition(), {4, 5, 6});
    // A single entry: setLocalPosition and the orientation setters above moved the node without
    // telling the world, while moveTo makes it reinsert the node.
    EXPECT_EQ(view.calls, (std::vector<std::string>{"reinsert"}));
    TestEffect* child = AddChild(node);
    view.calls.clear();
    child->moveTo(1, 0, 0);
    EXPECT_TRUE(view.calls.empty()) << "an owned node is carried by its owner";

    TestEffect other;
    other.setLocalPosition(4, 5, 16);
    node.setLocalMatrix(gfx::MatrixMultiply(gfx::MatrixRotationY(static_cast<float>(M_PI / 2)),
                                            gfx::MatrixTranslation(4, 5, 6)));
    // The other node is 10 further along world z. After a quarter turn about Y this node's x axis
    // points along world -z, so the offset reads as -10 on local x.
    ExpectVecNear(node.getObjectPositionInLocalSpace(&other), {-10, 0, 0});

    const gfx::Vec3 angles = matrixToAngles(gfx::MatrixRotationY(0.3f));
    // The angles are in radians, with the turn about X in x and the turn about Y in y.
    EXPECT_NEAR(angles.x, 0.0f, 1e-6f);
    EXPECT_NEAR(angles.y, 0.3f, 1e-6f);
    EXPECT_EQ(angles.z, 0.0f);
    EXPECT_NEAR(matrixToAngles(gfx::MatrixRotationX(0.4f)).x, 0.4f, 1e-6f);
}

TEST_F(EffectTest, ScaleBoxSizeAndVisibilityBits) {
    TestEffect node;
    node.setScale(1, 2, 6);
    // The single scale is the mean of the three: (1 + 2 + 6) / 3 = 3.
    EXPECT_FLOAT_EQ(node.getScale(), 3.0f);
    node.localBox->setBox({-3, -4, 0}, {3, 4, 0});
    // The size is half the box's diagonal: from the centre to the corner (3, 4, 0) is 5.
    EXPECT_FLOAT_EQ(node.getBBoxSize(), 5.0f);
    enTransform plain;
    // A bare transform without a box answers 0 instead of failing.
    EXPECT_EQ(plain.getBBoxSize(), 0.0f);

    struct Case {
        int32_t a, b, bits;
    };
    // The results are a's low byte joined with b's low byte shifted left by one. So 0x1FF gives
    // 0xFF, and 0x180 is cut to 0x80 and shifted to 0x100.
    const Case cases[] = {{0, 0, 0}, {1, 0, 1}, {0, 1, 2}, {1, 1, 3}, {0x1FF, 0, 0xFF}, {0, 0x180, 0x100}};
    for (const Case& c : cases) {
        node.setVisibility(c.a, c.b);
        EXPECT_EQ(node.visibility, c.bits) << c.a << "," << c.b;
    }
}

TEST_F(EffectTest, TheAnimationQueue) {
    TestEffect node;
    node.addAnimationToQueue(3, 2);
    EXPECT_EQ(node.getCurrentAnimation(), 3) << "nothing was current: it starts at once";
    EXPECT_EQ(node.repeatCount, 2);
    node.addAnimationToQueue(4, 1);
    node.addAnimationToQueue(5, 7);
    // Animation 3 went straight to being current, so 4 and 5 alone are waiting.
    EXPECT_EQ(node.animationQueue.size(), 2u);
    node.nextAnimation();  // repeats left: nothing changes
    EXPECT_EQ(node.getCurrentAnimation(), 3);
    node.setCurrentAnimationRepeatCount(0);
    // With no repeats left, the next entry starts and brings its own repeat count.
    node.nextAnimation();
    EXPECT_EQ(node.getCurrentAnimation(), 4);
    EXPECT_EQ(node.repeatCount, 1);
    node.repeatCount = 0;
    node.nextAnimation();
    EXPECT_EQ(node.getCurrentAnimation(), 5);
    node.repeatCount = 0;
    node.nextAnimation();
    // With the repeats used up and the queue empty, the node falls back to animation 0 with a very
    // large repeat count.
    EXPECT_EQ(node.getCurrentAnimation(), 0);
    EXPECT_EQ(node.repeatCount, 0xFFFFFF);

    // With no animation current, a queued one is taken whatever the repeat count says.
    node.animationQueue.push_back({8, 4, 0.5f});
    node.repeatCount = 9;
    node.nextAnimation();
    EXPECT_EQ(node.getCurrentAnimation(), 8);
    // An entry's third value is the time at which the animation starts, so it need not begin at
    // zero.
    EXPECT_EQ(node.animationTime, 0.5f);

    // Animation 8 is current, so 9 waits in the queue. That and the time set below give the reset
    // something to clear.
    node.addAnimationToQueue(9, 1);
    node.animationTime = 2.0f;
    node.resetAnimations();
    EXPECT_TRUE(node.animationQueue.empty());
    EXPECT_EQ(node.getCurrentAnimation(), 0);
    EXPECT_EQ(node.animationTime, 0.0f);
    EXPECT_EQ(node.repeatCount, 0xFFFFFF) << "not the constructor's 0x0FFFFFFF";
}

TEST_F(EffectTest, PlacesVisibleAndUsageComeFromTheTemplates) {
    TestEffect node(31);
    EXPECT_FALSE(node.getIsPlacesVisible());
    // The answer is looked up at each call, so a change in the factory shows on a node that
    // already exists.
    factory.placesVisible[31] = true;
    EXPECT_TRUE(node.getIsPlacesVisible());
    // With no factory installed, the lookups must answer false or null rather than use a missing
    // pointer.
    SetSceneEffectsFactory(nullptr);
    EXPECT_FALSE(node.getIsPlacesVisible());
    EXPECT_EQ(node.findEffectOfFactoryClass(nullptr), nullptr);
    EXPECT_EQ(node.runInternalCommand(400, nullptr), nullptr);
}

TEST_F(EffectTest, TemplateRecordsCopyDeeplyAndStartWithTheDefaultTemplate) {
    enEffectsCreationParameters record;
    EXPECT_EQ(record.Material, 1);
    EXPECT_EQ(record.ClassID, 5);
    EXPECT_EQ(record.ActivityType, 3);
    EXPECT_EQ(record.LifeLimit, 1e10f);
    EXPECT_EQ(record.capacity, 1.0f);
    EXPECT_EQ(record.MaterialColors.emissive, (gfx::ColorValue{1, 1, 1, 1}));
    EXPECT_EQ(record.MaterialColors.diffuse, (gfx::ColorValue{0, 0, 0, 1}));
    EXPECT_EQ(record.trajectory[2], 19);
    EXPECT_EQ(record.PS->PSDescription.EmitterLifeTime, 10000.0f);
    EXPECT_EQ(record.PS->PSDescription.ParticleTypesNumber, 1);
    // Slot 9 lies beyond the single type in use, so this shows that unused slots start with the
    // defaults too.
    const enParticleTypeParams& type = record.PS->PSDescription.ParticleTypesParams[9];
    EXPECT_EQ(type.TextureName, "smoke.dds");
    EXPECT_EQ(type.Material, 7);
    EXPECT_EQ(type.BaseLifeTimeVariance, 0.2f);
    EXPECT_EQ(type.BaseDirection, (gfx::Vec3{0, 1, 1}));
    EXPECT_EQ(type.SizeOverTime.keys[1], (enTimedBehaviorKey{1, 1}));
    EXPECT_EQ(type.SizeOverTime.keys[2], (enTimedBehaviorKey{0, 0}));
    EXPECT_EQ(type.GravityAccelerationOverTime.keys[1], (enTimedBehaviorKey{1, 0}));
    EXPECT_EQ(record.OrientedSprite.BindAxis, (gfx::Vec3{0, -1, 0}));
    EXPECT_EQ(record.OrientedSprite.IsAxisInLocalSpace, 1);
    EXPECT_EQ(record.lightCurves[0].keys[1].value, 100.0f);
    EXPECT_EQ(record.lightCurves[3].keys[0].value, 1.0f);
    EXPECT_EQ(record.lightCurves[2].duration, 1000000.0f);

    // Kept on the heap so that it can be destroyed before the copy is read.
    auto source = std::make_unique<enEffectsCreationParameters>();
    source->FileName = std::string(300, 'f');
    // Slot 6 is beyond the three types set below, so the copy must carry slots that are not in
    // use.
    source->PS->PSDescription.ParticleTypesParams[6].TextureName = std::string(100, 't');
    source->PS->PSDescription.ParticleTypesNumber = 3;
    source->childEffects.push_back({12, {}});
    source->childEffects.back().parameters.setRadius(4.0f);
    enInterpolator curve;
    curve.addKey(0, 1);
    curve.addKey(1, 2);
    source->addInterpolator(curve, 5);
    curve.addKey(2, 3);  // the entry is a copy
    enEffectsCreationParameters copy;
    copy = *source;
    // If the copy shared any storage with the source, the checks below would read freed memory.
    source.reset();
    EXPECT_EQ(copy.FileName.size(), 300u);
    EXPECT_EQ(copy.PS->PSDescription.ParticleTypesParams[6].TextureName, std::string(100, 't'));
    ASSERT_EQ(copy.childEffects.size(), 1u);
    EXPECT_EQ(copy.childEffects[0].parameters.radius(), 4.0f);
    ASSERT_EQ(copy.interpolators.size(), 1u);
    // Two keys, not three: the third was added to the local curve after the record had taken its
    // copy.
    EXPECT_EQ(copy.interpolators[0].interpolator.keyCount, 2);
    EXPECT_EQ(copy.interpolators[0].field, 5);
    // Going through a reference makes this a self-assignment that the compiler does not warn
    // about. An assignment that emptied its own list before copying would lose the interpolator
    // here.
    const enEffectsCreationParameters& same = copy;
    copy = same;
    EXPECT_EQ(copy.interpolators.size(), 1u);
    copy.clearInterpolators();
    EXPECT_TRUE(copy.interpolators.empty());
}

}  // namespace
