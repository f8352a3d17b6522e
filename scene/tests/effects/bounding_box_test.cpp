// The bounding box: corners, point codes, visibility, picks, containment and fitting.
#include <gtest/gtest.h>

#include "core/base/random.h"
#include "scene/effects/bounding_box.h"
#include "scene/tests/scene_test_support.h"

namespace {

using namespace scenetest;

class BoundingBoxTest : public SceneTest {
protected:
    // A box (-1, -2, -3)..(4, 5, 6) owned by an effect standing at (100, 0, 0).
    void SetUp() override {
        owner = new TestEffect();
        owner->setLocalPosition(100, 0, 0);
        box = owner->localBox;
        box->setBox({-1, -2, -3}, {4, 5, 6});
    }
    void TearDown() override { owner->Release(); }

    TestEffect* owner = nullptr;
    enBoundingBox* box = nullptr;
};

TEST_F(BoundingBoxTest, SetBoxKeepsTheCornersAndDerivesCentreAndRadius) {
    EXPECT_EQ(box->centre, (gfx::Vec3{1.5f, 1.5f, 1.5f}));
    EXPECT_FLOAT_EQ(box->radius, gfx::Vec3Length({2.5f, 3.5f, 4.5f}));
    EXPECT_FLOAT_EQ(box->getMaxCornerDistance(), gfx::Vec3Length({4, 5, 6}));
    // A minimum above the maximum stays as given, and nothing is inside on that axis.
    box->setBox({5, -1, -1}, {-5, 1, 1});
    EXPECT_EQ(box->minimum.x, 5.0f);
    for (float x : {-6.0f, -5.0f, 0.0f, 5.0f, 6.0f}) EXPECT_EQ(box->contains({100 + x, 0, 0}), 0) << x;
}

TEST_F(BoundingBoxTest, CornersTopFaceFirst) {
    const gfx::Vec3 expected[8] = {{4, 5, 6},  {4, 5, -3},  {-1, 5, -3},  {-1, 5, 6},
                                   {4, -2, 6}, {4, -2, -3}, {-1, -2, -3}, {-1, -2, 6}};
    for (int32_t i = 0; i < 8; ++i) {
        gfx::Vec3 corner;
        box->getCorner(&corner, i);
        EXPECT_EQ(corner, expected[i]) << i;
    }
    for (int32_t outside : {8, -1, 1000}) {
        gfx::Vec3 untouched{7, 7, 7};
        box->getCorner(&untouched, outside);
        EXPECT_EQ(untouched, (gfx::Vec3{7, 7, 7}));
    }
}

TEST_F(BoundingBoxTest, PointCodesGiveTheirPointsInTheBoxSpace) {
    const gfx::Vec3 keep{-7, -7, -7};
    struct Case {
        int32_t code;
        gfx::Vec3 point;
    };
    const Case cases[] = {
        {0, {0, 0, 0}},
        {1, {4, 5, 6}},
        {2, {4, 5, -3}},
        {3, {-1, 5, -3}},
        {4, {-1, 5, 6}},
        {5, {4, -2, 6}},
        {6, {4, -2, -3}},
        {7, {-1, -2, -3}},
        {8, {-1, -2, 6}},
        {9, {1.5f, 5, 1.5f}},
        {10, {1.5f, -2, 1.5f}},
        {11, {4, 1.5f, 1.5f}},
        {12, {-1, 1.5f, 1.5f}},
        {13, {1.5f, 1.5f, 6}},
        {14, {1.5f, 1.5f, -3}},
        {15, {1.5f, 1.5f, 1.5f}},
        {16, keep},
        {21, {-1, 0, -3}},
        {22, {4, 0, -3}},
        {23, {1.5f, 0, -3}},
        {24, {1.5f, 0, 6}},
        {26, keep},
        {27, keep},
        {-1, keep},
    };
    for (const Case& c : cases) {
        gfx::Vec3 out = keep;
        EXPECT_EQ(*box->getLocalPoint(&out, c.code, {}), c.point) << c.code;
    }
    // World points follow the owner.
    gfx::Vec3 out;
    EXPECT_EQ(*box->getWorldPoint(&out, 9, {}), (gfx::Vec3{101.5f, 5, 1.5f}));
    EXPECT_EQ(owner->ignoreCamera, 0) << "the owner's flag is given back";
}

TEST_F(BoundingBoxTest, RandomBottomPointsLieOnTheBottomRectangleAtHeightZero) {
    XSrand(11);
    for (int i = 0; i < 50; ++i) {
        gfx::Vec3 p;
        box->getLocalPoint(&p, 25, {});
        EXPECT_EQ(p.y, 0.0f);
        EXPECT_GE(p.x, -1.0f);
        EXPECT_LE(p.x, 4.0f);
        EXPECT_GE(p.z, -3.0f);
        EXPECT_LE(p.z, 6.0f);
    }
    // Three draws per point, x first.
    XSrand(3);
    const int rx = XRand(), ry = XRand(), rz = XRand();
    XSrand(3);
    gfx::Vec3 p;
    randomPointBetween(&p, {0, 10, 0}, {32767, 20, 32767});
    EXPECT_NEAR(p.x, static_cast<float>(rx), 0.01f);
    EXPECT_FLOAT_EQ(p.y, 10 + 10 * (ry / 32767.0f));
    EXPECT_NEAR(p.z, static_cast<float>(rz), 0.01f);
}

TEST_F(BoundingBoxTest, FaceCodesAimAtTheOwnerAndSurfaceCodesAskIt) {
    // From far out on -x, aimed at the owner's origin: the -x face.
    gfx::Vec3 out{9, 9, 9};
    box->getLocalPoint(&out, 17, {0, 0, 0});
    ExpectVecNear(out, {-1, 0, 0});
    // Aimed at the owner's centre position (its origin for a plain effect), from off the axis:
    // the -x face where that line crosses it, 99 of the 100 units along.
    box->getLocalPoint(&out, 18, {0, 1.5f, 1.5f});
    ExpectVecNear(out, {-1, 0.015f, 0.015f});
    // No surface on this owner: the aimed-at point itself, the origin in box space.
    out = {9, 9, 9};
    box->getLocalPoint(&out, 19, {50, 50, 50});
    ExpectVecNear(out, {0, 0, 0});
    // An owner that answers.
    owner->surface = [](const gfx::Vec3& from, const gfx::Vec3& to) { return (from + to) * 0.5f; };
    box->getLocalPoint(&out, 19, {110, 0, 0});
    ExpectVecNear(out, {5, 0, 0});
    EXPECT_EQ(box->pickSurface(&out, {110, 0, 0}, {90, 0, 0}), 1);
    ExpectVecNear(out, {100, 0, 0});
    enBoundingBox loose;
    EXPECT_EQ(loose.pickSurfaceLocal(&out, {0, 0, 0}, {1, 0, 0}), 0);
}

TEST_F(BoundingBoxTest, RaysReportTheNearestFaceTheyReach) {
    struct Case {
        const char* name;
        gfx::Vec3 from, to;
        int32_t hit;
        gfx::Vec3 local;
    };
    const Case cases[] = {
        {"along +x from outside -x", {90, 0, 0}, {91, 0, 0}, 1, {-1, 0, 0}},
        {"from inside leaves through +z", {100, 0, 0}, {100, 0, 1}, 1, {0, 0, 6}},
        {"downwards from above", {101, 50, 1}, {101, 40, 1}, 1, {1, 5, 1}},
        {"away from the box", {90, 0, 0}, {80, 0, 0}, 0, {}},
        {"passing beside", {90, 20, 0}, {91, 20, 0}, 0, {}},
        {"along an edge plane", {90, 5, 6}, {91, 5, 6}, 1, {-1, 5, 6}},
        {"no direction", {90, 0, 0}, {90, 0, 0}, 0, {}},
    };
    for (const Case& c : cases) {
        gfx::Vec3 out{7, 7, 7};
        EXPECT_EQ(box->intersectRayLocal(&out, c.from, c.to), c.hit) << c.name;
        if (c.hit) {
            ExpectVecNear(out, c.local);
            gfx::Vec3 world;
            box->intersectRay(&world, c.from, c.to);
            ExpectVecNear(world, c.local + gfx::Vec3{100, 0, 0});
        } else {
            EXPECT_EQ(out, (gfx::Vec3{7, 7, 7})) << c.name;
        }
    }
}

TEST_F(BoundingBoxTest, TheSphereProbe) {
    struct Case {
        gfx::Vec3 from, to;
        bool hit;
    };
    const gfx::Vec3 c{101.5f, 1.5f, 1.5f};
    const Case cases[] = {
        {{0, 1.5f, 1.5f}, {1, 1.5f, 1.5f}, true},       // straight at it
        {{200, 1.5f, 1.5f}, {300, 1.5f, 1.5f}, false},  // pointing away
        {c, {0, 0, 0}, true},                           // starting inside
        {{0, 100, 0}, {1, 100, 0}, false},              // passing far above
    };
    for (const Case& k : cases) EXPECT_EQ(box->intersectSphere(k.from, k.to), k.hit);
    // The zero box never hits, even from its own centre.
    enBoundingBox zero;
    zero.setBox({}, {});
    EXPECT_FALSE(zero.intersectSphere({0, 0, 0}, {1, 0, 0}));

    gfx::Vec3 hit;
    EXPECT_TRUE(owner->intersectsRay({0, 1.5f, 1.5f}, {1, 1.5f, 1.5f}, &hit));
    ExpectVecNear(hit, {99, 1.5f, 1.5f});
    EXPECT_FALSE(owner->intersectsRay({0, 100, 0}, {1, 100, 0}, &hit));
}

TEST_F(BoundingBoxTest, ContainmentIsStrictInThreeAxesAndInclusiveInXZ) {
    struct Case {
        gfx::Vec3 point;
        int32_t inside, insideXZ;
    };
    const Case cases[] = {
        {{101, 0, 0}, 1, 1},    {{99, 0, 0}, 0, 1},  {{104, 0, 0}, 0, 1},  // on the faces
        {{99, 5, 0}, 0, 1},     {{99, 50, 0}, 0, 1}, {{98.9f, 0, 0}, 0, 0},
        {{104.1f, 0, 0}, 0, 0}, {{100, 0, 6}, 0, 1}, {{100, 0, 6.5f}, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(box->contains(c.point), c.inside) << c.point.x << "," << c.point.y << "," << c.point.z;
        EXPECT_EQ(box->containsXZ(c.point), c.insideXZ) << c.point.x << "," << c.point.y << "," << c.point.z;
    }
    // Turned half way round, the world minimum exceeds the maximum: nothing passes in x and z.
    owner->setLocalMatrix(
        gfx::MatrixMultiply(gfx::MatrixRotationY(3.14159265f), gfx::MatrixTranslation(100, 0, 0)));
    EXPECT_EQ(box->containsXZ({100, 0, 0}), 0);
}

TEST_F(BoundingBoxTest, BothVisibilityTestsAgainstTheCurrentCamerasPlanes) {
    // A volume with side planes at x = 0 and x = 200 (normals out), y and z open.
    FakeCamera current;
    current.planes[0] = {-1, 0, 0, 0};
    current.planes[1] = {1, 0, 0, -200};
    current.planes[2] = {0, 0, 0, -1};
    current.planes[3] = {0, 0, 0, -1};
    SetCurrentSceneCamera(&current);
    struct Case {
        float x;
        bool sphere, corners;
    };
    // Box from x - 1 to x + 4; its bounding sphere reaches about 6.4 from x + 1.5.
    const Case cases[] = {{100, true, true},  {-3, true, true},   {-4.5f, true, false}, {-8, false, false},
                          {201, true, false}, {203, true, false}, {208, false, false}};
    for (const Case& c : cases) {
        owner->setLocalPosition(c.x, 0, 0);
        EXPECT_EQ(box->isVisible(false), c.sphere) << c.x;
        EXPECT_EQ(box->isVisible(true), c.corners) << c.x;
        owner->aggregateBox->setBox(box->minimum, box->maximum);
        owner->aggregateBox->setOwnerLink(owner);
        owner->updateVisibility();
        EXPECT_EQ(owner->visible, c.sphere ? 1 : 0);
    }
    SetCurrentSceneCamera(nullptr);
}

TEST_F(BoundingBoxTest, ViewPointsAndTheScreenPlacement) {
    camera.view = gfx::MatrixTranslation(0, 0, 50);
    gfx::Vec3 out;
    EXPECT_EQ(*box->getViewPoint(&out, 15, {}), (gfx::Vec3{101.5f, 1.5f, 51.5f}));
    // An orthographic camera 200 x 100 around the origin, 1000 x 500 pixels.
    camera.view = gfx::MatrixTranslation(-100, 0, 0);
    camera.projection = gfx::MatrixOrthoLH(200, 100, 0, 100);
    camera.width = 1000;
    camera.height = 500;
    box->getScreenPlacement(&out);
    // x: the corners at -1 and 4 → mean 1.5 → 500 + 1.5 x 5; top: y 5 → 250 - 5 x 5.
    EXPECT_NEAR(out.x, 507.5f, 1e-3f);
    EXPECT_NEAR(out.y, 225.0f, 1e-3f);
    EXPECT_NEAR(out.z, 0.015f, 1e-4f);
}

TEST_F(BoundingBoxTest, FittingGrowingAndFittingTwo) {
    enBoundingBox world;
    world.fitWorldCorners(*box);
    EXPECT_EQ(world.minimum, (gfx::Vec3{99, -2, -3}));
    EXPECT_EQ(world.maximum, (gfx::Vec3{104, 5, 6}));
    // The old contents play no part; a small box gives its corner 0 alone.
    enBoundingBox point;
    point.setBox({0.01f, 0, 0}, {0.02f, 0, 0});
    world.fitWorldCorners(point);
    EXPECT_EQ(world.minimum, (gfx::Vec3{0.02f, 0, 0}));
    EXPECT_EQ(world.maximum, (gfx::Vec3{0.02f, 0, 0}));
    // The zero box fits to the other's world origin.
    enBoundingBox zero;
    zero.setBox({}, {});
    zero.setOwnerLink(owner);
    world.fitWorldCorners(zero);
    EXPECT_EQ(world.minimum, (gfx::Vec3{100, 0, 0}));
    EXPECT_EQ(world.radius, 0.0f);

    world.growByWorldCorners(*box);
    EXPECT_EQ(world.minimum, (gfx::Vec3{99, -2, -3}));
    EXPECT_EQ(world.maximum, (gfx::Vec3{104, 5, 6}));

    TestEffect other;
    other.setLocalPosition(-50, 10, 0);
    other.localBox->setBox({0, 0, 0}, {1, 1, 1});
    TestEffect holder;
    holder.setLocalPosition(0, 0, 10);
    holder.localBox->fitWorldCornersOfTwo(*box, *other.localBox);
    // In the holder's space: shifted by -10 in z.
    EXPECT_EQ(holder.localBox->minimum, (gfx::Vec3{-50, -2, -13}));
    EXPECT_EQ(holder.localBox->maximum, (gfx::Vec3{104, 11, -4}));
}

}  // namespace
