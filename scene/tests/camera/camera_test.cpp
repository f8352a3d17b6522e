// The camera: its clamps and floors over a test map, steering, the pixel ray against the
// projection, centring, the side planes, shaking and the patch camera's framing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/base/random.h"
#include "scene/camera/camera.h"
#include "scene/camera/camera_links.h"
#include "scene/tests/terrain/terrain_test_support.h"

namespace {

using namespace terraintest;
using scenetest::ExpectVecNear;
namespace gfx = plat::gfx;

// 48 x 32 hexes (2976 x 1120 units) over a flat field at ground height 20, water far below.
class CameraTest : public TerrainTest {
protected:
    // The field holds one sample, stored less kHeightOffset so that the ground reads 20
    // everywhere. The floor for a placement is therefore 20 + 70 = 90 in the tests below. The map
    // is linked before the first placement because the clamps read it.
    CameraTest() {
        MakeMap(map, 48, 32, 4, -500.0f, FieldBlob(1, 1, {20.0f - enMap::kHeightOffset}));
        SetCameraMap(&map);
        SetCameraShakeDisabled(0);
        camera = new enCamera();
        camera->setViewport({0, 0, 1024, 768, 0, 1}, enCamera::kFieldOfView, 9.9f, 10000.0f);
        camera->setLocalPosition(500.0f, 300.0f, -400.0f);
    }
    // The map is a member and dies after this body, so the link to it has to be cleared here. The
    // strip angle and the shake switch are global too and would otherwise carry over into the next
    // test.
    ~CameraTest() override {
        camera->Release();
        SetCameraMap(nullptr);
        SetCameraShakeDisabled(-1);
        SetCameraStripAngle(0.0f);
    }
    // These read back what the camera stored after its clamps, not what was asked for.
    // matrixToAngles gives pitch in x and yaw in y.
    gfx::Vec3 position() { return camera->getLocalPosition(); }
    float pitch() { return matrixToAngles(camera->localMatrix).x; }
    float yaw() { return matrixToAngles(camera->localMatrix).y; }

