/*
 * Keeps a box as two extreme corners in its own space, with a derived centre and radius, and
 * answers questions about it: anchor points, screen placement, visibility, ray hits and
 * containment. Queries take world-space input and go through the box's world matrix or its
 * inverse. The ray methods test the box's faces, while the surface methods hand the segment to the
 * owner's geometry. Fitting methods rebuild the box around other boxes and end in setBox, which
 * keeps the four stored values in agreement.
 */
#include "scene/effects/bounding_box.h"

#include <algorithm>
#include <cmath>

#include "core/base/random.h"
#include "scene/effect.h"
#include "scene/links/view_camera.h"

namespace gfx = plat::gfx;

namespace {

// Starting bound for searches of a minimum or maximum; real coordinates are taken to be smaller.
constexpr float kFar = 1e10f;

gfx::Vec3 Min(const gfx::Vec3& a, const gfx::Vec3& b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}

gfx::Vec3 Max(const gfx::Vec3& a, const gfx::Vec3& b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

float Component(const gfx::Vec3& v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

gfx::Matrix Inverse(const gfx::Matrix& m) {
    gfx::Matrix inverse;
    gfx::MatrixInverse(m, &inverse);
    return inverse;
}

}  // namespace

enBoundingBox::enBoundingBox() {
    typeCode = kClassBoundingBox;
}

// Changing a corner without this method would leave centre and radius stale. The radius is half
// the diagonal: corners (0, 0, 0) and (2, 4, 4) give centre (1, 2, 2) and radius 3.
void enBoundingBox::setBox(const gfx::Vec3& low, const gfx::Vec3& high) {
    minimum = low;
    maximum = high;
    centre = (low + high) * 0.5f;
    radius = gfx::Vec3Length(high - centre);
}

void enBoundingBox::getCorner(gfx::Vec3* out, int32_t i) const {
    if (!out || i < 0 || i > 7) return;
    // Top face (maximum y) first, then the bottom face in the same order.
    const bool top = i < 4;
    // Within a face the order is (+x, +z), (+x, -z), (-x, -z), (-x, +z). Corner 6 has k = 2 on the
    // bottom face, which is the minimum itself.
    const int32_t k = i % 4;
    out->x = k == 0 || k == 1 ? maximum.x : minimum.x;
    out->y = top ? maximum.y : minimum.y;
    out->z = k == 0 || k == 3 ? maximum.z : minimum.z;
}

float enBoundingBox::getMaxCornerDistance() const {
    return std::max(gfx::Vec3Length(minimum), gfx::Vec3Length(maximum));
}

// Only the four codes that aim at the origin or centre use from, which is a world position. Codes
// without a point leave out as it was, so a caller that may pass one should fill out beforehand.
gfx::Vec3* enBoundingBox::getLocalPoint(gfx::Vec3* out, int32_t code, const gfx::Vec3& from) {
    const gfx::Vec3 c = (minimum + maximum) * 0.5f;
    switch (code) {
        case kOrigin:
            *out = {0, 0, 0};
            break;
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
        case 8:
            // Codes 1 to 8 are the corners 0 to 7.
            getCorner(out, code - 1);
            break;
        case kTopCentre:
            *out = {c.x, maximum.y, c.z};
            break;
        case kBottomCentre:
            *out = {c.x, minimum.y, c.z};
            break;
        case kPlusXCentre:
            *out = {maximum.x, c.y, c.z};
            break;
        case kMinusXCentre:
            *out = {minimum.x, c.y, c.z};
            break;
        case kPlusZCentre:
            *out = {c.x, c.y, maximum.z};
            break;
        case kMinusZCentre:
            *out = {c.x, c.y, minimum.z};
            break;
        case kCentre:
            *out = c;
            break;
        case kFaceTowardsOrigin:
        case kFaceTowardsCentre: {
            const gfx::Vec3 aim =
                code == kFaceTowardsCentre && owner ? owner->getCenterPosition() : getWorldPosition();
            // When the ray misses every face, out keeps its earlier value.
            intersectRayLocal(out, from, aim);
            break;
        }
        case kSurfaceTowardsOrigin:
        case kSurfaceTowardsCentre: {
            const gfx::Vec3 aim =
                code == kSurfaceTowardsCentre && owner ? owner->getCenterPosition() : getWorldPosition();
            // When the geometry is not hit, the aim itself is used, brought into box space like
            // every other result here.
            if (!pickSurfaceLocal(out, from, aim))
                *out = gfx::Vec3TransformCoord(aim, Inverse(getWorldMatrix()));
            break;
        }
        // The points from here on lie at height 0 of box space, not at the box's minimum y.
        case kMinXMinZ:
            *out = {minimum.x, 0, minimum.z};
            break;
        case kMaxXMinZ:
            *out = {maximum.x, 0, minimum.z};
            break;
        case kMidXMinZ:
            *out = {c.x, 0, minimum.z};
            break;
        case kMidXMaxZ:
            *out = {c.x, 0, maximum.z};
            break;
        case kRandomBottom:
            randomPointBetween(out, {minimum.x, 0, minimum.z}, {maximum.x, 0, maximum.z});
            break;
        default:
            break;  // 16 and 26 on: nothing
    }
    return out;
}

gfx::Vec3* enBoundingBox::getWorldPoint(gfx::Vec3* out, int32_t code, const gfx::Vec3& from) {
    getLocalPoint(out, code, from);
    gfx::Matrix world;
    if (owner) {
        // Camera-facing owners report plain world positions with their flag on.
        const int32_t saved = owner->ignoreCamera;
        owner->setIgnoreCamera(1);
        world = getWorldMatrix();
        // The flag is put back as soon as the matrix is read, so the owner's own setting holds
        // again for drawing.
        owner->setIgnoreCamera(saved);
    } else {
        world = getWorldMatrix();
    }
    *out = gfx::Vec3TransformCoord(*out, world);
    return out;
}

gfx::Vec3* enBoundingBox::getViewPoint(gfx::Vec3* out, int32_t code, const gfx::Vec3& from) {
    getLocalPoint(out, code, from);
    *out = gfx::Vec3TransformCoord(*out, getWorldViewMatrix());
    return out;
}

gfx::Vec3* enBoundingBox::getScreenPlacement(gfx::Vec3* out) {
    const gfx::Matrix render = ComputeRenderMatrix(*this, false, false, 0.0f, 0.0f, false);
    enViewCamera& camera = MainSceneCamera();
    const float w = camera.viewportWidth(), h = camera.viewportHeight();
    float sumX = 0.0f, sumZ = 0.0f, top = kFar;
    for (int32_t i = 0; i < 8; ++i) {
        gfx::Vec3 corner;
        getCorner(&corner, i);
        const gfx::Vec3 p = gfx::Vec3TransformCoord(corner, render);
        // Maps -1..1 to pixels: at a width of 800, x = 0.5 becomes 800 * 1.5 / 2 = 600. The y axis
        // is flipped below, so the smallest value is the highest corner on the screen. The result
        // pairs that top edge with the mean x and depth of the eight corners.
        sumX += w * (p.x + 1.0f) / 2.0f;
        top = std::min(top, h * (1.0f - p.y) / 2.0f);
        sumZ += p.z;
    }
    *out = {sumX / 8.0f, top, sumZ / 8.0f};
    return out;
}

bool enBoundingBox::isVisible(bool useCorners) {
    gfx::Plane planes[4];
    CurrentSceneCamera().sidePlanes(planes);
    const gfx::Matrix world = getWorldMatrix();
    if (!useCorners) {
        const gfx::Vec3 c = gfx::Vec3TransformCoord(centre, world);
        for (const gfx::Plane& plane : planes) {
            // The planes face outwards, so a positive distance is outside. Comparing it with the
            // radius requires planes of unit normal.
            if (gfx::PlaneDotCoord(plane, c) > radius) return false;
        }
        return true;
    }
    gfx::Vec3 corners[8];
    for (int32_t i = 0; i < 8; ++i) {
        getCorner(&corners[i], i);
        corners[i] = gfx::Vec3TransformCoord(corners[i], world);
    }
    for (const gfx::Plane& plane : planes) {
        // The box is rejected only when all eight corners lie outside the same plane. One that is
        // outside without any single plane separating it still counts as visible.
        const bool anyInside =
            std::any_of(std::begin(corners), std::end(corners),
                        [&plane](const gfx::Vec3& p) { return gfx::PlaneDotCoord(plane, p) < 0.0f; });
        if (!anyInside) return false;
    }
    return true;
}

// Treats from and to as a ray that starts at from and runs on past to. A box of zero radius, such
// as a new effect's, is never hit.
bool enBoundingBox::intersectSphere(const gfx::Vec3& from, const gfx::Vec3& to) {
    if (radius <= 0.0f) return false;
    const gfx::Vec3 p = gfx::Vec3TransformCoord(centre, getWorldMatrix());
    const gfx::Vec3 v = p - from;
    const gfx::Vec3 d = to - from;
    const float vv = gfx::Vec3Dot(v, v);
    const float rr = radius * radius;
    // The ray starts inside the sphere, so its direction no longer matters.
    if (vv < rr) return true;
    const float t = gfx::Vec3Dot(v, d);
    // The centre lies behind the start.
    if (t < 0.0f) return false;
    const float dd = gfx::Vec3Dot(d, d);
    if (dd == 0.0f) return false;
    // Squared distance from the centre to the line, without a square root. From the origin through
    // (10, 0, 0) with the centre at (20, 3, 0): vv = 409, t = 200, dd = 100, leaving 409 - 400 =
    // 9, a hit for a radius of 3 or more.
    return vv - t * t / dd <= rr;
}

// Takes world points and writes the hit in box space. The second point gives the direction only,
// so faces beyond it count too. Returns 0 and leaves out alone on a miss; a start inside the box
// finds the face where the ray leaves.
int32_t enBoundingBox::intersectRayLocal(gfx::Vec3* out, const gfx::Vec3& from, const gfx::Vec3& to) {
    const gfx::Matrix inverse = Inverse(getWorldMatrix());
    const gfx::Vec3 s = gfx::Vec3TransformCoord(from, inverse);
    const gfx::Vec3 u = gfx::Vec3Normalize(gfx::Vec3TransformNormal(to - from, inverse));
    // The faces in their order: y max, y min, x max, x min, z max, z min.
    struct Face {
        int axis;
        float at;
    };
    const Face faces[6] = {{1, maximum.y}, {1, minimum.y}, {0, maximum.x},
                           {0, minimum.x}, {2, maximum.z}, {2, minimum.z}};
    float best = kFar;
    bool hit = false;
    for (const Face& face : faces) {
        const float along = Component(u, face.axis);
        const float ahead = face.at - Component(s, face.axis);
        if (!(along * ahead > 0.0f)) continue;  // behind the ray, parallel, or the ray starts on it
        const gfx::Vec3 h = s + u * (ahead / along);
        // The two other axes, on which the hit must fall within the face: for y (1) they are z (2)
        // and x (0).
        const int a1 = (face.axis + 1) % 3, a2 = (face.axis + 2) % 3;
        const float h1 = Component(h, a1), h2 = Component(h, a2);
        if (h1 < Component(minimum, a1) || h1 > Component(maximum, a1) || h2 < Component(minimum, a2) ||
            h2 > Component(maximum, a2))
            continue;
        const float distance = gfx::Vec3Length(h - s);
        // The nearest face wins, and on an equal distance the earlier one. For a box from -1 to 1
        // and a ray straight down from (0, 5, 0), the top is hit at distance 4 and the bottom at
        // 6, so the top stays.
        if (!hit || distance < best) {
            best = distance;
            *out = h;
            hit = true;
        }
    }
    return hit ? 1 : 0;
}

int32_t enBoundingBox::intersectRay(gfx::Vec3* out, const gfx::Vec3& from, const gfx::Vec3& to) {
    if (!intersectRayLocal(out, from, to)) return 0;
    *out = gfx::Vec3TransformCoord(*out, getWorldMatrix());
    return 1;
}

// The segment goes to the owner in box space and the hit comes back in it; without an owner there
// is no geometry to ask.
int32_t enBoundingBox::pickSurfaceLocal(gfx::Vec3* out, const gfx::Vec3& from, const gfx::Vec3& to) {
    if (!owner) return 0;
    const gfx::Matrix inverse = Inverse(getWorldMatrix());
    return owner->intersectSurface(out, gfx::Vec3TransformCoord(from, inverse),
                                   gfx::Vec3TransformCoord(to, inverse));
}

int32_t enBoundingBox::pickSurface(gfx::Vec3* out, const gfx::Vec3& from, const gfx::Vec3& to) {
    if (!pickSurfaceLocal(out, from, to)) return 0;
    *out = gfx::Vec3TransformCoord(*out, getWorldMatrix());
    return 1;
}

int32_t enBoundingBox::contains(const gfx::Vec3& point) {
    const gfx::Vec3 p = gfx::Vec3TransformCoord(point, Inverse(getWorldMatrix()));
    // The comparisons are strict: a point on a face is outside, and a box flat along some axis
    // contains nothing.
    return minimum.x < p.x && p.x < maximum.x && minimum.y < p.y && p.y < maximum.y && minimum.z < p.z &&
                   p.z < maximum.z
               ? 1
               : 0;
}

int32_t enBoundingBox::containsXZ(const gfx::Vec3& point) {
    const gfx::Matrix world = getWorldMatrix();
    const gfx::Vec3 low = gfx::Vec3TransformCoord(minimum, world);
    const gfx::Vec3 high = gfx::Vec3TransformCoord(maximum, world);
    // Height is ignored and the edges count as inside, unlike in contains.
    return low.x <= point.x && point.x <= high.x && low.z <= point.z && point.z <= high.z ? 1 : 0;
}

void enBoundingBox::fitWorldCorners(enBoundingBox& other) {
    // An inverted start, so that the first corner sets both bounds.
    gfx::Vec3 low{kFar, kFar, kFar}, high{-kFar, -kFar, -kFar};
    const gfx::Matrix world = other.getWorldMatrix();
    // A box this small is treated as a point and stands for itself with its first corner. Larger
    // ones need all eight, as rotation can make any of them extreme.
    const int32_t count = other.radius < 0.1f ? 1 : 8;
    for (int32_t i = 0; i < count; ++i) {
        gfx::Vec3 corner;
        other.getCorner(&corner, i);
        corner = gfx::Vec3TransformCoord(corner, world);
        low = Min(low, corner);
        high = Max(high, corner);
    }
    setBox(low, high);
}

// Keeps the present extent and only widens it. The other box's points arrive in world space, so
// this box must already be expressed there.
void enBoundingBox::growByWorldCorners(enBoundingBox& other) {
    const gfx::Matrix world = other.getWorldMatrix();
    const gfx::Vec3 low = Min(minimum, gfx::Vec3TransformCoord(other.minimum, world));
    const gfx::Vec3 high = Max(maximum, gfx::Vec3TransformCoord(other.maximum, world));
    setBox(low, high);
}

void enBoundingBox::fitWorldCornersOfTwo(enBoundingBox& first, enBoundingBox& second) {
    gfx::Vec3 low{kFar, kFar, kFar}, high{-kFar, -kFar, -kFar};
    for (enBoundingBox* box : {&first, &second}) {
        const gfx::Matrix world = box->getWorldMatrix();
        for (int32_t i = 0; i < 8; ++i) {
            gfx::Vec3 corner;
            box->getCorner(&corner, i);
            corner = gfx::Vec3TransformCoord(corner, world);
            low = Min(low, corner);
            high = Max(high, corner);
        }
    }
    // The bounds so far are in world space; a box with an owner stores them in the owner's space
    // instead.
    if (owner) {
        const gfx::Matrix inverse = Inverse(owner->getWorldMatrix());
        low = gfx::Vec3TransformCoord(low, inverse);
        high = gfx::Vec3TransformCoord(high, inverse);
    }
    setBox(low, high);
}

// Draws once for each of x, y and z, in that order, even where both ends are equal. A draw of 0
// gives a and 32767 gives b, so both ends can occur.
gfx::Vec3* randomPointBetween(gfx::Vec3* out, const gfx::Vec3& a, const gfx::Vec3& b) {
    const float rx = static_cast<float>(XRand()) / 32767.0f;
    out->x = a.x + rx * (b.x - a.x);
    const float ry = static_cast<float>(XRand()) / 32767.0f;
    out->y = a.y + ry * (b.y - a.y);
    const float rz = static_cast<float>(XRand()) / 32767.0f;
    out->z = a.z + rz * (b.z - a.z);
    return out;
}
