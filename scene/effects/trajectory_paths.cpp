// The trajectory's paths: lines, arcs, the command's own path, swerves and zigzags, the segment
// table they are walked by, and the walk itself.
#include <cmath>

#include "core/base/random.h"
#include "scene/effects/effects_map_link.h"
#include "scene/effects/trajectory_effect.h"
#include "scene/links/terrain_alignment.h"

namespace gfx = plat::gfx;

namespace {

// Rows are axes here: the callers below read row 2 as the direction the object faces.
gfx::Vec3 PathRow(const gfx::Matrix& m, int r) {
    return {m.m[r][0], m.m[r][1], m.m[r][2]};
}

// Points on a line of d units every `length` units, at least three; the count stays within the
// bound (the spacing grows instead). A negative spacing counts fewer than three points and so
// gives three; only a spacing of 0 cannot cut the line. False when there is no line to cut.
bool LinePointCount(float d, float& length, uint32_t* n) {
    // The negated test also turns away a NaN distance, which d <= 0 would let through.
    if (!(d > 0.0f) || !std::isfinite(d) || length == 0.0f || !std::isfinite(length)) return false;
    // The count is of points, one more than the gaps: d = 100 with a length of 30 gives 3 + 1 = 4
    // points, which the builders then spread evenly, 33.3 apart.
    const float count = std::trunc(d / length) + 1.0f;
    if (count < 3.0f) {
        *n = 3;
        length = d / 3.0f;
    } else if (count > static_cast<float>(enTrajectoryEffect::kMaxPathPoints)) {
        *n = enTrajectoryEffect::kMaxPathPoints;
        // length is the effect's own field passed by reference, so the widened spacing stays in
        // the record and is what a re-plan in stepPath hands back to setup.
        length = d / static_cast<float>(*n - 1);
    } else {
        *n = static_cast<uint32_t>(count);
    }
    return true;
}

}  // namespace

// Dividing by n - 1 puts the first point on startPoint and the last on endPoint. On false the path
// is left empty.
bool enTrajectoryEffect::buildLinePath() {
    path.clear();
    const float d = gfx::Vec3Length(endPoint - startPoint);
    uint32_t n = 0;
    if (!(speed > 0.0f) || !LinePointCount(d, length, &n)) return false;
    path.resize(n);
    for (uint32_t i = 0; i < n; ++i)
        path[i].position = startPoint + (endPoint - startPoint) * (static_cast<float>(i) / static_cast<float>(n - 1));
    return true;
}

// Bends the straight line by an offset h that grows by s at each point while s shrinks evenly.
// Type 5 bends sideways on the level, the others upwards. Since k * t is 20 whatever the speed, s
// starts at 10 and drops by 20 / (n - 1) a point: five points get offsets 0, 10, 15, 15, 10. More
// points therefore mean a higher arc.
bool enTrajectoryEffect::buildArcPath() {
    path.clear();
    if (motionType == 5) endPoint.y = startPoint.y;
    const gfx::Vec3 d = endPoint - startPoint;
    const float distance = gfx::Vec3Length(d);
    uint32_t n = 0;
    if (!(speed > 0.0f) || !LinePointCount(distance, length, &n)) return false;
    const float t = distance / speed;
    const float k = 20.0f / t;
    float s = k * t * 0.5f;
    float h = 0.0f;
    const gfx::Vec3 side = gfx::Vec3Normalize({d.z, 0.0f, -d.x});
    path.resize(n);
    for (uint32_t i = 0; i < n; ++i) {
        gfx::Vec3 p = startPoint + d * (static_cast<float>(i) / static_cast<float>(n - 1));
        if (motionType == 5) {
            p = p + side * h;
        } else {
            p.y += h;
        }
        path[i].position = p;
        h += s;
        s -= k * (t / static_cast<float>(n - 1));
    }
    // The running offset is still 10 at the last point, so the end is set outright; without this
    // the path would miss its end by that much.
    path.back().position = endPoint;
    return true;
}

