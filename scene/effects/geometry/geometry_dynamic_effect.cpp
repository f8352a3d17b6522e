/*
 * Lays a trail as a row of ground grids ("stamps") inside one mesh. Setup sizes one stamp's grid
 * and makes a placeholder mesh. Each update then ages the stamps, drops the expired ones, appends
 * new ones and fades the rest; drawing lists the result. The stamp list and the buffers run in
 * parallel, oldest first: stamp k owns the vertices from k * verticesPerStamp, so a change to one
 * must be matched in the other. The anchor marks where the next stamp starts.
 */
#include "scene/effects/geometry/geometry_dynamic_effect.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/base/engine_time.h"
#include "core/gfx/buffers/index_buffer.h"
#include "core/gfx/buffers/vertex_buffer.h"
#include "core/mesh/static_mesh.h"
#include "core/render/renderer.h"
#include "scene/effects/bounding_box.h"
#include "scene/effects/builders/builder_mesh.h"
#include "scene/effects/geometry/geometry_drawing.h"
#include "scene/effects/geometry/geometry_terrain.h"
#include "scene/effects/geometry/geometry_terrain_grid.h"
#include "scene/effects/geometry/geometry_vertex.h"

namespace gfx = plat::gfx;

namespace {

// One reader serves all trails. While it is null, trails laid by animation frames get no new
// stamps.
enTrailAnimationReader gTrailAnimationReader = nullptr;

// Indices are 16-bit: a trail never holds more vertices than they can address.
constexpr size_t kTrailMaxVertices = 65536;

// A zero vector comes back as zero, so a node that has not moved causes no division by zero.
gfx::Vec3 TrailNormalised(const gfx::Vec3& v) {
    const float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return l > 0.0f ? gfx::Vec3{v.x / l, v.y / l, v.z / l} : gfx::Vec3{0, 0, 0};
}

}  // namespace

void SetTrailAnimationReader(enTrailAnimationReader reader) {
    gTrailAnimationReader = reader;
}

enDynamicGeometryEffect::enDynamicGeometryEffect() {
    typeCode = kClassDynamicGeometry;
}

enDynamicGeometryEffect::~enDynamicGeometryEffect() = default;

// Null when the trail has no owner; both callers test for that.
enTransform* enDynamicGeometryEffect::model() {
    if (!owner) return nullptr;
    return owner->owner ? owner->owner : owner;
}

