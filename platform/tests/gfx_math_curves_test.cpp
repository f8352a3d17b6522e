// Splines, planes and the off-centre perspective of the math layer: the values the scene's paths,
// picks and screenshot strips are built from.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/gfx/gfx_math.h"

namespace {

using namespace plat::gfx;

void ExpectVecNear(const Vec3& a, const Vec3& b, float tolerance = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(GfxMathCurves, CatmullRomPassesThroughItsInnerPointsAndFollowsALine) {
    const Vec3 p0{-1, 5, 0}, p1{0, 0, 0}, p2{4, 2, 1}, p3{9, -3, 2};
    ExpectVecNear(Vec3CatmullRom(p0, p1, p2, p3, 0.0f), p1);
    ExpectVecNear(Vec3CatmullRom(p0, p1, p2, p3, 1.0f), p2);
    // Evenly spaced points on a line give the straight interpolation.
    ExpectVecNear(Vec3CatmullRom({0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}, 0.25f), {1.25f, 1.25f, 1.25f});
    // Mid-way between p1 and p2 with p0 and p3 pulling: 0.5 (2 p1 + (p2 - p0) s + ... ).
    ExpectVecNear(Vec3CatmullRom({0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, 0.5f), {0.5f, 0, 0});
    ExpectVecNear(Vec3CatmullRom({0, 4, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0.5f), {0, -0.25f, 0});
}

TEST(GfxMathCurves, HermiteHonoursItsEndsAndTangents) {
    const Vec3 a{1, 2, 3}, ta{3, 0, 0}, b{4, 2, 3}, tb{3, 0, 0};
    ExpectVecNear(Vec3Hermite(a, ta, b, tb, 0.0f), a);
    ExpectVecNear(Vec3Hermite(a, ta, b, tb, 1.0f), b);
    // Tangents equal to the chord give the straight line.
    ExpectVecNear(Vec3Hermite(a, ta, b, tb, 0.5f), {2.5f, 2, 3});
    // Zero tangents ease in and out: 3 s^2 - 2 s^3 of the way.
    ExpectVecNear(Vec3Hermite({0, 0, 0}, {}, {1, 0, 0}, {}, 0.25f), {0.15625f, 0, 0});
}

TEST(GfxMathCurves, PlanesFromPointsMeasureAndCutLines) {
    // (p2 - p1) x (p3 - p1) = (0, 0, 1) x (1, 0, 0) = (0, 1, 0): the floor faces up.
    const Plane floor = PlaneFromPoints({0, 2, 0}, {0, 2, 1}, {1, 2, 0});
    EXPECT_NEAR(floor.a, 0.0f, 1e-6f);
    EXPECT_NEAR(floor.b, 1.0f, 1e-6f);
    EXPECT_NEAR(floor.c, 0.0f, 1e-6f);
    EXPECT_NEAR(floor.d, -2.0f, 1e-6f);
    EXPECT_NEAR(PlaneDotCoord(floor, {5, 7, -3}), 5.0f, 1e-6f);
    Vec3 hit{9, 9, 9};
    ASSERT_TRUE(PlaneIntersectLine(floor, {3, -1000, 4}, {3, 1000, 4}, &hit));
    ExpectVecNear(hit, {3, 2, 4});
    // The line need not reach the plane: it is a line, not a segment.
    ASSERT_TRUE(PlaneIntersectLine(floor, {0, 5, 0}, {1, 6, 0}, &hit));
    ExpectVecNear(hit, {-3, 2, 0});
    hit = {9, 9, 9};
    EXPECT_FALSE(PlaneIntersectLine(floor, {0, 5, 0}, {1, 5, 0}, &hit));
    EXPECT_EQ(hit, (Vec3{9, 9, 9}));
    // Three points on one line make no plane.
    EXPECT_EQ(PlaneFromPoints({0, 0, 0}, {1, 1, 1}, {2, 2, 2}), (Plane{0, 0, 0, 0}));
    const Plane scaled = PlaneNormalize({0, 0, 4, 8});
    EXPECT_EQ(scaled, (Plane{0, 0, 1, 2}));
    EXPECT_EQ(PlaneNormalize({}), (Plane{}));
}

TEST(GfxMathCurves, OffCentrePerspectiveMatchesTheCentredOneAndShiftsAStrip) {
    const float zn = 2.0f, zf = 500.0f;
    const float h = std::tan(0.5f) * zn, w = h * 1.5f;
    const Matrix centred = MatrixPerspectiveFovLH(1.0f, 1.5f, zn, zf);
    const Matrix same = MatrixPerspectiveOffCenterLH(-w, w, -h, h, zn, zf);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(same.m[i][j], centred.m[i][j], 1e-5f) << i << "," << j;
    // The right half of that volume: its left edge maps to -1, its right edge to +1.
    const Matrix right = MatrixPerspectiveOffCenterLH(0, w, -h, h, zn, zf);
    EXPECT_NEAR(Vec3TransformCoord({0, 0, zn}, right).x, -1.0f, 1e-5f);
    EXPECT_NEAR(Vec3TransformCoord({w * 10, h * 10, zn * 10}, right).x, 1.0f, 1e-5f);
    EXPECT_NEAR(Vec3TransformCoord({w * 10, h * 10, zn * 10}, right).y, 1.0f, 1e-5f);
    EXPECT_NEAR(Vec3TransformCoord({0, 0, zn}, right).z, 0.0f, 1e-6f);
    EXPECT_NEAR(Vec3TransformCoord({0, 0, zf}, right).z, 1.0f, 1e-5f);
}

}  // namespace