// Puts startPoint ahead of the caller's points, which is why at most kMaxPathPoints - 1 of those
// are taken. Short paths are padded to three by repeating the last point; the repeats become
// segments of length 0, which the walk passes at once. looks must hold as many entries as points.
bool enTrajectoryEffect::buildCommandPath(const gfx::Vec3* points, uint32_t count, const gfx::Vec3* looks) {
    path.clear();
    lookPoints.clear();
    if (!(speed > 0.0f)) return false;
    if (!points) count = 0;
    if (count > kMaxPathPoints - 1) count = kMaxPathPoints - 1;
    path.push_back({startPoint, {}});
    for (uint32_t i = 0; i < count; ++i) path.push_back({points[i], {}});
    while (path.size() < 3) path.push_back(path.back());
    if (looks && owner) {
        // The owner's present facing goes in first, so that look i belongs to path point i and the
        // turn begins from where the owner already faces.
        lookPoints.push_back(PathRow(owner->getWorldMatrix(), 2));
        for (uint32_t i = 0; i < count; ++i) lookPoints.push_back(looks[i]);
        while (lookPoints.size() < 3) lookPoints.push_back(lookPoints.back());
    }
    return true;
}

// Plans one curve of two points whose shape lies in the tangents: it leaves along the owner's
// facing and arrives crosswise, 20 units to one side of endPoint and heading towards it.
// buildSegments recomputes tangents for every type but 21, so these survive for that type alone.
bool enTrajectoryEffect::buildSwervePath() {
    path.clear();
    endPoint.y = startPoint.y;
    const float d = gfx::Vec3Length(endPoint - startPoint);
    if (!(speed > 0.0f) || !(d > 0.0f) || !std::isfinite(d)) return false;
    const gfx::Vec3 u = gfx::Vec3Normalize(endPoint - startPoint);
    gfx::Vec3 side{u.z, 0.0f, -u.x};
    const gfx::Vec3 f = PathRow((owner ? owner : this)->getLocalMatrix(), 2);
    // The sign tells on which side of the straight line the owner faces; side is flipped to match,
    // so the curve swings out the way the owner already points.
    if (u.x * f.z - u.z * f.x > 0.0f) side = side * -1.0f;
    path.push_back({startPoint, f * d});
    path.push_back({endPoint + side * 20.0f, side * -d});
    return true;
}

bool enTrajectoryEffect::buildZigzagPath() {
    path.clear();
    const float d = gfx::Vec3Length(endPoint - startPoint);
    if (!(speed > 0.0f) || !(d > 0.0f) || !std::isfinite(d)) return false;
    const gfx::Vec3 u = gfx::Vec3Normalize(endPoint - startPoint);
    const gfx::Vec3 side = gfx::Vec3Normalize({u.z, 0.0f, -u.x});
    // Five to eight points, so four to seven legs of equal advance along the line.
    const uint32_t n = 5 + static_cast<uint32_t>(XRand() % 4);
    // The whole part of an eighth of the distance, modulo 100 (in floats: no integer to overflow).
    const float amplitude = std::fmod(std::trunc(d * 0.125f), 100.0f);
    path.resize(n);
    for (uint32_t i = 0; i + 1 < n; ++i) {
        // Each point draws its side by itself, so neighbours may fall on the same side and the
        // legs need not alternate.
        const float sign = 1.0f - 2.0f * static_cast<float>(XRand() % 2);
        path[i].position = startPoint + u * (d / static_cast<float>(n - 1) * static_cast<float>(i)) +
                           side * (amplitude * sign);
    }
    path.back().position = endPoint;
    return true;
}