// Must run before update can lay anything, because verticesPerStamp is 0 until then and update
// returns early.
void enDynamicGeometryEffect::init(const char* textureName, float length, float distance, float width,
                                   const TransparencyKey* newKeys, int32_t keyCount, float lifeTime,
                                   int32_t byAnimation, const float* frames, int32_t frameCount,
                                   bool isCentred) {
    stepLength = length;
    stepDistance = distance;
    stepWidth = width;
    stepLifeTime = lifeTime;
    animationDependent = byAnimation;
    centred = isCentred ? 1 : 0;
    keys.clear();
    // A null list counts as no keys. Having no keys is a mode of its own: stamps keep alpha 1, use
    // coarser cells and the arrows' height, and the newest one ends at the node.
    const int32_t nKeys = newKeys ? std::clamp(keyCount, 0, kMaxKeys) : 0;
    keys.assign(newKeys, newKeys + nKeys);
    stepFrameCount = frames ? std::clamp(frameCount, 0, kMaxStepFrames) : 0;
    for (int32_t i = 0; i < stepFrameCount; ++i) stepFrames[i] = frames[i];
    // With ten frames given, the end mark lands at index 10, the array's extra slot.
    stepFrames[stepFrameCount] = kFramesEnd;
    // Starting from the model's present frame keeps the first update from counting step frames
    // that passed before the trail existed.
    if (animationDependent) {
        enTransform* m = model();
        if (m && gTrailAnimationReader) gTrailAnimationReader(*m, &lastFrame, &lastStart, &lastEnd);
    }

    // The four zero vertices only give the mesh its buffers and skin; ensureCapacity grows the
    // buffers once stamps are laid.
    const enGeometryVertex placeholder[4] = {};
    const uint16_t indices[6] = {0, 2, 3, 0, 3, 1};
    if (enStaticMesh* made = MakeGeometryMesh(kGeometryVertexFormat, 4, placeholder, 6, indices,
                                              kColouredVertexKind, textureName)) {
        setGeometry(made);
        // setGeometry took its own reference, so the one from making the mesh is dropped here.
        made->Release();
    }
    localBox->setBox({0, 0, 0}, {0, 0, 0});
    resetAnchor();

    // Example with keys, length 100 and width 25: 100 / 10 + 1 = 11 cells along and 2 + 1 = 3
    // across, which gives 12 * 4 = 48 vertices and 11 * 3 * 6 = 198 indices. A zero or negative
    // size still gives one cell.
    const float cell = keys.empty() ? 30.0f : 10.0f;
    cellsAlong = std::clamp(static_cast<int32_t>(std::max(stepLength, 0.0f) / cell) + 1, 1, kMaxCells);
    cellsAcross = std::clamp(static_cast<int32_t>(std::max(stepWidth, 0.0f) / cell) + 1, 1, kMaxCells);
    verticesPerStamp = (cellsAlong + 1) * (cellsAcross + 1);
    indicesPerStamp = cellsAlong * cellsAcross * 6;
    // The stamps are in world space: neither box is measured in the node's space.
    localBox->setOwnerLink(nullptr);
    if (aggregateBox) aggregateBox->setOwnerLink(nullptr);
    // setGeometry put the placeholder's counts into the item; clearing them keeps it from being
    // drawn before the first stamp.
    item.primitiveCount = 0;
    item.vertexCount = 0;
}

// Distance is measured from here, so calling this after the node jumps keeps stamps from being
// laid across the gap. A trail laid by animation frames sets its anchor anew in each update.
void enDynamicGeometryEffect::resetAnchor() {
    anchor = getWorldPosition();
    if (centred) anchor.x -= stepLength * 0.5f;
}

// The range leaves out its end, so a frame hit exactly is counted once, by the next update. With
// step frames 5 and 10, going from 4 to 10 counts only 5, and going from 10 to 12 counts 10.
// includeEnd closes the range for an animation's last frame.
int32_t enDynamicGeometryEffect::countStepFrames(float from, float to, bool includeEnd) const {
    int32_t n = 0;
    for (int32_t i = 0; i < stepFrameCount; ++i) {
        const float f = stepFrames[i];
        if (f >= from && (f < to || (includeEnd && f == to))) ++n;
    }
    return n;
}

float enDynamicGeometryEffect::alphaAt(Stamp& stamp) const {
    if (keys.empty()) return 1.0f;
    const int32_t count = static_cast<int32_t>(keys.size());
    while (stamp.curve + 1 < count && stamp.age > keys[static_cast<size_t>(stamp.curve) + 1].time) ++stamp.curve;
    const TransparencyKey& k0 = keys[static_cast<size_t>(stamp.curve)];
    if (stamp.curve + 1 >= count) return k0.alpha;
    const TransparencyKey& k1 = keys[static_cast<size_t>(stamp.curve) + 1];
    const float span = k1.time - k0.time;
    // Two keys at the same time make a jump to the later alpha instead of a division by zero.
    if (span <= 0.0f) return k1.alpha;
    const float t = std::clamp((stamp.age - k0.time) / span, 0.0f, 1.0f);
    return k0.alpha + (k1.alpha - k0.alpha) * t;
}

// Growing by ten stamps more than needed saves a resize for each new stamp.
bool enDynamicGeometryEffect::ensureCapacity(size_t stampCount) {
    if (!mesh || !mesh->vertexBuffer || !mesh->indexBuffer) return false;
    const size_t vps = static_cast<size_t>(verticesPerStamp), ips = static_cast<size_t>(indicesPerStamp);
    if (mesh->vertexBuffer->vertexCount() < vps * stampCount &&
        mesh->vertexBuffer->resize(static_cast<int32_t>(vps * (stampCount + 10)), true) < 0)
        return false;
    if (mesh->indexBuffer->getIndexCount() < ips * stampCount &&
        mesh->indexBuffer->resize(static_cast<int32_t>(ips * (stampCount + 10)), true) < 0)
        return false;
    return true;
}

