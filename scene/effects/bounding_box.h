#pragma once
// enBoundingBox: the axis-aligned box every effect carries twice (its local box, measured around
// its own geometry, and its aggregate box, which also covers its children). The box is a scene
// node whose local matrix stays the identity; its owner link names the node whose space it is
// measured in (an unowned box is in world space), so its world matrix is its owner's. The box is
// not in the owner's child list and holds no reference to it.
//
// It answers the scene's geometric questions: corners and named points (where child effects are
// attached), visibility against the current camera, ray and segment picks, containment, and the
// fitting of one box around the world-space extent of others.
#include <cstdint>

#include "platform/gfx/gfx_math.h"
#include "scene/transform.h"

class enBoundingBox : public enTransform {
public:
    // Point codes of getLocalPoint.
    enum PointCode : int32_t {
        kOrigin = 0,  // 1..8: corners 0..7
        kTopCentre = 9,
        kBottomCentre = 10,
        kPlusXCentre = 11,
        kMinusXCentre = 12,
        kPlusZCentre = 13,
        kMinusZCentre = 14,
        kCentre = 15,
        kUnchanged = 16,
        kFaceTowardsOrigin = 17,
        kFaceTowardsCentre = 18,
        kSurfaceTowardsOrigin = 19,
        kSurfaceTowardsCentre = 20,
        kMinXMinZ = 21,
        kMaxXMinZ = 22,
        kMidXMinZ = 23,
        kMidXMaxZ = 24,
        kRandomBottom = 25,
    };

    enBoundingBox();

    // Both corners as given (not reordered); centre and radius follow them.
    void setBox(const plat::gfx::Vec3& minimum, const plat::gfx::Vec3& maximum);
    // Corner i (top face first, then the bottom face in the same order); out untouched for i
    // outside 0..7.
    void getCorner(plat::gfx::Vec3* out, int32_t i) const;
    // The larger of |minimum| and |maximum|: the reach from the box's origin.
    float getMaxCornerDistance() const;

    // The point of a code, in the box's space; `from` is a world point for codes 17 to 20.
    plat::gfx::Vec3* getLocalPoint(plat::gfx::Vec3* out, int32_t code, const plat::gfx::Vec3& from);
    // The local point in world space, taken with the owner's ignore-camera flag switched on.
    plat::gfx::Vec3* getWorldPoint(plat::gfx::Vec3* out, int32_t code, const plat::gfx::Vec3& from);
    // The local point in the main camera's space.
    plat::gfx::Vec3* getViewPoint(plat::gfx::Vec3* out, int32_t code, const plat::gfx::Vec3& from);
    // Label anchor over the box: x the mean of the corners' screen x, y the smallest screen y (the
    // top of the box on screen), z the mean projected depth.
    plat::gfx::Vec3* getScreenPlacement(plat::gfx::Vec3* out);

    // Against the current camera's side planes: the bounding sphere (cheap) or the corners.
    bool isVisible(bool useCorners);
    // The ray from `from` towards `to` passes within the radius of the world centre.
    bool intersectSphere(const plat::gfx::Vec3& from, const plat::gfx::Vec3& to);
    // The nearest face hit of the ray from `from` towards `to` (hits beyond `to` count): 1 and the
    // point in box space (world space for intersectRay), else 0 with out untouched.
    int32_t intersectRayLocal(plat::gfx::Vec3* out, const plat::gfx::Vec3& from, const plat::gfx::Vec3& to);
    int32_t intersectRay(plat::gfx::Vec3* out, const plat::gfx::Vec3& from, const plat::gfx::Vec3& to);
    // The owner's own surface on the segment (models and geometry effects answer): 1 and the hit
    // in box space (world space for pickSurface), else 0.
    int32_t pickSurfaceLocal(plat::gfx::Vec3* out, const plat::gfx::Vec3& from, const plat::gfx::Vec3& to);
    int32_t pickSurface(plat::gfx::Vec3* out, const plat::gfx::Vec3& from, const plat::gfx::Vec3& to);
    // The world point lies strictly inside the box.
    int32_t contains(const plat::gfx::Vec3& point);
    // The world point lies between the world-transformed corners in x and z, bounds included.
    int32_t containsXZ(const plat::gfx::Vec3& point);

    // This box becomes the bounds of the other's world corners (only corner 0 for a box with a
    // radius under 0.1).
    void fitWorldCorners(enBoundingBox& other);
    // This box grows to cover the other's world-transformed minimum and maximum corners.
    void growByWorldCorners(enBoundingBox& other);
    // The bounds of the sixteen world corners of two boxes, in this box's owner space.
    void fitWorldCornersOfTwo(enBoundingBox& first, enBoundingBox& second);

    plat::gfx::Vec3 minimum;
    plat::gfx::Vec3 maximum;
    plat::gfx::Vec3 centre;
    float radius = 0.0f;
};

// Each component a + r / 32767 * (b - a), r a fresh value of the game's generator, x first.
plat::gfx::Vec3* randomPointBetween(plat::gfx::Vec3* out, const plat::gfx::Vec3& a, const plat::gfx::Vec3& b);