    enMap map;
    // Made with new and given up through Release in the destructor, never deleted directly.
    enCamera* camera = nullptr;
};

TEST_F(CameraTest, ConstructionSetsItsDefaultsAndAPerspectiveOfTheViewport) {
    auto* fresh = new enCamera();
    EXPECT_EQ(fresh->typeCode, kClassCamera);
    EXPECT_EQ(fresh->scriptSet, 25);
    EXPECT_EQ(fresh->moveType, 4);
    EXPECT_FLOAT_EQ(fresh->maxPitch, 1.3f);
    EXPECT_FLOAT_EQ(fresh->minPitch, 0.0f);
    EXPECT_FLOAT_EQ(fresh->minHeightAboveGround, 70.0f);
    EXPECT_FLOAT_EQ(fresh->maxHeight, 500.0f);
    EXPECT_EQ(fresh->viewport.width, 1024u);
    EXPECT_EQ(fresh->viewport.height, 768u);
    fresh->Release();

    // Left-handed field-of-view perspective: y scale cot(fov / 2), x scale over the aspect.
    const gfx::Matrix& p = camera->projection;
    const float yScale = 1.0f / std::tan(enCamera::kFieldOfView / 2);
    EXPECT_NEAR(p.m[1][1], yScale, 1e-5f);
    EXPECT_NEAR(p.m[0][0], yScale * 768.0f / 1024.0f, 1e-5f);
    // These two terms carry the near plane to depth 0 and the far plane to 1: at z = 9.9 they
    // cancel, and at z = 10000 their sum is 10000, which the divide by w = z turns into 1.
    EXPECT_NEAR(p.m[2][2], 10000.0f / (10000.0f - 9.9f), 1e-5f);
    EXPECT_FLOAT_EQ(p.m[2][3], 1.0f);
    EXPECT_NEAR(p.m[3][2], -9.9f * 10000.0f / (10000.0f - 9.9f), 1e-3f);
    EXPECT_FLOAT_EQ(p.m[3][3], 0.0f);

    // The panorama's strips: aspect = strip angle / fov.
    SetCameraStripAngle(0.1f);
    // The strip angle replaces the viewport's 1024:768 in the aspect: 0.1 / fov divides the y
    // scale, so the x scale becomes yScale * fov / 0.1. The angle passed as second argument does
    // not enter the expected value.
    camera->setProjection({0, 0, 1024, 768, 0, 1}, 0.17453292f, enCamera::kFieldOfView, 9.9f, 10000.0f);
    EXPECT_NEAR(camera->projection.m[0][0], yScale * enCamera::kFieldOfView / 0.1f, 1e-3f);
}

struct ClampCase {
    const char* what;
    gfx::Vec3 request;
    gfx::Vec3 expected;
};

// The map covers x from 0 to w and z from 0 down to -d, and the camera may go 300 units past each
// side. That is why north stops at z = +300 and south at -d - 300. Height is held between the
// floor of 90 and a ceiling of 5000.
TEST_F(CameraTest, PlacementIsClampedToTheMapsSurroundingsAndHeldOverTheGround) {
    const float w = map.getWorldWidth(), d = map.getWorldDepth();
    const ClampCase cases[] = {
        {"inside", {600, 250, -500}, {600, 250, -500}},
        {"west", {-1000, 250, -500}, {-300, 250, -500}},
        {"east", {w + 1000, 250, -500}, {w + 300, 250, -500}},
        {"north", {600, 250, 1000}, {600, 250, 300}},
        {"south", {600, 250, -d - 1000}, {600, 250, -d - 300}},
        {"too high", {600, 8000, -500}, {600, 5000, -500}},
        {"below the floor", {600, 0, -500}, {600, 90, -500}},
        {"on the floor", {600, 90, -500}, {600, 90, -500}},
    };
    for (const ClampCase& c : cases) {
        // Every case starts from the same spot inside the map, since the floor depends on where
        // the camera stood before the move.
        camera->setLocalPosition(500.0f, 300.0f, -400.0f);
        camera->setLocalPositionVector(c.request);
        SCOPED_TRACE(c.what);
        ExpectVecNear(position(), c.expected, 1e-3f);
        // The view matrix follows every placement.
        ExpectVecNear(gfx::Vec3TransformCoord(c.expected, camera->view), {0, 0, 0}, 1e-2f);
    }
}

TEST_F(CameraTest, TheFloorIsTakenWhereTheCameraStoodBeforeTheMove) {
    // Ground 20 in the west half, 60 in the east.
    map.heightField->load(FieldBlob(2, 1, {19.8f, 59.8f}).data(), FieldBlob(2, 1, {19.8f, 59.8f}).size());
    camera->setLocalPosition(0.0f, 300.0f, -400.0f);
    // The camera jumps from the west edge to the east edge at height 0. The floor comes from the
    // west, 20 + 70 = 90, although the ground it lands over would ask for 60 + 70 = 130. Only the
    // second, identical call measures from the east.
    camera->setLocalPosition(map.getWorldWidth(), 0.0f, -400.0f);
    EXPECT_NEAR(position().y, 90.0f, 1e-3f);
    // Standing in the east now, the floor is the east's.
    camera->setLocalPosition(map.getWorldWidth(), 0.0f, -400.0f);
    EXPECT_NEAR(position().y, 130.0f, 1e-3f);
}

TEST_F(CameraTest, WithoutAMapOnlyTheHeightLimitsHold) {
    SetCameraMap(nullptr);
    // With no map there are no sides to clamp to and no ground to stand over, so x and z pass
    // unchanged and height 0 is raised to the fixed lower limit of 10.
    camera->setLocalPosition(-5000.0f, 0.0f, 9000.0f);
    ExpectVecNear(position(), {-5000.0f, 10.0f, 9000.0f});
    // A whole matrix is refused without a map; the view stays that of the old one.
    gfx::Matrix m = gfx::MatrixRotationYawPitchRoll(1.0f, 0.5f, 0.0f);
    camera->setLocalMatrix(m);
    ExpectVecNear(position(), {-5000.0f, 10.0f, 9000.0f});
    EXPECT_NEAR(yaw(), 0.0f, 1e-6f);
}

TEST_F(CameraTest, TheFloorsAreSeventyForAPlacementAndAHundredForAMatrix) {
    camera->setLocalPosition(600.0f, 0.0f, -500.0f);
    EXPECT_NEAR(position().y, 90.0f, 1e-3f);
    gfx::Matrix m = gfx::MatrixRotationYawPitchRoll(0.3f, 0.6f, 0.0f);
    m.m[3][0] = 700.0f;
    m.m[3][1] = 50.0f;
    m.m[3][2] = -600.0f;
    // The requested height of 50 is below 20 + 100, so the matrix is stored at 120 with its x and
    // z kept.
    camera->setLocalMatrix(m);
    ExpectVecNear(position(), {700.0f, 120.0f, -600.0f}, 1e-3f);
    // Turning near the ground therefore lifts the camera.
    camera->setLocalPosition(700.0f, 95.0f, -600.0f);
    camera->turnYaw(0.1f);
    EXPECT_NEAR(position().y, 120.0f, 1e-3f);
}

struct PitchCase {
    float amount;
    int32_t steps;
    float expected;
};

// A turn is speed * amount * steps / 4. For pitch, 0.5 over 2 steps gives pi / 4, about 0.785,
// while 1.0 over 100 steps would give about 78.5 and stops at the default maximum of 1.3. The
// minimum is 0, so the camera cannot look above the horizon.
TEST_F(CameraTest, PitchStepsStopAtTheLimitsAndYawStepsKeepRollAtZero) {
    // pitch speed pi, a quarter per unit of input.
    const PitchCase cases[] = {{0.1f, 1, 0.1f * 3.1415927f * 0.25f},
                               {1.0f, 100, 1.3f},
                               {-1.0f, 100, 0.0f},
                               {0.5f, 2, 0.25f * 3.1415927f}};
    for (const PitchCase& c : cases) {
        // A plain translation puts pitch back to 0, so each case measures its own turn only.
        camera->setLocalMatrix(gfx::MatrixTranslation(500.0f, 300.0f, -400.0f));
        camera->rotatePitch(c.amount, c.steps);
        EXPECT_NEAR(pitch(), c.expected, 1e-5f) << c.amount << " x " << c.steps;
    }
    // A matrix with roll loses it on the next turn; yaw speed is 2 pi, a quarter per unit.
    gfx::Matrix rolled = gfx::MatrixRotationYawPitchRoll(0.2f, 0.4f, 0.7f);
    rolled.m[3][0] = 500.0f;
    rolled.m[3][1] = 300.0f;
    rolled.m[3][2] = -400.0f;
    camera->setLocalMatrix(rolled);
    // Yaw grows by 2 pi * 0.1 * 2 / 4, about 0.314. The expected matrix is rebuilt from the old
    // yaw plus that, the old pitch and a roll of zero, at the same position.
    camera->rotateYaw(0.1f, 2);
    const gfx::Vec3 angles = matrixToAngles(rolled);
    const gfx::Matrix expected = [&angles] {
        gfx::Matrix m = gfx::MatrixRotationYawPitchRoll(angles.y + 6.2831855f * 0.1f * 2 * 0.25f, angles.x, 0.0f);
        m.m[3][0] = 500.0f;
        m.m[3][1] = 300.0f;
        m.m[3][2] = -400.0f;
        return m;
    }();
    scenetest::ExpectMatrixNear(camera->localMatrix, expected);
    EXPECT_NEAR(camera->localMatrix.m[0][1], 0.0f, 1e-6f);  // the side stays level
}

TEST_F(CameraTest, MovesFollowTheFlatForwardAndSideAndHeightStopsAtTheMaximum) {
    gfx::Matrix m = gfx::MatrixRotationYawPitchRoll(3.1415927f / 2, 0.8f, 0.0f);  // facing +x, looking down
    m.m[3][0] = 500.0f;
    m.m[3][1] = 300.0f;
    m.m[3][2] = -400.0f;
    camera->setLocalMatrix(m);
    // Pitch does not slow the move or lower the camera: 3 steps of 10 add the full 30 to x and the
    // height stays 300. Facing +x, the right-hand side is -z, so 2 steps of 5 take z from -400 to
    // -410.
    camera->moveForward(10.0f, 3);
    ExpectVecNear(position(), {530.0f, 300.0f, -400.0f}, 1e-3f);
    camera->moveSideways(5.0f, 2);
    ExpectVecNear(position(), {530.0f, 300.0f, -410.0f}, 1e-3f);

    struct HeightCase {
        float start, amount;
        int32_t steps;
        float expected;
    } cases[] = {{300, 0.1f, 1, 350}, {300, 1.0f, 1, 500}, {300, 10.0f, 1, 500}, {300, -10.0f, 1, 90}};
    for (const HeightCase& c : cases) {
        camera->setLocalPosition(530.0f, c.start, -410.0f);
        camera->changeHeight(c.amount, c.steps);
        EXPECT_NEAR(position().y, c.expected, 1e-3f) << c.amount;
    }
    // The placement alone reaches higher than climbing does.
    camera->setLocalPosition(530.0f, 4000.0f, -410.0f);
    EXPECT_NEAR(position().y, 4000.0f, 1e-3f);
}

TEST_F(CameraTest, TheRayThroughAPixelProjectsBackOntoThatPixel) {
    // ProjectToScreen takes no camera, so this one has to be registered as the scene's main camera
    // before the two projections can be compared.
    SetSceneCameras(camera, nullptr);
    gfx::Matrix m = gfx::MatrixRotationYawPitchRoll(0.7f, 0.9f, 0.0f);
    m.m[3][0] = 800.0f;
    m.m[3][1] = 350.0f;
    m.m[3][2] = -300.0f;
    camera->setLocalMatrix(m);
    camera->setLocalPosition(800.0f, 350.0f, -300.0f);
    const int32_t pixels[][2] = {{512, 384}, {0, 0}, {1023, 767}, {100, 700}, {900, 50}};
    const gfx::Vec3 eye = camera->getWorldPosition();
    for (const auto& px : pixels) {
        gfx::Vec3 ray;
        camera->getScreenRay(&ray, px[0], px[1]);
        EXPECT_NEAR(gfx::Vec3Length(ray), 1.0f, 1e-5f);
        // One point near the eye and one far along the same ray must land on the same pixel. Both
        // lie between the near and far planes, so their depth stays strictly between 0 and 1.
        for (float distance : {50.0f, 900.0f}) {
            gfx::Vec3 screen, mine;
            ProjectToScreen(&screen, eye + ray * distance);
            camera->projectToScreen(&mine, eye + ray * distance);
            EXPECT_NEAR(screen.x, static_cast<float>(px[0]), 0.05f);
            EXPECT_NEAR(screen.y, static_cast<float>(px[1]), 0.05f);
            EXPECT_NEAR(mine.x, screen.x, 1e-3f);
            EXPECT_GT(screen.z, 0.0f);
            EXPECT_LT(screen.z, 1.0f);
        }
    }
}

TEST_F(CameraTest, CentringKeepsTheHeightAndAHorizontalCentreRayAnswersTheCameraItself) {
    gfx::Matrix m = gfx::MatrixRotationYawPitchRoll(0.4f, 0.8f, 0.0f);
    m.m[3][0] = 800.0f;
    m.m[3][1] = 350.0f;
    m.m[3][2] = -300.0f;
    camera->setLocalMatrix(m);
    const gfx::Vec3 target{1200.0f, 20.0f, -700.0f};
    gfx::Vec3 centre;
    // The answer is the spot at the camera's own height from which the target sits in mid-screen.
    // Here the target is 330 below and the pitch 0.8, so the camera stands 330 / tan(0.8), about
    // 320 units, back along its yaw: near x = 1075, z = -995.
    camera->getCenterPointAtHeight(&centre, target);
    EXPECT_NEAR(centre.y, 350.0f, 1e-3f);
    camera->setLocalPosition(centre.x, centre.y, centre.z);
    gfx::Vec3 screen;
    camera->projectToScreen(&screen, target);
    EXPECT_NEAR(screen.x, 512.0f, 0.05f);
    EXPECT_NEAR(screen.y, 384.0f, 0.05f);

    // A level centre ray never comes down to the target's height, so there is no such spot to
    // find. The camera's own position is the answer, which keeps infinities out of the placement
    // that may follow.
    camera->setLocalMatrix(gfx::MatrixTranslation(800.0f, 350.0f, -300.0f));  // pitch 0
    camera->getCenterPointAtHeight(&centre, target);
    ExpectVecNear(centre, {800.0f, 350.0f, -300.0f});
    EXPECT_TRUE(std::isfinite(centre.x));
}

TEST_F(CameraTest, SidePlanesPointOutOfTheViewVolume) {
    gfx::Matrix m = gfx::MatrixRotationYawPitchRoll(0.3f, 0.7f, 0.0f);
    m.m[3][0] = 800.0f;
    m.m[3][1] = 350.0f;
    m.m[3][2] = -300.0f;
    camera->setLocalMatrix(m);
    camera->update(0.0f);
    gfx::Plane planes[4];
    camera->sidePlanes(planes);
    const gfx::Vec3 eye = camera->getWorldPosition();
    gfx::Vec3 centre, left, right, top, bottom;
    camera->getScreenRay(&centre, 512, 384);
    // A point inside the view is on the negative side of all four planes. The normals have unit
    // length, so the plane values are distances in world units.
    for (const gfx::Plane& p : planes) {
        EXPECT_LT(gfx::PlaneDotCoord(p, eye + centre * 500.0f), 0.0f);
        EXPECT_NEAR(p.a * p.a + p.b * p.b + p.c * p.c, 1.0f, 1e-4f);
    }
    // Just outside each edge (left, right, top, bottom) lies on the outer side of its own plane.
    camera->getScreenRay(&left, -40, 384);
    camera->getScreenRay(&right, 1064, 384);
    camera->getScreenRay(&top, 512, -40);
    camera->getScreenRay(&bottom, 512, 808);
    const gfx::Vec3 outside[4] = {left, right, top, bottom};
    // Each ray passes 40 pixels beyond the middle of one edge, so its point must be outside that
    // plane and inside the other three. This fixes the order left, right, top, bottom: two swapped
    // planes would fail.
    for (int i = 0; i < 4; ++i) {
        EXPECT_GT(gfx::PlaneDotCoord(planes[i], eye + outside[i] * 500.0f), 0.0f) << i;
        for (int j = 0; j < 4; ++j) {
            if (j != i) {
                EXPECT_LT(gfx::PlaneDotCoord(planes[j], eye + outside[i] * 500.0f), 0.0f) << i << j;
            }
        }
    }
    // The stored corner rays are unit rays.
    for (const gfx::Vec3& r : camera->cornerRays) EXPECT_NEAR(gfx::Vec3Length(r), 1.0f, 1e-5f);
}

TEST_F(CameraTest, AShakeMovesWithinItsFadingAmplitudeAndLeavesItsLastOffset) {
    XSrand(7);
    camera->setLocalPosition(600.0f, 300.0f, -500.0f);
    camera->shake(1.0f, 10.0f);
    EXPECT_FLOAT_EQ(camera->shakeTimeLeft, 1.0f);
    float bound = 10.0f;
    for (int i = 0; i < 4; ++i) {
        camera->update(0.2f);
        // The bound shrinks with the time left over the whole duration: after the first step 0.8 s
        // remain and it is 8 units, after the fourth about 0.2 s and 2 units.
        bound = 10.0f * camera->shakeTimeLeft / 1.0f;
        // The offset is measured from the spot where the shake began. It matches the last offset
        // alone because each step takes the previous one out before adding its own; otherwise the
        // camera would drift.
        const gfx::Vec3 offset = position() - gfx::Vec3{600.0f, 300.0f, -500.0f};
        ExpectVecNear(offset, camera->lastShakeOffset, 1e-3f);
        for (float c : {offset.x, offset.y, offset.z}) EXPECT_LE(std::fabs(c), bound + 1e-4f);
    }
    const gfx::Vec3 kept = camera->lastShakeOffset;
    camera->update(0.5f);  // the shake runs out: the last offset stays in the position
    EXPECT_LE(camera->shakeTimeLeft, 0.0f);
    ExpectVecNear(position(), gfx::Vec3{600.0f, 300.0f, -500.0f} + kept, 1e-3f);
    // The next shake's first step takes it out again before adding its own.
    camera->shake(1.0f, 0.0f);
    camera->update(0.1f);
    ExpectVecNear(position(), {600.0f, 300.0f, -500.0f}, 1e-3f);

    // This runs out the remaining 0.9 s, so the check of the time left below can only fail if the
    // disabled call starts a shake.
    camera->update(1.0f);

    // Disabled, or with no time: nothing starts.
    SetCameraShakeDisabled(1);
    camera->shake(2.0f, 5.0f);
    EXPECT_LE(camera->shakeTimeLeft, 0.0f);
    EXPECT_FLOAT_EQ(camera->shakeAmplitude, 0.0f);
    SetCameraShakeDisabled(0);
    camera->shake(0.0f, 5.0f);
    camera->update(0.1f);
    ExpectVecNear(position(), {600.0f, 300.0f, -500.0f}, 1e-3f);
}

TEST_F(CameraTest, ThePatchCameraTakesAnyPositionAndFramesAPatchExactly) {
    // The flag lifts the clamps. The same request from an ordinary camera over this map would end
    // at (-300, 90, 300).
    camera->patchCamera = true;
    camera->setLocalPosition(-5000.0f, 0.0f, 9000.0f);
    ExpectVecNear(position(), {-5000.0f, 0.0f, 9000.0f});

    camera->setLocalPosition(400.0f, 1000.0f, -200.0f);
    camera->frameMapPatches(1, 2, 1, 2);
    float rect[4];
    map.getPatchRect(1, 2, rect);
    // Looking straight down with +x to the right and +z up the screen.
    ExpectVecNear({camera->localMatrix.m[2][0], camera->localMatrix.m[2][1], camera->localMatrix.m[2][2]},
                  {0, -1, 0});
    const gfx::Matrix viewProjection = gfx::MatrixMultiply(camera->view, camera->projection);
    // The rectangle holds x and z of the upper left corner, then x and z of the lower right one.
    // The four corners go round the patch and must meet the corners of the clip square. Their
    // depth of 1 puts the ground at height 0 on the far plane.
    const gfx::Vec3 corners[4] = {{rect[0], 0, rect[1]}, {rect[2], 0, rect[1]}, {rect[2], 0, rect[3]}, {rect[0], 0, rect[3]}};
    const gfx::Vec3 expected[4] = {{-1, 1, 1}, {1, 1, 1}, {1, -1, 1}, {-1, -1, 1}};
    for (int i = 0; i < 4; ++i) ExpectVecNear(gfx::Vec3TransformCoord(corners[i], viewProjection), expected[i], 1e-3f);

    // The scene's patch-camera question points it the same way.
    camera->setLocalPosition(400.0f, 1000.0f, -200.0f);
    // These arguments name the same patch as before, so one corner, the lower right, is enough to
    // show that the framing agrees.
    camera->pointAtArea(1.0f, 2.0f);
    ExpectVecNear(gfx::Vec3TransformCoord(corners[2], gfx::MatrixMultiply(camera->view, camera->projection)),
                  expected[2], 1e-3f);
}

TEST_F(CameraTest, TheCameraStaysOutOfWorldsAndDrawsOnlyItsChildren) {
    EXPECT_EQ(camera->update(0.1f), 0u);
    // Even with the dead flag set, update still answers 0, and putting the camera back into a
    // world leaves the fixture's record of calls empty.
    camera->setDeadFlag(1);
    EXPECT_EQ(camera->update(0.1f), 0u);
    camera->reinsertIntoWorld();
    EXPECT_TRUE(view.calls.empty());
}

}  // namespace