// Corners 0 and 1 are the sides of the start edge, 2 and 3 those of the end edge; s is the level
// unit vector across the path. The grid is filled from these corners, then colour and normal are
// set over it.
void enDynamicGeometryEffect::writeStamp(uint8_t* vertexBytes, uint8_t* indexBytes, size_t slot,
                                         const gfx::Vec3& a, const gfx::Vec3& e, const gfx::Vec3& s,
                                         bool joinPrevious, bool endAtNode) {
    auto* vertices = reinterpret_cast<enGeometryVertex*>(vertexBytes);
    const size_t vps = static_cast<size_t>(verticesPerStamp);
    enGeometryVertex corners[4];
    if (joinPrevious && slot > 0) {
        // Continuous track: start where the previous stamp's last row ended.
        const size_t lastRow = slot * vps - static_cast<size_t>(cellsAcross + 1);
        // Relies on rows of cellsAcross + 1 vertices. With 48 vertices a stamp, 3 cells across and
        // slot 2, the previous last row runs from vertex 92 to 95.
        corners[0] = vertices[lastRow];
        corners[1] = vertices[slot * vps - 1];
    } else {
        // The width is laid to both sides, so a stamp is twice stepWidth wide.
        corners[0].x = a.x - stepWidth * s.x, corners[0].y = a.y, corners[0].z = a.z - stepWidth * s.z;
        corners[1].x = a.x + stepWidth * s.x, corners[1].y = a.y, corners[1].z = a.z + stepWidth * s.z;
    }
    const gfx::Vec3 end = endAtNode ? getWorldPosition() : e;
    corners[2].x = end.x - stepWidth * s.x, corners[2].y = end.y, corners[2].z = end.z - stepWidth * s.z;
    corners[3].x = end.x + stepWidth * s.x, corners[3].y = end.y, corners[3].z = end.z + stepWidth * s.z;
    // Set after the join, since corners copied from the previous stamp still carry its end
    // coordinates.
    corners[0].u = 0, corners[0].v = 0;
    corners[1].u = 1, corners[1].v = 0;
    corners[2].u = 0, corners[2].v = 1;
    corners[3].u = 1, corners[3].v = 1;
    // The offset is one global value, so it is set again right before each fill.
    SetGridHeightOffset(keys.empty() ? ArrowsHeightAboveLand() : 1.0f);
    fillTerrainGrid(reinterpret_cast<const uint8_t*>(corners), vertexBytes + slot * vps * sizeof(enGeometryVertex),
                    kGeometryVertexFormat,
                    reinterpret_cast<uint16_t*>(indexBytes) + slot * static_cast<size_t>(indicesPerStamp),
                    static_cast<int32_t>(slot * vps), cellsAlong, cellsAcross);
    const float a0 = keys.empty() ? 1.0f : keys[0].alpha;
    for (size_t i = slot * vps; i < (slot + 1) * vps; ++i) {
        enGeometryVertex& v = vertices[i];
        v.r = v.g = v.b = 0.5f;
        v.a = a0;
        v.nx = 0, v.ny = 1, v.nz = 0;
    }
}

