/*
 * Drives a node along a list of points on the horizontal plane, rounding sharp corners with arcs.
 * setPath flattens the points and resets the state; update then spends the time of one frame on
 * legs and arcs in turn, carrying what is left over from one to the next. arcLeft tells the two
 * apart: nonzero means the node is on an arc. At the end the new position is stored and the node
 * is stood on the terrain, facing its way.
 */
#include "scene/motion/path_mover.h"

#include <cmath>

#include "scene/motion/node_motion.h"

namespace gfx = plat::gfx;

namespace {

gfx::Vec3 PathFlat(const gfx::Vec3& p) {
    return {p.x, 0.0f, p.z};
}

// Guards the divisions by speed and length: a step never ends without moving when the mover
// cannot move at all.
constexpr int kMaxPathSteps = 10000;

}  // namespace

void enMover::init(enTransform* ownerNode, const std::vector<gfx::Vec3>& points, float newSpeed) {
    setOwnerLink(ownerNode);
    if (ownerNode) setIgnoreCamera(ownerNode->ignoreCamera);
    setPath(points, newSpeed);
}

void enMover::setPath(const std::vector<gfx::Vec3>& points, float newSpeed) {
    path.clear();
    for (const gfx::Vec3& p : points) path.push_back(PathFlat(p));
    speed = newSpeed;
    currentSpeed = newSpeed;
    // Gives up an arc in progress; the new path starts from where the owner stands.
    arcLeft = 0.0f;
    const gfx::Vec3 from = owner ? PathFlat(owner->getLocalPosition()) : gfx::Vec3{};
    direction = path.empty() ? gfx::Vec3{0, 0, 1} : gfx::Vec3Normalize(path.front() - from);
    cornerFlag = isCorner(from) ? 1 : 0;
}

bool enMover::isCorner(const gfx::Vec3& p) const {
    if (path.size() < 2) return false;
    const gfx::Vec3 in = gfx::Vec3Normalize(path[0] - p);
    const gfx::Vec3 out = gfx::Vec3Normalize(path[1] - path[0]);
    // Both directions have unit length, so the dot product is the cosine of the turn: 1 is
    // straight on and 0 a right angle. Smaller values mean sharper turns.
    return gfx::Vec3Dot(in, out) < kStraightDot;
}

uint32_t enMover::update(float dt) {
    enTransform* moved = getTransformOwner();
    // Written as a negated comparison so that a NaN speed is caught too. The divisions by
    // currentSpeed below rely on this test.
    if (!moved || path.empty() || !(currentSpeed > 0.0f) || !std::isfinite(currentSpeed)) {
        // Nothing to drive along (or no speed to do it with): the move is over.
        deadFlag = 1;
        return kFinished;
    }
    float t = dt;
    gfx::Vec3 p = moved->getLocalPosition();
    const float keptY = p.y;
    p.y = 0.0f;
    bool ended = false;

    for (int guard = 0; guard < kMaxPathSteps; ++guard) {
        const gfx::Vec3 front = path.front();
        const float d = gfx::Vec3Length(p - front);
        const float s = t * currentSpeed;
        if (arcLeft != 0.0f) {
            if (s < arcLeft) {
                arcLeft -= s;
                // Distance over radius is the angle turned, and turnSign gives its side.
                const gfx::Matrix turn = gfx::MatrixRotationY((s / arcRadius) * turnSign);
                const gfx::Vec3 before = p;
                p = arcCentre + gfx::Vec3TransformCoord(p - arcCentre, turn);
                direction = gfx::Vec3Normalize(p - before);
                break;
            }
            // Set to the stored end, so that rounding does not add up. With speed 10, 2 units of
            // arc left and 0.5 of time, the arc uses 0.2 and the next leg gets 0.3.
            p = arcEnd;
            t -= arcLeft / currentSpeed;
            arcLeft = 0.0f;
            direction = gfx::Vec3Normalize(front - p);
            cornerFlag = isCorner(p) ? 1 : 0;
            continue;
        }
        if (d - s < kCornerDistance && path.size() >= 2 && cornerFlag) {
            // The fillet of the corner W: tangent to the leg in at A and to the leg out at E.
            const gfx::Vec3 w = front;
            // Takes off the time to reach A. If the node is already nearer to the corner than
            // that, the difference is negative: the node is set back to A and gets the time back.
            t -= (d - kCornerDistance) / currentSpeed;
            const gfx::Vec3 dir0 = gfx::Vec3Normalize(w - p);
            const gfx::Vec3 a = w - dir0 * kCornerDistance;
            p = a;
            path.pop_front();
            const gfx::Vec3 dir1 = gfx::Vec3Normalize(path.front() - w);
            const gfx::Vec3 e = w + dir1 * kCornerDistance;
            const gfx::Vec3 m = (a + e) * 0.5f;
            const float wm = gfx::Vec3Length(w - m);
            // For a right angle the radius equals kCornerDistance and the arc is a quarter circle.
            // When the legs run straight on, M falls on W and the fallback avoids a division by
            // zero.
            arcRadius = wm > 0.0f ? gfx::Vec3Length(w - a) * gfx::Vec3Length(a - m) / wm : kCornerDistance;
            // Rounding can push the dot product just past 1 or -1, where acos gives NaN.
            const float cosine = std::fmax(-1.0f, std::fmin(1.0f, gfx::Vec3Dot(dir0, dir1)));
            arcLeft = std::acos(cosine) * arcRadius;
            arcEnd = e;
            const gfx::Vec3 u = w - a;
            const gfx::Vec3 out = e - w;
            gfx::Vec3 n;
            // The sign tells the side of the turn, and n points to the centre on that side. Coming
            // in along +z and leaving along +x gives a positive value, n towards +x and turnSign
            // 1.
            if (out.x * u.z - u.x * out.z <= 0.0f) {
                n = {-u.z, 0.0f, u.x};
                turnSign = -1.0f;
            } else {
                n = {u.z, 0.0f, -u.x};
                turnSign = 1.0f;
            }
            arcCentre = a + gfx::Vec3Normalize(n) * arcRadius;
            // An exact reversal comes here as well: A and E coincide and the radius is 0.
            if (!(arcLeft > 0.0f)) {
                // A turn too slight for an arc of any length: straight on to its end.
                arcLeft = 0.0f;
                p = e;
                direction = gfx::Vec3Normalize(path.front() - p);
                cornerFlag = isCorner(p) ? 1 : 0;
            }
            continue;
        }
        if (s <= d) {
            p.x += direction.x * s;
            p.z += direction.z * s;
            break;
        }
        p = front;
        t -= d / currentSpeed;
        path.pop_front();
        // The popped point is now p, so this asks about the turn at the new front.
        cornerFlag = isCorner(p) ? 1 : 0;
        if (path.empty()) {
            // The last position is still stored below before the move reports its end.
            deadFlag = 1;
            ended = true;
            break;
        }
        direction = gfx::Vec3Normalize(path.front() - p);
    }

    p.y = keptY;
    moved->setLocalPositionVector(p);
    moved->reinsertIntoWorld();
    const gfx::Vec3 ahead = p + direction;
    // Comes after the new position is set, since both the height and the facing depend on it; the
    // look-at point lies ahead in the direction of travel.
    alignToTerrain(*moved, &ahead);
    return ended ? kFinished : 0;
}