// Turns the points into rates for the walk: progress runs from 0 to 1 on each segment, so 50 units
// at speed 25 give a rate of 0.5 and take two seconds. Lengths are straight distances between
// points, also where the interpolation curves. Needs the finished path and speed, and restarts the
// walk.
void enTrajectoryEffect::buildSegments() {
    const size_t n = path.size();
    segments.assign(n > 1 ? n - 1 : 0, Segment{});
    for (size_t i = 0; i + 1 < n; ++i) {
        const float l = gfx::Vec3Length(path[i].position - path[i + 1].position);
        // A point repeated is passed at once.
        segments[i] = {l > 0.0f ? speed / l : kInstantRate, l};
    }
    if (motionType != 21 && n >= 2) {
        // Inner tangents are half the way between the two neighbours; the last has one neighbour
        // and takes half its segment. The first follows the owner's facing instead, so that a
        // Hermite path starts off without a jerk.
        for (size_t i = 1; i + 1 < n; ++i) path[i].tangent = (path[i + 1].position - path[i - 1].position) * 0.5f;
        path[n - 1].tangent = (path[n - 1].position - path[n - 2].position) * 0.5f;
        const gfx::Vec3 forward = owner ? PathRow(owner->getWorldMatrix(), 2) : gfx::Vec3{0, 0, 1};
        path[0].tangent = forward * (segments[0].length * 0.5f);
    }
    segmentCount = n >= 2 ? static_cast<uint32_t>(n - 1) : 0;
    if (segmentCount > 0 && segments.back().length == 0.0f) --segmentCount;
    progress = 0.0f;
    secondProgress = 0.0f;
    segmentIndex = 0;
    if (segmentCount == 0) completeAtOnce = true;
}

// Missing neighbours at either end are replaced by the end point itself: with 4 points and k = 2
// the curve uses points 1, 2, 3 and 3. The path must not be empty, since n - 1 would wrap around.
gfx::Vec3 enTrajectoryEffect::pointOnSegment(uint32_t k, float s) const {
    const size_t n = path.size();
    const size_t a = k, b = k + 1 < n ? k + 1 : n - 1;
    switch (interpolationMode) {
        case 0: {
            const size_t before = k > 0 ? k - 1 : 0;
            const size_t after = k + 2 < n ? k + 2 : n - 1;
            return gfx::Vec3CatmullRom(path[before].position, path[a].position, path[b].position,
                                       path[after].position, s);
        }
        case 2:
            return gfx::Vec3Hermite(path[a].position, path[a].tangent, path[b].position, path[b].tangent, s);
        default:
            return path[a].position + (path[b].position - path[a].position) * s;
    }
}

