/*
 * Builds and runs one cell of the world's quadtree. subdivide() splits a range of terrain patches
 * into four until a cell covers one patch; insert() then files a node by size and centre, in one
 * of the cell's tables chosen by layer. Each cell has a fixed area box that decides where nodes
 * go, and a content box that grows with them and lets update, draw and picking skip it. Updates
 * also set the visibility that drawing reads, so update() has to run before draw(). A node's
 * worldCell points back to its cell and is cleared whenever the cell lets it go.
 */
#include "scene/world/world_patch.h"

#include <algorithm>
#include <utility>

#include "core/engine/engine.h"
#include "scene/effect.h"
#include "scene/effects/bounding_box.h"
#include "scene/links/effects_factory_link.h"
#include "scene/terrain/map.h"

namespace gfx = plat::gfx;

namespace {

// The squared distance is enough because picks only compare distances. Their starting value of
// 1e10 corresponds to a distance of 100000.
float PickDistance2(const gfx::Vec3& a, const gfx::Vec3& b) {
    const gfx::Vec3 d = a - b;
    return gfx::Vec3Dot(d, d);
}

// A layer outside the valid range falls into table 3, so the result can index the tables directly.
int32_t WorldLayerOf(const enTransform* node) {
    return node->worldLayer >= 0 && node->worldLayer < enWorldPatch::kLayers ? node->worldLayer : 3;
}

// The world centre of a node's own box (its position when it has none).
gfx::Vec3 WorldNodeCentre(enTransform* node) {
    gfx::Vec3 centre = node->getWorldPosition();
    if (node->localBox) node->localBox->getWorldPoint(&centre, enBoundingBox::kCentre, {0, 0, 0});
    return centre;
}

bool WorldDrawsEveryObject() {
    return gEngine && gEngine->drawAll;
}

// Model instances stay when their targets go, unless they are of the kinds made to follow them.
bool WorldKeepsWhenTargetGoes(const enTransform* object) {
    const int32_t kind = object->getEffectType();
    return object->typeCode == kClassMeshInstance && kind != 158 && kind != 159;
}

// The bounds of a terrain patch's box in world space (the map's rectangle when there is none).
void TerrainPatchBounds(enMap* map, int32_t col, int32_t row, gfx::Vec3* low, gfx::Vec3* high) {
    enEffect* patch = map ? map->patchAt(col, row) : nullptr;
    if (patch && patch->localBox) {
        // The transform can swap the ends of an axis, so the two corners are sorted again per axis
        // afterwards.
        const gfx::Matrix world = patch->getWorldMatrix();
        const gfx::Vec3 a = gfx::Vec3TransformCoord(patch->localBox->minimum, world);
        const gfx::Vec3 b = gfx::Vec3TransformCoord(patch->localBox->maximum, world);
        *low = {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
        *high = {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
        return;
    }
    // The low z comes from rect[3] and the high z from rect[1]: z falls as the row number grows.
    // The edge margins in subdivide() follow the same direction.
    float rect[4] = {0, 0, 0, 0};
    if (map) map->getPatchRect(col, row, rect);
    *low = {rect[0], 0, rect[3]};
    *high = {rect[2], 0, rect[1]};
}

}  // namespace

enWorldPatch::enWorldPatch() : areaBox(new enBoundingBox()), contentBox(new enBoundingBox()) {}

enWorldPatch::~enWorldPatch() {
    // Children go first. The back pointers are then cleared in the body, because the tables are
    // members destroyed after it and stop their nodes at that point, when no node should still
    // point to this cell.
    for (auto& child : children) child.reset();
    for (enObjectTable& t : tables) {
        for (int32_t i = 0; i < t.count(); ++i) {
            if (!t.isHole(i) && t.at(i)->worldCell == this) t.at(i)->worldCell = nullptr;
        }
    }
    if (terrainPatch) std::exchange(terrainPatch, nullptr)->Release();
    areaBox->Release();
    contentBox->Release();
}

// The ranges are half-open: columns c0 to c1 - 1 and rows r0 to r1 - 1. The box is taken from the
// two patches at opposite corners of the range. Both boxes start out equal; from then on only the
// content box changes.
void enWorldPatch::subdivide(enMap* owner, enWorldPatch* up, int32_t c0, int32_t r0, int32_t c1, int32_t r1) {
    map = owner;
    parent = up;
    const int32_t w = owner ? owner->patchColumns : 0;
    const int32_t h = owner ? owner->patchRows : 0;
    gfx::Vec3 lowA, highA, lowB, highB;
    TerrainPatchBounds(owner, c0, r0, &lowA, &highA);
    TerrainPatchBounds(owner, c1 - 1, r1 - 1, &lowB, &highB);
    // Only sides on the outer border of the map are pushed out, so nodes standing slightly beyond
    // the terrain still find a cell while inner cells keep their borders.
    for (auto* rect : {&lowA, &lowB}) {
        if (c0 == 0) rect->x -= kEdgeMargin;
        if (r1 == h) rect->z -= kEdgeMargin;
    }
    for (auto* rect : {&highA, &highB}) {
        if (c1 == w) rect->x += kEdgeMargin;
        if (r0 == 0) rect->z += kEdgeMargin;
    }
    const gfx::Vec3 low{std::min(lowA.x, lowB.x), std::min(lowA.y, lowB.y), std::min(lowA.z, lowB.z)};
    const gfx::Vec3 high{std::max(highA.x, highB.x), std::max(highA.y, highB.y), std::max(highA.z, highB.z)};
    areaBox->setBox(low, high);
    contentBox->setBox(low, high);

    // A single patch makes a leaf. It holds its own reference on the terrain patch, released in
    // the destructor, and draws it in draw().
    if (c1 - c0 == 1 && r1 - r0 == 1) {
        terrainPatch = owner ? owner->patchAt(c0, r0) : nullptr;
        if (terrainPatch) terrainPatch->AddRef();
        return;
    }
    // A span that cannot be halved on both sides would give children with empty ranges.
    if (c1 - c0 < 2 || r1 - r0 < 2) return;
    const int32_t cm = c0 + (c1 - c0) / 2;
    const int32_t rm = r0 + (r1 - r0) / 2;
    // A 4 x 4 root is cut at column 2 and row 2, giving (0,0)-(2,2), (2,0)-(4,2), (2,2)-(4,4) and
    // (0,2)-(2,4). The halves share no patch and leave none out.
    const int32_t spans[4][4] = {{c0, r0, cm, rm}, {cm, r0, c1, rm}, {cm, rm, c1, r1}, {c0, rm, cm, r1}};
    for (int i = 0; i < 4; ++i) {
        children[i] = std::make_unique<enWorldPatch>();
        children[i]->subdivide(owner, this, spans[i][0], spans[i][1], spans[i][2], spans[i][3]);
    }
}

// Works upwards, so each parent takes in a child box that has already grown. Content boxes are not
// shrunk when nodes leave; they return to their starting size only when the tree is rebuilt.
void enWorldPatch::growAncestors() {
    for (enWorldPatch* p = this; p->parent; p = p->parent) p->parent->contentBox->growByWorldCorners(*p->contentBox);
}

// A node goes down while its radius is at most a quarter of the cell's: in a cell of radius 100, a
// node of radius 25 is passed to a child and one of 26 stays. Staying needs no position test, so a
// large node remains at the root wherever it stands. A result of 0 means no child holds the
// centre, and the world then uses the loose table.
int32_t enWorldPatch::insert(enTransform* node) {
    const float radius = node->localBox ? node->localBox->radius : 0.0f;
    if (radius <= 0.25f * areaBox->radius && !isLeaf()) {
        const gfx::Vec3 centre = WorldNodeCentre(node);
        for (auto& child : children) {
            // If the child refuses the node, the next one is tried, which matters for a centre
            // lying on a shared border.
            if (child->areaBox->containsXZ(centre) && child->insert(node)) return 1;
        }
        return 0;
    }
    tables[WorldLayerOf(node)].add(node);
    node->worldCell = this;
    if (node->aggregateBox) contentBox->growByWorldCorners(*node->aggregateBox);
    growAncestors();
    return 1;
}

// Size plays no part here, so the node goes down to a leaf. The first child containing the centre
// decides the outcome, even when it answers 0.
int32_t enWorldPatch::insertEffect(enTransform* node) {
    if (!isLeaf()) {
        const gfx::Vec3 centre = WorldNodeCentre(node);
        for (auto& child : children) {
            if (child->areaBox->containsXZ(centre)) return child->insertEffect(node);
        }
        return 0;
    }
    tables[WorldLayerOf(node)].add(node);
    node->worldCell = this;
    if (node->aggregateBox) contentBox->growByWorldCorners(*node->aggregateBox);
    return 1;
}

// The back pointer is cleared first because removeAt() may drop the last reference. The comparison
// protects a node that has since been filed in another cell.
void enWorldPatch::takeOut(enObjectTable& t, int32_t slot) {
    enTransform* object = t.at(slot);
    if (object->worldCell == this) object->worldCell = nullptr;
    t.removeAt(slot);
}

// Goes on after a match and through all children, so several entries of the same node are all
// removed. The pointer is only compared, so null matches nothing.
void enWorldPatch::remove(enTransform* node) {
    for (enObjectTable& t : tables) {
        for (int32_t i = t.count() - 1; i >= 0; --i) {
            if (t.at(i) == node && !t.isHole(i)) takeOut(t, i);
        }
    }
    for (auto& child : children) {
        if (child) child->remove(node);
    }
}

void enWorldPatch::removeByUID(int32_t uid) {
    for (enObjectTable& t : tables) {
        for (int32_t i = t.count() - 1; i >= 0; --i) {
            if (!t.isHole(i) && t.at(i)->uid == uid) takeOut(t, i);
        }
    }
    for (auto& child : children) {
        if (child) child->removeByUID(uid);
    }
}

// Children are searched before this cell's own tables, so a match deeper in the tree wins.
enTransform* enWorldPatch::findByUID(int32_t uid) {
    for (auto& child : children) {
        if (!child) continue;
        if (enTransform* found = child->findByUID(uid)) return found;
    }
    for (enObjectTable& t : tables) {
        for (int32_t i = t.count() - 1; i >= 0; --i) {
            if (t.isHole(i)) continue;
            if (enTransform* found = t.at(i)->findByUID(uid)) return found;
        }
    }
    return nullptr;
}

void enWorldPatch::removeTargeting(enTransform* node) {
    for (enObjectTable& t : tables) {
        for (int32_t i = t.count() - 1; i >= 0; --i) {
            if (t.isHole(i)) continue;
            enTransform* object = t.at(i);
            if (object->currentCommand.target != node || WorldKeepsWhenTargetGoes(object)) continue;
            // Marked dead before it is taken out, since the object may no longer exist afterwards.
            // Someone else holding a reference can still see the mark.
            object->deadFlag = 1;
            takeOut(t, i);
        }
    }
    for (auto& child : children) {
        if (child) child->removeTargeting(node);
    }
}

void enWorldPatch::removeEffectsOfKind(int32_t kind) {
    for (enObjectTable& t : tables) {
        for (int32_t i = t.count() - 1; i >= 0; --i) {
            if (t.isHole(i)) continue;
            enTransform* object = t.at(i);
            // Effects of this kind are killed on every object, including those that stay because
            // they are of another kind themselves.
            object->killEffectsOfKind(kind, true);
            if (object->getEffectType() == kind) takeOut(t, i);
        }
    }
    for (auto& child : children) {
        if (child) child->removeEffectsOfKind(kind);
    }
}

void enWorldPatch::removeAll(enTransform* node, int32_t kind) {
    // The form with a node is what the node's own teardown calls: it must leave the world as it is.
    if (node) return;
    for (enObjectTable& t : tables) {
        for (int32_t i = t.count() - 1; i >= 0; --i) {
            if (t.isHole(i)) continue;
            enTransform* object = t.at(i);
            if (kind != 0 && object->getEffectType() != kind) continue;
            object->deadFlag = 1;
            takeOut(t, i);
        }
    }
    for (auto& child : children) {
        if (child) child->removeAll(nullptr, kind);
    }
}

bool enWorldPatch::isAnyOtherBusy(int32_t classType) {
    for (enObjectTable& t : tables) {
        for (int32_t i = t.count() - 1; i >= 0; --i) {
            if (t.isHole(i)) continue;
            enTransform* object = t.at(i);
            if (object->typeCode != classType && object->isBusy()) return true;
        }
    }
    for (auto& child : children) {
        if (child && child->isAnyOtherBusy(classType)) return true;
    }
    return false;
}

namespace {

// Covers one cell's own tables only; the callers do the descent into children. Holes are filtered
// out before the test, so the test can read the object freely. The collected pointers carry no
// reference.
template <typename Test>
void CollectWorldObjectsWhere(enWorldPatch& patch, std::vector<enTransform*>& out, const Test& test) {
    for (int layer = 0; layer < enWorldPatch::kLayers; ++layer) {
        enObjectTable& t = patch.table(layer);
        for (int32_t i = t.count() - 1; i >= 0; --i) {
            if (!t.isHole(i) && test(t.at(i))) out.push_back(t.at(i));
        }
    }
}

}  // namespace

void enWorldPatch::collectBusy(std::vector<enTransform*>& out) {
    CollectWorldObjectsWhere(*this, out, [](enTransform* o) { return o->busyCount != 0; });
    for (auto& child : children) {
        if (child) child->collectBusy(out);
    }
}

void enWorldPatch::collectTransformsOfClass(std::vector<enTransform*>& out, int32_t classType) {
    CollectWorldObjectsWhere(*this, out, [classType](enTransform* o) { return classType == 0 || o->typeCode == classType; });
    for (auto& child : children) {
        if (child) child->collectTransformsOfClass(out, classType);
    }
}

// Usage 3 takes everything. Any other usage needs the factory to look up the object's type, so
// without a factory nothing matches.
void enWorldPatch::collectEffectsOfUsage(std::vector<enTransform*>& out, int32_t usage) {
    enSceneEffectsFactory* factory = GetSceneEffectsFactory();
    CollectWorldObjectsWhere(*this, out, [usage, factory](enTransform* o) {
        return usage == 3 || (factory && factory->getTemplateInt(o->getEffectType()) == usage);
    });
    for (auto& child : children) {
        if (child) child->collectEffectsOfUsage(out, usage);
    }
}

void enWorldPatch::collectEffectsOfKind(std::vector<enTransform*>& out, int32_t kind) {
    for (enObjectTable& t : tables) {
        for (int32_t i = t.count() - 1; i >= 0; --i) {
            if (t.isHole(i)) continue;
            enTransform* object = t.at(i);
            if (object->getEffectType() == kind) out.push_back(object);
            // Asks for match 0, 1, 2 and so on until none is found. The call gets a copy of the
            // index, so n keeps its count whatever happens to the argument.
            for (int32_t n = 0;; ++n) {
                int32_t counter = n;
                enTransform* found = object->findEffectRecursive(kind, counter);
                if (!found) break;
                out.push_back(found);
            }
        }
    }
    for (auto& child : children) {
        if (child) child->collectEffectsOfKind(out, kind);
    }
}

// Back pointers are cleared before the table stops its nodes, so code run by a stop command does
// not see them as still filed here.
void enWorldPatch::stopAll() {
    for (enObjectTable& t : tables) {
        for (int32_t i = 0; i < t.count(); ++i) {
            if (!t.isHole(i) && t.at(i)->worldCell == this) t.at(i)->worldCell = nullptr;
        }
        t.stopAll();
    }
    for (auto& child : children) {
        if (child) child->stopAll();
    }
}

void enWorldPatch::beginFrame() {
    for (enObjectTable& t : tables) {
        // Compacting moves objects but not their flags, so until the flags are cleared a moved
        // object may sit beside another's flag. The two calls belong together.
        t.compact();
        t.clearUpdateFlags();
    }
    for (auto& child : children) {
        if (child) child->beginFrame();
    }
}

namespace {

// One update of a table's object, held while it runs; a finished object leaves its slot (when
// its update did not take it out already).
void UpdateWorldSlot(enWorldPatch& patch, enObjectTable& t, int32_t slot, float dt) {
    enTransform* object = t.at(slot);
    // The flag is set before the update, so a traversal started from within it will not update the
    // object a second time.
    t.setFlag(slot);
    object->AddRef();
    const uint32_t result = object->update(dt);
    // The update may have removed the object or changed the table, so the slot is released only if
    // it still holds this very object. Otherwise a different node would be thrown out.
    if (result == enTransform::kFinished && slot < t.count() && t.at(slot) == object) {
        if (object->worldCell == &patch) object->worldCell = nullptr;
        t.removeAt(slot);
    }
    object->Release();
}

}  // namespace

// Table 0 is updated in any case and table 1 when its objects are busy, both regardless of the
// camera. Everything else waits until the cell is in view and the object itself is visible. The
// flags keep an object met in an early pass from being updated again in the last one.
void enWorldPatch::update(float dt, bool inView) {
    enObjectTable& always = tables[0];
    for (int32_t i = always.count() - 1; i >= 0; --i) {
        if (i < always.count() && !always.isHole(i) && always.flag(i) == 0) UpdateWorldSlot(*this, always, i, dt);
    }
    enObjectTable& busy = tables[1];
    for (int32_t i = busy.count() - 1; i >= 0; --i) {
        if (i < busy.count() && !busy.isHole(i) && busy.flag(i) == 0 && busy.at(i)->busyCount != 0)
            UpdateWorldSlot(*this, busy, i, dt);
    }
    // A cell outside the view settles it for its whole subtree, whose boxes are then not tested at
    // all.
    const bool visibleHere = inView && contentBox->isVisible(true);
    if (visibleHere) {
        for (enObjectTable& t : tables) {
            for (int32_t i = t.count() - 1; i >= 0; --i) {
                if (i >= t.count() || t.isHole(i)) continue;
                enTransform* object = t.at(i);
                // Done even for objects already updated in the passes above, because draw() relies
                // on the visible mark.
                object->updateVisibility();
                if (object->visible && t.flag(i) == 0) UpdateWorldSlot(*this, t, i, dt);
            }
        }
    }
    for (auto& child : children) {
        // Hidden cells are still visited, since their tables 0 and 1 must run off screen.
        if (child) child->update(dt, visibleHere);
    }
}

void enWorldPatch::draw() {
    // Skips the whole subtree, so a content box has to enclose what its children draw. The
    // draw-all switch overrides only the visible mark of single objects, not this test.
    if (!contentBox->isVisible(true)) return;
    if (terrainPatch) terrainPatch->draw();
    const bool all = WorldDrawsEveryObject();
    for (enObjectTable& t : tables) {
        for (int32_t i = t.count() - 1; i >= 0; --i) {
            if (i >= t.count() || t.isHole(i)) continue;
            enTransform* object = t.at(i);
            enEffect* effect = object->asEffect();
            if (effect && (object->visible || all)) effect->draw();
        }
    }
    for (auto& child : children) {
        if (child) child->draw();
    }
}

// Picks the node whose position is nearest to the start of the ray; the point where its box is hit
// does not enter the comparison. The best node so far travels through *out, and each cell works
// out the distance to beat from it again.
void enWorldPatch::pickByRay(enTransform** out, const gfx::Vec3& from, const gfx::Vec3& to, int32_t classFilter,
                             bool exact) {
    gfx::Vec3 point;
    if (!contentBox->intersectRay(&point, from, to)) return;
    float best = *out ? PickDistance2(from, (*out)->getWorldPosition()) : 1e10f;
    for (enObjectTable& t : tables) {
        for (int32_t i = t.count() - 1; i >= 0; --i) {
            if (t.isHole(i)) continue;
            enTransform* object = t.at(i);
            if (classFilter != kAnyClass && object->typeCode != classFilter) continue;
            enBoundingBox* box = object->localBox;
            // The tests run from cheap to costly, and a node without a box cannot be picked. With
            // exact set, the surface itself must be hit as well.
            if (!box || !box->intersectSphere(from, to) || !box->intersectRay(&point, from, to)) continue;
            if (exact && !box->pickSurface(&point, from, to)) continue;
            const float d = PickDistance2(from, object->getWorldPosition());
            if (d < best) {
                best = d;
                *out = object;
            }
        }
    }
    for (auto& child : children) {
        if (child) child->pickByRay(out, from, to, classFilter, exact);
    }
}

void enWorldPatch::pickAlong(enTransform* excluded, enTransform** out, const gfx::Vec3& from, const gfx::Vec3& to,
                             gfx::Vec3* hit, bool ground) {
    gfx::Vec3 point;
    // A segment with either end inside the cell goes on without the ray test, so short segments
    // lying wholly within the box are searched too.
    if (!contentBox->contains(from) && !contentBox->contains(to) && !contentBox->intersectRay(&point, from, to))
        return;
    float best = *out ? PickDistance2(from, (*out)->getWorldPosition()) : 1e10f;
    for (enObjectTable& t : tables) {
        for (int32_t i = t.count() - 1; i >= 0; --i) {
            if (t.isHole(i)) continue;
            enTransform* entry = t.at(i);
            if (entry == excluded) continue;
            enTransform* candidate = entry;
            // In a ground pick an entry that is not solid is represented by its first solid direct
            // child, and is skipped if it has none. The child then becomes the result. The
            // excluded node is compared with the table entries only, not with such children.
            if (ground && !entry->solid) {
                candidate = nullptr;
                for (enTransform* child : entry->children) {
                    if (child->solid) {
                        candidate = child;
                        break;
                    }
                }
                if (!candidate) continue;
            }
            enBoundingBox* box = candidate->localBox;
            if (!box || !box->intersectSphere(from, to) || !box->intersectRay(&point, from, to)) continue;
            gfx::Vec3 surface;
            if (!box->pickSurface(&surface, from, to)) continue;
            const float d = PickDistance2(from, candidate->getWorldPosition());
            // The node and its surface point are replaced together, so hit belongs to the node in
            // *out. If nothing closer is found, both keep what the caller passed in.
            if (d < best) {
                best = d;
                *out = candidate;
                if (hit) *hit = surface;
            }
        }
    }
    for (auto& child : children) {
        if (child) child->pickAlong(excluded, out, from, to, hit, ground);
    }
}

void enWorldPatch::pickSurface(enTransform* excluded, enTransform** out, const gfx::Vec3& from, const gfx::Vec3& to,
                               gfx::Vec3* hit) {
    pickAlong(excluded, out, from, to, hit, false);
}

// Differs from pickSurface() only in asking for solid nodes, or the solid child of one that is
// not.
void enWorldPatch::pickGround(enTransform* excluded, enTransform** out, const gfx::Vec3& from, const gfx::Vec3& to,
                              gfx::Vec3* hit) {
    pickAlong(excluded, out, from, to, hit, true);
}