// The order of the steps matters: expired stamps leave the list before the vertices are moved, and
// both happen before new slots are filled. Ageing comes before laying, so a new stamp starts at
// age 0.
uint32_t enDynamicGeometryEffect::update(float dt) {
    if (enEffect::update(dt) == kFinished) return kFinished;
    if (!mesh || !mesh->vertexBuffer || !mesh->indexBuffer || verticesPerStamp <= 0) return 0;

    // 1. Age; the stamps whose age reaches their life time go.
    size_t removed = 0;
    for (Stamp& stamp : stamps) stamp.age += dt;
    while (removed < stamps.size() && stamps[removed].age >= stepLifeTime) ++removed;
    // Stamps are oldest first and age together, so the expired ones lead the list.
    stamps.erase(stamps.begin(), stamps.begin() + static_cast<std::ptrdiff_t>(removed));

    // 2. How many new stamps, and along which direction.
    int32_t n = 0;
    gfx::Vec3 u{0, 0, 0};
    const gfx::Vec3 here = getWorldPosition();
    if (!animationDependent) {
        const gfx::Vec3 d{here.x - anchor.x, here.y - anchor.y, here.z - anchor.z};
        const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        // A zero stepDistance means stamps follow each other end to end. With a step of 50 and 120
        // travelled, two stamps are laid, the anchor moves 100 and the remaining 20 count next
        // time. The upper bound keeps the integer conversion in range after a huge jump.
        const float step = stepDistance != 0.0f ? stepDistance : stepLength;
        if (step > 0.0f) n = static_cast<int32_t>(std::min(distance / step, 1e6f));
        u = TrailNormalised(d);
    } else if (owner) {
        float frame = 0, start = 0, end = 0;
        enTransform* m = model();
        if (m && gTrailAnimationReader && gTrailAnimationReader(*m, &frame, &start, &end)) {
            // Otherwise the animation looped or changed, so the rest of the old one and the start
            // of the new one are both counted. With step frames 5 and 28 in a loop from 0 to 30,
            // going from 27 to 6 counts 28 and then 5, giving two stamps.
            if (start == lastStart && end == lastEnd && frame >= lastFrame)
                n = countStepFrames(lastFrame, frame, false);
            else
                n = countStepFrames(lastFrame, lastEnd, true) + countStepFrames(start, frame, false);
            lastFrame = frame, lastStart = start, lastEnd = end;
        }
        const gfx::Matrix world = owner->getWorldMatrix();
        u = TrailNormalised({world.m[2][0], 0.0f, world.m[2][2]});
        // Starting half a length behind the node puts the middle of a single full-length stamp at
        // the node.
        anchor = {here.x - u.x * stepLength * 0.5f, here.y - u.y * stepLength * 0.5f,
                  here.z - u.z * stepLength * 0.5f};
    }
    // Animation frames passed while suspended are lost, as lastFrame has already moved on. In
    // distance mode the anchor stays, so the distance still counts afterwards unless resetAnchor
    // is called.
    if (suspended) n = 0;
    // A quarter turn on the ground: heading (0, 0, 1) gives (1, 0, 0).
    const gfx::Vec3 s = TrailNormalised({u.z, 0.0f, -u.x});

    // 3. Keep within the 16-bit indices.
    const size_t vps = static_cast<size_t>(verticesPerStamp);
    // Leaves room for the ten spare stamps of ensureCapacity. With 48 vertices a stamp, 65536 / 48
    // = 1365, so at most 1355 are kept and a grown buffer holds at most 65520 vertices.
    const size_t maxStamps = kTrailMaxVertices / vps > 10 ? kTrailMaxVertices / vps - 10 : 0;
    if (stamps.size() + static_cast<size_t>(std::max(n, 0)) > maxStamps)
        n = static_cast<int32_t>(maxStamps > stamps.size() ? maxStamps - stamps.size() : 0);

    // 4. Move the remaining stamps' vertices down over the removed ones.
    if (removed > 0 && !stamps.empty()) {
        uint8_t* bytes = nullptr;
        if (mesh->vertexBuffer->lock(&bytes) >= 0 && bytes) {
            const size_t stride = sizeof(enGeometryVertex);
            // The ranges can overlap, hence memmove. Indices stay put because each slot's indices
            // are written for that slot's own vertices.
            std::memmove(bytes, bytes + removed * vps * stride, stamps.size() * vps * stride);
            mesh->vertexBuffer->unlock(true);
        }
    }
    if (n > 0 && !ensureCapacity(stamps.size() + static_cast<size_t>(n))) n = 0;

    // 5. Lay the new stamps (both buffers locked once for all of them).
    uint8_t* vertexBytes = nullptr;
    uint8_t* indexBytes = nullptr;
    if (n > 0) {
        if (mesh->vertexBuffer->lock(&vertexBytes) < 0 || !vertexBytes) {
            n = 0;
        } else if (mesh->indexBuffer->lock(&indexBytes) < 0 || !indexBytes) {
            // The vertex lock must be given back here, since the unlocks after the loop run only
            // when n is above 0.
            mesh->vertexBuffer->unlock(false);
            n = 0;
        }
    }
    for (int32_t i = 0; i < n; ++i) {
        const gfx::Vec3 a = anchor;
        const gfx::Vec3 e{a.x + u.x * stepLength, a.y + u.y * stepLength, a.z + u.z * stepLength};
        const bool join = stepDistance == 0.0f && !stamps.empty();
        const bool endAtNode = keys.empty() && i == n - 1;
        // Added first, so that size() - 1 is the slot to write.
        stamps.push_back(Stamp{});
        writeStamp(vertexBytes, indexBytes, stamps.size() - 1, a, e, s, join, endAtNode);
        // Moves by whole steps even when the stamp itself was stretched to the node, which keeps
        // the spacing even.
        anchor = stepDistance != 0.0f
                     ? gfx::Vec3{a.x + u.x * stepDistance, a.y + u.y * stepDistance, a.z + u.z * stepDistance}
                     : e;
    }
    if (n > 0) {
        mesh->indexBuffer->unlock(true);
        mesh->vertexBuffer->unlock(true);
    }

    // 6. Fade by the keys and measure the stamps.
    if (!keys.empty() || n > 0 || removed > 0) {
        uint8_t* bytes = nullptr;
        if (!stamps.empty() && mesh->vertexBuffer->lock(&bytes) >= 0 && bytes) {
            auto* vertices = reinterpret_cast<enGeometryVertex*>(bytes);
            // Started inside out, so the first vertex sets both corners.
            gfx::Vec3 low{1e30f, 1e30f, 1e30f}, high{-1e30f, -1e30f, -1e30f};
            for (size_t k = 0; k < stamps.size(); ++k) {
                const float alpha = alphaAt(stamps[k]);
                for (size_t i = k * vps; i < (k + 1) * vps; ++i) {
                    enGeometryVertex& v = vertices[i];
                    if (!keys.empty()) v.a = alpha;
                    low = {std::min(low.x, v.x), std::min(low.y, v.y), std::min(low.z, v.z)};
                    high = {std::max(high.x, v.x), std::max(high.y, v.y), std::max(high.z, v.z)};
                }
            }
            mesh->vertexBuffer->unlock(true);
            localBox->setBox(low, high);
        } else if (stamps.empty()) {
            localBox->setBox(here, here);
        }
    }
    // Only living stamps are counted; whatever lies behind them in the buffers is not drawn.
    item.vertexCount = static_cast<uint32_t>(stamps.size() * vps);
    item.primitiveCount = static_cast<uint32_t>(stamps.size() * static_cast<size_t>(indicesPerStamp / 3));
    return 0;
}

int32_t enDynamicGeometryEffect::draw() {
    if (mesh) BindItemTexture(item, 0, baseTextures_[0], gEngineTime);
    if (visibility & 1) {
        // The stamps are laid in world space.
        item.transforms[2] = gfx::MatrixIdentity();
        item.transforms[1] = gfx::MatrixTranspose(computeRenderMatrix(true, false, 0, 0, false));
        // The stamps can lie far from the node, so the item takes the middle of their box as its
        // position.
        item.position = localBox ? localBox->centre : getWorldPosition();
    } else {
        // The item is still listed, with nothing to draw; the next update that reaches its end
        // restores the count.
        item.primitiveCount = 0;
    }
    if (gRenderer) gRenderer->addToDrawList(&item, visible != 0, true);
    return 0;
}