int32_t enTrajectoryEffect::stepPath(float dt) {
    if (motionType == 4 && orientationMode == 1 && interpolationMode == 0 && target_) {
        const gfx::Vec3 now = target_->getWorldPosition();
        if (!(now == aimedTargetPosition)) {
            // The target moved: a fresh plan from where the owner is now.
            enTransform* target = target_;
            // The extra reference keeps the target alive while setup replaces the one held in
            // target_.
            target->AddRef();
            setup(nullptr, nullptr, speed, length, aimMode, hitMode, motionType, interpolationMode, orientationMode,
                  stopFlag, owner, target, nullptr, 0, gravity, nullptr);
            target->Release();
            if (completeAtOnce) return 1;
        }
    }
    if (segmentIndex >= segments.size()) return 1;
    progress += segments[segmentIndex].rate * dt;
    if (progress >= 0.999f) {
        while (segmentIndex + 1 < segmentCount) {
            const float here = segments[segmentIndex].length, next = segments[segmentIndex + 1].length;
            // The distance overshot is carried on, rescaled to the next segment: progress 1.4 on
            // 10 units followed by 20 is 4 units too far, hence 0.2. A segment of length 0 gets 1,
            // so the loop goes straight past it.
            progress = next > 0.0f ? (progress - 1.0f) * (here / next) : 1.0f;
            ++segmentIndex;
            // With the flag set the owner is placed exactly on each point, and one step cannot
            // pass more than one.
            if (stopFlag) {
                progress = 0.0f;
                break;
            }
            if (progress < 0.999f) break;
        }
        if (segmentIndex + 1 == segmentCount && progress > 0.999f) {
            progress = 1.0f;
            // Jumps to the path's very last segment, which segmentCount may have left out; the
            // return test below compares with path.size() and would otherwise not be met.
            segmentIndex = static_cast<uint32_t>(path.size() - 2);
        }
    }
    currentPoint = pointOnSegment(segmentIndex, progress);
    // Position and matrix are read before the owner is moved: the look point and cruise need the
    // place it came from.
    const gfx::Vec3 previous = owner->getWorldPosition();
    const gfx::Matrix ownerWorld = owner->getWorldMatrix();
    if (owner->moveType == 1 || owner->moveType == 2)
        currentPoint.y = EffectsSurfaceHeight(currentPoint.x, currentPoint.z);
    if (motionType == 21) cruise(previous, ownerWorld);
    owner->setLocalPosition(currentPoint.x, currentPoint.y, currentPoint.z);
    owner->reinsertIntoWorld();

    if ((orientationMode == 0 || orientationMode == 5) && owner->typeCode != kClassBone) {
        // Twice the new point less the old one lies as far ahead as the owner just moved: from z =
        // 0 to 2 it looks at 4. Mode 5 faces the end of the path throughout.
        const gfx::Vec3 look = orientationMode == 0 ? currentPoint * 2.0f - previous : path.back().position;
        AlignToTerrain(*owner, &look);
    } else if (orientationMode == 2 || orientationMode == 3) {
        tumble(dt);
    } else if (orientationMode == 6 && !lookPoints.empty()) {
        const size_t n = lookPoints.size();
        const size_t k = segmentIndex < n ? segmentIndex : n - 1;
        const gfx::Vec3 f = gfx::Vec3Normalize(gfx::Vec3CatmullRom(lookPoints[k > 0 ? k - 1 : 0], lookPoints[k],
                                                                   lookPoints[k + 1 < n ? k + 1 : n - 1],
                                                                   lookPoints[k + 2 < n ? k + 2 : n - 1], progress));
        // Rebuilds the frame around the blended look direction, so that up is at right angles to
        // it.
        const gfx::Vec3 side = gfx::Vec3Normalize(gfx::Vec3Cross({0, 1, 0}, f));
        gfx::Vec3 up = gfx::Vec3Cross(f, side);
        owner->setLocalAxes(f, up);
    }
    return progress >= 1.0f && segmentIndex + 2 == path.size() ? 1 : 0;
}

// Replaces the path's height while x and z stay: the owner climbs or sinks by its own pitch and is
// then drawn towards 100 units above the surface. Within 20 units of that it is left alone, which
// avoids constant small corrections.
void enTrajectoryEffect::cruise(const gfx::Vec3& previous, const gfx::Matrix& ownerWorld) {
    const float l = std::hypot(currentPoint.x - previous.x, currentPoint.z - previous.z);
    currentPoint.y = previous.y + ownerWorld.m[2][1] * l;
    const float surface = EffectsSurfaceHeight(currentPoint.x, currentPoint.z);
    const float cruiseHeight = surface + 100.0f;
    const float off = cruiseHeight - currentPoint.y;
    if (std::fabs(off) <= 20.0f) return;
    const bool sameSide = (previous.y < cruiseHeight) == (currentPoint.y < cruiseHeight);
    // The pitch alone carried it across the cruise height in this step, so it is set level with it
    // rather than pulled back.
    if (!sameSide) {
        currentPoint.y = cruiseHeight;
        return;
    }
    const float g = currentPoint.y - surface;
    // The pull is a share of the distance moved, 0.025 from 50 units up and growing below that: at
    // 25 units it is 0.5 * 0.55 = 0.275. Both formulas meet at 50. Sinking uses twice the share.
    const float q = g < 50.0f ? l * 0.5f * ((50.0f - g) / 50.0f + 0.05f) : l * 0.5f * 0.05f;
    if (q <= std::fabs(off)) {
        currentPoint.y += off > 0.0f ? q : -2.0f * q;
    } else {
        currentPoint.y = cruiseHeight;
    }
}
